/*
 * Presents a set of objects as a flat Qt table, reading each cell from its property when a view
 * asks. A request turns its index into a cell, a key with a property, and goes on to that
 * property's get_value or set_value; a written text first passes a validator and then takes the
 * path of a raw value. The meta tree belongs to the property and so serves every row of the
 * column, which is why it is refreshed for the object at hand before it is read. Signals of the
 * data model insert and remove rows. The list of rows is the authority; the map from key to row is
 * derived from it and points into it, so it must be emptied before a row is erased.
 */
#include "next_gen/table_model.h"

#include <qvx/editors/validator_factory.h>
#include <qvx/properties/item_data.h>

#include <algorithm>
#include <boost/signals2/shared_connection_block.hpp>
#include <stdexcept>

#include "cells/cell_text.h"
#include "cells/read_only.h"

namespace qvx::properties::nextGen {

namespace {

constexpr int kRightAligned = Qt::AlignRight | Qt::AlignVCenter;
// Where a validator that cannot be made is reported from.
constexpr detail::ReportPlace kReportPlace{"properties\\qt\\src\\nextgen\\table_model", __LINE__};

// column_property_name returns a reference, so its fallback has to be a string that outlives the
// call.
const std::string& no_name() {
    static const std::string empty;
    return empty;
}

// Afterwards the meta tree describes this one object until the next call for the same property, so
// call it directly before reading the meta. A property without the callback keeps its meta as it
// is.
void update_meta(Property& property, const ObjectKey& key) {
    if (property.update_meta) {
        property.update_meta(key, property.meta);
    }
}

bool meta_flag(const property_tree::ptree& meta, const char* path) {
    return meta_value<bool>(meta, path).value_or(false);
}

// Consecutive rows, ascending, each run as its first and last row.
std::vector<std::pair<int, int>> runs_of(std::vector<int> rows) {
    // Keys arrive in no particular order, and a run is only seen between neighbours. Rows 7, 3, 4
    // are sorted to 3, 4, 7 and give the runs (3, 3) extended to (3, 4), then (7, 7).
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<int, int>> runs;
    for (const int row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row) {
            runs.back().second = row;
        } else {
            runs.emplace_back(row, row);
        }
    }
    return runs;
}

}  // namespace

// The columns are fixed here, one per property in the context's order; only their header texts can
// change later. The slot for added objects holds a share of the container, which keeps it alive as
// long as the connection.
QtTableModel::QtTableModel(std::shared_ptr<InspectorContext> context, std::shared_ptr<container::model::Model> objects)
    : context(std::move(context)) {
    for (const auto& property : *this->context->properties) {
        columns.push_back(Column{property, QString::fromStdString(property->display_name),
                                 QString::fromStdString(property->tool_tip)});
    }
    DataModelSignals& announcer = *this->context->data_signals;
    connections.emplace_back(announcer.object_added.connect([this, objects](const ObjectKey& key) {
        // The signal may name an object that this container does not hold; such an object gets no
        // row, and insertion_row can count on finding the key.
        if (objects->contains(key)) {
            on_object_added(key, *objects);
        }
    }));
    // Kept as a member besides its scoped copy in the list: the member lets a write block this one
    // slot, the copy disconnects it when the model goes.
    changed_connection = announcer.object_changed.connect([this](const ObjectKey& key) { on_object_changed(key); });
    connections.emplace_back(changed_connection);
    connections.emplace_back(announcer.objects_about_to_be_removed.connect(
        [this](const std::vector<ObjectKey>& keys) { on_objects_about_to_be_removed(keys); }));
    connections.emplace_back(
        announcer.objects_removed.connect([this](const std::vector<ObjectKey>& keys) { on_objects_removed(keys); }));
}

QtTableModel::~QtTableModel() = default;

// Cells have no children, as Qt asks of a table: otherwise each cell would claim the whole table below it.
int QtTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int QtTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
}

// Makes an index without checking the range. Whoever reads through it is covered by cell_at and
// row_to_key, which turn away rows and columns outside the table.
QModelIndex QtTableModel::index(int row, int column, const QModelIndex&) const {
    return createIndex(row, column);
}

QModelIndex QtTableModel::parent(const QModelIndex&) const {
    return {};
}

boost::optional<ObjectKey> QtTableModel::index_to_key(const QModelIndex& index) const {
    return row_to_key(index.row());
}

// Hands out a copy of the key, so the result stays usable after the row is gone. An invalid index
// has row -1 and ends here as none.
boost::optional<ObjectKey> QtTableModel::row_to_key(int row) const {
    if (row < 0 || row >= rowCount()) {
        return boost::none;
    }
    return *rows[static_cast<std::size_t>(row)];
}

