/*
 * Both constructors pass the parent, and one the orientation, to QSlider and store the UTF-8 name
 * as object name.
 */
#include <qvx/qt/slider.h>

QVX_QT_Slider::QVX_QT_Slider(QWidget* parent, const char* name) : QSlider(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Slider::QVX_QT_Slider(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QSlider(orientation, parent) {
    setObjectName(QString::fromUtf8(name));
}
