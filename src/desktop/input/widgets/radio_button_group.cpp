#include "qvx/h/radio_button_group.h"

#include <qvx/qt/group_box.h>
#include <qvx/qt/xml_string.h>

#include "qvx/h/line_edit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double no_value = -99999.0;

QVX_QT_RadioButtonGroup::Entries base_entries(const QVX_H_RadioButtonGroup::Elements& elements) {
    QVX_QT_RadioButtonGroup::Entries entries;
    for (const StructHRadioButtonGrup& element : elements) {
        StructRadioButtonGrup entry;
        entry.nId = element.id;
        entry.strText = element.text;
        entry.strLabel = QString();
        entry.strTooltip = element.toolTip;
        entry.bWidget = element.ownWidget || element.valueField != nullptr;
        entries.push_back(entry);
    }
    return entries;
}

/// The ids of a buttons part; none when a piece is no whole number. The ids stand by their place (the choice
/// first, then the button of each value), so leaving a damaged one out would hand the values to other fields.
std::optional<QList<int>> saved_ids(const QString& part) {
    QList<int> ids;
    for (const QString& piece : part.split(' ', Qt::SkipEmptyParts)) {
        bool number = false;
        ids.append(piece.toInt(&number, 10));
        if (!number)
            return std::nullopt;
    }
    return ids;
}

/// The field texts of a values part. A text of a unit field holds its unit name after the number
/// ("250.000 mm"), so a piece that is no number belongs to the text before it.
QStringList value_texts(const QString& values) {
    QStringList texts;
    for (const QString& piece : values.split(' ', Qt::SkipEmptyParts)) {
        bool number = false;
        piece.toDouble(&number);
        if (!number && !texts.isEmpty())
            texts.last() += ' ' + piece;
        else
            texts.append(piece);
    }
    return texts;
}

/// The texts part: each text with its blanks and brackets escaped, so that each piece is one whole text.
/// It stands in place of the values part where that would not read back as the texts written.
QString exact_texts(const QStringList& texts) {
    QString part;
    for (const QString& text : texts)
        part += " " + qvx_qt_encodeXMLword(text);
    return part;
}

QStringList texts_of(const QString& part) {
    QStringList texts;
    for (const QString& piece : part.split(' ', Qt::SkipEmptyParts))
        texts.append(qvx_qt_decodeXMLword(piece));
    return texts;
}

/// Whether a values part holding `texts` reads back as them: a blank before a number would start another
/// text, a piece that is no number would join the text before it, and a bracket would end the part.
bool values_read_back(const QString& values, const QStringList& texts) {
    return !values.contains('(') && !values.contains(')') && value_texts(values) == texts;
}

/// A saved text that the field of `id` refuses typed is damaged: it leaves the field as it was.
void take_saved_text(QVX_H_RadioButtonGroup& group, int id, const QString& text) {
    QVX_H_BoxedLineEdit* field = group.getLineEditId(id);
    if (field && field->lineEdit() && qvx_h_takesText(*field->lineEdit(), text))
        field->setVal(text);
}

/// The text a field keeps in the state, a bare number with the unit it was typed in, a value set into it whole, a
/// list with the units of its numbers.
QString saved_text(QVX_H_BoxedLineEdit* field) {
    if (!field) return QString();
    const QString text = field->getText();
    return field->lineEdit() && !text.isEmpty() ? field->lineEdit()->savedText(text) : text;
}

/// The number of a value that no unit of its field's kind shows, which its text does not read back as; null for any
/// other field.
QString unshown_value(QVX_H_BoxedLineEdit* field) {
    QVX_H_LineEdit* edit = field ? field->lineEdit() : nullptr;
    if (!edit || edit->getErrorState() > 0 || !edit->holdsUnshownValue(edit->text()))
        return QString();
    return qvx::xml::writeExact(edit->getVal());
}

