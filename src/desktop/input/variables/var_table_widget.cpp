// The variables table of a panel, its cells and the delegate that edits them.

#include "variables/var_table_widget.h"

#include <qvx/qt/action.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/table_widget_button.h>
#include <qvx/units/c_face.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <set>

#include "qvx/h/line_edit.h"
#include "qvx/h/table_items.h"
#include "qvx/h/variable_scope_store.h"
#include "qvx/q/database_variables.h"

using qvx::h::VariableScopeStore;

namespace {

// translated() looks texts up under this context, so the titles marked with QT_TRANSLATE_NOOP in
// the constructor must name the same one to be found.
constexpr const char* context = "QVX_H_VariablesWidget";
constexpr int any_unit = 9999;
constexpr int unit_text_size = 31;
constexpr int text_kind = -15;
constexpr int number_kind = -3;
constexpr int longest_name = 17;  // with its "#"
constexpr int longest_comment = 32;

QString translated(const char* text) {
    return QCoreApplication::translate(context, text);
}

/// The description of the editor of a column.
StructLineEdit editorDescription(VarTableItem::ColumnKind column) {
    StructLineEdit description =
        QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(column == VarTableItem::Value ? number_kind : text_kind);
    // The limits of the text columns are lengths in characters, those of Value are numbers. A unit
    // gets no limits here; setModelData checks its text.
    switch (column) {
        case VarTableItem::Name:
            description.minVal = 1;
            description.maxVal = longest_name;
            description.bitctrl |= qvx::h::bits::empty_error;
            break;
        case VarTableItem::Value:
            description.minVal = -1e37;
            description.maxVal = 1e37;
            description.defaultVal = -99999;
            description.decimals = -99999;
            description.bitctrl |= qvx::h::bits::empty_error;
            break;
        case VarTableItem::Comment:
            description.minVal = 1;
            description.maxVal = longest_comment;
            break;
        case VarTableItem::Unit:
            break;
    }
    return description;
}

// Gives the cell when it is an editable list or function value, the kind edited through a button.
// A null item gives null, as the cast does, so callers may pass an empty cell.
VarTableValueItem* listOrFunctionValue(QTableWidgetItem* item) {
    auto* value = dynamic_cast<VarTableValueItem*>(item);
    return value && value->recordKind() != VarTableValueItem::Plain && value->isEditable() ? value : nullptr;
}

}  // namespace

VarTableItem::VarTableItem(const QString& text, ColumnKind columnKind, bool editable)
    : QVX_QT_TableWidgetItem(text), editable_(editable), columnKind_(columnKind) {
    if (!editable)
        setFlags(flags() & ~Qt::ItemIsEditable);
}

// A list or a function has no single value to show, so its cell reads "..." and the text passed is
// dropped.
VarTableValueItem::VarTableValueItem(const QString& text, RecordKind recordKind, bool editable)
    : VarTableItem(recordKind == Plain ? text : QStringLiteral("..."), Value, editable), recordKind_(recordKind) {
    if (recordKind == Plain)
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TUSKO_VarTableWidget::TUSKO_VarTableWidget(QWidget* parent, VariableScopeStore* store, bool moveDisabled, bool showUnit)
    : QVX_QT_TableWidget(0, 4, parent, "TUSKO_VarTableWidget"), store_(store), moveDisabled_(moveDisabled) {
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->hide();
    setItemDelegate(new TuskoDelegateItem(this));
    setPasteEnabled(false);
    const char* titles[] = {
        QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "Name"), QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "Value"),
        QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "Unit"), QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "Comment")};
    for (int column = 0; column < 4; ++column) {
        auto* header = new QTableWidgetItem(translated(titles[column]));
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setHorizontalHeaderItem(column, header);
    }
    // Hidden, not left out: the column numbers are the same with and without units, and plain and
    // list rows still carry their unit.
    setColumnHidden(UnitColumn, !showUnit);
    connect(this, &QTableWidget::currentCellChanged, this, &TUSKO_VarTableWidget::slot_currentCellChanged);
}

