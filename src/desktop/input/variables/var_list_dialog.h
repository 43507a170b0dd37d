#pragma once
// The editor of one list variable: its (index, value) pairs in a table kept sorted by index, written back into
// the store's list on OK when every index is unique and within 0 to 99999 and every value is defined.

#include <qvx/qt/dialog.h>

#include <set>

#include "qvx/h/table_widget.h"
#include "qvx/h/variable_scope_store.h"

/// A dialog whose input is checked and taken over on OK.
class AreaFrame : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    using QVX_QT_Dialog::QVX_QT_Dialog;
    /// Takes the input over; false leaves the dialog open.
    virtual bool applyInput() = 0;

  public slots:
    void accept() override = 0;
};

class ListTableWidget : public QVX_H_TableWidget {
    Q_OBJECT

  public:
    enum Column { IndexColumn = 0, ValueColumn = 1 };

    explicit ListTableWidget(QWidget* parent);

    /// Shows the pairs, sorted by index.
    void fillTable(const std::vector<std::pair<int, double>>& pairs);
    /// The rows as pairs; none, with the offending cell current, when an index repeats or lies outside 0 to
    /// 99999, a value is undefined or the list has fewer than two rows.
    std::optional<std::vector<std::pair<int, double>>> readTable();
    /// Drops an undefined last row and sorts the rows by index when no index repeats.
    void tidyRows();
    /// False, with a warning naming the index and its cell current, when an index repeats.
    bool checkIndices();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private slots:
    void slot_itemChanged(QTableWidgetItem* item);
    void slot_rowsInserted(const std::set<int>& rows);
    void slot_currentCellChanged(int row, int column, int previousRow, int previousColumn);

  private:
    int variableIndexAt(int row);
    /// Tidies once the change of a cell has run its course: the cell that announced it may be the one removed.
    /// Waits while the user is still in the new row being numbered.
    void tidyRowsLater();
    /// Tidies once the current event has run its course, unless the user is in the new row being numbered.
    void tidyWhenLeft();
    /// Drops the new row numbered since the last tidy when it still has no value, and sorts.
    void tidyEditedRows();
    /// Removes `row`, keeping the focus in the table where the row held it.
    void dropRow(int row);
    /// Sorts the rows by index when no index repeats.
    void sortRows();

    bool tidyPending_ = false;
    QPersistentModelIndex newRow_;  ///< the undefined last row whose index was typed, until it is tidied
};

class VarListDialog : public AreaFrame {
    Q_OBJECT

  public:
    VarListDialog(QWidget* parent, const qvx::h::ListVariableRecord& list, qvx::h::VariableScopeStore& store);

    bool applyInput() override;
    ListTableWidget* table() const { return table_; }

  public slots:
    void accept() override;

  private:
    qvx::h::VariableScopeStore& store_;
    ListTableWidget* table_;
    qvx::h::ListVariableRecord working_;
};
