// Line edits of the text pages: blank lines and page breaks inserted or removed, the report's page breaks
// switched off and on, word marks removed, every line edit undone, the table of contents added or removed.
// They change the node model only; the chapter settings file keeps them.

#include <QMessageBox>
#include <functional>

#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_view.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/message_box.h"

namespace {

/// The marks of line edits.
constexpr int inserted_mark = 0x8;
// Set on a line that came with the report; the line stays in its list, so clearing the bit brings
// it back.
constexpr int removed_mark = 0x10;
// The character '1', not the number 1: isStructural takes a text line of code 1 right after an
// object line for a title.
constexpr int blank_line_code = '1';

/// Calls `visit` for every node of `entry` in tree order.
void forEachNode(RpqNode* entry, const std::function<void(RpqNode&)>& visit) {
    // A contents entry carries its lines itself and is the one node visited; for other entries the
    // walk starts at the first child and skips the entry itself.
    for (RpqNode* node = entry->is(RpqFlag::contents) ? entry : entry->firstEntry(); node;
         node = node->is(RpqFlag::contents) ? nullptr : node->nextEntry())
        visit(*node);
}

/// The entries an edit of the whole report walks.
const std::vector<RpqNode*>& allEntries(PgrDoc* document) {
    // Static because the function returns a reference. The empty list lets the callers loop
    // without checking for a document or model.
    static const std::vector<RpqNode*> none;
    return document && document->rpqModel() ? document->rpqModel()->moduleList() : none;
}

/// An object line, or an entry's title line right after it.
bool isStructural(const RpqLineList& list, RpqLineList::iterator line) {
    if (line->kind == RpqKind::object) return true;
    // The test against begin() must come before std::prev below, which has no line to step back to
    // at the start of the list.
    if (line->kind != RpqKind::text || (line->code != 1 && line->code != 2) || line == list.lines.begin()) return false;
    return std::prev(line)->kind == RpqKind::object;
}

// Turns the cursor's line pointer into an iterator by comparing addresses, so two lines of equal
// content are not confused. Gives end() for null or for a line of another list.
RpqLineList::iterator positionOf(RpqLineList& list, const RpqLine* line) {
    for (auto at = list.lines.begin(); at != list.lines.end(); ++at)
        if (&*at == line) return at;
    return list.lines.end();
}

RpqLine editLine(bool pageBreak) {
    RpqLine line;
    line.kind = pageBreak ? RpqKind::lineBreak : RpqKind::text;
    line.code = pageBreak ? 0 : blank_line_code;
    line.high = inserted_mark;
    return line;
}

}  // namespace

// Puts the new line before the cursor's line. In a list of object, title, A, B, the cursor on B
// inserts after A; on A it is refused, as nothing may come between title and text; on the object
// or title the line goes to the end of the previous node.
bool RpqView::insertLine(bool pageBreak) {
    RpqNode* chapter = nullptr;
    RpqNode* holder = nullptr;
    RpqLine* line = cursor_.valid ? itemAt(cursor_, &chapter, &holder, nullptr) : nullptr;
    bool done = false;
    if (line && holder && holder->lines) {
        RpqLineList& list = *holder->lines;
        const auto at = positionOf(list, line);
        if (at != list.lines.end() && isStructural(list, at)) {
            if (RpqNode* before = holder->previousNode()) {
                // A node may have no line list at all, so one is made before the first line is
                // appended.
                if (!before->lines) before->lines = std::make_unique<RpqLineList>();
                before->lines->appendText(editLine(pageBreak));
                done = true;
            }
        } else if (at != list.lines.end() && at != list.lines.begin() && !isStructural(list, std::prev(at))) {
            list.insertAfter(std::prev(at), editLine(pageBreak));
            done = true;
        }
    }
    if (!done) {
        qvx_qt_errorMessage(this, QStringLiteral("\n") + tr("At this point it is not possible to insert a line."));
        return false;
    }
    finishLineEdit(chapter);
    return true;
}

// Erases lines that were inserted by an edit and only marks those of the report, so that
// undoAllModifications can restore the latter. Object and title lines are refused, as are kinds
// other than text and breaks.
bool RpqView::deleteLine() {
    RpqNode* chapter = nullptr;
    RpqNode* holder = nullptr;
    RpqLine* line = cursor_.valid ? itemAt(cursor_, &chapter, &holder, nullptr) : nullptr;
    RpqLineList* list = holder ? holder->lines.get() : nullptr;
    // Without a list the iterator is a placeholder that must not be compared or read; `removable`
    // tests `list` first for that reason.
    const auto at = list ? positionOf(*list, line) : RpqLineList::iterator{};
    const bool removable = list && at != list->lines.end() && !isStructural(*list, at) &&
                           (at->kind == RpqKind::text || at->isBreak());
    if (!removable) {
        qvx_qt_errorMessage(this, QStringLiteral("\n") + tr("At this point it is not possible to delete a line."));
        return false;
    }
    if (at->high & inserted_mark) {
        list->remove(at);
        // The freed line may be held by the page cache of any text view of the document.
        slotClearCachedPages();
        document_->clearAllCachedPages();
    } else {
        at->high |= removed_mark;
    }
    finishLineEdit(chapter);
    return true;
}

