// The device-context device: binding, coordinate system and attributes.

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "gks/context_state.h"
#include "qvx/g/color_info.h"
#include "qvx/g/gks_dc.h"

using namespace qvx::g::gks;

CGksDC::CGksDC(int resolution) : state_(std::make_unique<State>()) {
    // From here on the attribute setters of the base class work on this device's own state, the
    // one the drawing methods read.
    useAttributes(*state_);
    state_->resolution = resolution;
    state_->set_defaults();
}

CGksDC::CGksDC(QPainter* painter, int resolution, int keepAspect) : CGksDC(resolution) {
    Attach(painter, GksIsotropic, keepAspect);
}

CGksDC::CGksDC(QPainter* painter, unsigned mapMode, int resolution, int keepAspect) : CGksDC(resolution) {
    Attach(painter, mapMode, keepAspect);
}

CGksDC::~CGksDC() = default;

void CGksDC::Attach(QPainter* painter, int keepAspect) {
    Attach(painter, GksIsotropic, keepAspect);
}

void CGksDC::Attach(QPainter* painter, unsigned mapMode, int keepAspect) {
    // Puts back the previous painter before the new one is stored, so that each save() below stays
    // paired with one restore().
    Detach();
    State& s = *state_;
    s.painter = painter;
    s.keep_aspect = keepAspect;
    s.map_mode = mapMode;
    if (painter) {
        painter->save();
        if (const QPaintDevice* device = painter->device()) {
            s.take_resolution(*device);
            // A clip already set on the painter is widened to whole pixels; without one the whole
            // device counts. This replaces a box given earlier through SetClipBox.
            s.clip_box = painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect()
                                                : QRect(0, 0, device->width(), device->height());
        }
        painter->setBackground(s.colour(background_colour));
    }
    // Drops the width factors of a palette loaded earlier, so CGksDCX::ReloadPalette has to follow
    // Attach for its widths to count.
    s.width_factors.fill(1);
    // Comes last, after the painter, map mode, aspect setting and device resolution have been
    // stored.
    s.set_up_mapping();
}

void CGksDC::Detach() {
    if (state_->painter) {
        state_->painter->restore();
        state_->painter = nullptr;
    }
}

void CGksDC::ReleaseObjects() {}

void CGksDC::SetDefaults() {
    state_->set_defaults();
}

bool CGksDC::SetWindow(float xmin, float xmax, float ymin, float ymax) {
    const float width = xmax - xmin;
    const float height = ymax - ymin;
    // The extents are tested rather than the bounds, because the difference of two finite floats
    // can still overflow to infinity. NaN fails too, while a negative extent passes. On false the
    // former window stays in force.
    if (!(width != 0 && height != 0 && std::isfinite(width) && std::isfinite(height))) {
        return false;
    }
    // The top is kept negated: for y from 10 to 50 the window holds -50 and the height 40.
    state_->window = {xmin, width, -ymax, height};
    state_->set_up_mapping();
    return true;
}

bool CGksDC::SetWindow(tagKoord2D min, tagKoord2D max) {
    return SetWindow(min.x, max.x, min.y, max.y);
}

void CGksDC::SetViewport(QPoint first, QPoint second) {
    SetViewport(first, QSize(extent_between(first.x(), second.x()), extent_between(first.y(), second.y())));
}

void CGksDC::SetViewport(QPoint corner, QSize size) {
    State& s = *state_;
    s.viewport_x = corner.x(), s.viewport_width = size.width();
    s.viewport_y = corner.y(), s.viewport_height = size.height();
    s.set_up_mapping();
}

void CGksDC::SetViewport(QRect rect) {
    SetViewport(rect.topLeft(), QSize(extent_between(rect.left(), rect.right()), extent_between(rect.top(), rect.bottom())));
}

