// The library's texts in the user's language: its catalogue is installed with those of the other libraries.

#include <qvx/qt/translations.h>

namespace {

const QVX_QT_InitTranslator own_catalogue("qvx_t_dll");

}  // namespace
