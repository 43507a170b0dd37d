// Pagination of a text list and the painting of its pages.

#include <qvx/qt/error_messages.h>
#include <qvx/qt/painter.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/parser.h>
#include <qvx/t/text_list.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <cmath>

#include "print_state.h"

using namespace qvx_t_print;

namespace {

constexpr QChar form_feed(12);
// The rows the header takes from a page. text_rows subtracts them and drawHeader starts the text
// on the row after them; the two must agree, or the pages painted would not match the page table.
constexpr int header_rows = 3;
constexpr int right_alignment = 2;
constexpr int centred_alignment = 132;

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_T_Print)
};

// Where a form feed stands in the line: none, the last character (the next line starts a page) or with
// text behind it (the line starts a page).
enum class FormFeed { None, Final, Inside };

// Judges by the first form feed alone. A line holding nothing but one form feed is Final: it still
// takes up a row, and the line after it opens the page. Two in a row count as Inside.
FormFeed form_feed_of(const QString& text) {
    const int position = text.indexOf(form_feed);
    if (position < 0)
        return FormFeed::None;
    return position == text.size() - 1 ? FormFeed::Final : FormFeed::Inside;
}

QString without_form_feeds(QString text) {
    return text.remove(form_feed);
}

bool is_bold_kind(int kind) {
    return kind == 1 || kind == 3 || kind == 13;
}

// The rows of a page that hold lines of the list: those below the header, when it is printed.
int text_rows(int linesPerPage, int flags) {
    return (flags & HeaderLineFlag) ? linesPerPage - header_rows : linesPerPage;
}

// What leaves a page without room for a line, where the header does not.
enum class NoRoom { margins, small_font, other };

// Why no page can be printed, or empty when a line fits on a page. A page without a column holds no line either.
QString no_room_message(int linesPerPage, int columnsPerPage, int flags, NoRoom cause) {
    // `cause` matters only once this test has failed. A page of 3 lines with a header has 3 - 3 =
    // 0 rows for text and is refused.
    if (text_rows(linesPerPage, flags) > 0 && columnsPerPage > 0)
        return {};
    if (cause == NoRoom::margins)
        return Texts::tr("No line fits on a page: the margins leave no room on the paper. Choose smaller margins.");
    if (cause == NoRoom::small_font)
        return Texts::tr(
            "No line fits on a page: the printer font is too small to print. Choose a larger printer font.");
    // Without a column the header is not what stops the printing, so such a page gets the general
    // message at the end.
    const bool header_takes_room = (flags & HeaderLineFlag) && columnsPerPage > 0;
    if (header_takes_room && linesPerPage == 1)
        return Texts::tr(
                   "No line fits on a page: it holds 1 line, and the header takes %1. Choose a smaller printer font "
                   "or larger paper.")
            .arg(header_rows);
    if (header_takes_room)
        return Texts::tr(
                   "No line fits on a page: it holds %1 lines, and the header takes %2. Choose a smaller printer "
                   "font or larger paper.")
            .arg(linesPerPage)
            .arg(header_rows);
    return Texts::tr("No line fits on a page. Choose a smaller printer font or larger paper.");
}

}  // namespace

// Records the first line of each page. The rules for a break here have to match those in
// paintLines, which fills a page until it meets the next recorded line.
void QVX_T_Print::buildPageTable(int linesPerPage) {
    d->page_starts.clear();
    d->paginated = true;
    if (!d->list)
        return;
    const int rows = std::max(1, text_rows(linesPerPage, d->flags));
    int counter = rows;
    bool next_opens = false;
    for (QVX_T_Zeile* line = d->list->GetFirst(); line; line = line->GetNext()) {
        const FormFeed feed = form_feed_of(line->text());
        // The reasons are combined into one decision, so a form feed at the end of a full page
        // starts one new page and leaves no empty one between.
        bool opens = next_opens || feed == FormFeed::Inside || counter >= rows;
        counter = opens ? 1 : counter + 1;
        next_opens = feed == FormFeed::Final;
        if (opens)
            d->page_starts.push_back(line);
        if (line == d->list->GetLast())
            break;
    }
}

