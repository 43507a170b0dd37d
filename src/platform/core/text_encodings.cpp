/*
 * Converts whole texts between UTF-8 and UTF-16, UTF-32 or Windows-1252. One table, form_layouts,
 * serves both to recognise a byte-order mark and to set the unit size and byte order of a
 * conversion. Units are decoded to code points by decode_utf16 and decode_utf32 and then written
 * as UTF-8; the other way, code points are read from the UTF-8 one by one. Damaged input turns
 * into U+FFFD, except that windows1252_of_utf8 gives no result for it.
 */
#include "text_encodings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "qvx/q/unicode_units.h"

namespace qvx::q {
namespace {

/// The characters of bytes 0x80 to 0x9F; the undefined ones map to themselves, as the system's own tables do.
constexpr std::array<char32_t, 32> windows1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

/// The next code point of a UTF-8 text, advancing `at`; U+FFFD for a malformed sequence (one byte taken).
char32_t next_code_point(std::string_view text, std::size_t& at) {
    // `at` must lie inside the text. The length is at least 1 even for a malformed byte, so the
    // loops that call this always move on.
    const Utf8Character character = utf8_character_at(text, at);
    at += character.length;
    return character.code_point;
}

// The UTF-32 marks in the table are built with an explicit length because they contain NULs.
// Otherwise the big-endian one would be an empty view, which every text starts with.
struct FormLayout {
    UnicodeForm form;
    std::string_view mark;
    std::size_t unit_size;  ///< bytes of one code unit
    bool big_endian;
};

// UTF-32LE comes before UTF-16LE, whose mark begins its own.
constexpr FormLayout form_layouts[] = {
    {UnicodeForm::utf32le, std::string_view("\xFF\xFE\0\0", 4), 4, false},
    {UnicodeForm::utf32be, std::string_view("\0\0\xFE\xFF", 4), 4, true},
    {UnicodeForm::utf8, "\xEF\xBB\xBF", 1, false},
    {UnicodeForm::utf16le, "\xFF\xFE", 2, false},
    {UnicodeForm::utf16be, "\xFE\xFF", 2, true},
};

const FormLayout& layout_of(UnicodeForm form) {
    // The result is used without a check for the end, so each UnicodeForm needs its row in
    // form_layouts.
    return *std::ranges::find(form_layouts, form, &FormLayout::form);
}

// Writes the low unit_size bytes of `unit`; higher bits are lost, so a code point beyond 0xFFFF
// must be split before it comes here with two-byte units. 0x20AC becomes 20 AC in big-endian order
// and AC 20 in little-endian.
void append_unit(std::string& bytes, char32_t unit, const FormLayout& layout) {
    for (std::size_t byte = 0; byte < layout.unit_size; ++byte) {
        const std::size_t shift = 8 * (layout.big_endian ? layout.unit_size - 1 - byte : byte);
        bytes += static_cast<char>((unit >> shift) & 0xFF);
    }
}

/// The UTF-8 of UTF-16 or UTF-32 units.
std::string utf8_of_units(std::string_view bytes, const FormLayout& layout) {
    // Any size but 4 is decoded as UTF-16, so UTF-8 must be handled by the caller. The count of
    // damaged units is not passed on.
    const DecodedUnits units = layout.unit_size == 4 ? decode_utf32(bytes, layout.big_endian)
                                                     : decode_utf16(bytes, layout.big_endian);
    std::string text;
    text.reserve(bytes.size());
    for (const char32_t code : units.characters)
        append_utf8(text, code);
    return text;
}

}  // namespace

std::optional<UnicodeForm> marked_form(std::string_view bytes) {
    for (const auto& layout : form_layouts)
        if (bytes.starts_with(layout.mark))
            return layout.form;
    return std::nullopt;
}

std::string_view byte_order_mark(UnicodeForm form) {
    return layout_of(form).mark;
}

std::string utf8_of_unicode(std::string_view bytes, UnicodeForm form) {
    // UTF-8 is returned byte for byte, without a check for malformed sequences.
    if (form == UnicodeForm::utf8)
        return std::string(bytes);
    return utf8_of_units(bytes, layout_of(form));
}

std::string unicode_of_utf8(std::string_view text, UnicodeForm form) {
    if (form == UnicodeForm::utf8)
        return std::string(text);
    const FormLayout& layout = layout_of(form);
    std::string bytes;
    // Enough for the whole result, as no character yields more units than it has UTF-8 bytes.
    bytes.reserve(text.size() * layout.unit_size);
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = next_code_point(text, at);
        // Code points beyond 0xFFFF take a surrogate pair in UTF-16. For U+1F600 the rest is
        // 0xF600: its upper bits 0x3D give D83D, its low ten bits 0x200 give DE00.
        if (layout.unit_size == 2 && code >= 0x10000) {
            append_unit(bytes, 0xD800 + ((code - 0x10000) >> 10), layout);
            append_unit(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF), layout);
        } else {
            append_unit(bytes, code, layout);
        }
    }
    return bytes;
}

std::string utf8_of_windows1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Outside 0x80 to 0x9F the byte value is the code point itself. Byte 0x93 takes entry 19,
        // U+201C.
        append_utf8(text, value >= 0x80 && value < 0xA0 ? windows1252_high[value - 0x80] : value);
    }
    return text;
}

std::optional<std::string> windows1252_of_utf8(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = next_code_point(text, at);
        // Codes 0x80 to 0x9F are held back for the table: U+0081 is found there, U+0080 is not and
        // so has no byte.
        if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
            bytes += static_cast<char>(code);
            continue;
        }
        // The table is searched backwards, from character to index. U+FFFD is not in it, so a
        // malformed byte also ends the conversion without a result.
        const auto* found = std::ranges::find(windows1252_high, code);
        if (found == windows1252_high.end()) {
            return std::nullopt;
        }
        bytes += static_cast<char>(0x80 + (found - windows1252_high.begin()));
    }
    return bytes;
}

}  // namespace qvx::q
