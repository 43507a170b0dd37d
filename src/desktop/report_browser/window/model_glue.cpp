// How the report window follows its trees, its model and its document: clicks and activation changes,
// model resets, the chapter settings, loading a module on demand, refreshing files, and fonts, page layout
// and help.

#include <QApplication>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>

#include "busy_cursor.h"
#include "pgrview/jvx_view.h"
#include "pgrview/kolt_plugin.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/pgr_view.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/text_page_view.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/progress_bar.h"
#include "qvx/qt/stacked_widget.h"
#include "qvx/t/help.h"
#include "qvx/t/page_layout.h"
#include "qvx/t/string.h"

namespace {

// A message disappears by itself after this time, so callers of showMessage need not clear it.
constexpr int messageMilliseconds = 5000;
// Stretch of the fixed font when the print flags ask for the narrow frames.
constexpr int narrowStretch = 98;
// Together the bits are 0x24000. initFixedFont tests the mask for non-zero, so either bit alone is
// enough for the narrow font.
constexpr int narrowFontFlags = 0x4000 | 0x20000;

bool hasProblems(const RpqNode& node) {
    return node.is(RpqFlag::warnings | RpqFlag::errors);
}

}  // namespace

// Without a main window the text is dropped silently, which spares the callers a test of their
// own.
void PgrView::showMessage(const QString& text) {
    if (QVX_QT_MainWindow* mainWindow = getMainWindow())
        mainWindow->statusBar()->showMessage(text, messageMilliseconds);
}

// Both trees are connected to this slot, and the page on show decides which view answers. The text
// view is tested because a window can be built without one, while buildViewStack creates the
// graphic splitter unconditionally.
void PgrView::slotTreeClicked(RpqNode* node) {
    if (shownPage() == textPage && currentTextView_)
        currentTextView_->showNode(node);
    if (shownPage() == graphicPage)
        currentGraphicView_->showPictureOf(node);
}

// Differs from a click in that text goes through formatting and the picture through a sync before
// the node is shown. The node that was left matters for the text views alone.
void PgrView::slotTreeChanged(RpqNode* node, RpqNode* previous) {
    if (shownPage() == textPage)
        formatAndShowInTextViews(node, previous);
    if (shownPage() == graphicPage)
        currentGraphicView_->syncAndShowPictureOf(node);
}

// Brings text and graphics up to date whichever page is on show, unlike the two tree slots above.
// Error and warning display can be switched on here but not off: if both were visible and the new
// reading has neither, the flags stay as they are.
void PgrView::slotModelChanged(RpqNode* module) {
    if (currentTextView_) {
        const int flags = currentTextView_->displayFlags();
        const int reading = document_->rpqModel()->reading.flags;
        int shown = flags;
        if (reading & RpqReadState::ErrorsPresent)
            shown |= DisplayFlag::errors;
        if (reading & RpqReadState::WarningsPresent)
            shown |= DisplayFlag::warnings;
        // Cached pages were made with the former flags, so they are thrown away after the new
        // flags are set and before the text is formatted again. With unchanged flags the cache is
        // kept.
        if (shown != flags) {
            currentTextView_->setDisplayFlags(shown);
            slotUpdateGUI();
            currentTextView_->slotClearCachedPages();
        }
        formatAndShowInTextViews(module, module);
    }
    currentGraphicView_->syncAndShowPictureOf(module);
}

// A reset makes a tree view forget which rows are open. The state is therefore stored in the nodes
// while the indexes are still valid, and slotModelReset reads it back.
void PgrView::slotModelAboutToBeReset() {
    RpqModel* model = document_->rpqModel();
    for (const QModelIndex& index : model->allIndexesInOrder()) {
        RpqNode* node = model->nodeOf(index);
        if (resultTree_->isExpanded(index))
            node->flags |= RpqFlag::expanded;
        else
            node->flags &= ~RpqFlag::expanded;
    }
}

void PgrView::slotModelReset() {
    RpqModel* model = document_->rpqModel();
    // The contents flag is taken out first and comes back if some node carries RpqFlag::contents.
    // After the last contents node is gone, the flag thus goes too; the other display flags pass
    // through unchanged.
    int flags = currentTextView_ ? currentTextView_->displayFlags() & ~DisplayFlag::contents : 0;
    for (const QModelIndex& index : model->allIndexesInOrder()) {
        const RpqNode* node = model->nodeOf(index);
        resultTree_->setExpanded(index, node->is(RpqFlag::expanded));
        if (node->is(RpqFlag::contents))
            flags |= DisplayFlag::contents;
    }
    if (currentTextView_)
        currentTextView_->setDisplayFlags(flags);
    slotUpdateGUI();
}

