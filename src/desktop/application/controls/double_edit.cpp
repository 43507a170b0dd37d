/*
 * A right-aligned field for floating-point numbers, in which the text is the only store of the
 * value. The validator judges each edit and turns commas into points; when editing ends, or a
 * value or the decimals are set, the text is formatted anew.
 */
#include <qvx/qt/double_edit.h>
#include <qvx/qt/formatting.h>

#include <cmath>

#include "number_locale.h"

namespace {

constexpr int unlimited_decimals = -1;
constexpr int significant_digits = 6;

}  // namespace

DoubleEditValidator::DoubleEditValidator(QObject* parent) : QDoubleValidator(parent) {
    setLocale(qvx::qt::plain_number_locale());
}

QValidator::State DoubleEditValidator::validate(QString& input, int& position) const {
    // QDoubleValidator calls empty text intermediate, and QLineEdit would then hold back
    // editingFinished for a cleared field.
    if (input.isEmpty()) {
        return Acceptable;
    }
    input.replace(',', '.');
    // A number past the largest double only grows with further keys; read, it would be infinity.
    if (std::isinf(input.toDouble())) {
        return Invalid;
    }
    return QDoubleValidator::validate(input, position);
}

struct QVX_QT_DoubleEdit::Impl {
    int decimals = unlimited_decimals;
};

QVX_QT_DoubleEdit::QVX_QT_DoubleEdit(QWidget* parent, const char* name)
    : QVX_QT_LineEdit(parent, name), impl_(std::make_unique<Impl>()) {
    auto* numbers = new DoubleEditValidator(this);
    numbers->setDecimals(unlimited_decimals);
    setValidator(numbers);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, SIGNAL(editingFinished()), this, SLOT(slotShowDouble()));
}

QVX_QT_DoubleEdit::~QVX_QT_DoubleEdit() = default;

void QVX_QT_DoubleEdit::setBottom(double bottom) {
    // Null where a validator of another kind was set; the bound is then dropped.
    if (auto* bounds = const_cast<QDoubleValidator*>(validator())) {
        bounds->setBottom(bottom);
    }
}

void QVX_QT_DoubleEdit::setTop(double top) {
    if (auto* bounds = const_cast<QDoubleValidator*>(validator())) {
        bounds->setTop(top);
    }
}

const QDoubleValidator* QVX_QT_DoubleEdit::validator() const {
    return qobject_cast<const QDoubleValidator*>(QLineEdit::validator());
}

double QVX_QT_DoubleEdit::value() const {
    bool converted = false;
    const double number = text().toDouble(&converted);
    // Empty or unreadable text counts as 0.
    return converted ? number : 0.0;
}

void QVX_QT_DoubleEdit::setValue(double value) {
    // Six significant digits go in, whatever the decimals: 1234567 is set as "1.23457e+06" before
    // formatting.
    setText(QString::number(value, 'g', significant_digits));
    slotShowDouble();
}

void QVX_QT_DoubleEdit::setDecimals(int decimals) {
    // Affects the formatting only; the validator keeps its own decimals.
    impl_->decimals = decimals;
    slotShowDouble();
}

int QVX_QT_DoubleEdit::decimals() const {
    return impl_->decimals;
}

void QVX_QT_DoubleEdit::slotShowDouble() {
    const QString shown = qvx_qt_formatToDouble(text(), impl_->decimals);
    if (shown != text()) {
        setText(shown);
    }
}
