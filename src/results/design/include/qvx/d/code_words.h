#pragma once

// Code words: four characters in one 32-bit word, the first in the lowest byte, blank-padded; `chars_word` and
// `word_chars` of qvx/d/design_code.h convert them.

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx::d {

/// `code` blank-padded or cut to four characters.
std::string code_text(std::string_view code);

/// The code word of four blanks.
inline constexpr std::int32_t blank_code = 0x20202020;

}  // namespace qvx::d
