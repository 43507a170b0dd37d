#include <qvx/qt/double_spin_box.h>

#include <QLocale>

namespace {

// What the user sees, with "." for the locale's decimal sign.
QString shown(QString text) {
    return text.replace(',', '.');
}

// What the base class reads: the text in the box's own locale, in which it judges and converts. A comma is a decimal
// sign in every locale, as the box shows it as a point: where the locale's own sign is a point, Qt would drop it.
QString in_locale(QString text, const QLocale& locale) {
    return text.replace('.', locale.decimalPoint()).replace(',', locale.decimalPoint());
}

}  // namespace

QVX_QT_DoubleSpinBox::QVX_QT_DoubleSpinBox(QWidget* parent, const char* name) : QDoubleSpinBox(parent) {
    setObjectName(QString::fromUtf8(name));
    setAlignment(Qt::AlignRight);
}

QValidator::State QVX_QT_DoubleSpinBox::validate(QString& text, int& position) const {
    text = in_locale(text, locale());
    const QValidator::State state = QDoubleSpinBox::validate(text, position);
    text = shown(text);
    return state;
}

void QVX_QT_DoubleSpinBox::fixup(QString& text) const {
    text = in_locale(text, locale());
    QDoubleSpinBox::fixup(text);
    text = shown(text);
}

double QVX_QT_DoubleSpinBox::valueFromText(const QString& text) const {
    return QDoubleSpinBox::valueFromText(in_locale(text, locale()));
}

QString QVX_QT_DoubleSpinBox::textFromValue(double value) const {
    return shown(QDoubleSpinBox::textFromValue(value));
}
