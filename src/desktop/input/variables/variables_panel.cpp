// The variables panel of one scope and the dialog that names a new record.

#include "variables/variables_panel.h"

#include <qvx/qt/blockers.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/radio_button.h>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <map>
#include <utility>

#include "variables/import_axis_dialog.h"
#include "variables/var_list_dialog.h"
#include "variables/var_table_widget.h"
#include "variables/variables_texts.h"

using qvx::h::VariableKind;
using qvx::h::VariableScopeStore;

namespace {

constexpr int longest_name = 17;  // with its "#"

// A variable with this comment gets a read-only name. The whole comment must match, in any case:
// "Default" does, "default value" does not.
bool isDefault(const QString& comment) {
    return comment.compare("DEFAULT", Qt::CaseInsensitive) == 0;
}
// A variable with this comment has its row hidden, not left out, so it still takes a place in the
// table and in `rowRecords_`.
bool isAutomatic(const QString& comment) {
    return comment.compare("automatic", Qt::CaseInsensitive) == 0;
}

// Erases one record at most, and nothing when none matches. The scope is compared too, so a record
// of the same name in another scope stays.
template <class Records>
void eraseFirst(Records& records, const QString& name, const QString& scope) {
    const auto found = std::ranges::find_if(
        records, [&](const auto& record) { return record.name == name && record.scopeName == scope; });
    if (found != records.end())
        records.erase(found);
}

template <class Records>
bool holds(const Records& records, const QString& name, const QString& scope) {
    return std::ranges::any_of(records,
                               [&](const auto& record) { return record.name == name && record.scopeName == scope; });
}

/// The general scope (number 0, whatever its shown name) and the function scope keep their tabs.
VariablesWidget::Kind kindOf(const VariableScopeStore& store, const QString& scopeName) {
    // The general scope is found by its number, so it keeps its kind under another name; "0" is
    // taken as general even without a scope record. This test comes first and wins over the one
    // for the functions' scope, which goes by the shown text.
    const bool general = scopeName == "0" || std::ranges::any_of(store.scopes(), [&](const auto& scope) {
                             return scope.number == qvx::h::scope_number::general && scope.name == scopeName;
                         });
    if (general)
        return VariablesWidget::GeneralScope;
    return scopeName == qvx::h::variablesText("Functions") ? VariablesWidget::FunctionsScope
                                                           : VariablesWidget::OtherScope;
}

}  // namespace

// Builds the buttons and the table, connects them and fills the rows from the store. `kind_` has
// to be known before the table is made, because the table is set up differently for the functions'
// scope.
VariablesWidget::VariablesWidget(QWidget* parent, VariableScopeStore& store, const QString& scopeName,
                                 bool moveDisabled)
    : QWidget(parent), kind_(kindOf(store, scopeName)), scopeName_(scopeName), store_(store) {
    auto* layout = new QVX_QT_VBoxLayout(this, "MAINLAYOUT");
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QVX_QT_HBoxLayout(nullptr, "Buttons_Lay");
    buttons->addStretch();
    auto* add = new QVX_QT_PushButton(qvx::h::variablesText("New &Variable"), this, "ADDVAR");
    auto* remove = new QVX_QT_PushButton(qvx::h::variablesText("&Delete Variable"), this, "DELVAR");
    buttons->addWidget(add);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    table_ = new TUSKO_VarTableWidget(this, &store_, moveDisabled, kind_ != FunctionsScope);
    layout->addWidget(table_);

    connect(add, &QPushButton::clicked, this, &VariablesWidget::addVariable);
    // The slot is called by its name as text, so renaming `deleteVar` in the table would still
    // compile and fail only at run time.
    connect(remove, &QPushButton::clicked, table_, [this] { QMetaObject::invokeMethod(table_, "deleteVar"); });
    // `cellChanged` comes for changes made by code as well as by the user, so code that fills
    // cells has to block the table's signals, as `refresh` does.
    connect(table_, &QTableWidget::cellChanged, this, &VariablesWidget::slotValueChanged);
    connect(table_, &TUSKO_VarTableWidget::signalEditParameterInFrame, this,
            &VariablesWidget::slotEditParameterInFrame);
    connect(table_, &TUSKO_VarTableWidget::signalDeleteVar, this, &VariablesWidget::slotDeleteVar);
    connect(table_, &TUSKO_VarTableWidget::signalDeleteVarDone, this, &VariablesWidget::slotDeleteVarDone);
    connect(table_, &TUSKO_VarTableWidget::signalMoveVar, this, &VariablesWidget::slotMoveVar);
    refresh();
}

