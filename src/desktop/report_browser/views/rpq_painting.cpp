// Painting a laid-out text page: the page furniture, pictures, text with its markup, tables with their rules
// and shading, legend boxes and the special texts in their colours; on screen also the cursor line, the
// selection, word marks and the last search hit. Text is drawn in the fixed font, scaled across so that the
// page's columns fill the usable width exactly. During an RTF export the text goes to the RTF writer instead.

#include <QImage>
#include <algorithm>
#include <cmath>

#include "pgrview/item_reading.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_view.h"
#include "pgrview/rtf_print.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/print_info.h"
#include "qvx/qt/printer.h"
#include "qvx/t/markup.h"
#include "qvx/t/page_layout.h"

namespace {

// Upper end of the heading range, inclusive: isHeadingCode accepts the codes from
// PageLineCode::heading up to this one.
constexpr int last_heading_code = 31;
// Table row number whose line drawTableRow draws as one piece across the row, instead of cutting
// it into cells.
constexpr int any_row = 99;
// Control value of a table's first cell definition that lets a line with row number 0 or below
// still be drawn as a table row.
constexpr int row_span_control = 2;
// Cell definitions with another control value are passed over in drawTableRow, though they still
// count in the cell index.
constexpr int ordinary_control = 1;
// Divides the font size, the line height and the text width of small legends alike, so all three
// have to follow one value.
constexpr double legend_shrink = 1.4;
// Per mille, compared with the scale a drawing gets: 997 is noted as reduced, while 998 and 999
// pass as full size.
constexpr int full_scale = 998;

// Style flags of the page layout.
constexpr int no_picture_frame = 0x10;
constexpr int unshaded_edit_fields = 0x200;
constexpr int white_table_shading = 0x4000;
// Masked out of PagePainting::style once in printPage. drawTaggedText reads the layout's flags
// again without this mask, which makes no difference to the bit it tests.
constexpr int ignored_styles = 0x20 | 0x80 | 0x100;
// View flags of the options.
constexpr int coloured_print = 0x800;
constexpr int small_legends = 0x1000;
// Page flag: page numbers count per chapter.
constexpr int numbering_per_chapter = 0x10;
// Marks of a line's high part.
constexpr int echo_italic = 0x8;
constexpr int special_italic = 0x10;
// A line with this bit skips the shading by category and falls through to the tests for headings
// and alternate rows.
constexpr int no_category_shading = 0x1000;
// A line with this bit is not shaded and does not advance the count either, so the alternation
// goes on after it where it stood.
constexpr int no_zebra = 0x2000;
// Category bits of a cell.
constexpr int category_mark = 0x1;
constexpr int category_cross = 0x20000;
// Shares bit 0x20000 with the cross, so a crossed cell is also bold: 0x20001 gives a bold cross,
// 0x40001 a bold check mark, and 0x1 alone a check mark in the cell's normal weight.
constexpr int category_bold = 0x60000;

const QColor cursor_colour(232, 255, 255);
const QColor mark_colour(255, 255, 127);

// The note under a picture drawn reduced: a proportional face three points smaller than the text, where that
// leaves it readable.
QFont scaleNoteFont(const QFont& fixed) {
    QFont font(QStringLiteral("Liberation Sans"));
    const double points = QVX_T_PageLayout::printedPoints(fixed);
    // At 10 points the factor is 7 / 10 and the note has 7 points; at 6 points it is one half.
    // Below 6 the note keeps the size of the text.
    QVX_T_PageLayout::setScaledSize(font, fixed, points < 6 ? 1.0 : (points - 3) / points);
    return font;
}

// The note's text for a picture drawn at `scale` per mille.
QString scaleNote(int scale) {
    // Three decimals give each scale below 1000 the same number of characters: 750 reads 0.750 and
    // 0 reads 0.000. drawPictureLine relies on this when it measures the note before the scale is
    // known.
    return RpqView::tr("reduced scale factor") + QStringLiteral(" %1").arg(scale / 1000.0, 0, 'f', 3);
}

bool isHeadingCode(int code) { return code >= PageLineCode::heading && code <= last_heading_code; }
bool isLegendCode(int code) { return code == PageLineCode::legend || code == PageLineCode::legendEnd; }
// Lines with these codes are not drawn as table rows, and their text goes to drawTaggedText as
// raw, so tags and brackets in it appear as written.
bool isSpecialCode(int code) {
    return code == PageLineCode::echo || code == PageLineCode::error || code == PageLineCode::warning ||
           code == PageLineCode::statistics || isLegendCode(code) || code == PageLineCode::separator;
}
bool onlyHyphens(const QString& text) {
    // The test for empty text is needed because all_of is true for an empty range, and an empty
    // table row would otherwise be drawn as a rule.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char('-'); });
}

bool isRightToLeftLetter(QChar c) {
    const QChar::Direction direction = c.direction();
    return direction == QChar::DirR || direction == QChar::DirAL;
}

/// `piece` with a left-to-right mark before each word after blanks that does not begin right to left. The page lays
/// its columns out from the left; without the mark, figures after a right-to-left word read right to left with it,
/// and a table row whose mark is Hebrew is drawn backwards, each figure under another caption. A right-to-left
/// phrase keeps its order.
constexpr QChar leftToRightMark(0x200E);

QString keptInColumns(QString piece) {
    if (std::none_of(piece.begin(), piece.end(), isRightToLeftLetter)) return piece;
    // Runs from the back so that an inserted mark does not shift the positions still to be
    // visited. The first character is not looked at; for a piece that follows right-to-left text
    // in an RTF line, drawSegment adds that mark itself.
    for (int at = int(piece.size()) - 1; at > 0; --at)
        if (piece.at(at - 1) == QLatin1Char(' ') && piece.at(at) != QLatin1Char(' ') && !isRightToLeftLetter(piece.at(at)))
            piece.insert(at, leftToRightMark);
    return piece;
}

/// The category value of a table: the category its cell definitions were made with.
int tableCategory(const RpqCellRow& cells) { return cells.cells.empty() ? 0 : cells.cells.front().category; }

/// The check mark or cross that a cell of `category` ends with; empty for none.
QString categoryMark(int category) {
    // The cross bit alone shows nothing: it merely picks the glyph once the mark bit is set.
    if (!(category & category_mark)) return QString();
    return QString(category & category_cross ? QChar(0x2717) : QChar(0x2713));
}

/// The visible length of an edit field's value from `position` up to its end tag (or the text's end).
int fieldLength(const QString& text, int position) {
    int end = position;
    while (end < text.size()) {
        const int length = qvx_t_tagLen(text, end);
        if (length > 0 && qvx_t_tagId(text, end, length) == -MarkupTag::editField) break;
        // A doubled "<" is a literal one: the "</EDIT>" of a value "<</EDIT>>" is no end tag.
        end += text[end] == QLatin1Char('<') && end + 1 < text.size() && text[end + 1] == QLatin1Char('<') ? 2 : 1;
    }
    // Tags inside the value take no column, so the shading drawn from this length covers just the
    // characters that are seen.
    return qvx_t_cleanedLen(text.mid(position, end - position));
}

/// A table cell's text with the markup that applies to it: the visible characters, and each tag at the
/// visible column before which it stands. The tags of the line before the cell stand at its start, so bold,
/// colours and edit fields begun in an earlier cell go on.
class MarkedCell {
  public:
    // Walks the line from its very start, not from the cell, to collect earlier tags. For column 2
    // and width 2, tags standing before visible columns 0 and 2 both land at cell column 0. The
    // walk stops after the cell's last character, so a closing tag right behind it goes to the
    // next cell's start.
    MarkedCell(const QString& line, int column, int width) {
        int visible = 0;
        for (int at = 0; at < line.size() && visible < column + width;) {
            const int length = qvx_t_tagLen(line, at);
            if (length > 0 && qvx_t_tagId(line, at, length) != 0) {
                tags_.push_back({std::max(visible - column, 0), line.mid(at, length)});
                at += length;
                continue;
            }
            // A doubled bracket is one visible character, stored once here and doubled again by
            // markup(). Counting it as two would shift each later cell of the row.
            const bool doubled = at + 1 < line.size() && (line[at] == QLatin1Char('<') || line[at] == QLatin1Char('>')) &&
                                 line[at + 1] == line[at];
            if (visible >= column) plain_ += line[at];
            at += doubled ? 2 : 1;
            ++visible;
        }
    }

