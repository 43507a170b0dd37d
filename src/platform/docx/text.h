#pragma once
// UTF-8 and the text that XML can hold.

#include <string>
#include <string_view>

namespace quorvex::docx {

/// Code points of UTF-8 text; an invalid sequence reads as U+FFFD.
std::u32string decode_utf8(std::string_view text);
/// UTF-8 of code points; a surrogate or a value beyond U+10FFFF is written as U+FFFD.
std::string encode_utf8(std::u32string_view text);

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

/// True for the characters XML 1.0 can hold (tab, line feed and carriage return included).
bool is_xml_character(char32_t c);

}  // namespace quorvex::docx
