#pragma once
// The item model of the nextGen table: one row per object of the container model, one column per property
// of the inspector context. Cells are read, formatted, parsed and written through the properties; the model
// keeps no values, only the row order, which follows the data model's change signals.

#include <qvx/container/model.h>
#include <qvx/editors/validator.h>
#include <qvx/properties/context.h>

#include <QAbstractItemModel>
#include <bitset>
#include <boost/optional.hpp>
#include <boost/signals2/connection.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvx::properties::nextGen {

/// One column: its property and its header texts.
struct Column {
    std::shared_ptr<Property> property;
    QString header_text;
    QString header_tip;
};

/// The key-based operations that the table view, its proxy and its commands use.
class QtTableModelBase : public QAbstractItemModel {
  public:
    using QAbstractItemModel::QAbstractItemModel;

    /// The object of the index's row; the column is not looked at.
    virtual boost::optional<ObjectKey> index_to_key(const QModelIndex& index) const = 0;
    virtual boost::optional<ObjectKey> row_to_key(int row) const = 0;
    /// Column 0 of the object's row.
    virtual boost::optional<QModelIndex> key_to_index(const ObjectKey& key) const = 0;
    /// The `name` of the column's property; an empty string for a column outside the table.
    virtual const std::string& column_property_name(const QModelIndex& index) const = 0;
    /// Throws std::out_of_range for a column outside the table.
    virtual const Column& column_property(const QModelIndex& index) const = 0;
    /// Read-only cells are shown disabled; direct writes through setData still go through.
    virtual void set_read_only(bool read_only) = 0;
    virtual bool is_read_only() const = 0;
    /// The column of that very property, or -1.
    virtual int column_of(const std::shared_ptr<Property>& property) const = 0;
};

class QtTableModel : public QtTableModelBase {
  public:
    /// Rows appear only through `object_added`; `objects` says where an added object goes.
    QtTableModel(std::shared_ptr<InspectorContext> context, std::shared_ptr<container::model::Model> objects);
    ~QtTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

    boost::optional<ObjectKey> index_to_key(const QModelIndex& index) const override;
    boost::optional<ObjectKey> row_to_key(int row) const override;
    boost::optional<QModelIndex> key_to_index(const ObjectKey& key) const override;
    const std::string& column_property_name(const QModelIndex& index) const override;
    const Column& column_property(const QModelIndex& index) const override;
    void set_read_only(bool read_only) override;
    bool is_read_only() const override;
    int column_of(const std::shared_ptr<Property>& property) const override;

  private:
    /// Orders pointers to keys by the keys they point to.
    struct KeyOrder {
        bool operator()(const ObjectKey* a, const ObjectKey* b) const { return *a < *b; }
    };

    struct Cell {
        ObjectKey key;
        Property& property;
    };
    std::optional<Cell> cell_at(const QModelIndex& index) const;
    std::unique_ptr<qt::IValidator> validator_for(const Cell& cell) const;
    QVariant formatted(const Cell& cell, std::bitset<32> flags) const;
    QVariant alignment(const Cell& cell) const;
    QVariant check_state(const Cell& cell) const;
    bool cell_read_only(const Cell& cell) const;
    static bool readable(const Cell& cell, boost::any& value);
    bool write_check_state(const Cell& cell, const QVariant& value);
    bool write_value(const QModelIndex& index, const Cell& cell, const QVariant& value);
    bool write_text(const QModelIndex& index, const Cell& cell, const QVariant& value);

    void on_object_added(const ObjectKey& key, const container::model::Model& objects);
    void on_object_changed(const ObjectKey& key);
    void on_objects_about_to_be_removed(const std::vector<ObjectKey>& keys);
    void on_objects_removed(const std::vector<ObjectKey>& keys);
    void remove_rows_of(const std::vector<ObjectKey>& keys);
    int insertion_row(const ObjectKey& key, const container::model::Model& objects) const;
    void insert_row(int row, const ObjectKey& key);
    using RowMap = std::map<const ObjectKey*, int, KeyOrder>;
    void forget_row_map();
    const RowMap& row_map() const;
    std::optional<int> row_of_key(const ObjectKey& key) const;

    std::shared_ptr<InspectorContext> context;
    std::vector<Column> columns;
    /// The objects in row order; held by pointer, so that rows move cheaply and `row_of` can point at them.
    std::vector<std::unique_ptr<const ObjectKey>> rows;
    bool read_only = false;
    boost::signals2::connection changed_connection;
    std::vector<boost::signals2::scoped_connection> connections;
    /// The row of each key of `rows`. Emptied when rows move, and rebuilt at the next lookup.
    mutable RowMap row_of;
    mutable bool rows_changed = false;
    /// The keys of the last removal announced, whose rows went then; emptied when a row comes.
    std::vector<ObjectKey> removed_ahead;
    /// The entry of the last key looked up, or the end.
    mutable RowMap::const_iterator last_found = row_of.end();
};

}  // namespace qvx::properties::nextGen
