/*
 * Emits the document's construction and destruction once, outside the header.
 */
#include "document/kolt_doc.h"

CKoltDoc::CKoltDoc() = default;
CKoltDoc::~CKoltDoc() = default;
