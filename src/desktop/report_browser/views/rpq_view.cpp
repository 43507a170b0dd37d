// The text page view: its page geometry, the page cache, scrolling and the current page, the paint loop, the
// deferred events and the printer's adaptation to pages that hold one picture.

#include "pgrview/rpq_view.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "pgrview/pagination.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/tag_editors.h"
#include "pgrview/text_export.h"
#include "pgrview/view_host.h"
#include "line_tip.h"
#include "qvx/qt/action.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/print_info.h"
#include "qvx/qt/printer.h"
#include "qvx/t/markup.h"

namespace {

/// The gap above and to the left of each page, in pixels.
constexpr int page_gap = 20;
// Stands in for the line height when there is no print object or its line height rounds to zero,
// so that a scroll step does not become zero for that reason.
constexpr int default_single_step = 16;

/// Deferred work of the view.
constexpr int first_formatting_event = 1049;

// Such nodes can own a range of pages. chapterOfPage() passes over all others, so an inactive
// chapter is not found as the owner of a page.
bool isPageBearing(const RpqNode* node) {
    return node->is(RpqFlag::chapterGroup | RpqFlag::module | RpqFlag::contents) && node->is(RpqFlag::active);
}

// Takes the first bar that is visible right now in the status bar of a top-level main window. Null
// is a normal result: formatPages() then runs without a busy display and tells repaginate() so.
QProgressBar* visibleProgressBar() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            for (QProgressBar* bar : window->statusBar()->findChildren<QProgressBar*>())
                if (bar->isVisible()) return bar;
    return nullptr;
}

}  // namespace

RpqView::RpqView(PgrDoc* document, QWidget* parent, const char* name) : TextPageView(document, parent, name) {
    setZoom(pgrInit.zoomIndex());
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // With this policy Qt emits customContextMenuRequested instead of calling contextMenuEvent(),
    // so the connection below is what opens the menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &RpqView::slotContextMenuRequested);
    markAction_ = new QVX_QT_Action(tr("Mark Word"), this, "action_mark");
    connect(markAction_, &QAction::triggered, this, &RpqView::slotMark);
    unmarkAction_ = new QVX_QT_Action(tr("Unmark"), this, "action_unmark");
    connect(unmarkAction_, &QAction::triggered, this, &RpqView::slotUnmark);
    auto* font = new QAction(this);
    font->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    connect(font, &QAction::triggered, this, &RpqView::slotChangeFont);
    // The action has no text and is put in no menu here; adding it to the view is what makes its
    // shortcut work while the view can receive it.
    addAction(font);
    auto* blanks = new QAction(this);
    blanks->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space));
    connect(blanks, &QAction::triggered, this, &RpqView::slotChangeBlank);
    addAction(blanks);
}

RpqView::~RpqView() = default;

// Brings the view to the state before its first formatting: display flags from the document's
// settings or, without them, from the program's defaults, one provisional page, and formatState_
// 1, which lets the first paint ask for the real page count.
void RpqView::initView(ViewHost* host, QVX_T_Print* print) {
    BaseView::initView(host, print);
    if (PgrTL* settings = document_ ? document_->pgrTL() : nullptr) {
        displayFlags_ = settings->readShow();
        int values[5] = {};
        // Of the five stored values just the fourth is used here. The scroll position cannot be
        // applied yet, as the page stride is still to be computed; it waits in
        // savedScrollPosition_ until resizeEvent() posts the event that restores it.
        if (settings->readPage(&values[0], &values[1], &values[2], &values[3], &values[4]))
            savedScrollPosition_ = values[3];
    } else {
        displayFlags_ = pgrInit.displayFlags();
    }
    if (displayFlags_ & DisplayFlag::contents) insertContents();
    connect(&pgrInit, &PgrInit::signalSaveCurrentPage, this, &RpqView::slotSaveCurrentPage);
    // The lambda holds the bare host pointer, and the connection ends with the view, not with the
    // host. The host must therefore outlive the view.
    if (host) connect(this, &BaseView::signalUpdateGUI, this, [host] { host->slotUpdateGUI(); });
    // Queued, so the geometry is recomputed from the event loop, after the code that changed the
    // zoom has returned.
    connect(this, &BaseView::signalZoomChanged, this, &RpqView::slotZoomChanged, Qt::QueuedConnection);
    setPageCount(1);
    formatState_ = 1;
}

