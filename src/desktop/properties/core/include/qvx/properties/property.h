#pragma once
// What a view knows of one property of the application's objects: functions that read and write it for
// any object, given the object's key, and the texts and hints that show it.

#include <qvx/properties/object_key.h>
#include <qvx/property_tree/ptree.h>

#include <boost/any.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvx::properties {

struct Property {
    /// Reads the property of one object; false when that object has no value for it (nothing is shown).
    std::function<bool(const ObjectKey&, boost::any& value)> get_value;
    /// True when this object's property must not be edited; may be empty.
    std::function<bool(const ObjectKey&)> is_read_only;
    /// Writes the property of one object, true on success; when empty the property is read-only everywhere.
    std::function<bool(const ObjectKey&, const boost::any&)> set_value;
    /// Refreshes `meta` for one object just before a view reads it; may be empty.
    std::function<void(const ObjectKey&, property_tree::ptree&)> update_meta;
    /// Equality of two values; needed as soon as two or more objects are selected.
    std::function<bool(const boost::any&, const boost::any&)> is_equal;
    /// Order of two values for sorting a table column; may be empty (the view's own order applies).
    std::function<bool(const boost::any&, const boost::any&)> is_less;
    std::string display_name;     ///< UTF-8: the inspector row's text, a table column's header
    std::string tool_tip;         ///< UTF-8: of the column header and of the cells
    std::string category;         ///< UTF-8: the inspector group
    std::string name;             ///< identifier tested by the property filters and used in editor kinds
    std::int32_t user_value = 0;  ///< the application's own; never read here
    property_tree::ptree meta;    ///< editor, validator, type and display hints (see below)
};

/// The properties a view shows, in display order.
using Properties = std::vector<std::shared_ptr<Property>>;

/// The value under `path` of a meta tree, when the tree has that key. The value is read by its exact type:
/// one of another type (or an empty one) throws boost::bad_any_cast.
template <typename T>
std::optional<T> meta_value(const property_tree::ptree& meta, const std::string& path) {
    const auto node = meta.get_child_optional(path);
    if (!node) {
        return std::nullopt;
    }
    return boost::any_cast<T>(node->data());
}

/// The meta keys the views read, with the type each value must hold.
namespace meta_key {
inline constexpr const char* editor_kind = "editor.kind";                ///< std::string
inline constexpr const char* editor = "editor";                          ///< subtree for the editor factory
inline constexpr const char* validator = "validator";                    ///< subtree for the validator factory
inline constexpr const char* validator_kind = "validator.kind";          ///< std::pair<std::type_index, std::string>
inline constexpr const char* is_arithmetic = "meta.type.is_arithmetic";  ///< bool
inline constexpr const char* is_unit_quantity = "meta.type.is_unit_quantity";  ///< bool
inline constexpr const char* is_bool = "is_bool";                              ///< bool
inline constexpr const char* is_bool_on_pixmap = "is_bool.on_pixmap";          ///< QPixmap
inline constexpr const char* is_bool_off_pixmap = "is_bool.off_pixmap";        ///< QPixmap
inline constexpr const char* nesting_level = "nesting_level";                  ///< int, 0 when absent
}  // namespace meta_key

}  // namespace qvx::properties
