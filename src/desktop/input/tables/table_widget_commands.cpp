#include "qvx/h/delegate_item.h"
#include "qvx/h/dialog_values.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/table_items.h"
#include "qvx/h/table_widget.h"

#include <qvx/qt/action.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/clipboard_cells.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/units/c_face.h>
#include <qvx/units/factor_scaling.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int all_on_picture = 2026;
constexpr int all_off_picture = 2027;
constexpr int text_kinds_below = -10;

struct Extent {
    int firstRow, firstColumn, lastRow, lastColumn;
};

Extent extent_of(const QModelIndexList& indexes, int rows, int columns) {
    Extent extent{rows, columns, 0, 0};
    for (const QModelIndex& index : indexes) {
        extent.firstRow = std::min(extent.firstRow, index.row());
        extent.firstColumn = std::min(extent.firstColumn, index.column());
        extent.lastRow = std::max(extent.lastRow, index.row());
        extent.lastColumn = std::max(extent.lastColumn, index.column());
    }
    return extent;
}

/// The clipboard's lines and values, read as spreadsheets write them: a value in double quotes may hold tabs and
/// line breaks. The line ends at the end of the text give no lines.
qvx::qt::ClipboardCells clipboard_values(QString text) {
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    if (text.isEmpty()) return {};
    return qvx::qt::pasted_cells(text);
}

/// The header a typed cell links to and reads its kind, entries and limits from; null for any other cell.
const QTableWidgetItem* linked_header(const QTableWidgetItem& cell) {
    if (const auto* number = dynamic_cast<const QVX_H_TwSimpleLineEditItem*>(&cell)) return number->getHeaderItem();
    if (const auto* entry = dynamic_cast<const QVX_H_TwSimpleComboBoxItem*>(&cell)) return entry->getHeaderItem();
    return nullptr;
}

/// Enters `value` into an editor of the table's delegate as a user types it; false when the editor refuses
/// it. A combo takes an entry's text as that entry, and an editable one any other text as typed into its line
/// edit.
bool enter_into_editor(QWidget& editor, const QString& value) {
    auto* box = qobject_cast<QVX_QT4_ComboBox*>(&editor);
    if (box) {
        bool found = false;
        const int id = box->getId(value, &found);
        if (found) {
            box->setCurrentId(id);
            return true;
        }
    }
    QWidget* typed_into = box ? box->lineEdit() : &editor;
    auto* edit = qobject_cast<QVX_H_LineEdit*>(typed_into);
    if (!edit) return false;
    edit->setVal(value);
    QVX_H_DelegateItem::markAsTyped(edit);
    // A cell's own text of a value beyond the doubles in the unit shown, which no field reads typed.
    return edit->getErrorState() <= 0 || edit->setWideNumber(value);
}

}  // namespace

