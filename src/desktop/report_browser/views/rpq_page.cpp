// The page object of the text pages: its metrics, its page head and the adding of laid-out lines.

#include "pgrview/rpq_page.h"

#include <QCoreApplication>
#include <algorithm>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "qvx/t/edit_fields.h"
#include "qvx/t/markup.h"

namespace {

/// Codes 3 to 31 are lower headings.
constexpr int last_heading_code = 31;
constexpr int block_end_code = 43;
constexpr int bold_mark = 0x1;
constexpr int wrap_mark = 0x4;
/// View flag: legend lines in a smaller font, 1.4 times closer.
constexpr int small_legends = 0x1000;
constexpr double legend_shrink = 1.4;
/// A block of more lines than this is never moved to the next page.
constexpr int largest_moved_block = 20;

// Picks the code a line is shown with. Headings, errors and warnings keep their own look; for the
// remaining codes the bold mark replaces the code.
int laidOutCode(int code, int sub, int high) {
    if (code == PageLineCode::heading) return code;
    if (code > PageLineCode::heading && code <= last_heading_code) return PageLineCode::lowerHeading;
    if (code == PageLineCode::error) return sub == 1 ? PageLineCode::warning : PageLineCode::error;
    return (high & bold_mark) ? PageLineCode::bold : code;
}

}  // namespace

bool rpqIsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Cuts one piece at the last blank within reach and drops that blank. "aaa bbb ccc" at width 7
// gives "aaa bbb" with next 8, then "ccc" with next 11, the text's size. Unless the text is used
// up, next always lies beyond position, so a loop over the pieces ends.
WrapPiece wrapText(const QString& text, int position, int width) {
    // A width of 0 would cut empty pieces and never advance.
    width = std::max(width, 1);
    // The rest is one piece only where it fits the width; the scan below also looks at the character just past
    // the width, since a blank there ends a piece of exactly the width.
    if (position + width >= text.size()) return {text.mid(position), text.size()};
    int blank = -1;
    for (int at = position; at <= position + width; ++at)
        if (rpqIsBlank(text[at])) blank = at;
    // The check against position keeps at least one unit in the piece, even at width 1.
    int end = blank >= 0 ? blank : position + width;
    // A hard cut goes before a character written as two units rather than through it.
    if (blank < 0 && end - 1 > position && text[end - 1].isHighSurrogate()) --end;
    return {text.mid(position, end - position), end < text.size() && rpqIsBlank(text[end]) ? end + 1 : end};
}

// With 80 columns and an eight-letter title, 35 dashes, the title between two blanks and 35 more
// dashes. An odd remainder goes to the right; a title too long for the columns is cut.
QString pageBreakSeparator(int columns) {
    const QString title = QCoreApplication::translate("RpqView", "New Page");
    QString text = QString((columns - title.size()) / 2 - 1, QLatin1Char('-'));
    text += QLatin1Char(' ') + title + QLatin1Char(' ');
    return text.leftJustified(columns, QLatin1Char('-'), true);
}

RpqPage::RpqPage(PgrDoc* document, QVX_T_Print* print) : document_(document), print_(print) { readMetrics(); }

void RpqPage::readMetrics() {
    // Without a print object the metrics keep the values they had.
    if (!print_) return;
    metrics_.columns = print_->columnsPerPage(true);
    metrics_.linesPerPage = print_->linesPerPage(true);
    metrics_.usableTop = print_->useableTopMM();
    metrics_.usableHeight = print_->useableHeightMM();
    metrics_.usableWidth = print_->useableWidthMM();
    metrics_.lineHeight = print_->lineHeightMM();
}

// Tells whether a block of `count` lines starting at y would run over the page end. With lines of
// 4 mm and 250 mm usable, 20 lines fit at y 170 (exactly 250) but not at 180.
bool RpqPage::breaksBlock(double y, int count) const {
    if (count > largest_moved_block) return false;
    if (count * metrics_.lineHeight > metrics_.usableHeight) return true;
    return y + count * metrics_.lineHeight > metrics_.usableHeight;
}

