#pragma once
// Telling the characters of a UTF-8 text apart: for the JSON writer, which refuses a text that is no UTF-8, and the
// report browser, which reads other bytes as single characters.

#include <cstddef>
#include <string_view>

namespace qvx::text {

/// The length of the UTF-8 character at the start of `text`, or 0 when it starts with no whole, shortest
/// encoding of a Unicode scalar value (or is empty).
inline std::size_t utf8_length(std::string_view text) {
    if (text.empty())
        return 0;
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t at = 2; at < length; ++at) {
        if (byte(at) < 0x80 || byte(at) > 0xBF)
            return 0;
    }
    return length;
}

}  // namespace qvx::text
