// Keeping the shared commands in step with the report window on screen: what is enabled, checked and titled,
// the switch between text and graphic pages, and the special-text switches.

#include "pgrview/item_reading.h"
#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_view.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/splitter_view.h"
#include "pgrview/text_page_view.h"
#include "qvx/qt/action.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/page_layout.h"
#include "qvx/qt/pictures.h"
#include "qvx/qt/stacked_widget.h"
#include "qvx/qt/status_label.h"
#include "qvx/qt/tab_widget.h"
#include "qvx/t/markup.h"
#include "qvx/t/page_layout.h"

namespace {

using V = PgrView;

constexpr int iconSize = 16;
// The longest menu text of the Select menu's caption and module entries before it is cut.
constexpr int selectTextLimit = 32;

struct ZoomPreset {
    // A percentage, or a negative value for the presets that fit the page width (-1) or the page
    // height (-2). It is compared directly with the view's zoom().
    int zoom;
    QVX_QT_Action** action;
};
constexpr ZoomPreset zoomPresets[] = {
    {50, &V::actionZoom50},   {75, &V::actionZoom75},        {100, &V::actionZoom100},       {150, &V::actionZoom150},
    {200, &V::actionZoom200}, {-1, &V::actionZoomPageWidth}, {-2, &V::actionZoomPageHeight},
};

struct DisplaySwitch {
    int bit;
    QVX_QT_Action** action;
};
constexpr DisplaySwitch displaySwitches[] = {
    {DisplayFlag::echo, &V::actionToggleEcho},         {DisplayFlag::errors, &V::actionToggleErrors},
    {DisplayFlag::warnings, &V::actionToggleWarnings}, {DisplayFlag::statistics, &V::actionToggleStatistics},
    {DisplayFlag::legends, &V::actionToggleLegend},
};

/// Tree-selection icons by node kind: activate, deactivate.
struct SelectionIcons {
    int activate;
    int deactivate;
};
// The module test comes first, so a node with both flags gets the module icons. Any other kind
// falls through to the last pair.
SelectionIcons selectionIconsOf(const RpqNode& node) {
    if (node.is(RpqFlag::module))
        return {2701, 2702};
    if (node.is(RpqFlag::picture))
        return {2705, 2706};
    return {2703, 2704};
}

// A text of 32 characters stays whole and one of 33 is cut. The dots are added after the cut, so
// the limit does not include them.
QString cutMenuText(QString text) {
    if (text.size() > selectTextLimit)
        text = text.left(qvx_t_wholeCharacterCut(text, selectTextLimit)) + QStringLiteral("...");
    return text;
}

// The word is translated here at run time, so callers mark their literals with QT_TRANSLATE_NOOP
// for the translation tools to find. The limit applies to the whole text: an untranslated
// "Caption: " already takes 9 of the 32 characters.
QString withNode(const char* word, const RpqNode* node) {
    QString text = V::tr(word);
    if (node)
        text += QStringLiteral(": ") + node->displayText();
    return cutMenuText(text);
}

// Every preset is set, not just the matching one. A zoom of 120 equals no row, so all of them end
// up unchecked.
void checkZoomPreset(int zoom) {
    for (const ZoomPreset& preset : zoomPresets)
        (*preset.action)->setChecked(preset.zoom == zoom);
}

}  // namespace

