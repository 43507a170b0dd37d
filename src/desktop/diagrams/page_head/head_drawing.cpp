// Drawing the frame and head of a graphic page.

#include <QApplication>
#include <QPixmap>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "page_head/layout_data.h"
#include "qvx/g/base_draw.h"
#include "qvx/qt/application.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/page_layout.h"
#include "qvx/t/markup.h"

#ifndef QVX_TRADEMARK_LINE
#define QVX_TRADEMARK_LINE ""
#endif

namespace {

constexpr const char* segment_head = "QVX_G_LayoutStructure_Head";
constexpr const char* segment_head_right = "QVX_G_LayoutStructure_Head_Right";
constexpr const char* segment_page = "page";
constexpr const char* segment_head_asb = "QVX_G_LayoutStructure_Head_ASB";
constexpr const char* segment_head_asb2 = "QVX_G_LayoutStructure_Head_ASB2";
constexpr const char* segment_head2 = "QVX_G_LayoutStructure_Head2";
constexpr const char* segment_head2_right = "QVX_G_LayoutStructure_Head2_Right";
constexpr const char* segment_additional = "QVX_G_LayoutStructure_Additional";
constexpr const char* segment_footer = "QVX_G_LayoutStructure_Footer";
constexpr const char* segment_trademark = "QVX_G_LayoutStructure_Trademark";

/// Horizontal text alignments and the vertical one that every head text uses.
constexpr int align_left = 1, align_centre = 2, align_right = 3;
constexpr int base_line = 4;

/// Grey head areas.
constexpr int grey = 226;
/// The width of the frame lines of the ZTV-ING head.
constexpr float heavy_line = 0.5f;
/// The smallest footer height a footer is shrunk to before it is cut.
constexpr float smallest_footer_height = 1.8f;

QVX_Point3d at(float x, float y) {
    return {x, y, 0};
}

// The result depends on the font and height set in the drawer at this moment, so callers set both
// before they measure.
float text_width(CQvxBaseDraw& drawer, const QString& text) {
    float width = 0, height = 0;
    drawer.getTextExtents(text.toUtf8().constData(), width, height);
    return width;
}

void text(CQvxBaseDraw& drawer, QVX_Point3d position, const QString& text) {
    drawer.Text(position, text.toUtf8().constData());
}

/// The characters of `text` as a reader sees them, each with its accents or its two UTF-16 halves.
QStringList whole_characters(const QString& text) {
    QStringList characters;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    // At the end of the text, and at once for an empty one, toNextBoundary() returns -1, which is
    // not above `start` and ends the loop.
    for (qsizetype start = 0, end = boundaries.toNextBoundary(); end > start;
         start = end, end = boundaries.toNextBoundary()) {
        characters.push_back(text.mid(start, end - start));
    }
    return characters;
}

bool near(float value, float wanted) {
    // The tolerance is absolute, in the unit of the values; a value that is no number is near
    // nothing.
    return std::fabs(value - wanted) <= 0.0001f;
}

/// Text colour, alignment on the base line, font and height of the texts that follow.
void text_attributes(CQvxBaseDraw& drawer, int colour, int horizontal, int font, float height) {
    drawer.setTextColor(colour);
    drawer.setTextAlignment(horizontal, base_line);
    drawer.setFont(font);
    drawer.setTextHeight(height);
}

/// The band of the ZTV heads' lower fields, 20 mm high at the frame's bottom, as a closed outline.
std::vector<QVX_Point3d> bottom_band(float left, float right, float bottom) {
    // y grows downwards on the page, so bottom - 20 is the upper edge of the band. The first
    // corner is repeated because a polyline does not close itself.
    return {at(right, bottom - 20), at(left, bottom - 20), at(left, bottom), at(right, bottom), at(right, bottom - 20)};
}

void line(CQvxBaseDraw& drawer, std::vector<QVX_Point3d> corners) {
    drawer.Polyline(static_cast<int>(corners.size()), corners.data());
}

void fill(CQvxBaseDraw& drawer, std::vector<QVX_Point3d> corners) {
    drawer.Fillarea(static_cast<int>(corners.size()), corners.data());
}

using Data = QVX_G_LayoutStructure::Data;

/// The indent of the ZTV heads' texts: the left inner margin, or 2 mm when that is almost 0.
float ztv_indent(const Data& d) {
    // An inner margin of 0.05 gives 2, one of 10 stays 10.
    return d.left_inner >= 0.1f ? d.left_inner : 2;
}

/// The least whole height that a footer too wide at the head height is tried at, and the most characters that
/// a footer is cut to when it fits at no length.
constexpr int smallest_whole_footer_height = 5;
constexpr int shortest_footer_cut = 5;

/// The largest of `lowest` to `highest` that `done` holds for, or `lowest`. `done` holds for all values up to
/// some point and for none above it, so it is found by halves: measuring a text at every length or height in
/// turn grows with the square of its length.
int largest_done(int lowest, int highest, const std::function<bool(int)>& done) {
    while (lowest < highest) {
        // The middle is rounded up so that the range always shrinks. With 5 and 6 left it tries 6
        // and ends either way; rounded down it would try 5 again and again. `lowest` itself is
        // never tried, so the result may be a value that `done` does not hold for.
        const int middle = lowest + (highest - lowest + 1) / 2;
        if (done(middle)) {
            lowest = middle;
        } else {
            highest = middle - 1;
        }
    }
    return lowest;
}

/// The whole height below the head height `h` at which the footer is drawn: the largest at which it fits the
/// room, taken one millimetre lower after the other, and 5 where none does.
int whole_footer_height(CQvxBaseDraw& drawer, const QString& footer, float room, float h) {
    // A head height of 7.5 starts the search at 6. The limit keeps the cast defined for heights
    // beyond the integers. The caller only comes here with `h` of at least 6, so the range holds 5
    // or more.
    const double highest = std::min<double>(std::trunc(h) - 1, std::numeric_limits<int>::max());
    return largest_done(smallest_whole_footer_height, static_cast<int>(highest), [&](int height) {
        // The search leaves the drawer at the last height tried, which need not be the one
        // returned; the caller therefore sets the returned height again.
        drawer.setTextHeight(static_cast<float>(-height));
        return text_width(drawer, footer) <= room;
    });
}

/// The footer cut to fit the room: before one blank after the other from its end, then by one whole character
/// after the other from its first blank, until it fits or has five characters or fewer.
QString cut_footer(CQvxBaseDraw& drawer, const QString& footer, float room) {
    const auto done = [&](int length) {
        // Lengths of five or fewer count as done without measuring, so a very narrow room does not
        // cut the footer down to nothing.
        return length <= shortest_footer_cut || text_width(drawer, footer.left(length)) <= room;
    };
    // The candidate lengths run from long to short: for "Plan A 12" they are 9, 6 and 4, which
    // stand for the whole text, "Plan A" and "Plan".
    std::vector<int> cuts{static_cast<int>(footer.size())};
    // A blank at position 0 has to end the loop by itself, since lastIndexOf() takes a start of -1
    // as the last character and would begin anew from the end.
    for (int blank = footer.lastIndexOf(QLatin1Char(' ')); blank >= 0;
         blank = blank > 0 ? footer.lastIndexOf(QLatin1Char(' '), blank - 1) : -1) {
        cuts.push_back(blank);
    }
    // The lengths fall, so those that are too wide come first and the first one that is done is
    // the longest. This relies on a shorter text never being wider.
    const auto at_blank = std::partition_point(cuts.begin(), cuts.end(), [&](int length) { return !done(length); });
    if (at_blank != cuts.end()) {
        return footer.left(*at_blank);
    }
    const auto whole = [&](int length) { return qvx_t_wholeCharacterCut(footer, length); };
    // No cut at a blank was enough, so the shortest candidate is still too wide and longer than
    // five characters. The search goes on below it, inside the first word, or inside the whole
    // text when it has no blank.
    const int kept = largest_done(0, cuts.back() - 1, [&](int length) { return done(whole(length)); });
    return footer.left(whole(kept));
}

/// Opens the head segment of a ZTV head with its line and text attributes.
void open_ztv_head(CQvxBaseDraw& drawer, const Data& d) {
    // The segment stays open: the calling head draws into it and closes it.
    drawer.openSegment(segment_head);
    drawer.setTextColor(d.text_colour);
    drawer.setLineColor(d.line_colour);
    drawer.setLineWidth(0);
    drawer.setFont(d.head_font);
    drawer.setTextHeight(-d.head_height);
    drawer.setTextAlignment(align_left, base_line);
}

}  // namespace

