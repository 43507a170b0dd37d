// The text forms of palettes and the built-in and numbered palettes.

#include "gks/palette_texts.h"

#include <array>
#include <QStringList>
#include <cstdio>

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

constexpr const char* colour_format = "%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x";
// Widths are written right-aligned in three characters but read whole: a width of four digits or a sign and
// two digits is written wider, and must not read back as its first three characters.
constexpr const char* width_format = "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d";

/// The count of values sscanf converted, 0 where it met the end before any.
int converted(int result) {
    return result < 0 ? 0 : result;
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
    std::array<unsigned, 16> values{};
    const QByteArray bytes = text.toUtf8();
    const int count = converted(std::sscanf(bytes.constData(), colour_format, &values[0], &values[1], &values[2],
                                            &values[3], &values[4], &values[5], &values[6], &values[7], &values[8],
                                            &values[9], &values[10], &values[11], &values[12], &values[13],
                                            &values[14], &values[15]));
    for (int i = 0; i < count; ++i) colours[i] = values[static_cast<std::size_t>(i)];
    return count;
}

int parse_widths(const QString& text, int widths[16]) {
    std::array<int, 16> values{};
    const QByteArray bytes = text.toUtf8();
    const int count = converted(std::sscanf(bytes.constData(), width_format, &values[0], &values[1], &values[2],
                                            &values[3], &values[4], &values[5], &values[6], &values[7], &values[8],
                                            &values[9], &values[10], &values[11], &values[12], &values[13],
                                            &values[14], &values[15]));
    for (int i = 0; i < count; ++i) widths[i] = values[static_cast<std::size_t>(i)];
    return count;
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
