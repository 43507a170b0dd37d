// What the mouse and keyboard do on the text pages: the text cursor, selections of words, lines and blocks
// with scrolling while dragging outside the view, a click that selects the line's entry in the chapter tree,
// word marks, the tip that shows lines wider than the page, the context menu, the text-page actions, keyboard
// scrolling and the zoom to a dragged rectangle.

#include <QActionGroup>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "line_tip.h"
#include "pgrview/item_reading.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_view.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_page.h"
#include "pgrview/rpq_view.h"
#include "pgrview/view_host.h"
#include "qvx/qt/action.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/menu.h"
#include "qvx/t/markup.h"
#include "qvx/t/print.h"

namespace {

// Pixels left free beside and above the pages; the zoom does not change them, so conversions take
// them off before scaling.
constexpr int page_gap = 20;
/// A press moved farther than this (Manhattan, pixels) starts a drag.
constexpr int drag_distance = 3;
// Pause between two scroll steps while the pointer is held outside the view.
constexpr int scroll_interval_ms = 50;
// Characters of a chapter title that `updateActions` keeps in its action texts before it adds
// three dots.
constexpr int longest_tip_title = 20;

// Selection modes.
constexpr int not_selecting = 0;
// A button is down but the pointer has not gone far enough for a drag; a release in this mode
// counts as a click. The order of the values matters, as modes above this one have a selection to
// normalize.
constexpr int pressed = 1;
constexpr int dragging = 2;
constexpr int finished = 3;
// Set by a double click. The release that follows turns it into `finished`, so that it is not
// taken for another click.
constexpr int word_selected = 4;

// Bit in the `high` field of a page break line; while it is set, the break is counted as inactive.
constexpr unsigned deactivated_mark = 0x10;

// Compares in reading order: page first, then line, then column. Whether the positions are valid
// is left to the caller.
bool isBefore(const TextPosition& a, const TextPosition& b) {
    if (a.page != b.page) return a.page < b.page;
    if (a.line != b.line) return a.line < b.line;
    return a.column < b.column;
}

}  // namespace

int RpqView::columns() const { return print_ ? print_->columnsPerPage(true) : 80; }

// Turns a height in the viewport into a distance below the top of the page's text area, then looks
// for the line there. Gives -1 above that area, below the last line and on a page without lines.
int RpqView::lineAt(int page, int y) const {
    if (!print_) return -1;
    const auto& lines = pageLines(page);
    const int offset = y + verticalScrollBar()->value() - (page - 1) * pageStride_ -
                       scaled(static_cast<int>(std::lround(print_->mmToY(print_->useableTopMM())))) - page_gap;
    if (offset < 0 || lines.empty()) return -1;
    int found = -1;
    // Takes the last line whose top is not below the point; where several share one height, the
    // last of them wins.
    for (int at = 0; at < static_cast<int>(lines.size()); ++at)
        if (scaled(static_cast<int>(std::lround(print_->mmToY(lines[at].y)))) <= offset) found = at;
    const RpqPageLine& last = lines.back();
    double height = print_->lineHeightMM();
    // A picture at the end of the page is higher than a text line, so its fitted height decides
    // where the page's content stops. `fittedSize` may mark the picture as turned here.
    if (last.code == PageLineCode::picture && last.source && last.source->node)
        height = fittedSize(*last.source->node, print_->useableWidthMM(), print_->useableHeightMM(), FitMode::text)
                     .height();
    const int bottom = scaled(static_cast<int>(std::lround(print_->mmToY(last.y + height))));
    return offset >= bottom ? -1 : found;
}

