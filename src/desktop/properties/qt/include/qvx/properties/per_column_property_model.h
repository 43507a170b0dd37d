#pragma once
// The table model that programs derive from to show their own objects in the classic table view: the
// derived class says which rows exist and which object each row shows, the model gives each column one
// property and reads, formats and writes its cells through it.

#include <qvx/editors/validator_factory.h>
#include <qvx/properties/data_model_signals.h>
#include <qvx/properties/property.h>

#include <QAbstractItemModel>
#include <boost/optional.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace qvx::properties {

struct PerColumnPropertyModel : QAbstractItemModel {
    /// An empty `validator_factory` is replaced by a default factory of the model's own.
    PerColumnPropertyModel(const std::shared_ptr<DataModelSignals>& data_signals,
                           const std::shared_ptr<qt::DefaultValidatorFactory>& validator_factory);
    ~PerColumnPropertyModel() override;

    /// The key of the object that the index's row shows; false when the row shows none.
    virtual bool key_for_index(const QModelIndex& index, ObjectKey& key) const = 0;
    /// An index of the object's row; false when the object has no row.
    virtual bool index_for_key(const ObjectKey& key, QModelIndex& index) const = 0;

    /// Binds `column` to the property, growing the columns as needed. Views are not told: set the columns
    /// before the model is shown. A negative column is reported as a debug assertion and changes nothing.
    void setProperty(int column, Property&& property);
    void setProperty(int column, std::shared_ptr<Property> property);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    boost::optional<ObjectKey> index_to_key(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    struct Cell {
        ObjectKey key;
        Property* property;
    };
    /// The object and property of a valid index whose row shows an object and whose column has a property.
    std::optional<Cell> cell_at(const QModelIndex& index) const;
    Property* property_at(int column) const;
    QVariant display_text(const Cell& cell) const;

    std::vector<std::shared_ptr<Property>> columns;  ///< empty where no property was set
    std::shared_ptr<qt::DefaultValidatorFactory> validator_factory;
    std::shared_ptr<DataModelSignals> data_signals;
};

}  // namespace qvx::properties