// Gives -1, not 0, when there is no table: before Prepare, after Finish and for an empty list.
int QVX_T_Print::getTLPages() const {
    return d->page_starts.empty() ? -1 : static_cast<int>(d->page_starts.size());
}

QVX_T_Zeile* QVX_T_Print::getTPage(int index) const {
    if (index < 0 || index >= static_cast<int>(d->page_starts.size()))
        return nullptr;
    return d->page_starts[static_cast<std::size_t>(index)];
}

namespace {

int page_of(const std::vector<QVX_T_Zeile*>& starts, QVX_T_Liste& list, QVX_T_Zeile* line) {
    int page = 0;
    for (QVX_T_Zeile* each = list.GetFirst(); each; each = each->GetNext()) {
        if (page < static_cast<int>(starts.size()) && starts[static_cast<std::size_t>(page)] == each)
            ++page;
        if (each == line)
            return std::max(1, page);
        if (each == list.GetLast())
            break;
    }
    return 1;
}

}  // namespace

bool QVX_T_Print::hasRoomForALine(QVX_QT_PrintInfo& info, bool withHeader) const {
    const NoRoom cause = marginsLeaveNoRoom()    ? NoRoom::margins
                         : fontTooSmallToPrint() ? NoRoom::small_font
                                                 : NoRoom::other;
    const QString no_room =
        no_room_message(linesPerPage(true), columnsPerPage(true), withHeader ? HeaderLineFlag : 0, cause);
    if (no_room.isEmpty())
        return true;
    // A print run says why in its own message; a preview says nothing of its own.
    if (info.preview())
        qvx_qt_errorMessage(no_room);
    else
        info.setFailure(no_room);
    return false;
}

// Serves three stages that must come in order: Prepare checks the room and builds the page table,
// Start sets the line to begin with, and Finish drops the table. Without Prepare, paint finds no
// pages and draws no lines of the list.
bool QVX_T_Print::preparePrint(QVX_QT_PrintInfo* info) {
    if (!info)
        return false;
    switch (info->todo()) {
        case QVX_QT_PrintInfo::Prepare: {
            if (!hasRoomForALine(*info, (d->flags & HeaderLineFlag) != 0))
                return false;
            // The same count that paint asks for later. Changing the font, margins or fixed count
            // in between would leave the table out of step with the rows painted.
            buildPageTable(linesPerPage(true));
            if (QVX_QT_Printer* printer = info->printer())
                printer->setFromTo(1, std::max(1, static_cast<int>(d->page_starts.size())));
            if (d->current && d->list)
                info->setCurPage(page_of(d->page_starts, *d->list, d->current));
            return true;
        }
        case QVX_QT_PrintInfo::Start:
            if (!info->preview() && d->from)
                d->current = d->from;
            return true;
        case QVX_QT_PrintInfo::Finish:
            d->page_starts.clear();
            d->paginated = false;
            return true;
        default:
            return false;
    }
}

QString QVX_T_Print::expandTabs(const QString& text) const {
    QString expanded = text;
    for (int index = 0; index < expanded.size(); ++index) {
        if (expanded.at(index) != QLatin1Char('\t'))
            continue;
        // `index` refers to the text as expanded so far, so the blanks of earlier tabs count
        // towards the next stop. Without a list, or with a stop that is not ahead, the tab stays
        // in the text.
        const int stop = d->list ? d->list->GetTabSizePos(index, true) : -1;
        if (stop <= index)
            continue;
        // At least one blank, so that a tab never joins two words.
        const int blanks = std::max(1, stop - index - 1);
        // Example: a tab at index 3 and a stop of 9 give 9 - 3 - 1 = 5 blanks, at 3 to 7, and the
        // loop goes on at index 8.
        expanded.replace(index, 1, QString(blanks, QLatin1Char(' ')));
        index += blanks - 1;
    }
    return expanded;
}