// Common end of a single line edit. The caller must have had a valid cursor, since it is declared
// valid again here.
void RpqView::finishLineEdit(RpqNode* entry) {
    // Laying out the pages can move or invalidate the cursor, so its place is saved first and put
    // back afterwards. The page and line number are kept, not the text it stood on.
    const TextPosition kept = cursor_;
    document_->slotModified();
    formatEditedPages(entry, entry);
    const bool moved = !(cursor_.valid && cursor_.page == kept.page && cursor_.line == kept.line);
    cursor_ = kept;
    cursor_.valid = true;
    if (moved) viewport()->update();
    countModifiedLines();
    emit signalUpdateGUI();
}

// Lays out the range in this view, then has the document pass the edit on. Two null entries stand
// for the whole report.
void RpqView::formatEditedPages(RpqNode* from, RpqNode* to) {
    formatPages(from, to);
    document_->pagesEdited(this, from, to);
}

// Works on the whole report or on the chapter of the current page, and returns how many breaks
// changed state. The message appears even when that number is 0.
int RpqView::switchPageBreaks(bool all, bool active) {
    std::vector<RpqNode*> range;
    if (all) range = allEntries(document_);
    else if (RpqNode* entry = chapterOfPage(currentPage_)) range.push_back(entry);
    int changed = 0;
    for (RpqNode* entry : range)
        forEachNode(entry, [&](RpqNode& node) {
            if (!node.lines) return;
            for (RpqLine& line : node.lines->lines) {
                // Skips breaks already in the wanted state: when activating, those without the
                // mark, when removing, those with it. The XOR below therefore always flips towards
                // the wanted state.
                if (!line.isBreak() || bool(line.high & removed_mark) == !active) continue;
                line.high ^= removed_mark;
                ++changed;
            }
        });
    if (changed > 0) {
        if (all) formatEditedPages(nullptr, nullptr);
        else formatEditedPages(range.front(), range.front());
        countModifiedLines();
        emit signalUpdateGUI();
    }
    const QString caption = active ? tr("Activated page breaks") : tr("Removed page breaks");
    const QString text = active ? tr("There are %1 page breaks activated.") : tr("There are %1 page breaks removed.");
    QVX_QT_MessageBox::information(this, caption, QStringLiteral("\n") + text.arg(changed), QString(), QString(),
                                   QString(), 0, -1);
    return changed;
}

void RpqView::removeAllMarks() {
    bool removed = false;
    for (RpqNode* entry : allEntries(document_))
        forEachNode(entry, [&](RpqNode& node) {
            if (!node.lines) return;
            for (RpqLine& line : node.lines->lines) {
                removed = removed || !line.marks.empty();
                line.marks.clear();
            }
        });
    // Reset even where no line had a mark; the document counts as modified only if one was really
    // cleared.
    markCount_ = 0;
    if (!removed) return;
    document_->slotModified();
    emit signalUpdateGUI();
    viewport()->update();
}

// Erases inserted lines and takes the removed mark off the others, in all entries.
void RpqView::undoAllModifications() {
    bool changed = false;
    for (RpqNode* entry : allEntries(document_))
        forEachNode(entry, [&](RpqNode& node) {
            if (!node.lines) return;
            RpqLineList& list = *node.lines;
            for (auto at = list.lines.begin(); at != list.lines.end();) {
                // Tested before the removed mark: an inserted break that was switched off carries
                // both and has to go, not come back. remove() hands back the iterator to go on
                // with, hence no ++at.
                if (at->high & inserted_mark) {
                    at = list.remove(at);
                    changed = true;
                    continue;
                }
                if (at->high & removed_mark) {
                    at->high &= ~removed_mark;
                    changed = true;
                }
                ++at;
            }
        });
    if (!changed) return;
    // Cached pages point at model lines, some of which have just been freed, so the caches go
    // before the new layout.
    slotClearCachedPages();
    document_->clearAllCachedPages();
    document_->slotModified();
    formatEditedPages(nullptr, nullptr);
    countModifiedLines();
    emit signalUpdateGUI();
}

// Counts over the whole report from scratch, not just the edited chapter. A line with both marks
// counts once.
void RpqView::countModifiedLines() {
    int count = 0;
    for (RpqNode* entry : allEntries(document_))
        forEachNode(entry, [&](RpqNode& node) {
            if (!node.lines) return;
            for (const RpqLine& line : node.lines->lines)
                if (line.high & (inserted_mark | removed_mark)) ++count;
        });
    modifiedLines_ = count;
}

void RpqView::removeContents() {
    // Cleared before the check for a document, so the view's setting changes even without one.
    displayFlags_ &= ~DisplayFlag::contents;
    if (!document_ || !document_->rpqModel()) return;
    RpqModel& model = *document_->rpqModel();
    for (RpqNode* node : model.flatNodes()) {
        if (!node) break;
        if (!node->is(RpqFlag::contents)) continue;
        model.removeEntry(model.indexOf(node), true);
        emit signalUpdateGUI();
        // Leaving at once means the loop does not step on through a list that the removal may have
        // changed.
        return;
    }
}
