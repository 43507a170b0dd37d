#include "qvx/h/combo_default.h"

#include <qvx/qt/xml_string.h>

#include "combo_support.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/line_edit_records.h"

namespace {
constexpr int default_id = -1;
}

QVX_H_ComboDefault::QVX_H_ComboDefault(QWidget* parent, const char* name, const StructLineEdit* rec,
                                       const QString& toolTip, const QString& entries)
    : QVX_QT4_ComboBox(parent, name) {
    init(rec, toolTip, entries);
}

QVX_H_ComboDefault::QVX_H_ComboDefault(QWidget* parent, const char* name, const StructLineEdit* rec,
                                       const QString& toolTip)
    : QVX_H_ComboDefault(parent, name, rec, toolTip, tr("default")) {}

QVX_H_ComboDefault::QVX_H_ComboDefault() : QVX_H_ComboDefault(nullptr, nullptr, nullptr, QString()) {}

void QVX_H_ComboDefault::init(const StructLineEdit* rec, const QString& toolTip, const QString& entries) {
    setWidthTextEnabled(true);
    setSorting(false);
    setEditable(true);
    QStringList items = qvx_qt_readXMLslist(entries, QString());
    if (items.isEmpty())
        items << entries;
    int id = default_id;
    for (const QString& item : items)
        addItem(item, id++);

    auto* field = new QVX_H_LineEdit(this, rec, "comboEdit", toolTip, QString(""), false);
    field->setEntriesAreValues(true);
    setLineEdit(field);
    field->setDefaultText(items.first(), true);
    if (rec && rec->val != qvx::h::no_value)
        setVal(rec->val);
    qvx::h::combos::keepFocusWhileRefused(this, field);
    if (!toolTip.trimmed().isEmpty())
        setToolTip(toolTip);
}

QVX_H_LineEdit* QVX_H_ComboDefault::edit() const {
    return qobject_cast<QVX_H_LineEdit*>(lineEdit());
}

double QVX_H_ComboDefault::getVal(int* error) {
    if (getCurrentId() == default_id) {
        if (auto* field = edit()) {
            field->setVal(qvx::h::no_value);
            field->emitEdited();
        }
        if (error)
            *error = 0;
        return qvx::h::no_value;
    }
    return qvx::h::combos::readTypedValue(*this, error);
}

bool QVX_H_ComboDefault::validateInput() {
    int error = 0;
    getVal(&error);
    return error <= 0;
}

void QVX_H_ComboDefault::setVal(double value) {
    auto* field = edit();
    if (field)
        field->setVal(value);
    if (value == qvx::h::no_value) {
        setCurrentId(default_id);
        return;
    }
    setCurrentText(field ? field->getText() : qvx::h::combos::valueText(value));
}

QString QVX_H_ComboDefault::getDRALIX() {
    int error = 0;
    const double value = getVal(&error);
    return error > 0 || value == qvx::h::no_value ? QString("-") : currentText();
}

QString QVX_H_ComboDefault::writeXMLstring() {
    const QString text = getDRALIX();
    if (text == "-")
        return QString("");
    // A value that no unit shows is saved as its number, which its text does not read back as.
    if (const QString unshown = qvx::h::combos::unshownValueState(*this); !unshown.isNull())
        return unshown;
    // The field saves a text rounded to its unit's decimals whole, and a bare number with its unit; an entry it
    // reads in the unit it shows, as the length that entry stands for.
    if (!edit())
        return text;
    return getCurrentId() == undefinedValue ? edit()->savedText(text) : edit()->savedEntryText(text);
}

void QVX_H_ComboDefault::readXMLstring(const QString& text) {
    if (text.isEmpty() || text == " ") {
        setVal(qvx::h::no_value);
        return;
    }
    auto* field = edit();
    if (!field) {
        setCurrentText(text);
        return;
    }
    if (qvx::h::combos::readUnshownValueState(*this, text))
        return;
    // A saved entry is chosen again, also a word ("C30/37") the field would refuse typed.
    bool isEntry = false;
    const int id = getId(text, &isEntry);
    if (isEntry && id != undefinedValue) {
        setCurrentId(id);
        return;
    }
    // A text that the field refuses typed is damaged and leaves the combo as it was.
    if (!qvx_h_typedValue(field->getStrLineEdit(), text))
        return;
    field->setVal(text);
    setCurrentText(field->getText());
}
