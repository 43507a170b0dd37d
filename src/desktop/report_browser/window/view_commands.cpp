// The report window's commands on its page views: zoom, the go-to dialog, picture navigation and rotation,
// the page frame style, splitting the text pages and the animation of pictures.

#include <QCursor>
#include <QGridLayout>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "pgrview/animation_dialogs.h"
#include "pgrview/jvx_view.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_view.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/splitter_view.h"
#include "pgrview/text_page_view.h"
#include "qvx/qt/action.h"
#include "qvx/qt/button_row.h"
#include "qvx/qt/dialog.h"
#include "qvx/qt/int_edit.h"
#include "qvx/qt/label.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/stacked_widget.h"
#include "qvx/t/texts.h"

namespace {

// Left and horizontally centred, as the go-to dialog's edit aligns its number.
constexpr Qt::Alignment gotoAlignment = Qt::AlignLeft | Qt::AlignHCenter;
constexpr int okCancel = 3;
constexpr int pauseAfterAnimation = 500;

// The values match the five zoom actions that slotZoomStatus unchecks, so a new preset has to be
// added in both places.
bool isPresetZoom(int zoom) {
    return zoom == 50 || zoom == 75 || zoom == 100 || zoom == 150 || zoom == 200;
}

}  // namespace

// Pages other than these two give null, and the current view may itself be null, so the zoom slots
// test the result.
BaseView* PgrView::shownView() const {
    switch (shownPage()) {
        case textPage:
            return currentTextView_;
        case graphicPage:
            return currentGraphicView_;
        default:
            return nullptr;
    }
}

// The plus and minus steps end here as well, so they too clear the zoom history and store the new
// zoom in pgrInit. Rectangle, back and page zoom go straight to the shown view and bypass this
// slot.
void PgrView::slotViewZoom(int zoom) {
    if (!activeView_)
        return;
    activeView_->clearZoomHistory();
    activeView_->setZoom(zoom);
    pgrInit.setZoomIndex(zoom);
}

void PgrView::slotViewZoomPlus() {
    if (activeView_)
        slotViewZoom(::zoomPlus(activeView_->zoom(), activeView_->zoomFactor()));
}

void PgrView::slotViewZoomMinus() {
    if (activeView_)
        slotViewZoom(::zoomMinus(activeView_->zoom(), activeView_->zoomFactor()));
}

void PgrView::slotZoomStart() {
    if (BaseView* view = shownView())
        view->startZoomRect();
}

void PgrView::slotZoomBack() {
    if (BaseView* view = shownView())
        view->zoomBack();
}

void PgrView::slotZoomPage() {
    if (BaseView* view = shownView())
        view->zoomPage();
}

void PgrView::slotZoomStatus() {
    // Without an active view the zoom counts as 100, a preset, and no check mark changes. At 120
    // all five actions are unchecked before the menu opens, or it could still mark a preset that
    // no longer applies.
    const int zoom = activeView_ ? activeView_->zoom() : 100;
    if (zoom > 0 && !isPresetZoom(zoom) && actionsAvailable())
        for (QAction* action : {actionZoom50, actionZoom75, actionZoom100, actionZoom150, actionZoom200})
            action->setChecked(false);
    if (actionsAvailable())
        menuZoom->exec(QCursor::pos());
}

// `value` goes in as the number first shown and is overwritten on OK alone; after a cancel it
// keeps what it held. The widgets are children of the dialog on the stack and are destroyed with
// it.
bool PgrView::askPage(const QString& label, int last, int& value) {
    QVX_QT_Dialog dialog(this, "dlg_gotopage");
    dialog.setCaption(tr("Go To..."));
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QVX_QT_Label(label, &dialog, nullptr, Qt::WindowFlags()), 0, 0);
    auto* edit = new QVX_QT_IntEdit(&dialog, "edit_page");
    // The lower bound is 1 even where the caller's label starts higher; slotGotoPage limits the
    // page it goes to.
    edit->setBottom(1);
    edit->setTop(last);
    edit->setValue(value);
    edit->setAlignment(gotoAlignment);
    grid->addWidget(edit, 0, 1);
    auto* buttons = new QVX_QT_Ok(&dialog, okCancel, "ok_cancel");
    connect(buttons->cmdOk(), &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, &dialog, &QDialog::reject);
    grid->addWidget(buttons, 1, 0, 1, 2);
    edit->setFocus();
    edit->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = edit->value();
    return true;
}

