/*
 * Turns raw attribute values into forms that can be drawn: numbers held within int, colour
 * indices, dash lists, 8 × 8 cell images, font flags and texts without markup. Line types, colours
 * and marker types are first brought into range, so odd values still reach a table entry. The
 * density and special hatch lookups do no such check and rely on an index already narrowed, as
 * drawn_style_index does. Both markup functions share one scanner template, which reads the whole
 * text before the length cut. The tables are constant, and no call leaves state behind for the
 * next.
 */
#include "gks/conventions.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "qvx/q/text.h"
#include "qvx/t/utf16_cut.h"

namespace qvx::g::gks {
namespace {

constexpr int index_mask = 0xFF;
constexpr int context_background_byte = 0xFF;

/// The entries whose default differs from opaque black, by device.
struct DefaultEntry {
    int index;
    Rgb context;
    Rgb painter;
};
// Only entries 3 and 5 differ between the devices. Entries 17 to 60 are not listed and stay black.
constexpr DefaultEntry default_entries[] = {
    {0, {255, 255, 255}, {255, 255, 255}}, {1, {0, 0, 0}, {0, 0, 0}},
    {2, {255, 0, 0}, {255, 0, 0}},         {3, {0, 255, 0}, {0, 206, 0}},
    {4, {0, 0, 255}, {0, 0, 255}},         {5, {255, 255, 0}, {183, 160, 0}},
    {6, {255, 0, 255}, {255, 0, 255}},     {7, {0, 255, 255}, {0, 255, 255}},
    {8, {140, 70, 35}, {140, 70, 35}},     {9, {64, 64, 64}, {64, 64, 64}},
    {10, {185, 0, 185}, {185, 0, 185}},    {11, {190, 0, 0}, {190, 0, 0}},
    {12, {0, 160, 0}, {0, 160, 0}},        {13, {0, 0, 160}, {0, 0, 160}},
    {14, {0, 185, 185}, {0, 185, 185}},    {15, {255, 255, 255}, {255, 255, 255}},
    {16, {255, 255, 255}, {255, 255, 255}}, {61, {255, 255, 255}, {255, 255, 255}},
    {62, {0, 0, 0}, {0, 0, 0}},            {63, {192, 192, 192}, {192, 192, 192}},
};

/// Dash patterns of line types 2 to 10 on the painter device, in pen widths.
const std::array<QVector<qreal>, 9> painter_dash_table = {{
    {4, 4}, {2, 6}, {4, 6, 2, 6}, {2, 2}, {1, 3}, {2, 3, 1, 3}, {6, 6}, {2, 8}, {6, 8, 2, 8},
}};

// Row n belongs to line type n + 2, so the order of the rows matters. Types 8 and 9 have a solid
// system style; their dashes exist only in the cosmetic and geometric columns.
const std::array<ContextDashes, 9> context_dash_table = {{
    {SystemPenStyle::dash, {4, 1}, {150, 40}},
    {SystemPenStyle::dot, {1, 3}, {25, 100}},
    {SystemPenStyle::dash_dot, {4, 1, 1, 1}, {150, 40, 25, 40}},
    {SystemPenStyle::dash, {2, 2}, {80, 40}},
    {SystemPenStyle::dot, {1, 1}, {25, 40}},
    {SystemPenStyle::dash_dot, {3, 2, 1, 2}, {80, 40, 25, 40}},
    {SystemPenStyle::solid, {6, 2}, {200, 60}},
    {SystemPenStyle::solid, {1, 6}, {25, 200}},
    {SystemPenStyle::dot, {6, 2, 2, 2}, {250, 60, 25, 60}},
}};

constexpr std::array<std::array<std::uint8_t, 8>, 10> density_patterns = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0b00000000, 0b00000000, 0b00000100, 0b00000000, 0b00000000, 0b00000000, 0b01000000, 0b00000000},
    {0b00000000, 0b00010000, 0b00000000, 0b00000001, 0b00000000, 0b00010000, 0b00000000, 0b00000001},
    {0b00010000, 0b00000000, 0b01000100, 0b00000000, 0b00000001, 0b00000000, 0b01000100, 0b00000000},
    {0b00100010, 0b00000000, 0b10001000, 0b00000000, 0b00100010, 0b00000000, 0b10001000, 0b00000000},
    {0b00100010, 0b10001000, 0b00100010, 0b10001000, 0b00100010, 0b10001000, 0b00100010, 0b10001000},
    {0b00010001, 0b10101010, 0b01010101, 0b10101010, 0b00010001, 0b10101010, 0b01010101, 0b10101010},
    {0b01010101, 0b10101010, 0b00010001, 0b10101010, 0b01010101, 0b10101010, 0b00010001, 0b10101010},
    {0b10101010, 0b01010101, 0b10101010, 0b01010101, 0b10101010, 0b01010101, 0b10101010, 0b01010101},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
}};

