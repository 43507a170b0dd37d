/*
 * Converts text between UTF-8 and UTF-16, putting U+FFFD in place of sequences it rejects instead
 * of reporting an error. The UTF-8 side decodes through next_code_point, which moves the caller's
 * index, while the UTF-16 side joins surrogate pairs and encodes in one loop. No state is kept
 * between calls.
 */
#include <string>
#include <string_view>

#include "bond/protocol/simple_json.h"

namespace bond {

namespace {
constexpr char32_t replacement = 0xFFFD;

// The code point at `text[i]`, advancing `i`; a broken sequence gives U+FFFD and one byte.
char32_t next_code_point(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The caller guarantees i < text.size(). Length 0 means a stray continuation byte or an
    // impossible lead; the second test keeps the loop below from reading past the end.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return lead < 0x80 ? lead : replacement;
    }
    // The mask keeps the payload bits of the lead. For E2 82 AC the length is 3, the mask 0x0F and
    // the lead gives 2; the loop then makes 0x82 and finally 0x20AC.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return replacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += length;
    return code > 0x10FFFF ? replacement : code;
}
}  // namespace

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string result;
    // One to three bytes become one unit and four become two, so this room is enough.
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t code = next_code_point(text, i);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
            result.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
    }
    return result;
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // The increment consumes the low surrogate, so the loop does not meet it again as an
            // unpaired one.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xD800 && code < 0xE000) {
            code = replacement;
        }
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

}  // namespace bond