// Draws the text whole if it fits `width`, otherwise cut and ended by three dots. It measures with
// the font and height already set in the drawer, so these must be the ones the text is meant to
// have.
void QVX_G_LayoutStructure::drawTextFitted(CQvxBaseDraw* drawer, QVX_Point3d position, QString text, float width) {
    // A width that is no number leaves no room, as a negative one does.
    if (!drawer || !(width >= 0)) {
        return;
    }
    const QString dots = QStringLiteral("...");
    float measured = text_width(*drawer, text);
    if (measured > width) {
        // Where not even the dots fit, nothing is drawn. This also makes the dots alone a valid
        // last resort further down.
        if (text_width(*drawer, dots) > width) {
            return;
        }
        // The first cut is reckoned from the width without the dots.
        text += dots;
        // Each pass keeps the share of characters that the last measurement suggests. With 20
        // letters of width 2 and a room of 30, the first pass keeps 17 letters, which with dots of
        // the same width measure 40 again; the next passes keep 15, 14, 13 and 12, and 12 letters
        // with the dots measure 30.
        while (measured > width) {
            const int n = static_cast<int>(text.size());
            int keep = static_cast<int>(std::floor(n / (measured / width) + 0.5));
            // `n` includes the three dots, so n - 4 asks for at least one letter fewer than
            // before. Without this limit the share could settle on the same length and the loop
            // would not end: in a room for 15 characters, 15 letters and the dots would give 15
            // letters again.
            keep = std::min(keep, n - 4);
            if (keep <= 0) {
                text = dots;
                break;
            }
            text = text.left(qvx_t_wholeCharacterCut(text, keep)) + dots;
            measured = text_width(*drawer, text);
        }
    }
    drawer->Text(position, text.toUtf8().constData());
}