    const QString& plain() const { return plain_; }
    bool hasTags() const { return !tags_.empty(); }

    void removeFront(int count) {
        // Tags within the removed part move to column 0 instead of being dropped, so the
        // formatting they begin still reaches the text that is left.
        plain_.remove(0, count);
        for (auto& tag : tags_) tag.column = std::max(tag.column - count, 0);
    }
    /// Keeps at most the first `length` units, fewer where the cut would part a character as the reader sees it.
    void cut(int length) {
        plain_ = plain_.left(qvx_t_wholeCharacterCut(plain_, length));
        // Tags behind the cut move to its end, so a closing tag is kept. With a closing tag at 8
        // and a cut to 5 it stands at 5, and dots appended afterwards come after it, outside the
        // formatting.
        for (auto& tag : tags_) tag.column = std::min(tag.column, static_cast<int>(plain_.size()));
    }
    void append(const QString& text) { plain_ += text; }
    void padFront(int count) {
        plain_.prepend(QString(count, QLatin1Char(' ')));
        // The tags move along with the text, so an underline begun at the cell's start does not
        // run through the padding.
        for (auto& tag : tags_) tag.column += count;
    }
    // A cell of nothing but white space ends up empty, with its tags kept at column 0.
    void trim() {
        int lead = 0;
        while (lead < plain_.size() && plain_[lead].isSpace()) ++lead;
        removeFront(lead);
        int end = plain_.size();
        while (end > 0 && plain_[end - 1].isSpace()) --end;
        cut(end);
    }
    void replaceBlanks() { plain_.replace(QLatin1Char(' '), QLatin1Char('~')); }

    /// The cell as markup again, literal brackets doubled.
    QString markup() const {
        QString text;
        auto tag = tags_.begin();
        // Goes one step past the last character so that tags standing at the end are written too.
        // The single pass needs the tags in ascending column order; the constructor adds them that
        // way, and the clamping and shifting methods keep the order.
        for (int at = 0; at <= plain_.size(); ++at) {
            for (; tag != tags_.end() && tag->column <= at; ++tag) text += tag->text;
            if (at == plain_.size()) break;
            const QChar c = plain_[at];
            text += c;
            if (c == QLatin1Char('<') || c == QLatin1Char('>')) text += c;
        }
        return text;
    }

  private:
    struct Tag {
        int column = 0;
        QString text;
    };
    QString plain_;
    std::vector<Tag> tags_;
};

// The horizontal extent of one cell that spans columns, kept from row to row so that drawTableRow
// can tell whether the spans have changed. Edges are compared with a small tolerance because they
// are computed in floating point.
struct SpanSegment {
    int cell = 0;
    double left = 0;
    double right = 0;
    bool operator==(const SpanSegment& other) const {
        return cell == other.cell && std::abs(left - other.left) < 1e-6 && std::abs(right - other.right) < 1e-6;
    }
};

}  // namespace

// State of one page while it is painted. printPage creates it for a single call and passes it
// through the line methods in page order; the fields for zebra, rules, spans and legends carry
// results from one line to the next, so lines cannot be drawn out of order or on their own.
struct RpqView::PagePainting {
    PagePainting(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info, int page, std::vector<RpqPageLine> lines)
        : painter(painter), info(info), page(page), lines(std::move(lines)) {}

    QVX_QT_Painter& painter;
    QVX_QT_PrintInfo* info;
    int page;
    // Must not be resized or reordered while lines are drawn: drawTableRow finds a line's index
    // from its address in this vector.
    std::vector<RpqPageLine> lines;
    bool printing = false;
    bool rtf = false;
    double left = 0;
    double top = 0;
    double width = 0;
    double columnWidth = 0;
    double lineHeight = 0;
    int columns = 80;
    int style = 0;
    QFont fixed;
    QFont legendFont;
    // Also the switch for small legends: while it is 0, legends use the fixed font and the full
    // line height.
    double legendScale = 0;
    // Number of plain first-row lines counted since the last restart; those with an even count are
    // shaded.
    int zebra = 0;
    int previousCode = 0;
    // Whether the last drawn table row had a rule below. The next row then draws a rule along its
    // own top, after its shading has been filled.
    bool previousRuleBelow = false;
    std::vector<SpanSegment> segments;
    // Top of the legend box now open, or negative when there is none.
    double legendTop = -1;
    double legendRight = 0;

    double yOf(const RpqPageLine& line, const QVX_T_Print& print) const { return top + print.mmToY(line.y); }
    // Turns a screen colour into black for print unless the option for coloured print is set; on
    // screen the colour is kept.
    QColor colour(QRgb rgb) const {
        return printing && !(pgrInit.viewFlag() & coloured_print) ? QColor(Qt::black) : QColor(rgb);
    }
};