void PgrView::slotUpdateGUI() {
    // The model is tested here because the page offsets are read from it further down.
    if (!actionsAvailable() || !document_->rpqModel())
        return;
    const bool zoomBack = activeView_ && activeView_->canZoomBack();
    // Without an active view the zoom counts as 100, which checks the 100 preset and keeps
    // actionZoomPage disabled on the graphic page.
    const int zoom = activeView_ ? activeView_->zoom() : 100;
    bool rotation = false;
    // This stays 0 unless the text page is in front, so the display switches all show unchecked on
    // the other pages.
    int displayed = 0;
    switch (shownPage()) {
        case graphicPage:
            actionEditCopy->setEnabled(true);
            actionExcelCopy->setEnabled(false);
            actionZoomPage->setEnabled(zoom != 100);
            actionGoto->setText(tr("Go to Picture"));
            rotation = true;
            break;
        case textPage: {
            const bool selection = currentTextView_ && currentTextView_->selectionMode() >= 3;
            const bool onPicture = currentTextView_ && currentTextView_->cursorOnPicture();
            actionEditCopy->setEnabled(selection || onPicture);
            // This comes down to a selection with the cursor off a picture. Unlike slotEditCopy(),
            // slotExcelCopy() has no branch for pictures and can only take text.
            actionExcelCopy->setEnabled((selection || onPicture) && !onPicture);
            actionGoto->setText(tr("Go to Page"));
            actionZoomPage->setEnabled(zoomBack);
            displayed = currentTextView_ ? currentTextView_->displayFlags() : 0;
            // Inserting and removing the contents exclude each other: one flag of the view enables
            // exactly one of the two.
            actionInsertContents->setEnabled(!(displayed & DisplayFlag::contents));
            actionRemoveContents->setEnabled(displayed & DisplayFlag::contents);
            actionUndoAllModifications->setEnabled(currentTextView_ && currentTextView_->modifiedLineCount() > 0);
            actionRemoveAllMarks->setEnabled(currentTextView_ && currentTextView_->markCount() > 0);
            rotation = onPicture;
            break;
        }
        default:
            break;
    }
    actionRotateLeft->setEnabled(rotation);
    actionRotateRight->setEnabled(rotation);
    actionZoomBack->setEnabled(zoomBack);
    checkZoomPreset(zoom);
    for (const DisplaySwitch& item : displaySwitches)
        (*item.action)->setChecked(displayed & item.bit);
    // Both conditions must hold: with the flag set but no page offsets read, going to a page stays
    // possible.
    const bool numbersFromInput = (print_->pageLayout()->getPageFlag() & QVX_QT_PageLayout::PageNumbersFromInput) &&
                                  document_->rpqModel()->reading.pageOffsetCount > 0;
    actionGoto->setEnabled(!numbersFromInput);
    pageStatus->setEnabled(!numbersFromInput);
    const bool pictures = document_->rpqProxy()->hasPictures();
    // Qt moves to another tab when the current one is disabled, so the graphic tab is left as it
    // is while the user is on it.
    if (treeArea_->tabWidget()->currentIndex() != graphicPage)
        treeArea_->tabWidget()->setTabEnabled(graphicPage, pictures);
    actionViewRegister->setEnabled(pictures);
}

void PgrView::slotPrepareActions() {
    if (!actionsAvailable())
        return;
    if (activeView_)
        activeView_->updateActions();
    const QModelIndex current = currentTree_->currentIndex();
    RpqNode* node = currentTree_->nodeOf(current);
    // With no current entry the flags are 0, which disables the commands below that depend on a
    // flag.
    const unsigned flags = node ? node->flags : 0;
    actionInsertText->setEnabled(node && !(flags & RpqFlag::contents));
    actionInsertGraphic->setEnabled(node && !(flags & RpqFlag::contents));
    actionEditText->setEnabled(flags & RpqFlag::userText);
    actionRemoveText->setEnabled(flags & RpqFlag::userText);
    // Both bits are required, so a user picture that is not an image can neither be saved nor get
    // a new caption here.
    const bool userImage = (flags & RpqFlag::userPicture) && (flags & RpqFlag::image);
    actionSaveGraphic->setEnabled(userImage);
    actionEditCaption->setEnabled(userImage);
    if (node && currentTree_->isFullTree()) {
        const SelectionIcons icons = selectionIconsOf(*node);
        actionTreeActivateSelection->setIcon(qvx_qt_icon(icons.activate, iconSize));
        actionTreeDeactivateSelection->setIcon(qvx_qt_icon(icons.deactivate, iconSize));
    }
    if (!node)
        return;
    // An entry inside a module is its own caption. For a module, or an entry without one, the node
    // at the text cursor is taken instead, if there is a text view.
    RpqNode* caption = !node->is(RpqFlag::module) && node->module() ? node
                       : currentTextView_                           ? currentTextView_->cursorNode()
                                                                    : nullptr;
    // The caption's module goes before the tree's entry. With module A current in the tree and the
    // text cursor on a caption of module B, both commands name B's nodes; only without a caption
    // does A itself count.
    RpqNode* module = caption ? caption->module() : node->is(RpqFlag::module) ? node : nullptr;
    actionSelectCaption->setText(withNode(QT_TRANSLATE_NOOP("PgrView", "Caption"), caption));
    actionSelectCaption->setEnabled(caption != nullptr);
    actionSelectModul->setText(withNode(QT_TRANSLATE_NOOP("PgrView", "Modul"), module));
    actionSelectModul->setEnabled(module != nullptr);
}