// Makes the page object of a slot on first use, even from const methods. The object is built with
// the print object current at that moment, so slots are to be filled after initView().
RpqPage& RpqView::cacheSlot(int index) const {
    if (!pageCache_[index])
        pageCache_[index] = std::make_unique<RpqPage>(document_, print_);
    return *pageCache_[index];
}

// Returns the lines of a page from the cache, laying the page out when no slot holds it. The
// reference points into a slot that a later call for another page may lay out anew, so use it
// before asking for a different page. Page 0 is special: it invalidates every existing slot and
// returns the lines of slot 0.
const std::vector<RpqPageLine>& RpqView::pageLines(int page) const {
    if (page == 0) {
        for (auto& slot : pageCache_)
            if (slot) slot->invalidate();
        return cacheSlot(0).lines();
    }
    // A hit raises the use count that decides which slot is given up later, and applies the header
    // again before the lines are handed out.
    for (auto& slot : pageCache_) {
        if (slot && slot->pageNumber() == page) {
            slot->countUse();
            slot->applyHeader();
            return slot->lines();
        }
    }
    auto empty = std::find_if(pageCache_.begin(), pageCache_.end(), [](const auto& slot) { return !slot; });
    int index = 0;
    if (empty != pageCache_.end()) {
        index = static_cast<int>(empty - pageCache_.begin());
    } else {
        // With all slots filled, the least used one is replaced; on a tie the lowest index wins.
        // Use counts 5, 2 and 7 give slot 1, and 4, 4 and 4 give slot 0.
        for (int at = 1; at < 3; ++at)
            if (pageCache_[at]->useCount() < pageCache_[index]->useCount()) index = at;
    }
    RpqPage& slot = cacheSlot(index);
    RpqNode* chapter = chapterOfPage(page);
    slot.invalidate();
    if (chapter) {
        slot.layout(chapter, page, displayFlags_, false);
    } else {
        // No chapter holds the page: an empty page, never the lines of another.
        static RpqNode none;
        slot.layout(&none, page, displayFlags_, false);
    }
    return slot.lines();
}

// Returns null for a line outside the page. The check for page 0 comes first because pageLines(0)
// would invalidate the whole cache. The pointer has the short life of the reference from
// pageLines().
const RpqPageLine* RpqView::lineRecord(int page, int line) const {
    if (page <= 0 || line < 0) return nullptr;
    const auto& lines = pageLines(page);
    return line < static_cast<int>(lines.size()) ? &lines[line] : nullptr;
}

// Finds the module whose page range holds the page. With modules that start at pages 1 and 4 and
// span 3 and 2 pages, page 5 passes over the first, since the next one starts at 4, and returns
// the second; page 6 lies behind 4 + 2 - 1 and gives null.
RpqNode* RpqView::chapterOfPage(int page) const {
    if (!document_ || !document_->rpqModel() || page < 1) return nullptr;
    const auto& modules = document_->rpqModel()->moduleList();
    for (auto at = modules.begin(); at != modules.end(); ++at) {
        RpqNode* node = *at;
        if (!isPageBearing(node) || node->startPage > page) continue;
        const auto next = std::next(at);
        // The candidate is the last module that starts at or before the page. The span then
        // decides whether the page is still inside it; a negative span counts as no pages.
        if (next == modules.end() || (*next)->startPage > page)
            return page < node->startPage + std::max(node->pageSpan, 0) ? node : nullptr;
    }
    return nullptr;
}

// The page objects stay allocated and lose just their content, so the next pageLines() call lays
// out again. Slot 0 is made first, so that it exists even in a fresh view.
void RpqView::slotClearCachedPages() {
    cacheSlot(0);
    for (auto& slot : pageCache_)
        if (slot) slot->invalidate();
}