/// Takes the held values part (" id number" for each field whose value no unit shows) into the fields: a piece that
/// is no whole id or no finite number, or a value its field refuses, leaves that field as it was.
void take_unshown_values(QVX_H_RadioButtonGroup& group, const QString& part) {
    const QStringList pieces = part.split(' ', Qt::SkipEmptyParts);
    for (int k = 0; k + 1 < pieces.size(); k += 2) {
        bool isId = false;
        bool isNumber = false;
        const int id = pieces[k].toInt(&isId, 10);
        const double value = pieces[k + 1].toDouble(&isNumber);
        QVX_H_BoxedLineEdit* field = isId ? group.getLineEditId(id) : nullptr;
        if (field && field->lineEdit() && isNumber && std::isfinite(value) &&
            qvx_h_takesValue(field->lineEdit()->getStrLineEdit(), value))
            field->setVal(value);
    }
}

QString part_name(const QString& objectName) { return QStringLiteral("%1_%2").arg(objectName, "buttongroup"); }

// The base group numbers its button and label entries in table order; spacers (the other ids below -1) take no
// number.
constexpr int label_entry = -3;
bool numbered(const StructHRadioButtonGrup& element) {
    return element.id >= -1 || element.id == label_entry;
}

/// The numbers of the group's buttons, in order: label entries between them take numbers too. Buttons' ids
/// are 0 or more, labels' below 0.
std::vector<int> button_numbers(const QVX_QT_RadioButtonGroup& group) {
    std::vector<int> numbers;
    for (int number = 0; static_cast<int>(numbers.size()) < group.count(); ++number)
        if (group.getId(number) >= 0)
            numbers.push_back(number);
    return numbers;
}

}  // namespace

QVX_H_RadioButtonGroup::QVX_H_RadioButtonGroup(const Elements& elements, QWidget* parent, const char* name,
                                               Qt::Orientation orientation, int columns)
    : QVX_QT_RadioButtonGroup(parent, name) {
    doinit(QString(), orientation, columns, elements);
}

QVX_H_RadioButtonGroup::QVX_H_RadioButtonGroup(const QString& title, const Elements& elements, QWidget* parent,
                                               const char* name, Qt::Orientation orientation, int columns)
    : QVX_QT_RadioButtonGroup(parent, name) {
    doinit(title, orientation, columns, elements);
}

QVX_H_RadioButtonGroup::~QVX_H_RadioButtonGroup() = default;

void QVX_H_RadioButtonGroup::doinit(const QString& title, Qt::Orientation orientation, int columns,
                                    const Elements& elements) {
    const Entries entries = base_entries(elements);
    const bool any_own = std::any_of(elements.begin(), elements.end(), [](const auto& e) { return e.ownWidget; });
    const bool any_field = std::any_of(elements.begin(), elements.end(),
                                       [](const auto& e) { return !e.ownWidget && e.valueField != nullptr; });
    preinit(false, title, orientation, columns, entries);
    if (!any_field || box() == nullptr) return;
    int number = 0;
    for (const StructHRadioButtonGrup& element : elements) {
        if (!numbered(element))
            continue;
        if (element.valueField != nullptr)
            setWidget(number, new QVX_H_BoxedLineEdit(box(), element.valueField, nullptr));
        ++number;
    }
    if (!any_own) init(entries);
}

QVX_H_BoxedLineEdit* QVX_H_RadioButtonGroup::getLineEdit(int index) const {
    return dynamic_cast<QVX_H_BoxedLineEdit*>(getWidget(index));
}

QVX_H_BoxedLineEdit* QVX_H_RadioButtonGroup::getLineEditId(int id) const {
    return dynamic_cast<QVX_H_BoxedLineEdit*>(getWidgetId(id));
}

QString QVX_H_RadioButtonGroup::getText(int index) const {
    QVX_H_BoxedLineEdit* field = getLineEdit(index);
    return field ? field->getText() : QString();
}