void QVX_H_TableWidget::setPasteEnabled(bool enabled) {
    if (!enabled) {
        if (!pasteAction_) return;
        disconnect(pasteAction_, &QAction::triggered, this, &QVX_H_TableWidget::slotPasteClipboard);
        removeAction(pasteAction_);
        return;
    }
    // One action, however often paste is switched on: two actions with one shortcut would both be ignored.
    if (!pasteAction_) {
        pasteAction_ = new QVX_QT_Action(QString(), QKeySequence(QStringLiteral("Ctrl+V"), QKeySequence::PortableText),
                                         this, nullptr);
        pasteAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    connect(pasteAction_, &QAction::triggered, this, &QVX_H_TableWidget::slotPasteClipboard, Qt::UniqueConnection);
    addAction(pasteAction_);
}

bool QVX_H_TableWidget::copiesPointAsDecimal(const QTableWidgetItem& cell) const {
    if (dynamic_cast<const QVX_H_TwSimpleCheckBoxItem*>(&cell)) return false;
    const auto* typed = dynamic_cast<const QVX_H_TwSimpleLineEditItem*>(&cell);
    if (typed && typed->getKind() < text_kinds_below) return false;
    const auto* entry = dynamic_cast<const QVX_H_TwSimpleComboBoxItem*>(&cell);
    if (entry && entry->getHeaderItem() && entry->getHeaderItem()->getKind() < text_kinds_below) return false;
    return QVX_QT_TableWidget::copiesPointAsDecimal(cell);
}

// The form is the one the cell's editor opens on (a read-only table, which opens none, copies so too): an entry of
// an editable combo as it stands, any other value as a field of the column shows it.
QString QVX_H_TableWidget::copiedText(const QTableWidgetItem& cell, bool titled) const {
    const auto* number = dynamic_cast<const QVX_H_TwSimpleLineEditItem*>(&cell);
    const auto* header = dynamic_cast<const QVX_H_TwHeaderLineEditItem*>(horizontalHeaderItem(cell.column()));
    if (titled || !number || !header || number->getKind() <= 0 || qvx_get_unitset() == qvx_get_typed_unitset())
        return cell.text();
    if (const auto* editable = dynamic_cast<const QVX_H_TwHeaderEditableComboBoxItem*>(header)) {
        const std::list<ComboList> entries = editable->getComboEntries(cell.row());
        const QString shown = cell.text();
        if (std::any_of(entries.begin(), entries.end(), [&](const ComboList& entry) { return entry.text == shown; }))
            return shown;
    }
    // A value the field would refuse (beyond the column's limits, a fraction in an integer column) goes as shown.
    const double value = number->getVal();
    CopyField& fields = copyField(cell.column(), *header);
    QVX_H_LineEdit& field = *fields.field;
    field.setVal(value);
    const bool whole = header->getStrcLe()->kind != 0 || value == std::trunc(value);
    if (!whole || field.getErrorState() > 0)
        return cell.text();
    // The typed unit can show fewer decimals than the shown one (0.022 m for 21.500 mm): then the copy carries the
    // value in as many digits as it needs to read back as the cell shows it.
    const auto shownAs = [&](double v) {
        return qvx_h_getDimStringFromVal(v, number->getKind(), number->getPrecision());
    };
    const QString typed = field.text();
    const auto unit = typedUnit(fields, typed);
    const auto readsAsShown = [&](const QString& text) {
        bool isNumber = false;
        // The field writes a decimal comma where the locale has one, and no digit grouping.
        const double read = text.section(' ', 0, -2).replace(',', '.').toDouble(&isNumber);
        return isNumber && shownAs(qvx::units::times_factor(read, unit->stored)) == shownAs(value);
    };
    if (!unit || readsAsShown(typed))
        return typed;
    for (int digits = 15; digits <= 17; ++digits) {
        const QString text =
            QString::number(qvx::units::over_factor(value, unit->stored), 'g', digits) + " " + unit->symbol;
        if (readsAsShown(text)) {
            fields.reader->setVal(text);
            return fields.reader->getErrorState() <= 0 ? text : typed;
        }
    }
    return typed;
}

// The typed unit of a copy field's text "0.250 m", read once for the column; nothing for a text in another unit
// or without one.
std::optional<QVX_H_TableWidget::CopyUnit> QVX_H_TableWidget::typedUnit(CopyField& fields, const QString& typed) const {
    const QString symbol = typed.section(' ', -1);
    if (!typed.contains(' '))
        return std::nullopt;
    if (!fields.unit || fields.unit->symbol != symbol) {
        fields.reader->setVal("1 " + symbol);
        const double stored = fields.reader->getVal();
        if (fields.reader->getErrorState() > 0 || !(stored > 0) || !std::isfinite(stored))
            return std::nullopt;
        fields.unit = CopyUnit{symbol, stored};
    }
    return fields.unit;
}

// A field costs far more than the text of a cell, so one serves a column for the whole copy. Nothing runs between
// the cells of a copy that could change a header; the fields are dropped once the program is back in its loop.
QVX_H_TableWidget::CopyField& QVX_H_TableWidget::copyField(int column, const QVX_H_TwHeaderLineEditItem& header) const {
    if (copyFields_.empty())
        QTimer::singleShot(0, this, [this] { copyFields_.clear(); });
    CopyField& made = copyFields_[column];
    if (made.header != &header || !made.field) {
        made.header = &header;
        made.field = std::make_shared<QVX_H_LineEdit>(nullptr, header.getStrcLe(), "copy", QString(), QString(), true);
        made.reader = std::make_shared<QVX_H_LineEdit>(nullptr, header.getStrcLe(), "copy", QString(), QString(), true);
        made.unit.reset();
    }
    return made;
}

bool QVX_H_TableWidget::isColumnOpen(int column) const {
    const auto* header = dynamic_cast<const QVX_H_TwHeaderItem*>(horizontalHeaderItem(column));
    return !header || header->isColumnEnabled();
}

void QVX_H_TableWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (!menu_.contextMenu) return;
    // An entry's dialog (the copy, the search) may show while another handler deletes the window under the table.
    if (QVX_QT_Menu* menu = getContextMenu()) qvx::qt::runKeptPopup(menu, event->globalPos());
}

