#pragma once
// The variables dialog: one panel for each scope of a multi-scope store, as tabs titled with the scope names.

#include <qvx/qt/dialog.h>
#include <qvx/qt/tab_widget.h>

#include "qvx/h/variable_scope_store.h"

class VariableTabWidget : public QVX_QT_TabWidget {
    Q_OBJECT

  public:
    VariableTabWidget(QWidget* parent, qvx::h::VariableScopeStore& store);
    /// One tab for each scope record.
    void rebuildTabs();

  public slots:
    /// Asks for a name and adds a scope under it, refusing invalid names, "DESI" and names taken.
    void addScope();
    /// Deletes the current scope with its records after a question; the general and function scopes stay.
    void delScope();

  protected slots:
    /// Offers the other scopes for the record `name` and moves it to the one chosen.
    void slotMoveVar(const QString& name);

  private:
    void addPanel(const QString& scopeName);

    qvx::h::VariableScopeStore& store_;
};

class VariablesDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    VariablesDialog(QWidget* parent, int database);
    VariableTabWidget* tabs() const { return tabs_; }
    /// Whether the database's variables could not be read; the dialog then saves nothing.
    bool readFailed() const { return store_.readFailed(); }
    /// Why the variables could not be read, to tell the user.
    QString readFailureText() const { return store_.readFailureText(); }

  public slots:
    /// Saves the store, then closes; stays open with the edits, having said why, when they could not be saved.
    void accept() override;

  private:
    qvx::h::VariableScopeStore store_;
    VariableTabWidget* tabs_;
};