// Pages count from 1, lines and columns from 0. The result is valid even where line or column is
// -1, so callers that need a character must test these too.
TextPosition RpqView::positionAt(const QPoint& point) const {
    TextPosition position;
    if (pageStride_ <= 0 || !print_) return position;
    // Held within the view, so that a drag beyond its edge still gives a page at that edge.
    const int y = std::clamp(point.y(), 0, viewport()->height());
    position.page = (y + verticalScrollBar()->value()) / pageStride_ + 1;
    position.line = lineAt(position.page, y);
    // Scroll offset and gap are in zoomed pixels, the print measures are not, hence the division.
    // With x 260, no scrolling and a zoom of 2 this gives 120; a left edge of 40 and columns 8
    // wide then lead to column 10.
    const double x = std::round((point.x() + horizontalScrollBar()->value() - page_gap) / zoomFactor());
    const int distance = static_cast<int>(x - print_->useableLeft());
    position.column = distance < 0 || print_->columnWidth() <= 0
                          ? -1
                          : static_cast<int>(distance / print_->columnWidth());
    position.valid = true;
    return position;
}

// The laid-out line only points to its source, so the chapter's entries are searched for the line
// at that address; this yields a line that may be changed, and its entry. `text` receives the
// piece shown on the page, which for a wrapped line is not the whole. On failure the output
// arguments stay untouched.
RpqLine* RpqView::itemAt(const TextPosition& position, RpqNode** chapter, RpqNode** pageNode, QString* text) const {
    if (!position.valid || position.page < 1) return nullptr;
    const RpqPageLine* record = lineRecord(position.page, position.line);
    if (!record || !record->source) return nullptr;
    RpqNode* holder = chapterOfPage(position.page);
    if (!holder) return nullptr;
    // A contents chapter holds its lines itself, so the loop runs once, for the chapter alone.
    for (RpqNode* node = holder->is(RpqFlag::contents) ? holder : holder->firstEntry(); node;
         node = node->is(RpqFlag::contents) ? nullptr : node->nextEntry()) {
        if (!node->lines) continue;
        for (RpqLine& line : node->lines->lines) {
            if (&line != record->source) continue;
            if (chapter) *chapter = holder;
            if (pageNode) *pageNode = node;
            if (text) *text = record->text;
            return &line;
        }
    }
    return nullptr;
}

// Finds the last active entry that starts at or before the position, or the chapter if there is
// none. The search stops at the first entry that starts later, so it relies on the entries being
// in page order.
RpqNode* RpqView::nodeAt(const TextPosition& position) const {
    if (!position.valid || position.page < 1) return nullptr;
    RpqNode* chapter = chapterOfPage(position.page);
    if (!chapter) return nullptr;
    RpqNode* candidate = chapter;
    for (RpqNode* page = chapter->firstEntry(); page; page = page->nextEntry()) {
        if (!page->is(RpqFlag::active)) continue;
        if (page->startPage < position.page) {
            candidate = page;
            continue;
        }
        if (page->startPage > position.page) break;
        if (page->startLine == position.line) return page;
        if (page->startLine > position.line) break;
        candidate = page;
    }
    // Pictures in a row share their place down the page, so the column has to tell which one is
    // meant.
    if (candidate != chapter && candidate->startPage == position.page && candidate->is(RpqFlag::picture) &&
        candidate->rowColumn > 0)
        return pictureAt(position);
    return candidate;
}

RpqNode* RpqView::pictureAt(const TextPosition& position) const {
    const auto& lines = pageLines(position.page);
    if (position.line < 0 || position.line >= static_cast<int>(lines.size()) ||
        lines[position.line].code != PageLineCode::picture)
        return nullptr;
    const auto [first, length] = pictureRun(lines, position.line);
    // The columns are shared out evenly among the pictures of the row. With 80 columns and three
    // pictures a band is 27 wide, so column 50 gives the second picture; the clamp keeps column 85
    // at the third.
    const int band = std::max(1, static_cast<int>(std::lround(static_cast<double>(columns()) / length)));
    const int index = std::clamp(std::max(position.column, 0) / band, 0, length - 1);
    const RpqLine* source = lines[first + index].source;
    return source ? source->node : nullptr;
}

