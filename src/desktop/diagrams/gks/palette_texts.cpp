// The text forms of palettes and the built-in and numbered palettes.

#include "gks/palette_texts.h"

#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace qvx::g::palettes {

namespace {

constexpr BuiltIn built_in_palettes[] = {
    {"ScreenWhite_Default",
     "ScreenWhite_Default,,FFFFFF,000000,0000FF,00CE00,FF0000,00A0B7,FF00FF,B4B400,23468C,A4A4A4,A400A4,0000A4,"
     "009300,BE0000,AEC100,AE00C1,,30,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"},
    {"ScreenBlack_Default",
     "ScreenBlack_Default,,000000,FFFFFF,0000FF,00FF00,FF640A,00FFFF,FF00FF,FFFF00,2D5AB4,A4A4A4,B900B9,0000BE,"
     "00BE00,EC0000,BEBE00,BE00BE,,30,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"},
    {"PrinterColor_Default",
     "PrinterColor_Default,,FFFFFF,000000,0000FF,00FF00,FF0000,00A0B7,FF00FF,B4B400,23468C,A4A4A4,A400A4,0000BE,"
     "00BE00,BE0000,BEBE00,BE00BE,,30,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5"},
    {"PrinterBlackWhite_Default",
     "PrinterBlackWhite_Default,,FFFFFF,000000,000000,000000,000000,000000,000000,000000,000000,000000,000000,"
     "000000,000000,000000,000000,000000,,30,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5"},
    {"ColorToThickness_Default",
     "ColorToThickness_Default,,FFFFFF,000000,000000,000000,000000,000000,000000,000000,000000,000000,000000,"
     "000000,000000,000000,000000,000000,,30,3,5,7,9,10,12,14,16,18,20,22,22,22,22,22"},
};

// Index 0 ("ScreenWhite") holds the black background and index 1 ("ScreenBlack") the white one; stored
// profiles rely on these defaults, so the names stay as they are.
constexpr BuiltIn numbered_palettes[] = {
    {"ScreenWhite",
     "000000,FFFFFF,0000FF,00FF00,FF640A,00FFFF,FF00FF,FFFF00,2D5AB4,A4A4A4,B900B9,0000BE,00BE00,EC0000,BEBE00,BE00BE"},
    {"ScreenBlack",
     "FFFFFF,000000,0000FF,00CE00,FF0000,00D2F0,FF00FF,B4B400,23468C,A4A4A4,A400A4,0000BE,009300,BE0000,AEC100,AE00C1"},
    {"PrinterColor",
     "FFFFFF,000000,0000FF,00FF00,FF0000,00FFFF,FF00FF,B4B400,23468C,A4A4A4,A400A4,0000BE,00BE00,BE0000,BEBE00,BE00BE"},
    {"PrinterBlackWhite", "1,6,11,16,21,26,31,36,41,46,51,56,64,64,64,64"},
};

/// How many values `text` gives, read as sscanf reads "%x,%x,..." (colours, base 16) or "%d,%d,..." (widths,
/// base 10): blanks before each value and a "," right after it. A value outside `lowest` to `highest` ends the
/// reading as one that does not parse would; sscanf would answer some other number for it.
template <typename Value>
int parse_values(const QString& text, int base, long long lowest, long long highest, Value values[16]) {
    const QByteArray bytes = text.toUtf8();
    const char* at = bytes.constData();
    int count = 0;
    for (; count < 16; ++count) {
        if (count > 0 && *at++ != ',')
            break;
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(at, &end, base);
        if (end == at || errno == ERANGE || value < lowest || value > highest)
            break;
        values[count] = static_cast<Value>(value);
        at = end;
    }
    return count;
}

}  // namespace

std::span<const BuiltIn> built_ins() {
    return built_in_palettes;
}

const BuiltIn& fallback_palette() {
    return built_in_palettes[0];
}

const BuiltIn* numbered_palette(int index) {
    return index >= 0 && index < static_cast<int>(std::size(numbered_palettes)) ? &numbered_palettes[index]
                                                                                 : nullptr;
}

int parse_colours(const QString& text, unsigned long colours[16]) {
    return parse_values(text, 16, 0, std::numeric_limits<unsigned>::max(), colours);
}

int parse_widths(const QString& text, int widths[16]) {
    return parse_values(text, 10, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), widths);
}

QString colour_text(const unsigned long colours[16]) {
    QStringList parts;
    for (int i = 0; i < 16; ++i) parts << QString::number(static_cast<unsigned>(colours[i]), 16);
    return parts.join(QLatin1Char(','));
}

QString width_text(const int widths[16]) {
    QStringList parts;
    for (int i = 0; i < 16; ++i) parts << QStringLiteral("%1").arg(widths[i], 3);
    return parts.join(QLatin1Char(','));
}

}  // namespace qvx::g::palettes
