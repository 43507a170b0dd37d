// The walk over a page-bearing node's report lines that both formats the node (counting its pages and
// keeping where each begins) and builds one page from its start: page breaks, headings kept with what
// follows and repeated on a new page, message blocks kept together, wrapped lines, pictures alone or side by
// side with their captions, hidden special texts and table rows below spanned cells.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "pgrview/item_reading.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/rpq_page.h"
#include "qvx/t/markup.h"

namespace {

/// Where formatting stands before the first line: so far down that the first line opens a page.
constexpr double unplaced = 1e30;
constexpr int last_heading_code = 31;
constexpr int spanned_cell_code = 32;
constexpr int message_code = 33;
constexpr int heading_marker_code = 42;
constexpr int block_end_code = 43;
constexpr int inserted_blank_code = 49;
constexpr int inserted_mark = 0x8;
constexpr int removed_mark = 0x10;
constexpr int wrap_mark = 0x4;
/// At most this many spanned cells are repeated.
constexpr int most_spanned_cells = 16;
constexpr double same_height = 1e-9;
/// How often formatting lets the application handle its events (paints, timers); input waits until it ends.
constexpr int event_interval_ms = 50;

/// Display flags that show the special texts.
constexpr int shows_errors = 0x02;
constexpr int shows_warnings = 0x04;
constexpr int shows_statistics = 0x08;
constexpr int shows_legends = 0x20;

bool isText(const RpqLine& line) { return line.kind == RpqKind::text; }
bool isText(const RpqLine& line, int code) { return isText(line) && line.code == code; }
bool isHeading(const RpqLine& line) {
    return isText(line) && line.code >= PageLineCode::heading && line.code <= last_heading_code;
}

/// The next line, across the page nodes of the module; empty at the end or before a node without lines.
RpqLineRef following(RpqLineRef at) {
    if (!at.valid()) return at;
    if (++at.line != at.node->lines->lines.end()) return at;
    for (RpqNode* node = at.node->nextEntry(); node; node = node->nextEntry()) {
        if (!node->lines) return {};
        if (!node->lines->empty()) return {node, node->lines->lines.begin()};
    }
    return {};
}

RpqLineRef firstLineOf(RpqNode* node) {
    for (; node; node = node->nextEntry()) {
        if (!node->lines) return {};
        if (!node->lines->empty()) return {node, node->lines->lines.begin()};
    }
    return {};
}

/// The line before, within the same list; empty at the list's start.
RpqLineRef preceding(RpqLineRef at) {
    if (!at.valid() || at.line == at.node->lines->lines.begin()) return {};
    --at.line;
    return at;
}

/// Whether `at` is the first line of a page entry that begins with text, as the one the reader makes for text
/// before a module's first page item, and the entry is switched off. Such an entry has no object line, at which
/// the others are left out.
bool beginsSwitchedOffText(const RpqLineRef& at) {
    return at.line == at.node->lines->lines.begin() && at.line->kind != RpqKind::object &&
           !at.node->is(RpqFlag::active);
}

/// The object line of a picture that continues a row: it shares the band its row began in and needs no room below.
bool continuesRow(const RpqLine& line) {
    return line.kind == RpqKind::object && line.node && line.node->is(RpqFlag::picture) && line.node->rowColumn > 1;
}

bool isLastOfList(const RpqLineRef& at) { return std::next(at.line) == at.node->lines->lines.end(); }

RpqNode* nextActivePage(RpqNode* page) {
    RpqNode* next = page->nextEntry();
    while (next && !next->is(RpqFlag::active)) next = next->nextEntry();
    return next;
}

/// A list that is one picture and nothing but its block end and page breaks.
bool isPure(const RpqNode& page) {
    if (!page.lines || page.lines->empty()) return false;
    const RpqLine& first = page.lines->lines.front();
    if (first.kind != RpqKind::object || !first.node || !first.node->is(RpqFlag::picture)) return false;
    if (page.lines->count() == 2) return true;
    return std::all_of(std::next(page.lines->lines.begin()), page.lines->lines.end(),
                       [](const RpqLine& line) { return isText(line, block_end_code) || line.isBreak(); });
}

/// Whether a picture's list ends what a row of pictures may continue after.
bool endsRow(const RpqNode& page) {
    if (!page.lines || page.lines->empty()) return false;
    const RpqLine& last = page.lines->lines.back();
    return last.kind == RpqKind::lineBreak || (isText(last) && last.code != block_end_code);
}

bool holdsBreak(const RpqNode& page) {
    return std::any_of(page.lines->lines.begin(), page.lines->lines.end(),
                       [](const RpqLine& line) { return line.isBreak(); });
}

/// Whether a page entry's lines are headings and object lines only; true for an entry without lines, which holds
/// nothing else either.
bool holdsOnlyHeadings(const RpqNode& page) {
    if (!page.lines) return true;
    return std::all_of(page.lines->lines.begin(), page.lines->lines.end(),
                       [](const RpqLine& line) { return line.kind == RpqKind::object || isHeading(line); });
}

int headingCount(const RpqNode& page) {
    if (!page.lines) return 0;
    return static_cast<int>(std::count_if(page.lines->lines.begin(), page.lines->lines.end(), isHeading));
}

/// Whether a caption line follows the row of `first` and the pictures `beside` it, in order: one of them has a
/// caption. Pictures after a page break are not counted: the break either parts them from the row, or it found at
/// least a line of room below the row. Formatting parts them only later, so counting them would break the page where
/// page building, which finds them parted, does not.
bool rowHasCaption(const RpqNode& first, const std::vector<RpqNode*>& beside) {
    if (first.is(RpqFlag::captioned)) return true;
    const RpqNode* previous = &first;
    for (const RpqNode* next : beside) {
        if (holdsBreak(*previous)) return false;
        if (next->is(RpqFlag::captioned)) return true;
        previous = next;
    }
    return false;
}

/// The pictures after `first` in the row that formatting made of it.
std::vector<RpqNode*> laidOutRowAfter(RpqNode& first) {
    std::vector<RpqNode*> beside;
    if (first.rowColumn <= 0) return beside;
    for (RpqNode* next = nextActivePage(&first); next && next->is(RpqFlag::picture) && next->rowColumn >= 2;
         next = nextActivePage(next)) {
        beside.push_back(next);
        if (!isPure(*next)) break;
    }
    return beside;
}

/// A message block: a line of code 33 (after code-32 lines), and the text lines of code 0 or 33 after it.
struct MessageBlock {
    int size = 0;
    int code = 0;
    int sub = 0;
    int high = 0;
};

MessageBlock messageBlockAt(RpqLineRef at) {
    while (at.valid() && isText(*at, spanned_cell_code)) at = following(at);
    if (!at.valid() || !isText(*at, message_code)) return {};
    MessageBlock block{1, at->code, at->sub, at->high};
    RpqLineRef next = following(at);
    while (next.valid() && isText(*next, spanned_cell_code)) next = following(next);
    if (next.valid() && isText(*next) &&
        (next->code == PageLineCode::statistics || next->code == PageLineCode::error ||
         next->code == PageLineCode::legend))
        block = {1, next->code, next->sub, next->high};
    for (RpqLineRef line = following(at); line.valid() && isText(*line); line = following(line)) {
        if (line->code == spanned_cell_code) continue;
        if (line->code != 0 && line->code != message_code) break;
        ++block.size;
    }
    return block;
}

bool isHidden(int code, int sub, int flags) {
    if (code == PageLineCode::error) return !(flags & (sub == 0 ? shows_errors : shows_warnings));
    if (code == PageLineCode::statistics) return !(flags & shows_statistics);
    if (code == PageLineCode::legend) return !(flags & shows_legends);
    return false;
}

/// Writes the texts of a run of spanned cells into the last entries of the cells kept.
void storeSpannedRun(QStringList& cells, const QStringList& run) {
    if (cells.isEmpty()) {
        cells = run.mid(0, most_spanned_cells);
        return;
    }
    const int first = std::max(0, static_cast<int>(cells.size() - run.size()));
    for (int at = 0; at < run.size() && first + at < cells.size(); ++at)
        if (!run[at].isEmpty()) cells[first + at] = run[at];
}

}  // namespace