// Returns false just for a page number below 1. Without a PrintLayout it returns true and draws
// nothing.
bool RpqView::printPage(QVX_QT_Painter& painter, int page, QVX_QT_PrintInfo* info) {
    if (page < 1) return false;
    auto* layout = dynamic_cast<PrintLayout*>(print_);
    if (!layout) return true;
    PagePainting paint(painter, info, page, pageLines(page));
    refreshUsableArea(*layout);
    paint.printing = painter.isPrinting();
    if (info && !info->preview() && info->printer() && paint.printing) {
        // With viewport and window set to the same rectangle, one logical unit is one device pixel
        // of the printer.
        const QRect device(0, 0, info->printer()->width(), info->printer()->height());
        painter.setViewport(device);
        painter.setWindow(device);
    }
    painter.setFont(layout->fixedFont());
    layout->setPainter(&painter);
    setLastPage(*layout, pageCount_);
    RpqNode* chapter = chapterOfPage(page);
    // Both conditions are needed: while an RTF writer exists, painting on the screen still draws
    // normally.
    paint.rtf = rtfWriter() && paint.printing;
    if (paint.rtf) {
        rtfWriter()->beginPage(chapter);
        rtfWriter()->writeHeader();
    } else {
        int numbered = page;
        const QVX_T_PageLayout* pageLayout = layout->pageLayout();
        bool labelled = false;
        if (pageLayout && (pageLayout->getPageFlag() & numbering_per_chapter) && chapter) {
            // The offset is the number the chapter's first page gets. With startPage 11 and offset
            // 5, page 12 is numbered 12 - 11 + 5 = 6, and a report of 20 pages gives 20 + 5 - 1 =
            // 24 as the last page. Without an offset the page keeps its number in the report.
            if (chapter->pageOffset > 0) {
                setLastPage(*layout, pageCount_ + chapter->pageOffset - 1);
                numbered = page - chapter->startPage + chapter->pageOffset;
            }
            labelled = chapter->pageLayout >= 0 || !chapter->pageString.isEmpty();
            if (labelled)
                setPageNumberLabel(*layout, chapter->pageString, chapter->pageLayout);
        }
        // The label is held in the layout, so a page without one has to clear what an earlier page
        // may have set there.
        if (!labelled)
            clearPageNumberLabel(*layout);
        drawPageHead(*layout, painter, numbered);
    }
    paint.width = layout->useableWidth();
    paint.columns = layout->columnsPerPage(true);
    paint.columnWidth = layout->columnWidth();
    paint.lineHeight = layout->lineHeight();
    const QPointF first = layout->linePos(0, 0);
    paint.left = first.x();
    paint.top = first.y();
    paint.fixed = painter.font();
    // Measures a full line of digits on the output device. With 80 columns of 6 units and digits
    // measuring 500, the scale is 480 / 500 = 0.96; a font that measures 0 leaves it at 1.
    const double eights = QFontMetricsF(paint.fixed, painter.device()).horizontalAdvance(QString(paint.columns, '8'));
    textScale_ = eights > 0 ? paint.columnWidth * paint.columns / eights : 1.0;
    paint.style = (layout->pageLayout() ? layout->pageLayout()->getStyleFlag() : 0) & ~ignored_styles;
    if (pgrInit.viewFlag() & small_legends) {
        paint.legendFont = paint.fixed;
        QVX_T_PageLayout::setScaledSize(paint.legendFont, paint.fixed, 1 / legend_shrink);
        const double small =
            QFontMetricsF(paint.legendFont, painter.device()).horizontalAdvance(QString(paint.columns, '8'));
        paint.legendScale = small > 0 ? paint.columnWidth * paint.columns / (legend_shrink * small) : 0;
    }
    // Width 0 makes a cosmetic pen in Qt: one device pixel wide whatever the painter's
    // transformation.
    painter.setPen(QPen(Qt::black, 0));
    for (int index = 0; index < static_cast<int>(paint.lines.size()); ++index)
        drawLine(paint, paint.lines[index], index);
    // drawTextLine closes a legend box when an ordinary text line follows it. A box still open
    // after the last line is closed here, at that line's lower edge.
    if (paint.legendTop >= 0 && !paint.lines.empty()) {
        const double bottom = paint.yOf(paint.lines.back(), *print_) + paint.lineHeight;
        painter.drawLine(QPointF(paint.left, paint.legendTop), QPointF(paint.left, bottom));
        painter.drawLine(QPointF(paint.legendRight, paint.legendTop), QPointF(paint.legendRight, bottom));
        painter.drawLine(QPointF(paint.left, bottom), QPointF(paint.legendRight, bottom));
    }
    // Drawing a picture for PDF output may have selected another usable area for its fontState, so
    // the area is refreshed again before the layout is used further.
    refreshUsableArea(*layout);
    return true;
}

void RpqView::drawLine(PagePainting& paint, const RpqPageLine& line, int index) {
    // A line with any other code restarts the count. Of the plain first-row lines that follow, the
    // first stays unshaded and the second is shaded.
    if (line.code != PageLineCode::blank && line.code != 33) paint.zebra = 0;
    if (line.code == PageLineCode::picture) {
        drawPictureLine(paint, line, index);
        paint.previousCode = PageLineCode::picture;
        return;
    }
    drawTextLine(paint, line, index);
}