constexpr std::array<std::array<std::uint8_t, 8>, 3> special_hatches = {{
    {0b10001000, 0b01000100, 0b00100010, 0b00000001, 0b10000000, 0b01000000, 0b00100010, 0b00010001},
    {0b00010001, 0b00100010, 0b01000000, 0b10000000, 0b00000001, 0b00100010, 0b01000100, 0b10001000},
    {0b10101111, 0b10100000, 0b10101111, 0b10100000, 0b11111010, 0b00001010, 0b11111010, 0b00001010},
}};

/// Hatches by index modulo 6.
constexpr Qt::BrushStyle hatch_styles[] = {
    Qt::DiagCrossPattern, Qt::VerPattern, Qt::HorPattern, Qt::CrossPattern, Qt::FDiagPattern, Qt::BDiagPattern,
};

constexpr std::uint32_t flag_of_letter(char letter) {
    switch (letter) {
        case 'B':
        case 'b':
            return colour_flag::bold;
        case 'I':
        case 'i':
            return colour_flag::italic;
        case 'U':
        case 'u':
            return colour_flag::underline;
        default:
            return 0;
    }
}

template <class Unit>
bool starts_with_letters(const std::basic_string<Unit>& name, const char* letters) {
    for (std::size_t at = 0; at < 3; ++at) {
        // The test against 0x7F must precede the cast: the UTF-16 unit 0x0153 would be cut to 0x53
        // and pass for "S". The size test in front ends the comparison for names shorter than
        // three units.
        if (at >= name.size() || name[at] > 0x7F ||
            std::toupper(static_cast<unsigned char>(name[at])) != static_cast<unsigned char>(letters[at])) {
            return false;
        }
    }
    return true;
}

template <class Unit>
std::uint32_t flag_of_tag(const std::basic_string<Unit>& name) {
    // One-letter tags must match in full: "b" sets bold, but "bold" and "/b" set nothing.
    if (name.size() == 1) {
        return name[0] <= 0x7F ? flag_of_letter(static_cast<char>(name[0])) : 0;
    }
    // Only the first three letters count, in either case, so "sub" and "Subscript" give the same
    // flag.
    if (starts_with_letters(name, "SUB")) {
        return colour_flag::subscript;
    }
    if (starts_with_letters(name, "SUP")) {
        return colour_flag::superscript;
    }
    return 0;
}

/// The markup scan over a text of units (bytes or UTF-16 units); "<" and ">" are the same in both.
template <class Unit>
std::pair<std::basic_string<Unit>, std::uint32_t> scan_markup(const std::basic_string<Unit>& text) {
    std::basic_string<Unit> kept;
    // Flags are only ever added and hold for the whole text; no tag ends the effect of an earlier
    // one.
    std::uint32_t flags = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            kept.push_back(text[at++]);
            continue;
        }
        const std::size_t opened = at++;
        std::basic_string<Unit> name;
        bool closed = false;
        while (at < text.size()) {
            const Unit unit = text[at];
            if (unit == '>') {
                ++at;
                closed = true;
                break;
            }
            if (unit == '<') {
                break;
            }
            name.push_back(unit);
            ++at;
        }
        // "<>" names no tag and is kept as text.
        if (closed && name.empty()) {
            kept.push_back('<');
            kept.push_back('>');
        } else if (closed) {
            // A closed tag is dropped from the text even if its name is unknown and adds no flag:
            // "a<b>c</b>" becomes "ac" with bold.
            flags |= flag_of_tag(name);
        } else if (at < text.size()) {
            // Another "<" before any ">": this "<" is text, and the scan goes on right behind it.
            kept.push_back('<');
            // Going back lets the name gathered so far be read again as plain text: "a<b<i>c"
            // gives "a<bc" with italic, and the "b" sets no flag.
            at = opened + 1;
        } else {
            // The text ended before any ">", so the rest is kept as written: "x<5" stays "x<5".
            kept.push_back('<');
            kept += name;
        }
    }
    return {kept, flags};
}

}  // namespace

std::optional<int> component_byte(float value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Out-of-range components wrap around instead of saturating: 0.5 gives 127 and 1.0 gives 255,
    // but 1.01 gives 257 and so 1.
    return low_byte(whole_units(static_cast<double>(value) * 255));
}

int whole_units(double value) {
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // NaN has to be caught first, since clamp would hand it through and converting it to int is
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(std::trunc(value), lowest, highest));
}

std::vector<tagKoord2D> plane_points(const VDI_Koord* points, int count) {
    std::vector<tagKoord2D> plane;
    // A negative count cast to size_t would ask for an enormous reservation. A null array or a
    // count of 0 or less gives an empty result.
    plane.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int at = 0; points && at < count; ++at) {
        plane.push_back({points[at].x, points[at].y});
    }
    return plane;
}

