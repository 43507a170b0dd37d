/*
 * Opening only checks the path and resets state; closing frees the object, so a closed document
 * must come from `new`.
 */
#include "document/document_base.h"

#include <QFileInfo>

bool CDocument::OnOpenDocument(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return false;
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument() {
    delete this;
}

bool CDocument::SaveModified() {
    return true;
}

void CDocument::DeleteContents() {}