// Places the picture, paints the highlight, then draws an image, hands a drawing to the clipboard
// during an RTF export, or draws it with an optional note. The cursor handles come last so that
// the picture does not cover them.
void RpqView::drawPictureLine(PagePainting& paint, const RpqPageLine& line, int index) {
    RpqNode* picture = line.source ? line.source->node : nullptr;
    if (!picture) return;
    QVX_QT_Painter& painter = paint.painter;
    const bool clearTurn = savedOrientation_ >= 0 && picture->is(RpqFlag::turnedToFit);
    // Cleared on the node itself for the time of the drawing and set again at the end of the
    // method. An early return added in between would leave the report changed.
    if (clearTurn) picture->flags &= ~RpqFlag::turnedToFit;
    QRectF rect;
    if (picture->is(RpqFlag::noFrame)) {
        // A picture without a frame is fitted to the whole paper and centred on it, over a white
        // ground, regardless of the margins and of the line's own position.
        const QSizeF mm = fittedSize(*picture, print_->paperWidthMM(), print_->paperHeightMM(), FitMode::text);
        const QSizeF size = print_->mmToSize(mm);
        const QSizeF paper = print_->mmToSize(QSizeF(print_->paperWidthMM(), print_->paperHeightMM()));
        painter.fillRect(QRectF(QPointF(0, 0), paper), Qt::white);
        rect = QRectF(QPointF((paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2), size);
    } else {
        const QSizeF mm = fittedSize(*picture, print_->useableWidthMM(), print_->useableHeightMM(), FitMode::text);
        rect = QRectF(QPointF(paint.left, paint.yOf(line, *print_)), print_->mmToSize(mm));
        // Pictures side by side have columns counted from 1. The number of bands is the highest
        // column among this picture and the picture lines directly after it: for columns 1, 2, 3
        // each of them finds 3. With a width of 600, the second picture, 150 wide, starts at 200 +
        // 25 = 225 from the left; one wider than its band starts at the band's edge.
        if (picture->rowColumn > 0) {
            int count = picture->rowColumn;
            for (int at = index + 1; at < static_cast<int>(paint.lines.size()); ++at) {
                const RpqLine* source = paint.lines[at].source;
                if (paint.lines[at].code != PageLineCode::picture || !source || !source->node) break;
                count = std::max(count, source->node->rowColumn);
            }
            const double band = paint.width / count;
            rect.moveLeft(paint.left + (picture->rowColumn - 1) * band + std::max(0.0, (band - rect.width()) / 2));
        } else if (rect.width() < paint.width) {
            // With 600 units of width and a picture of 400 the shift is 100: alignment bit 1
            // leaves it at 0, bit 2 moves it by 200, and neither bit centres it at 100.
            const double shift = (paint.width - rect.width()) / 2;
            rect.translate((picture->pictureAlign & 0x1) ? 0 : (picture->pictureAlign & 0x2) ? 2 * shift : shift, 0);
        }
    }
    const bool selected = !paint.printing && isSelectedLine(paint.page, index);
    const bool current = !paint.printing && isCursorLine(paint.page, index);
    if (selected)
        painter.fillRect(rect, Qt::blue);
    else if (current)
        painter.fillRect(rect, cursor_colour);
    if (picture->is(RpqFlag::image)) {
        if (picture->image && !picture->image->isNull()) {
            // Inverting acts on this copy; the node's own image keeps its pixels.
            QImage image = *picture->image;
            if (selected) image.invertPixels();
            painter.save();
            QRectF target = rect;
            // Brings negative angles into range, so -90 becomes 270. Angles that are not a
            // multiple of 90 draw the image unturned.
            const int rotation = ((picture->graphicRotation % 360) + 360) % 360;
            if (rotation == 90 || rotation == 270) {
                painter.translate(rect.center());
                painter.rotate(rotation == 90 ? -90 : 90);
                // Width and height change places because the axes are turned. For a rectangle of
                // 300 by 200 the target is 200 by 300 around the centre, which fills the original
                // rectangle once rotated.
                target = QRectF(-rect.height() / 2, -rect.width() / 2, rect.height(), rect.width());
            } else if (rotation == 180) {
                painter.translate(rect.center());
                painter.rotate(180);
                target = QRectF(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());
            }
            painter.drawImage(target, image);
            painter.restore();
            if (!(paint.style & no_picture_frame)) painter.drawRect(rect);
        }
    } else if (paint.rtf) {
        // An RTF document holds no pictures: the drawing goes to the clipboard instead.
        copyPicture(picture);
    } else {
        auto* layout = dynamic_cast<PrintLayout*>(print_);
        if (layout && paint.info && paint.info->printer() &&
            paint.info->printer()->outputFormat() == QPrinter::PdfFormat)
            selectUsableArea(*layout, picture->fontState);
        // A drawing shown reduced says so at its foot, in a strip of its own, so that the note never prints over
        // what the drawing holds there (a list's last line of totals, say).
        // A note wider than a narrow picture goes on over lines of its own.
        const bool noted = !PgrView::koltPlugin && drawnScale(rect, *picture) < full_scale;
        const QFont font = scaleNoteFont(paint.fixed);
        constexpr int note_flags = Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap;
        // Measured with a scale of 0 because the real one is known only after drawing, and that
        // needs the strip's height first. At most half the picture's height goes to the note.
        const double strip =
            noted ? std::min(QFontMetricsF(font, painter.device())
                                 .boundingRect(QRectF(0, 0, rect.width(), rect.height()), note_flags, scaleNote(0))
                                 .height(),
                             rect.height() / 2)
                  : 0;
        const QRectF drawn = rect.adjusted(0, 0, 0, -strip);
        // The strip makes the drawing smaller than the estimate above assumed, so the note prints
        // the scale returned here. When the result is 0 or full size, the strip stays without
        // text.
        const int scale = drawPicture(painter, drawn, picture, paint.page, false);
        if (!(paint.style & no_picture_frame)) painter.drawRect(rect);
        if (noted && scale > 0 && scale < full_scale) {
            painter.save();
            painter.setFont(font);
            painter.drawText(QRectF(rect.left(), drawn.bottom(), rect.width(), strip), note_flags, scaleNote(scale));
            painter.restore();
        }
    }
    if (current) {
        const QSizeF handle(5, 6);
        for (const QPointF& at : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight(),
                                  QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()),
                                  QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y())})
            painter.fillRect(QRectF(at - QPointF(handle.width() / 2, handle.height() / 2), handle), Qt::black);
    }
    if (clearTurn) picture->flags |= RpqFlag::turnedToFit;
}