// Gives the caller the page areas and draws paper and head. The areas are filled in before the
// drawer is looked at, so a caller can pass a null drawer to get the areas alone, and null for
// each area it does not want.
void QVX_G_LayoutStructure::drawBoundary(CQvxBaseDraw* drawer, int page, QRectF* area0, QRectF* area1, QRectF* area2) {
    const HeadPoints points = head_points();
    QRectF* areas[3] = {area0, area1, area2};
    for (int k = 0; k < 3; ++k) {
        if (areas[k]) {
            *areas[k] = points.areas[k];
        }
    }
    // A page that cannot be measured still reports its areas but gets no drawing.
    if (!drawer || !points.measurable) {
        return;
    }
    // The paper goes first, so that everything else lies on top of it.
    if (d_->draw_paper) {
        drawer->setFillareaColor(d_->paper_colour);
        fill(*drawer, {std::begin(points.a), std::end(points.a)});
    }
    if (d_->show_debug_info) {
        using Corners = std::span<const QVX_Point3d>;
        for (const Corners corners : {Corners(points.a), Corners(points.b).first(4)}) {
            for (std::size_t k = 0; k < corners.size(); ++k) {
                text(*drawer, corners[k], QString::number(k));
            }
        }
    }
    switch (d_->type) {
        case Ztvk:
            draw_ztvk_head(*drawer, page, points);
            break;
        case ZtvIng:
            draw_ztv_ing_head(*drawer, page, points);
            break;
        case NoLines:
        case FullFrame:
            draw_standard_head(*drawer, page, d_->type, points);
            break;
        default:
            // Every other type is drawn as a head box, so draw_standard_head() only ever sees
            // NoLines, FullFrame or HeadBox.
            draw_standard_head(*drawer, page, HeadBox, points);
            break;
    }
}

