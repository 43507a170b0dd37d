#pragma once
// Which properties a selection of objects has in common, their common value and whether they may be
// edited. No Qt: the inspector widget calls it on every refresh.

#include <qvx/assert/smart_assert.h>
#include <qvx/properties/property.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvx::properties {

/// One property as the whole selection shows it.
struct InspectedProperty {
    std::string display_name;
    std::string category;
    property_tree::ptree meta;  ///< taken when the first key is merged
    boost::any value;           ///< the first object's value; empty when `varies`
    bool varies = false;        ///< some object's value differs from the first object's
    bool read_only = false;
    std::shared_ptr<Property> property;
    std::size_t count = 0;  ///< keys merged; equals the number of selected keys in every result
};

class Inspector {
  public:
    explicit Inspector(std::shared_ptr<Properties> properties) : properties_(std::move(properties)) {}

    /// The properties that every key has, or whose values differed before a key without them was reached
    /// (from the moment values differ, later objects are not read), in collection order. Empty for no keys.
    /// Two or more keys on a property without `is_equal` report an assertion and throw
    /// std::bad_function_call. Exceptions of the property functions pass through.
    std::vector<InspectedProperty> inspect(const std::vector<ObjectKey>& keys) const {
        std::vector<InspectedProperty> result;
        if (keys.empty()) {
            return result;
        }
        for (const auto& property : *properties_) {
            InspectedProperty record;
            for (const auto& key : keys) {
                if (!merge_key(property, key, record)) {
                    break;
                }
            }
            if (record.count == keys.size()) {
                result.push_back(std::move(record));
            }
        }
        return result;
    }

    /// Merges one object into `record`; false when the object does not have the property.
    static bool merge_key(const std::shared_ptr<Property>& property, const ObjectKey& key, InspectedProperty& record) {
        const Property& p = *property;
        if (record.count == 0) {
            start_record(property, key, record);
        } else if (!record.read_only && p.is_read_only) {
            record.read_only = p.is_read_only(key);
        }
        if (!record.varies) {
            boost::any value;
            if (!p.get_value(key, value)) {
                return false;
            }
            if (record.count == 0) {
                record.value = std::move(value);
            } else if (!equal(p, value, record.value)) {
                record.varies = true;
                record.value = boost::any();
            }
        }
        ++record.count;
        return true;
    }

  private:
    // The first object gives the record its texts, its meta tree and whether it starts read-only.
    static void start_record(const std::shared_ptr<Property>& property, const ObjectKey& key,
                             InspectedProperty& record) {
        const Property& p = *property;
        record.meta = p.meta;
        record.display_name = p.display_name;
        record.category = p.category;
        // With an is_read_only, an empty set_value still makes the property read-only: nothing could write the
        // value.
        record.read_only = !p.set_value || (p.is_read_only && p.is_read_only(key));
        record.property = property;
    }

    static bool equal(const Property& p, const boost::any& value, const boost::any& first) {
        if (!p.is_equal) {
            smartassert::makeSmartAssert("p.is_equal").setFileContext("properties/core/inc/inspector", 78).debug("");
        }
        return p.is_equal(value, first);
    }

    std::shared_ptr<Properties> properties_;
};

}  // namespace qvx::properties
