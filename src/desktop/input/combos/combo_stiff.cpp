#include "qvx/h/combo_stiff.h"

#include "combo_support.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/line_edit_records.h"

namespace {

constexpr int material_default_id = -1;
constexpr double lowest_stiffness = 0.0;
constexpr double highest_stiffness = 10.0;

/// Whether a saved value is damaged: neither empty (the material default), an entry's text, nor a stiffness the
/// field takes typed.
bool damaged_value(const QVX_H_ComboStiff& combo, const QString& text) {
    if (text.isEmpty() || combo.findText(text) >= 0)
        return false;
    auto* field = qobject_cast<QVX_H_LineEdit*>(combo.lineEdit());
    return field && !qvx_h_typedValue(field->getStrLineEdit(), text);
}

}  // namespace

QVX_H_ComboStiff::QVX_H_ComboStiff(QWidget* parent, const char* name) : QVX_QT4_ComboBox(parent, name) {
    setEditable(true);
    init({}, false);
}

QVX_H_ComboStiff::QVX_H_ComboStiff(const QStringList& entries, const QString& toolTip, bool noDefault, QWidget* parent,
                                   const char* name)
    : QVX_QT4_ComboBox(parent, name) {
    setEditable(true);
    if (!toolTip.trimmed().isEmpty())
        setToolTip(toolTip);
    init(entries, noDefault);
}

QVX_H_ComboStiff::QVX_H_ComboStiff(const QStringList& entries, bool noDefault, QWidget* parent, const char* name)
    : QVX_QT4_ComboBox(parent, name) {
    setEditable(true);
    init(entries, noDefault);
}

void QVX_H_ComboStiff::init(const QStringList& entries, bool noDefault) {
    if (!noDefault)
        addItem(tr("Material default"), material_default_id);
    setItems(entries, 0);
    StructLineEdit rec;
    rec.minVal = lowest_stiffness;
    rec.maxVal = highest_stiffness;
    auto* field = new QVX_H_LineEdit(this, &rec, "stiffEdit", toolTip(), QString(""), false);
    if (!noDefault)
        field->setDefaultText(tr("Material default"), false);
    setLineEdit(field);
    qvx::h::combos::keepFocusWhileRefused(this, field);
}

int QVX_H_ComboStiff::nextMaterialId() const {
    int lowest = material_default_id;
    for (int i = 0; i < count(); ++i) {
        bool found = false;
        const int id = getId(i, &found);
        if (found && id < lowest)
            lowest = id;
    }
    return lowest - 1;
}

void QVX_H_ComboStiff::setItems(const QStringList& entries, int skip) {
    for (int i = std::max(skip, 0); i < entries.size(); ++i)
        if (entries[i] != tr("Material default"))
            addItem(entries[i], nextMaterialId());
}

double QVX_H_ComboStiff::getSelection(int* error) {
    int ignored = 0;
    int& code = error ? *error : ignored;
    code = 0;
    const int id = getCurrentId();
    if (id == material_default_id)
        return qvx::h::no_value;
    if (id == undefinedValue)
        return qvx::h::combos::readTypedValue(*this, &code);
    bool ok = false;
    const double number = currentText().toDouble(&ok);
    if (ok)
        return number;
    const int whole = currentText().toInt(&ok);
    if (ok)
        return whole;
    code = qvx::h::combos::nothing_to_read;
    return qvx::h::no_value;
}

double QVX_H_ComboStiff::getSelection() {
    return getSelection(nullptr);
}

void QVX_H_ComboStiff::setSelection(double value) {
    setCurrentText(qvx::h::combos::valueText(value));
}

// A material chosen from the list is a choice made, also one named by a word that gives no stiffness.
bool QVX_H_ComboStiff::validateInput() {
    const int id = getCurrentId();
    if (id != material_default_id && id != undefinedValue)
        return true;
    int error = 0;
    getSelection(&error);
    return error <= 0;
}

// A chosen material is written by its text, which reads back as the choice even where it is no number.
QString QVX_H_ComboStiff::writeXMLstring() {
    const QString first = count() > 0 && itemText(0) != tr("Material default") ? itemText(0) : QString("");
    const auto withFirst = [&](const QString& text) { return first.isEmpty() ? text : text + "|" + first; };
    const int id = getCurrentId();
    if (id != material_default_id && id != undefinedValue)
        return withFirst(currentText());
    int error = 0;
    const double value = getSelection(&error);
    if (error <= 0)
        return withFirst(value != qvx::h::no_value ? currentText() : first);
    // A refused value is saved as the combo's own default: the first material, or the material default, whose state
    // is empty. A bar and the first material would read back as that material, a choice never made.
    if (count() > 1 && !first.isEmpty())
        return first + "|" + itemText(1);
    return QString("");
}

QString QVX_H_ComboStiff::getXMLString() {
    return writeXMLstring();
}

void QVX_H_ComboStiff::readXMLstring(const QString& text) {
    setXMLString(text);
}

void QVX_H_ComboStiff::setXMLString(const QString& text) {
    setXMLString(text.split('|', Qt::SkipEmptyParts));
}

// A damaged value leaves the combo as it was, its entries too. An empty state is that of the material default.
void QVX_H_ComboStiff::setXMLString(const QStringList& parts) {
    if (parts.isEmpty()) {
        setCurrentId(material_default_id);  // a combo without that entry stays as it was
        return;
    }
    if (damaged_value(*this, parts.first()))
        return;
    setCurrentText(parts.first().isEmpty() ? tr("Material default") : parts.first());
    setItems(parts, 1);
}
