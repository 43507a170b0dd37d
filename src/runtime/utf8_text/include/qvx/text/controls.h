#pragma once
// Texts from outside (file names, values, messages) written on a line of a report or a log without a character
// that could end the line, move the cursor or send a terminal a command.

#include <cstddef>
#include <string>
#include <string_view>

#include "qvx/text/utf8.h"

namespace qvx::text {

/// `text` (UTF-8) with every control character written as an escape: "\n", "\r", "\t", "\xHH" for the other
/// control characters below 32 and 127, "\uHHHH" for U+0080 to U+009F and the line and paragraph separators
/// U+2028 and U+2029, and "\xHH" for each byte that starts no UTF-8 character. Everything else, a backslash among
/// it, stays as it is.
inline std::string with_controls_escaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    const auto byte_at = [text](std::size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
    };
    const auto add_code = [&escaped](const char* prefix, unsigned code, int digits) {
        constexpr char hex_digits[] = "0123456789abcdef";
        escaped += prefix;
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            escaped += hex_digits[(code >> shift) & 0xfu];
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned byte = byte_at(at);
        if (byte == '\n') {
            escaped += "\\n";
        } else if (byte == '\r') {
            escaped += "\\r";
        } else if (byte == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            add_code("\\x", byte, 2);
        } else if (byte == 0xc2 && byte_at(at + 1) >= 0x80 && byte_at(at + 1) <= 0x9f) {  // U+0080 to U+009F
            add_code("\\u", byte_at(at + 1), 4);
            at += 1;
        } else if (byte == 0xe2 && byte_at(at + 1) == 0x80 && (byte_at(at + 2) == 0xa8 || byte_at(at + 2) == 0xa9)) {
            add_code("\\u", 0x2000u + byte_at(at + 2) - 0x80u, 4);  // U+2028, U+2029
            at += 2;
        } else if (const std::size_t length = byte < 0x80 ? 1 : utf8_length(text.substr(at)); length == 0) {
            add_code("\\x", byte, 2);  // a byte of another encoding
        } else {
            escaped += text.substr(at, length);
            at += length - 1;
        }
    }
    return escaped;
}

}  // namespace qvx::text
