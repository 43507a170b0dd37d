#include <qvx/qt/wide_string.h>

QString qvx_qt_qstring(const char* text) {
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

QString qvx_qt_qstring(const qvx_qt_wchar* text) {
    return text != nullptr ? QString::fromUtf16(text) : QString();
}