int painter_colour_index(std::int32_t word) {
    const int index = word & index_mask;
    return index >= colour_count ? fallback_colour : index;
}

int context_colour_index(std::int32_t word) {
    const int index = word & index_mask;
    // This test must come before the range check, which would turn 255 into the fallback colour 1
    // instead of the background.
    if (index == context_background_byte) {
        return background_colour;
    }
    return index >= colour_count ? fallback_colour : index;
}

int table_index(int index) {
    // No masking here, unlike for colour words: 256 gives 1, while painter_colour_index makes it
    // 0.
    return index >= 0 && index < colour_count ? index : fallback_colour;
}

std::array<Rgb, colour_count> default_colours(Device device) {
    std::array<Rgb, colour_count> colours;
    colours.fill({0, 0, 0});
    for (const DefaultEntry& entry : default_entries) {
        colours[static_cast<std::size_t>(entry.index)] = device == Device::painter ? entry.painter : entry.context;
    }
    return colours;
}

int normalised_line_type(int type) {
    // For example 18 gives 2, while 16 (remainder 0), 27 (remainder 11) and −14 (remainder −14)
    // all give 1.
    const int remainder = type % 16;
    return remainder >= 1 && remainder <= 10 ? remainder : 1;
}

QVector<qreal> painter_dashes(int line_type) {
    const int type = normalised_line_type(line_type);
    return type == 1 ? QVector<qreal>() : painter_dash_table[static_cast<std::size_t>(type - 2)];
}

const ContextDashes& context_dashes(int line_type) {
    const int type = normalised_line_type(line_type);
    // The function returns a reference, so the solid entry is static and outlives the call, like
    // the table rows.
    static const ContextDashes solid{SystemPenStyle::solid, {}, {}};
    return type == 1 ? solid : context_dash_table[static_cast<std::size_t>(type - 2)];
}

std::array<std::uint8_t, 8> density_pattern_rows(int index) {
    // The index must be 1 to 10; it is not checked, and 0 would wrap to a huge subscript.
    return density_patterns[static_cast<std::size_t>(index - 1)];
}

std::array<std::uint8_t, 8> special_hatch_rows(int index) {
    // The index must be 25 to 27, which map to rows 0 to 2.
    return special_hatches[static_cast<std::size_t>(index - first_special_hatch)];
}

DrawnStyleIndex drawn_style_index(int style, int index) {
    if (style != fill_style::pattern && style != fill_style::hatch) {
        return {index, true};
    }
    bool transparent = false;
    // Pattern 35 becomes 3 on a transparent background. 32 itself is not above the offset, so it
    // stays opaque and falls to 1 below.
    if (index > transparent_index_offset) {
        index -= transparent_index_offset;
        transparent = true;
    }
    const bool pattern = style == fill_style::pattern;
    // The transparency found above survives this fallback: pattern 45 becomes 13, then 1, still
    // transparent.
    if (index > (pattern ? last_pattern : last_hatch) || index < (pattern ? 1 : 0)) {
        index = 1;
    }
    return {index, transparent};
}

Qt::BrushStyle hatch_brush_style(int index) {
    return hatch_styles[static_cast<std::size_t>(index) % std::size(hatch_styles)];
}

QImage cell_image(const std::array<std::uint8_t, 8>& rows, const QColor& cells, const QColor& background) {
    // The format has an alpha channel, so a transparent background colour stays transparent in the
    // image.
    QImage image(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixelColor(x, y, (rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1 ? cells : background);
        }
    }
    return image;
}

void set_font_flags(QFont& font, std::uint32_t flags) {
    // Each property is set both ways, so a flag that is absent clears what the font had before.
    font.setBold(flags & colour_flag::bold);
    font.setItalic(flags & colour_flag::italic);
    font.setUnderline(flags & colour_flag::underline);
}

int normalised_marker_type(int type) {
    // The range test relies on dot and cross being the lowest and highest marker types.
    return type >= marker_type::dot && type <= marker_type::cross ? type : marker_type::asterisk;
}

MarkedUpText strip_markup_utf8(const QByteArray& text) {
    auto [kept, flags] = scan_markup(text.toStdString());
    // The cut comes after the scan, so tags use up none of the 1023 bytes, and a tag far behind
    // the cut still sets its flag for the text that remains.
    kept.resize(qvx::q::whole_characters(kept, longest_text));
    return {QString::fromStdString(kept), flags};
}

MarkedUpText strip_markup_utf16(const QString& text) {
    auto [kept, flags] = scan_markup(text.toStdU16String());
    kept.resize(static_cast<std::size_t>(qvx_t_wholeUtf16Units(QStringView(kept.data(), kept.size()), longest_text)));
    return {QString::fromStdU16String(kept), flags};
}

}  // namespace qvx::g::gks
