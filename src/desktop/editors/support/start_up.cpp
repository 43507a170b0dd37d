// What the library sets up when it is loaded, before any of its classes is used.

#include <qvx/qt/translations.h>

#include "factories/editor_registry.h"

namespace {

// The library's catalogue: installed at once when the program has chosen its language, else queued for it.
const QVX_QT_InitTranslator translator("qvx_qt2_dll");

// The registry of editor makers exists from the load on, empty, so that it outlives what programs register.
[[maybe_unused]] const auto& editor_registry = qvx::qt::detail::editorRegistry();

}  // namespace