// Recomputes the page numbers of the nodes from one module to another, or of the whole report when
// both are null, and then brings page count, current page, cursor and scroll bars in line with the
// result. A formatState_ of -1 blocks it, as does a missing document, model or print object.
void RpqView::formatPages(RpqNode* from, RpqNode* to) {
    if (formatState_ == -1 || !document_ || !document_->rpqModel() || !print_) return;
    QProgressBar* progress = visibleProgressBar();
    if (progress) {
        // An empty range makes Qt show a busy indicator instead of a percentage.
        progress->setRange(0, 0);
        if (auto* window = qobject_cast<QMainWindow*>(progress->window()))
            window->statusBar()->showMessage(tr("Format pages in progress, please wait..."));
    }
    // The anchor is the report line in the middle of the current page, such as index 20 of 40
    // lines. It points into the report and not into the cached page, so it survives the clearing
    // below, and repaginate() can tell on which page that line ends up.
    const RpqLine* anchor = nullptr;
    if (keepCurrentPage_) {
        const auto& lines = pageLines(currentPage_);
        if (!lines.empty()) anchor = lines[lines.size() / 2].source;
    }
    slotClearCachedPages();
    // Pages painted while formatting lets the application handle events take the cached page objects, so the
    // formatting walks on a page object of its own.
    RpqPage formatter(document_, print_);
    const Pagination result = repaginate(document_->rpqModel()->moduleList(), formatter, from, to, displayFlags_,
                                         progress != nullptr, currentPage_, anchor);
    // Cleared a second time, because a page painted during the formatting may have been cached
    // with page numbers that have changed since.
    slotClearCachedPages();
    // The count must be set before the current page, since setCurrentPage() limits the page to it.
    // If page 12 was current and the report now has 9 pages, page 9 becomes current.
    setPageCount(result.pageCount);
    if (anchor) setCurrentPage(result.currentPage);
    setCurrentPage(std::min(currentPage_, std::max(pageCount_, 1)));
    // Hit and cursor are stored as page and line numbers, which mean other text after a new
    // pagination, so both are dropped.
    lastHit_ = TextPosition{};
    lastHitLength_ = 0;
    cursor_ = TextPosition{};
    updateScrollBars();
    updateStatus();
    viewport()->update();
    // The request to keep the place holds for one formatting; slotSaveCurrentPage() has to be
    // called again before the next.
    keepCurrentPage_ = false;
    if (progress)
        if (auto* window = qobject_cast<QMainWindow*>(progress->window())) window->statusBar()->clearMessage();
}

// Formats from the module that holds the first node to the one that holds the last, since
// repaginate() walks the list of modules. Without a first node the whole report is laid out, and
// showNode() then returns without scrolling.
void RpqView::formatAndShow(RpqNode* from, RpqNode* to) {
    if (from) {
        formatPages(from->module() ? from->module() : from, to ? (to->module() ? to->module() : to) : nullptr);
    } else {
        relayout();
    }
    showNode(from);
}

// Limits the page at the upper end only; a value below 1 is stored as it is, which updateStatus()
// checks for.
void RpqView::setCurrentPage(int page) { currentPage_ = std::min(page, pageCount_); }

// The print layout gets the same last page as the view. The cast gives null for a missing print
// object or one of another class, and then just the view's own count changes.
void RpqView::setPageCount(int count) {
    pageCount_ = count;
    if (auto* layout = dynamic_cast<PrintLayout*>(print_)) setLastPage(*layout, count);
}

void RpqView::saveScrollPosition() { savedScrollPosition_ = verticalScrollBar()->value(); }