void PgrView::slotGotoPage() {
    if (!activeView_)
        return;
    const int count = activeView_->pageCount();
    const int current = printedNumber(*print_, activeView_->currentPage());
    const int last = printedNumber(*print_, count);
    // The first printed number, taking the numbers to run without gaps: with 10 pages and the last
    // one printed as 14 it is 14 - 10 + 1 = 5, and the label reads "5 to 14".
    const int offset = last - count + 1;
    const QString label =
        (shownPage() == graphicPage ? tr("Picture (%1 to %2)") : tr("Page (%1 to %2)")).arg(offset).arg(last);
    int value = current;
    if (!askPage(label, last, value))
        return;
    // The entry is a printed number, while the view counts its pages from 1. After the conversion
    // the index is raised to at least 1 and then cut to the page count.
    const int index = std::max(1, pageIndex(*print_, value));
    activeView_->gotoPage(std::min(index, count));
}

// `index` counts from 0 and pictures from 1, so index 2 asks for picture 3. The tree line follows
// the page that the view reports after the change, not `index`, and is left alone when that page
// is 0.
void PgrView::slotSetPicture(int index) {
    currentGraphicView_->setPicture(index + 1);
    if (currentGraphicView_->currentPage() > 0)
        graphicTree_->slotLineClicked(currentGraphicView_->nthPicture(currentGraphicView_->currentPage()));
}

void PgrView::slotFirstPicture() {
    currentGraphicView_->setPicture(1);
}
// No range check here or in slotNextPicture: from the first picture this asks for picture 0, and
// the limits are left to setPicture.
void PgrView::slotPrevPicture() {
    currentGraphicView_->setPicture(currentGraphicView_->currentPage() - 1);
}
void PgrView::slotNextPicture() {
    currentGraphicView_->setPicture(currentGraphicView_->currentPage() + 1);
}
void PgrView::slotLastPicture() {
    currentGraphicView_->setPicture(currentGraphicView_->pageCount());
}

// Works on `graphicRotation`, which is kept apart from the `textRotation` of the text pages, so
// one picture can stand differently in the two views. The layout is redone once, after all
// selected pictures are turned, and not at all if none was.
void PgrView::rotateGraphicPictures(int delta) {
    bool rotatedAny = false;
    for (const QModelIndex& index : graphicTree_->selectionModel()->selectedIndexes()) {
        RpqNode* node = graphicTree_->nodeOf(index);
        if (!node || !node->is(RpqFlag::picture))
            continue;
        node->graphicRotation = rotated(node->graphicRotation, delta);
        rotatedAny = true;
    }
    if (rotatedAny)
        currentGraphicView_->relayout();
}