// Rows count from 1, as a row ends at row times line height below the margin or area. The result
// is that lower edge: for row 1, a margin of 59, lines of 25 and a descent of 5, the text is
// placed at 79 and 84 is returned.
double QVX_T_Print::drawTextLine(int column, int row, const QString& text, int alignment) {
    if (!d->painter)
        return 0;
    const bool area = d->useable_area.isValid();
    const double x0 = area ? d->useable_area.left() * dotsX() * d->scale_x : marginLeft();
    const double y0 = area ? d->useable_area.top() * dotsY() * d->scale_y : marginTop();
    double x = x0 + column * d->column_width;
    const double width = QFontMetricsF(d->painter->font(), d->painter->device()).horizontalAdvance(text);
    // With this alignment `column` is where the text ends, not where it begins. The value is
    // compared for equality, so a combination with other alignment flags is drawn to the left.
    if (alignment == right_alignment)
        x -= std::round(width);
    if (alignment == centred_alignment)
        x -= std::round(width / 2);
    const double y = row * d->line_height - d->descent + y0;
    d->painter->drawText(QPointF(x, y), text, Qt::AlignLeft | Qt::AlignBottom);
    return y + d->descent;
}

double QVX_T_Print::drawColoredText(int column, int row, const unsigned short* text, int length, const QColor& colour,
                                    bool bold) {
    if (!d->painter)
        return 0;
    if (bold)
        setBold(true);
    d->painter->setPen(colour);
    // A negative length is raised to 0 because Qt reads a length of -1 as text that ends at a zero
    // character and would run on past the caller's buffer.
    const QString shown = text ? QString::fromUtf16(text, std::max(0, length)) : QString();
    const double bottom = drawTextLine(column, row, shown.left(std::max(0, length)), Qt::AlignLeft);
    // Pen and bold go to fixed values, black and not bold, and not back to what they were before
    // the call.
    d->painter->setPen(Qt::black);
    if (bold)
        setBold(false);
    return bottom;
}

// Changes the stored font, which outlives the page and is what fixedFont returns, so whoever
// switches a style on has to switch it off again. setItalic and setUnderline follow the same rule.
void QVX_T_Print::setBold(bool on) {
    d->font.setBold(on);
    if (d->painter)
        d->painter->setFont(d->font);
}

void QVX_T_Print::setItalic(bool on) {
    d->font.setItalic(on);
    if (d->painter)
        d->painter->setFont(d->font);
}

void QVX_T_Print::setUnderline(bool on) {
    d->font.setUnderline(on);
    if (d->painter)
        d->painter->setFont(d->font);
}

void QVX_T_Print::drawLine(int row, const QString& text, QVX_T_Zeile* line) {
    if (!d->parser) {
        drawTextLine(0, row, text, Qt::AlignLeft);
        return;
    }
    if (is_bold_kind(d->parser->getFlag(line))) {
        setBold(true);
        drawTextLine(0, row, text, Qt::AlignLeft);
        setBold(false);
        return;
    }
    const int comment = qvx_t_getDralixKommentar(text);
    if (comment < 0) {
        drawTextLine(0, row, text, Qt::AlignLeft);
        return;
    }
    drawTextLine(0, row, text.left(comment), Qt::AlignLeft);
    setItalic(true);
    // The index of the comment in the text serves as its column, which needs tabs to be expanded
    // already and a font of fixed pitch. A comment at index 12 starts 12 column widths from the
    // left.
    drawTextLine(comment, row, text.mid(comment), Qt::AlignLeft);
    setItalic(false);
}

// Draws one page and returns the last line drawn, or null when there is no row to draw on. A
// selection does not follow the page table; it ends at `to`, at a form feed or when the rows are
// used up.
QVX_T_Zeile* QVX_T_Print::paintLines(QVX_T_Zeile* first, int firstRow, int lastRow, bool selection) {
    QVX_T_Zeile* next_page = nullptr;
    if (!selection) {
        const auto found = std::find(d->page_starts.begin(), d->page_starts.end(), first);
        if (found != d->page_starts.end() && found + 1 != d->page_starts.end())
            next_page = *(found + 1);
    }
    d->painter->setFont(d->font);
    QVX_T_Zeile* last_drawn = nullptr;
    bool previous_final_feed = false;
    int row = firstRow;
    for (QVX_T_Zeile* line = first; line && row <= lastRow; line = line->GetNext()) {
        const FormFeed feed = form_feed_of(line->text());
        // The first line is exempt, since it may itself hold the form feed that opened this page;
        // without the exemption such a page would stay empty.
        if (line != first && (line == next_page || previous_final_feed || feed == FormFeed::Inside))
            break;
        drawLine(row++, expandTabs(without_form_feeds(line->text())), line);
        last_drawn = line;
        previous_final_feed = feed == FormFeed::Final;
        if ((selection && line == d->to) || line == d->list->GetLast())
            break;
    }
    return last_drawn;
}