// Turns a page into plain text lines. Separators and page head stamps are left out, markup tags
// are removed, and a picture is written as one descriptive line, followed by its primitives on
// request. A picture line without a node adds nothing.
QStringList RpqView::exportLines(int page, bool primitives) const {
    QStringList texts;
    for (const RpqPageLine& line : pageLines(page)) {
        if (line.code == PageLineCode::separator) continue;
        if (line.code == PageLineCode::picture) {
            if (RpqNode* picture = line.source ? line.source->node : nullptr) {
                texts << pictureExportLine(*picture);
                if (primitives) texts << primitiveExportLines(*picture);
            }
            continue;
        }
        if (!isPageHeadStamp(line.code, line.text)) texts << qvx_t_removeTags(line.text);
    }
    return texts;
}

void RpqView::slotSaveCurrentPage() { keepCurrentPage_ = true; }

void RpqView::slotZoomChanged() {
    computeLayout();
    updateStatus();
}

void RpqView::slotChangeFont() {
    useArial_ = !useArial_;
    relayout();
}

void RpqView::slotChangeBlank() {
    showBlanks_ = !showBlanks_;
    relayout();
}

// Derives the zoom factor of the two fit modes from the viewport, then the stride, the distance
// from the top of one page to the next. A viewport 840 pixels high and a page height of 1000 give
// (840 - 40) / 1000 = 0.8; a scaled height of 800 then gives a stride of 820.
void RpqView::computeLayout() {
    pageWidth_ = pgrInit.logicalPageWidth();
    pageHeight_ = pgrInit.logicalPageHeight();
    if (pageHeight_ > 0 && zoom() == ZoomMode::fitHeight)
        setZoomFactor(static_cast<double>(viewport()->height() - 2 * page_gap) / pageHeight_);
    else if (pageWidth_ > 0 && zoom() == ZoomMode::fitWidth)
        setZoomFactor(static_cast<double>(viewport()->width() - 2 * page_gap) / pageWidth_);
    const int stride = scaled(pageHeight_) + page_gap;
    if (stride != pageStride_) {
        // The new stride must be stored before the call, because updateScrollBars() calls
        // computeLayout() again. The inner call then finds the stride unchanged and the recursion
        // ends.
        pageStride_ = stride;
        updateScrollBars();
    }
}

void RpqView::updateScrollBars() {
    if (pageCount_ == 0 || pageStride_ == 0) return;
    computeLayout();
    QScrollBar* vertical = verticalScrollBar();
    const int value = vertical->value();
    // Three pages with a stride of 820 in a viewport 600 pixels high give 3 * 820 - 600 + 20 =
    // 1880. The maximum is kept at no less than the viewport height, so a short report still gets
    // a range.
    const int maximum = std::max(pageCount_ * pageStride_ - viewport()->height() + page_gap, viewport()->height());
    const bool changed = maximum != vertical->maximum();
    vertical->setRange(0, maximum);
    vertical->setPageStep(pageStride_);
    const int lineHeight = print_ ? static_cast<int>(std::lround(print_->lineHeight())) : 0;
    vertical->setSingleStep(scaled(lineHeight > 0 ? lineHeight : default_single_step));
    // setRange() may have clamped the position, so the one read beforehand is applied again,
    // within the new limits.
    if (changed) vertical->setValue(value);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = scaled(pageWidth_);
    // The page needs 30 pixels to spare before the horizontal bar is switched off. A page 800 wide
    // in a viewport of 820 still scrolls, up to 800 - 820 + 40 = 20.
    if (viewport()->width() < width + 30) {
        horizontal->setRange(0, width - viewport()->width() + 2 * page_gap);
        horizontal->setPageStep(viewport()->width());
        horizontal->setSingleStep(scaled(page_gap));
    } else {
        horizontal->setRange(0, 0);
    }
    viewport()->update();
}

void RpqView::slotSetValueVScroll(int value) {
    BaseView::slotSetValueVScroll(value);
    if (pageStride_ <= 0) return;
    const int before = currentPage_;
    // The position is read back from the scroll bar, as the bar keeps to its range and the
    // requested value may lie outside. With a stride of 820, position 1639 is page 2 and 1640 is
    // page 3.
    setCurrentPage(verticalScrollBar()->value() / pageStride_ + 1);
    if (currentPage_ != before) updateStatus();
}