// Returns the start column and puts the text in `word`, or returns -1. A selection within the
// cursor's line takes precedence; otherwise the word at the cursor is sought, bounded by blanks.
int RpqView::wordAt(QString& word, const QString& text) const {
    if (!cursor_.valid) return -1;
    const QString plain = qvx_t_removeTags(text);
    const int count = columns();
    if (selectionStart_.valid && selectionEnd_.valid && selectionStart_.page == selectionEnd_.page &&
        selectionStart_.line == selectionEnd_.line && selectionStart_.page == cursor_.page &&
        selectionStart_.line == cursor_.line && selectionEnd_.column >= selectionStart_.column) {
        // Both ends beyond the text columns stand for the whole line.
        if (selectionStart_.column > count && selectionEnd_.column > count) {
            word = plain;
            return 0;
        }
        // A selection's ends may fall within a character written as two units; that character is left out.
        const int start = rpqWholeStart(plain, selectionStart_.column);
        word = rpqMidWhole(plain, start, std::min(selectionEnd_.column, count));
        return start;
    }
    if (plain.isEmpty()) return -1;
    int at = std::min(std::max(cursor_.column, 0), static_cast<int>(plain.size()) - 1);
    // From a blank the search goes left first, and right only if nothing is found there. In "ab
    // cd" column 3 gives "ab" with start 0; in a line that begins with two blanks and "cd", column
    // 1 gives "cd" with start 2.
    if (rpqIsBlank(plain[at])) {
        while (at > 0 && rpqIsBlank(plain[at])) --at;
        if (rpqIsBlank(plain[at])) {
            while (at < plain.size() && rpqIsBlank(plain[at])) ++at;
            if (at == plain.size()) --at;
        }
    }
    // Still blank after both searches means that the line holds nothing but blanks.
    if (rpqIsBlank(plain[at])) return -1;
    int start = at;
    while (start > 0 && !rpqIsBlank(plain[start - 1])) --start;
    int end = at;
    while (end + 1 < plain.size() && !rpqIsBlank(plain[end + 1])) ++end;
    word = plain.mid(start, end - start + 1);
    return start;
}

// Puts the ends into reading order, which `selectedText` needs as it counts pages and lines
// upwards.
void RpqView::normalizeSelection() {
    if (selectionMode_ <= pressed) return;
    if (isBefore(selectionEnd_, selectionStart_)) {
        std::swap(selectionStart_, selectionEnd_);
        selectionStart_.valid = selectionEnd_.valid = true;
    }
    viewport()->update();
}

// Resets the two ends only; `selectionMode_` stays as it is.
void RpqView::clearSelection() {
    selectionStart_ = TextPosition{};
    selectionEnd_ = TextPosition{};
}