boost::optional<QModelIndex> QtTableModel::key_to_index(const ObjectKey& key) const {
    const auto row = row_of_key(key);
    if (!row) {
        return boost::none;
    }
    return index(*row, 0);
}

const std::string& QtTableModel::column_property_name(const QModelIndex& index) const {
    if (index.column() < 0 || index.column() >= columnCount()) {
        return no_name();
    }
    return columns[static_cast<std::size_t>(index.column())].property->name;
}

const Column& QtTableModel::column_property(const QModelIndex& index) const {
    if (index.column() < 0 || index.column() >= columnCount()) {
        throw std::out_of_range("invalid vector<T> subscript");
    }
    return columns[static_cast<std::size_t>(index.column())];
}

void QtTableModel::set_read_only(bool value) {
    read_only = value;
}

bool QtTableModel::is_read_only() const {
    return read_only;
}

// Compares the pointers, not the names: another property object with an equal name is not found.
int QtTableModel::column_of(const std::shared_ptr<Property>& property) const {
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&property](const Column& column) { return column.property == property; });
    return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

// The common gate of data, flags and setData. The cell copies its key but only refers to the
// property, which the column owns, so a cell is meant for use within one call.
std::optional<QtTableModel::Cell> QtTableModel::cell_at(const QModelIndex& index) const {
    if (!index.isValid() || index.column() < 0 || index.column() >= columnCount()) {
        return std::nullopt;
    }
    auto key = index_to_key(index);
    if (!key) {
        return std::nullopt;
    }
    return Cell{std::move(*key), *columns[static_cast<std::size_t>(index.column())].property};
}

// Builds from the meta as it stands; the caller has to run update_meta for the cell's object
// first, as write_text does.
std::unique_ptr<qt::IValidator> QtTableModel::validator_for(const Cell& cell) const {
    return detail::make_validator(*context->validator_factory, cell.property.meta, kReportPlace);
}

// The flags are 0 for the shown text and 1 for the text to edit. The answer is empty when the
// value cannot be had, when the meta names no validator kind, or when no text comes back. An
// exception from get_value goes on to the caller, unlike in readable.
QVariant QtTableModel::formatted(const Cell& cell, std::bitset<32> flags) const {
    update_meta(cell.property, cell.key);
    boost::any value;
    if (!cell.property.get_value(cell.key, value) || !cell.property.meta.get_child_optional(meta_key::validator_kind)) {
        return {};
    }
    const auto text =
        detail::validator_text(*context->validator_factory, cell.property.meta, value, flags, kReportPlace);
    return text ? QVariant(*text) : QVariant();
}

QVariant QtTableModel::alignment(const Cell& cell) const {
    update_meta(cell.property, cell.key);
    const auto& meta = cell.property.meta;
    if (meta_flag(meta, meta_key::is_arithmetic) || meta_flag(meta, meta_key::is_unit_quantity)) {
        return kRightAligned;
    }
    return {};
}

// The type of the value decides, not the meta: anything but a bool has no check state. flags makes
// the same test, so a cell that shows a box is also the one that can be checked.
QVariant QtTableModel::check_state(const Cell& cell) const {
    boost::any value;
    if (!cell.property.get_value(cell.key, value) || value.type() != typeid(bool)) {
        return {};
    }
    return QVariant::fromValue(boost::any_cast<bool>(value) ? Qt::Checked : Qt::Unchecked);
}

QVariant QtTableModel::data(const QModelIndex& index, int role) const {
    const auto cell = cell_at(index);
    if (!cell) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return formatted(*cell, 0);
        case EditTextRole:
            return formatted(*cell, 1);
        case Qt::ToolTipRole:
            return QString::fromStdString(cell->property.tool_tip);
        case Qt::TextAlignmentRole:
            return alignment(*cell);
        case Qt::CheckStateRole:
            return check_state(*cell);
        case ValueRole: {
            boost::any value;
            return cell->property.get_value(cell->key, value) ? to_variant(value) : QVariant();
        }
        case MetaTreeRole:
            // Without the refresh the caller would get the tree as the last object asked about
            // left it.
            update_meta(cell->property, cell->key);
            return to_variant(cell->property.meta);
        default:
            return {};
    }
}

// A value that cannot be read leaves its cell read-only; painting the cell tells the user why.
bool QtTableModel::readable(const Cell& cell, boost::any& value) {
    try {
        return cell.property.get_value(cell.key, value);
    } catch (const std::exception&) {
        return false;
    }
}