// Draws the head with a logo field on the left, author and program beside it, and page and date on
// the right, then the additional header texts, the footer and the trademark line. `type` decides
// which lines are drawn and how far the texts are indented.
void QVX_G_LayoutStructure::draw_standard_head(CQvxBaseDraw& drawer, int page, BoundaryType type, const HeadPoints& p) {
    const Data& d = *d_;
    const float h = d.head_height;
    drawer.openSegment(segment_head);
    drawer.setTextColor(d.text_colour);
    drawer.setLineColor(d.line_colour);
    drawer.setLineWidth(0);
    // The width is checked because the ratio below divides by it.
    if (const QPixmap* logo = d.logo.in_use(); logo && logo->width() > 0) {
        const float ratio = static_cast<float>(logo->height()) / static_cast<float>(logo->width());
        const float room_width = p.d[0].x - p.c[0].x;
        const float room_height = p.d[1].y - p.d[0].y;
        float width = room_width, height = room_width * ratio;
        // The logo fills the width of its field unless it then gets too high. An image of 200 by
        // 100 in a field of 40 by 15 would be 20 high, so it is drawn 30 wide and 15 high.
        if (room_width * ratio > room_height) {
            width = room_height / ratio, height = room_height;
        }
        // The spare height is halved: an image 10 high in a field 15 high is placed 2.5 above the
        // field's lower edge.
        drawer.Image({p.c[0].x, p.c[0].y - (room_height - height) * 0.5f, p.c[0].z}, width, height, *logo);
    }
    if (d.grey_head) {
        drawer.setFillareaColor(grey, grey, grey, 255);
        // Filled before the lines are drawn, so that the grey does not cover them; the logo field
        // to the left of d[0] stays free.
        fill(drawer, {p.d[0], p.b[1], p.c[1], p.d[1], p.d[0]});
    }
    float indent = d.left_inner;
    if (type == FullFrame) {
        line(drawer, {p.b[0], p.b[1], p.b[2], p.b[3], p.b[4]});
        line(drawer, {p.c[0], p.c[1]});
        line(drawer, {p.d[0], p.d[1]});
    } else if (type == HeadBox) {
        line(drawer, {p.b[0], p.b[1], p.c[1], p.c[0], p.b[0]});
        line(drawer, {p.b[2], p.b[3]});
        line(drawer, {p.d[0], p.d[1]});
    } else {
        indent = 0;
    }
    // Set before the texts are measured, since the column widths below hold only for this font and
    // height.
    text_attributes(drawer, d.text_colour, align_right, d.head_font, -h);
    const QString page_text = formatted_page(page, 0);
    const QString author = d.author.empty() ? QString() : d.author.front().trimmed();
    const QString program = d.program.trimmed();
    float right_width = std::max(text_width(drawer, page_text), text_width(drawer, d.formatted_date));
    float left_width = std::max(text_width(drawer, program), author.isEmpty() ? 0.0f : text_width(drawer, author));
    const float x0 = p.d[0].x + indent;
    const float room = p.right() - x0;
    // With 10 mm or less for the texts the page ends here: neither the texts nor the footer and
    // the trademark line follow. The segment has to be closed on this way out too.
    if (room <= 10) {
        drawer.closeSegment();
        return;
    }
    // Both columns and a gap of 4 must fit. In a room of 100, widths of 80 and 40 become 56 and
    // 40; a right column of 90 is held to 70 and leaves 26 for the left. In a very small room the
    // left width can turn negative, and drawTextFitted() then draws nothing.
    if (room < left_width + right_width + 4) {
        right_width = std::min(0.7f * room, right_width);
        left_width = room - right_width - 4;
    }
    drawer.setFont(d.head_font);
    drawer.setTextHeight(-h);
    drawer.setTextAlignment(align_left, base_line);
    if (!d.author.empty()) {
        drawTextFitted(&drawer, at(x0, p.d[0].y + 4), stripRichTextMarkers(author), left_width);
    }
    drawTextFitted(&drawer, at(x0, p.d[0].y + 8), stripRichTextMarkers(program), left_width);

    drawer.closeSegment();
    drawer.openSegment(segment_head_right);
    text_attributes(drawer, d.text_colour, align_right, d.head_font, -h);
    // Page and date are left-aligned at a common x, chosen so that the wider of them ends 2 mm
    // before the right edge.
    const float xr = p.right() - 2 - right_width;
    if (!page_text.isEmpty()) {
        // The page number gets a segment of its own inside the right one, which stays open around
        // it and also takes the date.
        drawer.openSegment(segment_page);
        drawer.setTextAlignment(align_left, base_line);
        // The escape is switched on for the page number only; it is switched off again before the
        // date.
        drawer.setMetafileESC(CQvxBaseDraw::ESC_On);
        drawTextFitted(&drawer, at(xr, p.b[1].y + 4), page_text, right_width);
        drawer.closeSegment();
    }
    drawer.setTextAlignment(align_left, base_line);
    drawer.setMetafileESC(CQvxBaseDraw::ESC_Off);
    drawTextFitted(&drawer, at(xr, p.b[1].y + 8), d.formatted_date, right_width);

    drawer.closeSegment();
    drawer.openSegment(segment_additional);
    text_attributes(drawer, d.text_colour, align_left, d.additional_font, -d.additional_height);
    QVX_Point3d position = p.c[0];
    position.x += type == FullFrame ? d.left_inner : 0;
    position.y += 4 + (type == NoLines ? 2 : 0);
    const float reserve = type == NoLines ? 0 : d.right_inner;
    for (const QString& header : d.all_header_texts) {
        // The room is reckoned from the moved start, so the indent on the left is taken off as
        // well as the reserve on the right.
        drawTextFitted(&drawer, position, stripRichTextMarkers(header), p.right() - reserve - position.x);
        position.y += 4;
    }

    drawer.closeSegment();
    draw_footer(drawer, p);
    drawer.openSegment(segment_head);
    // draw_trademark() sets no font of its own for this head and relies on the head font being set
    // before it.
    text_attributes(drawer, d.text_colour, align_left, d.head_font, -h);
    drawer.closeSegment();
    draw_trademark(drawer, p.b[0].x - 3, p, false);
}

