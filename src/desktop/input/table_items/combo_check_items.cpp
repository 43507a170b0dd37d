/*
 * Implements two kinds of table cell: one that holds a choice from its column header's entries,
 * and one with a check box and a text. A combo cell keeps the chosen id together with the text,
 * value and unit set of that moment, all set in setCurrentId, through which the constructor,
 * setCurrentVal and readXmlString also go. Reading the cell later compares the shown text and the
 * current unit set with these, to tell an untouched choice from an edited text. Both cells save
 * themselves as pieces joined by a separator, with a tag last.
 */
#include "combo_entries.h"
#include "qvx/h/dialog_values.h"
#include "qvx/h/table_items.h"

#include <qvx/units/c_face.h>

using namespace qvx::h::table_items;

namespace {

constexpr int unset = -99999;
// -10 itself still counts as numeric; -11 is the first text kind.
constexpr int text_kinds_below = -10;
const QString& combo_tag = qvx::h::table_text::simple_combo;
const QString& check_tag = qvx::h::table_text::simple_check;

QString flag_text(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QVX_H_TwSimpleComboBoxItem::QVX_H_TwSimpleComboBoxItem(QTableWidgetItem* header, int id)
    : header_(dynamic_cast<QVX_H_TwHeaderComboBoxItem*>(header)) {
    // An item of another type, or null, leaves the cell without a header, and the id is then
    // dropped.
    if (header_) setCurrentId(id);
}

// The cast picks the other constructor; without it this one would delegate to itself.
QVX_H_TwSimpleComboBoxItem::QVX_H_TwSimpleComboBoxItem(QVX_H_TwHeaderComboBoxItem* header, int id)
    : QVX_H_TwSimpleComboBoxItem(static_cast<QTableWidgetItem*>(header), id) {}

QVX_H_TwSimpleComboBoxItem::QVX_H_TwSimpleComboBoxItem(const QVX_H_TwSimpleComboBoxItem& other) = default;

QVX_H_TwSimpleComboBoxItem::~QVX_H_TwSimpleComboBoxItem() = default;

// The copy points to the same header, which neither cell owns, and belongs to no table until it is
// put into one.
QTableWidgetItem* QVX_H_TwSimpleComboBoxItem::clone() const { return new QVX_H_TwSimpleComboBoxItem(*this); }

int QVX_H_TwSimpleComboBoxItem::getCurrentId() const { return currentId_; }

QVX_H_TwHeaderComboBoxItem* QVX_H_TwSimpleComboBoxItem::getHeaderItem() const { return header_; }

// False has two meanings: without a choice the cell is unchanged, but with a choice that was not
// found it has already taken the id and text of that choice, which may differ from the id asked
// for.
bool QVX_H_TwSimpleComboBoxItem::setCurrentId(int id) {
    const std::optional<ComboChoice> choice = combo_choice(header_, row(), id);
    if (!choice) return false;
    currentId_ = choice->id;
    setText(choice->text);
    chosenText_ = choice->text;
    // The value is read from the text while the unit set that the text was made in is still the
    // current one; a later reading could give another number.
    chosenValue_ = header_ ? qvx_h_getDimValFromString(chosenText_, header_->getKind()) : unset;
    chosenUnitset_ = qvx_get_unitset();
    return choice->found;
}

// Reads the stored text through the base class, because text() calls the overridden data(), which
// calls this method and would never end.
bool QVX_H_TwSimpleComboBoxItem::showsItsChoice() const {
    return QTableWidgetItem::data(Qt::DisplayRole).toString() == chosenText_;
}

double QVX_H_TwSimpleComboBoxItem::getCurrentVal() const {
    if (!header_) return unset;
    // A choice shown as it was chosen means what it meant then, also one its header no longer offers.
    if (text() == chosenText_) return chosenValue_;
    // Reached when the text was edited or data() shows it anew. A length chosen as "100.000" under
    // unit set 0 shows "100000.000" under set 7, which reads as 100 again.
    return qvx_h_getDimValFromString(text(), header_->getKind());
}

QVariant QVX_H_TwSimpleComboBoxItem::data(int role) const {
    // Only a numeric choice made under another, known unit set is shown anew, and only while its
    // stored text is untouched, so that a text typed over it is never replaced.
    const bool shownAnew = role == Qt::DisplayRole && header_ && header_->getKind() >= text_kinds_below &&
                           chosenUnitset_ >= 0 && chosenUnitset_ != qvx_get_unitset() && showsItsChoice();
    if (shownAnew) {
        bool found = false;
        const QString entry = header_->getComboText(currentId_, row(), &found);
        if (found) return entry;
    }
    // Also the way out when the header no longer has the id: the stored text then stays on show.
    return QTableWidgetItem::data(role);
}

// Finds the entry by shown text, not by number, so a value chooses an entry when it rounds to that
// entry's text in the current unit set. A text kind, or a text that no entry has, leaves the cell
// as it was.
bool QVX_H_TwSimpleComboBoxItem::setCurrentVal(double value) {
    if (!header_ || header_->getKind() < text_kinds_below) return false;
    const QString shown = qvx_h_getDimStringFromVal(value, header_->getKind(), -1);
    if (!header_->hasEntry(shown, row())) return false;
    return setCurrentId(header_->getComboId(shown, row()));
}

// Only the id is saved; on reading, the text comes from the header, which must therefore have its
// entries by then.
QString QVX_H_TwSimpleComboBoxItem::writeXmlString() {
    return QString::number(currentId_) + separator + combo_tag;
}

void QVX_H_TwSimpleComboBoxItem::readXmlString(const QString& text) {
    const QStringList pieces = payload_pieces(text);
    if (pieces.size() < 2) return;
    bool isNumber = false;
    if (const int id = pieces[0].toInt(&isNumber); isNumber)
        setCurrentId(id);  // a damaged id leaves the choice as it was
}

QVX_H_TwSimpleCheckBoxItem::QVX_H_TwSimpleCheckBoxItem() = default;

QVX_H_TwSimpleCheckBoxItem::QVX_H_TwSimpleCheckBoxItem(Qt::CheckState state, bool checkable, const QString& text,
                                                       bool textEditable) {
    setText(text);
    setCheckState(state);
    setItemCheckable(checkable);
    setTextEditable(textEditable);
}

QVX_H_TwSimpleCheckBoxItem::QVX_H_TwSimpleCheckBoxItem(const QVX_H_TwSimpleCheckBoxItem& other) = default;

QVX_H_TwSimpleCheckBoxItem::~QVX_H_TwSimpleCheckBoxItem() = default;

QTableWidgetItem* QVX_H_TwSimpleCheckBoxItem::clone() const { return new QVX_H_TwSimpleCheckBoxItem(*this); }

// A partly checked box counts as checked here, though setChecked never sets that state.
bool QVX_H_TwSimpleCheckBoxItem::isChecked() const { return checkState() != Qt::Unchecked; }

void QVX_H_TwSimpleCheckBoxItem::setChecked(bool checked) { setCheckState(checked ? Qt::Checked : Qt::Unchecked); }

bool QVX_H_TwSimpleCheckBoxItem::isItemCheckable() const { return checkable_; }

void QVX_H_TwSimpleCheckBoxItem::setItemCheckable(bool checkable) {
    checkable_ = checkable;
    // Changes this one flag and keeps the others, so the check and edit settings do not disturb
    // each other.
    setFlags(checkable ? flags() | Qt::ItemIsUserCheckable : flags() & ~Qt::ItemIsUserCheckable);
}

bool QVX_H_TwSimpleCheckBoxItem::isTextEditable() const { return textEditable_; }

void QVX_H_TwSimpleCheckBoxItem::setTextEditable(bool editable) {
    textEditable_ = editable;
    setFlags(editable ? flags() | Qt::ItemIsEditable : flags() & ~Qt::ItemIsEditable);
}

QString QVX_H_TwSimpleCheckBoxItem::writeXmlString() {
    return text() + separator + flag_text(textEditable_) + separator + flag_text(checkable_) + separator +
           QString::number(static_cast<int>(checkState())) + separator + check_tag;
}

void QVX_H_TwSimpleCheckBoxItem::readXmlString(const QString& text) {
    const QStringList pieces = payload_pieces(text);
    // The pieces are text, editable flag, checkable flag, state and tag; a checked box has the
    // state 2.
    if (pieces.size() < 5) return;
    bool editableRead = false;
    bool checkableRead = false;
    bool stateRead = false;
    const int editable = pieces[1].toInt(&editableRead);
    const int checkable = pieces[2].toInt(&checkableRead);
    const int state = pieces[3].toInt(&stateRead);
    // A damaged flag or state, or a state that no check box has, leaves the cell as it was.
    if (!editableRead || !checkableRead || !stateRead || state < Qt::Unchecked || state > Qt::Checked) return;
    // Nothing is set until all the numbers have been read and checked, so a cell is restored whole
    // or not at all.
    setText(pieces[0]);
    setTextEditable(editable != 0);
    setCheckState(static_cast<Qt::CheckState>(state));
    setItemCheckable(checkable != 0);
}
