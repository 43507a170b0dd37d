#pragma once

// How the factories read the keys of a description or hint tree.

#include <qvx/property_tree/ptree.h>

#include <boost/any.hpp>
#include <optional>
#include <string>

namespace qvx::qt::detail {

/// The value of the key at `path`, when the tree has it. A key that holds anything but a T (an empty value
/// included) throws boost::bad_any_cast.
template <class T>
std::optional<T> read_key(const property_tree::ptree& tree, const std::string& path) {
    const auto node = tree.get_child_optional(path);
    if (!node) {
        return std::nullopt;
    }
    return boost::any_cast<T>(node->data());
}

}  // namespace qvx::qt::detail
