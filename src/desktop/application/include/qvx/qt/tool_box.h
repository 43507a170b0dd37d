#pragma once
// A QToolBox with an object name.

#include <QToolBox>

class QVX_QT_ToolBox : public QToolBox {
    Q_OBJECT

  public:
    QVX_QT_ToolBox(QWidget* parent, const char* name, Qt::WindowFlags flags);
};