void RpqView::mousePressEvent(QMouseEvent* event) {
    if (scrollTimer_) scrollTimer_->stop();
    if (pageStride_ < 1 || pageHeight_ < 1) return;
    BaseView::mousePressEvent(event);
    // The base class has the first say, and a press it has accepted must not move the cursor or
    // drop the selection.
    if (event->isAccepted()) return;
    const bool complete = selectionStart_.valid && selectionEnd_.valid;
    if (event->button() == Qt::LeftButton) selectionMode_ = pressed;
    const TextPosition position = positionAt(event->pos());
    // A right click keeps a complete selection, so that the context menu can act on it.
    if (!(event->button() == Qt::RightButton && complete)) {
        clearSelection();
        setCursor(position.page, position.line, position.column, nullptr);
        emit signalUpdateGUI();
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        openTagEditor(event->pos(), position.page, position.line, position.column);
    event->accept();
}

// Starts again from the cursor at each call, because `normalizeSelection` may have swapped the
// ends the last time.
void RpqView::dragSelectionTo(const QPoint& point) {
    selectionStart_ = cursor_;
    const TextPosition end = positionAt(point);
    const int previousLine = selectionEnd_.line;
    selectionEnd_ = end;
    if (end.line < 0) selectionEnd_.line = previousLine == selectionStart_.line ? 0 : previousLine;
    selectionEnd_.valid = true;
    normalizeSelection();
}

void RpqView::mouseMoveEvent(QMouseEvent* event) {
    if (zoomBand_) {
        zoomBand_->setGeometry(QRect(pressPosition_, event->pos()).normalized());
        event->accept();
        return;
    }
    // A null press position means that no press is being followed, so the move is left to others.
    if (pressPosition_.isNull()) {
        event->ignore();
        return;
    }
    if (selectionMode_ > not_selecting && pageStride_ > 0) {
        // Two pixels across and two down make 4, which is enough. Once begun, the drag goes on
        // even if the pointer comes back to where it started.
        if ((event->pos() - pressPosition_).manhattanLength() > drag_distance && selectionMode_ == pressed)
            selectionMode_ = dragging;
        if (selectionMode_ == dragging) {
            dragSelectionTo(event->pos());
            if (event->pos().y() < 0 || event->pos().y() > viewport()->height()) {
                if (!scrollTimer_) {
                    scrollTimer_ = new QTimer(this);
                    connect(scrollTimer_, &QTimer::timeout, this, &RpqView::slotMouseScroll);
                }
                slotMouseScroll();
            }
        }
    }
    event->accept();
}

// Scrolls one step and restarts the timer for the next, until the pointer is inside the view
// again.
void RpqView::slotMouseScroll() {
    if (!scrollTimer_) return;
    scrollTimer_->stop();
    // The pointer is asked for directly, since one held still outside the view sends no move
    // events.
    const int y = viewport()->mapFromGlobal(QCursor::pos()).y();
    QScrollBar* bar = verticalScrollBar();
    if (y >= 0 && y <= viewport()->height()) return;
    slotSetValueVScroll(bar->value() + (y < 0 ? -bar->singleStep() : bar->singleStep()));
    viewport()->update();
    scrollTimer_->start(scroll_interval_ms);
}

// Enlarges the dragged rectangle as far as it fits whole and brings its centre to the middle of
// the view. A band of 200 by 100 in a view of 800 by 600 allows factors of 4 and 6; the smaller is
// used, taking a zoom of 1 to 400 percent.
void RpqView::zoomToBand(const QPoint& release) {
    const QRect band = QRect(pressPosition_, release).normalized();
    if (band.width() <= 0 || band.height() <= 0) return;
    // Page, zoom, scroll values and stride all belong to the old layout and must be read before
    // `setZoom` and `computeLayout` change it.
    const int page = positionAt(release).page;
    const double factor = std::min(static_cast<double>(viewport()->width()) / band.width(),
                                   static_cast<double>(viewport()->height()) / band.height());
    const double zoomBefore = zoomFactor();
    const int horizontal = horizontalScrollBar()->value();
    const int vertical = verticalScrollBar()->value();
    const int strideBefore = pageStride_;
    setZoom(static_cast<int>(std::lround(factor * zoomBefore * 100)));
    computeLayout();
    updateScrollBars();
    // Left plus right is twice the centre, hence the halving. The gap does not grow with the zoom,
    // so it is taken off before scaling and added afterwards. A band from 100 to 299, factor 4, no
    // scrolling and a view 800 wide give 338.
    slotSetValueHScroll(static_cast<int>(std::lround(((band.left() + band.right()) * factor - viewport()->width()) / 2 +
                                                     (horizontal - page_gap) * factor)) +
                        page_gap);
    // The pages above are counted separately: their height grows with the zoom but the gap between
    // them does not, so the old strides are taken out and new ones put in.
    slotSetValueVScroll(static_cast<int>(std::lround(
                            (pageHeight_ * factor * zoomBefore + page_gap) * (page - 1) +
                            ((band.top() + band.bottom()) * factor - viewport()->height()) / 2 +
                            (vertical - (page - 1) * strideBefore - page_gap) * factor)) +
                        page_gap);
    emit signalUpdateGUI();
    if (PgrView::actionsAvailable() && PgrView::actionZoom) PgrView::actionZoom->setChecked(false);
}

void RpqView::mouseReleaseEvent(QMouseEvent* event) {
    if (scrollTimer_) scrollTimer_->stop();
    if (zoomBand_) {
        // A band no larger than a small slip of the hand does not zoom.
        if ((event->pos() - pressPosition_).manhattanLength() > drag_distance) {
            zoomBand_->hide();
            zoomToBand(event->pos());
        }
        BaseView::mouseReleaseEvent(event);
        return;
    }
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && pageStride_ > 0) {
        // The mode is copied, because it is changed below before the test for a click.
        const int mode = selectionMode_;
        if (mode == word_selected) {
            selectionMode_ = finished;
        } else if (mode == dragging) {
            selectionMode_ = finished;
            dragSelectionTo(event->pos());
            emit signalUpdateGUI();
        } else if (event->button() == Qt::LeftButton) {
            // The end of a plain left click, which leaves no selection; the click itself is
            // reported further down.
            selectionMode_ = not_selecting;
        } else if (selectionStart_.valid && selectionEnd_.valid) {
            pressPosition_ = QPoint();
            event->accept();
            return;
        }
        // A press without a drag is a click and reports the entry at the cursor.
        if (mode == pressed) {
            if (RpqNode* node = nodeAt(cursor_)) emit signalLineClicked(node);
            viewport()->update();
        }
    }
    pressPosition_ = QPoint();
    event->accept();
}

