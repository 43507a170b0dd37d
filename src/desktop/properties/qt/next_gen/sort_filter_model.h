#pragma once
// The proxy between the nextGen table model and its view: hides rows by their object, columns by their
// property's name, and sorts a column by its property's own order where it has one.

#include <qvx/properties/object_key.h>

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
};

}  // namespace qvx::properties::nextGen::detail