// Rebuilds the table from the store: variables first, then lists, then functions. `rowRecords_`
// gets one entry per row in the same order, and the other methods rely on that match. The current
// cell is restored by position, not by record.
void VariablesWidget::refresh() {
    const int row = table_->currentRow();
    const int column = table_->currentColumn();
    {
        // Without this, each cell filled below would call `slotValueChanged`, which would write
        // back to the store from a row still being built.
        const QVX_QT_SignalBlocker quiet(table_);
        table_->setUpdatesEnabled(false);
        table_->setRowCount(0);
        rowRecords_.clear();
        // These hold pointers into the store's containers, so no record may be added or erased
        // while they are in use; they end with this block.
        std::vector<qvx::h::panel::RowRecord> shownRecords;
        for (auto& record : store_.variables())
            if (record.scopeName == scopeName_)
                shownRecords.push_back({.variable = &record});
        for (auto& record : store_.lists())
            if (record.scopeName == scopeName_)
                shownRecords.push_back({.list = &record});
        for (auto& record : store_.functions())
            if (record.scopeName == scopeName_)
                shownRecords.push_back({.function = &record});
        table_->setRowCount(static_cast<int>(shownRecords.size()));
        for (int at = 0; at < table_->rowCount(); ++at) {
            const qvx::h::panel::RowRecord& shown = shownRecords[at];
            if (shown.variable) {
                // The cell shows six significant digits, so 1234567 appears as "1.23457e+06" while
                // the record keeps the full value.
                const auto& record = *shown.variable;
                table_->addPlainRow(at, record.hashName(), record.comment, QString::number(record.value, 'g', 6),
                                    record.unit, !isDefault(record.comment));
                table_->setRowHidden(at, isAutomatic(record.comment));
                rowRecords_.push_back({VariableKind::plain, record.name});
            } else if (shown.list) {
                table_->addListRow(at, shown.list->hashName(), shown.list->comment, shown.list->unit);
                rowRecords_.push_back({VariableKind::list, shown.list->name});
            } else {
                table_->addFunctionRow(at, shown.function->hashName(), shown.function->comment);
                rowRecords_.push_back({VariableKind::function, shown.function->name});
            }
        }
    }
    table_->setUpdatesEnabled(true);
    // This runs after the blocker has ended, so the table's listeners hear of the new current
    // cell. If the last of five rows (row 4) is gone, the row count is 4 and no cell is made
    // current; the same holds for -1, when there was none before.
    if (row >= 0 && row < table_->rowCount())
        table_->setCurrentCell(row, column);
    table_->setFocus();
}

// Asks until a valid name is entered or the dialog is cancelled. Each round makes a new dialog, so
// a refused name is not shown again.
void VariablesWidget::addVariable() {
    const bool functions = scopeName_ == qvx::h::variablesText("Functions");
    for (;;) {
        NewVariableDialog dialog(this, functions);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QString name = dialog.enteredName();
        if (!VariableScopeStore::isNameValid(name))
            continue;  // asked again, without a message
        // The form for functions has no type buttons, so that case is settled before the choice
        // between variable and list is read.
        const VariableKind kind = !dialog.offersType()      ? VariableKind::function
                                  : dialog.variableChosen() ? VariableKind::plain
                                                            : VariableKind::list;
        addRecord(kind, VariableScopeStore::cleanName(name), defaultUnit_, true);
        return;
    }
}

// Adds an empty record to this scope and shows it; a function takes no unit. With `reAsk` a name
// in use opens the question again through `addVariable`. The result is false even if that second
// question then adds a record, as it speaks for `name` only.
bool VariablesWidget::addRecord(VariableKind kind, const QString& name, int unit, bool reAsk) {
    if (store_.nameInUse(name)) {
        QVX_QT_MessageBox::warning(
            this, qvx::h::variablesText("Identical Variable Name"),
            qvx::h::variablesText("Invalid Variable Name '#%1', Variable already exists...").arg(name),
            QMessageBox::Ok);
        if (reAsk)
            addVariable();
        return false;
    }
    const QString clean = VariableScopeStore::cleanName(name);
    switch (kind) {
        case VariableKind::plain:
            store_.variables().push_back({scopeName_, QString(), clean, 0.0, unit});
            break;
        case VariableKind::list:
            store_.lists().push_back({scopeName_, QString(), clean, {}, unit});
            break;
        case VariableKind::function:
            store_.functions().push_back({scopeName_, QString(), clean, QString(), QString(), QString()});
            break;
    }
    refresh();
    return true;
}

