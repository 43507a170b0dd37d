/*
 * Serves a flat table in which a row stands for an object and a column for a property, with each
 * cell worked out on demand. Reading, flags and writing first go through cell_at, which pairs the
 * object's key with the column's property or gives nothing when either is lacking. A read asks the
 * property for its value and hands it out raw or as text made by the validator factory. A write
 * passes the value to the property, then tells the attached views and, where there are any, the
 * shared data signals.
 */
#include <qvx/assert/smart_assert.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/per_column_property_model.h>

#include "cells/cell_text.h"
#include "cells/read_only.h"

namespace qvx::properties {

namespace {
constexpr const char* kSource = "properties/qt/src/per_column_property_model";
}  // namespace

// A null factory is replaced by a default one, so display_text can dereference it unchecked; null
// data signals are kept and setData tests for them.
PerColumnPropertyModel::PerColumnPropertyModel(const std::shared_ptr<DataModelSignals>& data_signals,
                                               const std::shared_ptr<qt::DefaultValidatorFactory>& validator_factory)
    : validator_factory(validator_factory ? validator_factory : std::make_shared<qt::DefaultValidatorFactory>()),
      data_signals(data_signals) {}

PerColumnPropertyModel::~PerColumnPropertyModel() = default;

void PerColumnPropertyModel::setProperty(int column, Property&& property) {
    setProperty(column, std::make_shared<Property>(std::move(property)));
}

void PerColumnPropertyModel::setProperty(int column, std::shared_ptr<Property> property) {
    if (column < 0) {
        smartassert::makeSmartAssert("column >= 0").setFileContext(kSource, __LINE__).debug("no such column");
        return;
    }
    // Columns may be set in any order: setting column 3 of an empty model makes four slots, and 0
    // to 2 stay null yet count as columns.
    const auto slot = static_cast<std::size_t>(column);
    if (columns.size() <= slot) {
        columns.resize(slot + 1);
    }
    columns[slot] = std::move(property);
}

int PerColumnPropertyModel::columnCount(const QModelIndex&) const {
    return static_cast<int>(columns.size());
}

QModelIndex PerColumnPropertyModel::index(int row, int column, const QModelIndex&) const {
    return createIndex(row, column);
}

QModelIndex PerColumnPropertyModel::parent(const QModelIndex&) const {
    return {};
}

boost::optional<ObjectKey> PerColumnPropertyModel::index_to_key(const QModelIndex& index) const {
    ObjectKey key;
    if (!key_for_index(index, key)) {
        return boost::none;
    }
    return key;
}

// Null stands both for a column out of range and for a slot never filled, so callers need one
// test.
Property* PerColumnPropertyModel::property_at(int column) const {
    if (column < 0 || column >= columnCount()) {
        return nullptr;
    }
    return columns[static_cast<std::size_t>(column)].get();
}

std::optional<PerColumnPropertyModel::Cell> PerColumnPropertyModel::cell_at(const QModelIndex& index) const {
    ObjectKey key;
    if (!index.isValid() || !key_for_index(index, key)) {
        return std::nullopt;
    }
    Property* property = property_at(index.column());
    if (!property) {
        return std::nullopt;
    }
    return Cell{std::move(key), property};
}

QVariant PerColumnPropertyModel::display_text(const Cell& cell) const {
    Property& property = *cell.property;
    // The meta tree is shared by the whole column, so it is refreshed for this object before use;
    // otherwise the text could follow the row read before.
    if (property.update_meta) {
        property.update_meta(cell.key, property.meta);
    }
    boost::any value;
    // A property without a validator kind shows no text, though ValueRole still delivers its
    // value.
    if (!property.get_value(cell.key, value) || !property.meta.get_child_optional(meta_key::validator_kind)) {
        return {};
    }
    const auto text = detail::validator_text(*validator_factory, property.meta, value, 0,
                                             {"properties/qt/src/per_column_property_model", __LINE__});
    return text ? QVariant(*text) : QVariant();
}

QVariant PerColumnPropertyModel::data(const QModelIndex& index, int role) const {
    const auto cell = cell_at(index);
    if (!cell) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return display_text(*cell);
        case ValueRole: {
            boost::any value;
            return cell->property->get_value(cell->key, value) ? to_variant(value) : QVariant();
        }
        case MetaTreeRole:
            if (cell->property->update_meta) {
                cell->property->update_meta(cell->key, cell->property->meta);
            }
            return to_variant(cell->property->meta);
        default:
            return {};
    }
}

Qt::ItemFlags PerColumnPropertyModel::flags(const QModelIndex& index) const {
    const auto cell = cell_at(index);
    if (!cell) {
        return Qt::NoItemFlags;
    }
    const Property& property = *cell->property;
    const bool writable = property.set_value && !detail::answers_read_only(property, cell->key);
    const Qt::ItemFlags editable = Qt::ItemIsEditable | Qt::ItemIsEnabled;
    const Qt::ItemFlags base = QAbstractItemModel::flags(index);
    // The default flags of a valid index include enabled, so a cell that cannot be written loses
    // that as well as editable.
    return writable ? base | editable : base & ~editable;
}

QVariant PerColumnPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        return QString("%1").arg(section + 1);
    }
    const Property* property = property_at(section);
    return property ? QVariant(QString::fromStdString(property->display_name)) : QVariant();
}

bool PerColumnPropertyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const auto cell = cell_at(index);
    // Only ValueRole writes; a call with Qt::EditRole is refused.
    if (!cell || role != ValueRole || !cell->property->set_value) {
        return false;
    }
    register_meta_types();
    QVariant any_value = value;
    if (!any_value.convert(qMetaTypeId<boost::any>())) {
        return false;
    }
    // A refusing setter ends the call here, so neither views nor listeners hear of a change that
    // did not happen.
    if (!cell->property->set_value(cell->key, any_value.value<boost::any>())) {
        return false;
    }
    // The empty role list means that any role may have changed, as text, value and meta tree can
    // all depend on the new value.
    emit dataChanged(index, index, {});
    if (data_signals) {
        data_signals->object_changed(cell->key);
    }
    return true;
}

}  // namespace qvx::properties
