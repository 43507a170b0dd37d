#pragma once
// The library's tool bar; its object name is the title that the window shows for it.

#include <QToolBar>

class QVX_QT_ToolBar : public QToolBar {
    Q_OBJECT

  public:
    QVX_QT_ToolBar(const QString& title, QWidget* parent, const char* name);
    QVX_QT_ToolBar(QWidget* parent, const char* name);
};
