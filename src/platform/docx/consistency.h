#pragma once
// What a package must hold for readers to open it, checked before a filled document is written.

#include "parts.h"

namespace quorvex::docx {

/// Throws std::runtime_error naming the part where a part of `parts` has no content type (neither an override
/// for its name nor a default for its extension), the main document, a header or a footer has the content type
/// of none of its kind, a relationships part gives two relationships one id, a
/// relationship inside the package names a part that is not there, or a part refers to a relationship by an id
/// (`r:id`, `r:embed`, ...) that its relationships do not hold. Written so, a filled template would be a document
/// that readers refuse.
void check_package_consistency(DocumentParts& parts);

}  // namespace quorvex::docx
