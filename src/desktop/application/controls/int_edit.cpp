#include <qvx/qt/int_edit.h>

#include "number_locale.h"

IntEditValidator::IntEditValidator(QObject* parent) : QIntValidator(parent) {
    setLocale(qvx::qt::plain_number_locale());
}

QValidator::State IntEditValidator::validate(QString& input, int& position) const {
    if (input.isEmpty()) {
        return Acceptable;
    }
    const State state = QIntValidator::validate(input, position);
    // The base takes a number past a bound as a prefix while it has no more digits than the bound, though further
    // digits only take it further away; the field would then show a number that it reads as 0.
    bool whole = false;
    const qlonglong number = input.toLongLong(&whole, 10);
    if (state == Intermediate && whole && ((number > top() && number > 0) || (number < bottom() && number < 0))) {
        return Invalid;
    }
    return state;
}

QVX_QT_IntEdit::QVX_QT_IntEdit(QWidget* parent, const char* name) : QVX_QT_LineEdit(parent, name) {
    setValidator(new IntEditValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void QVX_QT_IntEdit::setBottom(int bottom) {
    if (auto* bounds = const_cast<QIntValidator*>(validator())) {
        bounds->setBottom(bottom);
    }
}

void QVX_QT_IntEdit::setTop(int top) {
    if (auto* bounds = const_cast<QIntValidator*>(validator())) {
        bounds->setTop(top);
    }
}

const QIntValidator* QVX_QT_IntEdit::validator() const {
    return qobject_cast<const QIntValidator*>(QLineEdit::validator());
}

int QVX_QT_IntEdit::value() const {
    return text().toInt(nullptr, 10);
}

void QVX_QT_IntEdit::setValue(int value) {
    setText(QString::number(value));
}
