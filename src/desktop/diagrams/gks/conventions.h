#pragma once
// What the drawing devices share about attribute values: the colour table and its defaults, colour words,
// line types and their dashes, fill styles, markers and the markup tags of texts. Where the devices render a
// value differently, the tables below hold one column for each.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "qvx/g/gks_types.h"

namespace qvx::g::gks {

/// `value` truncated toward zero to a whole number of pixels or logical units. Values beyond the range of int
/// are clamped to it and NaN counts as 0, so that damaged coordinates and sizes map to some place.
int whole_units(double value);

inline constexpr float mm_per_inch = 25.4f;

/// Whether `degrees` is one of the rotations the devices turn their output by: 0, 90, 180 or 270.
constexpr bool is_quarter_turn(int degrees) {
    return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

/// The low byte of a colour component.
constexpr int low_byte(int value) {
    return value & 0xFF;
}

/// The byte of a colour component given from 0 to 1: the value times 255, truncated, its low byte (beyond the
/// integers, the nearest integer's). None for a value that is no finite number.
std::optional<int> component_byte(float value);

/// `to` − `from`, within the range of int.
inline int extent_between(int from, int to) {
    return whole_units(static_cast<double>(to) - from);
}

/// Qt measures arcs in sixteenths of a degree.
inline constexpr int arc_units_per_degree = 16;

/// The plane points of stored item points (z dropped).
std::vector<tagKoord2D> plane_points(const VDI_Koord* points, int count);

/// The colour table has 64 entries; entry 0 is the background.
inline constexpr int colour_count = 64;
inline constexpr int background_colour = 0;
/// The entry that every index outside the table stands for.
inline constexpr int fallback_colour = 1;

/// Flags of a colour word above its low byte (the index).
namespace colour_flag {
inline constexpr std::uint32_t exclusive_or = 0x400;  ///< polylines and markers invert what they cover
inline constexpr std::uint32_t inverse = 0x100;
inline constexpr std::uint32_t underline = 0x200;
inline constexpr std::uint32_t grey = 0x800;
inline constexpr std::uint32_t bold = 0x1000;
inline constexpr std::uint32_t italic = 0x2000;
inline constexpr std::uint32_t subscript = 0x4000;
inline constexpr std::uint32_t superscript = 0x8000;
inline constexpr std::uint32_t background_box = 0x80000;
/// The flags that do not change a text's font.
inline constexpr std::uint32_t not_of_the_font = inverse | exclusive_or | grey;
}  // namespace colour_flag

/// The index of a colour word on the painter device: its low byte, 64 and above taken as 1.
int painter_colour_index(std::int32_t word);
/// The index of a colour word on the device-context device: its low byte, 255 taken as 0, 64 and above as 1.
int context_colour_index(std::int32_t word);
/// A table index: 0 to 63 as it is, anything else (negative too) 1.
int table_index(int index);

/// The devices' colour tables at their defaults, red, green and blue (all opaque).
struct Rgb {
    int red, green, blue;
};
enum class Device { painter, context };
std::array<Rgb, colour_count> default_colours(Device device);

/// A line type as the devices keep it: the remainder of division by 16 (with the sign of `type`), 1 to 10 as
/// it is, anything else 1.
int normalised_line_type(int type);

/// The dash pattern of line types 2 to 10 on the painter device, in pen widths; empty for 1 (solid).
QVector<qreal> painter_dashes(int line_type);

/// How the device-context device draws a dashed line type in each pen mode: the system pen style (mode 0),
/// cosmetic dashes in pixels (mode 1) and geometric dashes in logical units (mode 2).
enum class SystemPenStyle { solid, dash, dot, dash_dot };
struct ContextDashes {
    SystemPenStyle system;
    QVector<qreal> cosmetic;
    QVector<qreal> geometric;
};
/// The dashes of line types 2 to 10 on the device-context device; type 1 is solid in every mode.
const ContextDashes& context_dashes(int line_type);

/// Fill-area interior styles.
namespace fill_style {
inline constexpr int hollow = 0;
inline constexpr int solid = 1;
inline constexpr int pattern = 2;
inline constexpr int hatch = 3;
}  // namespace fill_style

/// Style indices above this draw on a transparent background, less this offset.
inline constexpr int transparent_index_offset = 32;
inline constexpr int last_pattern = 10;
inline constexpr int first_special_hatch = 25;
inline constexpr int last_hatch = 27;

/// The index that a pattern or hatch style draws with: above 32 the same less 32 on a transparent background,
/// outside the style's range (patterns 1 to 10, hatches 0 to 27) 1. Other styles keep the index and draw
/// on a transparent background.
struct DrawnStyleIndex {
    int index;
    bool transparent;
};
DrawnStyleIndex drawn_style_index(int style, int index);

/// The Qt brush style of hatch 0 to 24, by the index modulo 6.
Qt::BrushStyle hatch_brush_style(int index);

/// An image of 8 × 8 cells, top row first and the first cell in the highest bit: set cells in `cells`, the
/// others in `background`.
QImage cell_image(const std::array<std::uint8_t, 8>& rows, const QColor& cells, const QColor& background);

/// The 8 × 8 cells of density pattern 1 to 10, top row first, the first cell in the highest bit.
std::array<std::uint8_t, 8> density_pattern_rows(int index);

/// The 8 × 8 cells of special hatch 25, 26 or 27, top row first, the first cell in the highest bit.
std::array<std::uint8_t, 8> special_hatch_rows(int index);

/// Marker types, and the half size of a marker of scale 1 as a share of the window's width.
namespace marker_type {
inline constexpr int dot = 1;
inline constexpr int plus = 2;
inline constexpr int asterisk = 3;
inline constexpr int circle = 4;
inline constexpr int cross = 5;
}  // namespace marker_type
inline constexpr float marker_half_size_share = 0.0025f;
/// A marker type as the devices keep it: 1 to 5, anything else 3.
int normalised_marker_type(int type);

/// A text after its markup tags are taken out, with the flags the tags set.
struct MarkedUpText {
    QString text;
    std::uint32_t flags = 0;
};

/// Bold, italic and underline of a text's colour-word flags.
void set_font_flags(QFont& font, std::uint32_t flags);

/// The largest pixel size that Qt's font engines take. A larger font is replaced by one that draws a small box
/// for each character (marks on printed pages that are no part of the text), so the devices draw a text that
/// would need one as nothing, as a text far larger than its picture shows nothing of itself.
inline constexpr double largest_font_pixels = 0xFFFF;

/// The longest text, in the units of its form, that the devices draw.
inline constexpr int longest_text = 1023;

/// Takes the markup tags out of `text` (UTF-8) and cuts what is left to 1023 bytes at a whole character.
MarkedUpText strip_markup_utf8(const QByteArray& text);
/// Takes the markup tags out of `text` and cuts what is left to 1023 UTF-16 units at a whole character.
MarkedUpText strip_markup_utf16(const QString& text);

}  // namespace qvx::g::gks
