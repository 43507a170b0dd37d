#include "text_encodings.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qvx::q {
namespace {

/// The characters of bytes 0x80 to 0x9F; the undefined ones map to themselves, as the system's own tables do.
constexpr std::array<char32_t, 32> windows1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

/// The next code point of a UTF-8 text, advancing `at`; U+FFFD for a malformed sequence (one byte taken).
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const Utf8Character character = utf8_character_at(text, at);
    at += character.length;
    return character.code_point;
}

void append_utf16le_unit(std::string& bytes, char32_t unit) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
}

}  // namespace

std::string utf16le_of_utf8(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = next_code_point(text, at);
        if (code >= 0x10000) {
            append_utf16le_unit(bytes, 0xD800 + ((code - 0x10000) >> 10));
            append_utf16le_unit(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            append_utf16le_unit(bytes, code);
        }
    }
    return bytes;
}

std::string utf8_of_windows1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        append_utf8(text, value >= 0x80 && value < 0xA0 ? windows1252_high[value - 0x80] : value);
    }
    return text;
}

std::optional<std::string> windows1252_of_utf8(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = next_code_point(text, at);
        if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
            bytes += static_cast<char>(code);
            continue;
        }
        const auto* found = std::ranges::find(windows1252_high, code);
        if (found == windows1252_high.end()) {
            return std::nullopt;
        }
        bytes += static_cast<char>(0x80 + (found - windows1252_high.begin()));
    }
    return bytes;
}

}  // namespace qvx::q