void RpqView::gotoPage(int page) {
    slotSetValueHScroll(0);
    slotSetValueVScroll(page >= 2 ? (page - 1) * pageStride_ : 0);
    viewport()->update();
}

// Lays out the whole report after a change that affects every page, such as the font. Geometry and
// scroll bars come first; formatPages() adjusts the bars again once the new page count is known.
void RpqView::relayout() {
    if (!print_) return;
    computeLayout();
    updateScrollBars();
    formatPages(nullptr, nullptr);
    updateStatus();
}

// Shows paper and orientation of the last active node that starts at or before the current page.
// For active nodes starting at pages 1, 3, 3 and 6 and current page 4, that is the second node of
// page 3.
void RpqView::updateStatus() {
    if (!host_ || !host_->actionsAvailable()) return;
    BaseView::updateStatus();
    if (currentPage_ < 1 || !document_ || !document_->rpqModel()) return;
    QLabel* format = host_->formatStatus();
    if (!format) return;
    const auto& nodes = document_->rpqModel()->flatNodes();
    for (auto at = nodes.begin(); at != nodes.end(); ++at) {
        RpqNode* node = *at;
        if (!node->is(RpqFlag::active) || node->startPage > currentPage_) continue;
        auto next = std::next(at);
        while (next != nodes.end() && !(*next)->is(RpqFlag::active)) ++next;
        if (next != nodes.end() && (*next)->startPage <= currentPage_) continue;
        const QString orientation = isLandscape(*node) ? tr("Landscape") : tr("Portrait");
        format->setText(paperName(*node) + QStringLiteral("-") + orientation);
        return;
    }
}

// Scroll position of a line: the start of its page plus its height on the page, converted from
// millimetres. If the line does not exist, the start of the page is the answer.
int RpqView::lineOffset(int page, int line) {
    int offset = page >= 2 ? (page - 1) * pageStride_ : 0;
    if (const RpqPageLine* record = page >= 1 ? lineRecord(page, line) : nullptr; record && print_)
        offset += scaled(static_cast<int>(std::lround(print_->mmToY(record->y))));
    return offset;
}

// A contents node already in the report ends the call before the display flag or the model is
// changed, so repeated calls insert no second table.
void RpqView::insertContents() {
    if (!document_ || !document_->rpqModel()) return;
    for (RpqNode* node : document_->rpqModel()->flatNodes()) {
        if (!node) break;
        if (node->is(RpqFlag::contents)) return;
    }
    displayFlags_ |= DisplayFlag::contents;
    document_->rpqModel()->insertTableOfContents();
    emit signalUpdateGUI();
}

// Scrolls to a node and puts the cursor on it. Chapter groups, modules and inactive nodes are no
// targets themselves: the next node in report order that can be shown takes their place or,
// failing that, the nearest one before.
void RpqView::showNode(RpqNode* node) {
    if (!node || !document_ || !document_->rpqModel()) return;
    const auto& nodes = document_->rpqModel()->flatNodes();
    const auto shown = [](const RpqNode* entry) {
        return entry->is(RpqFlag::active) &&
               (entry->is(RpqFlag::contents) || !entry->is(RpqFlag::chapterGroup | RpqFlag::module));
    };
    auto at = std::find(nodes.begin(), nodes.end(), node);
    RpqNode* target = nullptr;
    if (at != nodes.end()) {
        const auto after = std::find_if(at, nodes.end(), shown);
        if (after != nodes.end()) {
            target = *after;
        } else {
            const auto before = std::find_if(std::make_reverse_iterator(at), nodes.rend(), shown);
            if (before != nodes.rend()) target = *before;
        }
    }
    const int page = target ? target->startPage : 0;
    const int line = target ? target->startLine : 0;
    const int offset = target ? lineOffset(page, line) : 0;
    if (page == pageCount_ && currentPage_ < page) {
        // On the last page the offset is limited to the end of the scroll range. With 3 pages, a
        // stride of 820 and a viewport of 600, a line at 2300 scrolls to 1880.
        slotSetValueVScroll(std::min(offset, page * pageStride_ - viewport()->height() + page_gap));
    } else {
        const double top = print_ ? print_->useableTopMM() : 0;
        int visible = (print_ ? static_cast<int>(std::lround(print_->mmToY(top))) : 0) + offset -
                      verticalScrollBar()->value() + page_gap;
        if (page < 2) visible -= (page - 1) * pageStride_;
        // A target on the current page and inside the viewport causes no scrolling, so the page
        // stays still while the user steps through nearby nodes.
        if (page != currentPage_ || visible < 0 || visible > viewport()->height()) slotSetValueVScroll(offset);
    }
    setCursor(page, line, 0, target);
    emit signalUpdateGUI();
}

