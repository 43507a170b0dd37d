// The variables dialog and its scope tabs.

#include "variables/variables_dialog.h"

#include <qvx/qt/action.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/push_button.h>

#include <QCursor>
#include <QInputDialog>
#include <QPushButton>

#include "qvx/h/variables_dialog.h"
#include "variables/variables_panel.h"
#include "variables/variables_texts.h"

using qvx::h::VariableScopeStore;

// The tabs hold a reference to the dialog's store, not a copy, so edits made in the panels are
// what the dialog later saves. The store must be loaded by now, as the tabs are built from its
// scopes here.
VariableTabWidget::VariableTabWidget(QWidget* parent, VariableScopeStore& store)
    : QVX_QT_TabWidget(parent), store_(store) {
    rebuildTabs();
}

// The panel finds its kind and its rows by the scope name at construction. A scope without records
// gives an empty table, which is why `addScope` can call this before the scope's own record
// exists.
void VariableTabWidget::addPanel(const QString& scopeName) {
    auto* panel = new VariablesWidget(this, store_, scopeName, false);
    connect(panel, &VariablesWidget::signalMoveVar, this, &VariableTabWidget::slotMoveVar);
    addTab(panel, qvx_qt_entryText(scopeName));  // a name another program wrote may hold an "&"
}

void VariableTabWidget::rebuildTabs() {
    while (count() > 0) {
        // `removeTab` takes the page out of the tabs without deleting it, so it is deleted by
        // hand. The next page then moves to index 0, and the loop ends when none is left.
        QWidget* page = widget(0);
        removeTab(0);
        delete page;
    }
    for (const auto& scope : store_.scopes())
        addPanel(scope.name);
}

// Nothing is changed until the name has passed both checks and a number was found; a refusal ends
// the slot after its message, without asking again.
void VariableTabWidget::addScope() {
    bool given = false;
    const QString name = QInputDialog::getText(this, qvx::h::variablesText("New Variable Group (Scope)"),
                                               qvx::h::variablesText("Enter the name of the new Variable Group:"),
                                               QLineEdit::Normal, QString(), &given);
    if (!given)
        return;
    // The name is compared in upper case, so "desi" and "Desi" are refused as well.
    if (!VariableScopeStore::isScopeNameValid(name) || name.toUpper() == "DESI") {
        QVX_QT_MessageBox::warning(this, "Quorvex: Error", qvx::h::variablesText("Scope name is not allowed!"),
                                   QMessageBox::Ok);
        return;
    }
    if (store_.scopeNameTaken(name)) {
        QVX_QT_MessageBox::warning(this, qvx::h::variablesText("Identical Scope Name"),
                                   qvx::h::variablesText("Invalid Scope Name %1, Name already exists...").arg(name),
                                   QMessageBox::Ok);
        return;
    }
    const std::optional<int> number = store_.newScopeNumber();
    if (!number) {
        QVX_QT_MessageBox::warning(this, "Quorvex: Error",
                                   qvx::h::variablesText("Every scope number is taken: no scope can be added."),
                                   QMessageBox::Ok);
        return;
    }
    addPanel(name);
    store_.scopes().push_back({name, *number, false, {}});
    // The new page was appended, so it has the highest index.
    setCurrentIndex(count() - 1);
}

// Removes the scope's records from the store and its tab from view, but marks the scope itself as
// deleted instead of erasing it. The store is saved later, by `VariablesDialog::accept`;
// cancelling the dialog drops the deletion.
void VariableTabWidget::delScope() {
    auto* panel = qobject_cast<VariablesWidget*>(currentWidget());
    if (!panel)
        return;
    const QString name = panel->scopeName();
    if (panel->kind() != VariablesWidget::OtherScope) {
        QVX_QT_MessageBox::warning(this, qvx::h::variablesText("No Accept"),
                                   qvx::h::variablesText("Scope '%1' can not be deleted!").arg(name), QMessageBox::Ok);
        return;
    }
    // Any answer but 0 leaves the scope as it is.
    if (QVX_QT_MessageBox::question(this, qvx::h::variablesText("Delete Scope"),
                                    qvx::h::variablesText("Are you sure to delete:%1").arg(name),
                                    qvx::h::variablesText("Delete"), qvx::h::variablesText("Cancel")) != 0)
        return;
    const auto scope = std::ranges::find_if(store_.scopes(), [&](const auto& record) { return record.name == name; });
    if (scope == store_.scopes().end())
        return;
    // This must come before the rows are removed: `removeAllRows` keeps a list that a function
    // reads, so the tab would vanish while that list still named the scope.
    if (panel->hasListUsedInFunction()) {
        QVX_QT_MessageBox::warning(
            this, qvx::h::variablesText("No Accept"),
            qvx::h::variablesText(
                "Some lists in the scope are used in functons. The scope can not be deleted.",
                "Der scope enthält Listen, die bei Funktionen verwendet werden und kann nicht gelöscht werden."),
            QMessageBox::Ok);
        return;
    }
    panel->removeAllRows();
    removeTab(currentIndex());
    panel->hide();  // the page stays, as a child of the tabs, until the dialog closes
    // `scope` was found before the rows were removed, so nothing in between may add or erase
    // scopes. The mark also keeps the scope out of the menu in `slotMoveVar`.
    scope->deleted = true;
}

