/*
 * Maps world coordinates to pixels and builds the Qt pens, brushes and fonts for drawing with the
 * current attributes. A point passes from the window to whole logical units, is turned by the
 * rotation, and is then scaled into the used part of the viewport. The last step relies on the
 * origin and scales that set_up_mapping stores, so that method has to run again after the window,
 * viewport, rotation or aspect setting changes. Pens, brushes and fonts read the shared colour
 * table and the same scales, so their sizes follow the mapping too.
 */
#include "gks/context_state.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>

using namespace qvx::g::gks;

namespace {

/// Coordinates beyond these magnitudes, and NaN, count as 0 when mapped.
constexpr float largest_coordinate = 1e12f;
constexpr float smallest_coordinate = 1e-12f;

/// A transparent pattern merges into a dark background and masks into a light one.
constexpr int dark_background_sum = 300;

/// A world coordinate as it is mapped: one that is no number, or nearer 0 than `smallest_coordinate`, counts as 0;
/// so does one beyond `largest_coordinate` where `far_as_zero` is set.
float mapped_coordinate(float value, bool far_as_zero) {
    const float size = std::fabs(value);
    // Written as a negated comparison so that NaN, for which every comparison is false, counts as
    // far too.
    const bool far = !(size <= largest_coordinate);
    return std::isnan(value) || (far && far_as_zero) || size < smallest_coordinate ? 0.0f : value;
}

// Red goes into the lowest byte: 255, 128, 0 becomes 0x0080FF. State::colour unpacks in the same
// order.
std::uint32_t word_of(const Rgb& rgb) {
    return static_cast<std::uint32_t>(rgb.red) | (static_cast<std::uint32_t>(rgb.green) << 8) |
           (static_cast<std::uint32_t>(rgb.blue) << 16);
}

QPixmap cell_pattern(const std::array<std::uint8_t, 8>& rows, const QColor& cells, const QColor& background) {
    return QPixmap::fromImage(cell_image(rows, cells, background));
}

Qt::PenStyle system_style(SystemPenStyle style) {
    switch (style) {
        case SystemPenStyle::dash:
            return Qt::DashLine;
        case SystemPenStyle::dot:
            return Qt::DotLine;
        case SystemPenStyle::dash_dot:
            return Qt::DashDotLine;
        case SystemPenStyle::solid:
            break;
    }
    return Qt::SolidLine;
}

}  // namespace

// restore() takes back the painter's most recent save(), so saves and restores made in between
// must balance.
CGksDC::State::~State() {
    if (painter) {
        painter->restore();
    }
}

// Unless the mapping is anisotropic, both axes are divided by the larger side, so a world unit has
// the same length in either direction. At resolution 1000, a window of 4 by 2 spans 1000 by 500
// units.
float CGksDC::State::extent_x() const {
    return anisotropic() ? window.width : std::max(window.width, window.height);
}

float CGksDC::State::extent_y() const {
    return anisotropic() ? window.height : std::max(window.width, window.height);
}

// With a quarter turn, the height on the device runs along the window's width.
float CGksDC::State::height_extent() const {
    if (!anisotropic()) {
        return std::max(window.width, window.height);
    }
    return rotation == 90 || rotation == 270 ? window.width : window.height;
}

// Scales the larger side to 1 in magnitude and keeps the signs; at least one side must differ from
// 0.
std::pair<double, double> CGksDC::State::scaled_extents() const {
    const double larger = std::max(std::fabs(window.width), std::fabs(window.height));
    return {window.width / larger, window.height / larger};
}

// The order matters: the window is reset before the viewport is computed from it, and the mapping
// is set up last because it reads both.
void CGksDC::State::set_defaults() {
    const auto defaults = default_colours(Device::context);
    for (std::size_t index = 0; index < defaults.size(); ++index) {
        colours[index] = word_of(defaults[index]);
    }
    reset_attributes();
    up_dx = 0, up_dy = -1;
    window = {};
    char_height = static_cast<float>(resolution) * 0.01f;
    const float extent = anisotropic() ? 1.0f : std::max(window.width, window.height);
    viewport_x = 0, viewport_y = 0;
    viewport_width = static_cast<int>((1 - window.xmin) / extent * resolution);
    viewport_height = static_cast<int>((-1 - window.minus_ymax) / extent * resolution);
    set_up_mapping();
}

