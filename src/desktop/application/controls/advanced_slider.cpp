#include <qvx/qt/advanced_slider.h>
#include <qvx/qt/blockers.h>

#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "advanced_slider_parts.h"

namespace {

[[maybe_unused]] constexpr int integer_identity = 1;
constexpr int decimal_scaling = 2;
constexpr int quadratic_law = 3;
constexpr int default_decimals = 2;
// The error of a computed number, relative to the number (and absolute below 1).
constexpr double relative_error = 1e-9;

double error_bound(double value) {
    return relative_error * std::max(1.0, std::abs(value));
}

// The whole part of a number that should be whole but for the error of its computation: 100 x 0.29 is
// 28.999999999999996 and means position 29, while 123.9 means 123. Beyond the range of int it is the
// nearest int; a number that is none (the root of a negative number) gives 0.
int whole_part(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double nearest = std::round(value);
    const bool nearly_whole = std::abs(value - nearest) <= error_bound(nearest);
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
    // The values before the user began typing into the box, while the typing lasts.
    struct Values {
        int range_value;
        double display_value;
    };
    std::optional<Values> typing_from;
    // The excluded number typed last and not taken yet, with its position.
    std::optional<Values> pending;

    double scale() const { return std::pow(10.0, decimals); }
    double displayAt(int position) const;
    int positionOf(double display) const;
    void noteTyping(bool typed);
    void notePending(std::optional<Values> typed);
    Values origin(int position) const;
    bool isExcludedNumber(double display) const;
    std::optional<int> validPosition(int position, int from) const;
    long long pastWholeNumber(long long position, long long stride) const;
};

// The number shown at a slider position.
double QVX_QT_AdvancedSlider::Impl::displayAt(int position) const {
    if (kind == decimal_scaling) {
        return position / scale();
    }
    if (kind != quadratic_law) {
        return position;
    }
    const auto [a0, a1, a2] = factors;
    float display = static_cast<float>(display_value);
    if (a1 != 0.0f) {
        const float share = static_cast<float>(position) / 100.0f;
        display = a0 / a1 * share * share * 2.0f;
    }
    if (display > 0.0f) {
        display = rounded(display);
    }
    // Factors whose law overflows a float leave the number as it was.
    return std::isfinite(display) ? display : display_value;
}

// The slider position of a number shown.
int QVX_QT_AdvancedSlider::Impl::positionOf(double display) const {
    if (kind == decimal_scaling) {
        return whole_part(scale() * display);
    }
    if (kind != quadratic_law) {
        return whole_part(display);
    }
    const auto [a0, a1, a2] = factors;
    if (a0 == 0.0f) {
        return range_value;
    }
    return std::min(whole_part(std::sqrt(a1 * display / (2.0 * a0)) * 100.0), slider->maximum());
}

void QVX_QT_AdvancedSlider::Impl::noteTyping(bool typed) {
    if (!typed) {
        typing_from.reset();
        pending.reset();
    } else if (!typing_from) {
        typing_from = Values{range_value, display_value};
    }
}

void QVX_QT_AdvancedSlider::Impl::notePending(std::optional<Values> typed) {
    noteTyping(true);
    pending = typed;
}

// Where a move to `position` comes from: the excluded number typed where the box steps from it (an arrow key
// after the typing), else the values before the typing.
QVX_QT_AdvancedSlider::Impl::Values QVX_QT_AdvancedSlider::Impl::origin(int position) const {
    if (pending && pending->range_value != position) {
        return *pending;
    }
    return typing_from.value_or(Values{range_value, display_value});
}

// Excluded values are whole numbers the user reads: an excluded 5 is every number whose whole part is 5.
bool QVX_QT_AdvancedSlider::Impl::isExcludedNumber(double display) const {
    return !excluded.empty() && excluded.count(whole_part(display)) != 0;
}

// Steps from `position` over the positions that show an excluded number, in the direction of the move from
// `from`; where the slider's range ends first, or the step is 0, there is none.
std::optional<int> QVX_QT_AdvancedSlider::Impl::validPosition(int position, int from) const {
    const long long step = slider->singleStep();
    long long reached = position;
    while (isExcludedNumber(displayAt(static_cast<int>(reached)))) {
        if (step <= 0 || reached == from) {
            return std::nullopt;
        }
        reached = pastWholeNumber(reached, reached < from ? -step : step);
        if (reached < slider->minimum() || reached > slider->maximum()) {
            return std::nullopt;
        }
    }
    return static_cast<int>(reached);
}

// The first position a whole number of strides from `position` that shows a number of another whole part, or lies
// past the slider's range. On either side of 0 the numbers shown follow the positions, so the steps are doubled
// until one passes and then halved back: a slider of many decimals passes an excluded number at once.
long long QVX_QT_AdvancedSlider::Impl::pastWholeNumber(long long position, long long stride) const {
    const int whole = whole_part(displayAt(static_cast<int>(position)));
    const auto passes = [this, position, stride, whole](long long strides) {
        const long long reached = position + strides * stride;
        if (reached < slider->minimum() || reached > slider->maximum() || (reached < 0) != (position < 0)) {
            return true;
        }
        return whole_part(displayAt(static_cast<int>(reached))) != whole;
    };
    long long passing = 1;
    while (!passes(passing)) {
        passing *= 2;
    }
    long long short_of = passing / 2;  // does not pass, or is the start
    while (passing - short_of > 1) {
        const long long middle = short_of + (passing - short_of) / 2;
        (passes(middle) ? passing : short_of) = middle;
    }
    return position + passing * stride;
}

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
        connect(impl_->integer_box, &QVX_Advanced_SpinBox::endOfInput, this, [this] { endBoxInput(); });
    } else {
        connect(impl_->double_box, SIGNAL(valueChanged(double)), this, SLOT(slotRangeValueChanged(double)));
        connect(impl_->double_box, &QVX_Advanced_DoubleSpinBox::endOfInput, this, [this] { endBoxInput(); });
    }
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
    adjustGUIElements(true);
    repaint();
}