class RpqPage::Walk {
  public:
    Walk(RpqPage& page, RpqNode* chapter, int target, int flags, bool events)
        : page_(page), chapter_(chapter), target_(target), flags_(flags), events_(events) {}

    int run();

  private:
    enum class Step { next, again, endPage, skipNode };

    bool formatting() const { return target_ == 0; }
    const PageMetrics& metrics() const { return page_.metrics_; }
    bool pageHasLines() const { return !page_.lines_.empty(); }
    /// Whether another line fits; the top of a page takes one even when the page is lower than a line.
    bool roomForLine() const { return y_ <= 0 || y_ + metrics().lineHeight <= metrics().usableHeight; }

    bool startFormatting();
    bool startPage();
    /// Notes that `node` starts on the current page at its line `line`.
    void markStart(RpqNode* node, int line);
    void rebuildSpannedCells(RpqLineRef first);
    Step process();
    Step captions(int rowColumn);
    void openPage(int continuation);
    /// Lets `block` head the pages from the current line on, the page it opens among them when nothing is laid out
    /// on it yet.
    void takeHeading(const RpqHeading& block);
    Step objectLine();
    /// The pictures that formatting looks at after `first`, of fitted size `size`, to join its row: `looked`, of
    /// which the first `beside` are set beside it.
    struct RowReach {
        std::vector<RpqNode*> looked;
        std::size_t beside = 0;
    };
    RowReach rowAfter(RpqNode* first, const QSizeF& size) const;
    /// Whether a caption line will follow the row that `first` begins once formatting lays it out; the page count
    /// and each page answer alike, as both ask before the row's places are known.
    bool rowWillHaveCaption(RpqNode& first) const;
    void layOutRow(RpqNode* picture, const QSizeF& size);
    void beginRowAfterBreak();
    Step textLine();
    void repeatHeadings();
    Step placeContinuation(int from);
    Step keepHeading();
    Step spannedRow(QString& text, int& code, bool pageHadLines);
    Step placeLine(const QString& text, int code, int sub, int high);
    Step placeBlockRest(const MessageBlock& block);
    /// Passes over the further lines of a hidden message block.
    void skipBlockRest(int size);
    int end();

