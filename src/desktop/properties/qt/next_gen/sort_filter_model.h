#pragma once
// The proxy between the nextGen table model and its view: hides rows by their object, columns by their
// property's name, and sorts a column by its property's own order where it has one, else by the texts its cells
// show, as the user reads them.

#include <qvx/properties/object_key.h>

#include <QCollator>
#include <QSortFilterProxyModel>
#include <functional>
#include <string>

namespace qvx::properties::nextGen::detail {

class SortFilterModel : public QSortFilterProxyModel {
  public:
    explicit SortFilterModel(QObject* parent);

    /// An empty function shows every row; set it through the view, which redoes filtering and sorting.
    std::function<bool(const ObjectKey&)> row_filter;
    /// An empty function shows every column.
    std::function<bool(const std::string&)> column_filter;

  protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    /// The order of the cells' shown texts: texts that begin with a number (a unit or a name after it) first, by
    /// that value, then the
    /// others with letters of either case alike and runs of digits by their value ("Pos 9" before "Pos 10").
    /// Texts read alike keep their rows' order.
    bool shown_text_less(const QString& left_text, const QString& right_text) const;

    QCollator text_order;
};

}  // namespace qvx::properties::nextGen::detail