// Reads the record's name and kind from the cells, so the name is the one typed last.
// `rowRecords_` holds the name known before the edit, and `slotValueChanged` needs both to rename
// a record. A row whose name or value item is missing, or is of another type, gives nothing.
std::optional<std::pair<QString, VariableKind>> VariablesWidget::rowRecord(int row) const {
    const QTableWidgetItem* name = table_->item(row, TUSKO_VarTableWidget::NameColumn);
    const auto* value = dynamic_cast<const VarTableValueItem*>(table_->item(row, TUSKO_VarTableWidget::ValueColumn));
    if (!name || !value)
        return std::nullopt;
    return std::pair(VariableScopeStore::cleanName(name->text()), static_cast<VariableKind>(value->recordKind()));
}

// Shows a warning when the answer is no, so this is not a silent test; `hasListUsedInFunction`
// asks the store directly for that reason.
bool VariablesWidget::deletableList(const QString& name) {
    const auto function = store_.listUsedInFunction(name);
    if (function)
        QVX_QT_MessageBox::warning(
            this, qvx::h::variablesText("No Accept"),
            qvx::h::variablesText("The list:%1 is already used in function:%2 and can not be deleted!")
                .arg(name, *function),
            QMessageBox::Ok);
    return !function;
}

// Changes the store and leaves the table as it is, so the rows are out of step until they are
// refreshed. False means that this scope has no such record or that a function reads the list.
bool VariablesWidget::removeRecord(const QString& name, VariableKind kind) {
    switch (kind) {
        case VariableKind::plain:
            if (!holds(store_.variables(), name, scopeName_))
                return false;
            eraseFirst(store_.variables(), name, scopeName_);
            return true;
        case VariableKind::list:
            // Checked before `deletableList`, so that a list this scope does not hold brings up no
            // warning about its use.
            if (!holds(store_.lists(), name, scopeName_))
                return false;
            if (!deletableList(name))
                return false;
            eraseFirst(store_.lists(), name, scopeName_);
            return true;
        case VariableKind::function:
            if (!holds(store_.functions(), name, scopeName_))
                return false;
            eraseFirst(store_.functions(), name, scopeName_);
            return true;
    }
    // Reached only for a value outside the three kinds, which is possible because `rowRecord`
    // casts a plain number to the kind.
    return false;
}

void VariablesWidget::slotDeleteVar(int row) {
    // The rows stay until the deletion is done, so the table is rebuilt once rather than once per row.
    const auto record = rowRecord(row);
    if (!record)
        return;
    const auto& [name, kind] = *record;
    if (kind == VariableKind::list && !deletableList(name))
        return;
    // The row numbers stay right while they are collected, because no row is taken out before
    // `slotDeleteVarDone`. The same row may be reported twice; `removeRows` drops the repeat.
    pendingDeletion_.push_back({kind, name});
    pendingRows_.push_back(row);
}

// The records must go before the rows: `removeRows` compares the rows it would leave with the
// store, and would rebuild the whole table if the records were still there. `pendingRows_` is
// emptied as it is handed over, so the next deletion starts with none.
void VariablesWidget::slotDeleteVarDone() {
    removeRecords(pendingDeletion_);
    pendingDeletion_.clear();
    removeRows(std::exchange(pendingRows_, {}));
}

// Lists what `refresh` would show, with the same scope filter and the same order of kinds. If the
// two differ in order, `removeRows` finds a mismatch and falls back to a full rebuild.
std::vector<qvx::h::panel::RowIdentity> VariablesWidget::shownIdentities() const {
    std::vector<qvx::h::panel::RowIdentity> shown;
    const auto add = [&](const auto& records, VariableKind kind) {
        for (const auto& record : records)
            if (record.scopeName == scopeName_)
                shown.push_back({kind, record.name});
    };
    add(store_.variables(), VariableKind::plain);
    add(store_.lists(), VariableKind::list);
    add(store_.functions(), VariableKind::function);
    return shown;
}