void CGksDC::GetUsedViewport(QRect* rect) {
    const State& s = *state_;
    // The caller's rectangle keeps its old contents when either height is not positive, so it
    // should be preset.
    if (rect && s.window.height > 0 && s.viewport_height > 0) {
        *rect = QRect(static_cast<int>(s.used_x), static_cast<int>(s.used_y), static_cast<int>(s.used_width),
                      static_cast<int>(s.used_height));
    }
}

QPoint CGksDC::WCtoLogical(float x, float y) {
    return state_->painter ? state_->looked_up(x, y) : QPoint(0, 0);
}

QPoint CGksDC::WCtoLC(float x, float y) {
    if (!state_->painter) {
        return {0, 0};
    }
    // The point passes through the whole-numbered logical grid before it becomes a pixel, so the
    // result is no finer than that grid.
    const QPointF pixel = state_->pixel(state_->looked_up(x, y));
    return {whole_units(pixel.x()), whole_units(pixel.y())};
}

// Goes from a pixel back to world coordinates: the viewport's offset and scale are taken off, the
// rotation is undone, and the rest is scaled to the window. Without a painter, a drawable mapping
// or both pointers, the results stay unwritten.
void CGksDC::LCtoWC(int px, int py, float* x, float* y) {
    const State& s = *state_;
    if (!s.painter || !s.can_draw() || !x || !y) {
        return;
    }
    const double lx = (px - std::trunc(s.used_x)) / s.scale_x;
    const double ly = (py - std::trunc(s.used_y)) / s.scale_y;
    const double r = s.resolution;
    const auto [scaled_width, scaled_height] = s.scaled_extents();
    // The logical extents that a turned axis is mirrored in: the full resolution in anisotropic
    // mode, otherwise the share of it that scaled_extents gives.
    const double across = s.anisotropic() ? r : std::trunc(r * scaled_width);
    const double down = s.anisotropic() ? r : std::trunc(r * scaled_height);
    double ux = lx;
    double uy = ly;
    // At 90 degrees with 1000 units across, the logical point (200, 300) turns back to ux = 1000 -
    // 300 = 700 and uy = 200.
    switch (s.rotation) {
        case 90:
            ux = across - ly, uy = lx;
            break;
        case 180:
            ux = across - lx, uy = down - ly;
            break;
        case 270:
            ux = ly, uy = down - lx;
            break;
        default:
            break;
    }
    *x = static_cast<float>(ux / r * s.extent_x() + s.window.xmin);
    *y = static_cast<float>(s.window.ymax() - uy / r * s.extent_y());
}

void CGksDC::SetPolylineWidth(float width) {
    state_->line_width = width;
}

void CGksDC::SetCharacterHeight(float height) {
    // A height of 5 in an extent of 100 at resolution 1000 gives 50 logical units.
    const float logical = height / state_->height_extent() * static_cast<float>(state_->resolution);
    // Anything below one unit becomes 1, and so does NaN, since the comparison is false for it.
    state_->char_height = logical >= 1 ? logical : 1;
}

float CGksDC::GetCharacterHeight() {
    if (!is_quarter_turn(state_->rotation)) {
        return 0;
    }
    // Whole logical units only are reported: with the extent and resolution of 100 and 1000, a
    // height of 5.07 is kept as 50.7 and comes back as 5.
    return std::trunc(state_->char_height) / static_cast<float>(state_->resolution) * state_->height_extent();
}

void CGksDC::SetCharacterUp(float up_x, float up_y) {
    // Measured in double, so that a direction near the top of the float range keeps its length.
    const double length = std::hypot(static_cast<double>(up_x), static_cast<double>(up_y));
    // A zero, NaN or infinite direction leaves the former one in place; the negated test is what
    // catches NaN.
    if (!(length > 0) || !std::isfinite(length)) {
        return;
    }
    const auto ux = static_cast<float>(up_x / length), uy = static_cast<float>(up_y / length);
    State& s = *state_;
    // Turns the unit vector into pixel axes, where y grows downwards, by the rotation in force at
    // this call. Up (0, 1) becomes (0, -1) unturned, (-1, 0) at 90, (0, 1) at 180 and (1, 0) at
    // 270 degrees.
    switch (s.rotation) {
        case 90:
            s.up_dx = -uy, s.up_dy = -ux;
            break;
        case 180:
            s.up_dx = -ux, s.up_dy = uy;
            break;
        case 270:
            s.up_dx = uy, s.up_dy = ux;
            break;
        default:
            s.up_dx = ux, s.up_dy = -uy;
            break;
    }
}