    RpqPage& page_;
    RpqNode* chapter_;
    int target_;
    int flags_;
    bool events_;
    RpqLineRef line_;
    double y_ = 0;
    RpqNode* pageNode_ = nullptr;
    /// The heading block that the report started amid the page node's lines, which heads its pages from there on.
    RpqHeading pageHeading_;
    RpqLineRef lastHeading_;
    int pageCount_ = 0;
    int rowSize_ = 0;
    /// The page on which the last row of pictures, or the last picture alone, began.
    int rowPage_ = 0;
    QStringList spannedCells_;
    QStringList pendingCaptions_;
    /// The page entry whose start formatting noted last.
    const RpqNode* startedNode_ = nullptr;
    int continuation_ = -1;
};

int RpqPage::layout(RpqNode* chapter, int page, int displayFlags, bool processEvents) {
    if (!chapter || (page > 0 && pageNumber_ == page)) return 0;
    cellsKnownAt_ = {};
    cellsKnown_ = nullptr;
    return Walk(*this, chapter, page, displayFlags, processEvents).run();
}

int RpqPage::Walk::run() {
    pageCount_ = formatting() ? chapter_->startPage - 1 : target_;
    page_.lines_.clear();
    const bool contents = chapter_->is(RpqFlag::contents);
    if (!chapter_->firstEntry() && !contents) return pageCount_;
    page_.setHeader(chapter_, chapter_->firstEntry());
    page_.continuation_.clear();
    continuation_ = -1;
    if (!(formatting() ? startFormatting() : startPage())) return end();
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    while (line_.valid()) {
        if (events_ && sinceEvents.elapsed() >= event_interval_ms) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceEvents.restart();
        }
        const Step step = process();
        if (step == Step::endPage) break;
        if (step == Step::again) continue;
        if (step == Step::skipNode) {
            line_ = firstLineOf(line_.node->nextEntry());
            continue;
        }
        line_ = following(line_);
    }
    return end();
}

