/*
 * Scroll bar constructors that forward to QScrollBar and set the object name from UTF-8 text.
 */
#include <qvx/qt/scroll_bar.h>

QVX_QT_ScrollBar::QVX_QT_ScrollBar(QWidget* parent, const char* name) : QScrollBar(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_ScrollBar::QVX_QT_ScrollBar(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QScrollBar(orientation, parent) {
    setObjectName(QString::fromUtf8(name));
}