void CGksDC::SetFont(const char* face) {
    state_->face = QString::fromUtf8(face ? face : "");
}

void CGksDC::SetFont(const QString& face) {
    state_->face = face;
}

QString CGksDC::GetFont() {
    return state_->face;
}

void CGksDC::SetColor(int index, unsigned long word) {
    state_->set_entry(table_index(index), static_cast<std::uint32_t>(word));
}

void CGksDC::SetColor(int index, int red, int green, int blue) {
    // Red takes the lowest byte: 1, 2, 3 pack to 0x030201, the order in which GetColor takes the
    // word apart.
    SetColor(index, static_cast<unsigned long>(low_byte(red) | low_byte(green) << 8 | low_byte(blue) << 16));
}

void CGksDC::SetColor(int index, float red, float green, float blue) {
    const auto r = component_byte(red), g = component_byte(green), b = component_byte(blue);
    // One component without a byte value leaves the whole entry as it was.
    if (r && g && b) {
        SetColor(index, *r, *g, *b);
    }
}

unsigned long CGksDC::GetColor(int index) {
    return state_->colours[static_cast<std::size_t>(table_index(index))];
}

void CGksDC::GetColor(int index, int& red, int& green, int& blue) {
    const unsigned long word = GetColor(index);
    red = static_cast<int>(word & 0xFF);
    green = static_cast<int>((word >> 8) & 0xFF);
    blue = static_cast<int>((word >> 16) & 0xFF);
}

void CGksDC::GetColor(int index, float& red, float& green, float& blue) {
    int r = 0, g = 0, b = 0;
    GetColor(index, r, g, b);
    red = r / 255.0f, green = g / 255.0f, blue = b / 255.0f;
}

void CGksDC::UsePenstyle(penstyles style) {
    if (style >= PenStyleSystem && style <= PenStyleGeometric) {
        state_->pen_mode = style;
    }
}

void CGksDCX::ReloadPalette(tColorInfo& palette) {
    // Palette entries beyond the device's colour table are ignored.
    const int count = std::min(palette.getAnzColors(), qvx::g::gks::colour_count);
    for (int i = 0; i < count; ++i) {
        state_->set_entry(i, static_cast<std::uint32_t>(palette.getColor(i)));
        state_->width_factors[static_cast<std::size_t>(i)] = palette.getWidth(i);
    }
    UsePenstyle(palette.getPenStyle());
}

CGksDCX::CGksDCX(int resolution) : CGksDC(resolution) {
    state_->extended = true;
    // The base constructor has already set defaults with the extended flag not yet raised, so they
    // are set again now that it is.
    state_->set_defaults();
}

CGksDCX::CGksDCX(QPainter* painter, int resolution, int keepAspect) : CGksDCX(resolution) {
    Attach(painter, GksIsotropic, keepAspect);
}

CGksDCX::CGksDCX(QPainter* painter, unsigned mapMode, int resolution, int keepAspect) : CGksDCX(resolution) {
    Attach(painter, mapMode, keepAspect);
}

void CGksDCX::SetDrehung(int degrees) {
    // Other angles are ignored, which keeps the rotation among the quarter turns that LCtoWC and
    // SetCharacterUp tell apart.
    if (is_quarter_turn(degrees)) {
        state_->rotation = degrees;
        state_->set_up_mapping();
    }
}

void CGksDCX::SetCharacterUp(float ux, float uy, float bx, float by) {
    CGksDC::SetCharacterUp(ux, uy);
    // The base line's angle is set even when the up vector was rejected above.
    state_->set_text_angle(bx, by);
}
