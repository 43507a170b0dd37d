#include "combo_entries.h"
#include "qvx/h/dialog_values.h"
#include "qvx/h/table_items.h"
#include "qvx/h/unit_label.h"

#include <qvx/units/c_face.h>

#include <QTableWidget>

using namespace qvx::h::table_items;

namespace {

constexpr int raised_digits = 1;
constexpr int unset = -99999;
constexpr int text_kinds_below = -10;

}  // namespace

QVX_H_TwHeaderItem::QVX_H_TwHeaderItem(int id, const QString& text, const QString& toolTip, bool enabled,
                                       Qt::Alignment align)
    : QVX_QT_TableHeaderItem(id, text, toolTip, align), title_(text), enabled_(enabled) {}

QVX_H_TwHeaderItem::QVX_H_TwHeaderItem(bool withUnit, int unit, bool wrap, int id, const QString& text,
                                       const QString& toolTip, bool enabled, Qt::Alignment align)
    : QVX_QT_TableHeaderItem(id, text, toolTip, align),
      title_(text),
      enabled_(enabled),
      withUnit_(withUnit),
      wrap_(wrap),
      unit_(unit) {
    if (withUnit_) addUnitString(unit_, wrap_);
}

QVX_H_TwHeaderItem::QVX_H_TwHeaderItem(const QVX_H_TwHeaderItem& other) = default;

QVX_H_TwHeaderItem::~QVX_H_TwHeaderItem() = default;

QVX_H_TwHeaderItem& QVX_H_TwHeaderItem::operator=(const QVX_H_TwHeaderItem& other) = default;

bool QVX_H_TwHeaderItem::isColumnEnabled() const { return enabled_; }

void QVX_H_TwHeaderItem::setColumnEnabled(bool enabled) { enabled_ = enabled; }

QTableWidgetItem* QVX_H_TwHeaderItem::createEmptyItem() { return new QTableWidgetItem(); }

void QVX_H_TwHeaderItem::setText(const QString& text) {
    title_ = text;
    if (withUnit_)
        addUnitString(unit_, wrap_);
    else
        QTableWidgetItem::setText(title_);
}

QString QVX_H_TwHeaderItem::getTitle() const { return title_; }

void QVX_H_TwHeaderItem::setWordWrapOnUnit(bool wrap) {
    wrap_ = wrap;
    if (withUnit_) addUnitString(unit_, wrap_);
}

void QVX_H_TwHeaderItem::addUnitString(int unit) { addUnitString(unit, false); }

void QVX_H_TwHeaderItem::addUnitString(int unit, bool wrap) {
    const std::optional<QString> text = labelledTitle(unit, wrap);
    if (!text) return;
    QTableWidgetItem::setText(*text);
    labelUnit_ = unit;
    labelWrap_ = wrap;
    labelUnitset_ = qvx_get_unitset();
}

std::optional<QString> QVX_H_TwHeaderItem::labelledTitle(int unit, bool wrap) const {
    const QString label = QVX_H_UnitLabel::dimString(unit, raised_digits);
    if (label.simplified().isEmpty()) return std::nullopt;
    return title_ + (wrap ? "\n" : " ") + label;
}

QVariant QVX_H_TwHeaderItem::data(int role) const {
    // The label follows the shown unit set, as the column's cells and entries do once shown anew.
    if (role == Qt::DisplayRole && labelUnitset_ >= 0 && labelUnitset_ != qvx_get_unitset()) {
        if (const std::optional<QString> text = labelledTitle(labelUnit_, labelWrap_)) return *text;
    }
    return QVX_QT_TableHeaderItem::data(role);
}

QVX_H_TwHeaderCheckItem::QVX_H_TwHeaderCheckItem(int id, const QString& text, const QString& toolTip,
                                                 bool enabled, Qt::Alignment align)
    : QVX_H_TwHeaderItem(id, text, toolTip, enabled, align) {}

QTableWidgetItem* QVX_H_TwHeaderCheckItem::createEmptyItem() {
    return new QVX_H_TwSimpleCheckBoxItem(Qt::Unchecked, true, QString(), false);
}

QVX_H_TwHeaderLineEditItem::QVX_H_TwHeaderLineEditItem(int id, const StructLineEdit& description,
                                                       const QString& text, const QString& toolTip,
                                                       bool withUnit, bool enabled, Qt::Alignment align)
    : QVX_H_TwHeaderItem(withUnit, description.kind, false, id, text, toolTip, enabled, align),
      description_(description) {}

QTableWidgetItem* QVX_H_TwHeaderLineEditItem::createEmptyItem() { return new QVX_H_TwSimpleLineEditItem(this); }

StructLineEdit* QVX_H_TwHeaderLineEditItem::getStrcLe() { return &description_; }

const StructLineEdit* QVX_H_TwHeaderLineEditItem::getStrcLe() const { return &description_; }

int QVX_H_TwHeaderLineEditItem::getKind() const { return description_.kind; }

int QVX_H_TwHeaderLineEditItem::getPrecision() const { return description_.decimals; }

void QVX_H_TwHeaderLineEditItem::setCellsAlignment(Qt::Alignment align) {
    cellsAlignment_ = align;
    automaticAlignment_ = false;
}

Qt::Alignment QVX_H_TwHeaderLineEditItem::getCellsAlignment() const { return cellsAlignment_; }

