// The painter device: binding, coordinate system and attributes.

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "gks/painter_state.h"
#include "qvx/g/color_info.h"
#include "qvx/g/gks_painter.h"
#include "qvx/qt/painter.h"

using namespace qvx::g::gks;

namespace {

/// The height that a negative character height stands for.
constexpr float fallback_char_height = 0.02f;

/// Millimetres of the pen numbers 1 to 9; higher numbers draw 4.0 mm.
constexpr float pen_millimetres[] = {0.18f, 0.25f, 0.35f, 0.5f, 0.7f, 1.0f, 1.4f, 2.0f, 2.8f};
constexpr float widest_pen_mm = 4.0f;
/// Nominal widths below this draw the thinnest line.
constexpr float thinnest_nominal_width = 0.5f;

}  // namespace

// The constructors that take a painter delegate here first, so state_ exists and holds its
// defaults before Attach dereferences it.
QVX_G_GksPainter::QVX_G_GksPainter() : state_(std::make_shared<State>()) {
    useAttributes(*state_);
    state_->set_defaults();
}

QVX_G_GksPainter::QVX_G_GksPainter(QVX_QT_Painter* painter, int keepAspect) : QVX_G_GksPainter() {
    Attach(painter, keepAspect);
}

// The unnamed unsigned argument is ignored; the result is the same as with the two-argument
// constructor.
QVX_G_GksPainter::QVX_G_GksPainter(QVX_QT_Painter* painter, unsigned, int keepAspect) : QVX_G_GksPainter() {
    Attach(painter, keepAspect);
}

QVX_G_GksPainter::~QVX_G_GksPainter() = default;

// Binds the device to a painter. Detach runs first so that a painter bound earlier gets the
// restore that matches its save. The painter is not owned and must stay alive until Detach, which
// calls restore on it. A null painter is accepted: the width factors, the remembered pen and brush
// and the used viewport are still reset, while resolution and clip box keep their earlier values.
void QVX_G_GksPainter::Attach(QVX_QT_Painter* painter, int keepAspect) {
    Detach();
    State& s = *state_;
    s.painter = painter;
    s.keep_aspect = keepAspect;
    if (painter) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        if (const QPaintDevice* device = painter->device()) {
            s.physical_dpi_x = device->physicalDpiX();
            s.take_resolution(*device);
        }
        s.clip_box = painter->clipRegion().boundingRect();
    }
    s.width_factors.fill(1);
    // The remembered pen and brush describe what was last set on the previous painter and say
    // nothing about the new one, so they are forgotten here.
    s.current_pen.reset();
    s.current_brush.reset();
    s.compute_used_viewport();
}

void QVX_G_GksPainter::Attach(QVX_QT_Painter* painter, unsigned, int keepAspect) {
    Attach(painter, keepAspect);
}

// Undoes the save made in Attach. Clearing the pointer keeps the pair balanced: a second call
// finds no painter and does not restore again.
void QVX_G_GksPainter::Detach() {
    if (state_->painter) {
        state_->painter->restore();
        state_->painter = nullptr;
    }
}

void QVX_G_GksPainter::SetDefaults() {
    state_->set_defaults();
}

// Refuses a window with a zero, infinite or NaN extent and then keeps the previous one. The test
// is on the differences, so finite limits whose distance overflows a float, such as -3e38 to 3e38,
// are refused too. Reversed limits pass: xmin 10 and xmax 0 store a width of -10.
bool QVX_G_GksPainter::SetWindow(float xmin, float xmax, float ymin, float ymax) {
    const float width = xmax - xmin;
    const float height = ymax - ymin;
    if (!(width != 0 && height != 0 && std::isfinite(width) && std::isfinite(height))) {
        return false;
    }
    state_->window = {xmin, width, ymin, height, xmax, ymax};
    state_->compute_used_viewport();
    return true;
}

bool QVX_G_GksPainter::SetWindow(tagKoord2D min, tagKoord2D max) {
    return SetWindow(min.x, max.x, min.y, max.y);
}

void QVX_G_GksPainter::SetViewport(QPoint first, QPoint second) {
    state_->viewport = {first.x(), extent_between(first.x(), second.x()), first.y(), extent_between(first.y(), second.y())};
    state_->compute_used_viewport();
}