// Places the cursor. For a picture node at column 0, line and column are moved to that picture
// within its row, because pictures side by side can be told apart only by column.
void RpqView::setCursor(int page, int line, int column, RpqNode* node) {
    bool moved = !(cursor_.valid && cursor_.page == page && cursor_.line == line);
    if (column == 0 && node && node->is(RpqFlag::picture)) {
        const auto& lines = pageLines(page);
        if (line >= 0 && line < static_cast<int>(lines.size()) && lines[line].code == PageLineCode::picture) {
            const auto [first, length] = pictureRun(lines, line);
            const int columns = print_ ? print_->columnsPerPage(true) : 80;
            // The row is cut into equal bands, one for each picture. With 80 columns and 3
            // pictures a band is 27 wide; the second starts at 27 and its middle is (54 + 27) / 2
            // = 40. isCursorLine() must compute the bands in the same way.
            const int band = static_cast<int>(std::lround(static_cast<double>(columns) / length));
            for (int at = first; at < first + length; ++at) {
                if (lines[at].source && lines[at].source->node == node) {
                    line = at;
                    const int start = (at - first) * band;
                    column = (2 * start + band) / 2;
                    moved = true;
                }
            }
        }
    }
    cursor_ = {page, line, column, true};
    if (moved) viewport()->update();
}

// Finds the neighbouring picture lines at the same height, compared to a thousandth to absorb
// rounding. Returns the first index and the count, which is at least 1, so callers may divide by
// it. The given line must be a valid index.
std::pair<int, int> RpqView::pictureRun(const std::vector<RpqPageLine>& lines, int line) const {
    const auto sameRow = [&](int at) {
        return at >= 0 && at < static_cast<int>(lines.size()) && lines[at].code == PageLineCode::picture &&
               std::lround(lines[at].y * 1000) == std::lround(lines[line].y * 1000);
    };
    int first = line;
    while (sameRow(first - 1)) --first;
    int last = line;
    while (sameRow(last + 1)) ++last;
    return {first, last - first + 1};
}

// The start must not lie behind the end: isSelectedLine() compares against both as they are and
// does not swap them.
void RpqView::setSelection(const TextPosition& start, const TextPosition& end, int mode) {
    selectionStart_ = start;
    selectionEnd_ = end;
    selectionMode_ = mode;
    viewport()->update();
}

void RpqView::setLastHit(int page, int line, int column, int length) {
    lastHit_ = {page, line, column, page > 0};
    lastHitLength_ = length;
    viewport()->update();
}

// In a row of several pictures the column decides, not the line. With 80 columns and 3 pictures,
// column 40 falls into the band from 27 to 53 and marks the second picture.
bool RpqView::isCursorLine(int page, int line) const {
    if (!cursor_.valid || cursor_.page != page || line < 0) return false;
    const auto& lines = pageLines(page);
    if (line < static_cast<int>(lines.size()) && lines[line].code == PageLineCode::picture) {
        const auto [first, length] = pictureRun(lines, line);
        if (length >= 2) {
            if (cursor_.line < first || cursor_.line >= first + length) return false;
            const int columns = print_ ? print_->columnsPerPage(true) : 80;
            const int band = static_cast<int>(std::lround(static_cast<double>(columns) / length));
            return cursor_.column >= (line - first) * band && cursor_.column < (line - first + 1) * band;
        }
    }
    return cursor_.line == line;
}

