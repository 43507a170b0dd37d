// The orders of cell values.

#include "views/value_order.h"

#include <cstdint>
#include <optional>

namespace qvx::dbo::views {

// Walks the characters from the lowest byte up, since that byte holds the first one. 0x20202042
// against 0x20204241 gives 1 at the first byte (0x42 over 0x41), though as an integer the first
// word is the smaller.
int detail::compare_words(std::int32_t a, std::int32_t b) {
    const auto bits_a = static_cast<std::uint32_t>(a);
    const auto bits_b = static_cast<std::uint32_t>(b);
    for (int byte = 0; byte < 3; ++byte) {
        const int order = three_way((bits_a >> (8 * byte)) & 0xff, (bits_b >> (8 * byte)) & 0xff);
        if (order != 0) {
            return order;
        }
    }
    return three_way(static_cast<std::int8_t>(bits_a >> 24), static_cast<std::int8_t>(bits_b >> 24));
}

namespace {

using detail::blank_word;
using detail::compare_floats;
using detail::compare_words;
using detail::three_way;

/// Undefined after everything; none when neither is undefined.
std::optional<int> undefined_order(const dboReadVal& a, const dboReadVal& b) {
    if (a.is_undefined()) return 1;
    if (b.is_undefined()) return -1;
    return std::nullopt;
}

}  // namespace

int compare_for_sort(const dboReadVal& a, const dboReadVal& b, int kind) {
    // Must come before the test for undefined: undefined_order answers 1 whenever a is undefined,
    // so two undefined cells of the same bits would each sort after the other.
    if (a.integer() == b.integer()) {
        return 0;
    }
    if (const auto order = undefined_order(a, b)) {
        return *order;
    }
    if (kind == 0) {
        return three_way(a.integer(), b.integer());
    }
    if (kind == -20) {
        const bool word_a = a.integer() >= blank_word;
        const bool word_b = b.integer() >= blank_word;
        // Numbers go before words here, the reverse of compare_defined.
        if (word_a != word_b) {
            return word_a ? 1 : -1;
        }
        return word_a ? compare_words(a.integer(), b.integer()) : three_way(a.integer(), b.integer());
    }
    // 0.0 and -0.0 differ in their bits and so get this far; compare_floats makes them equal.
    return compare_floats(a.real(), b.real());
}

int compare_texts(std::string_view a, std::string_view b) {
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace qvx::dbo::views
