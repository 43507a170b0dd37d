#pragma once
// The editors of the group dialog's range table: a whole number between the neighbours' base numbers for the
// base number, a text of up to 32 characters for the name.

#include <QItemDelegate>

class QTableWidget;

/// Columns of the range table.
namespace qvx::h::groups::columns {
inline constexpr int number = 0;
inline constexpr int base = 1;
inline constexpr int highest = 2;
inline constexpr int name = 3;
}  // namespace qvx::h::groups::columns

namespace qvx::h::groups {
/// The whole number in a cell of the range table; 0 for a missing cell or a text that is no number.
int cell_number(const QTableWidget& table, int row, int column);
}  // namespace qvx::h::groups

class GroupDelegate : public QItemDelegate {
  public:
    GroupDelegate(QTableWidget* table, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    /// A base number also gives the row above its highest number; a cleared field changes nothing.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  private:
    QTableWidget* table_;
};