QString TUSKO_VarTableWidget::unitText(int unit) {
    if (unit <= 0)
        return QString();
    // The buffer is zeroed and one longer than the room given, so the text ends in a zero even
    // when all 31 bytes are filled.
    char text[unit_text_size + 1] = {};
    qvx_q_unit_text(unit, 1, text, unit_text_size);
    return QString::fromUtf8(text).trimmed();
}

// The way back from unitText. 0 stands for an empty text as well as for an unknown unit, so a
// caller that must tell them apart tests for the empty text itself, as setModelData does.
int TUSKO_VarTableWidget::unitOfText(const QString& text) {
    if (text.isEmpty())
        return 0;
    const int unit = qvx_unit_fromText(text.toUtf8().constData(), any_unit);
    return unit > 0 ? unit : 0;
}

// Puts the cells in place; they then belong to the table, and the cells they replace are deleted.
// Signals are held back so that filling a row is not taken for an edit. Without a unit, the cell
// in that column stays as it was.
void TUSKO_VarTableWidget::setRow(int row, VarTableItem* name, VarTableItem* value, VarTableItem* unit,
                                  VarTableItem* comment) {
    const QVX_QT_SignalBlocker quiet(this);
    setItem(row, NameColumn, name);
    setItem(row, ValueColumn, value);
    if (unit)
        setItem(row, UnitColumn, unit);
    setItem(row, CommentColumn, comment);
}

bool TUSKO_VarTableWidget::copiesPointAsDecimal(const QTableWidgetItem& cell) const {
    const auto* own = dynamic_cast<const VarTableItem*>(&cell);
    // A point in a name, unit or comment is plain text and must be copied as it is; only values,
    // and cells not of this table's own kind, are left to the base class.
    return (!own || own->columnKind() == VarTableItem::Value) && QVX_QT_TableWidget::copiesPointAsDecimal(cell);
}

void TUSKO_VarTableWidget::addPlainRow(int row, const QString& name, const QString& comment, const QString& value,
                                       int unit, bool editable) {
    // Rows are not added here: the caller sets the row count first, and a row beyond it is ignored
    // before any cell is created, so none is leaked.
    if (row >= rowCount())
        return;
    setRow(row, new VarTableItem(name, VarTableItem::Name, editable),
           new VarTableValueItem(value, VarTableValueItem::Plain, editable),
           new VarTableItem(unitText(unit), VarTableItem::Unit, editable),
           new VarTableItem(comment, VarTableItem::Comment, editable));
}

void TUSKO_VarTableWidget::addListRow(int row, const QString& name, const QString& comment, int unit) {
    if (row >= rowCount())
        return;
    setRow(row, new VarTableItem(name, VarTableItem::Name, true),
           new VarTableValueItem(QString(), VarTableValueItem::List, true),
           new VarTableItem(unitText(unit), VarTableItem::Unit, true),
           new VarTableItem(comment, VarTableItem::Comment, true));
}

void TUSKO_VarTableWidget::addFunctionRow(int row, const QString& name, const QString& comment) {
    if (row >= rowCount())
        return;
    // A function row has no unit, hence the null.
    setRow(row, new VarTableItem(name, VarTableItem::Name, true),
           new VarTableValueItem(QString(), VarTableValueItem::Function, true), nullptr,
           new VarTableItem(comment, VarTableItem::Comment, true));
}

// Closes the gaps in a single pass: of five rows without 1 and 3, row 2 moves to 1 and row 4 to 2,
// then the count is cut to 3. The rows must come in ascending order and without repeats, because
// an entry once passed over is never met again and holds up those after it.
void TUSKO_VarTableWidget::removeRows(const std::vector<int>& rows) {
    const QVX_QT_SignalBlocker quiet(this);
    int kept = 0;
    auto doomed = rows.begin();
    for (int row = 0; row < rowCount(); ++row) {
        if (doomed != rows.end() && *doomed == row) {
            ++doomed;
            continue;
        }
        if (kept != row) {
            // Each item is taken out of its old cell before it is set in the new one, as an item
            // can belong to one cell only. Whether a row is hidden is kept by position, not by
            // item, so it has to be moved along.
            for (int column = 0; column < columnCount(); ++column)
                setItem(kept, column, takeItem(row, column));
            setRowHidden(kept, isRowHidden(row));
        }
        ++kept;
    }
    setRowCount(kept);
}