void RpqView::drawTextLine(PagePainting& paint, const RpqPageLine& line, int index) {
    QVX_QT_Painter& painter = paint.painter;
    const int code = line.code;
    // Separators are shown on screen alone. Returning here also leaves previousCode and an open
    // legend box as they were.
    if (code == PageLineCode::separator && paint.printing) return;
    const bool legend = isLegendCode(code);
    const double height = legend && paint.legendScale > 0 ? paint.lineHeight / legend_shrink : paint.lineHeight;
    const double y = paint.yOf(line, *print_);
    const RpqLine* source = line.source;
    const std::shared_ptr<const RpqCellRow> cells = source ? source->cells : nullptr;
    const int row = source ? source->tableRow : 0;
    const int high = source ? source->high : 0;
    const bool special = isSpecialCode(code);
    // A row number of 1 or more is enough. A lower one counts only if the first cell definition
    // has the row span control; without any definitions the line is ordinary text, and the order
    // of the tests keeps front() from being called on an empty list.
    const bool tableRow = cells && !special && (row >= 1 || cells->cells.empty() ? row >= 1 : row <= 0 &&
                                                cells->cells.front().control == row_span_control);
    QString text = line.text;
    double rightEdge = paint.left + paint.width;
    if (tableRow) {
        const int widthRow = row >= 1 ? row : 1;
        // One column more than the row's cells, for the closing rule: a row width of 40 with
        // columns of 6 units ends at left + 246. Capping at columns - 1 keeps the edge within the
        // page's columns.
        rightEdge = paint.left + (std::min(cells->rowWidth(widthRow), paint.columns - 1) + 1) * paint.columnWidth;
        const int category = tableCategory(*cells);
        QColor fill;
        // In tables of category 2 or more the shading follows the row number: rows 2 and 3 have a
        // grey each, the others none. Other tables shade first-row headings and alternate first
        // rows, and a higher row restarts the alternation.
        if (category >= 2 && !(high & no_category_shading)) {
            if (row == 2) fill = paint.printing ? QColor(220, 220, 220) : QColor(240, 240, 240);
            if (row == 3) fill = paint.printing ? QColor(196, 196, 196) : QColor(216, 216, 216);
        } else if (row == 1 && (isHeadingCode(code) || (!(high & no_zebra) && ++paint.zebra % 2 == 0))) {
            fill = paint.printing ? QColor(220, 220, 220) : QColor(240, 240, 240);
        } else if (row > 1) {
            paint.zebra = 0;
        }
        // The row is filled with white rather than left unfilled.
        if (fill.isValid() && paint.printing && (paint.style & white_table_shading)) fill = Qt::white;
        if (fill.isValid()) painter.fillRect(QRectF(paint.left, y, rightEdge - paint.left, height), fill);
    }
    // Screen highlights: the cursor line, the selection, word marks and the last search hit.
    if (!paint.printing) {
        if (isCursorLine(paint.page, index))
            painter.fillRect(QRectF(paint.left, y, paint.width + paint.columnWidth, height), cursor_colour);
        // Cleared for each line on the screen, because drawSegment draws text white wherever these
        // bounds say so; stale bounds would whiten text of lines outside the selection.
        selectionLeft_ = selectionRight_ = -1;
        if (isSelectedLine(paint.page, index)) {
            int from = std::clamp(selectionStart_.column, 0, paint.columns);
            int to = std::clamp(selectionEnd_.column, 0, paint.columns);
            // Both ends on the same column, or both outside the page on the same side, select the
            // whole line. On 80 columns, ends at 10 and 25 mark columns 10 to 25, in either order,
            // and 10 with 10 marks all 80.
            if ((selectionStart_.column < 0 && selectionEnd_.column < 0) ||
                (selectionStart_.column >= paint.columns && selectionEnd_.column >= paint.columns) || from == to) {
                from = 0;
                to = paint.columns;
            }
            selectionLeft_ = paint.left + std::min(from, to) * paint.columnWidth;
            selectionRight_ = paint.left + std::max(from, to) * paint.columnWidth;
            painter.fillRect(QRectF(selectionLeft_, y, selectionRight_ - selectionLeft_, height), Qt::blue);
        }
        if (source) {
            // Marks count in the whole report line; a wrapped line's piece shows those within it.
            const int pieceLength = qvx_t_cleanedLen(text);
            for (const RpqMark& mark : source->marks) {
                // A mark starting at column 85 of the report line appears at 5 in a piece that
                // begins at column 80. Marks wholly before or behind the piece are skipped.
                const int start = mark.start - line.column;
                if (start + mark.length <= 0 || start >= pieceLength) continue;
                painter.fillRect(QRectF(paint.left + (start + 0.5) * paint.columnWidth, y,
                                        mark.length * paint.columnWidth, height),
                                 mark_colour);
            }
        }
        if (lastHit_.valid && lastHit_.page == paint.page && lastHit_.line == index)
            painter.fillRect(QRectF(paint.left + lastHit_.column * paint.columnWidth, y,
                                    lastHitLength_ * paint.columnWidth, height),
                             Qt::yellow);
    }
    // A table line of hyphens becomes one rule at half its height. drawTableRow is not called for
    // it, so the remembered spans and rules stay those of the last row drawn.
    if (tableRow && onlyHyphens(qvx_t_removeTags(text))) {
        painter.drawLine(QPointF(paint.left, y + height / 2), QPointF(rightEdge, y + height / 2));
    } else {
        QFont font = legend && paint.legendScale > 0 ? paint.legendFont : paint.fixed;
        font.setBold(code == PageLineCode::heading || code == PageLineCode::lowerHeading || code == PageLineCode::bold);
        if (paint.rtf) rtfWriter()->setBold(font.bold());
        QColor pen = Qt::black;
        switch (code) {
        case PageLineCode::echo:
            pen = paint.colour(pgrInit.echoColor());
            font.setItalic(high & echo_italic);
            break;
        case PageLineCode::error: pen = paint.colour(pgrInit.errorColor()); break;
        case PageLineCode::warning: pen = paint.colour(pgrInit.warningColor()); break;
        case PageLineCode::statistics: pen = paint.colour(pgrInit.statisticColor()); break;
        case PageLineCode::separator: pen = Qt::gray; break;
        default:
            if (legend) pen = paint.colour(pgrInit.legendColor());
        }
        if (code == PageLineCode::error || code == PageLineCode::warning || code == PageLineCode::statistics || legend)
            font.setItalic(high & special_italic);
        if (code == PageLineCode::heading && useArial_) font.setFamily(QStringLiteral("Liberation Sans"));
        painter.setFont(font);
        painter.setPen(QPen(pen, 0));
        // drawSegment reads the scale from this member, so the legend's scale is put there for the
        // time of this line and the page's scale is set back below.
        const double scale = textScale_;
        if (legend && paint.legendScale > 0) textScale_ = paint.legendScale;
        if (tableRow) {
            drawTableRow(paint, line, text, height);
        } else {
            int widen = 0;
            // Blanks at the end are removed first, so that a line which is too long just by its
            // blanks gets no dots.
            text = rpqWithoutTrailingBlanks(text);
            const int visible = qvx_t_cleanedLen(text);
            // With 90 visible characters on an 80-column page, print keeps 81 and adds no dots,
            // while the screen keeps 80, adds three dots and widens the box by three columns.
            // Legends are exempt from this cut.
            if (paint.printing && !legend && visible > paint.columns) {
                text = text.left(qvx_t_wholeNativePos(text, paint.columns + 1));
            } else if (!paint.printing && !legend && visible > paint.columns) {
                text = text.left(qvx_t_wholeNativePos(text, paint.columns)) + QStringLiteral("...");
                widen = 3;
            }
            if (special) text = rpqLeftWhole(text, paint.columns + widen);
            boxWidth_ = paint.width + widen * paint.columnWidth;
            boxHeight_ = height;
            boxAlign_ = Qt::AlignLeft;
            const double raise = code == PageLineCode::heading ? height / 10 : 0;
            const int shown = std::max(paint.columns + widen, qvx_t_cleanedLen(text));
            drawTaggedText(painter, QPointF(paint.left, y - raise), text, 0, shown, special);
        }
        textScale_ = scale;
    }
    // Legend boxes.
    if (legend) {
        // Opens a box at the first legend line, or anew at the top of a page. Inside an open box,
        // a legend that starts right after the end of another gets a dividing rule.
        if (paint.legendTop < 0 || index == 0) {
            paint.legendTop = y;
            // The box is as wide as the table the legend follows, or the page without one.
            const RpqLine* table = line.cellLine;
            const int width = table ? std::min(table->cells->rowWidth(1) + 1, paint.columns) : paint.columns;
            paint.legendRight = table ? paint.left + width * paint.columnWidth : paint.left + paint.width;
            painter.drawLine(QPointF(paint.left, y), QPointF(paint.legendRight, y));
        } else if (code == PageLineCode::legend && paint.previousCode == PageLineCode::legendEnd) {
            painter.drawLine(QPointF(paint.left, y), QPointF(paint.legendRight, y));
        }
    } else if (paint.legendTop >= 0) {
        painter.drawLine(QPointF(paint.left, paint.legendTop), QPointF(paint.left, y));
        painter.drawLine(QPointF(paint.legendRight, paint.legendTop), QPointF(paint.legendRight, y));
        painter.drawLine(QPointF(paint.left, y), QPointF(paint.legendRight, y));
        paint.legendTop = -1;
    }
    // Tags in the line may have left attributes on. They are reset in the writer, and the font and
    // pen in the painter, so that the next line starts plain.
    if (paint.rtf) {
        rtfWriter()->setBold(false);
        rtfWriter()->setItalic(false);
        rtfWriter()->setUnderline(false);
    }
    painter.setFont(paint.fixed);
    painter.setPen(QPen(Qt::black, 0));
    paint.previousCode = code;
}