// A read-only table offers no fill and no row entries: they would change its cells.
QVX_QT_Menu* QVX_H_TableWidget::getContextMenu() {
    if (contextMenu_ && !isResetContextMenuOnCreation()) return contextMenu_;
    contextMenu_ = QVX_QT_TableWidget::getContextMenu();
    if (!contextMenu_) return nullptr;
    const Extent extent = extent_of(selectedIndexes(), rowCount(), columnCount());
    const bool rows = extent.lastRow > extent.firstRow;
    const bool columns = extent.lastColumn > extent.firstColumn;
    if ((rows || columns) && menu_.fill && !readOnly_) {
        contextMenu_->addSeparator();
        //: Nach unten ausfüllen
        if (rows) contextMenu_->addAction(tr("Fill down"), this, &QVX_H_TableWidget::slot_fillDown);
        //: Nach rechts ausfüllen
        if (columns) contextMenu_->addAction(tr("Fill Right"), this, &QVX_H_TableWidget::slot_fillRight);
    }
    if (menu_.newDelete && !readOnly_) {
        contextMenu_->addSeparator();
        contextMenu_->addAction(tr("New"), this, &QVX_H_TableWidget::slot_addNewRow);
        contextMenu_->addAction(tr("Delete"), this, &QVX_H_TableWidget::slot_deleteSelectedRows);
    }
    if (menu_.insert && !readOnly_) contextMenu_->addAction(tr("Insert"), this, &QVX_H_TableWidget::slot_insertRow);
    const auto* check = dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(currentItem());
    if (menu_.checkBoxes && check && check->isItemCheckable()) {
        contextMenu_->addSeparator();
        contextMenu_->addAction(qvx_qt_icon(all_on_picture, 16), tr("All on"), this,
                                &QVX_H_TableWidget::slot_allCheckBoxesOn);
        contextMenu_->addAction(qvx_qt_icon(all_off_picture, 16), tr("All off"), this,
                                &QVX_H_TableWidget::slot_allCheckBoxesOff);
        contextMenu_->addAction(tr("All invert"), this, &QVX_H_TableWidget::slot_allCheckBoxesInvert);
    }
    return contextMenu_;
}

void QVX_H_TableWidget::setAllCheckBoxes(CheckMode mode) {
    const QVX_QT_UpdateBlocker still(this);
    if (rowCount() == 0) return;
    // Each box is switched for itself: a box switched is not copied into the other selected ones, nor does one
    // outside the selection clear it. The changes still reach the table's listeners.
    const QScopedValueRollback<bool> writing(writingCells_, true);
    const QTableWidgetItem* current = currentItem();
    const int first = current ? current->column() : 0;
    const int last = current ? current->column() : columnCount() - 1;
    // The boxes switched are those shown, as the fills write only the cells shown.
    for (int column = first; column <= last; ++column) {
        if (isColumnHidden(column))
            continue;
        for (int row = 0; row < rowCount(); ++row) {
            if (isRowHidden(row))
                continue;
            auto* check = dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(item(row, column));
            if (!check || !check->isItemCheckable()) continue;
            check->setChecked(mode == CheckMode::invert ? !check->isChecked() : mode == CheckMode::on);
        }
    }
}

void QVX_H_TableWidget::slot_allCheckBoxesOn() { setAllCheckBoxes(CheckMode::on); }

void QVX_H_TableWidget::slot_allCheckBoxesOff() { setAllCheckBoxes(CheckMode::off); }

void QVX_H_TableWidget::slot_allCheckBoxesInvert() { setAllCheckBoxes(CheckMode::invert); }

void QVX_H_TableWidget::slot_fillDown() {
    const QModelIndexList selected = selectedIndexes();
    if (readOnly_ || selected.size() <= 1) return;
    const Extent extent = extent_of(selected, rowCount(), columnCount());
    // The rows filled are those shown now; a sorted table is sorted again at the end. Hidden rows and columns
    // inside the block were not selected: what they hold stays.
    const QVX_QT_SortingBlocker unsorted(this);
    for (int column = extent.firstColumn; column <= extent.lastColumn; ++column) {
        const QTableWidgetItem* source = item(extent.firstRow, column);
        if (!source || !isColumnOpen(column) || isColumnHidden(column)) continue;
        for (int row = extent.firstRow + 1; row <= extent.lastRow; ++row)
            if (!isRowHidden(row)) placeCopy(row, column, *source);
    }
}