// Takes the size as given: a width of 100 stays 100, whereas a QRect 100 pixels wide ends up as 99
// in the overload below.
void QVX_G_GksPainter::SetViewport(QPoint corner, QSize size) {
    state_->viewport = {corner.x(), size.width(), corner.y(), size.height()};
    state_->compute_used_viewport();
}

void QVX_G_GksPainter::SetViewport(QRect rect) {
    // Right − left and bottom − top: one pixel less than the rectangle's own size, as callers expect.
    state_->viewport = {rect.left(), extent_between(rect.left(), rect.right()), rect.top(),
                        extent_between(rect.top(), rect.bottom())};
    state_->compute_used_viewport();
}

// An angle that is_quarter_turn refuses is ignored and the earlier rotation stays, because LCtoWC
// only has formulas for quarter turns.
void QVX_G_GksPainter::SetDrehung(int degrees) {
    if (is_quarter_turn(degrees)) {
        state_->rotation = degrees;
        state_->compute_used_viewport();
    }
}

// Leaves *rect untouched unless both the window height and the used height are positive, so a
// caller must initialise it. A window set with ymin above ymax has a negative height and therefore
// gives no answer.
void QVX_G_GksPainter::GetUsedViewport(QRect* rect) {
    const State& s = *state_;
    if (rect && s.window.height > 0 && s.used.height > 0) {
        *rect = QRect(s.used.x, s.used.y, s.used.width, s.used.height);
    }
}

QPoint QVX_G_GksPainter::WCtoLC(float x, float y) {
    if (!state_->painter) {
        return {0, 0};
    }
    const QPointF point = state_->map(x, y);
    return {whole_units(point.x()), whole_units(point.y())};
}

// Inverse of WCtoLC in three steps: scale the pixel offset to window units, undo the rotation,
// then mirror y because pixel rows grow downwards. With a window of 0 to 100 both ways, effective
// extents of 100 and a used area of 200 by 200 at the origin, pixel (50, 20) scales to (25, 10)
// and gives (25, 90) unturned. Without a painter, a used area or both output pointers nothing is
// written.
void QVX_G_GksPainter::LCtoWC(int px, int py, float* x, float* y) {
    const State& s = *state_;
    if (!s.painter || s.used.width == 0 || s.used.height == 0 || !x || !y) {
        return;
    }
    const PainterWindow& w = s.window;
    const double x2 = (px - s.used.x) * static_cast<double>(s.effective_width) / s.used.width + w.xmin;
    const double y2 = (py - s.used.y) * static_cast<double>(s.effective_height) / s.used.height + w.ymin;
    double x1 = x2;
    double y1 = y2;
    // Works on window coordinates that still count y from the top; the mirroring follows after the
    // switch. Continuing with (25, 10) in a window of 0 to 100, a rotation of 90 gives x1 = 90 and
    // y1 = 25, hence the result (90, 75).
    switch (s.rotation) {
        case 90:
            y1 = x2 - w.xmin + w.ymin;
            x1 = w.xmax + w.ymin - y2;
            break;
        case 180:
            x1 = w.xmin + w.xmax - x2;
            y1 = w.ymin + w.ymax - y2;
            break;
        case 270:
            y1 = w.xmin + w.ymax - x2;
            x1 = y2 + w.xmin - w.ymin;
            break;
        default:
            break;
    }
    *x = static_cast<float>(x1);
    *y = static_cast<float>(w.ymin + w.ymax - y1);
}

// Treats the width as a pen number and looks up its millimetres. The lower limit is written as a
// negated comparison so that NaN also takes the thinnest line.
void QVX_G_GksPainter::SetPolylineWidth(float width) {
    const State& s = *state_;
    if (s.picture_size.width() <= 0 || s.picture_size.height() <= 0 || s.physical_dpi_x == 0 ||
        !(width >= thinnest_nominal_width)) {
        state_->line_width = 0;
        return;
    }
    // Rounds to the nearest pen: 0.5 becomes pen 1 (0.18 mm), 9.4 becomes pen 9 (2.8 mm) and 9.5
    // becomes 10, which is past the table and draws 4.0 mm. The check above guarantees at least 1
    // here, so the index below cannot go under zero.
    const float pen = std::floor(width + 0.5f);
    const auto pens = static_cast<float>(std::size(pen_millimetres));
    SetPolylineWidth_mm(pen <= pens ? pen_millimetres[static_cast<std::size_t>(pen) - 1] : widest_pen_mm);
}