// Takes over settings in three steps: display flags from the last reading, then the list, then the
// nodes with problems. A null list skips the second step and leaves the other two in force.
void PgrView::slotInitTree(PgrTL* list) {
    RpqModel* model = document_->rpqModel();
    int flags = currentTextView_ ? currentTextView_->displayFlags() : 0;
    const auto& modules = model->moduleList();
    // A single marked module is enough to let the reading's errors and warnings switch on their
    // display. If none is marked, the flags of the view stay as they were.
    if (std::any_of(modules.begin(), modules.end(), [](RpqNode* m) { return m->is(RpqFlag::settingsMarked); })) {
        if (model->reading.flags & RpqReadState::ErrorsPresent)
            flags |= DisplayFlag::errors;
        if (model->reading.flags & RpqReadState::WarningsPresent)
            flags |= DisplayFlag::warnings;
        if (currentTextView_)
            currentTextView_->setDisplayFlags(flags);
    }
    setInputDataActive(flags & DisplayFlag::echo);
    if (list) {
        // The page is read before applyTo so that it can be set again afterwards. It is put back,
        // and the pictures are collected anew, only if applyTo reports more than zero.
        const int page = currentTextView_ ? currentTextView_->currentPage() : 1;
        if (list->applyTo(model, resultTree_) > 0) {
            if (currentTextView_)
                currentTextView_->setCurrentPage(page);
            slotResetProxy();
        }
    }
    if (pgrInit.viewFlag() & ViewFlag::noProblemActivation)
        return;
    // Comes after the list, so for modules and entries with errors or warnings this setData is the
    // last one made here. ViewFlag::noProblemActivation skips the whole step.
    for (RpqNode* module : model->moduleList()) {
        if (hasProblems(*module))
            model->setData(model->indexOf(module), true, Qt::EditRole);
        for (RpqNode* entry = module->firstEntry(); entry; entry = entry->nextEntry())
            if (hasProblems(*entry))
                model->setData(model->indexOf(entry), true, Qt::EditRole);
    }
}

void PgrView::slotUpdateViews() {
    resultTree_->expandAll();
    graphicTree_->expandAll();
    relayoutTextViews();
    currentGraphicView_->relayout();
}

// The picture is held while the proxy's pictures are replaced and released once they are counted
// again. The combo box is filled last, after it is settled whether the window can stay on its
// graphic page.
void PgrView::slotResetProxy() {
    currentGraphicView_->holdPicture();
    document_->rpqProxy()->resetPictures();
    currentGraphicView_->countPictures();
    currentGraphicView_->releasePicture();
    graphicTree_->expandAll();
    currentGraphicView_->relayout();
    // With no picture left, the graphic page would have nothing to show, so the window changes
    // over and the text is laid out again.
    if (document_->rpqProxy()->pictureModules().empty() && shownPage() == graphicPage) {
        slotToggleRegister();
        relayoutTextViews();
    }
    currentGraphicView_->fillPictureCombo();
}

// Applies to a module node without children in a model that was read as a tree only. Once loading
// has given the module children, a further call for it returns at the test below.
void PgrView::slotLoadModul() {
    RpqModel* model = document_->rpqModel();
    RpqNode* module = resultTree_->nodeOf(resultTree_->currentIndex());
    if (!model || !module || !module->is(RpqFlag::module) || !model->reading.treeOnly || !module->children.empty())
        return;
    const BusyCursor busy;
    const QString message = tr("Read: %1...").arg(module->displayText());
    QVX_QT_MainWindow* mainWindow = getMainWindow();
    showMessage(message);
    if (mainWindow)
        mainWindow->getProgressBar()->setVisible(true);
    // slotResetProxy holds the picture too, but runs only after the load, so the picture is held
    // here before the model changes. The release happens in slotResetProxy.
    currentGraphicView_->holdPicture();
    model->loadModule(module, true);
    slotResetProxy();
    showMessage(message);
    if (mainWindow)
        mainWindow->getProgressBar()->setVisible(false);
}

