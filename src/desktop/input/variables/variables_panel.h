#pragma once
// The panel of one scope's variables: New and Delete buttons above the variables table. Every change goes into
// the store the panel borrows and is followed by a refresh of all rows; a deletion takes out only its rows.

#include <QRadioButton>
#include <QWidget>
#include <map>

#include "qvx/h/variable_scope_store.h"
#include "qvx/qt/dialog.h"

class QLineEdit;
class TUSKO_VarTableWidget;

namespace qvx::h::panel {

/// What a table row shows: its kind and clean name in the panel's scope.
struct RowIdentity {
    VariableKind kind;
    QString name;
    bool operator==(const RowIdentity&) const = default;
};

/// The records of one table row; exactly one is set, or none when the store no longer holds it.
struct RowRecord {
    VariableRecord* variable = nullptr;
    ListVariableRecord* list = nullptr;
    FunctionRecord* function = nullptr;
};

}  // namespace qvx::h::panel

class VariablesWidget : public QWidget {
    Q_OBJECT

  public:
    enum Kind { GeneralScope = 0, FunctionsScope = 1, OtherScope = 2 };

    VariablesWidget(QWidget* parent, qvx::h::VariableScopeStore& store, const QString& scopeName, bool moveDisabled);

    /// Rebuilds every row from the store.
    void refresh();
    /// Adds a record of `kind` to the store; false, after a warning (and a new question with `reAsk`), when the
    /// name is in use.
    bool addRecord(qvx::h::VariableKind kind, const QString& name, int unit, bool reAsk);
    /// Removes the record; false when none matches or a function reads the list.
    bool removeRecord(const QString& name, qvx::h::VariableKind kind);
    /// The clean name and kind shown in the row; none for a row without them.
    std::optional<std::pair<QString, qvx::h::VariableKind>> rowRecord(int row) const;
    void removeAllRows();
    bool hasListUsedInFunction() const;
    /// Makes the row whose name cell reads `name` the selected one, its value cell current.
    void selectRow(const QString& name);

    Kind kind() const { return kind_; }
    TUSKO_VarTableWidget* table() const { return table_; }
    const QString& scopeName() const { return scopeName_; }
    int defaultUnit() const { return defaultUnit_; }
    void setDefaultUnit(int unit) { defaultUnit_ = unit; }

  signals:
    void signalMoveVar(const QString& name);

  public slots:
    void slotEditParameterInFrame(int row);
    void slotValueChanged(int row, int col);
    /// Adds each axis variable as a plain variable of value 0 and its unit, or the panel's default unit where it
    /// has none (0 or less), warning once for each name in use.
    void slotImportVariablesOnAxis(const std::map<QString, int>& mapVariables, const QString& axisName);
    /// Opens the import dialog of the "Import" button that was pressed.
    void slotImportVariablesOnAxis();

  private slots:
    void addVariable();
    void slotDeleteVar(int row);
    void slotDeleteVarDone();
    void slotMoveVar(const QString& name);

  private:
    Kind kind_;
    QString scopeName_;
    qvx::h::VariableScopeStore& store_;
    TUSKO_VarTableWidget* table_;
    /// The store's record of a row, found anew: other panels on the same store may add records, which moves
    /// the records in memory.
    qvx::h::panel::RowRecord recordOf(int row);
    /// False, after a warning, when a function reads the list.
    bool deletableList(const QString& name);
    /// Removes the records of one deletion from the store in one pass each.
    void removeRecords(const std::vector<qvx::h::panel::RowIdentity>& records);

    /// The rows of the scope's records, in the order the table shows them.
    std::vector<qvx::h::panel::RowIdentity> shownIdentities() const;
    /// Takes the rows out of the table; rebuilds every row instead when what is left differs from the store.
    void removeRows(std::vector<int> rows);
    /// Whether each plain variable's row is hidden and editable as its comment asks, as a rebuild makes it; the
    /// rows show the records of shownIdentities().
    bool rowsFollowTheirComments() const;

    /// The records whose rows one deletion asked for, and those rows, removed when it is done.
    std::vector<qvx::h::panel::RowIdentity> pendingDeletion_;
    std::vector<int> pendingRows_;

    std::vector<qvx::h::panel::RowIdentity> rowRecords_;
    int defaultUnit_ = 0;
};

/// Asks for the name of a new variable or list, or of a new function.
class NewVariableDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    NewVariableDialog(QWidget* parent, bool function);

    /// The name as typed, "#" and all: it is checked in that form, and stored in its clean one.
    QString enteredName() const;
    /// Whether the dialog asks for a type, and which was chosen.
    bool offersType() const { return variable_ != nullptr; }
    bool variableChosen() const { return variable_ && variable_->isChecked(); }

  private:
    QLineEdit* name_;
    QRadioButton* variable_ = nullptr;
};
