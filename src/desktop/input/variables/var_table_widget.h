#pragma once
// The table of one variables panel: a row for each plain variable, list or function of its scope, with name,
// value, unit and comment. Edits go out through cellChanged; deletions, list editing and moves are asked of the
// panel by signals. The store is only read, to check a new name.

#include <qvx/qt/table_widget.h>
#include <qvx/qt/table_widget_item.h>

#include <QItemDelegate>

namespace qvx::h {
class VariableScopeStore;
}
using qvx::h::VariableScopeStore;

/// A cell of the table: which column it is and whether it may be edited.
class VarTableItem : public QVX_QT_TableWidgetItem {
  public:
    enum ColumnKind { Name = 0, Value = 1, Comment = 2, Unit = 3 };

    VarTableItem(const QString& text, ColumnKind columnKind, bool editable);
    bool isEditable() const { return editable_; }
    ColumnKind columnKind() const { return columnKind_; }

  private:
    bool editable_;
    ColumnKind columnKind_;
};

/// The value cell: the value of a plain variable, "..." for a list or function.
class VarTableValueItem : public VarTableItem {
  public:
    enum RecordKind { Plain = 0, List = 1, Function = 2 };

    VarTableValueItem(const QString& text, RecordKind recordKind, bool editable);
    RecordKind recordKind() const { return recordKind_; }

  private:
    RecordKind recordKind_;
};

class TUSKO_VarTableWidget : public QVX_QT_TableWidget {
    Q_OBJECT

  public:
    enum Column { NameColumn = 0, ValueColumn = 1, UnitColumn = 2, CommentColumn = 3 };

    /// Names are checked against `store` (none: not checked). `moveDisabled` leaves "Move to" out of the menu.
    TUSKO_VarTableWidget(QWidget* parent, VariableScopeStore* store, bool moveDisabled, bool showUnit);

    // Rows of the panel's refresh; a row beyond the row count is left alone.
    void addPlainRow(int row, const QString& name, const QString& comment, const QString& value, int unit,
                     bool editable);
    void addListRow(int row, const QString& name, const QString& comment, int unit);
    void addFunctionRow(int row, const QString& name, const QString& comment);

    /// Takes out the rows `rows` (ascending), moving the cells of the rows below up in one pass, so that deleting
    /// many rows costs about the rows the table holds rather than that times the rows deleted.
    void removeRows(const std::vector<int>& rows);

    VariableScopeStore* store() const { return store_; }

    /// The unit's text; empty for no unit.
    static QString unitText(int unit);
    /// The unit of a text; 0 for an empty text or one that is no unit.
    static int unitOfText(const QString& text);

    /// A value cell as the base decides from its text; a name, unit or comment never, being a text ("12.5").
    bool copiesPointAsDecimal(const QTableWidgetItem& cell) const override;

  signals:
    void signalEditParameterInFrame(int row);
    void signalDeleteVar(int row);
    /// Every row of one deletion has been asked for.
    void signalDeleteVarDone();
    void signalMoveVar(const QString& varName);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private slots:
    /// Asks the panel to delete every shown, editable row that has a selected cell.
    void deleteVar();
    void slotEditButtonClicked(int row, int column);
    void slot_currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);

  private:
    void setRow(int row, VarTableItem* name, VarTableItem* value, VarTableItem* unit, VarTableItem* comment);
    /// The row whose name is `name`: `expected` when it holds it, else the first that does; -1 when none.
    int rowOfName(int expected, const QString& name) const;

    VariableScopeStore* store_;
    bool moveDisabled_;
};

/// Opens a typed line edit for each cell and checks new names and units before they are taken.
class TuskoDelegateItem : public QItemDelegate {
  public:
    explicit TuskoDelegateItem(TUSKO_VarTableWidget* table);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  private:
    VarTableItem* itemAt(const QModelIndex& index) const;
    bool nameAcceptable(const QString& oldName, const QString& newName) const;

    TUSKO_VarTableWidget* table_;
};
