/*
 * Turns world coordinates into device pixels and gives a painter its pen, brush and font, skipping
 * those it already holds. The used viewport and effective window size, worked out from viewport,
 * window and rotation, feed both the point mapping and the font height. The last pen, brush and
 * font are remembered by keys that hold colour indices rather than colours, so a changed colour
 * entry must drop the keys naming it. Text shares the pen slot with lines, so either may replace
 * the other's pen.
 */
#include "gks/painter_state.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "interface/library.h"
#include "qvx/qt/painter.h"

using namespace qvx::g::gks;

namespace {

/// Printer brushes are drawn at this resolution, and scaled up on finer devices.
constexpr double screen_dpi = 96.0;

// Looked up with the drawn index minus 1, so that index must run from 1 to 10: 1 gives no brush, 5
// and 6 the same density, 10 a solid fill.
constexpr Qt::BrushStyle pattern_styles[] = {
    Qt::NoBrush,       Qt::Dense7Pattern, Qt::Dense6Pattern, Qt::Dense5Pattern, Qt::Dense4Pattern,
    Qt::Dense4Pattern, Qt::Dense3Pattern, Qt::Dense2Pattern, Qt::Dense1Pattern, Qt::SolidPattern,
};

}  // namespace

// The restore pops one saved painter state, so it needs a matching save, and the painter must
// still be alive here.
QVX_G_GksPainter::State::~State() {
    if (painter) {
        painter->restore();
    }
}

void QVX_G_GksPainter::State::set_defaults() {
    const auto defaults = default_colours(Device::painter);
    for (std::size_t index = 0; index < defaults.size(); ++index) {
        colours[index] = qRgb(defaults[index].red, defaults[index].green, defaults[index].blue);
    }
    reset_attributes();
    char_height = 0.01f;
    window = {};
    viewport = {};
    // The keys name only colour indices, so after the table is refilled an equal key could stand
    // for an old colour.
    current_pen.reset();
    current_brush.reset();
    // Comes last because it reads the window and viewport set above.
    compute_used_viewport();
}

void QVX_G_GksPainter::State::compute_used_viewport() {
    used = viewport;
    const bool turned = rotation == 90 || rotation == 270;
    // A quarter turn swaps the sides: a 2 by 1 window is fitted as 1 by 2.
    effective_width = turned ? window.height : window.width;
    effective_height = turned ? window.width : window.height;
    current_font.reset();
    if (!keep_aspect || used.width == 0 || used.height == 0) {
        return;
    }
    const double window_ratio = static_cast<double>(effective_width) / effective_height;
    // A 200 by 100 viewport with a square window has ratio 2 against 1, so the width becomes 100
    // and x moves right by 50. The width must be set before x, which centres what is left over.
    if (static_cast<double>(used.width) / used.height > window_ratio) {
        used.width = whole_units(used.height * window_ratio);
        used.x = whole_units(viewport.x + (static_cast<double>(viewport.width) - used.width) * 0.5);
    } else {
        used.height = whole_units(used.width / window_ratio);
        used.y = whole_units(viewport.y + (static_cast<double>(viewport.height) - used.height) * 0.5);
    }
}

bool QVX_G_GksPainter::State::can_draw() const {
    return painter && used.width != 0 && used.height != 0;
}

QPointF QVX_G_GksPainter::State::map(double x, double y) const {
    // Qt's antialiased filling does not return from a polygon with NaN and infinite corners.
    const double x1 = std::isfinite(x) ? x : 0.0;
    // World y grows upwards and pixel y downwards, so y is mirrored within the window before any
    // rotation.
    const double y1 = static_cast<double>(window.ymin) + window.ymax - (std::isfinite(y) ? y : 0.0);
    double x2 = x1;
    double y2 = y1;
    switch (rotation) {
        // Turns counter-clockwise: in a window of x 0 to 2 and y 0 to 1, the lower right corner
        // (2, 0) has y1 = 1 and lands at (1, 0), the upper right of the used viewport.
        case 90:
            x2 = window.xmin + y1 - window.ymin;
            y2 = window.xmax + window.ymin - x1;
            break;
        case 180:
            x2 = window.xmin + window.xmax - x1;
            y2 = window.ymin + window.ymax - y1;
            break;
        case 270:
            x2 = window.xmin + window.ymax - y1;
            y2 = x1 - window.xmin + window.ymin;
            break;
        default:
            break;
    }
    return {used.width * (x2 - window.xmin) / effective_width + used.x,
            (y2 - window.ymin) / effective_height * used.height + used.y};
}

