#pragma once

// What the flat functions share: arrays of rows handed on as their first value, and texts that a routine
// filled blank-padded handed back as C strings.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "qvx/q/utf8.h"

namespace qvx::geo::flat {

/// The first value of an array of rows, or null for none.
template <class Real, std::size_t N>
Real* values_of(Real (*rows)[N]) {
    return rows ? rows[0] : nullptr;
}

/// Ends the `length` characters of `text` (blank-padded) at the last non-blank: the last character and every
/// blank before it become zero characters, and so do the first bytes of a UTF-8 character whose last byte the
/// ending zero took. Nothing for a null text or a length below 1.
inline void end_text(char* text, int length) {
    if (!text || length < 1) {
        return;
    }
    const auto room = static_cast<std::size_t>(length - 1);
    text[room] = '\0';
    const std::size_t whole = q::without_cut_character(std::string_view(text, room));
    std::fill(text + whole, text + room, '\0');
    for (auto index = static_cast<std::ptrdiff_t>(whole) - 1; index >= 0 && text[index] == ' '; --index) {
        text[index] = '\0';
    }
}

}  // namespace qvx::geo::flat
