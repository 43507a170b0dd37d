/*
 * A QToolBox whose object name is set from UTF-8 text.
 */
#include <qvx/qt/tool_box.h>

QVX_QT_ToolBox::QVX_QT_ToolBox(QWidget* parent, const char* name, Qt::WindowFlags flags) : QToolBox(parent, flags) {
    setObjectName(QString::fromUtf8(name));
}
