#pragma once
// Conversions between UTF-8 and the encodings of files written by older programs: the Unicode forms a byte-order
// mark names, and Windows-1252.

#include <optional>
#include <string>
#include <string_view>

#include "qvx/q/utf8.h"

namespace qvx::q {

/// The Unicode forms a file names by its byte-order mark.
enum class UnicodeForm { utf8, utf16le, utf16be, utf32le, utf32be };

/// The form whose byte-order mark starts `bytes`; none without a mark. FF FE 00 00 is taken as UTF-32LE, whose
/// mark begins as UTF-16LE's does.
std::optional<UnicodeForm> marked_form(std::string_view bytes);

/// The byte-order mark of `form`.
std::string_view byte_order_mark(UnicodeForm form);

/// The UTF-8 text of `bytes` in `form`, without their mark; unpaired surrogates, code points beyond U+10FFFF and
/// a cut-short last unit become U+FFFD.
std::string utf8_of_unicode(std::string_view bytes, UnicodeForm form);

/// The bytes of a UTF-8 text in `form`, without a mark; malformed bytes become U+FFFD.
std::string unicode_of_utf8(std::string_view text, UnicodeForm form);

/// The UTF-8 text of Windows-1252 bytes; the five bytes the code page leaves undefined stand for themselves.
std::string utf8_of_windows1252(std::string_view bytes);

/// The Windows-1252 bytes of a UTF-8 text; none when a character has no byte in the code page.
std::optional<std::string> windows1252_of_utf8(std::string_view text);

}  // namespace qvx::q