bool RpqPage::fits(const RpqNode& picturePage, double y, double height, bool captioned) const {
    // At the top of a page everything is accepted, since a picture higher than the page would fit
    // on no other page either.
    if (y == 0) return true;
    // A page without a frame never shares a sheet with what stands above it.
    if (picturePage.is(RpqFlag::noFrame)) return false;
    const double caption = captioned ? metrics_.lineHeight : 0.0;
    return y + height + caption <= metrics_.usableHeight;
}

// Adds one line at y and returns the y for the next. Only the first piece of a wrapped text is
// added; the others wait in continuation_ and are not part of the returned y.
double RpqPage::addLine(double y, const QString& text, int code, int sub, int high, RpqLineRef source, int column) {
    // A block end at the top of a page would only leave a gap, so it takes no space.
    if (code == block_end_code && y == 0) return y;
    const int laidOut = laidOutCode(code, sub, high);
    // Edit fields show their values as the reader knows them (ENUM items, formatted numbers); the input echo
    // is shown as the program read it.
    const QString formatted = code == PageLineCode::echo ? text : qvx_t_formatEditTags(text);
    QString shown = formatted;
    if ((high & wrap_mark) && formatted.size() > metrics_.columns) {
        WrapPiece piece = wrapText(formatted, 0, metrics_.columns);
        shown = piece.text;
        int start = 0;
        int column = 0;
        while (piece.next < formatted.size()) {
            // Counts columns without edit tags, including the blank dropped at the cut: after "aaa
            // bbb " the next piece starts at column 8. This count hides the parameter of the same
            // name, which goes with the first piece below.
            column += qvx_t_cleanedLen(formatted.mid(start, piece.next - start));
            start = piece.next;
            piece = wrapText(formatted, start, metrics_.columns);
            continuation_.push_back({piece.text, column});
        }
    }
    lines_.push_back(pageLine(laidOut, shown, source, y, column));
    // Asks for the original code, not the laid-out one, so a bold legend line also gets the closer
    // spacing.
    const bool smallLegend = (code == PageLineCode::legend || code == PageLineCode::legendEnd) &&
                             (pgrInit.viewFlag() & small_legends);
    return y + (smallLegend ? metrics_.lineHeight / legend_shrink : metrics_.lineHeight);
}

double RpqPage::addPictureLine(double y, double height, RpqLineRef source) {
    lines_.push_back(pageLine(PageLineCode::picture, QString(), source, y));
    return y + height;
}

// Adds nothing to an empty page, so no page starts with a gap. The limit applies to each line's
// top: at y 246 of 250 with 4 mm lines, five lines asked for become two, at 246 and 250, and 254
// is returned.
double RpqPage::addBlankLines(int count, double y, RpqLineRef source) {
    if (lines_.empty()) return y;
    for (int added = 0; added < count && y <= metrics_.usableHeight; ++added) {
        lines_.push_back(pageLine(PageLineCode::blank, QString(), source, y));
        y += metrics_.lineHeight;
    }
    return y;
}

RpqPageLine RpqPage::pageLine(int code, const QString& text, RpqLineRef source, double y, int column) {
    // The page line keeps plain pointers into the model's lists, so a page must not be used after
    // one of its lines is freed.
    return {code, text, source.valid() ? &*source : nullptr, y, column, nearestWithCells(source)};
}

// The walk mostly asks about its lines in order, so a search usually ends at the line asked about before.
const RpqLine* RpqPage::nearestWithCells(RpqLineRef at) {
    if (!at.valid()) return nullptr;
    const RpqLine* found = nullptr;
    for (auto back = at.line;; --back) {
        // The nodes are compared first, because iterators of different lists must not be compared.
        // A remembered null counts as an answer too: no line up to there has cells.
        if (at.node == cellsKnownAt_.node && back == cellsKnownAt_.line) {
            found = cellsKnown_;
            break;
        }
        if (back->cells) {
            found = &*back;
            break;
        }
        // The search stays within the node; stepping back from the first line is not allowed.
        if (back == at.node->lines->lines.begin()) break;
    }
    cellsKnownAt_ = at;
    cellsKnown_ = found;
    return found;
}