// Brings the page mode, the picture status and the picture list in line with this window. The list
// is refreshed even when the shared actions are not available.
void PgrView::emitAllSignals() {
    if (print_ && actionsAvailable()) {
        const bool frame = print_->flags() & PrintFlag::frame;
        (frame ? actionFramePage : actionNativePage)->setChecked(true);
        showRpqAndHideJvx(shownPage() == textPage);
    }
    if (actionsAvailable())
        pictStatus->setVisible(shownPage() == graphicPage);
    showOwnPictureList();
}

void PgrView::showOwnPictureList() {
    // The picture list is shared: another report window or a dialog may have filled it last.
    if (shownPage() == graphicPage)
        currentGraphicView_->fillPictureCombo();
}

// `kind` is a page number and also the index in the view stack. The active view and tree are set
// first, because the last page, the commands and the status that follow are all taken from them.
void PgrView::slotToggleTree(int kind) {
    if (!actionsAvailable())
        return;
    if (kind == textPage) {
        // Leaving the graphic page stops a running animation, as slotToggleRegister() does too.
        currentGraphicView_->stopAnimation();
        activeView_ = currentTextView_;
        currentTree_ = resultTree_;
        nameToggleCommand(kind);
        showRpqAndHideJvx(true);
    } else if (kind == graphicPage) {
        activeView_ = currentGraphicView_;
        currentTree_ = graphicTree_;
        nameToggleCommand(kind);
        showRpqAndHideJvx(false);
        currentGraphicView_->fillPictureCombo();
    }
    setLastPage(*print_, activeView_ ? activeView_->pageCount() : 0);
    // The stack is switched before slotUpdateGUI(), which chooses the command states by the page
    // shown.
    viewStack_->setCurrentIndex(kind);
    slotUpdateGUI();
    if (activeView_)
        activeView_->updateStatus();
}

// The command is named after the page it leads to, not the one shown: on the text page it offers
// the graphic. Any other page leaves text and icon unchanged.
void PgrView::nameToggleCommand(int shown) {
    if (shown == textPage) {
        actionViewRegister->setText(tr("Toggle to &Graphic"));
        actionViewRegister->setIcon(qvx_qt_icon(2705, iconSize));
    } else if (shown == graphicPage) {
        actionViewRegister->setText(tr("Toggle to &Results"));
        actionViewRegister->setIcon(qvx_qt_icon(7, iconSize));
    }
}

// Repeats the command updates of slotToggleTree() without changing page, view or tree, for when
// the shared actions may still show another window's state.
void PgrView::updateSharedCommands() {
    if (!actionsAvailable())
        return;
    nameToggleCommand(shownPage());
    treeArea_->updateContentsCommand();
    if (currentGraphicView_)
        currentGraphicView_->updateAnimationCommands();
    slotUpdateGUI();
    if (activeView_)
        activeView_->updateStatus();
}

