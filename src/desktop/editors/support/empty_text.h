#pragma once

// How the number and quantity validators read an empty text.

#include <QString>

#include <boost/any.hpp>
#include <optional>

namespace qvx::qt::detail {

/// The reading of an empty text: no value when empty values are allowed, else `zero` when an empty text is
/// zero; both accept it. Nothing for a text that is not empty or where neither rule holds.
template <class Zero>
std::optional<bool> read_empty_text(const QString& text, boost::any& value, bool emptyValueAllowed, bool emptyIsZero,
                                    const Zero& zero) {
    if (!text.isEmpty() || !(emptyValueAllowed || emptyIsZero)) {
        return std::nullopt;
    }
    value = emptyValueAllowed ? boost::any() : boost::any(zero);
    return true;
}

}  // namespace qvx::qt::detail