// Draws the footer below the frame and makes it fit the frame's width in steps: first a smaller
// height in proportion, then whole heights for large heads, at last a cut. Each step measures anew
// and runs only if the one before was not enough.
void QVX_G_LayoutStructure::draw_footer(CQvxBaseDraw& drawer, const HeadPoints& p) {
    const Data& d = *d_;
    const float h = d.head_height;
    drawer.openSegment(segment_footer);
    drawer.setTextColor(d.text_colour);
    drawer.setFont(d.head_font);
    drawer.setTextHeight(-h);
    QString footer = d.footer;
    if (d.show_file_name) {
        // The application may be of another class or have no main window. In these cases, and when
        // the file name is empty, the footer text of the layout stays, but still in the place of a
        // file name.
        if (qobject_cast<QVX_QT_Application*>(QCoreApplication::instance())) {
            if (QVX_QT_MainWindow* window = QVX_QT_Application::mainWindow()) {
                if (const QString name = window->getFileName(); !name.isEmpty()) {
                    footer = name;
                }
            }
        }
    }
    if (!footer.isEmpty()) {
        // A file name starts at the frame's left edge, any other footer is centred on the frame.
        const QVX_Point3d position =
            d.show_file_name ? at(p.b[3].x, p.b[3].y + 4) : at((p.b[2].x - p.b[3].x) * 0.5f + p.b[3].x, p.b[3].y + 4);
        drawer.setTextAlignment(d.show_file_name ? align_left : align_centre, base_line);
        // Markers are taken out before measuring, because they are not drawn and would make the
        // footer seem too wide.
        footer = stripRichTextMarkers(footer);
        const float room = p.b[2].x - p.b[3].x;
        float width = text_width(drawer, footer);
        // A height of 4 and a footer twice as wide as the room give a height of 2. A footer four
        // times as wide would need 1, but the share stops at 1.8 / 4 = 0.45, which is a height of
        // 1.8.
        if (width > room) {
            // A head height so small that its share of the least footer height passes the floats leaves that
            // least height, where the product would be no number.
            const float share = smallest_footer_height / h;
            drawer.setTextHeight(-(std::isfinite(share) ? h * std::max(share, room / width) : smallest_footer_height));
            width = text_width(drawer, footer);
        }
        // From a head height of 6 on, a footer that is still too wide goes back to whole heights:
        // a height of 8 tries 7, 6 and 5. Where none fits, it is drawn at 5 and cut, not at 1.8.
        // Below 6 there is no whole height between 5 and the head height to try.
        if (width > room && h >= smallest_whole_footer_height + 1) {
            drawer.setTextHeight(static_cast<float>(-whole_footer_height(drawer, footer, room, h)));
            width = text_width(drawer, footer);
        }
        if (width > room) {
            // The cut is measured at the height set last, which is also the height the footer is
            // drawn at.
            footer = cut_footer(drawer, footer, room);
        }
        text(drawer, position, footer);
    }
    drawer.closeSegment();
}

void QVX_G_LayoutStructure::draw_further_header_texts(CQvxBaseDraw& drawer, QVX_Point3d position, float right) {
    const Data& d = *d_;
    drawer.openSegment(segment_additional);
    // These texts take the font of the additional texts but the height of the head.
    text_attributes(drawer, d.text_colour, align_left, d.additional_font, -d.head_height);
    for (const QString& further : d.further_header_texts) {
        // `position` is a copy, so moving it down by 4 mm a line leaves the caller's point as it
        // was. A start to the right of `right` gives a negative room and no text.
        drawTextFitted(&drawer, position, stripRichTextMarkers(further), right - position.x);
        position.y += 4;
    }
    drawer.closeSegment();
}

// Writes the line vertically beside the frame, centred on its height: with the frame from 10 to
// 287 the centre lies at 148.5. The text direction is not turned back here, and each head calls
// this as its last step.
void QVX_G_LayoutStructure::draw_trademark(CQvxBaseDraw& drawer, float x, const HeadPoints& p, bool ztv) {
    const Data& d = *d_;
    drawer.openSegment(segment_trademark);
    drawer.setTextColor(d.text_colour);
    drawer.setTextAlignment(align_left, base_line);
    if (ztv) {
        drawer.setFont(d.head_font);
    }
    drawer.setTextDirection(d.trademark_downwards ? QVX_Point3d{0, 1, 0} : QVX_Point3d{0, -1, 0});
    drawer.setTextHeight(-0.7f * d.head_height);
    drawer.setTextAlignment(align_centre, base_line);
    drawer.Text(at(x, (p.b[2].y - p.b[0].y) * 0.5f + p.b[0].y), QVX_TRADEMARK_LINE);
    drawer.closeSegment();
}

