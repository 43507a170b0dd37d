#pragma once
// Conversions between UTF-8 and the encodings of files written by older programs: UTF-16LE and Windows-1252.

#include <optional>
#include <string>
#include <string_view>

#include "qvx/q/utf8.h"

namespace qvx::q {

/// The UTF-16LE bytes of a UTF-8 text; malformed bytes become U+FFFD.
std::string utf16le_of_utf8(std::string_view text);

/// The UTF-8 text of Windows-1252 bytes; the five bytes the code page leaves undefined stand for themselves.
std::string utf8_of_windows1252(std::string_view bytes);

/// The Windows-1252 bytes of a UTF-8 text; none when a character has no byte in the code page.
std::optional<std::string> windows1252_of_utf8(std::string_view text);

}  // namespace qvx::q