void QVX_T_Print::drawHeader(int page, const QSizeF& logo, int columns, int& firstRow) {
    if (!(d->flags & HeaderLineFlag))
        return;
    // Without the header flag the caller's value stands and the text starts at row 1.
    firstRow = header_rows + 1;
    const QString page_text = Texts::tr("Page %1").arg(page);
    const QString name = d->list ? d->list->getFileName() : QString();
    d->painter->setFont(d->font);
    double rule = 0;
    if (logo.width() > 0) {
        const double y = marginTop() + (logo.height() + d->line_height) / 2 - d->descent;
        d->painter->drawText(QPointF(2 * d->column_width + logo.width() + marginLeft(), y), name,
                             Qt::AlignLeft | Qt::AlignBottom);
        const double width = QFontMetricsF(d->font, d->painter->device()).horizontalAdvance(page_text);
        d->painter->drawText(QPointF(useableLeft() + useableWidth() - width, y), page_text,
                             Qt::AlignLeft | Qt::AlignBottom);
        // With a logo the rule runs along its lower edge; without one it lies 2 units below the
        // file name.
        rule = logo.height() + marginTop();
    } else {
        rule = drawTextLine(0, 1, name, Qt::AlignLeft) + 2;
        drawTextLine(columns - 1, 1, page_text, right_alignment);
    }
    d->painter->save();
    // A pen of width 0 is cosmetic in Qt: one pixel wide at any scale.
    d->painter->setPen(QPen(Qt::black, 0));
    d->painter->drawLine(QPointF(useableLeft(), rule), QPointF(useableLeft() + useableWidth(), rule));
    d->painter->restore();
}

// Paints one sheet, which may hold several pages side by side, and returns true for a print run
// but false for a preview once painting has begun.
bool QVX_T_Print::paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) {
    if (!info || info->todo() != QVX_QT_PrintInfo::Start)
        return false;
    if (info->finished())
        return true;
    // Has to come before any drawing, because the margins, column width and line height used below
    // depend on the scale it sets.
    setPainter(&painter);
    QVX_QT_Printer* printer = info->printer();
    const bool preview = info->preview();
    const bool selection = !preview && printer && printer->printRange() == QPrinter::Selection;
    const int per_sheet = printer ? std::max(1, printer->pagesPerPage()) : 1;
    int page = info->curPage();
    const int lines = linesPerPage(true);
    const int columns = columnsPerPage(true);
    for (int sub_page = 0; sub_page < per_sheet; ++sub_page) {
        painter.scalePagePerPages(sub_page, per_sheet);
        if (preview)
            drawNotPrintableMargin();
        const QSizeF logo = (d->flags & LogoFlag) ? drawLogo() : QSizeF();
        int first_row = 1;
        drawHeader(page, logo, columns, first_row);
        if (!d->page_starts.empty()) {
            QVX_T_Zeile* first = selection ? d->current : getTPage(page - 1);
            // No line for this page means the list is done, so the run is marked finished and the
            // rest of the sheet stays empty.
            if (!first) {
                info->setFinished(true);
                return !preview;
            }
            QVX_T_Zeile* last = paintLines(first, first_row, lines, selection);
            if (selection) {
                // The next page of a selection continues behind the last line drawn. The run ends
                // once that line was `to` or nothing follows it.
                d->current = last ? last->GetNext() : nullptr;
                if (last == d->to || !d->current)
                    info->setFinished(true);
            }
        }
        painter.setClipping(false);
        drawWWWQuorvex();
        ++page;
        // Example: with 2 pages to a sheet and a last page of 3, the sheet that starts at page 3
        // draws that page and stops with its second half blank.
        if ((printer && page > printer->toPage()) || info->finished())
            return !preview;
    }
    return !preview;
}
