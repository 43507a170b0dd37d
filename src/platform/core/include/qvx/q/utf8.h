#pragma once
// Reading and writing UTF-8 a character at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx::q {

/// What stands for a character that cannot be read or written.
inline constexpr char32_t replacement_character = 0xFFFD;

/// Whether `value` is a Unicode scalar value: a code point that is no surrogate.
constexpr bool is_scalar_value(std::int64_t value) {
    return value >= 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

/// One character of a UTF-8 text.
struct Utf8Character {
    char32_t code_point;
    std::size_t length;  ///< bytes it takes; 1 for a byte that begins no valid sequence
    bool valid;          ///< false for such a byte, whose code point is then the replacement character
};

/// The character whose UTF-8 form begins at `text[at]` (`at` below the text's size). A byte that begins no
/// sequence, a sequence cut short, an overlong form or an encoded surrogate is not valid and takes one byte.
Utf8Character utf8_character_at(std::string_view text, std::size_t at);

/// The length of `text` without a last character whose bytes its end cut short, as the end of a fixed-length
/// field, a record or a NUL leaves it. A last sequence that is whole but not valid, one that no further bytes
/// could make valid, or a byte that begins no sequence, was not cut and stays.
std::size_t without_cut_character(std::string_view text);

/// The byte index at or before `at` where the UTF-8 `text` can be cut without parting a character as the reader
/// sees it: a letter from its combining marks, an emoji from its skin tone or from the emoji joined to it, the two
/// letters of a flag, the bytes of one code point. `at` itself where it parts none, the text's size beyond it, and 0
/// where no place before it does.
std::size_t whole_character_cut(std::string_view text, std::size_t at);

/// Appends the UTF-8 form of one scalar value.
void append_utf8(std::string& text, char32_t code);

}  // namespace qvx::q
