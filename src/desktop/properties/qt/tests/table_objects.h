/*
 * Rows and values are kept apart: `rows` ties a row number to an object id in both directions,
 * while int_property reads and writes a map of values by id. A row's position can thus change
 * without touching its values. Each property refers to the caller's map, which must outlive it.
 */
#pragma once
// A program's objects as the classic table shows them: numbered objects with an int "length" and a
// "width", one row per object in the order of `rows`.

#include <qvx/editors/validator_factory.h>
#include <qvx/properties/per_column_property_model.h>

#include <map>
#include <typeindex>
#include <vector>

namespace qvx::properties::testing {

struct ObjectRows : PerColumnPropertyModel {
    std::vector<int> rows;
    std::map<int, int> length;

    ObjectRows(const std::shared_ptr<DataModelSignals>& data_signals,
               const std::shared_ptr<qt::DefaultValidatorFactory>& validators, std::map<int, int> lengths)
        : PerColumnPropertyModel(data_signals, validators), length(std::move(lengths)) {
        // Reads the member, as `lengths` has been moved from. The map iterates by ascending id, so
        // ids 1 to 4 start in rows 0 to 3.
        for (const auto& [id, value] : length) {
            rows.push_back(id);
        }
    }

    int rowCount(const QModelIndex& = QModelIndex()) const override { return static_cast<int>(rows.size()); }

    bool key_for_index(const QModelIndex& index, ObjectKey& key) const override {
        if (index.row() < 0 || index.row() >= rowCount()) {
            return false;
        }
        key = rows[static_cast<std::size_t>(index.row())];
        return true;
    }

    bool index_for_key(const ObjectKey& key, QModelIndex& index) const override {
        // A key of another type yields null and counts as not found, leaving `index` untouched.
        const int* id = key_value<int>(key);
        const auto found = id ? std::find(rows.begin(), rows.end(), *id) : rows.end();
        if (found == rows.end()) {
            return false;
        }
        index = this->index(static_cast<int>(found - rows.begin()), 1);
        return true;
    }

    void add(int id, int value) {
        // Announced before `rows` grows: with four rows, the new one is row 4. The length is
        // stored before endInsertRows, when views may first read it.
        beginInsertRows(QModelIndex(), rowCount(), rowCount());
        rows.push_back(id);
        length[id] = value;
        endInsertRows();
    }
};

/// An int property formatted by the factory's default int validator.
inline Property int_property(const std::string& display_name, std::map<int, int>& values) {
    Property p;
    p.display_name = display_name;
    p.get_value = [&values](const ObjectKey& key, boost::any& value) {
        const auto found = values.find(*key_value<int>(key));
        // An object may have a row but no value here.
        if (found == values.end()) {
            return false;
        }
        value = found->second;
        return true;
    };
    p.set_value = [&values](const ObjectKey& key, const boost::any& value) {
        // Throws on a value that is no int, before the map changes.
        const int v = boost::any_cast<int>(value);
        values[*key_value<int>(key)] = v;
        return v >= 0;
    };
    p.meta.put("validator.kind", boost::any(qt::ValidatorKey(std::type_index(typeid(int)), "")));
    return p;
}

}  // namespace qvx::properties::testing