// Derives the used viewport part and the scales. Here `e` is the window side that runs along the
// viewport's height and `f` the one along its width, so they swap with a quarter turn.
void CGksDC::State::set_up_mapping() {
    const bool turned = rotation == 90 || rotation == 270;
    double e = turned ? window.width : window.height;
    double f = turned ? window.height : window.width;
    used_x = viewport_x, used_y = viewport_y;
    used_width = viewport_width, used_height = viewport_height;
    if (keep_aspect && used_height != 0 && e != 0) {
        // The viewport is relatively wider than the window, so its width is cut and the rest split
        // evenly on both sides. A square window in a 200 by 100 viewport uses a width of 100,
        // starting 50 further in.
        if (used_width / used_height > f / e) {
            const double width = f / e * used_height;
            used_x += (used_width - width) * 0.5;
            used_width = width;
        } else {
            const double height = e / f * used_width;
            used_y += (used_height - height) * 0.5;
            used_height = height;
        }
    }
    const double larger = std::max(std::fabs(e), std::fabs(f));
    e /= larger, f /= larger;
    const double window_x = anisotropic() ? resolution : std::trunc(resolution * f);
    const double window_y = anisotropic() ? resolution : std::trunc(resolution * e);
    const double extent_width = std::trunc(used_width);
    const double extent_height = std::trunc(used_height);
    // An empty side gives scale 0 instead of a division by zero, and can_draw then refuses to
    // draw.
    scale_x = window_x != 0 ? extent_width / window_x : 0;
    scale_y = window_y != 0 ? extent_height / window_y : 0;
    if (!anisotropic()) {
        // Takes the smaller scale for both axes so that shapes keep their proportions, while each
        // axis keeps its direction: 0.2 and -0.1 become 0.1 and -0.1.
        const double square = std::min(std::fabs(scale_x), std::fabs(scale_y));
        scale_x = std::copysign(square, scale_x);
        scale_y = std::copysign(square, scale_y);
    }
}

bool CGksDC::State::can_draw() const {
    return painter && scale_x != 0 && scale_y != 0;
}

QPoint CGksDC::State::logical(float x, float y) const {
    return logical_units(mapped_coordinate(x, false), mapped_coordinate(y, false));
}

// Unlike `logical`, counts coordinates of extreme size as 0.
QPoint CGksDC::State::looked_up(float x, float y) const {
    return logical_units(mapped_coordinate(x, true), mapped_coordinate(y, true));
}

// World y grows upwards and logical y downwards, hence the distance from the top. With xmin 0,
// ymax 1, extents 1 and resolution 1000, the point (0.25, 0.5) becomes (250, 500), and with a
// rotation of 90 (500, 750).
QPoint CGksDC::State::logical_units(float x, float y) const {
    const auto r_float = static_cast<float>(resolution);
    const int lx = whole_units((x - window.xmin) / extent_x() * r_float);
    const int ly = whole_units((window.ymax() - y) / extent_y() * r_float);
    // Turned, a point held at the end of the integers stays there rather than passing over to the other end.
    const QPointF units = turned(lx, ly);
    return {whole_units(units.x()), whole_units(units.y())};
}

// Subtracting from the full side shifts the turned window back so that it starts at 0 again. The
// sides are cut to whole units as in set_up_mapping, and the two must agree.
QPointF CGksDC::State::turned(double lx, double ly) const {
    const double r = resolution;
    const auto [scaled_width, scaled_height] = scaled_extents();
    const double across = anisotropic() ? r : static_cast<int>(r * scaled_width);
    const double down = anisotropic() ? r : static_cast<int>(r * scaled_height);
    switch (rotation) {
        case 90:
            return {ly, across - lx};
        case 180:
            return {across - lx, down - ly};
        case 270:
            return {down - ly, lx};
        default:
            return {lx, ly};
    }
}

// Computes in double without rounding to int, for points whose units reach 2^30 = 1073741824 on
// either axis. Nearer points take the usual route and land on exactly the same pixels as other
// drawing.
QPointF CGksDC::State::far_pixel(float x, float y) const {
    // Logical units well within the integers, so that a point that the rounded map keeps is drawn as before.
    constexpr double within_integers = 1 << 30;
    const double r = resolution;
    const QPointF units = turned((static_cast<double>(mapped_coordinate(x, false)) - window.xmin) / extent_x() * r,
                                 (window.ymax() - static_cast<double>(mapped_coordinate(y, false))) / extent_y() * r);
    if (std::fabs(units.x()) < within_integers && std::fabs(units.y()) < within_integers) {
        return pixel(logical(x, y));
    }
    return {std::trunc(used_x) + units.x() * scale_x, std::trunc(used_y) + units.y() * scale_y};
}

QPointF CGksDC::State::pixel(const QPoint& logical_point) const {
    return {std::trunc(used_x) + logical_point.x() * scale_x, std::trunc(used_y) + logical_point.y() * scale_y};
}

// The index is not checked, so it must lie within the colour table.
QColor CGksDC::State::colour(int index) const {
    const std::uint32_t word = colours[static_cast<std::size_t>(index)];
    return QColor(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                  static_cast<int>((word >> 16) & 0xFF));
}

// The painter holds its own copy of the background colour, which has to follow the table entry.
void CGksDC::State::set_entry(int index, std::uint32_t word) {
    colours[static_cast<std::size_t>(index)] = word;
    if (index == background_colour && painter) {
        painter->setBackground(colour(background_colour));
    }
}