// Draws a box at the top and a band of 20 mm at the bottom of the frame, both with labelled
// fields. The label texts are looked up by code, and the values start at one common x.
void QVX_G_LayoutStructure::draw_ztvk_head(CQvxBaseDraw& drawer, int page, const HeadPoints& p) {
    const Data& d = *d_;
    const float h = d.head_height;
    const float L = p.left(), R = p.right(), T = p.top(), Bt = p.bottom(), H = p.head_height();
    const float indent = ztv_indent(d);
    open_ztv_head(drawer, d);
    if (d.grey_head) {
        drawer.setFillareaColor(grey, grey, grey, 255);
        fill(drawer, {p.b[0], p.b[1], p.c[1], p.c[0], p.b[0]});
    }
    line(drawer, {p.b[0], p.b[1], p.c[1], p.c[0], p.b[0]});
    line(drawer, {at(R - 25, T), at(R - 25, p.c[1].y)});
    line(drawer, {at(L, T + H / 2), at(R, T + H / 2)});
    // The widest label sets the column for all values in both parts, with 2 mm between. It is
    // measured with the head font and height that open_ztv_head() has set.
    float label_width = 0;
    for (const char* code : {"103", "104", "105", "106", "107", "108"}) {
        label_width = std::max(label_width, text_width(drawer, d.label(code)));
    }
    label_width += 2;
    const QString colon = QStringLiteral(": ");
    const float c = text_width(drawer, colon);
    const float x = L + indent;
    const float xv = x + label_width;
    // The sixth author entry is taken when there are that many, otherwise the first, and an empty
    // text when there is none.
    const QString author = d.author.size() >= 6 ? d.author[5] : d.author.empty() ? QString() : d.author[0];
    const QString asb = d.label("10C") + colon + stripRichTextMarkers(d.asb_number);
    const auto field = [&](float y, const char* code, const QString& value, float room) {
        // A null code leaves the label out, for a line that continues the value above it.
        if (code) {
            text(drawer, at(x, y), d.label(code));
        }
        drawTextFitted(&drawer, at(xv, y), value, room);
    };
    field(T + 4, "103", colon + stripRichTextMarkers(author), R - 25 - xv);
    field(T + 8, "104", colon + stripRichTextMarkers(d.program), R - 25 - xv);
    // This line is shared with the ASB number, which is right-aligned at R - 30, so the value has
    // to end where that number begins.
    field(T + H / 2 + 4, "105", colon + stripRichTextMarkers(d.header_text[0]), R - 30 - xv - text_width(drawer, asb));
    // The second line starts after the width of the colon, so that it lines up with the value
    // above and not with its colon.
    drawTextFitted(&drawer, at(xv + c, T + H / 2 + 8), stripRichTextMarkers(d.header_text[1]), R - 25 - (xv + c));
    text(drawer, at(R - 20, T + H / 2 + 4), d.label("102") + colon);
    drawer.setMetafileESC(CQvxBaseDraw::ESC_Off);
    text(drawer, at(R - 20, T + H / 2 + 8), d.formatted_date);

    drawer.closeSegment();
    drawer.openSegment(segment_head_asb);
    text_attributes(drawer, d.text_colour, align_right, d.head_font, -h);
    text(drawer, at(R - 30, T + H / 2 + 4), asb);

    drawer.closeSegment();
    drawer.openSegment(segment_head2);
    text_attributes(drawer, d.text_colour, align_left, d.head_font, -h);
    // The lower band is filled in the grey set for the head box.
    if (d.grey_head) {
        fill(drawer, bottom_band(L, R, Bt));
    }
    line(drawer, bottom_band(L, R, Bt));
    line(drawer, {at(R - 25, Bt), at(R - 25, Bt - 20)});
    // The dividing line stops at R - 25, so the archive number's field keeps the full height of
    // the band.
    line(drawer, {at(L, Bt - 10), at(R - 25, Bt - 10)});
    field(Bt - 16, "106", colon + stripRichTextMarkers(d.header_text[2]), R - 25 - xv);
    // The room ends at R - 60 because the page number stands on the same base line, right-aligned
    // at R - 30.
    field(Bt - 12, "107", colon + stripRichTextMarkers(d.header_text[3]), R - 60 - xv);
    field(Bt - 6, "108", colon + stripRichTextMarkers(d.header_text[4]), R - 25 - xv);
    // Two blanks stand in for the colon of the line above.
    field(Bt - 2, nullptr, QStringLiteral("  ") + stripRichTextMarkers(d.header_text[5]), R - 25 - xv);
    text(drawer, at(R - 21, Bt - 15), d.label("109") + QLatin1Char(':'));
    drawTextFitted(&drawer, at(R - 21, Bt - 11), stripRichTextMarkers(d.archive_number), 20);

    drawer.closeSegment();
    drawer.openSegment(segment_head2_right);
    text_attributes(drawer, d.text_colour, align_right, d.head_font, -h);
    if (const QString page_text = formatted_page(page, 0); !page_text.isEmpty()) {
        drawer.setMetafileESC(CQvxBaseDraw::ESC_On);
        text(drawer, at(R - 30, Bt - 12), page_text);
    }

    drawer.closeSegment();
    draw_further_header_texts(drawer, at(p.c[0].x + indent, p.c[0].y + 4), R);
    draw_trademark(drawer, d.left_margin - 3, p, true);
}

