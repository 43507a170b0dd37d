/*
 * Paints a slider's filled part and reports the end of an edit through one signal, endOfInput. A
 * value change in the slider runs through slotPaintProgress and setProgress, which store a
 * fraction from 0 to 1 and repaint; paintEvent turns that fraction into a bar width. The spin
 * boxes emit endOfInput both when editing finishes and when the mouse is released, so one edit can
 * emit it more than once.
 */
#include "advanced_slider_parts.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb bar_colour = 0xb4bec7ffu;

}  // namespace

QVX_AdvancedSlider_Slider::QVX_AdvancedSlider_Slider(QWidget* parent, int height_limit)
    : QVX_QT_Slider(Qt::Horizontal, parent, "internalSlider") {
    QStyleOptionSlider option;
    const int handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).width();
    // The limit caps this width as well, since the one number is both the fixed height and the
    // handle width that paintEvent subtracts.
    handle_width_ = std::min(handle, height_limit);
    setFixedHeight(handle_width_);
    connect(this, SIGNAL(valueChanged(int)), this, SLOT(slotPaintProgress(int)));
}

void QVX_AdvancedSlider_Slider::setProgress(int position) {
    const int span = maximum() - minimum();
    // In a range of 10 to 30, position 15 gives 5 / 20 = 0.25. An empty range gives 0 instead of a
    // division by zero.
    progress_ = span > 0 ? std::clamp(static_cast<double>(position - minimum()) / span, 0.0, 1.0) : 0.0;
    repaint();
}

void QVX_AdvancedSlider_Slider::slotPaintProgress(int position) {
    setProgress(position);
}

void QVX_AdvancedSlider_Slider::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so listeners of endOfInput find the release already handled.
    QVX_QT_Slider::mouseReleaseEvent(event);
    emit endOfInput();
}

void QVX_AdvancedSlider_Slider::paintEvent(QPaintEvent* event) {
    QVX_QT_Slider::paintEvent(event);
    // The handle's share comes off so that the bar ends where the handle begins: width 200, handle
    // 20 and progress 0.5 give 100 - 10 = 90, and full progress gives 180.
    const int bar_width =
        static_cast<int>(std::trunc(progress_ * width())) - static_cast<int>(std::trunc(handle_width_ * progress_));
    if (bar_width <= 0) {
        return;
    }
    QImage bar(bar_width, height(), QImage::Format_RGB32);
    bar.fill(bar_colour);
    QPainter(this).drawImage(0, 0, bar);
}

QVX_Advanced_SpinBox::QVX_Advanced_SpinBox(QWidget* parent) : QVX_QT_SpinBox(parent, nullptr) {
    connect(this, SIGNAL(editingFinished()), this, SIGNAL(endOfInput()));
}

bool QVX_Advanced_SpinBox::isBeingTyped() const {
    return lineEdit()->isModified();
}

void QVX_Advanced_SpinBox::mouseReleaseEvent(QMouseEvent* event) {
    QVX_QT_SpinBox::mouseReleaseEvent(event);
    emit endOfInput();
}

QVX_Advanced_DoubleSpinBox::QVX_Advanced_DoubleSpinBox(QWidget* parent) : QVX_QT_DoubleSpinBox(parent, nullptr) {
    connect(this, SIGNAL(editingFinished()), this, SIGNAL(endOfInput()));
}

bool QVX_Advanced_DoubleSpinBox::isBeingTyped() const {
    return lineEdit()->isModified();
}

void QVX_Advanced_DoubleSpinBox::mouseReleaseEvent(QMouseEvent* event) {
    QVX_QT_DoubleSpinBox::mouseReleaseEvent(event);
    emit endOfInput();
}
