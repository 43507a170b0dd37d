// What the library sets up when it is loaded: its translation catalogue and its default font.

#include "interface/library.h"

#include "qvx/qt/translations.h"

namespace {

const QVX_QT_InitTranslator catalogue("qvx_g_dll");

}  // namespace

namespace qvx::g {

const QString& default_font_family() {
    static const QString family = QStringLiteral("Consolas");
    return family;
}

}  // namespace qvx::g