// Relies on the cursor set by the press that came before.
void RpqView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !cursor_.valid) return;
    if (scrollTimer_) scrollTimer_->stop();
    selectionMode_ = word_selected;
    int start = -1;
    QString word;
    if (cursor_.column >= 0 && cursor_.column < columns()) {
        QString text;
        if (itemAt(cursor_, nullptr, nullptr, &text)) {
            // Has to come before `wordAt`, which would otherwise return an earlier selection on
            // this line instead of the word.
            clearSelection();
            start = wordAt(word, text);
        }
    }
    // Without a word both columns are -1, and the selection names the line alone.
    selectionStart_ = {cursor_.page, cursor_.line, start, true};
    selectionEnd_ = {cursor_.page, cursor_.line, start >= 0 ? start + static_cast<int>(word.size()) : -1, true};
    normalizeSelection();
    emit signalUpdateGUI();
    event->accept();
}

void RpqView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    const int value = bar->value();
    const bool control = event->modifiers() == Qt::ControlModifier;
    int target = value;
    switch (event->key()) {
    case Qt::Key_Home:
        if (!control) return;
        target = 0;
        break;
    case Qt::Key_End:
        if (!control) return;
        target = bar->maximum();
        break;
    case Qt::Key_Up:
        // With Control the view goes to the top of the page before: from page 3 that is one
        // stride, where page 2 begins. On page 1 the result would be negative and is held at 0.
        target = control ? std::max(0, (currentPage_ - 2) * pageStride_) : value - bar->singleStep();
        break;
    case Qt::Key_Down:
        // Pages count from 1, so the current number times the stride is the top of the next page.
        target = control ? (currentPage_ <= 0 ? 0 : currentPage_ * pageStride_) : value + bar->singleStep();
        break;
    case Qt::Key_PageUp: target = control ? value - bar->singleStep() : value - bar->pageStep(); break;
    case Qt::Key_PageDown: target = control ? value + bar->singleStep() : value + bar->pageStep(); break;
    default: return;
    }
    slotSetValueVScroll(target);
}