// The range checks come first, since lineRecord() may have to lay out a page. A picture inside the
// range does not count as selected unless the selection starts or ends on its line.
bool RpqView::isSelectedLine(int page, int line) const {
    if (selectionMode_ <= 1 || page < selectionStart_.page || page > selectionEnd_.page) return false;
    if (page == selectionStart_.page && line < selectionStart_.line) return false;
    if (page == selectionEnd_.page && line > selectionEnd_.line) return false;
    const RpqPageLine* record = lineRecord(page, line);
    if (record && record->code == PageLineCode::picture)
        return (page == selectionStart_.page && line == selectionStart_.line) ||
               (page == selectionEnd_.page && line == selectionEnd_.line);
    return true;
}

// Looks at cached pages and lays out nothing, so the answer is false when the cursor's page is not
// in the cache.
bool RpqView::cursorOnPicture() const {
    if (!cursor_.valid) return false;
    for (const auto& slot : pageCache_)
        if (slot && slot->pageNumber() == cursor_.page && cursor_.line >= 0 &&
            cursor_.line < static_cast<int>(slot->lines().size()))
            return slot->lines()[cursor_.line].code == PageLineCode::picture;
    return false;
}

// Finds the owner by comparing the address of the source line with the lines of each node. Like
// cursorOnPicture() it relies on the cache, and it returns null for a page not held there.
RpqNode* RpqView::cursorNode() const {
    if (!cursor_.valid) return nullptr;
    for (const auto& slot : pageCache_) {
        if (!slot || slot->pageNumber() != cursor_.page || cursor_.line < 0 ||
            cursor_.line >= static_cast<int>(slot->lines().size()))
            continue;
        const RpqLine* source = slot->lines()[cursor_.line].source;
        if (!source || !document_ || !document_->rpqModel()) return nullptr;
        for (RpqNode* node : document_->rpqModel()->flatNodes()) {
            if (!node->lines) continue;
            for (const RpqLine& line : node->lines->lines)
                if (&line == source) return node;
        }
    }
    return nullptr;
}

void RpqView::paintEvent(QPaintEvent* event) {
    QVX_QT_Painter painter(viewport());
    computeLayout();
    const QRect exposed = event->rect();
    painter.fillRect(exposed, Qt::darkGray);
    if (pageStride_ <= 0) return;
    const int sheetWidth = static_cast<int>(std::lround(pageWidth_ * zoomFactor()));
    const int sheetHeight = static_cast<int>(std::lround(pageHeight_ * zoomFactor()));
    const int x = page_gap - horizontalScrollBar()->value();
    int top = page_gap - verticalScrollBar()->value();
    // Folds the scroll position into one stride; % keeps the negative sign. With a stride of 820
    // and sheets 800 high, position 1700 gives -1680 and then -40, the top of page 3. Position 830
    // gives -810, where the sheet has left the viewport, so one stride is added and page 2 starts
    // at 10. This matches the page set by slotSetValueVScroll().
    if (top < 0) {
        top %= pageStride_;
        if (top + sheetHeight <= 0) top += pageStride_;
    }
    int page = currentPage_;
    // The exposed area starts below the first visible page, so that page needs no painting.
    if (exposed.top() >= top + pageStride_) {
        top += pageStride_;
        ++page;
    }
    for (; top < exposed.bottom() && page <= pageCount_; top += pageStride_, ++page) {
        painter.save();
        const QRect sheet(x, top, sheetWidth, sheetHeight);
        painter.drawPage(sheet);
        // Viewport and window together map page units to the sheet's pixels, so printPage() draws
        // in the same coordinates at every zoom. save() and restore() keep the mapping from
        // reaching the next page.
        painter.setViewport(sheet);
        painter.setWindow(0, 0, pageWidth_, pageHeight_);
        printPage(painter, page, nullptr);
        painter.restore();
    }
    // The first paint asks for the first formatting through an event, so the window appears before
    // the long work starts and no formatting runs inside a paint. Setting the state to 0 first
    // keeps further paints from posting it again.
    if (formatState_ == 1) {
        formatState_ = 0;
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(first_formatting_event)));
    }
}

