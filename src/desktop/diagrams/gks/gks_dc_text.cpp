// The device-context device: texts.

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "gks/context_state.h"
#include "gks/finite_points.h"
#include "qvx/g/gks_dc.h"

using namespace qvx::g::gks;

namespace {

enum class Horizontal { left, centre, right };
enum class Vertical { top, base_line, bottom };

// The colour index of the box takes bits 20 to 27 of the flags: index 5 is stored as 0x500000.
constexpr int background_box_shift = 20;

Horizontal horizontal_of(int alignment, int path) {
    switch (alignment) {
        case 1:
            return Horizontal::left;
        case 2:
            return Horizontal::centre;
        case 3:
            return Horizontal::right;
        default:
            // Without an explicit alignment the text starts at its point: on the left for path 0,
            // on the right for path 1. Stacked texts are centred on it.
            return path == 0 ? Horizontal::left : path == 1 ? Horizontal::right : Horizontal::centre;
    }
}

Vertical vertical_of(int alignment, int path) {
    switch (alignment) {
        case 1:
            return Vertical::top;
        case 2:
        // For 2 and 3 draw_text has already moved the point down by the whole or half the height,
        // so the text can hang by its bottom in all three cases.
        case 3:
        case 5:
            return Vertical::bottom;
        case 4:
            return Vertical::base_line;
        default:
            return path == 3 ? Vertical::top : Vertical::base_line;
    }
}

/// The colours and background of a text by its flags.
struct TextColours {
    QColor text;
    QColor background;
    bool opaque = false;
};

// The order of the flags matters: the box picks the background, inverse then swaps that choice
// with the text colour, and grey finally overrides the text colour alone.
TextColours text_colours(const CGksDC::State& s, std::uint32_t flags) {
    TextColours colours{s.colour(s.text_colour), s.colour(background_colour), false};
    if (flags & colour_flag::background_box) {
        colours.background = s.colour(table_index(static_cast<int>((flags >> background_box_shift) & 0xFF)));
        colours.opaque = true;
    }
    if (flags & colour_flag::inverse) {
        std::swap(colours.text, colours.background);
        colours.opaque = true;
    }
    if (flags & colour_flag::grey) {
        colours.text = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    }
    return colours;
}

/// Draws one line of text with its reference point at the painter's origin.
void draw_aligned(QPainter& painter, const QString& text, Horizontal horizontal, Vertical vertical,
                  const TextColours& colours) {
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    const double x = horizontal == Horizontal::left ? 0 : horizontal == Horizontal::centre ? -width / 2 : -width;
    // drawText places the base line, so y is the base line's distance from the origin. With ascent
    // 12 and descent 4, top gives 12 and bottom -4.
    const double y = vertical == Vertical::top      ? metrics.ascent()
                     : vertical == Vertical::bottom ? -metrics.descent()
                                                    : 0;
    if (colours.opaque) {
        // Filled before the text is drawn, which it would otherwise cover. The box starts one
        // ascent above the base line.
        painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), colours.background);
    }
    painter.setPen(colours.text);
    painter.drawText(QPointF(x, y), text);
}

QPoint logical_of(const CGksDC::State& s, const QPointF& pixel) {
    // Takes off the truncated viewport offset and the scale as LCtoWC does, then rounds to whole
    // units.
    return QPoint(whole_units((pixel.x() - std::trunc(s.used_x)) / s.scale_x),
                  whole_units((pixel.y() - std::trunc(s.used_y)) / s.scale_y));
}

/// The four corners of the text's box, in logical units, from its aligned start.
void fill_box(const CGksDC::State& s, QPointF start, const QString& text, Horizontal horizontal, int vertical,
              QPoint* box) {
    const QFontMetricsF metrics(s.font(0));
    const double cx = metrics.horizontalAdvance(text);
    const double cy = metrics.height();
    const QPointF up(s.up_dx, s.up_dy);
    // The writing direction is the up vector turned a quarter clockwise on the screen: up (0, -1)
    // gives (1, 0).
    const QPointF base(-s.up_dy, s.up_dx);
    if (horizontal == Horizontal::centre) {
        start -= 0.5 * cx * base;
    } else if (horizontal == Horizontal::right) {
        start -= cx * base;
    }
    // Moves the start to the bottom of the box. From the base line that is a sixth of the font
    // height, taken here as the part below it; bottom alignment needs no move.
    if (vertical_of(vertical, s.text_path) == Vertical::top) {
        start -= cy * up;
    } else if (vertical_of(vertical, s.text_path) == Vertical::base_line) {
        start -= cy / 6 * up;
    }
    // Runs from the start of the lower edge to its end, then to the upper edge's end and back to
    // its start.
    const QPointF corners[4] = {start, start + cx * base, start + cx * base + cy * up, start + cy * up};
    for (int at = 0; at < 4; ++at) {
        box[at] = logical_of(s, corners[at]);
    }
}