bool RpqPage::Walk::startFormatting() {
    if (chapter_->is(RpqFlag::contents)) {
        page_.buildContents(chapter_);
        line_ = chapter_->lines->empty() ? RpqLineRef{} : RpqLineRef{chapter_, chapter_->lines->lines.begin()};
    } else {
        pageNode_ = chapter_->firstEntry();
        for (RpqNode* node = pageNode_; node; node = node->nextEntry()) node->rowColumn = 0;
        line_ = firstLineOf(pageNode_);
    }
    chapter_->pageStarts.clear();
    y_ = unplaced;
    return line_.valid();
}

bool RpqPage::Walk::startPage() {
    const bool contents = chapter_->is(RpqFlag::contents);
    if (contents) page_.updateContentsPageNumbers(chapter_);
    const int index = target_ - chapter_->startPage;
    if (index < 0 || index >= static_cast<int>(chapter_->pageStarts.size())) {
        page_.pageNumber_ = target_;
        return false;
    }
    const RpqPageStart& start = chapter_->pageStarts[index];
    line_ = start.firstLine;
    pageNode_ = start.pageNode;
    lastHeading_ = start.lastHeading;
    pageHeading_ = start.heading;
    page_.setHeader(chapter_, pageNode_, pageHeading_);
    if (start.continuation >= 0 && isText(*line_)) {
        page_.addLine(0, line_->text, line_->code, line_->sub, line_->high, line_);
        page_.lines_.clear();
        continuation_ = start.continuation;
        page_.setHeader(chapter_, pageNode_, pageHeading_);
    }
    if (!contents) rebuildSpannedCells(line_);
    y_ = 0;
    return true;
}

void RpqPage::Walk::rebuildSpannedCells(RpqLineRef first) {
    RpqLineRef from = first;
    for (RpqLineRef back = preceding(first);; back = preceding(back)) {
        if (!back.valid()) return;
        if (back->kind < RpqKind::heading || back->kind > RpqKind::pendingText || isText(*back, PageLineCode::heading)) {
            from = back;
            break;
        }
    }
    QStringList run;
    for (RpqLineRef at = from; at.valid() && !(at == first); at = following(at)) {
        if (isText(*at, spanned_cell_code)) {
            run << at->text;
            continue;
        }
        if (!run.isEmpty()) storeSpannedRun(spannedCells_, run);
        run.clear();
    }
    if (!run.isEmpty()) storeSpannedRun(spannedCells_, run);
}

RpqPage::Walk::Step RpqPage::Walk::process() {
    const RpqLine& line = *line_;
    if (line.headingFrom) takeHeading(line.headingFrom);
    if (beginsSwitchedOffText(line_)) return Step::skipNode;
    const int rowColumn = pageNode_ && pageNode_->is(RpqFlag::picture) ? pageNode_->rowColumn : 0;
    if (isText(line, block_end_code) && pageNode_) {
        const RpqLineRef before = preceding(line_);
        if (before.valid() && before->kind == RpqKind::object && before->node == pageNode_) {
            if (const Step step = captions(rowColumn); step != Step::again) return step;
        }
    }
    if (isText(line, heading_marker_code)) {
        lastHeading_ = line_;
        return Step::next;
    }
    if (y_ >= unplaced || (rowColumn <= 1 && !continuesRow(line) && !roomForLine())) {
        if (!formatting()) return Step::endPage;
        openPage(continuation_);
    }
    if (isText(line, inserted_blank_code)) {
        y_ = page_.addBlankLines(1, y_, line_);
        return Step::next;
    }
    if (line.high & removed_mark) return Step::next;
    if (line.isBreak()) {
        const int lines = line.kind == RpqKind::lineBreak
                              ? line.code
                              : static_cast<int>(std::lround(metrics().linesPerPage * line.code / 100.0));
        // A break asks for room, however much; only blocks of lines have a limit on moving.
        const bool tooLittleRoom = y_ + lines * metrics().lineHeight > metrics().usableHeight;
        if ((lines == 0 || tooLittleRoom) && ((line.high & inserted_mark) || y_ > 0)) {
            const QString separator = pageBreakSeparator(metrics().columns);
            page_.lines_.push_back(page_.pageLine(PageLineCode::separator, separator, line_, y_));
            y_ = unplaced;
        }
        return Step::next;
    }
    if (line.kind == RpqKind::object) return objectLine();
    if (isText(line)) return textLine();
    return Step::next;
}