void RpqView::customEvent(QEvent* event) {
    switch (static_cast<int>(event->type())) {
    case first_formatting_event:
        formatPages(nullptr, nullptr);
        updateStatus();
        break;
    case TagEditEvent::deleteEditor:
        delete static_cast<TagEditEvent*>(event)->object.data();
        break;
    case TagEditEvent::runTemplate:
        runTemplateAfterEdit_ = false;
        if (document_) document_->slotRunTemplate();
        break;
    case ViewEvent::restoreScroll:
        slotSetValueVScroll(savedScrollPosition_);
        savedScrollPosition_ = 0;
        if (pageCount_ < currentPage_) {
            setCurrentPage(1);
            slotSetValueVScroll(0);
        }
        break;
    default:
        BaseView::customEvent(event);
    }
}

void RpqView::resizeEvent(QResizeEvent* event) {
    if (isVisible()) {
        // A saved scroll position waits for a resize at which the view is visible and its stride
        // known. It is applied through an event, after the resizing is done, and customEvent()
        // then sets it back to 0.
        if (savedScrollPosition_ > 0 && pageStride_ > 0) {
            QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(ViewEvent::restoreScroll)));
            return;
        }
        updateStatus();
    }
    TextPageView::resizeEvent(event);
}

void RpqView::focusInEvent(QFocusEvent* event) {
    emit signalActived(this);
    updateStatus();
    TextPageView::focusInEvent(event);
}

void RpqView::wheelEvent(QWheelEvent* event) {
    // The comparison is exact: Ctrl alone goes to the base view's handler, while Ctrl with Shift
    // scrolls like a plain wheel turn.
    if (QApplication::keyboardModifiers() == Qt::ControlModifier)
        BaseView::wheelEvent(event);
    else
        QAbstractScrollArea::wheelEvent(event);
}

// Adapts the printer to a page that consists of a single picture on paper other than A4. Every
// other page leaves the printer as it is, and every path returns true.
bool RpqView::preparePrinter(QVX_QT_PrintInfo* info) {
    // -1 stands for nothing saved and is set before the first return, so values from an earlier
    // page do not linger.
    savedPaperSize_ = -1;
    savedOrientation_ = -1;
    QVX_QT_Printer* printer = info ? info->printer() : pgrInit.printer();
    if (!printer || !info || !print_) return true;
    const auto& lines = pageLines(pageIndex(*print_, info->curPage()));
    if (lines.size() != 1 || lines[0].code != PageLineCode::picture || !lines[0].source) return true;
    RpqNode* picture = lines[0].source->node;
    if (!picture) return true;
    const QPageSize::PageSizeId paper = paperSize(*picture);
    if (paper == QPageSize::A4) return true;
    const bool landscape = isLandscape(*picture);
    bool changed = false;
    // A landscape picture not turned to fit, or a portrait one that was turned, takes both paper
    // and orientation. Otherwise the paper follows for PDF output alone: an A3 portrait picture
    // changes a PDF printer set to A4 but leaves a physical printer alone.
    if (landscape != picture->is(RpqFlag::turnedToFit)) {
        savePaper(*printer, paper);
        saveLandscape(*printer);
        changed = true;
    } else {
        if (paper != printer->pageLayout().pageSize().id() && printer->outputFormat() == QPrinter::PdfFormat) {
            savePaper(*printer, paper);
            changed = true;
        }
        if (landscape && printer->pageLayout().orientation() != QPageLayout::Landscape &&
            printer->pagesPerPage() == 1) {
            saveLandscape(*printer);
            changed = true;
        }
        if (!changed) return true;
    }
    pgrInit.initPrinter(changed);
    // initPrinter() may have changed the logical page size, so the geometry is read again.
    computeLayout();
    return true;
}