bool QVX_H_TwHeaderLineEditItem::hasAutomaticCellsAlignment() const { return automaticAlignment_; }

StructLineEdit QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(int kind) {
    StructLineEdit description;
    description.kind = kind;
    description.val = unset;
    description.defaultVal = unset;
    description.decimals = -1;
    description.bitctrl = 0;
    return description;
}

QVX_H_TwHeaderEditableComboBoxItem::QVX_H_TwHeaderEditableComboBoxItem(
    int id, const StructLineEdit& description, const std::list<ComboList>& entries, const QString& text,
    const QString& toolTip, bool withUnit, bool enabled, Qt::Alignment align)
    : QVX_H_TwHeaderLineEditItem(id, description, text, toolTip, withUnit, enabled, align), entries_(entries) {}

QTableWidgetItem* QVX_H_TwHeaderEditableComboBoxItem::createEmptyItem() {
    return new QVX_H_TwEditableComboBoxItem(this);
}

std::list<ComboList> QVX_H_TwHeaderEditableComboBoxItem::getComboEntries(int) const { return entries_; }

void QVX_H_TwHeaderEditableComboBoxItem::setComboEntries(const std::list<ComboList>& entries) {
    entries_ = entries;
}

QString QVX_H_TwHeaderEditableComboBoxItem::getComboText(int id, int row, bool* ok) {
    entries_ = getComboEntries(row);
    const ComboList* entry = entry_with_id(entries_, id);
    set_ok(ok, entry != nullptr);
    return entry ? entry->text : QString();
}

bool QVX_H_TwHeaderEditableComboBoxItem::hasEntry(const QString& text, int row) {
    entries_ = getComboEntries(row);
    return entry_with_text(entries_, text) != nullptr;
}

bool QVX_H_TwHeaderEditableComboBoxItem::hasID(int id, int row) {
    entries_ = getComboEntries(row);
    return entry_with_id(entries_, id) != nullptr;
}

QVX_H_TwHeaderComboBoxItem::QVX_H_TwHeaderComboBoxItem(int id, const std::list<ComboList>& entries,
                                                       const QString& text, const QString& toolTip,
                                                       bool enabled, Qt::Alignment align)
    : QVX_H_TwHeaderItem(id, text, toolTip, enabled, align), entries_(entries) {}

QVX_H_TwHeaderComboBoxItem::QVX_H_TwHeaderComboBoxItem(int id, const QString& text, const QString& toolTip,
                                                       bool enabled, Qt::Alignment align)
    : QVX_H_TwHeaderItem(id, text, toolTip, enabled, align) {}

QVX_H_TwHeaderComboBoxItem::QVX_H_TwHeaderComboBoxItem(int kind, int id, const std::list<ComboList>& entries,
                                                       const QString& text, const QString& toolTip,
                                                       bool withUnit, bool enabled, Qt::Alignment align)
    : QVX_H_TwHeaderItem(withUnit, kind, false, id, text, toolTip, enabled, align), kind_(kind) {
    setComboEntries(entries);
}

QTableWidgetItem* QVX_H_TwHeaderComboBoxItem::createEmptyItem() {
    return new QVX_H_TwSimpleComboBoxItem(this, unset);
}

std::list<ComboList> QVX_H_TwHeaderComboBoxItem::getComboEntries(int) const {
    showInCurrentUnits();
    return entries_;
}

void QVX_H_TwHeaderComboBoxItem::setComboEntries(const std::list<ComboList>& entries) {
    given_ = entries;
    entries_ = entries;
    shownUnitset_ = -1;
    showInCurrentUnits();
}

void QVX_H_TwHeaderComboBoxItem::showInCurrentUnits() const {
    if (kind_ < text_kinds_below || shownUnitset_ == qvx_get_unitset()) return;
    shownUnitset_ = qvx_get_unitset();
    // Numbers show in the kind's current unit; other texts stay as they are.
    entries_.clear();
    for (const ComboList& entry : given_) {
        bool isNumber = false;
        const double number = entry.text.toDouble(&isNumber);
        const QString shown = isNumber ? qvx_h_getDimStringFromVal(number, kind_, -1) : entry.text;
        entries_.push_back(ComboList{shown, entry.value, unset});
    }
}

int QVX_H_TwHeaderComboBoxItem::getKind() const { return kind_; }

QString QVX_H_TwHeaderComboBoxItem::getComboText(int id, int row, bool* ok) {
    entries_ = getComboEntries(row);
    const ComboList* entry = entry_with_id(entries_, id);
    set_ok(ok, entry != nullptr);
    return entry ? entry->text : QString();
}

int QVX_H_TwHeaderComboBoxItem::getComboId(const QString& text, int row, bool* ok) {
    entries_ = getComboEntries(row);
    const ComboList* entry = entry_with_text(entries_, text);
    set_ok(ok, entry != nullptr);
    return entry ? entry->value : unset;
}

bool QVX_H_TwHeaderComboBoxItem::hasEntry(const QString& text, int row) {
    entries_ = getComboEntries(row);
    return entry_with_text(entries_, text) != nullptr;
}

bool QVX_H_TwHeaderComboBoxItem::hasEntry(int id, int row) {
    entries_ = getComboEntries(row);
    return entry_with_id(entries_, id) != nullptr;
}