/// The caption line of a finished row of pictures; `again` when the block-end line is to be laid out too.
RpqPage::Walk::Step RpqPage::Walk::captions(int rowColumn) {
    if (y_ == 0) return Step::next;
    if (pageNode_->is(RpqFlag::captioned)) pendingCaptions_ << pageNode_->displayText();
    if (rowColumn != rowSize_ && rowColumn != 0) return Step::next;
    if (!pendingCaptions_.isEmpty()) {
        const int count = std::max(rowSize_, 1);
        const int band = metrics().columns / count;
        QString text;
        for (int at = 1; at <= count; ++at) {
            if (at <= pendingCaptions_.size()) text += pendingCaptions_[at - 1];
            text = text.left(qvx_t_wholeCharacterCut(text, at * band - 2)).leftJustified(at * band, QLatin1Char(' '));
        }
        const double width =
            fittedSize(*pageNode_, metrics().usableWidth, metrics().usableHeight, FitMode::text).width();
        const long indent = std::lround((0.5 - width * count / (2 * metrics().usableWidth)) * band);
        text.prepend(QString(static_cast<int>(std::max(0L, indent)), QLatin1Char(' ')));
        page_.lines_.push_back(page_.pageLine(PageLineCode::caption, text, line_, y_));
        y_ += metrics().lineHeight;
        pendingCaptions_.clear();
    }
    rowSize_ = 0;
    if (!pageNode_->is(RpqFlag::distance)) {
        RpqNode* next = nextActivePage(pageNode_);
        if (!next || next->is(RpqFlag::picture)) return Step::next;
    }
    return Step::again;
}

void RpqPage::Walk::openPage(int continuation) {
    page_.lines_.clear();
    chapter_->pageStarts.push_back({line_, lastHeading_, pageNode_, continuation, pageHeading_});
    y_ = 0;
    page_.setHeader(chapter_, pageNode_, pageHeading_);
    ++pageCount_;
    // A page entry that begins with text, as the one made for text before a module's first page item, has no
    // object line to note where it starts: it starts on the first page that it opens.
    if (formatting() && pageNode_ && pageNode_ != startedNode_) markStart(pageNode_, 0);
}

void RpqPage::Walk::takeHeading(const RpqHeading& block) {
    pageHeading_ = block;
    if (y_ >= unplaced || pageHasLines()) return;
    if (formatting() && !chapter_->pageStarts.empty()) chapter_->pageStarts.back().heading = block;
    page_.setHeader(chapter_, pageNode_, block);
}

void RpqPage::Walk::markStart(RpqNode* node, int line) {
    node->startPage = pageCount_;
    node->startLine = line;
    startedNode_ = node;
}

RpqPage::Walk::Step RpqPage::Walk::objectLine() {
    pageNode_ = line_->node;
    pageHeading_ = line_->headingFrom;
    if (!pageNode_) return Step::endPage;
    const MessageBlock ahead = messageBlockAt(following(following(line_)));
    if (pageHasLines() && ahead.size > 0 && page_.breaksBlock(y_, ahead.size)) {
        y_ = unplaced;
        return Step::again;
    }
    const int lineCount = static_cast<int>(page_.lines_.size());
    if (formatting()) markStart(pageNode_, lineCount);
    if (!pageHasLines()) page_.setHeader(chapter_, pageNode_, pageHeading_);
    if (!pageNode_->is(RpqFlag::active)) return Step::skipNode;
    if (!pageNode_->is(RpqFlag::picture)) return Step::next;
    const QSizeF size = fittedSize(*pageNode_, metrics().usableWidth, metrics().usableHeight, FitMode::text);
    if (formatting() && pageNode_->rowColumn > 1 && rowPage_ != pageCount_)
        beginRowAfterBreak();
    if (pageNode_->rowColumn > 1) {
        if (formatting()) {
            pageNode_->startPage = pageCount_;
            pageNode_->startLine = lineCount;
            for (RpqNode* node = pageNode_->previousNode(); node; node = node->previousNode()) {
                if (node->rowColumn == 1) {
                    pageNode_->startLine = node->startLine;
                    break;
                }
            }
        }
        y_ -= size.height();
    } else {
        layOutRow(pageNode_, size);
        if (!page_.fits(*pageNode_, y_, size.height(), rowHasCaption(*pageNode_, laidOutRowAfter(*pageNode_)))) {
            if (!formatting()) return Step::endPage;
            openPage(-1);
        }
        if (formatting()) {
            pageNode_->startPage = pageCount_;
            pageNode_->startLine = static_cast<int>(page_.lines_.size());
        }
        rowPage_ = pageCount_;
    }
    y_ = page_.addPictureLine(y_, size.height(), line_);
    return Step::next;
}

