#include "combo_entries.h"
#include "qvx/h/checks.h"
#include "qvx/h/dialog_values.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/table_items.h"
#include "qvx/h/unit_label.h"
#include "qvx/h/value_kinds.h"

#include <qvx/qt/xml_string.h>
#include <qvx/units/c_face.h>

#include <cmath>
#include <optional>

using namespace qvx::h::table_items;

namespace {

constexpr int raised_digits = 1;
constexpr int unset = -99999;
constexpr int text_kinds_below = -10;
constexpr int no_numeric_value = -15;
constexpr int plain_number = -3;
constexpr int integer_kind = 0;
constexpr Qt::Alignment number_alignment = Qt::AlignRight | Qt::AlignVCenter;
const QString& line_edit_tag = qvx::h::table_text::simple_line_edit;
const QString& editable_combo_tag = qvx::h::table_text::editable_combo;

QString unit_label(int kind) { return QVX_H_UnitLabel::dimString(kind, raised_digits); }

QVX_H_TwHeaderLineEditItem* as_line_edit_header(QTableWidgetItem* header) {
    return dynamic_cast<QVX_H_TwHeaderLineEditItem*>(header);
}

/// The alignment of a cell made from a header without a value.
Qt::Alignment empty_cell_alignment(const QVX_H_TwHeaderLineEditItem* header) {
    if (header && !header->hasAutomaticCellsAlignment()) return header->getCellsAlignment();
    if (header && header->getKind() >= text_kinds_below) return number_alignment;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

/// `text` without the unit label behind its number; a label that is part of another unit ("m" of "mm") stays.
QString without_unit_label(const QString& text, int kind) {
    const QString label = unit_label(kind).trimmed();
    const QString trimmed = text.trimmed();
    if (label.isEmpty() || !trimmed.endsWith(label)) return trimmed;
    const QString number = trimmed.left(trimmed.size() - label.size());
    return number.isEmpty() || number.back().isSpace() || number.back().isDigit() ? number.trimmed() : trimmed;
}

}  // namespace

QVX_H_TwSimpleLineEditItem::QVX_H_TwSimpleLineEditItem(const StructLineEdit& description, double value)
    : own_(description) {
    setTextAlignment(number_alignment);
    setVal(value);
}

QVX_H_TwSimpleLineEditItem::QVX_H_TwSimpleLineEditItem(QTableWidgetItem* header)
    : header_(as_line_edit_header(header)) {
    setTextAlignment(empty_cell_alignment(header_));
}

QVX_H_TwSimpleLineEditItem::QVX_H_TwSimpleLineEditItem(QVX_H_TwHeaderLineEditItem* header)
    : QVX_H_TwSimpleLineEditItem(static_cast<QTableWidgetItem*>(header)) {}

QVX_H_TwSimpleLineEditItem::QVX_H_TwSimpleLineEditItem(QTableWidgetItem* header, const QString& text)
    : QVX_H_TwSimpleLineEditItem(header) {
    setText(text);
}

QVX_H_TwSimpleLineEditItem::QVX_H_TwSimpleLineEditItem(QTableWidgetItem* header, double value)
    : header_(as_line_edit_header(header)) {
    if (!header_) return;
    setTextAlignment(header_->hasAutomaticCellsAlignment() ? number_alignment : header_->getCellsAlignment());
    setVal(value);
}

// The own description is copied too: a cell without header keeps its unit and its text kind.
QVX_H_TwSimpleLineEditItem::QVX_H_TwSimpleLineEditItem(const QVX_H_TwSimpleLineEditItem& other) = default;

QVX_H_TwSimpleLineEditItem::~QVX_H_TwSimpleLineEditItem() = default;

QTableWidgetItem* QVX_H_TwSimpleLineEditItem::clone() const { return new QVX_H_TwSimpleLineEditItem(*this); }

bool QVX_H_TwSimpleLineEditItem::operator<(const QTableWidgetItem& other) const {
    if (getKind() < text_kinds_below) return QTableWidgetItem::operator<(other);
    return other.text().toDouble() > text().toDouble();
}

StructLineEdit* QVX_H_TwSimpleLineEditItem::getStructLineEdit() { return header_ ? header_->getStrcLe() : &own_; }

const StructLineEdit* QVX_H_TwSimpleLineEditItem::getStructLineEdit() const {
    return header_ ? header_->getStrcLe() : &own_;
}

int QVX_H_TwSimpleLineEditItem::getKind() const { return getStructLineEdit()->kind; }

int QVX_H_TwSimpleLineEditItem::getPrecision() const { return getStructLineEdit()->decimals; }

QVX_H_TwHeaderLineEditItem* QVX_H_TwSimpleLineEditItem::getHeaderItem() const { return header_; }

double QVX_H_TwSimpleLineEditItem::getVal(bool* ok) const {
    const bool numeric = getKind() != no_numeric_value;
    set_ok(ok, numeric);
    return numeric ? value_ : unset;
}

void QVX_H_TwSimpleLineEditItem::setText(const QString& text) {
    inputChanged();
    QTableWidgetItem::setText(text);
}

void QVX_H_TwSimpleLineEditItem::showValue(const QString& valueText) {
    inputChanged();
    QTableWidgetItem::setText(header_ ? valueText : valueText + " " + unit_label(getKind()));
    valueText_ = valueText;
    valueUnitset_ = qvx_get_unitset();
}

QVariant QVX_H_TwSimpleLineEditItem::data(int role) const {
    // A cell without a header names its unit in its own text, and a text set by other means stays as it is.
    // An editor opens on the edit role's text, so it follows as well.
    const bool shownAnew = (role == Qt::DisplayRole || role == Qt::EditRole) && header_ && getKind() >= text_kinds_below &&
                           valueUnitset_ >= 0 && valueUnitset_ != qvx_get_unitset() &&
                           QTableWidgetItem::data(role).toString() == valueText_;
    if (shownAnew) return qvx_h_getDimStringFromVal(value_, getKind(), getPrecision());
    return QTableWidgetItem::data(role);
}

void QVX_H_TwSimpleLineEditItem::setVal(double value) {
    if (!std::isfinite(value))
        return;  // no number a user could type; the cell stays as it was
    value_ = value;
    const bool plain = getPrecision() == unset && getKind() == plain_number;
    showValue(plain ? qvx::h::typedExponentText(qvx::xml::write(value))
                    : qvx_h_getDimStringFromVal(value, getKind(), getPrecision()));
}

void QVX_H_TwSimpleLineEditItem::setVal(float value) {
    if (!std::isfinite(value))
        return;  // no number a user could type; the cell stays as it was
    value_ = value;
    const bool plain = getPrecision() == unset && getKind() == plain_number;
    showValue(plain ? qvx::h::typedExponentText(qvx::xml::write(value))
                    : qvx_h_getDimStringFromVal(value, getKind(), getPrecision()));
}

void QVX_H_TwSimpleLineEditItem::setVal(int value) {
    value_ = value;
    const bool plain = getPrecision() == unset && (getKind() == plain_number || getKind() == integer_kind);
    showValue(plain ? qvx::xml::write(value) : qvx_h_getDimStringFromVal(value, getKind(), getPrecision()));
}

// The text is read as the cell's editor reads it typed: its number is in the unit it names, or else in the
// kind's current unit, and what the editor refuses changes nothing.
void QVX_H_TwSimpleLineEditItem::setVal(const QString& text) {
    const int kind = getKind();
    const QString number = without_unit_label(text, kind);
    std::optional<double> value;
    if (kind >= text_kinds_below) {
        value = qvx_h_typedValue(*getStructLineEdit(), number);
    } else {
        bool isNumber = false;
        value = number.toDouble(&isNumber);
        if (!isNumber || !std::isfinite(*value)) value.reset();
    }
    if (!value) return;
    inputChanged();
    value_ = *value;
    if (header_)
        QTableWidgetItem::setText(text);
    else
        QTableWidgetItem::setText(qvx_h_getDimStringFromVal(value_, own_.kind, own_.decimals) + " " +
                                  unit_label(own_.kind));
}

QString QVX_H_TwSimpleLineEditItem::inputPayload() const {
    const int kind = getKind();
    const bool asText = kind < text_kinds_below || kind == unset;
    // Every digit that gives the value back, so that a computed value is saved whole.
    return (asText ? text() : qvx::xml::writeExact(value_)) + separator;
}

QString QVX_H_TwSimpleLineEditItem::writeXmlString() { return inputPayload() + line_edit_tag; }

void QVX_H_TwSimpleLineEditItem::readXmlString(const QString& text) {
    const QStringList pieces = payload_pieces(text);
    if (pieces.size() < 2) return;
    if (getKind() < text_kinds_below) {
        setText(pieces[0]);
        return;
    }
    // A damaged text, like one of no finite number or of a value the cell's editor refuses, leaves the cell as
    // it was.
    bool isNumber = false;
    const double read = pieces[0].toDouble(&isNumber);
    if (!isNumber || !std::isfinite(read))
        return;
    const StructLineEdit& description = *getStructLineEdit();
    const double value = qvx_h_savedValue(description, read);
    // Held as the editor takes it: a value beyond a limit by no more than a conversion's rounding is the limit.
    if (qvx_h_takesValue(description, value))
        setVal(qvx::h::convertedToLimit(value, description.minVal, description.maxVal));
}

QVX_H_TwEditableComboBoxItem::QVX_H_TwEditableComboBoxItem(QTableWidgetItem* header)
    : QVX_H_TwSimpleLineEditItem(header), header_(dynamic_cast<QVX_H_TwHeaderEditableComboBoxItem*>(header)) {}

QVX_H_TwEditableComboBoxItem::QVX_H_TwEditableComboBoxItem(QVX_H_TwHeaderEditableComboBoxItem* header)
    : QVX_H_TwEditableComboBoxItem(static_cast<QTableWidgetItem*>(header)) {}

QVX_H_TwEditableComboBoxItem::QVX_H_TwEditableComboBoxItem(const QVX_H_TwEditableComboBoxItem& other) = default;

QVX_H_TwEditableComboBoxItem::~QVX_H_TwEditableComboBoxItem() = default;

QTableWidgetItem* QVX_H_TwEditableComboBoxItem::clone() const { return new QVX_H_TwEditableComboBoxItem(*this); }

int QVX_H_TwEditableComboBoxItem::getCurrentId() const { return currentId_; }

QVX_H_TwHeaderEditableComboBoxItem* QVX_H_TwEditableComboBoxItem::getHeaderItem() const { return header_; }

bool QVX_H_TwEditableComboBoxItem::setCurrentId(int id) {
    const std::optional<ComboChoice> choice = combo_choice(header_, row(), id);
    if (!choice) return false;
    currentId_ = choice->id;
    QTableWidgetItem::setText(choice->text);
    return choice->found;
}

void QVX_H_TwEditableComboBoxItem::inputChanged() { currentId_ = unset; }

// The current entry when it shows the text, else the first entry that does: a pasted or typed entry text
// has no current entry, and its id would otherwise read back as an empty cell.
QString QVX_H_TwEditableComboBoxItem::writeXmlString() {
    constexpr auto entry_mark = "0";
    constexpr auto free_input_mark = "1";
    if (header_) {
        const std::list<ComboList> entries = header_->getComboEntries(row());
        const ComboList* current = entry_with_id(entries, currentId_);
        const ComboList* shown = current && current->text == text() ? current : entry_with_text(entries, text());
        if (shown) return QString::number(shown->value) + separator + entry_mark + separator + editable_combo_tag;
    }
    return inputPayload() + free_input_mark + separator + editable_combo_tag;
}

void QVX_H_TwEditableComboBoxItem::readXmlString(const QString& text) {
    const QStringList pieces = payload_pieces(text);
    if (pieces.size() != 3) return;
    bool isMark = false;
    const int mark = pieces[1].toInt(&isMark);
    if (!isMark) return;  // a damaged mark tells neither an entry nor free input: the cell stays as it was
    if (mark != 1) {
        bool isNumber = false;
        if (const int id = pieces[0].toInt(&isNumber); isNumber)
            setCurrentId(id);
        return;
    }
    // Free input that is taken drops the entry chosen; one that is refused leaves the cell as it was.
    QVX_H_TwSimpleLineEditItem::readXmlString(pieces[0] + separator + line_edit_tag);
}