QPen CGksDC::State::pen(int type, float width, int index) const {
    // A width that comes out as 0 units counts as 1, so `factored` does not become 0 through the
    // width alone.
    const int logical_width = whole_units(width) == 0 ? 1 : whole_units(width);
    const double factored = width_factors[static_cast<std::size_t>(index)] * logical_width;
    const ContextDashes& dashes = context_dashes(type);
    QPen pen(colour(index));
    // A pen is at least one pixel wide, as on the system's devices.
    const double pixels = factored * std::fabs(scale_x);
    // Qt draws a pen of width 0 one pixel wide, so 5 units at scale 0.1, which is half a pixel,
    // still show.
    pen.setWidthF(pixels < 1 ? 0 : pixels);
    // Types whose system style is solid draw as solid wide lines in mode 0, as type 1 does in every mode.
    if (dashes.system == SystemPenStyle::solid && (dashes.cosmetic.isEmpty() || pen_mode == PenStyleSystem)) {
        return pen;
    }
    if (pen_mode == PenStyleGeometric) {
        // Square caps would lengthen each dash by half the pen width at both ends and eat into the
        // gaps.
        pen.setCapStyle(Qt::FlatCap);
        QVector<qreal> pattern;
        for (const qreal length : dashes.geometric) {
            // Qt counts dash lengths in pen widths, so a length of 30 with a factored width of 10
            // is passed as 3.
            pattern.push_back(length / factored);
        }
        pen.setDashPattern(pattern);
        return pen;
    }
    // In the remaining modes dashed lines are one pixel wide whatever width was asked for, so the
    // cosmetic pattern counts in pixels.
    pen.setWidth(1);
    pen.setCosmetic(true);
    if (pen_mode == PenStyleCosmetic) {
        pen.setDashPattern(dashes.cosmetic);
    } else {
        pen.setStyle(system_style(dashes.system));
    }
    return pen;
}

// Styles other than solid, pattern and hatch give no brush, so the area stays unfilled.
FillBrush CGksDC::State::fill_brush(int style, int index, int colour_index) const {
    FillBrush fill;
    const QColor cells = colour(colour_index);
    if (style == fill_style::solid) {
        fill.brush = QBrush(cells);
        return fill;
    }
    if (style != fill_style::pattern && style != fill_style::hatch) {
        fill.brush = Qt::NoBrush;
        return fill;
    }
    const auto [drawn_index, transparent] = drawn_style_index(style, index);
    const bool pattern = style == fill_style::pattern;
    QColor background = colour(background_colour);
    fill.background_mode = transparent ? Qt::TransparentMode : Qt::OpaqueMode;
    if (transparent) {
        // The background cells must leave the picture as it is: OR with black and AND with white
        // both do. A background of 90, 90, 90 sums to 270 and counts as dark, while 100, 100, 100
        // reaches 300 and counts as light.
        const bool dark = background.red() + background.green() + background.blue() < dark_background_sum;
        background = dark ? QColor(Qt::black) : QColor(Qt::white);
        fill.composition = dark ? QPainter::RasterOp_SourceOrDestination : QPainter::RasterOp_SourceAndDestination;
    }
    if (pattern) {
        fill.brush = QBrush(cell_pattern(density_pattern_rows(drawn_index), cells, background));
    } else if (drawn_index >= first_special_hatch) {
        fill.brush = QBrush(cell_pattern(special_hatch_rows(drawn_index), cells, background));
    } else {
        fill.brush = QBrush(cells, hatch_brush_style(drawn_index));
        // Qt's own hatch brushes paint just their lines and leave the gaps to the background mode,
        // so no raster operation is needed here.
        fill.composition = QPainter::CompositionMode_SourceOver;
    }
    return fill;
}

// Cuts the height to whole units, then rounds the pixels: 327.67 at scale 0.1 gives 32.7 and so
// 33. The result is at least 1, as QFont needs a positive pixel size.
double CGksDC::State::font_pixels() const {
    return std::max(1.0, std::trunc(std::trunc(char_height) * std::fabs(scale_y) + 0.5));
}

QFont CGksDC::State::font(std::uint32_t flags) const {
    QFont font(face);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(whole_units(font_pixels()));
    set_font_flags(font, flags);
    if (extended) {
        // The extended device asks for characters two thirds of their height wide, times the expansion.
        const double wanted = std::trunc(std::trunc(char_height) * 2.0 / 3.0 * char_expansion) * std::fabs(scale_x);
        // Measured after size and flags are set, as both may affect the width, and before any
        // stretch is applied.
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0 && wanted > 0) {
            // The stretch is a percentage of the natural width, held within the range QFont
            // accepts. Height 300, expansion 1 and scale 0.1 ask for 20 pixels; with a natural
            // width of 16 the stretch is 125.
            font.setStretch(std::clamp(static_cast<int>(100 * wanted / natural + 0.5), 1, 4000));
        }
    }
    return font;
}