/// A picture of a row that a page break parted from the row's first picture begins a row of its own on the new
/// page, with the pictures after it. The captions of the part before are placed below that part.
void RpqPage::Walk::beginRowAfterBreak() {
    pageNode_->rowColumn = 0;
    pendingCaptions_.clear();
}

/// Formatting joins the following pictures of equal height that fit across into a row; page building counts
/// the row that formatting made.
void RpqPage::Walk::layOutRow(RpqNode* picture, const QSizeF& size) {
    if (!formatting()) {
        if (picture->rowColumn <= 0) return;
        rowSize_ = 1;
        for (RpqNode* next = nextActivePage(picture); next && next->is(RpqFlag::picture) && next->rowColumn >= 2;
             next = nextActivePage(next)) {
            ++rowSize_;
            if (!isPure(*next)) break;
        }
        return;
    }
    const RowReach row = rowAfter(picture, size);
    rowSize_ = 1 + static_cast<int>(row.beside);
    for (RpqNode* next : row.looked) next->rowColumn = 0;
    if (row.beside > 0) picture->rowColumn = 1;
    for (std::size_t at = 0; at < row.beside; ++at) row.looked[at]->rowColumn = static_cast<int>(at) + 2;
}

RpqPage::Walk::RowReach RpqPage::Walk::rowAfter(RpqNode* first, const QSizeF& size) const {
    RowReach row;
    double width = size.width();
    RpqNode* previous = first;
    for (RpqNode* next = nextActivePage(first); next && next->is(RpqFlag::picture); next = nextActivePage(next)) {
        if (endsRow(*previous)) break;
        row.looked.push_back(next);
        const QSizeF nextSize = fittedSize(*next, metrics().usableWidth, metrics().usableHeight, FitMode::text);
        if (std::abs(nextSize.height() - size.height()) > same_height) break;
        width += nextSize.width();
        if (width > metrics().usableWidth) break;
        ++row.beside;
        if (!isPure(*next)) break;
        previous = next;
    }
    return row;
}

bool RpqPage::Walk::rowWillHaveCaption(RpqNode& first) const {
    if (first.is(RpqFlag::captioned)) return true;
    const QSizeF size = fittedSize(first, metrics().usableWidth, metrics().usableHeight, FitMode::text);
    const RowReach row = rowAfter(&first, size);
    const auto besideEnd = row.looked.begin() + static_cast<std::ptrdiff_t>(row.beside);
    return rowHasCaption(first, std::vector<RpqNode*>(row.looked.begin(), besideEnd));
}

RpqPage::Walk::Step RpqPage::Walk::textLine() {
    const RpqLine& line = *line_;
    int code = line.code;
    int sub = line.sub;
    int high = line.high;
    const MessageBlock block = messageBlockAt(line_);
    if (isText(line, message_code) && block.size > 0) {
        code = block.code;
        sub = block.sub;
        high = block.high;
    }
    if (isHidden(code, sub, flags_)) {
        if (isText(line, message_code)) skipBlockRest(block.size);
        return Step::next;
    }
    if (formatting() && isHeading(line)) lastHeading_ = line_;
    // Headings repeated at the top of a page are no reason to move what follows them to a further page.
    const bool pageHadLines = pageHasLines();
    if (!pageHadLines && (code == PageLineCode::blank || code == spanned_cell_code || code == message_code))
        repeatHeadings();
    if (continuation_ >= 0) return placeContinuation(continuation_);
    if (formatting() && line.code == PageLineCode::heading && !line.text.isEmpty() && pageHadLines) {
        const RpqLineRef before = preceding(line_);
        if (before.valid() && before->kind == RpqKind::object) {
            pageNode_->startPage = pageCount_;
            pageNode_->startLine = static_cast<int>(page_.lines_.size());
        }
    }
    if (pageHadLines && (isHeading(line) || line.high != 0))
        if (const Step step = keepHeading(); step != Step::next) return step;
    if (pageHadLines && block.size > 0 && page_.breaksBlock(y_, block.size)) {
        y_ = unplaced;
        return Step::again;
    }
    if (line.code == PageLineCode::heading) spannedCells_.clear();
    QString text = line.text;
    if (line.code == spanned_cell_code) {
        if (const Step step = spannedRow(text, code, pageHadLines); step != Step::next) return step;
        if (!isText(*line_) || isText(*line_, spanned_cell_code)) return Step::next;
        sub = line_->sub;
        high = line_->high;
    }
    if (const Step step = placeLine(text, code, sub, high); step != Step::next) return step;
    if (isText(*line_, message_code) && block.size > 1) return placeBlockRest(block);
    return Step::next;
}