// Cuts the line's text into cells by adding up their widths, draws each one, then draws the rules
// over the result. Horizontal rules depend on the lines before and after and on what the previous
// row left in paint.
void RpqView::drawTableRow(PagePainting& paint, const RpqPageLine& line, const QString& text, double height) {
    QVX_QT_Painter& painter = paint.painter;
    const RpqLine& source = *line.source;
    const RpqCellRow& cells = *source.cells;
    const double y = paint.yOf(line, *print_);
    const int row = source.tableRow;
    const int category = tableCategory(cells);
    const double left = paint.left;
    const double rightEdge =
        left + (std::min(cells.rowWidth(row >= 1 ? row : 1), paint.columns - 1) + 1) * paint.columnWidth;
    const int index = static_cast<int>(&line - paint.lines.data());
    // Gives null beyond either end of the page and for lines without a source, so the last row on
    // a page gets its rule below just as the last row of a table does.
    const auto neighbour = [&](int at) -> const RpqLine* {
        return at >= 0 && at < static_cast<int>(paint.lines.size()) ? paint.lines[at].source : nullptr;
    };
    const RpqLine* next = neighbour(index + 1);
    const RpqLine* previous = neighbour(index - 1);
    const bool heading = isHeadingCode(line.code);
    bool ruleAbove = false;
    bool ruleBelow = false;
    if (row >= 1) {
        const bool previousHeading = index > 0 && isHeadingCode(paint.lines[index - 1].code);
        // A rule goes above the first heading line, above a first-row heading line that follows
        // another row number, and above the first body row after a heading.
        ruleAbove = (heading && !previousHeading) || (heading && row == 1 && previous && previous->tableRow != row) ||
                    (!heading && previousHeading);
        ruleBelow = !next || !next->cells;
    } else {
        ruleAbove = index == 0 || (previous && previous->tableRow != 0);
        ruleBelow = !next || !next->cells || next->cells->cells.empty() ||
                    next->cells->cells.front().control == ordinary_control || next->tableRow > 0;
    }
    QFont font = painter.font();
    if (useArial_) font.setFamily(QStringLiteral("Liberation Sans"));
    double x = left + paint.columnWidth / 2;
    std::vector<double> edges;
    std::vector<SpanSegment> spans;
    int column = 0;
    if (row == any_row) {
        const int width = std::min(cells.rowWidth(any_row), paint.columns - 1);
        MarkedCell cell(text, 0, qvx_t_cleanedLen(text));
        // Text wider than the row is cut and gets three dots. With the category mark that makes up
        // to four characters more, hence the limit of width + 4 in the drawing call.
        if (cell.plain().size() > width) {
            cell.cut(width);
            cell.append(QStringLiteral("..."));
        }
        cell.append(categoryMark(category));
        painter.save();
        painter.setFont(font);
        painter.setPen(QPen(QColor(pgrInit.categoryColor(category)), 0));
        boxWidth_ = width * paint.columnWidth;
        boxHeight_ = height;
        boxAlign_ = Qt::AlignLeft;
        drawTaggedText(painter, QPointF(x, y), cell.markup(), 0, width + 4, false);
        painter.restore();
        edges.push_back(rightEdge);
    } else {
        // Rows beyond the category value share the geometry of the last one: with category 3, row
        // 5 uses the definitions of row 3. With category 0, row 5 uses its own. Negative row
        // numbers count by their absolute value.
        const int geometryRow = category >= 1 ? std::min(std::abs(row), category) : std::abs(row);
        int cellIndex = 0;
        for (const RpqCellDef& cell : cells.cells) {
            if (cell.row != geometryRow || cell.control != ordinary_control) {
                // Skipped definitions count as well, because spannedWidth takes an index into the
                // whole list of cells.
                ++cellIndex;
                continue;
            }
            const int span = cell.columnSpan > 1 ? cells.spannedWidth(cellIndex, cell.columnSpan) : cell.width;
            MarkedCell cellText(text, column, span);
            double cellX = x + column * paint.columnWidth;
            // A leading blank becomes an offset of one column, so the text stays where it was but
            // the box begins at its first character. Centred cells keep the blank for now and are
            // trimmed below.
            if (cell.align != 3 && cellText.plain().startsWith(QLatin1Char(' '))) {
                cellText.removeFront(1);
                cellX += paint.columnWidth;
            }
            if (column + span > paint.columns) {
                cellText.cut(paint.columns - column);
                cellText.append(QStringLiteral("..."));
            }
            // The box ends half a column before the cell's right rule.
            const double boxRight = left + (column + span + 0.5) * paint.columnWidth;
            // With columns of 6 units and left at 0, a cell at column 10 with span 8 has its box
            // end at 111. Its text starts at 63, giving 8 columns, or at 69 and 7 columns once a
            // leading blank was removed.
            const int boxColumns = static_cast<int>(std::lround((boxRight - cellX) / paint.columnWidth));
            if (cell.align == 1 && cellText.plain().size() < boxColumns)
                cellText.padFront(boxColumns - cellText.plain().size());
            // Comes after the padding, so the padding shows as tildes too, and before the
            // trimming, which then finds no blanks to remove: centred cells keep their full width
            // while blanks are shown.
            if (showBlanks_) cellText.replaceBlanks();
            if (cell.align == 3) cellText.trim();
            cellText.append(categoryMark(cell.category));
            QFont cellFont = font;
            if (cell.category & category_bold) cellFont.setBold(true);
            painter.save();
            painter.setFont(cellFont);
            if (cell.category) painter.setPen(QPen(QColor(pgrInit.categoryColor(cell.category)), 0));
            boxWidth_ = boxRight - cellX;
            boxHeight_ = height;
            boxAlign_ = cell.align == 1 ? Qt::AlignRight : cell.align == 3 ? Qt::AlignHCenter : Qt::AlignLeft;
            if (cellText.hasTags() && boxAlign_ != Qt::AlignLeft) {
                // Markup draws the cell in pieces from the left, so the cell is placed as its alignment would.
                const double extra = boxAlign_ == Qt::AlignHCenter ? paint.columnWidth : 0.0;
                // For a box of 48 units, columns of 6 and four characters, centring shifts by (48
                // + 6 - 24) / 2 = 15 and right alignment by 24. The extra column matches the one
                // drawSegment adds to a centred box. Text that is too wide is not shifted and gets
                // squeezed instead.
                const double shift = boxAlign_ == Qt::AlignHCenter
                                         ? (boxWidth_ + extra - cellText.plain().size() * paint.columnWidth) / 2
                                         : boxWidth_ - cellText.plain().size() * paint.columnWidth;
                if (shift > 0) {
                    cellX += shift;
                    boxWidth_ -= shift;
                }
                boxAlign_ = Qt::AlignLeft;
            }
            // The limit leaves room for three dots and the category mark. The last argument keeps
            // each cell from ending the RTF line, which is done once after the loop.
            drawTaggedText(painter, QPointF(cellX, y), cellText.markup(), 0, span + 4, false, false);
            painter.restore();
            // For column 10 and span 8 the rule stands at column 19. The next cell's text starts
            // at 18.5, so the rule runs through the middle of its leading blank.
            const double cellRight = std::min(left + (column + span + 1) * paint.columnWidth, rightEdge);
            edges.push_back(cellRight);
            if (cell.columnSpan > 1) spans.push_back({cellIndex, left + column * paint.columnWidth, cellRight});
            column += span;
            ++cellIndex;
        }
        if (paint.rtf)
            endRtfLine(QString());
    }
    // Rules: the left edge and every cell edge; spanning cells against the row before; above and below.
    painter.drawLine(QPointF(left, y), QPointF(left, y + height));
    for (const double edge : edges) painter.drawLine(QPointF(edge, y), QPointF(edge, y + height));
    if (!spans.empty()) {
        // If each span of this row was already there in the remembered row, no rule is drawn
        // between them and the spanning cells look continuous. Otherwise the old extents are
        // closed, unless a full rule above does that anyway, and the new ones are opened.
        const auto kept = std::count_if(spans.begin(), spans.end(), [&](const SpanSegment& span) {
            return std::find(paint.segments.begin(), paint.segments.end(), span) != paint.segments.end();
        });
        if (kept != static_cast<long>(spans.size())) {
            if (!ruleAbove)
                for (const SpanSegment& old : paint.segments)
                    painter.drawLine(QPointF(old.left, y), QPointF(old.right, y));
            for (const SpanSegment& span : spans) painter.drawLine(QPointF(span.left, y), QPointF(span.right, y));
            paint.segments = spans;
        }
    } else {
        // The first row without spans closes the spanning cells above it along its own top, except
        // when it is a heading; after that there is nothing left to compare with.
        if (!heading)
            for (const SpanSegment& old : paint.segments) painter.drawLine(QPointF(old.left, y), QPointF(old.right, y));
        paint.segments.clear();
    }
    if (ruleBelow) painter.drawLine(QPointF(left, y + height), QPointF(rightEdge, y + height));
    if (ruleAbove || paint.previousRuleBelow) {
        double from = left;
        if (line.code >= PageLineCode::spannedRow) {
            // The code tells how many leading cells go without the rule above them. With a code 2
            // above spannedRow and cells of widths 10 and 8, the rule starts 18 columns from the
            // left.
            const int blank = line.code - PageLineCode::spannedRow;
            int width = 0;
            int seen = 0;
            for (const RpqCellDef& cell : cells.cells)
                if (cell.row == std::abs(row) && seen++ < blank) width += cell.width;
            from = left + width * paint.columnWidth;
        }
        painter.drawLine(QPointF(from, y), QPointF(rightEdge, y));
    }
    paint.previousRuleBelow = ruleBelow;
}

