#include <qvx/qt/text_browser.h>

QVX_QT_TextBrowser::QVX_QT_TextBrowser(QWidget* parent, const char* name) : QTextBrowser(parent) {
    setObjectName(QString::fromUtf8(name));
}