bool QtTableModel::cell_read_only(const Cell& cell) const {
    return !cell.property.set_value || read_only || detail::answers_read_only(cell.property, cell.key);
}

Qt::ItemFlags QtTableModel::flags(const QModelIndex& index) const {
    const auto cell = cell_at(index);
    if (!cell) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags base = QAbstractItemModel::flags(index);
    const Qt::ItemFlags read_only_flags = base & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    boost::any value;
    // readable also fills the value, whose type picks the flag below, so it has to run before that
    // test.
    if (cell_read_only(*cell) || !readable(*cell, value)) {
        return read_only_flags;
    }
    // A bool cell is switched by its check box and gets no text editor; every other type is edited
    // as text.
    const Qt::ItemFlag kind = value.type() == typeid(bool) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return base | kind | Qt::ItemIsEnabled;
}

// True only if the property's set_value accepted the value. A property without set_value refuses
// in every role.
bool QtTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const auto cell = cell_at(index);
    if (!cell || !cell->property.set_value) {
        return false;
    }
    switch (role) {
        case Qt::CheckStateRole:
            return write_check_state(*cell, value);
        case ValueRole:
            return write_value(index, *cell, value);
        case EditTextRole:
            return write_text(index, *cell, value);
        default:
            return false;
    }
}

// The model's own writes are not echoed back to it through object_changed.
bool QtTableModel::write_check_state(const Cell& cell, const QVariant& value) {
    // convert changes a variant in place, so it works on a copy. An int 2, Qt::Checked, becomes
    // true and 0, Qt::Unchecked, false.
    QVariant flag = value;
    if (!flag.convert(QMetaType::Bool)) {
        return false;
    }
    const boost::signals2::shared_connection_block block(changed_connection);
    return cell.property.set_value(cell.key, boost::any(flag.toBool()));
}

bool QtTableModel::write_value(const QModelIndex& index, const Cell& cell, const QVariant& value) {
    // Unless the variant already holds a boost::any, it converts to one only through a converter
    // registered with Qt, so the registration comes first.
    register_meta_types();
    QVariant any_value = value;
    if (!any_value.convert(qMetaTypeId<boost::any>())) {
        return false;
    }
    const boost::signals2::shared_connection_block block(changed_connection);
    if (!cell.property.set_value(cell.key, any_value.value<boost::any>())) {
        return false;
    }
    // With the slot for changed objects blocked, nothing else in the model would announce this
    // write, so the cell is announced here.
    emit dataChanged(index, index, {ValueRole});
    return true;
}

bool QtTableModel::write_text(const QModelIndex& index, const Cell& cell, const QVariant& value) {
    QVariant text = value;
    if (!text.convert(QMetaType::QString)) {
        return false;
    }
    // The validator is made from the meta, so the meta has to be this object's before
    // validator_for runs.
    update_meta(cell.property, cell.key);
    const auto validator = validator_for(cell);
    if (!validator) {
        return false;
    }
    // A written text is a finished one: its number is held within the column's range, as the cell shows it.
    boost::any parsed;
    if (!validator->validateWhenFinished(text.toString(), parsed, 1)) {
        return false;
    }
    return setData(index, to_variant(parsed), ValueRole);
}

QVariant QtTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool column = orientation == Qt::Horizontal && section >= 0 && section < columnCount();
    if (role == Qt::ToolTipRole && column) {
        return columns[static_cast<std::size_t>(section)].header_tip;
    }
    // Rows are numbered from 1: section 0 shows "1". The section is not checked against the row
    // count.
    if (role == Qt::DisplayRole && orientation == Qt::Vertical) {
        return QString("%1").arg(section + 1);
    }
    if (role == Qt::DisplayRole && column) {
        return columns[static_cast<std::size_t>(section)].header_text;
    }
    return {};
}

bool QtTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return false;
    }
    // Only the column's own text changes; the property's display name stays.
    columns[static_cast<std::size_t>(section)].header_text = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void QtTableModel::on_object_added(const ObjectKey& key, const container::model::Model& objects) {
    // An object announced twice keeps its one row.
    if (key_to_index(key)) {
        return;
    }
    insert_row(insertion_row(key, objects), key);
}

