// What the typed input library sets up when it is loaded.

#include "qvx/qt/translations.h"

namespace {

// Registers the library's catalogue, so that the program's one call to install its translators installs it.
const QVX_QT_InitTranslator catalogue("qvx_h_dll");

}  // namespace