void QVX_QT_AdvancedSlider::setRange(double minimum, double maximum, double step, int decimals) {
    // A range that is no number, or a scale that overflows or vanishes, is refused.
    const double scale = std::pow(10.0, decimals);
    const bool finite = std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(step) &&
                        std::isfinite(scale) && scale != 0.0;
    if (impl_->double_box == nullptr || !finite) {
        return;
    }
    impl_->double_box->setRange(minimum, maximum);
    impl_->double_box->setSingleStep(step);
    impl_->decimals = decimals;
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
    impl_->range_value = impl_->positionOf(value);
    adjustGUIElements(true);
    emit valueChanged();
}

void QVX_QT_AdvancedSlider::slotRangeValueChanged(double value) {
    if (sender() == nullptr || sender() != impl_->double_box) {
        setDisplayValue(value);
    } else {
        takeNumber(value, isTypedIntoBox());
    }
}

void QVX_QT_AdvancedSlider::slotRangeValueChanged(int value) {
    moveTo(value, isTypedIntoBox());
}

// A number of the double box, typed or stepped to. An excluded one is stepped over as a move of the slider to
// its position.
void QVX_QT_AdvancedSlider::takeNumber(double value, bool typed) {
    Impl& values = *impl_;
    if (!std::isfinite(value)) {
        return;
    }
    if (values.isExcludedNumber(value)) {
        if (typed) {
            values.notePending(Impl::Values{values.positionOf(value), value});
        } else {
            moveTo(positionHeadedFor(value), false);
        }
        return;
    }
    if (typed) {
        values.notePending(std::nullopt);
    } else {
        values.noteTyping(false);
    }
    values.display_value = value;
    values.range_value = values.positionOf(value);
    adjustGUIElements(!typed);
    emit valueChanged();
}

// The position a move of the box to `value` heads for. The law's positions are whole, so the position of a
// number may show a number below it: a move upwards heads for the next one. A number that differs from the one
// shown by the error of the box's sum (8.9 + 0.3 is 9.200000000000001) is the number shown.
int QVX_QT_AdvancedSlider::positionHeadedFor(double value) const {
    const Impl& values = *impl_;
    const int position = values.positionOf(value);
    const bool upwards = value > values.origin(position).display_value;
    const bool shows_below = values.displayAt(position) < value - error_bound(value);
    if (upwards && shows_below && position < values.slider->maximum()) {
        return position + 1;
    }
    return position;
}

// An excluded number typed is stepped over once the typing ends, in the direction from the position before the
// typing: it may be the start of another number. An arrow key after it steps from it.
void QVX_QT_AdvancedSlider::moveTo(int position, bool typed) {
    Impl& values = *impl_;
    if (typed) {
        const bool excluded = values.isExcludedNumber(values.displayAt(position));
        values.notePending(excluded ? std::optional(Impl::Values{position, values.displayAt(position)}) : std::nullopt);
        if (excluded) {
            return;
        }
    }
    const Impl::Values before = values.origin(position);
    const Impl::Values unmoved = values.typing_from.value_or(Impl::Values{values.range_value, values.display_value});
    values.noteTyping(typed);
    emit valueAboutToChange(position);
    // Where no number may be settled on, the values stay as they were before the move (or the typing).
    if (const std::optional<int> valid = values.validPosition(position, before.range_value)) {
        values.range_value = *valid;
        calculateDisplayValue();
    } else {
        values.range_value = unmoved.range_value;
        values.display_value = unmoved.display_value;
    }
    adjustGUIElements(!typed);
    emit valueChanged();
}

// The end of an input in the box (the typing ended, or a click on its arrows): what was typed is settled first,
// so that the owner told of the end reads the values settled.
void QVX_QT_AdvancedSlider::endBoxInput() {
    settleTypedValue();
    emit signalUserChange();
}

void QVX_QT_AdvancedSlider::settleTypedValue() {
    Impl& values = *impl_;
    if (values.integer_box != nullptr && values.integer_box->value() != values.range_value) {
        moveTo(values.integer_box->value(), false);
    } else if (values.double_box != nullptr && values.typing_from && values.double_box->value() != values.display_value) {
        takeNumber(values.double_box->value(), false);
    } else {
        values.typing_from.reset();
        adjustGUIElements(true);
    }
}

void QVX_QT_AdvancedSlider::setAdditionalValue(int index, float value) {
    if (index < 0 || index >= static_cast<int>(impl_->factors.size()) || !std::isfinite(value)) {
        return;
    }
    impl_->factors[index] = value;
    const auto [a0, a1, a2] = impl_->factors;
    const float largest = std::max(a2, 2.0f * a0 / a1);
    if (a1 != 0.0f && impl_->double_box != nullptr && std::isfinite(largest)) {
        impl_->double_box->setMaximum(largest);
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
    impl_->display_value = impl_->displayAt(impl_->range_value);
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
