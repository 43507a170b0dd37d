#pragma once
// Reading and writing UTF-16 and UTF-32, which older programs and other editors use for settings and lists.

#include <cstddef>
#include <string>
#include <string_view>

namespace qvx::q {

/// The characters of UTF-16 or UTF-32 bytes, and how many of their units were damaged.
struct DecodedUnits {
    std::u32string characters;  ///< scalar values only
    std::size_t damaged = 0;    ///< units that were no character, and a last unit cut short
};

/// The characters of UTF-16 `bytes` (without a byte-order mark) in the given byte order. A surrogate that is not
/// half of a pair becomes U+FFFD, and so does an odd last byte (with the first half of a pair before it, if any),
/// as a decoder replacing damage reads them; each counts in `damaged`.
DecodedUnits decode_utf16(std::string_view bytes, bool big_endian);

/// The characters of UTF-32 `bytes` (without a byte-order mark) in the given byte order. A unit that is no
/// character (a surrogate, or beyond U+10FFFF) becomes U+FFFD, and so do the one to three bytes of a last unit
/// cut short, as a decoder replacing damage reads them; each counts in `damaged`.
DecodedUnits decode_utf32(std::string_view bytes, bool big_endian);

/// Appends the four bytes of `code` in the given byte order.
void append_utf32(std::string& bytes, char32_t code, bool big_endian);

}  // namespace qvx::q
