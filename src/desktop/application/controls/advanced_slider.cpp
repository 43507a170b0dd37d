#include <qvx/qt/advanced_slider.h>
#include <qvx/qt/blockers.h>

#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "advanced_slider_parts.h"

namespace {

[[maybe_unused]] constexpr int integer_identity = 1;
constexpr int decimal_scaling = 2;
constexpr int quadratic_law = 3;
constexpr int default_decimals = 2;

// The whole part of a number that should be whole but for the error of its computation: 100 x 0.29 is
// 28.999999999999996 and means position 29, while 123.9 means 123. Beyond the range of int it is the
// nearest int; a number that is none (the root of a negative number) gives 0.
int whole_part(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double nearest = std::round(value);
    constexpr double relative_error = 1e-9;
    const bool nearly_whole = std::abs(value - nearest) <= relative_error * std::max(1.0, std::abs(nearest));
    const double whole = nearly_whole ? nearest : std::trunc(value);
    return static_cast<int>(std::clamp(whole, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// Keeps a rounded display value of the quadratic law.
float rounded(float display) {
    const float magnitude = std::trunc(std::log10(display));
    const float step = std::pow(10.0f, display < 0.0001f ? magnitude - 2 : magnitude - 3);
    return std::trunc(display / step + 0.5f) * step;
}

}  // namespace

struct QVX_QT_AdvancedSlider::Impl {
    int kind = 0;
    int range_value = 0;
    double display_value = 0.0;
    int decimals = default_decimals;
    QVX_Advanced_SpinBox* integer_box = nullptr;
    QVX_Advanced_DoubleSpinBox* double_box = nullptr;
    QVX_AdvancedSlider_Slider* slider = nullptr;
    std::array<float, 3> factors{};
    std::set<int> excluded;
    double last_value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double step = 0.0;

    double scale() const { return std::pow(10.0, decimals); }
};

QVX_QT_AdvancedSlider::QVX_QT_AdvancedSlider(QWidget* parent, int kind, const char* name, int width)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    impl_->kind = kind;
    build(width);
}

QVX_QT_AdvancedSlider::QVX_QT_AdvancedSlider(QWidget* parent, int kind, const char* name, const std::set<int>& excluded)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    impl_->kind = kind;
    impl_->excluded = excluded;
    build(-1);
}

QVX_QT_AdvancedSlider::~QVX_QT_AdvancedSlider() {
    // A box that loses the focus as the widget goes finishes its editing: nothing of this widget is left to show it.
    for (QObject* box : {static_cast<QObject*>(impl_->integer_box), static_cast<QObject*>(impl_->double_box)}) {
        if (box != nullptr) {
            box->disconnect(this);
        }
    }
}

void QVX_QT_AdvancedSlider::build(int width) {
    if (width != -1) {
        setFixedWidth(width);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int line = fontMetrics().height();
    const int height = 3 * line / 2 + 1;
    QAbstractSpinBox* box = nullptr;
    if (impl_->kind < decimal_scaling) {
        impl_->integer_box = new QVX_Advanced_SpinBox(this);
        box = impl_->integer_box;
    } else {
        impl_->double_box = new QVX_Advanced_DoubleSpinBox(this);
        box = impl_->double_box;
    }
    box->setFixedHeight(2 * height / 3 + 4);
    layout->addWidget(box);
    impl_->slider = new QVX_AdvancedSlider_Slider(this, height / 3 + 1);
    layout->addWidget(impl_->slider);
    setFocusPolicy(Qt::NoFocus);
    box->setFocusPolicy(Qt::StrongFocus);
    impl_->slider->setFocusPolicy(Qt::StrongFocus);
    if (impl_->integer_box != nullptr) {
        setRange(0, 100, 1);
    }
    setFixedHeight(2 * height / 3 + height / 3 + 8);

    if (impl_->integer_box != nullptr) {
        connect(impl_->integer_box, SIGNAL(valueChanged(int)), this, SLOT(slotRangeValueChanged(int)));
        connect(impl_->integer_box, SIGNAL(endOfInput()), this, SIGNAL(signalUserChange()));
    } else {
        connect(impl_->double_box, SIGNAL(valueChanged(double)), this, SLOT(slotRangeValueChanged(double)));
        connect(impl_->double_box, SIGNAL(endOfInput()), this, SIGNAL(signalUserChange()));
    }
    // What was typed is shown as the values settled once the typing ends.
    connect(box, &QAbstractSpinBox::editingFinished, this, [this] { settleTypedValue(); });
    connect(impl_->slider, SIGNAL(valueChanged(int)), this, SLOT(slotRangeValueChanged(int)));
    connect(impl_->slider, SIGNAL(endOfInput()), this, SIGNAL(signalUserChange()));
}

void QVX_QT_AdvancedSlider::setRange(int minimum, int maximum, int step) {
    if (impl_->integer_box == nullptr) {
        return;
    }
    impl_->slider->setRange(minimum, maximum);
    impl_->slider->setSingleStep(step);
    impl_->integer_box->setRange(minimum, maximum);
    impl_->integer_box->setSingleStep(step);
    impl_->minimum = minimum;
    impl_->maximum = maximum;
    impl_->step = step;
    adjustGUIElements(true);
    repaint();
}

void QVX_QT_AdvancedSlider::setRange(double minimum, double maximum, double step, int decimals) {
    if (impl_->double_box == nullptr) {
        return;
    }
    impl_->double_box->setRange(minimum, maximum);
    impl_->double_box->setSingleStep(step);
    impl_->minimum = minimum;
    impl_->maximum = maximum;
    impl_->step = step;
    impl_->decimals = decimals;
    const double scale = impl_->scale();
    impl_->slider->setRange(whole_part(scale * minimum), whole_part(scale * maximum));
    impl_->slider->setSingleStep(whole_part(scale * step));
    repaint();
}

void QVX_QT_AdvancedSlider::setRangeValue(int value) {
    impl_->range_value = value;
    calculateDisplayValue();
    adjustGUIElements(true);
    emit valueChanged();
}

int QVX_QT_AdvancedSlider::getRangeValue() const {
    return impl_->range_value;
}

double QVX_QT_AdvancedSlider::getDisplayValue() const {
    return impl_->display_value;
}

void QVX_QT_AdvancedSlider::setDisplayValue(double value) {
    if (!std::isfinite(value)) {
        return;
    }
    impl_->display_value = value;
    impl_->last_value = value;
    calculateRangeValue();
    adjustGUIElements(!isTypedIntoBox());
    emit valueChanged();
}

void QVX_QT_AdvancedSlider::slotRangeValueChanged(double value) {
    setDisplayValue(value);
}

void QVX_QT_AdvancedSlider::slotRangeValueChanged(int value) {
    moveTo(value, isTypedIntoBox());
}

// An excluded number typed is stepped over once the typing ends: it may be the start of another number.
void QVX_QT_AdvancedSlider::moveTo(int position, bool typed) {
    if (typed && impl_->excluded.count(position) != 0) {
        return;
    }
    emit valueAboutToChange(position);
    impl_->range_value = static_cast<int>(std::trunc(checkValidValue(position)));
    calculateDisplayValue();
    adjustGUIElements(!typed);
    emit valueChanged();
}

void QVX_QT_AdvancedSlider::settleTypedValue() {
    if (impl_->integer_box != nullptr && impl_->integer_box->value() != impl_->range_value) {
        moveTo(impl_->integer_box->value(), false);
    } else {
        adjustGUIElements(true);
    }
}

void QVX_QT_AdvancedSlider::setAdditionalValue(int index, float value) {
    if (index < 0 || index >= static_cast<int>(impl_->factors.size())) {
        return;
    }
    impl_->factors[index] = value;
    const auto [a0, a1, a2] = impl_->factors;
    if (a1 != 0.0f && impl_->double_box != nullptr) {
        impl_->double_box->setMaximum(std::max(a2, 2.0f * a0 / a1));
    }
}

void QVX_QT_AdvancedSlider::setKeyboardTracking(bool tracking) {
    if (impl_->integer_box != nullptr) {
        impl_->integer_box->setKeyboardTracking(tracking);
    }
    if (impl_->double_box != nullptr) {
        impl_->double_box->setKeyboardTracking(tracking);
    }
}

void QVX_QT_AdvancedSlider::setLineEditFocus() {
    if (impl_->double_box != nullptr) {
        impl_->double_box->setFocus();
    } else {
        impl_->integer_box->setFocus();
    }
}

void QVX_QT_AdvancedSlider::adjustGUIElements(bool also_boxes) {
    const QVX_QT_SignalBlocker quiet_slider(impl_->slider);
    const QVX_QT_SignalBlocker quiet_integers(impl_->integer_box);
    const QVX_QT_SignalBlocker quiet_numbers(impl_->double_box);
    impl_->slider->setValue(impl_->range_value);
    impl_->slider->setProgress(impl_->range_value);
    if (also_boxes) {
        if (impl_->integer_box != nullptr) {
            impl_->integer_box->setValue(impl_->range_value);
        }
        if (impl_->double_box != nullptr) {
            impl_->double_box->setValue(impl_->display_value);
        }
    }
    update();
}

void QVX_QT_AdvancedSlider::calculateDisplayValue() {
    Impl& values = *impl_;
    if (values.kind == decimal_scaling) {
        values.display_value = values.range_value / values.scale();
    } else if (values.kind == quadratic_law) {
        const auto [a0, a1, a2] = values.factors;
        float display = static_cast<float>(values.display_value);
        if (a1 != 0.0f) {
            const float share = static_cast<float>(values.range_value) / 100.0f;
            display = a0 / a1 * share * share * 2.0f;
        }
        if (display > 0.0f) {
            display = rounded(display);
        }
        // Factors whose law overflows a float leave the number as it was.
        if (std::isfinite(display)) {
            values.display_value = display;
        }
    } else {
        values.display_value = values.range_value;
    }
    values.last_value = values.display_value;
}

void QVX_QT_AdvancedSlider::calculateRangeValue() {
    Impl& values = *impl_;
    if (values.kind == decimal_scaling) {
        values.range_value = whole_part(values.scale() * values.display_value);
    } else if (values.kind == quadratic_law) {
        const auto [a0, a1, a2] = values.factors;
        if (a0 != 0.0f) {
            const int position = whole_part(std::sqrt(a1 * values.display_value / (2.0 * a0)) * 100.0);
            values.range_value = std::min(position, values.slider->maximum());
        }
    } else {
        values.range_value = whole_part(values.display_value);
    }
}

// Whether the change being handled comes from text the user types into the spin box.
bool QVX_QT_AdvancedSlider::isTypedIntoBox() const {
    const QObject* from = sender();
    if (from == nullptr) {
        return false;
    }
    if (from == impl_->integer_box) {
        return impl_->integer_box->isBeingTyped();
    }
    return from == impl_->double_box && impl_->double_box->isBeingTyped();
}

// Steps over excluded positions in the direction of the move; where the range ends first, or the step is 0,
// the last value stays.
double QVX_QT_AdvancedSlider::checkValidValue(double position) const {
    const Impl& values = *impl_;
    if (values.excluded.empty()) {
        return position;
    }
    while (values.excluded.count(static_cast<int>(std::trunc(position))) != 0) {
        if (position < values.last_value && values.step > 0.0) {
            position -= values.step;
            if (position < values.minimum) {
                return values.last_value;
            }
        } else if (position > values.last_value && values.step > 0.0) {
            position += values.step;
            if (position > values.maximum) {
                return values.last_value;
            }
        } else {
            return values.last_value;
        }
    }
    return position;
}
