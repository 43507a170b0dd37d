// The text forms of palettes and the built-in and numbered palettes.

#include "gks/palette_texts.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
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

/// Whether `field` holds only blanks.
bool blank(const char* field, const char* end) {
    return std::all_of(field, end, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

/// Reads the values of `text` joined by "," (colours in base 16, widths in base 10), each with blanks around it
/// as the written forms have them, into the element of its place. An empty place ends the values, as it does
/// before the next part of a palette text. A place that holds no such number, or one no colour word or int holds,
/// is damaged: its element keeps what it had and the values after it are read all the same. Answers how many
/// values were read.
template <typename Value>
int parse_values(const QString& text, int base, long long lowest, long long highest, Value values[16]) {
    const QByteArray bytes = text.toUtf8();
    const char* at = bytes.constData();
    const char* const text_end = at + bytes.size();
    int read = 0;
    for (int place = 0; place < 16 && at <= text_end; ++place) {
        const char* field_end = std::find(at, text_end, ',');
        if (blank(at, field_end))
            break;
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(at, &end, base);
        if (end != at && errno != ERANGE && value >= lowest && value <= highest && blank(end, field_end)) {
            values[place] = static_cast<Value>(value);
            ++read;
        }
        at = field_end + 1;
    }
    return read;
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
