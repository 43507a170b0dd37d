/*
 * Radio button that stores its checked state as "1" or "0" in an XML part.
 */
#include <qvx/qt/radio_button.h>
#include <qvx/qt/xml_string.h>

QVX_QT_RadioButton::QVX_QT_RadioButton(const QString& text, QWidget* parent, const char* name)
    : QRadioButton(text, parent) {
    setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
}

QVX_QT_RadioButton::QVX_QT_RadioButton(QWidget* parent, const char* name)
    : QVX_QT_RadioButton(QString(), parent, name) {}

QString QVX_QT_RadioButton::writeXMLstring() const {
    return qvx_qt_writeXMLpart(isChecked() ? "1" : "0", partName(*this, "radio"));
}

void QVX_QT_RadioButton::readXMLstring(const QString& text) {
    if (const std::optional<int> checked = readNumberPart(text, partName(*this, "radio"))) {
        // Any non-zero number checks the button. Qt ignores unchecking the checked button of an
        // exclusive group, so there a 0 takes effect only once another is checked.
        setChecked(*checked != 0);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT_RadioButton::stateKind() const {
    return StateKind::radioButton;
}
