#include <qvx/qt/translations.h>

namespace {

// The library's own texts are translated from the moment it is loaded.
const QVX_QT_InitTranslator catalogue("qvx_properties_qt_dll");

}  // namespace