void TUSKO_VarTableWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete)
        deleteVar();
    else
        QTableView::keyPressEvent(event);
}

void TUSKO_VarTableWidget::contextMenuEvent(QContextMenuEvent* event) {
    QVX_QT_Menu* menu = getContextMenu();
    if (!menu)
        return;
    // The cell under the pointer decides: "Move to" is offered only on an editable cell of this
    // table's own kind and where moving is allowed.
    auto* item = dynamic_cast<VarTableItem*>(itemAt(event->pos()));
    // An entry's dialog (the copy, the search) may show while another handler deletes the window under the table,
    // which then takes the menu and its entries.
    if (!item || moveDisabled_ || !item->isEditable()) {
        qvx::qt::runKeptPopup(menu, event->globalPos());
        return;
    }
    menu->addSeparator();
    QAction* move = menu->addAction(translated("Move to"));
    const QPointer<TUSKO_VarTableWidget> table(this);
    QAction* chosen = qvx::qt::runKeptPopup(menu, event->globalPos());  // "Move to" is a plain entry
    if (table.isNull())
        return;
    menu->removeAction(move);
    delete move;
    if (chosen == move)
        if (QTableWidgetItem* name = this->item(item->row(), NameColumn))
            emit signalMoveVar(name->text());
}

void TUSKO_VarTableWidget::deleteVar() {
    // A set, because several cells of a row may be selected; it also gives the rows in ascending
    // order, which the count of removed rows below relies on.
    std::set<int> rows;
    for (const QModelIndex& index : selectedIndexes())
        rows.insert(index.row());
    std::vector<std::pair<int, QString>> doomed;
    for (const int row : rows) {
        auto* name = dynamic_cast<VarTableItem*>(item(row, NameColumn));
        // A selection can run across hidden rows, and what the user cannot see must not be
        // deleted.
        if (name && name->isEditable() && !isRowHidden(row))
            doomed.emplace_back(row, name->text());
    }
    // A receiver may take each deleted row out before the next request, so a name's row moves up by the rows
    // removed above it; the name is looked for only when the table was rebuilt some other way.
    int removed = 0;
    for (const auto& [row, name] : doomed) {
        // With rows 2 and 5 chosen and row 2 taken out by the receiver, the second name is looked
        // for in row 4. A name that is gone gets no request.
        const int shown = rowOfName(row - removed, name);
        if (shown < 0)
            continue;
        const int before = rowCount();
        emit signalDeleteVar(shown);
        removed += before - rowCount();
    }
    // Sent even when no row was deleted.
    emit signalDeleteVarDone();
}

int TUSKO_VarTableWidget::rowOfName(int expected, const QString& name) const {
    if (const QTableWidgetItem* cell = item(expected, NameColumn); cell && cell->text() == name)
        return expected;
    // The search covers all columns, and a comment may read the same as a name, so only hits in
    // the name column count.
    for (const QTableWidgetItem* cell : findItems(name, Qt::MatchExactly))
        if (cell->column() == NameColumn)
            return cell->row();
    return -1;
}

void TUSKO_VarTableWidget::slotEditButtonClicked(int row, int) {
    emit signalEditParameterInFrame(row);
}

void TUSKO_VarTableWidget::slot_currentCellChanged(int currentRow, int currentColumn, int previousRow,
                                                   int previousColumn) {
    // Only the current cell carries an edit button, so the one just left loses its button first.
    // With no previous cell the column is -1 and nothing is looked up.
    if (previousColumn == ValueColumn && listOrFunctionValue(item(previousRow, ValueColumn)))
        removeCellWidget(previousRow, ValueColumn);
    if (currentColumn != ValueColumn)
        return;
    if (VarTableValueItem* value = listOrFunctionValue(item(currentRow, ValueColumn))) {
        auto* button = new QVX_QT_TableWidgetButton(this, value, QVX_QT_TableWidgetButton::TextModus);
        setCellWidget(currentRow, ValueColumn, button);
        connect(button, &QVX_QT_TableWidgetButton::buttonClicked, this, &TUSKO_VarTableWidget::slotEditButtonClicked);
    }
}