void QVX_H_TableWidget::slot_fillRight() {
    const QModelIndexList selected = selectedIndexes();
    if (readOnly_ || selected.size() <= 1) return;
    const Extent extent = extent_of(selected, rowCount(), columnCount());
    const QVX_QT_SortingBlocker unsorted(this);
    for (int column = extent.firstColumn + 1; column <= extent.lastColumn; ++column) {
        if (!isColumnOpen(column) || isColumnHidden(column)) continue;
        for (int row = extent.firstRow; row <= extent.lastRow; ++row)
            if (const QTableWidgetItem* source = item(row, extent.firstColumn); source && !isRowHidden(row))
                placeCopy(row, column, *source);
    }
}

void QVX_H_TableWidget::slotPasteClipboard() {
    const qvx::qt::ClipboardCells lines = clipboard_values(QGuiApplication::clipboard()->text());
    const QModelIndexList selected = selectedIndexes();
    if (readOnly_ || lines.empty() || selected.isEmpty()) return;
    // The lines fill the rows as they are shown; a sorted table is sorted again at the end. Each value of a block
    // goes into its own cell, not through multi-editing into the whole selection, which a single value still
    // fills as a typed one does.
    const QVX_QT_SortingBlocker unsorted(this);
    const QScopedValueRollback<bool> writing(writingCells_, lines.size() > 1 || lines.front().size() > 1);
    int row = selected.front().row();
    for (const std::vector<QString>& values : lines) {
        int column = selected.front().column();
        for (const QString& value : values) {
            if (column >= columnCount()) break;
            pasteValue(row, column, value);
            do ++column;
            while (column < columnCount() && isColumnHidden(column));
        }
        do ++row;
        while (row < rowCount() && isRowHidden(row));
        if (row >= rowCount()) break;
    }
}

// A pasted value goes through the editor the cell's column gives, as a typed one does: an entry of an
// editable combo becomes that entry, a number is read and held to its limits in the column's unit and shown
// as the column shows it. A value the editor refuses, and an empty one in a number column, change nothing.
void QVX_H_TableWidget::pasteValue(int row, int column, const QString& value) {
    auto* header = dynamic_cast<QVX_H_TwHeaderLineEditItem*>(horizontalHeaderItem(column));
    if (!header || !header->isColumnEnabled()) return;
    if (header->getKind() >= text_kinds_below && value.trimmed().isEmpty()) return;
    const QTableWidgetItem* cell = item(row, column);
    if (cell && !(cell->flags() & Qt::ItemIsEditable)) return;
    QAbstractItemDelegate* delegate = itemDelegateForColumn(column);
    if (!delegate) delegate = itemDelegate();
    const QModelIndex index = model()->index(row, column);
    const std::unique_ptr<QWidget> editor(delegate->createEditor(viewport(), viewOptions(), index));
    if (editor && enter_into_editor(*editor, value)) delegate->setModelData(editor.get(), model(), index);
}

// Two columns of one kind can differ in their entries, limits and decimals, and a column can be removed while a
// cell elsewhere still links to its header: a copy into another column takes the entry of the same text, a
// number its value where the column's field takes it, any other value its text as a paste enters it. One the
// column has no place for leaves the cell as it was.
void QVX_H_TableWidget::placeCopy(int row, int column, const QTableWidgetItem& source) {
    if (!accepts(column, &source)) return;
    QTableWidgetItem* header = horizontalHeaderItem(column);
    const QTableWidgetItem* link = linked_header(source);
    auto* entries = dynamic_cast<QVX_H_TwHeaderComboBoxItem*>(header);
    if (!link || (link == header && (!entries || offersEntryOf(row, *entries, source) ||
                                     !offersEntryOf(source.row(), *entries, source)))) {
        placeOwn(row, column, source.clone());
        return;
    }
    const QVX_QT_SignalBlocker quiet(this);
    const auto* number = dynamic_cast<const QVX_H_TwSimpleLineEditItem*>(&source);
    auto* numbers = dynamic_cast<QVX_H_TwHeaderLineEditItem*>(header);
    if (entries)
        chooseEntry(row, column, *entries, source.text());
    else if (number && numbers && !dynamic_cast<QVX_H_TwHeaderEditableComboBoxItem*>(header) &&
             number->getKind() >= text_kinds_below)
        enterNumber(row, column, *numbers, number->getVal());
    else
        pasteValue(row, column, copiedText(source, false));
}

