// The line-edit commands of the report windows; they act on the text view while the text page is in front.

#include "pgrview/pgr_view.h"
#include "pgrview/rpq_view.h"

// The argument of insertLine() tells whether the new line is a page break. As in the other
// commands here, nothing happens without a text view.
void PgrView::slotInsertLine() {
    if (RpqView* view = searchedView(true)) view->insertLine(false);
}

void PgrView::slotInsertPageBreak() {
    if (RpqView* view = searchedView(true)) view->insertLine(true);
}

void PgrView::slotDeleteLine() {
    if (RpqView* view = searchedView(true)) view->deleteLine();
}

// The second argument is the state the breaks are switched to, so deleting means switching off.
// The first is true in the commands for all breaks: activating all passes true, true.
void PgrView::slotDeletePageBreaks() {
    if (RpqView* view = searchedView(true)) view->switchPageBreaks(false, false);
}

void PgrView::slotDeleteAllPageBreaks() {
    if (RpqView* view = searchedView(true)) view->switchPageBreaks(true, false);
}

void PgrView::slotActivatePageBreaks() {
    if (RpqView* view = searchedView(true)) view->switchPageBreaks(false, true);
}

void PgrView::slotActivateAllPageBreaks() {
    if (RpqView* view = searchedView(true)) view->switchPageBreaks(true, true);
}

void PgrView::slotRemoveAllMarks() {
    if (RpqView* view = searchedView(true)) view->removeAllMarks();
}

void PgrView::slotUndoAllModifications() {
    if (RpqView* view = searchedView(true)) view->undoAllModifications();
}

// slotUpdateGUI() enables this while the view's contents flag is off, and slotRemoveContents()
// while it is on.
void PgrView::slotInsertContents() {
    if (RpqView* view = searchedView(true)) view->insertContents();
}

void PgrView::slotRemoveContents() {
    if (RpqView* view = searchedView(true)) view->removeContents();
}