TuskoDelegateItem::TuskoDelegateItem(TUSKO_VarTableWidget* table) : QItemDelegate(table), table_(table) {}

VarTableItem* TuskoDelegateItem::itemAt(const QModelIndex& index) const {
    return index.isValid() ? dynamic_cast<VarTableItem*>(table_->item(index.row(), index.column())) : nullptr;
}

void TuskoDelegateItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const VarTableItem* item = itemAt(index);
    // The disabled background goes down first, since the base class draws the text over it.
    if (item && !item->isEditable())
        painter->fillRect(option.rect, option.palette.color(QPalette::Disabled, QPalette::Window));
    QItemDelegate::paint(painter, option, index);
}

QWidget* TuskoDelegateItem::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const VarTableItem* item = itemAt(index);
    if (!item)
        return nullptr;
    const StructLineEdit description = editorDescription(item->columnKind());
    return new QVX_H_LineEdit(parent, &description, "lineedit", QString(), QString(), true);
}

// Needs a table with a store; setModelData tests for one first. The old name counts too: while a
// function uses that list, it cannot be renamed.
bool TuskoDelegateItem::nameAcceptable(const QString& oldName, const QString& newName) const {
    VariableScopeStore* store = table_->store();
    return !store->nameInUse(newName) && VariableScopeStore::isNameValid(newName) &&
           !store->listUsedInFunction(oldName);
}

// Writes the editor's text to the cell, or leaves the cell untouched when the column's check
// fails. Refused units and values are dropped without a message, refused names and comments with
// one.
void TuskoDelegateItem::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const VarTableItem* item = itemAt(index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!item || !line) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (item->columnKind() == VarTableItem::Unit) {
        // An empty text is let through, since it takes the unit away.
        if (line->text().isEmpty() || TUSKO_VarTableWidget::unitOfText(line->text()) > 0)
            QItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (item->columnKind() == VarTableItem::Value) {
        // The panel stores the value the typed field read ("1,5" is 1.5, "e3" 1000), kept beside the text. The
        // text is read first: setting the value gives the open editor the cell's old text again.
        // The cell shows its value to six digits: an editor closed on that text leaves the value behind it.
        auto* typed = qobject_cast<QVX_H_LineEdit*>(editor);
        // A value of 1.23456789 shows as 1.23457; storing that text after a mere open and close
        // would lose the remaining digits.
        if (typed && typed->text() == index.data(Qt::EditRole).toString())
            return;
        if (typed && typed->readVal(nullptr, false) <= 0) {
            const QString text = typed->text();
            // The number goes in before the text, so whoever is told of the text change finds the
            // matching number already there.
            model->setData(index, typed->getVal(), Qt::UserRole);
            model->setData(index, text, Qt::EditRole);
        }
        return;
    }
    // The field counts characters; a comment the file cannot keep whole would come back cut.
    if (item->columnKind() == VarTableItem::Comment &&
        static_cast<std::size_t>(line->text().toUtf8().size()) > qvx::q::variable_comment_bytes) {
        QVX_QT_MessageBox::warning(table_, translated("Invald change"),
                                   translated("Comment is too long: the file keeps at most 32 bytes!"),
                                   QMessageBox::Ok);
        return;
    }
    if (item->columnKind() == VarTableItem::Name && table_->store()) {
        const QString typed = line->text().toUpper();
        if (typed == item->text().toUpper()) {
            QItemDelegate::setModelData(editor, model, index);
            return;
        }
        // The same name without its "#" renames nothing, though the store finds it in use by this variable.
        const bool sameName = VariableScopeStore::cleanName(typed) == VariableScopeStore::cleanName(item->text());
        if (!sameName && !nameAcceptable(item->text(), typed)) {
            QVX_QT_MessageBox::warning(table_, translated("Invald change"),
                                       translated("Variable name is not valid or already in use!"), QMessageBox::Ok);
            return;
        }
        // The base class writes what the editor holds, so the finished name goes back into it:
        // "ab" is stored as "#AB".
        line->setText(typed.startsWith('#') ? typed : "#" + typed);
    }
    QItemDelegate::setModelData(editor, model, index);
}