// After the last row whose object the container holds before this one; objects without a row are passed by.
int QtTableModel::insertion_row(const ObjectKey& key, const container::model::Model& objects) const {
    using container::model::ByKey;
    using container::model::InOrder;
    const auto& in_order = objects.objects.get<InOrder>();
    // Finds the object by key and carries that position over to the container's order, then walks
    // back to the nearest object with a row. With the order A, B, C, D and rows for A and C,
    // adding D stops at C in row 1 and gives 2. If no earlier object has a row, the new one goes
    // to row 0.
    auto position = objects.objects.project<InOrder>(objects.objects.get<ByKey>().find(key));
    while (position != in_order.begin()) {
        --position;
        if (const auto row = key_to_index(position->key)) {
            return row->row() + 1;
        }
    }
    return 0;
}

void QtTableModel::insert_row(int row, const ObjectKey& key) {
    // An object may come back between the announcement of its removal and the removal itself. Were
    // the list kept, on_objects_removed would take its keys as dealt with and leave the new row
    // standing.
    removed_ahead.clear();
    beginInsertRows(QModelIndex(), row, row);
    const auto inserted = rows.insert(rows.begin() + row, std::make_unique<const ObjectKey>(key));
    // A row added at the end moves no other, so a current map just gains one entry. Inserted at
    // row 10 of 1000, it shifts all rows from 10 on, and the whole map is dropped instead. The
    // hint affects speed only; the map still orders the key correctly.
    if (!rows_changed && row + 1 == rowCount()) {
        row_of.emplace_hint(row_of.end(), inserted->get(), row);
    } else {
        forget_row_map();
    }
    endInsertRows();
}

void QtTableModel::on_object_changed(const ObjectKey& key) {
    const auto found = key_to_index(key);
    // The signal names no property, so the whole row is announced, and the empty role list tells
    // Qt that any role may have changed. Without columns there is no last cell to name.
    if (found && columnCount() > 0) {
        emit dataChanged(index(found->row(), 0), index(found->row(), columnCount() - 1), {});
    }
}

// The rows go while their objects can still be read.
void QtTableModel::on_objects_about_to_be_removed(const std::vector<ObjectKey>& keys) {
    remove_rows_of(keys);
    removed_ahead = keys;
}

// Only keys that still have a row are left to drop, which the announced keys cannot have.
void QtTableModel::on_objects_removed(const std::vector<ObjectKey>& keys) {
    if (keys != removed_ahead) {
        remove_rows_of(keys);
    }
    removed_ahead.clear();
}

// Run by run, the last first, each announced on its own.
void QtTableModel::remove_rows_of(const std::vector<ObjectKey>& keys) {
    // All rows are looked up before the first one goes, since each removal would renumber the rows
    // below it.
    std::vector<int> listed;
    for (const ObjectKey& key : keys) {
        if (const auto found = key_to_index(key)) {
            listed.push_back(found->row());
        }
    }
    const auto runs = runs_of(std::move(listed));
    // Going backwards keeps the remaining runs valid: for rows 3, 4 and 7, removing 7 first leaves
    // 3 to 4 where they were.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->second);
        // Has to stand between the announcement and the erase. Slots of rowsAboutToBeRemoved may
        // look up a key and so rebuild the map, which would then point at erased keys.
        forget_row_map();
        rows.erase(rows.begin() + run->first, rows.begin() + run->second + 1);
        endRemoveRows();
    }
}

// The map points into `rows`, so it is emptied before any row goes.
void QtTableModel::forget_row_map() {
    row_of.clear();
    // Clearing the map invalidates its iterators, so the remembered entry must not outlive it.
    last_found = row_of.end();
    rows_changed = true;
}

// Rebuilds only on demand, so several changes without a lookup between them cost one rebuild. It
// relies on forget_row_map having emptied the map, because emplacing leaves an existing entry with
// its old row.
const QtTableModel::RowMap& QtTableModel::row_map() const {
    if (rows_changed) {
        // Rows often follow the keys' order: then each key goes straight to the end.
        for (std::size_t row = 0; row < rows.size(); ++row) {
            row_of.emplace_hint(row_of.end(), rows[row].get(), static_cast<int>(row));
        }
        rows_changed = false;
    }
    return row_of;
}

// Keys are often looked up in their order (a selection, a batch of removals): the entry after the last one
// found is tried before a search.
std::optional<int> QtTableModel::row_of_key(const ObjectKey& key) const {
    const RowMap& map = row_map();
    if (last_found != map.end()) {
        const auto next = std::next(last_found);
        if (next != map.end() && *next->first == key) {
            last_found = next;
            return next->second;
        }
    }
    // The map compares the keys behind the pointers, so the address of the caller's key finds an
    // equal key stored in the rows.
    const auto found = map.find(&key);
    if (found == map.end()) {
        return std::nullopt;
    }
    last_found = found;
    return found->second;
}

}  // namespace qvx::properties::nextGen