int draw_text(CGksDC::State& s, tagKoord2D at, const QString& original, QPoint* box, int angle) {
    // Texts that cannot be placed are skipped, still return 1 and leave the box unwritten. The
    // negated comparison also turns away a NaN font size.
    if (!s.can_draw() || !is_finite(at) || !(s.font_pixels() <= largest_font_pixels)) {
        return 1;
    }
    const MarkedUpText marked = strip_markup_utf16(original);
    // Flags from the text's own markup add to those of the attributes; neither can switch the
    // other's off.
    const std::uint32_t flags = marked.flags | s.text_flags;
    const QFont font = s.font(flags);
    QPointF point = s.pixel_of(at.x, at.y);
    const QFontMetricsF metrics(font);
    const QPointF up(s.up_dx, s.up_dy);
    // Lowers the point along the up vector. With height 16 and up (0, -1), a point at y 100 moves
    // to 116 for alignment 2, which puts the text's top at 100, and to 108 for 3, which centres it
    // there.
    if (s.align_vertical == 2) {
        point -= metrics.height() * up;
    } else if (s.align_vertical == 3) {
        point -= 0.5 * metrics.height() * up;
    }
    if (box) {
        box[0] = logical_of(s, point);
    }
    const Horizontal horizontal = horizontal_of(s.align_horizontal, s.text_path);
    const Vertical vertical = vertical_of(s.align_vertical, s.text_path);
    const TextColours colours = text_colours(s, flags);
    s.painter->save();
    s.painter->setFont(font);
    // Moved first and turned second, so that the text turns about its own reference point.
    s.painter->translate(point);
    // The angle is in tenths of a degree counter-clockwise, while QPainter turns clockwise: 900
    // becomes -90.
    s.painter->rotate(-angle / 10.0);
    if (s.text_path == 0 || s.text_path == 1) {
        QString text = marked.text;
        if (s.text_path == 1) {
            std::reverse(text.begin(), text.end());
        }
        draw_aligned(*s.painter, text, horizontal, vertical, colours);
    } else if (s.text_path == 2 || s.text_path == 3) {
        // Pixel y grows downwards, so path 2 stacks with a negative step.
        const double step = s.text_path == 2 ? -metrics.height() : metrics.height();
        for (int index = 0; index < marked.text.size(); ++index) {
            s.painter->save();
            // The offset counts from the reference point, not from the previous character, which
            // is why each pass saves and restores the painter.
            s.painter->translate(0, step * index);
            draw_aligned(*s.painter, QString(marked.text[index]), horizontal, vertical, colours);
            s.painter->restore();
        }
    }
    s.painter->restore();
    if (box) {
        fill_box(s, point, marked.text, horizontal, s.align_vertical, box);
    }
    return 1;
}

}  // namespace

int CGksDC::Text(float x, float y, const char* text, QPoint* box) {
    // Null text becomes an empty string, here and in the other pointer overloads, which end in the
    // QString form as well.
    return Text(tagKoord2D{x, y}, QString::fromUtf8(text ? text : ""), box);
}

int CGksDC::Text(float x, float y, const wchar_t* text, QPoint* box) {
    return Text(tagKoord2D{x, y}, QString::fromWCharArray(text ? text : L""), box);
}

int CGksDC::Text(VDI_Koord at, const char* text, QPoint* box) {
    return Text(tagKoord2D{at.x, at.y}, QString::fromUtf8(text ? text : ""), box);
}

int CGksDC::Text(VDI_Koord at, const wchar_t* text, QPoint* box) {
    return Text(tagKoord2D{at.x, at.y}, QString::fromWCharArray(text ? text : L""), box);
}

int CGksDC::Text(tagKoord2D at, const char* text, QPoint* box) {
    return Text(at, QString::fromUtf8(text ? text : ""), box);
}

int CGksDC::Text(tagKoord2D at, const wchar_t* text, QPoint* box) {
    return Text(at, QString::fromWCharArray(text ? text : L""), box);
}

int CGksDC::Text(tagKoord2D at, const QString& text, QPoint* box) {
    // The plain device draws at angle 0; the extended one passes the text_angle that its
    // SetCharacterUp sets.
    return draw_text(*state_, at, text, box, 0);
}

int CGksDCX::Text(tagKoord2D at, const QString& text, QPoint* box) {
    return draw_text(*state_, at, text, box, state_->text_angle);
}

void CGksDC::GetTextExtent(QString& text, float* width, float* height) {
    const State& s = *state_;
    // At a quarter turn the text's width runs along the window's height, so the two window extents
    // change places below.
    const bool turned = s.rotation == 90 || s.rotation == 270;
    // On any other rotation, a missing pointer or a device that cannot draw, both results keep
    // their old values.
    if ((s.rotation != 0 && s.rotation != 180 && !turned) || !width || !height || !s.can_draw()) {
        return;
    }
    const QFontMetricsF metrics(s.font(s.text_flags));
    // From pixels to logical units, then to the window: 50 pixels at scale 0.5 are 100 units,
    // which at resolution 1000 and window width 200 make 20. The scale's sign is dropped so that a
    // mirrored axis gives no negative size.
    const double cx = metrics.horizontalAdvance(text) / std::fabs(s.scale_x);
    const double cy = metrics.height() / std::fabs(s.scale_y);
    const double r = s.resolution;
    *width = static_cast<float>(cx / r * (turned ? s.window.height : s.window.width));
    *height = static_cast<float>(cy / r * (turned ? s.window.width : s.window.height));
}
