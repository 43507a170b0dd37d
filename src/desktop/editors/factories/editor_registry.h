#pragma once

// The process-wide registry of the editor makers that programs register by name.

#include <qvx/editors/editor_hints.h>

#include <map>
#include <string>

namespace qvx::qt::detail {

/// The makers by editor name, names compared as plain strings. Made empty when the library is loaded,
/// destroyed when it is unloaded; not locked.
std::map<std::string, EditorMaker>& editorRegistry();

}  // namespace qvx::qt::detail