QString QVX_H_RadioButtonGroup::getTextId(int id) const {
    QVX_H_BoxedLineEdit* field = getLineEditId(id);
    return field ? field->getText() : QString();
}

double QVX_H_RadioButtonGroup::getVal(int index) const {
    QVX_H_BoxedLineEdit* field = getLineEdit(index);
    return field ? field->getVal() : no_value;
}

double QVX_H_RadioButtonGroup::getValId(int id) const {
    QVX_H_BoxedLineEdit* field = getLineEditId(id);
    return field ? field->getVal() : no_value;
}

void QVX_H_RadioButtonGroup::setVal(int index, const QString& text) {
    if (QVX_H_BoxedLineEdit* field = getLineEdit(index)) field->setVal(text);
}

void QVX_H_RadioButtonGroup::setVal(int index, double value) {
    if (QVX_H_BoxedLineEdit* field = getLineEdit(index)) field->setVal(value);
}

void QVX_H_RadioButtonGroup::setValId(int id, const QString& text) {
    if (QVX_H_BoxedLineEdit* field = getLineEditId(id)) field->setVal(text);
}

void QVX_H_RadioButtonGroup::setValId(int id, double value) {
    if (QVX_H_BoxedLineEdit* field = getLineEditId(id)) field->setVal(value);
}

int QVX_H_RadioButtonGroup::selectedButton(double* value, QString* text) const {
    const int index = selectedButton();
    if (value) *value = getVal(index);
    if (text) *text = getText(index);
    return index;
}

int QVX_H_RadioButtonGroup::selectedButtonId(double* value, QString* text) const {
    const int id = selectedButtonId();
    if (value) *value = getValId(id);
    if (text) *text = getTextId(id);
    return id;
}

QString QVX_H_RadioButtonGroup::writeXMLstring() const {
    QString ids = " " + QString::number(selectedButtonId());
    QString values;
    QStringList texts;
    QString held;
    for (const int number : button_numbers(*this)) {
        const QString text = saved_text(getLineEdit(number));
        if (text.isEmpty()) continue;
        if (const QString value = unshown_value(getLineEdit(number)); !value.isNull())
            held += " " + QString::number(getId(number)) + " " + value;
        ids += " " + QString::number(getId(number));
        values += " " + text;
        texts.append(text);
    }
    QString part = qvx_qt_writeXMLpart(ids, "buttons");
    if (!values.isEmpty()) {
        if (values_read_back(values, texts))
            part += qvx_qt_writeXMLpart(values, "values");
        else
            part += qvx_qt_writeXMLpart(exact_texts(texts), "texts");
    }
    // Those values are saved with their texts too, which a reader that knows no held part refuses.
    if (!held.isEmpty())
        part += qvx_qt_writeXMLpart(held, "held");
    return qvx_qt_writeXMLpart(part, part_name(objectName()));
}

void QVX_H_RadioButtonGroup::readXMLstring(const QString& text) {
    const QString group = qvx_qt_readXMLpart(text, 0, part_name(objectName()));
    if (group.isEmpty()) return;
    const std::optional<QList<int>> saved = saved_ids(qvx_qt_readXMLpart(group, 0, "buttons"));
    if (!saved || saved->isEmpty()) return;
    const QList<int>& ids = *saved;
    if (ids.size() > 1) {
        // The texts are in shown units, so they go back through the fields' text setter.
        const QString exact = qvx_qt_readXMLpart(group, 0, "texts");
        const QStringList values =
            exact.isNull() ? value_texts(qvx_qt_readXMLpart(group, 0, "values")) : texts_of(exact);
        for (int k = 0; k < values.size() && k < ids.size() - 1; ++k)
            take_saved_text(*this, ids[k + 1], values[k]);
        take_unshown_values(*this, qvx_qt_readXMLpart(group, 0, "held"));
    }
    butt_clickedId(ids[0]);
}