// Takes single rows out of the table instead of rebuilding it, provided that the result matches
// the store. The records must already be gone.
void VariablesWidget::removeRows(std::vector<int> rows) {
    std::ranges::sort(rows);
    // Not std::ranges::unique: clang 14 cannot instantiate the subrange it answers with GCC 12's library.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<qvx::h::panel::RowIdentity> left;
    // One pass is enough because `rows` is sorted and free of repeats. For {3, 1, 3} it is {1, 3}
    // by now, and of five rows the entries 0, 2 and 4 are left; a repeat would hold `doomed` on a
    // row already passed.
    auto doomed = rows.begin();
    for (int row = 0; row < static_cast<int>(rowRecords_.size()); ++row) {
        if (doomed != rows.end() && *doomed == row)
            ++doomed;
        else
            left.push_back(rowRecords_[row]);
    }
    // Two records of one name in the scope show the need for this: `removeRecords` erases both,
    // while one row may have been chosen. `left` then has an entry the store lacks, and the table
    // is rebuilt.
    if (rowRecords_.size() != static_cast<std::size_t>(table_->rowCount()) || left != shownIdentities()) {
        refresh();
        return;
    }
    // As after a refresh: no selection, the same cell current when the table still has it.
    const int row = table_->currentRow();
    const int column = table_->currentColumn();
    table_->setCurrentCell(-1, -1);  // takes away the edit button of a list or function
    table_->clearSelection();
    table_->setUpdatesEnabled(false);
    table_->removeRows(rows);
    rowRecords_ = std::move(left);
    table_->setUpdatesEnabled(true);
    if (!rowsFollowTheirComments())
        refresh();  // a comment typed since the last rebuild hides its row or makes it read only
    // The position was read before the current cell was cleared. A refresh just above found no
    // current cell to restore, so it is set here on both paths.
    if (row >= 0 && row < table_->rowCount())
        table_->setCurrentCell(row, column);
    table_->setFocus();
}

// Variables come first in the table, so counting this scope's variables from 0 gives their rows;
// lists and functions are not checked. A comment changed to "automatic" is stored by
// `slotValueChanged` without hiding the row, and this is where the difference is noticed.
bool VariablesWidget::rowsFollowTheirComments() const {
    int row = 0;
    for (const auto& record : store_.variables()) {
        if (record.scopeName != scopeName_)
            continue;
        const auto* name = dynamic_cast<const VarTableItem*>(table_->item(row, TUSKO_VarTableWidget::NameColumn));
        if (!name || table_->isRowHidden(row) != isAutomatic(record.comment) ||
            name->isEditable() == isDefault(record.comment))
            return false;
        ++row;
    }
    return true;
}

// Groups the names by kind, so that a list is not erased for a variable of the same name, and goes
// through each container once. It does not ask whether a function reads a list; callers must leave
// such lists out beforehand.
void VariablesWidget::removeRecords(const std::vector<qvx::h::panel::RowIdentity>& records) {
    std::map<VariableKind, QSet<QString>> doomed;
    for (const auto& [kind, name] : records)
        doomed[kind].insert(name);
    const auto eraseDoomed = [&](auto& stored, VariableKind kind) {
        // A kind with no names gets an empty set here, and nothing of that kind is erased.
        const auto& names = doomed[kind];
        std::erase_if(
            stored, [&](const auto& record) { return record.scopeName == scopeName_ && names.contains(record.name); });
    };
    eraseDoomed(store_.variables(), VariableKind::plain);
    eraseDoomed(store_.lists(), VariableKind::list);
    eraseDoomed(store_.functions(), VariableKind::function);
}

// Goes by table rows, hidden ones included, so "automatic" variables are removed too.
void VariablesWidget::removeAllRows() {
    std::vector<qvx::h::panel::RowIdentity> records;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto record = rowRecord(row);
        // A list a function reads stays, after the warning, and so does its row.
        if (record && (record->second != VariableKind::list || deletableList(record->first)))
            records.push_back({record->second, record->first});
    }
    removeRecords(records);
    refresh();
}

