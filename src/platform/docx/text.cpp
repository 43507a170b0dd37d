/*
 * Converts between UTF-8, code points and wide strings, and tells which characters XML 1.0 can
 * hold. The wide conversions go through code points, so decode_utf8 and encode_utf8 carry the
 * rules on bad input. Neither reports an error: what cannot be decoded or encoded becomes U+FFFD,
 * which is_xml_character accepts, so the damage stays visible in the text.
 */
#include "text.h"

namespace quorvex::docx {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point starting at `text[at]`; advances `at` past it, or by one byte when the sequence is invalid.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // `smallest` is the least value that needs this length, which catches overlong forms: C0
        // 80 gives 0, below 0x80.
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        ++at;
        return replacement_character;
    }
    // A sequence cut off by the end of the text costs one byte at a time: a final E2 82 reads as
    // two U+FFFD.
    if (at + length > text.size()) {
        ++at;
        return replacement_character;
    }
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(byte)) {
            ++at;
            return replacement_character;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // Passes the whole sequence before its value is judged, so ED A0 80, a surrogate, gives one
    // U+FFFD rather than three.
    at += length;
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < smallest || value > 0x10FFFF || surrogate ? replacement_character : value;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
    std::u32string result;
    // Each code point takes at least one byte, so this is always room enough.
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        result.push_back(next_code_point(text, at));
    }
    return result;
}

std::string encode_utf8(std::u32string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char32_t c : text) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = replacement_character;
        }
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC, from its top 4, middle 6 and low 6 bits.
            result.push_back(static_cast<char>(0xE0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (c >> 18)));
            result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

std::wstring to_wide(std::string_view utf8) {
    const std::u32string code_points = decode_utf8(utf8);
    return {code_points.begin(), code_points.end()};
}

std::string to_utf8(std::wstring_view wide) {
    // With a 16-bit wchar_t the halves of a surrogate pair would each be written as U+FFFD, so the
    // build stops on such platforms.
    static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide text holds code points");
    return encode_utf8(std::u32string(wide.begin(), wide.end()));
}

bool is_xml_character(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace quorvex::docx