void RpqPage::setHeader(RpqNode* chapter, RpqNode* pageNode, const RpqHeading& block) {
    RpqNode* headChapter = chapter;
    if (!pageNode && chapter && chapter->is(RpqFlag::contents)) {
        // The contents pages carry the head of the first module shown after them.
        const std::vector<RpqNode*> none;
        const auto& modules = document_ ? document_->rpqModel()->moduleList() : none;
        auto after = std::find(modules.begin(), modules.end(), chapter);
        // A chapter that is not in the list leaves `after` at the end, which std::next must not
        // pass.
        for (auto at = after == modules.end() ? after : std::next(after); at != modules.end(); ++at) {
            RpqNode* module = *at;
            if (!module->is(RpqFlag::active) || !module->is(RpqFlag::module)) continue;
            RpqNode* page = module->firstEntry();
            while (page && !page->is(RpqFlag::active)) page = page->nextEntry();
            // A module without an active page is passed over for the next one. If none is found,
            // the contents chapter stays and gets a single empty head line.
            if (page) {
                headChapter = module;
                pageNode = page;
                break;
            }
        }
    }
    setHeaderLines(headChapter, pageNode, block);
    programLine_.clear();
    // Version numbers 7, 2, 1 read "7-2.1"; with a second number of 0 just "7" is shown, and with
    // a first number of 0 no version at all.
    if (headChapter && headChapter->version[0] > 0) {
        programLine_ = QStringLiteral("Quorvex %1").arg(headChapter->version[0]);
        if (headChapter->version[1] > 0)
            programLine_ += QStringLiteral("-%1.%2").arg(headChapter->version[1]).arg(headChapter->version[2]);
        programLine_ += QStringLiteral("   ");
    }
    if (headChapter) programLine_ += headChapter->name;
    dateText_ = headChapter ? headChapter->date : QString();
    if (auto* layout = dynamic_cast<PrintLayout*>(print_)) {
        setModuleLine(*layout, programLine_);
        setDate(*layout, dateText_);
    }
    // The head has just changed in the layout, so the measures taken from it are read again.
    readMetrics();
}

// Chooses the heading in this order: the block's own, the nearest one on the page node or a node
// before it, the chapter's. Without a page node, only the first line of the chapter's heading is
// used.
void RpqPage::setHeaderLines(RpqNode* chapter, RpqNode* pageNode, const RpqHeading& block) {
    headingLines_.clear();
    if (auto* layout = dynamic_cast<PrintLayout*>(print_)) clearHeadingLines(*layout);
    if (!chapter) return;
    if (!pageNode) {
        if (chapter->is(RpqFlag::contents)) {
            addHeaderLine(QString());
        } else if (chapter->heading && !chapter->heading->isEmpty()) {
            addHeaderLine(chapter->heading->front().text);
        }
        return;
    }
    RpqHeading heading = block;
    // A block heading is shown in full, the others only up to their node's title line count.
    int count = block ? block->size() : 0;
    for (RpqNode* node = pageNode; node && !heading; node = node->previousNode()) {
        if (node->heading && !node->heading->isEmpty()) {
            heading = node->heading;
            count = node->titleLineCount;
            break;
        }
    }
    if (!heading) {
        heading = chapter->heading ? chapter->heading : chapter->currentHeading;
        count = chapter->titleLineCount;
    }
    if (!heading) return;
    // Bounded by both numbers: a title line count of 3 with a heading of two lines gives two.
    for (int at = 0; at < count && at < heading->size(); ++at) addHeaderLine(heading->at(at).text);
}

// Strips blanks at the end only, since those in front place the text. The line is also kept in
// headingLines_ for applyHeader.
void RpqPage::addHeaderLine(const QString& text) {
    int end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    const QString trimmed = text.left(end);
    headingLines_ << trimmed;
    if (auto* layout = dynamic_cast<PrintLayout*>(print_)) addHeadingLine(*layout, trimmed);
}

// Writes this page's stored head into the layout again, as setHeader for another page sharing the
// print object would have replaced it.
void RpqPage::applyHeader() {
    auto* layout = dynamic_cast<PrintLayout*>(print_);
    if (!layout) return;
    clearHeadingLines(*layout);
    for (const QString& line : headingLines_) addHeadingLine(*layout, line);
    setModuleLine(*layout, programLine_);
    setDate(*layout, dateText_);
}

int RpqPage::printedPage(int index) const { return print_ ? printedNumber(*print_, index) : index; }
