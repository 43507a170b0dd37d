/*
 * Tool bar constructors that forward to QToolBar and set the object name from UTF-8 text.
 */
#include <qvx/qt/tool_bar.h>

QVX_QT_ToolBar::QVX_QT_ToolBar(const QString& title, QWidget* parent, const char* name) : QToolBar(title, parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_ToolBar::QVX_QT_ToolBar(QWidget* parent, const char* name) : QToolBar(parent) {
    setObjectName(QString::fromUtf8(name));
}