// Converts millimetres to pixels by the ratio of used width to picture width, then by the
// painter's own viewport to window scale. For 0.5 mm, 1000 used pixels, a picture 250 wide, and a
// painter viewport of 600 over a window of 300, the width is 0.5 * 1000 / 250 * 2 = 4.
void QVX_G_GksPainter::SetPolylineWidth_mm(float millimetres) {
    State& s = *state_;
    if (s.picture_size.width() <= 0) {
        s.line_width = 0;
        return;
    }
    double painter_scale = 1;
    if (s.painter && s.painter->window().height() != 0) {
        painter_scale = static_cast<double>(s.painter->viewport().height()) / s.painter->window().height();
    }
    const auto width = static_cast<float>(millimetres * s.used.width / s.picture_size.width() * painter_scale);
    // Below one pixel, and a width that is no number, draw the thinnest line.
    s.line_width = width >= 1 ? width : 0;
}

void QVX_G_GksPainter::SetCharacterHeight(float height) {
    state_->char_height = height < 0 ? fallback_char_height : height;
}

float QVX_G_GksPainter::GetCharacterHeight() {
    return state_->char_height;
}

void QVX_G_GksPainter::SetCharacterUp(float, float) {}

// Only the base vector (bx, by) sets the text angle. The up vector is ignored, which is why the
// two-argument form changes nothing.
void QVX_G_GksPainter::SetCharacterUp(float, float, float bx, float by) {
    state_->set_text_angle(bx, by);
}

void QVX_G_GksPainter::SetColor(int index, int red, int green, int blue) {
    state_->set_entry(table_index(index), qRgb(low_byte(red), low_byte(green), low_byte(blue)));
}

// Stores the word unchanged, so it must already have the table's 0xAARRGGBB layout, alpha
// included.
void QVX_G_GksPainter::SetColor(int index, unsigned word) {
    state_->set_entry(table_index(index), word);
}

// All or nothing: if component_byte yields no value for one of the four components, the entry
// keeps its old colour.
void QVX_G_GksPainter::SetColor(int index, float red, float green, float blue, float alpha) {
    const auto r = component_byte(red), g = component_byte(green), b = component_byte(blue), a = component_byte(alpha);
    if (r && g && b && a) {
        state_->set_entry(table_index(index), qRgba(*r, *g, *b, *a));
    }
}

// Entries beyond the palette's own count keep their colours and width factors; a palette larger
// than the table is cut off at colour_count.
void QVX_G_GksPainter::ReloadPalette(tColorInfo& palette) {
    const int count = std::min(palette.getAnzColors(), qvx::g::gks::colour_count);
    for (int i = 0; i < count; ++i) {
        // The palette holds 0x00BBGGRR; the table wants opaque 0xAARRGGBB.
        const unsigned long word = palette.getColor(i);
        // Red sits in the lowest byte of the palette word: 0x000000FF becomes 0xFFFF0000, opaque
        // red.
        state_->set_entry(i, qRgb(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                                  static_cast<int>((word >> 16) & 0xFF)));
        state_->width_factors[static_cast<std::size_t>(i)] = palette.getWidth(i);
    }
}

unsigned QVX_G_GksPainter::GetColor(int index) {
    return state_->colours[static_cast<std::size_t>(table_index(index))];
}

void QVX_G_GksPainter::GetColor(int index, int& red, int& green, int& blue) {
    const QRgb word = GetColor(index);
    red = qRed(word);
    green = qGreen(word);
    blue = qBlue(word);
}

void QVX_G_GksPainter::GetColor(int index, float& red, float& green, float& blue) {
    int r = 0, g = 0, b = 0;
    GetColor(index, r, g, b);
    red = r / 255.0f;
    green = g / 255.0f;
    blue = b / 255.0f;
}

void QVX_G_GksPainter::setBlackWhite(bool blackWhite) {
    state_->black_white = blackWhite;
}

bool QVX_G_GksPainter::getBlackWhite() {
    return state_->black_white;
}

void QVX_G_GksPainter::ReleaseObjects() {}
void QVX_G_GksPainter::UpdateWindow() {}
void QVX_G_GksPainter::UsePenstyle(penstyles) {}
// Writes neither output, so a caller must not read the two floats afterwards unless it has set
// them itself.
void QVX_G_GksPainter::GetTextExtent(QString&, float*, float*) {}