// Draws a head of three rows, with nine cells for the ASB number on the right, and a band of 20 mm
// at the bottom. Labels and values use different fonts, so the font is switched before each text
// and before each measurement.
void QVX_G_LayoutStructure::draw_ztv_ing_head(CQvxBaseDraw& drawer, int page, const HeadPoints& p) {
    const Data& d = *d_;
    const float h = d.head_height;
    const float L = p.left(), R = p.right(), T = p.top(), Bt = p.bottom(), H = p.head_height();
    const float i = d.left_inner;
    const float indent = ztv_indent(d);
    constexpr int label_font = 2;
    constexpr int value_font = 0;
    // Nine cells share the 40 mm between R - 40 and R, about 4.44 mm each.
    constexpr float cell = 40.0f / 9;
    open_ztv_head(drawer, d);
    // The line width stays set after the call, which is why the width is put back to 0 before
    // plain lines are drawn.
    const auto weighted = [&](float width, std::vector<QVX_Point3d> points) {
        drawer.setLineWidth(width);
        line(drawer, std::move(points));
    };
    weighted(heavy_line, {p.b[0], p.b[1]});
    weighted(0, {p.c[1], p.c[0]});
    if (d.grey_head) {
        // Set here but used only for the lower band further down.
        drawer.setFillareaColor(grey, grey, grey, 255);
    }
    weighted(0, {at(R - 40, T), at(R - 40, p.c[1].y + H / 2)});
    weighted(heavy_line, {at(R, T), at(R, Bt)});
    // Eight lines divide the field into nine cells; its outer edges are the lines at R - 40 and R.
    for (int k = 1; k <= 8; ++k) {
        weighted(0, {at(R - k * cell, T + H / 2), at(R - k * cell, T + H)});
    }
    const float width = p.a[1].x, height = p.a[2].y;
    // Both orientations count as A3. There the heavy left line ends with the third row of the
    // head, while on other sizes it runs down to the bottom of the frame.
    const bool a3 = (near(width, 297) && near(height, 420)) || (near(width, 420) && near(height, 297));
    // The third row lies below the head proper: with a head height of 10 its lower line is 15.4
    // below the top.
    const float lower = T + 1.5f * H + 0.4f;
    weighted(heavy_line, {at(L, T), at(L, a3 ? lower : Bt)});
    weighted(0, {at(L, T + H / 2), at(R, T + H / 2)});
    weighted(heavy_line, {at(R, lower), at(L, lower)});
    drawer.setLineWidth(0);

    drawer.setFont(label_font);
    float label_width = 0;
    for (const char* code : {"10D", "10E", "10F"}) {
        label_width = std::max(label_width, text_width(drawer, d.label(code)));
    }
    label_width += 2;
    const float x = L + indent;
    const float xv = x + label_width;
    struct Row {
        float y;
        const char* code;
        bool fitted;
        int value_font;
        // Refers to the layout's own header text, which outlives the table.
        const QString& value;
    };
    const Row rows[] = {
        {T + 4, "10D", true, label_font, d.header_text[0]},
        {T + H / 2 + 4, "10E", true, value_font, d.header_text[1]},
        {T + H / 2 + 9, "10F", false, value_font, d.header_text[2]},
    };
    for (const Row& row : rows) {
        drawer.setFont(label_font);
        if (row.fitted) {
            // The label may run on to the field at R - 40, beyond the column that the values start
            // at.
            drawTextFitted(&drawer, at(x, row.y), stripRichTextMarkers(d.label(row.code)), R - 40 - x);
        } else {
            text(drawer, at(x, row.y), d.label(row.code));
        }
        drawer.setFont(row.value_font);
        drawTextFitted(&drawer, at(xv, row.y), stripRichTextMarkers(row.value), R - 40 - xv);
    }
    drawer.setFont(label_font);
    text(drawer, at(R - 40 + i, T + H / 2 + 9), d.label("102") + QStringLiteral(": "));
    drawer.setLineWidth(0);
    drawer.setFont(value_font);
    drawer.setTextAlignment(align_right, base_line);
    drawer.setMetafileESC(CQvxBaseDraw::ESC_Off);
    text(drawer, at(R - 4, T + H / 2 + 9), d.formatted_date);

    drawer.closeSegment();
    drawer.openSegment(segment_head_asb);
    text_attributes(drawer, d.text_colour, align_left, d.head_font, -h);
    drawer.setFont(label_font);
    text(drawer, at(R - 40 + i, T + H / 2 - 1), d.label("10H"));

    drawer.closeSegment();
    drawer.openSegment(segment_head_asb2);
    drawer.setFont(value_font);
    drawer.setTextAlignment(align_centre, base_line);
    // One character a cell, the last in the rightmost; a number longer than the nine cells is not written.
    const QStringList characters = whole_characters(d.asb_number);
    const int n = static_cast<int>(characters.size());
    if (n >= 1 && n <= 9) {
        for (int j = 0; j < n; ++j) {
            // With three characters the centres lie at about R - 11.1, R - 6.7 and R - 2.2, each
            // in the middle of its cell.
            text(drawer, at(R - (n - 1 - j) * cell - cell / 2, T + H / 2 + 4), characters[j]);
        }
    }
    drawer.setTextAlignment(align_right, base_line);

    drawer.closeSegment();
    drawer.openSegment(segment_head2);
    text_attributes(drawer, d.text_colour, align_left, d.head_font, -h);
    // The heavy outline comes before the fill and the thin one after it, so a sharp edge remains
    // on top of the grey.
    weighted(heavy_line, bottom_band(L, R, Bt));
    drawer.setLineWidth(0);
    if (d.grey_head) {
        fill(drawer, bottom_band(L, R, Bt));
    }
    line(drawer, bottom_band(L, R, Bt));
    line(drawer, {at(R - 34, Bt), at(R - 34, Bt - 20)});
    line(drawer, {at(L, Bt - 10), at(R, Bt - 10)});
    drawer.setFont(label_font);
    // The column is at least 4 wide: labels of 12 and 15 give 17, empty ones still 4. The colon is
    // measured along with the label because it is drawn with it.
    const float second_width =
        std::max({2.0f, text_width(drawer, d.label("106") + QLatin1Char(':')), text_width(drawer, d.label("10G"))}) + 2;
    const float xv2 = x + second_width;
    const auto lower_field = [&](float y, const QString& label, const QString& value) {
        drawer.setFont(label_font);
        // A null label marks a line that continues the value above; only the value is drawn then.
        if (!label.isNull()) {
            text(drawer, at(x, y), label);
        }
        drawer.setFont(value_font);
        drawTextFitted(&drawer, at(xv2, y), stripRichTextMarkers(value), R - 40 - xv2);
    };
    lower_field(Bt - 16, d.label("106") + QLatin1Char(':'), d.header_text[3]);
    lower_field(Bt - 6, d.label("10G"), d.header_text[4]);
    lower_field(Bt - 2, QString(), d.header_text[5]);
    drawer.setFont(label_font);
    text(drawer, at(R - 34 + i, Bt - 6), d.label("109") + QLatin1Char(':'));
    drawer.setFont(value_font);
    drawTextFitted(&drawer, at(R - 34 + i, Bt - 2), stripRichTextMarkers(d.archive_number), 30);

    drawer.closeSegment();
    drawer.openSegment(segment_head2_right);
    drawer.setTextColor(d.text_colour);
    drawer.setFont(d.head_font);
    drawer.setTextHeight(-h);
    if (const QString page_text = formatted_page(page, 1); !page_text.isEmpty()) {
        drawer.setMetafileESC(CQvxBaseDraw::ESC_On);
        // Replaces the head font set above, so the page number looks like the labels of this band.
        drawer.setFont(label_font);
        drawer.setTextAlignment(align_left, base_line);
        text(drawer, at(R - 34 + i, Bt - 16), page_text);
    }

    drawer.closeSegment();
    // The texts start 9 mm below the head instead of 4, since the third row takes up the space
    // directly under it.
    draw_further_header_texts(drawer, at(p.c[0].x + indent, p.c[0].y + 9), R);
    draw_trademark(drawer, d.left_margin - 3, p, true);
}
