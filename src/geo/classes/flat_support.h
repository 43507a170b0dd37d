#pragma once

// What the flat functions share: arrays of rows handed on as their first value, and texts that a routine
// filled blank-padded handed back as C strings.

#include <cstddef>

namespace qvx::geo::flat {

/// The first value of an array of rows, or null for none.
template <class Real, std::size_t N>
Real* values_of(Real (*rows)[N]) {
    return rows ? rows[0] : nullptr;
}

/// Ends the `length` characters of `text` (blank-padded) at the last non-blank: the last character and every
/// blank before it become zero characters. Nothing for a null text or a length below 1.
inline void end_text(char* text, int length) {
    if (!text || length < 1) {
        return;
    }
    text[length - 1] = '\0';
    for (int index = length - 2; index >= 0 && text[index] == ' '; --index) {
        text[index] = '\0';
    }
}

}  // namespace qvx::geo::flat