// Stops at the first such list and shows no message, so that `delScope` can refuse with a single
// one.
bool VariablesWidget::hasListUsedInFunction() const {
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto record = rowRecord(row);
        if (record && record->second == VariableKind::list && store_.listUsedInFunction(record->first))
            return true;
    }
    return false;
}

// `name` must be written as the cell shows it, which is the form `hashName` gives. The first match
// is taken; without one the selection stays as it was.
void VariablesWidget::selectRow(const QString& name) {
    for (int row = 0; row < table_->rowCount(); ++row)
        if (table_->item(row, TUSKO_VarTableWidget::NameColumn)->text() == name) {
            table_->selectRow(row);
            table_->setCurrentCell(row, TUSKO_VarTableWidget::ValueColumn);
            return;
        }
}

// Carries a changed cell over to its record. Nothing happens for a row that is incomplete or has
// no entry in `rowRecords_`.
void VariablesWidget::slotValueChanged(int row, int col) {
    const auto record = rowRecord(row);
    QTableWidgetItem* cell = table_->item(row, col);
    if (!record || !cell || row >= static_cast<int>(rowRecords_.size()))
        return;
    // Must be looked up before the name is changed. After an edit from A to B, `record` holds B
    // while `rowRecords_` still holds A, and the store knows the record as A.
    const qvx::h::panel::RowRecord shown = recordOf(row);
    const QString text = cell->text();
    switch (col) {
        case TUSKO_VarTableWidget::NameColumn:
            if (shown.variable)
                shown.variable->name = record->first;
            if (shown.list)
                shown.list->name = record->first;
            if (shown.function)
                shown.function->name = record->first;
            // Has to follow the rename, or `recordOf` would search for the old name at the next
            // edit and find nothing.
            rowRecords_[row].name = record->first;
            // The rebuild deletes the table's items, so `cell` must not be used after it.
            if (!shown.variable)
                refresh();
            break;
        // The cell's text is not read back, since it may be rounded to six digits. A cell without
        // the editor's value leaves the record unchanged.
        case TUSKO_VarTableWidget::ValueColumn:
            // The editor's checked value, which reads "1,5" and "e3" as the typed field does.
            if (shown.variable && cell->data(Qt::UserRole).isValid())
                shown.variable->value = cell->data(Qt::UserRole).toDouble();
            break;
        case TUSKO_VarTableWidget::UnitColumn:
            if (shown.variable)
                shown.variable->unit = TUSKO_VarTableWidget::unitOfText(text);
            if (shown.list)
                shown.list->unit = TUSKO_VarTableWidget::unitOfText(text);
            break;
        case TUSKO_VarTableWidget::CommentColumn:
            if (shown.variable)
                shown.variable->comment = text;
            if (shown.list)
                shown.list->comment = text;
            if (shown.function)
                shown.function->comment = text;
            break;
    }
}

// Finds the store's record for a row through its entry in `rowRecords_`. At most one of the three
// pointers is set, and none when the row is out of range or the record is gone. The pointer leads
// into the store, so it must not be kept across adding or erasing records.
qvx::h::panel::RowRecord VariablesWidget::recordOf(int row) {
    if (row < 0 || row >= static_cast<int>(rowRecords_.size()))
        return {};
    const qvx::h::panel::RowIdentity& shown = rowRecords_[row];
    const auto mine = [&](const auto& record) { return record.name == shown.name && record.scopeName == scopeName_; };
    const auto pick = [&](auto& records) {
        const auto found = std::ranges::find_if(records, mine);
        return found == records.end() ? nullptr : &*found;
    };
    switch (shown.kind) {
        case VariableKind::plain:
            return {.variable = pick(store_.variables())};
        case VariableKind::list:
            return {.list = pick(store_.lists())};
        case VariableKind::function:
            return {.function = pick(store_.functions())};
    }
    return {};
}

void VariablesWidget::slotEditParameterInFrame(int row) {
    const qvx::h::panel::RowRecord shown = recordOf(row);
    // Covers rows of variables and functions, and a list no longer in the store.
    if (!shown.list)
        return;
    VarListDialog dialog(this, *shown.list, store_);
    dialog.exec();
}

