// Copying, the ready-made selections of the text page and switching tree entries on and off by kind.

#include <QApplication>
#include <QClipboard>

#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_view.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/rpq_view.h"
#include "qvx/qt/action.h"

namespace {

/// The kinds of tree entries that the activation commands switch; 0 is every entry.
struct ActivationRow {
    // The table holds the addresses of the shared action pointers, not the actions, so it can be
    // built before the actions exist. Each use reads the pointer afresh through `*row.activate`.
    QVX_QT_Action** activate;
    QVX_QT_Action** deactivate;
    // This is handed to `RpqNode::is()`. The value 0 has no bit to test, so slotTreeActivate()
    // checks for it separately.
    unsigned kind;
};

// The two commands for the selected entries have no row here, because they go by the tree's
// selection and not by kind. slotTreeActivate() handles them first.
const ActivationRow activation_rows[] = {
    {&PgrView::actionTreeActivateChapters, &PgrView::actionTreeDeactivateChapters, RpqFlag::chapterGroup},
    {&PgrView::actionTreeActivateModule, &PgrView::actionTreeDeactivateModule, RpqFlag::module},
    {&PgrView::actionTreeActivateCaptions, &PgrView::actionTreeDeactivateCaptions, RpqFlag::page},
    {&PgrView::actionTreeActivateEcho, &PgrView::actionTreeDeactivateEcho, RpqFlag::inputData},
    {&PgrView::actionTreeActivatePictures, &PgrView::actionTreeDeactivatePictures, RpqFlag::picture},
    {&PgrView::actionTreeActivateTexte, &PgrView::actionTreeDeactivateTexte, RpqFlag::userText},
    {&PgrView::actionTreeActivateAll, &PgrView::actionTreeDeactivateAll, 0},
};

}  // namespace

// Plain and spreadsheet copying share this path and differ only in the flag passed to
// selectedText(). The clipboard is cleared only once there is text to put in, so a call without a
// selection leaves its old content alone.
void PgrView::copySelection(bool spreadsheet) {
    RpqView* view = searchedView(true);
    if (!view) return;
    const std::optional<QString> text = view->selectedText(spreadsheet);
    if (!text) return;
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(*text);
}

// What gets copied depends on the page in front: the current picture on the graphic page,
// otherwise the picture under the text cursor, otherwise the selected text.
void PgrView::slotEditCopy() {
    if (shownPage() == graphicPage) {
        if (currentGraphicView_ && currentGraphicView_->currentPicture())
            currentGraphicView_->copyPicture(currentGraphicView_->currentPicture());
        // Return even when there was no picture to copy, so that the text page's selection is not
        // copied from behind the graphic page.
        return;
    }
    RpqView* view = searchedView(true);
    if (view && view->cursorOnPicture()) {
        // The picture comes from the text view, but the graphic view does the copying, so both are
        // needed. If either is missing nothing is copied, and the text selection is not used in
        // its place.
        if (RpqNode* picture = view->pictureAt(view->cursor()); picture && currentGraphicView_)
            currentGraphicView_->copyPicture(picture);
        return;
    }
    copySelection(false);
}

void PgrView::slotExcelCopy() { copySelection(true); }

void PgrView::slotSelectModul() {
    if (RpqView* view = searchedView(true)) view->selectSection(true);
}

void PgrView::slotSelectCaption() {
    if (RpqView* view = searchedView(true)) view->selectSection(false);
}

void PgrView::slotSelectPage() {
    RpqView* view = searchedView(true);
    if (!view) return;
    // The context menu names the page in the action's text: "Page 12".
    const auto* action = qobject_cast<QAction*>(sender());
    const QString text = action ? action->text() : QString();
    const int blank = text.indexOf(QLatin1Char(' '));
    // For "Page 12" the blank is at 4, and the rest from 5 on gives 12. A direct call has no
    // sender, so the text is empty, no blank is found and the page is 0; a rest that is not a
    // number gives 0 too.
    view->selectPage(blank < 0 ? 0 : text.mid(blank + 1).toInt());
}

void PgrView::slotSelectAll() {
    if (RpqView* view = searchedView(true)) view->selectAll();
}

void PgrView::slotSelectColumn() {
    if (RpqView* view = searchedView(true)) view->selectColumn();
}

// One slot serves all the activation commands and tells them apart by sender(), so it does nothing
// useful when called directly.
void PgrView::slotTreeActivate() {
    if (shownPage() != textPage || !document_ || !document_->rpqModel() || !currentTree_) return;
    QObject* action = sender();
    RpqModel& model = *document_->rpqModel();
    RpqNode* first = nullptr;
    RpqNode* last = nullptr;
    // Besides switching the entry, this remembers the first and the last one switched, in the
    // order visited, for the signal at the end. Nodes without a valid index are passed over and do
    // not count.
    const auto change = [&](RpqNode* node, bool active) {
        const QModelIndex index = model.indexOf(node);
        if (!node || !index.isValid()) return;
        model.setActive(index, active);
        if (!first) first = node;
        last = node;
    };
    if (action == actionTreeActivateSelection || action == actionTreeDeactivateSelection) {
        for (const QModelIndex& index : currentTree_->selectionModel()->selectedRows())
            change(currentTree_->nodeOf(index), action == actionTreeActivateSelection);
    } else {
        for (const ActivationRow& row : activation_rows) {
            if (action != *row.activate && action != *row.deactivate) continue;
            // The action matched one side of the row, so comparing it with `*row.activate` gives
            // the new state: true for the activating command, false for its counterpart.
            for (RpqNode* node : model.flatNodes())
                if (node && (row.kind == 0 || node->is(row.kind))) change(node, action == *row.activate);
        }
    }
    // One signal covers the whole run instead of one for each entry, and none is sent if no entry
    // was switched.
    if (first) emit currentTree_->signalTreeChanged(first, last);
}
