/*
 * Turns raw UTF-16 or UTF-32 bytes of either byte order into code points, and writes code points
 * as UTF-32. Both decoders read to the end whatever they meet: each damaged unit adds one
 * replacement character and one to the count in DecodedUnits.
 */
#include "qvx/q/unicode_units.h"

#include "qvx/q/utf8.h"

namespace qvx::q {
namespace {

// The caller makes sure that `size` bytes remain at `at`. Bytes are taken from the most
// significant down, so AC 20 read as little-endian gives 0x20AC.
char32_t unit_at(std::string_view bytes, std::size_t at, std::size_t size, bool big_endian) {
    char32_t unit = 0;
    for (std::size_t byte = 0; byte < size; ++byte) {
        const std::size_t from = big_endian ? byte : size - 1 - byte;
        unit = (unit << 8) | static_cast<unsigned char>(bytes[at + from]);
    }
    return unit;
}

bool is_high_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

void add_damaged(DecodedUnits& text) {
    text.characters += replacement_character;
    ++text.damaged;
}

void add(DecodedUnits& text, char32_t unit) {
    if (is_scalar_value(unit))
        text.characters += unit;
    else
        add_damaged(text);
}

}  // namespace

DecodedUnits decode_utf16(std::string_view bytes, bool big_endian) {
    constexpr std::size_t size = 2;
    DecodedUnits text;
    text.characters.reserve(bytes.size() / size + 1);
    std::size_t at = 0;
    for (; at + size <= bytes.size(); at += size) {
        const char32_t unit = unit_at(bytes, at, size, big_endian);
        // A pair cut inside its second unit is one damaged unit, read as a cut last unit is.
        if (is_high_surrogate(unit) && at + size < bytes.size() && bytes.size() < at + 2 * size)
            break;
        // If the next unit is no low surrogate, only this one is damaged; the next is then read on
        // its own.
        if (is_high_surrogate(unit) && at + 2 * size <= bytes.size()) {
            const char32_t low = unit_at(bytes, at + size, size, big_endian);
            if (is_low_surrogate(low)) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
                text.characters += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                // Steps over the low surrogate; the loop's own step passes the high one.
                at += size;
                continue;
            }
        }
        add(text, unit);
    }
    // Bytes left over, be it one odd byte or the three of a cut pair, count as one damaged unit.
    if (at < bytes.size())
        add_damaged(text);
    return text;
}

// UTF-32 has no pairs, so a surrogate value is damaged even when its partner follows.
DecodedUnits decode_utf32(std::string_view bytes, bool big_endian) {
    constexpr std::size_t size = 4;
    DecodedUnits text;
    text.characters.reserve(bytes.size() / size + 1);
    std::size_t at = 0;
    for (; at + size <= bytes.size(); at += size)
        add(text, unit_at(bytes, at, size, big_endian));
    if (at < bytes.size())
        add_damaged(text);
    return text;
}

// Appends exactly four bytes and does not check `code`: U+20AC becomes 00 00 20 AC in big-endian
// order.
void append_utf32(std::string& bytes, char32_t code, bool big_endian) {
    for (std::size_t byte = 0; byte < 4; ++byte) {
        const std::size_t shift = 8 * (big_endian ? 3 - byte : byte);
        bytes += static_cast<char>((code >> shift) & 0xFF);
    }
}

}  // namespace qvx::q