void VariablesWidget::slotImportVariablesOnAxis(const std::map<QString, int>& mapVariables, const QString& axisName) {
    // The rows are rebuilt once, after the last: a rebuild for each would make the import of n names cost n².
    bool added = false;
    // A refused name costs its own warning and is left out; the remaining names are still
    // imported.
    for (const auto& [name, unit] : mapVariables) {
        // Other programs write the axis variables; a name no variable may have is refused as the table does.
        if (!VariableScopeStore::isNameValid(name)) {
            QVX_QT_MessageBox::warning(this, qvx::h::variablesText("Invald change"),
                                       qvx::h::variablesText("Variable name is not valid or already in use!"),
                                       QMessageBox::Ok);
            continue;
        }
        if (store_.nameInUse(name)) {
            QVX_QT_MessageBox::warning(
                this, qvx::h::variablesText("Identical Variable Name"),
                qvx::h::variablesText("Invalid Variable Name '#%1', Variable already exists...").arg(name),
                QMessageBox::Ok);
            continue;
        }
        // An axis variable's records hold no unit: it takes the one a variable added here by hand takes.
        store_.variables().push_back({scopeName_, qvx::h::variablesText("Imported from Axis %1").arg(axisName),
                                      VariableScopeStore::cleanName(name), 0.0, unit > 0 ? unit : defaultUnit_});
        added = true;
    }
    if (added)
        refresh();
}

// `sender` is null unless a signal called this slot, so a direct call, or a sender of another
// type, does nothing.
void VariablesWidget::slotImportVariablesOnAxis() {
    const auto* button = dynamic_cast<const ImportAxisButton*>(sender());
    if (!button)
        return;
    ImportAxisVariablesDlg dialog(button->database(), this);
    // The slot has two forms under one name, and `qOverload` picks the one that takes the map. The
    // dialog lives until `exec` returns, and the variables arrive while it is open.
    connect(&dialog, &ImportAxisVariablesDlg::signal_addVariables, this,
            qOverload<const std::map<QString, int>&, const QString&>(&VariablesWidget::slotImportVariablesOnAxis));
    dialog.exec();
}

// The signal runs `VariableTabWidget::slotMoveVar` to its end, menu included, before `refresh`, so
// a moved record is already out of this scope when the rows are rebuilt.
void VariablesWidget::slotMoveVar(const QString& name) {
    emit signalMoveVar(name);
    refresh();
}

// With `function` set, the type group is left out and `variable_` gets no button, so the choice of
// type may be read only in the other form.
NewVariableDialog::NewVariableDialog(QWidget* parent, bool function) : QVX_QT_Dialog(parent) {
    auto* layout = new QVX_QT_VBoxLayout(this, "MAINLAYOUT");
    auto* label =
        new QLabel(function ? qvx::h::variablesText("Function name:") : qvx::h::variablesText("Variable name:"), this);
    label->setObjectName("LBLNAME");
    layout->addWidget(label);
    name_ = new QVX_QT_LineEdit("#", this, "NEWVAREDIT");
    // The "#" placed in the field counts towards the 17 characters, which leaves 16 for the name
    // itself.
    name_->setMaxLength(longest_name);
    layout->addWidget(name_);
    if (!function) {
        auto* type = new QVX_QT_GroupBox(qvx::h::variablesText("Type"), this, nullptr);
        auto* type_layout = new QVX_QT_VBoxLayout(type, nullptr);
        auto* group = new QButtonGroup(type);
        group->setObjectName("BTN_GROUP");
        variable_ = new QVX_QT_RadioButton(qvx::h::variablesText("Variable"), type, "RB_VAR");
        auto* list = new QVX_QT_RadioButton(qvx::h::variablesText("Array"), type, "RB_LIST");
        // Within the group, checking one button unchecks the other. "Variable" is checked from the
        // start, so there is a choice even if the user touches neither.
        group->addButton(variable_, 0);
        group->addButton(list, 1);
        variable_->setChecked(true);
        type_layout->addWidget(variable_);
        type_layout->addWidget(list);
        layout->addWidget(type);
    }
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "OKGROUP");
    layout->addWidget(buttons);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    name_->setFocus();
}

// Gives the text as typed, with the "#" if it was left in; `addVariable` checks and cleans it.
QString NewVariableDialog::enteredName() const {
    return name_->text();
}
