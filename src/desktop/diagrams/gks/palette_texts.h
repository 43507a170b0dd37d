#pragma once
// The text forms of palettes and the built-in and numbered palettes with their profile keys.

#include <QString>
#include <span>
#include <string_view>

namespace qvx::g::palettes {

/// The profile section of all palettes.
inline constexpr const char* section = "ColorBundles";
/// The separator between a palette text's name, colours, widths and pen style.
inline const QString part_separator = QStringLiteral(",,");

struct BuiltIn {
    const char* profile_name;
    const char* default_text;
};

/// The five built-in palettes in their order of lookup.
std::span<const BuiltIn> built_ins();
/// The text of "ScreenWhite_Default", which stands in for a palette that is not found.
const BuiltIn& fallback_palette();

/// The profile key and default text of numbered palette 0 to 3, or null outside that range.
const BuiltIn* numbered_palette(int index);

/// Up to 16 values parsed from `text` with the format of the colours (hex joined by ",") or the widths
/// (decimal), each into the element of its place; an empty place ends them. A damaged place, one that holds no
/// number or one no colour word (32 bits) or int holds, leaves its element as it was, and the places after it
/// are read. Answers how many values were read.
int parse_colours(const QString& text, unsigned long colours[16]);
int parse_widths(const QString& text, int widths[16]);
/// The sixteen values in the written forms: lower-case hex without leading zeros, and right-aligned in three.
QString colour_text(const unsigned long colours[16]);
QString width_text(const int widths[16]);

}  // namespace qvx::g::palettes
