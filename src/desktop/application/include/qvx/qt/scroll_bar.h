#pragma once
// A QScrollBar with an object name.

#include <QScrollBar>

class QVX_QT_ScrollBar : public QScrollBar {
    Q_OBJECT

  public:
    QVX_QT_ScrollBar(QWidget* parent, const char* name);
    QVX_QT_ScrollBar(Qt::Orientation orientation, QWidget* parent, const char* name);
};
