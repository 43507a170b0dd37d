#include "qvx/h/combo_number.h"

#include "combo_support.h"
#include "qvx/h/line_edit_list.h"
#include "qvx/h/line_edit_records.h"

#include <QSignalBlocker>

QVX_H_ComboNumber::QVX_H_ComboNumber(QWidget* parent, const StructLineEdit* rec, const char* name,
                                     const QString& toolTip, bool readOnFinish)
    : QVX_QT4_ComboBox(parent, name) {
    setWidthTextEnabled(true);
    setSorting(false);
    setEditable(true);
    set(rec, toolTip, readOnFinish);
}

void QVX_H_ComboNumber::set(const StructLineEdit* rec, const QString& toolTip, bool readOnFinish) {
    const StructLineEdit none;
    if (!rec)
        rec = &none;
    auto* field = new QVX_H_LineEditList(this, rec, "comboNumber", toolTip, QString(""), readOnFinish, nullptr, 0.0);
    field->setDefaultText(rec->text, true);
    setLineEdit(field);
    setCurrentText(field->getText());
    qvx::h::combos::keepFocusWhileRefused(this, field);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &QVX_H_ComboNumber::replaceText,
            Qt::UniqueConnection);
    if (!toolTip.trimmed().isEmpty())
        setToolTip(toolTip);
}

double QVX_H_ComboNumber::getVal(int* error) {
    const int id = getCurrentId();
    if (id == undefinedValue)
        return qvx::h::combos::readTypedValue(*this, error);
    if (error)
        *error = 0;
    return id;
}

void QVX_H_ComboNumber::setVal(double value) {
    auto* field = qobject_cast<QVX_H_LineEdit*>(lineEdit());
    if (field)
        field->setVal(value);
    setCurrentText(field ? field->getText() : qvx::h::combos::valueText(value));
}

QString QVX_H_ComboNumber::writeXMLstring() const {
    return qvx::h::combos::writeTypedState(*this);
}

void QVX_H_ComboNumber::readXMLstring(const QString& text) {
    qvx::h::combos::readTypedState(*this, text);
}

void QVX_H_ComboNumber::replaceText(int index) {
    const int id = getCurrentId();
    if (id == undefinedValue)
        return;
    {
        // The number shown can be another entry's text ("20" of an entry standing for 10), which would choose that
        // entry, and its number this one again, without end: the chosen entry stays current.
        const QSignalBlocker quiet(this);
        setVal(id);
        if (const int shown = getCurrentId(); shown != undefinedValue && shown != id)
            setCurrentIndex(index);
    }
    // A number the field refuses typed ("all" for -1 in a field of 0 and up) would lose the choice: such an
    // entry shows its own text and stands for itself.
    auto* field = qobject_cast<QVX_H_LineEdit*>(lineEdit());
    if (field && !qvx_h_takesText(*field, currentText()))
        setEditText(itemText(index));
}