bool RpqView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return TextPageView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const TextPosition position = positionAt(help->pos());
    const RpqPageLine* record =
        position.line >= 0 && position.column >= 0 ? lineRecord(position.page, position.line) : nullptr;
    // Only lines with more visible characters than the page has columns get a tip.
    if (record && qvx_t_cleanedLen(record->text) > columns()) {
        if (!lineTip_) lineTip_ = std::make_unique<LineTip>(this, Qt::ToolTip);
        QString shown = qvx_t_removeTags(record->text);
        // The tip starts at the column under the pointer, with dots for what is left out before
        // it.
        if (position.column > 0) shown = QStringLiteral("...") + rpqMidWhole(shown, position.column);
        const int half = print_ ? scaled(static_cast<int>(std::lround(print_->lineHeight() / 2))) : 0;
        // The text is escaped because `showText` takes HTML. The offset puts the tip's corner to
        // the left of and above the pointer, which then lies over the tip, as its hiding on leave
        // requires.
        lineTip_->showText(shown.toHtmlEscaped(), help->globalPos() - QPoint(5, half));
        // Lets the tip be painted at once, while mouse and key input waits in the queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return TextPageView::viewportEvent(event);
    }
    if (lineTip_) lineTip_->hide();
    return TextPageView::viewportEvent(event);
}

void RpqView::slotMark() {
    QString text;
    RpqLine* line = itemAt(cursor_, nullptr, nullptr, &text);
    QString word;
    const int start = line ? wordAt(word, text) : -1;
    // A selection that ends where it starts holds no character, and would give a mark nobody sees.
    if (start < 0 || word.isEmpty()) {
        qvx_qt_errorMessage(this, QStringLiteral("\n") + tr("At this point it is not possible to mark a word."));
        return;
    }
    ++markCount_;
    // A mark counts in the whole report line, of which a wrapped line shows a piece.
    const RpqPageLine* shown = lineRecord(cursor_.page, cursor_.line);
    const int pieceStart = shown ? shown->column : 0;
    // For a piece that begins at column 80 of the report line, a word of five characters at column
    // 12 is stored as 92 and 5.
    line->marks.push_back({pieceStart + start, static_cast<int>(word.size())});
    if (document_) document_->slotModified();
    emit signalUpdateGUI();
    viewport()->update();
}

// Removes all marks of the report line, not just the one under the cursor, and lowers the count by
// as many, to keep it in step with `slotMark`.
void RpqView::slotUnmark() {
    if (cursor_.page < 1 || cursor_.line < 0) return;
    RpqLine* line = itemAt(cursor_, nullptr, nullptr, nullptr);
    if (!line || line->marks.empty()) return;
    markCount_ -= static_cast<int>(line->marks.size());
    line->marks.clear();
    if (document_) document_->slotModified();
    emit signalUpdateGUI();
    viewport()->update();
}

void RpqView::slotContextMenuRequested(const QPoint& point) {
    if (!PgrView::actionsAvailable()) return;
    // `updateActions` judges the place by the press position, so this is set before the signal
    // that asks for the actions to be prepared.
    pressPosition_ = point;
    emit signalPrepareActions();
    QVX_QT_Menu menu(this, "rpq_context_menu");
    menu.addAction(PgrView::actionViewRegister);
    menu.addAction(PgrView::actionViewContents);
    menu.addSeparator();
    menu.addAction(PgrView::actionEditCopy);
    menu.addAction(PgrView::actionExcelCopy);
    menu.addSeparator();
    if (PgrView::menuSelect) menu.addMenu(PgrView::menuSelect);
    menu.addSeparator();
    menu.addAction(markAction_);
    menu.addAction(unmarkAction_);
    menu.addSeparator();
    menu.addAction(PgrView::actionInsertLine);
    menu.addAction(PgrView::actionDeleteLine);
    if (chapterOfPage(currentPage_)) {
        menu.addSeparator();
        menu.addAction(PgrView::actionInsertPageBreak);
        menu.addAction(PgrView::actionDeletePageBreak);
        menu.addSeparator();
        menu.addAction(PgrView::actionActivatePageBreaks);
        menu.addAction(PgrView::actionDeletePageBreaks);
    }
    menu.exec(mapToGlobal(point));
}