// An empty file name means all files; otherwise just the records for which isFile(file) is true
// are read again.
void PgrView::slotRefreshRpq(const QString& file, PgrTL* list) {
    const BusyCursor busy;
    showMessage(tr("Refresh: %1...").arg(file));
    document_->clearAllCachedPages();
    if (currentTextView_)
        currentTextView_->saveScrollPosition();
    currentGraphicView_->holdPicture();
    document_->rpqProxy()->resetPictures();
    RpqModel* model = document_->rpqModel();
    // Each record of the file is read again, also where a file named twice or a graphic pasted twice, by one
    // name or through a link, gives two records of one file.
    std::vector<RpqFile*> records;
    // The records are collected first because rereading can remove entries from model->files(),
    // which would break a loop running over that list.
    for (const auto& record : model->files()) {
        if (!file.isEmpty() && !record->isFile(file))
            continue;
        record->flags |= RpqFile::Fresh;
        records.push_back(record.get());
    }
    // Reading one file again drops a pasted graphic whose last entries were that file's modules.
    const auto held = [model](const RpqFile* record) {
        // Compares addresses and does not read through the pointer, since the record may already
        // have been destroyed by an earlier round of the loop below.
        return std::any_of(model->files().begin(), model->files().end(),
                           [record](const auto& each) { return each.get() == record; });
    };
    for (RpqFile* record : records)
        if (held(record))
            model->rereadFile(record);
    document_->checkHidden();
    // Everything is opened before slotInitTree, because the list is applied to this tree there and
    // should have the last word.
    resultTree_->expandAll();
    slotInitTree(list);
    relayoutTextViews();
    slotResetProxy();
    // The event is posted, so the position saved at the start is restored after this method has
    // returned to the event loop. Qt owns the event and discards it if the view is destroyed
    // first.
    if (currentTextView_)
        QCoreApplication::postEvent(currentTextView_, new QEvent(static_cast<QEvent::Type>(ViewEvent::restoreScroll)));
    slotUpdateGUI();
}

// The three bits are cleared and rebuilt from the present state; other view flags are kept. This
// part is stored even with a null list, which only skips the writing below.
void PgrView::slotSaveToPgr(PgrTL* list) {
    int flags = pgrInit.viewFlag() & ~(ViewFlag::textFirst | ViewFlag::treeOnText | ViewFlag::treeOnGraphic);
    if (shownPage() == textPage)
        flags |= ViewFlag::textFirst;
    // isHidden() asks whether the area itself was hidden, so a tree area inside a window that is
    // not visible still counts as shown. One area serves both page kinds, hence both bits are set
    // together.
    if (!treeArea_->isHidden())
        flags |= ViewFlag::treeOnText | ViewFlag::treeOnGraphic;
    pgrInit.setViewFlag(flags);
    if (!list)
        return;
    list->writeShow(currentTextView_ ? currentTextView_->displayFlags() : 0, print_->flags());
    const int page = currentTextView_ ? currentTextView_->currentPage() : 1;
    const int horizontal = currentTextView_ ? currentTextView_->horizontalScrollBar()->value() : 0;
    const int vertical = currentTextView_ ? currentTextView_->verticalScrollBar()->value() : 0;
    list->writePage(page, 1, horizontal, vertical, currentGraphicView_->currentPage());
    RpqModel* model = document_->rpqModel();
    for (RpqNode* module : model->moduleList())
        list->writeModule(module, model, resultTree_);
}

// Works on the font already in the print object. Whoever puts in another font has to call this
// afterwards, as slotFontChanged does, or smoothing and stretch are lost. With flag 0x20000 the
// stretch is 98, without either narrow bit 100.
void PgrView::initFixedFont() {
    QFont font = print_->fixedFont();
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setStretch(print_->flags() & narrowFontFlags ? narrowStretch : 100);
    print_->setFixedFont(font);
}

void PgrView::slotFontChanged() {
    print_->setFixedFont(QVX_T_PageLayout::getPrinterFont());
    initFixedFont();
    slotPageLayoutDataChanged();
    if (koltPlugin)
        koltPlugin->reloadFile(document_->getFileName());
}

void PgrView::slotPageLayoutDataChanged() {
    applyPageLayout(*print_, getPageLayout());
    // A picture turned to fit the area of the layout before would stay turned on every later print.
    if (document_)
        document_->forgetTurnsToFit();
    // The casts give both branches one common type. Either pointer can be the text view and thus
    // null, and the view not on show is laid out too, so that it fits the new layout when the page
    // changes.
    BaseView* shown = shownPage() == textPage ? static_cast<BaseView*>(currentTextView_) : currentGraphicView_;
    BaseView* hidden = shownPage() == textPage ? static_cast<BaseView*>(currentGraphicView_) : currentTextView_;
    if (hidden)
        hidden->relayout();
    if (shown)
        shown->relayout();
}

void PgrView::slotReloadPageLayout() {
    reloadLayout(*print_);
    // Has to stand before slotPageLayoutDataChanged, which applies the window's page layout to the
    // print object. Without this copy the former layout would overwrite the one just reloaded.
    takePrintLayout();
    slotPageLayoutDataChanged();
    showMessage(tr("Page layout is updated from quorvex.def"));
}

// Unlike slotReloadPageLayout, this does not apply the page layout back to the print object and
// shows no message.
void PgrView::slotOptionsChanged() {
    if (!print_)
        return;
    reloadLayout(*print_);
    takePrintLayout();
    if (document_)
        document_->forgetTurnsToFit();
    relayoutTextViews();
    currentGraphicView_->relayout();
}

void PgrView::slotChmHelp() {
    QVX_T_Help::show(this, QVX_T_String("quorvex"), QVX_T_String("OUTPUT"));
}