// Splits marked-up text into runs of one appearance and draws each at its column. Changes that
// tags make to the painter's font and pen remain after the return, so callers save and restore the
// painter or reset both. Runs are placed from the left, so text with tags needs left alignment set
// beforehand.
void RpqView::drawTaggedText(QVX_QT_Painter& painter, QPointF point, const QString& text, int first, int count,
                             bool raw, bool endsLine) {
    const double columnWidth = print_ ? print_->columnWidth() : 1;
    if (raw) {
        drawSegment(painter, point, text, first, count, 0, endsLine);
        return;
    }
    const bool printing = painter.isPrinting();
    const auto* pageLayout = print_ ? print_->pageLayout() : nullptr;
    const bool shadeFields = !printing || !(pageLayout && (pageLayout->getStyleFlag() & unshaded_edit_fields));
    const bool colours = !printing || (pgrInit.viewFlag() & coloured_print);
    const double fullBox = boxWidth_;
    QString run;
    int runColumn = 0;
    int column = 0;
    const auto flush = [&](bool lineEnd) {
        // An empty run is normally skipped, but at the end of a line in an RTF export it must
        // pass, since drawSegment writes the end of the paragraph.
        if (run.isEmpty() && !(lineEnd && rtfWriter() && printing)) return;
        // Each run gets what remains of the box: with 480 units and columns of 6, a run at column
        // 30 has 300 left. The full width is put back at the end.
        boxWidth_ = std::max(0.0, fullBox - runColumn * columnWidth);
        drawSegment(painter, point, run, first, count, runColumn, lineEnd);
        run.clear();
    };
    for (int at = 0; at < text.size();) {
        const int length = qvx_t_tagLen(text, at);
        const int id = length > 0 ? qvx_t_tagId(text, at, length) : 0;
        // A bracket that starts no known tag is ordinary text, and a doubled one is drawn once.
        if (id == 0) {
            const bool doubled = at + 1 < text.size() && (text[at] == QLatin1Char('<') || text[at] == QLatin1Char('>')) &&
                                 text[at + 1] == text[at];
            if (run.isEmpty()) runColumn = column;
            run += text[at];
            at += doubled ? 2 : 1;
            ++column;
            continue;
        }
        // Text collected so far is drawn before the tag changes the font or pen, since both belong
        // to what follows.
        flush(false);
        QFont font = painter.font();
        switch (id) {
        case MarkupTag::bold:
        case -MarkupTag::bold:
            font.setBold(id > 0);
            if (rtfWriter() && printing) rtfWriter()->setBold(id > 0);
            break;
        case MarkupTag::italic:
        case -MarkupTag::italic:
            font.setItalic(id > 0);
            if (rtfWriter() && printing) rtfWriter()->setItalic(id > 0);
            break;
        case MarkupTag::underline:
        case -MarkupTag::underline:
            font.setUnderline(id > 0);
            if (rtfWriter() && printing) rtfWriter()->setUnderline(id > 0);
            break;
        case MarkupTag::editField:
            // The shading goes under the field's text, so it is filled before the text is drawn.
            if (shadeFields) {
                // The field is clipped to the visible window of count columns from first, so the
                // shading does not run past the text shown.
                const int from = std::max(column, first);
                const int to = std::min(column + fieldLength(text, at + length), first + count);
                if (to > from)
                    painter.fillRect(QRectF(point.x() + (from - first) * columnWidth, point.y(),
                                            (to - from) * columnWidth, boxHeight_),
                                     Qt::lightGray);
            }
            break;
        case MarkupTag::red:
        case MarkupTag::green:
        case MarkupTag::blue:
            if (colours)
                painter.setPen(QPen(id == MarkupTag::red ? QColor(Qt::red)
                                    : id == MarkupTag::green ? QColor(Qt::darkGreen)
                                                             : QColor(Qt::blue),
                                    0));
            break;
        case -MarkupTag::red:
        case -MarkupTag::green:
        case -MarkupTag::blue:
            // A closing tag sets black, whatever pen was in use before the colour began.
            if (colours) painter.setPen(QPen(Qt::black, 0));
            break;
        default: break;
        }
        painter.setFont(font);
        at += length;
    }
    flush(endsLine);
    boxWidth_ = fullBox;
}