// A combo column may offer each row entries of its own: a copy within the column keeps its item where the row
// offers the same entry under the same id, or where the item holds none of its own row's entries (an empty cell).
bool QVX_H_TableWidget::offersEntryOf(int row, const QVX_H_TwHeaderComboBoxItem& header,
                                      const QTableWidgetItem& source) const {
    const auto* chosen = dynamic_cast<const QVX_H_TwSimpleComboBoxItem*>(&source);
    if (!chosen) return true;
    const std::list<ComboList> choices = header.getComboEntries(row);
    return std::any_of(choices.begin(), choices.end(), [&](const ComboList& entry) {
        return entry.value == chosen->getCurrentId() && entry.text == source.text();
    });
}

void QVX_H_TableWidget::chooseEntry(int row, int column, QVX_H_TwHeaderComboBoxItem& header, const QString& text) {
    const std::list<ComboList> choices = header.getComboEntries(row);
    const auto same =
        std::find_if(choices.begin(), choices.end(), [&](const ComboList& entry) { return entry.text == text; });
    if (same == choices.end()) return;
    // The item is followed, not the cell: in a sorted table its row may move once it is placed.
    std::unique_ptr<QTableWidgetItem> made(header.createEmptyItem());
    auto* chosen = dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(made.get());
    if (chosen && placeOwn(row, column, made.release())) chosen->setCurrentId(same->value);
}

// The value goes as it is stored, every digit and not only those shown, where the column's own field takes it.
void QVX_H_TableWidget::enterNumber(int row, int column, QVX_H_TwHeaderLineEditItem& header, double value) {
    QVX_H_LineEdit& field = *copyField(column, header).field;
    field.setVal(value);
    if (field.getErrorState() > 0) return;
    const QTableWidgetItem* cell = item(row, column);
    if (cell && !(cell->flags() & Qt::ItemIsEditable)) return;
    auto* shown = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(item(row, column));
    if (!shown || shown->getHeaderItem() != &header) {
        std::unique_ptr<QTableWidgetItem> made(header.createEmptyItem());
        shown = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(made.get());
        if (!shown || !placeOwn(row, column, made.release())) return;
    }
    shown->setVal(value);
}

void QVX_H_TableWidget::slot_selectionChanged() {
    if (selectedIndexes().size() > 1) return;
    QTableWidgetItem* current = currentItem();
    if (dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(current) || dynamic_cast<QVX_H_TwEditableComboBoxItem*>(current)) {
        editItem(current);
        return;
    }
    if (current || currentRow() < 0 || currentColumn() < 0) return;
    QTableWidgetItem* header = horizontalHeaderItem(currentColumn());
    const bool editable = dynamic_cast<QVX_H_TwHeaderEditableComboBoxItem*>(header) != nullptr;
    if (!editable && !dynamic_cast<QVX_H_TwHeaderComboBoxItem*>(header)) return;
    QTableWidgetItem* made = static_cast<QVX_H_TwHeaderItem*>(header)->createEmptyItem();
    const bool matches = editable ? dynamic_cast<QVX_H_TwEditableComboBoxItem*>(made) != nullptr
                                  : dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(made) != nullptr;
    if (placeOwn(currentRow(), currentColumn(), made) && matches) editItem(made);
}

void QVX_H_TableWidget::slot_itemChanged(QTableWidgetItem* changed) {
    if (!multiEditing_ || writingCells_ || !dynamic_cast<QVX_H_TwItem*>(changed)) return;
    const QVX_QT_UpdateBlocker still(this);
    const QModelIndexList selected = selectedIndexes();
    if (selected.size() <= 1) return;
    // The other selected cells are written where they are shown now; a sorted table is sorted again at the end.
    const QVX_QT_SortingBlocker unsorted(this);
    const bool isCheck = dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(changed) != nullptr;
    for (const QModelIndex& index : selected) {
        const int row = index.row(), column = index.column();
        if ((row == changed->row() && column == changed->column()) || !isColumnOpen(column)) continue;
        QTableWidgetItem* cell = item(row, column);
        if (!cell) {
            placeCopy(row, column, *changed);
        } else if (isCheck) {
            if (!changed->isSelected()) {
                clearSelection();
                return;
            }
            auto* check = dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(cell);
            if (check && check->isItemCheckable()) check->setCheckState(changed->checkState());
        } else if (cell->flags() & Qt::ItemIsEditable) {
            placeCopy(row, column, *changed);
        }
    }
}