// Runs inside the `signalMoveVar` of the panel that shows the record. That panel refreshes itself
// once this returns, so only the panel of the target scope is refreshed here.
void VariableTabWidget::slotMoveVar(const QString& name) {
    const auto located = store_.locate(name);
    if (!located)
        return;
    QVX_QT_Menu menu(this, nullptr);
    // The caption only names the record; it moves nothing.
    menu.addAction(qvx_qt_entryText(qvx::h::variablesText("Move '%1' to scope:").arg(name)))->setEnabled(false);
    // Pairs each menu entry with the real scope name, since the entry's text went through
    // `qvx_qt_entryText` and may differ from it. For a function this stays empty, and the menu
    // offers nothing to choose.
    std::vector<std::pair<QAction*, QString>> targets;
    // A function is saved only from the functions' scope: in any other it would be lost at the save.
    if (located->kind != qvx::h::VariableKind::function) {
        menu.addSeparator();
        for (const auto& scope : store_.scopes())
            if (!scope.deleted && scope.name != qvx::h::variablesText("Functions"))
                targets.emplace_back(menu.addAction(qvx_qt_entryText(scope.name)), scope.name);
    }
    QAction* chosen = menu.QMenu::exec(QCursor::pos());  // plain entries, not the library's actions
    // `exec` answers null when the menu is dismissed, and then nothing moves. Otherwise the move
    // is one assignment: the chosen name is written over the record's scope name, and the record
    // stays in its container.
    const auto target = std::ranges::find_if(targets, [&](const auto& entry) { return entry.first == chosen; });
    if (!chosen || target == targets.end())
        return;
    *located->scopeName = target->second;
    for (int index = 0; index < count(); ++index)
        if (auto* panel = qobject_cast<VariablesWidget*>(widget(index)); panel && panel->scopeName() == target->second)
            panel->refresh();
}

VariablesDialog::VariablesDialog(QWidget* parent, int database)
    : QVX_QT_Dialog(parent, "TuskoVariablesDialog"), store_(VariableScopeStore::multiScope(database)) {
    setWindowTitle(qvx::h::variablesText("Variables"));
    // Comes before the tabs, which make one page for each scope loaded. A failed read is not
    // reported here; `qvx_h_editVariables` asks for it before showing the dialog.
    store_.load();
    auto* layout = new QVX_QT_VBoxLayout(this, "MAINVERTICALLAYOUT");
    auto* buttons = new QVX_QT_HBoxLayout(nullptr, nullptr);
    auto* add = new QVX_QT_PushButton(qvx::h::variablesText("New Scope"), this, "ADDSCOPE");
    auto* remove = new QVX_QT_PushButton(qvx::h::variablesText("Delete Scope"), this, "DELSCOPE");
    buttons->addWidget(add, 0, Qt::AlignRight);
    buttons->addWidget(remove, 0, Qt::AlignRight);
    buttons->addStretch();
    layout->addLayout(buttons);
    tabs_ = new VariableTabWidget(this, store_);
    layout->addWidget(tabs_);
    auto* ok = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "OKGROUP");
    layout->addWidget(ok);
    connect(add, &QPushButton::clicked, tabs_, &VariableTabWidget::addScope);
    connect(remove, &QPushButton::clicked, tabs_, &VariableTabWidget::delScope);
    connect(ok->cmdOk(), &QPushButton::clicked, this, &VariablesDialog::accept);
    connect(ok->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    restoreGeometry(600, 400);
}

void VariablesDialog::accept() {
    if (!store_.save()) {
        // After a failed read, or a save refused because of a name, the store has its own text for
        // the cause; other failures get the general one. Returning without `QDialog::accept` keeps
        // the dialog and its edits open.
        QVX_QT_MessageBox::warning(
            this, "Quorvex: Error",
            readFailed() || store_.saveRefusedForName() ? readFailureText() : qvx::h::unsavedVariablesText(),
            QMessageBox::Ok);
        return;
    }
    QDialog::accept();
}

// Building the dialog already reads the database, so a failed read is told with `parent` as the
// owner of the message and the dialog is not shown. The caller then gets `Rejected`, the same as
// after Cancel.
int qvx_h_editVariables(QWidget* parent, int database) {
    VariablesDialog dialog(parent, database);
    if (dialog.readFailed()) {
        QVX_QT_MessageBox::warning(parent, "Quorvex: Error", dialog.readFailureText(), QMessageBox::Ok);
        return QDialog::Rejected;
    }
    return dialog.exec();
}