void PgrView::rotateTextPictures(int delta) {
    std::vector<const RpqNode*> modules;
    RpqNode* last = nullptr;
    for (const QModelIndex& index : resultTree_->selectionModel()->selectedIndexes()) {
        RpqNode* node = resultTree_->nodeOf(index);
        if (!node || !node->is(RpqFlag::picture))
            continue;
        int turn = delta;
        // The flag is traded for 90 degrees in the rotation itself, so they are added just once.
        // From rotation 0 a left turn adds up to 90 + 90 = 180 and a right turn to -90 + 90 = 0.
        if (node->is(RpqFlag::turnedToFit)) {
            node->flags &= ~RpqFlag::turnedToFit;
            turn = delta + 90;
        }
        node->textRotation = rotated(node->textRotation, turn);
        node->flags |= RpqFlag::userRotated;
        // Pictures of one module enter it repeatedly, which does no harm because the list is just
        // looked up below.
        modules.push_back(node->module());
        last = node;
    }
    // The pictures may have been selected in any order: the pages are laid out anew from the first module of the
    // report that holds one of them.
    RpqNode* first = nullptr;
    if (document_->rpqModel())
        for (RpqNode* module : document_->rpqModel()->moduleList())
            if (std::ranges::find(modules, module) != modules.end()) {
                first = module;
                break;
            }
    // Without a model no first module is found, and the pages are not laid out although the new
    // rotations are stored.
    if (first && currentTextView_) {
        currentTextView_->formatPages(first, last);
        document_->pagesEdited(currentTextView_, first, last);
    }
}

void PgrView::rotateSelected(int delta) {
    if (shownPage() == graphicPage)
        rotateGraphicPictures(delta);
    if (shownPage() == textPage)
        rotateTextPictures(delta);
}

void PgrView::slotRotateLeft() {
    rotateSelected(90);
}
void PgrView::slotRotateRight() {
    rotateSelected(-90);
}

void PgrView::slotPageStyle() {
    if (!actionsAvailable())
        return;
    const QObject* source = sender();
    // One slot serves several actions and tells them apart by the sender; a sender other than the
    // two named here gives the style with a frame.
    const PageStyle style = source == actionZtvkPage     ? PageStyle::ztvk
                            : source == actionNativePage ? PageStyle::white
                                                         : PageStyle::withFrame;
    // The flags have to be set before the text views are laid out again, so that the new layout
    // can take them up.
    setPrintFlags(*print_, pageStyleFlags(print_->windowFlags(), style));
    relayoutTextViews();
}

void PgrView::slotSplit() {
    if (!textSplitter_)
        return;
    // Each call goes one step round: single, above each other, side by side, and back to single.
    // While another page is shown the split stays as it is.
    switch (splitState(*textSplitter_)) {
        case SplitState::single:
            if (shownPage() == textPage)
                splitView(*textSplitter_, SplitState::aboveEachOther);
            break;
        case SplitState::aboveEachOther:
            if (shownPage() == textPage)
                splitView(*textSplitter_, SplitState::sideBySide);
            break;
        case SplitState::sideBySide:
            slotCloseSplitter();
            break;
    }
}

void PgrView::slotSplitHorizontal() {
    if (textSplitter_ && shownPage() == textPage)
        splitView(*textSplitter_, SplitState::aboveEachOther);
}

void PgrView::slotSplitVertical() {
    if (textSplitter_ && shownPage() == textPage)
        splitView(*textSplitter_, SplitState::sideBySide);
}

void PgrView::slotCloseSplitter() {
    if (!textSplitter_)
        return;
    if (shownPage() == textPage)
        splitView(*textSplitter_, SplitState::single);
    // This part does not depend on the shown page: the two split actions are enabled even when the
    // splitter was left untouched.
    if (!actionsAvailable())
        return;
    actionSplitHorizontal->setEnabled(true);
    actionSplitVertical->setEnabled(true);
}

void PgrView::slotAnimationSelection() {
    runAnimationSelection(*currentGraphicView_, this);
}
void PgrView::slotAnimationSettings() {
    runAnimationSettings(this);
}

void PgrView::slotAnimationStart() {
    if (shownPage() == graphicPage)
        currentGraphicView_->animate();
}

void PgrView::slotAnimationStop() {
    // Leaving here also skips the pause below, so a stop with nothing playing does not hold up the
    // caller.
    if (!currentGraphicView_->isAnimating())
        return;
    currentGraphicView_->stopAnimation();
    // Kept from the earlier loop: it gave a playing frame time to end before the next command.
    qvx_t_sleep(pauseAfterAnimation);
}