void RpqView::endRtfLine(const QString& written) {
    rtfWriter()->writeLine(written + QStringLiteral("\\par"));
    // Direction is tracked per paragraph, so the next line starts as if no right-to-left text had
    // been seen.
    rtfLineRightToLeft_ = false;
}

// Writes one piece to the RTF writer or paints it. The offset is the visible column of the piece's
// first character; what lies outside the columns from first to first + count is dropped. Uses the
// box size, alignment, scale and selection bounds that the callers left in the view's members.
void RpqView::drawSegment(QVX_QT_Painter& painter, QPointF point, const QString& text, int first, int count,
                          int offset, bool lineEnd) {
    QString piece = text;
    if (offset < first) {
        // The second half of a character cut at the start is not drawn on its own.
        const int start = rpqWholeStart(piece, first - offset);
        // A piece at column 3 in a window starting at 5 loses two characters and moves to offset
        // 5, so that it is drawn exactly at the given point.
        piece.remove(0, start);
        offset += start;
    }
    piece = rpqLeftWhole(piece, first + count - offset);
    if (rtfWriter() && painter.isPrinting()) {
        // A word processor lays the line out by the same direction rules as the page. It reads the pieces of a line
        // as one text, so a piece after right-to-left text, such as the figures after a bold Hebrew mark, begins
        // left to right of its own.
        QString kept = keptInColumns(piece);
        if (rtfLineRightToLeft_ && !kept.isEmpty() && !isRightToLeftLetter(kept.front()))
            kept.prepend(leftToRightMark);
        // Updated after the test above, so a piece is judged by the pieces before it and not by
        // its own letters.
        rtfLineRightToLeft_ = rtfLineRightToLeft_ || std::any_of(piece.begin(), piece.end(), isRightToLeftLetter);
        const QString written = rtfEscaped(kept);
        if (lineEnd)
            endRtfLine(written);
        else
            rtfWriter()->write(written);
        return;
    }
    if (piece.isEmpty()) return;
    // The layout gives a tab one column; drawn at the font's tab stops it would push the rest of the line on and
    // have the whole line squeezed into its box.
    piece.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Follows the replacement of tabs because it looks for words after blanks: a word behind a tab
    // gets its mark only once the tab is a blank.
    piece = keptInColumns(piece);
    const double columnWidth = print_ ? print_->columnWidth() : 1;
    const double x = point.x() + (offset - first) * columnWidth;
    painter.save();
    // From here on horizontal coordinates are in scaled units, so page positions are divided by
    // the scale: with 0.96, page position 480 is written as 500. Heights are not affected.
    painter.scale(textScale_, 1.0);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double underline = metrics.underlinePos();
    // A right-aligned box gains a column on its left and keeps its right edge; other boxes gain
    // one on the right. This gives the text some slack before it is squeezed. Above and below, the
    // box grows by the same amount, so the vertical centre stays.
    const double right = boxAlign_ == Qt::AlignRight ? columnWidth : 0;
    const double extra = boxAlign_ == Qt::AlignRight ? 0 : columnWidth;
    const QRectF box(x / textScale_ - right, point.y() - underline, boxWidth_ / textScale_ + extra + right,
                     2 * underline + boxHeight_);
    const double textWidth = metrics.horizontalAdvance(piece);
    if (textWidth > box.width() && textWidth > 0) {
        QFont font = painter.font();
        // For a box of 450 and text of 500 the search starts at 90 percent and goes down until the
        // measured text fits. Measuring again is needed because the start value is rounded and a
        // font need not narrow in exact proportion.
        for (int stretch = static_cast<int>(std::lround(100 * box.width() / textWidth)); stretch >= 5; --stretch) {
            font.setStretch(stretch);
            if (QFontMetricsF(font, painter.device()).horizontalAdvance(piece) <= box.width()) break;
        }
        painter.setFont(font);
    }
    const int flags = boxAlign_ | Qt::AlignVCenter | Qt::TextForceLeftToRight;
    painter.drawText(box, flags, piece);
    if (selectionLeft_ >= 0 && selectionRight_ > selectionLeft_) {
        // The text has already been drawn in its own colour; it is drawn again in white, clipped
        // to the selected columns, so a character on the border changes colour at the border.
        // Restoring the painter then undoes the clip, pen, stretch and scale.
        painter.setClipRect(QRectF(selectionLeft_ / textScale_, box.top(), (selectionRight_ - selectionLeft_) / textScale_,
                                   box.height()));
        painter.setPen(Qt::white);
        painter.drawText(box, flags, piece);
    }
    painter.restore();
}