void RpqPage::Walk::repeatHeadings() {
    RpqLineRef from;
    if (lastHeading_.valid()) {
        from = lastHeading_;
        for (RpqLineRef back = preceding(from); back.valid() && isHeading(*back); back = preceding(back)) from = back;
        lastHeading_ = from;
    } else {
        for (RpqLineRef back = preceding(line_); back.valid(); back = preceding(back)) {
            if (isText(*back, PageLineCode::heading)) {
                from = back;
                break;
            }
        }
    }
    for (RpqLineRef at = from; at.valid() && isHeading(*at) && !(at == line_); at = following(at))
        y_ = page_.addLine(y_, at->text, at->code, at->sub, at->high, at);
}

RpqPage::Walk::Step RpqPage::Walk::placeContinuation(int from) {
    const RpqLine& line = *line_;
    for (int piece = from; piece < static_cast<int>(page_.continuation_.size()); ++piece) {
        if (!roomForLine()) {
            continuation_ = piece;
            return Step::again;
        }
        const PendingPiece& pending = page_.continuation_[piece];
        y_ = page_.addLine(y_, pending.text, line.code, line.sub, line.high & ~wrap_mark, line_, pending.column);
    }
    continuation_ = -1;
    page_.continuation_.clear();
    return Step::next;
}

/// A heading needs the room of itself and what it heads: two lines, a message block after it, or, when its run of
/// headings ends its list before a picture that fits a page below them, the picture and its row's caption line. A
/// run ends its list also where the entries after it hold only headings.
RpqPage::Walk::Step RpqPage::Walk::keepHeading() {
    int headings = 0;
    RpqLineRef after = line_;
    RpqLineRef lastOfRun = line_;
    while (after.valid() && isHeading(*after)) {
        ++headings;
        lastOfRun = after;
        after = following(after);
    }
    int kept = 2;
    if (headings >= 1) {
        const MessageBlock block = messageBlockAt(after);
        if (block.size >= 3) kept = block.size;
    }
    double pictureHeight = 0;
    if (headings >= 1 && isLastOfList(lastOfRun)) {
        RpqNode* next = nextActivePage(lastOfRun.node);
        // The run goes on through the page entries after it that hold nothing but headings.
        for (; next && !next->is(RpqFlag::picture) && holdsOnlyHeadings(*next); next = nextActivePage(next))
            headings += headingCount(*next);
        const double height =
            next && next->is(RpqFlag::picture)
                ? fittedSize(*next, metrics().usableWidth, metrics().usableHeight, FitMode::text).height()
                : 0.0;
        // A picture that would not fit below its headings on a page of their own goes on without them anyway, as a
        // frameless picture, which always begins a page, does. A line is kept below it for its row's caption.
        const bool captioned = height > 0 && rowWillHaveCaption(*next);
        if (height > 0 && page_.fits(*next, headings * metrics().lineHeight, height, captioned)) {
            pictureHeight = height;
            kept = captioned ? 1 : 0;
        }
    }
    if (!page_.breaksBlock(y_ + pictureHeight, headings + kept)) return Step::next;
    if (formatting()) {
        const RpqLineRef before = preceding(line_);
        if (before.valid() && before->kind == RpqKind::object) {
            pageNode_->startPage = pageCount_ + 1;
            pageNode_->startLine = 0;
        }
    }
    y_ = unplaced;
    return Step::again;
}

