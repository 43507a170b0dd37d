#include "next_gen/sort_filter_model.h"

#include <qvx/assert/smart_assert.h>
#include <qvx/properties/item_data.h>

#include "next_gen/table_model.h"

namespace qvx::properties::nextGen::detail {

namespace {

const QtTableModelBase& table_of(const QAbstractItemModel* source) {
    return static_cast<const QtTableModelBase&>(*source);
}

bool holds_any(const QVariant& value) {
    register_meta_types();
    return value.canConvert(qMetaTypeId<boost::any>());
}

// False where the cell's property throws on reading, which painting the cell warns of.
bool value_of(const QModelIndex& index, QVariant& value) {
    try {
        value = index.data(ValueRole);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

SortFilterModel::SortFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

bool SortFilterModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
    if (!row_filter) {
        return QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent);
    }
    const auto key = table_of(sourceModel()).index_to_key(sourceModel()->index(source_row, 0, source_parent));
    if (!key) {
        smartassert::makeSmartAssert("key")
            .setFileContext("properties\\qt\\src\\nextgen\\table_view_impl", 58)
            .debug("");
        return QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent);
    }
    return row_filter(*key);
}

bool SortFilterModel::filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const {
    if (!column_filter) {
        return QSortFilterProxyModel::filterAcceptsColumn(source_column, source_parent);
    }
    return column_filter(
        table_of(sourceModel()).column_property_name(sourceModel()->index(0, source_column, source_parent)));
}

bool SortFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!left.isValid() || !right.isValid() || left.column() != right.column()) {
        return QSortFilterProxyModel::lessThan(left, right);
    }
    const Column& column = table_of(sourceModel()).column_property(left);
    QVariant left_value;
    QVariant right_value;
    const bool left_read = value_of(left, left_value);
    const bool right_read = value_of(right, right_value);
    if (!left_read || !right_read) {
        return !left_read && right_read;  // cells that cannot be read come first, equal among themselves
    }
    if (column.property && column.property->is_less && holds_any(left_value) && holds_any(right_value)) {
        return column.property->is_less(variant_value<boost::any>(left_value), variant_value<boost::any>(right_value));
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

}  // namespace qvx::properties::nextGen::detail