// Only the tab is changed here; the view stack and the active view are switched in
// slotToggleTree().
void PgrView::slotToggleRegister() {
    switch (shownPage()) {
        case textPage:
            treeArea_->tabWidget()->setCurrentIndex(graphicPage);
            break;
        case graphicPage:
            currentGraphicView_->stopAnimation();
            treeArea_->tabWidget()->setCurrentIndex(textPage);
            break;
        default:
            break;
    }
}

void PgrView::slotToggleContents() {
    // isHidden() looks at the tree area's own state. isVisible() would also be false while the
    // window around it is not shown.
    treeArea_->setVisible(treeArea_->isHidden());
}

void PgrView::slotShowPgrFile() {
    // Only the stack changes; the active view and the current tree stay those of the last page.
    viewStack_->setCurrentIndex(2);
}

QList<TextPageView*> PgrView::visibleTextViews() const {
    QList<TextPageView*> views;
    if (!textSplitter_)
        return views;
    // Visibility is asked relative to the splitter, so the views still count while the splitter
    // itself is covered by another page. The cast drops null entries and views of other classes.
    for (BaseView* view : {textSplitter_->topView(), textSplitter_->bottomView()})
        if (auto* text = qobject_cast<TextPageView*>(view); text && text->isVisibleTo(textSplitter_))
            views.append(text);
    return views;
}

// The current view is laid out last, and also when it is not among the visible ones.
void PgrView::relayoutTextViews() {
    for (TextPageView* view : visibleTextViews())
        if (view != currentTextView_)
            view->relayout();
    if (currentTextView_)
        currentTextView_->relayout();
}

void PgrView::formatAndShowInTextViews(RpqNode* from, RpqNode* to) {
    if (!currentTextView_)
        return;
    currentTextView_->formatAndShow(from, to);
    // Pages are reported by module: an entry stands for its module, a node without one for itself,
    // and null stays null.
    const auto pageBearing = [](RpqNode* node) { return node && node->module() ? node->module() : node; };
    // Without a start the end is dropped as well, so the document gets either a range with a start
    // or two nulls.
    document_->pagesEdited(currentTextView_, pageBearing(from), from ? pageBearing(to) : nullptr);
}

// Goes through the model's setData() for each input entry of every module. The model belongs to
// the document, so the change is not limited to one view.
void PgrView::setInputDataActive(bool active) {
    RpqModel* model = document_->rpqModel();
    for (RpqNode* module : model->moduleList())
        for (RpqNode* entry = module->firstEntry(); entry; entry = entry->nextEntry())
            if (entry->is(RpqFlag::inputData))
                model->setData(model->indexOf(entry), active, Qt::EditRole);
}

void PgrView::toggleDisplayFlag(int bit) {
    for (TextPageView* view : visibleTextViews()) {
        // Each view flips its own bit, so two views that differ before the command still differ
        // after it.
        const int flags = view->displayFlags() ^ bit;
        view->setDisplayFlags(flags);
        // The input entries are switched before the pages are formatted. They are shared by the
        // views, so with both visible the lower one, handled last, decides their state.
        if (bit == DisplayFlag::echo)
            setInputDataActive(flags & DisplayFlag::echo);
        view->formatPages(nullptr, nullptr);
    }
}

// Each of these slots passes one bit. The same bit needs a row in `displaySwitches`, from which
// slotUpdateGUI() sets the check mark.
void PgrView::slotToggleEcho() {
    toggleDisplayFlag(DisplayFlag::echo);
}
void PgrView::slotToggleErrors() {
    toggleDisplayFlag(DisplayFlag::errors);
}
void PgrView::slotToggleWarnings() {
    toggleDisplayFlag(DisplayFlag::warnings);
}
void PgrView::slotToggleStatistics() {
    toggleDisplayFlag(DisplayFlag::statistics);
}
void PgrView::slotToggleLegend() {
    toggleDisplayFlag(DisplayFlag::legends);
}
