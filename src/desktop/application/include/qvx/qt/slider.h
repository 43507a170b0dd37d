#pragma once
// A QSlider with an object name.

#include <QSlider>

class QVX_QT_Slider : public QSlider {
    Q_OBJECT

  public:
    QVX_QT_Slider(QWidget* parent, const char* name);
    QVX_QT_Slider(Qt::Orientation orientation, QWidget* parent, const char* name);
};