void QVX_G_GksPainter::State::set_entry(int index, QRgb value) {
    colours[static_cast<std::size_t>(index)] = value;
    // The font key can stay: use_font also compares the pen, so text in this colour gets a new
    // pen.
    if (current_pen && current_pen->colour == index) {
        current_pen.reset();
    }
    if (current_brush && current_brush->colour == index) {
        current_brush.reset();
    }
}

bool QVX_G_GksPainter::State::use_pen(int type, float width, int index) {
    const float factored = width * static_cast<float>(width_factors[static_cast<std::size_t>(index)]);
    const PenKey key{type, factored, index};
    if (current_pen == key) {
        return true;
    }
    if (factored < 0) {
        // Leaves the painter and the remembered pen as they were.
        return false;
    }
    QPen pen(colour(index));
    pen.setWidthF(factored);
    pen.setCosmetic(true);
    if (const auto dashes = painter_dashes(type); !dashes.isEmpty()) {
        pen.setDashPattern(dashes);
    }
    painter->setPen(pen);
    current_pen = key;
    return true;
}

bool QVX_G_GksPainter::State::use_brush(int style, int index, int colour_index) {
    const auto [drawn_index, transparent] = drawn_style_index(style, index);
    const bool patterned = style == fill_style::pattern || style == fill_style::hatch;
    if (patterned && !transparent) {
        painter->setBackground(style == fill_style::pattern ? colour(background_colour) : QColor(Qt::white));
    }
    // The mode is set on every request: two requests that differ only in it make the same brush.
    painter->setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    const BrushKey key{style, drawn_index, colour_index};
    if (current_brush == key) {
        return true;
    }
    const QColor fill = colour(colour_index);
    // Stays Qt's empty brush for a style that none of the branches below takes.
    QBrush brush;
    if (style == fill_style::solid) {
        brush = QBrush(fill);
    } else if (style == fill_style::pattern) {
        brush = QBrush(fill, pattern_styles[drawn_index - 1]);
    } else if (style == fill_style::hatch && drawn_index >= first_special_hatch) {
        const QColor background = transparent ? QColor(Qt::transparent) : colour(background_colour);
        brush = QBrush(fill, QPixmap::fromImage(cell_image(special_hatch_rows(drawn_index), fill, background)));
    } else if (style == fill_style::hatch) {
        brush = QBrush(fill, hatch_brush_style(drawn_index));
    }
    if (painter->isPrinting() && patterned && physical_dpi_x / screen_dpi > 1) {
        // At 600 dpi the pattern is enlarged 6.25 times.
        const double scale = physical_dpi_x / screen_dpi;
        brush.setTransform(QTransform::fromScale(scale, scale));
    }
    painter->setBrush(brush);
    current_brush = key;
    return true;
}

void QVX_G_GksPainter::State::use_no_brush() {
    painter->setBrush(Qt::NoBrush);
    // No key stands for the empty brush, so the next use_brush has to set its brush anew.
    current_brush.reset();
}

bool QVX_G_GksPainter::State::use_font(std::uint32_t flags) {
    // In double: pixels per world unit overflow a float under windows below about 3e-37.
    const double pixels = std::max(1.0, used.height / static_cast<double>(effective_height) * std::fabs(char_height));
    if (pixels > largest_font_pixels) {
        return false;
    }
    const auto pixel_size = static_cast<float>(pixels);
    const FontKey key{flags & ~colour_flag::not_of_the_font, pixel_size, text_angle, text_colour};
    const PenKey text_pen{1, 0.0f, text_colour};
    if (current_font == key && current_pen == text_pen) {
        return true;
    }
    QFont font(qvx::g::default_font_family());
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(whole_units(pixel_size));
    set_font_flags(font, flags);
    painter->setFont(font);
    QPen pen(colour(text_colour));
    pen.setWidth(0);
    painter->setPen(pen);
    // Recorded as a type 1 pen of width 0, so an equal request to use_pen keeps it.
    current_pen = text_pen;
    current_font = key;
    return true;
}
