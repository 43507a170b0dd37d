#pragma once
// The parts of the group widget: its data object, which builds and refills the table and the "Elements"
// panel, the group table with its check propagation and menu, and the table's delegate, which edits nothing.

#include "qvx/h/group_widget.h"

#include <qvx/qt/table_widget.h>

#include <QItemDelegate>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

class QVX_QT4_ButtonGroup;
class QVX_QT_GroupBox;
class QVX_QT_HBoxLayout;
class QVX_QT_VBoxLayout;

/// Table cell roles of the ID cell: the group number and the title as the data holds it.
inline constexpr int group_number_role = 1256;
inline constexpr int group_title_role = 1257;

/// Edits no cell in place and draws no focus frame.
class MyDelegateItem : public QItemDelegate {
    Q_OBJECT

  public:
    using QItemDelegate::QItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

  protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};

/// The group table. A check cell is a cell whose flags are exactly `checkFlags`; a check change of a
/// selected cell is given to every selected check cell.
class GroupWdgTable : public QVX_QT_TableWidget {
    Q_OBJECT

  public:
    GroupWdgTable(QWidget* parent, const char* name, int rows, int columns);
    ~GroupWdgTable() override;

    bool isCheckCell(const QTableWidgetItem* cell) const;
    /// Never: the table holds ids, titles and checks, and a title pastes back only as the text it shows ("3. OG").
    bool copiesPointAsDecimal(const QTableWidgetItem& cell) const override;

    int checkFlags;

  signals:
    void signal_dataChanged();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private slots:
    void slot_itemChanged(QTableWidgetItem* item);
    void slot_setAllCheckItemsChecked();
    void slot_setAllCheckItemsUnChecked();
    void slot_invertAllCheckItems();
    void slot_setSelectedCheckItemsChecked();
    void slot_setSelectedCheckItemsUnChecked();
    void slot_invertSelectedCheckItems();

  private:
    /// Gives every check cell among `cells` the state that `change` makes of its own, then reports once.
    template <class Change>
    void changeChecks(const std::vector<QTableWidgetItem*>& cells, Change change);
    std::vector<QTableWidgetItem*> selectedCells() const;
    std::vector<QTableWidgetItem*> cellsFromColumnOne() const;
};

class QVX_H_GroupWidgetData : public QObject {
    Q_OBJECT

  public:
    using Kind = QVX_H_GroupWidget::AdditionallyTypes;

    /// `qdb` -1 for data given by the caller.
    QVX_H_GroupWidgetData(QVX_H_GroupWidget* owner, int qdb, bool withSecondaryGroups, bool editable);

    void createTable();
    void initKnownTypes();
    void addAdditionalTypes();
    void fillTable();
    /// Shows the ID and title columns and, while kind columns are shown, those that hold check cells; the cells
    /// keep what the user checked.
    void showColumns();
    void createElementsPanel();
    void getCurrentData(QVX_H_GroupDataInformation& out) const;
    int getColNumForType(int kind) const;
    int getTypeOfCol(int column) const;

    QWidget* owner;
    GroupWdgTable* table = nullptr;
    QVX_QT4_ButtonGroup* elementGroup = nullptr;
    QVX_QT_GroupBox* elementBox = nullptr;
    QVX_QT_VBoxLayout* elementLayout = nullptr;
    QVX_QT_HBoxLayout* outerLayout = nullptr;
    int qdb;
    bool editable;
    bool secondaryGroups;
    bool showKindColumns = true;
    QStringList knownKinds;
    /// Kind -> {its column, short name, long name}.
    std::map<int, Kind> kindTable;
    std::set<int> usedColumns;
    std::vector<Kind> additionalKinds;
    QVX_H_GroupDataInformation data;

  signals:
    void signal_dataChanged();

  private:
    void setTitleHeaders();
    void fillRow(int number, const QVX_H_GroupData& group, int row);
    void collectPanel(QVX_H_GroupDataInformation& out) const;
};