void RpqView::updateActions() {
    if (!PgrView::actionsAvailable()) return;
    if (PgrView::actionGroupRpq) PgrView::actionGroupRpq->setEnabled(true);
    const int flags = print_ ? print_->flags() : 0;
    PgrView::actionNativePage->setChecked(flags & 0x1000);
    PgrView::actionFramePage->setChecked(flags & 0x2000);
    PgrView::actionZtvkPage->setChecked(flags & 0x10000);

    RpqNode* current = chapterOfPage(currentPage_);
    QString title = current ? current->displayText() : QString();
    // The cut is moved where needed so that it does not split a character written as two units.
    if (title.size() > longest_tip_title) title = title.left(qvx_t_wholeCharacterCut(title, longest_tip_title)) + QStringLiteral("...");
    PgrView::actionActivatePageBreaks->setText(tr("Activate page breaks inside: %1").arg(title));
    PgrView::actionDeletePageBreaks->setText(tr("Delete page breaks inside: %1").arg(title));
    // Breaks that are on can be deleted and those that are off can be activated. Each is noted for
    // the current chapter and for the whole report, since there are actions for both.
    bool activeHere = false, inactiveHere = false, anyActive = false, anyInactive = false;
    if (document_ && document_->rpqModel()) {
        for (RpqNode* chapter : document_->rpqModel()->moduleList()) {
            for (RpqNode* page = chapter->firstEntry(); page; page = page->nextEntry()) {
                if (!page->lines) continue;
                for (const RpqLine& line : page->lines->lines) {
                    if (!line.isBreak()) continue;
                    const bool off = line.high & deactivated_mark;
                    (off ? anyInactive : anyActive) = true;
                    if (chapter == current) (off ? inactiveHere : activeHere) = true;
                }
            }
        }
    }
    PgrView::actionDeletePageBreaks->setEnabled(activeHere);
    PgrView::actionActivatePageBreaks->setEnabled(inactiveHere);
    PgrView::actionDeleteAllPageBreaks->setEnabled(anyActive);
    PgrView::actionActivateAllPageBreaks->setEnabled(anyInactive);

    const TextPosition position = positionAt(pressPosition_);
    markAction_->setText(tr("Mark Word"));
    bool markable = position.page > 0 && position.line >= 0 && position.column >= 0;
    bool unmarkable = markable;
    // With a selection it is the selection, not the place of the press, that decides whether a
    // mark can be set: it has to lie within one line. Equal columns at both ends are offered as
    // marking the line.
    if (selectionStart_.valid && selectionEnd_.valid) {
        const bool oneLine = selectionStart_.page == selectionEnd_.page &&
                             selectionStart_.line == selectionEnd_.line &&
                             selectionEnd_.column >= selectionStart_.column;
        markable = oneLine;
        markAction_->setText(selectionStart_.column == selectionEnd_.column ? tr("Mark Line") : tr("Mark Selection"));
    }
    // Off unless the line found below is a page separator; this also covers a press that hit no
    // line.
    PgrView::actionDeletePageBreak->setEnabled(false);
    const RpqPageLine* record = lineRecord(position.page, position.line);
    if (record) {
        PgrView::actionDeletePageBreak->setEnabled(record->code == PageLineCode::separator);
        markable = markable && record->code > 0;
        // Marks can be removed only where the source line has some, whatever is selected.
        unmarkable = unmarkable && record->code > 0 && record->source && !record->source->marks.empty();
        PgrView::actionSelectColumn->setEnabled(record->code != PageLineCode::picture && position.column >= 0);
    } else {
        unmarkable = false;
    }
    markAction_->setEnabled(markable);
    unmarkAction_->setEnabled(unmarkable);
    PgrView::actionSelectPage->setText(tr("Page %1").arg(position.page));
}