/// Joins a run of spanned-cell lines and the table row after it into the row's text; the walk then stands on
/// the row. Cells of earlier rows show again at the top of a page and are blanks elsewhere.
RpqPage::Walk::Step RpqPage::Walk::spannedRow(QString& text, int& code, bool pageHadLines) {
    const RpqLineRef runStart = line_;
    QStringList run;
    RpqLineRef at = line_;
    for (; at.valid() && isText(*at) && (at->code == spanned_cell_code || at->code == inserted_blank_code);
         at = following(at)) {
        if (at->code == inserted_blank_code)
            y_ = page_.addBlankLines(1, y_, at);
        else
            run << at->text;
    }
    if (pageHadLines && at.valid()) {
        const MessageBlock block = messageBlockAt(at);
        if (block.size > 0 && page_.breaksBlock(y_, block.size)) {
            line_ = runStart;
            y_ = unplaced;
            return Step::again;
        }
    }
    if (spannedCells_.isEmpty()) spannedCells_ = run.mid(0, most_spanned_cells);
    const bool showCells = pageHasLines() && page_.lines_.back().code == PageLineCode::lowerHeading;
    int blanks = 0;
    const auto cellText = [&](const QString& cell) {
        if (showCells) return cell;
        ++blanks;
        return QString(cell.size(), QLatin1Char(' '));
    };
    text.clear();
    const int leading = std::max(0, static_cast<int>(spannedCells_.size() - run.size()));
    for (int cell = 0; cell < leading; ++cell) text += cellText(spannedCells_[cell]);
    for (int cell = 0; cell < run.size(); ++cell) {
        const int kept = leading + cell;
        if (!run[cell].isEmpty()) {
            text += run[cell];
            if (kept < spannedCells_.size()) spannedCells_[kept] = run[cell];
        } else if (kept < spannedCells_.size()) {
            text += cellText(spannedCells_[kept]);
        }
    }
    if (!at.valid() || !isText(*at)) {
        line_ = at.valid() ? at : line_;
        return at.valid() ? Step::again : Step::endPage;
    }
    line_ = at;
    text += at->text;
    code = at->code == 0 ? PageLineCode::blank : at->code;
    if (blanks < spannedCells_.size()) code = PageLineCode::spannedRow + blanks;
    return Step::next;
}

RpqPage::Walk::Step RpqPage::Walk::placeLine(const QString& text, int code, int sub, int high) {
    const bool dropped = text.isEmpty() && code != inserted_blank_code && !pageHasLines();
    if (!dropped) y_ = page_.addLine(y_, text, code, sub, high, line_);
    return page_.continuation_.empty() ? Step::next : placeContinuation(0);
}

/// The further lines of a message block follow its first as far as they fit, in the block's code.
RpqPage::Walk::Step RpqPage::Walk::placeBlockRest(const MessageBlock& block) {
    int placed = 1;
    for (RpqLineRef next = following(line_); placed < block.size && next.valid(); next = following(next)) {
        if (isText(*next, spanned_cell_code)) continue;
        line_ = next;
        if (!roomForLine()) return Step::again;
        y_ = page_.addLine(y_, next->text, block.code, block.sub, next->high, next);
        ++placed;
        if (!page_.continuation_.empty())
            if (const Step step = placeContinuation(0); step != Step::next) return step;
    }
    return Step::next;
}

void RpqPage::Walk::skipBlockRest(int size) {
    for (int passed = 1; passed < size;) {
        const RpqLineRef next = following(line_);
        if (!next.valid()) return;
        line_ = next;
        if (!isText(*line_, spanned_cell_code)) ++passed;
    }
}

int RpqPage::Walk::end() {
    auto& lines = page_.lines_;
    if (lines.empty()) --pageCount_;
    while (!lines.empty() && (lines.back().code == PageLineCode::blank || lines.back().code == block_end_code) &&
           lines.back().text.isEmpty())
        lines.pop_back();
    page_.useCount_ = 0;
    page_.pageNumber_ = formatting() ? 0 : target_;
    return pageCount_;
}
