// Building a report window: its two trees, the view stack of text and graphic pages, the connections with
// the document, the model and the views, the print object and the page it starts on.

#include "pgrview/pgr_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/splitter_view.h"
#include "pgrview/text_page_view.h"
#include "qvx/qt/action.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/multiplexer.h"
#include "qvx/qt/page_layout.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/pictures.h"
#include "qvx/qt/stacked_widget.h"
#include "qvx/qt/tab_widget.h"
#include "qvx/t/page_layout.h"
#include "window_host.h"

namespace {

constexpr int iconSize = 16;
constexpr int resultsIcon = 7;
constexpr int graphicIcon = 2705;

// The maker lives inside the function, so it is set up at the first call and does not depend on
// the order in which static objects of different files are initialised. The reference returned
// lets setTextSplitterMaker replace it.
PgrView::TextSplitterMaker& textSplitterMaker() {
    static PgrView::TextSplitterMaker maker = [](PgrDoc* document, QWidget* parent) -> SplitterView* {
        return new RpqSplitter(document, parent, "rpq_splitter");
    };
    return maker;
}

// Gives null for a null view as well as for one of another class, which a replaced splitter maker
// may deliver. Callers test the result.
TextPageView* textViewOf(BaseView* view) {
    return qobject_cast<TextPageView*>(view);
}

/// The print object takes its measures from a painter; outside a paint event the window gives none, so an
/// off-screen image at the window's logical resolution stands in while the window is built.
class MeasuringPainter {
  public:
    // The image needs no more than one pixel because only its resolution counts. At 96 dots per
    // inch, 96 * 39.37007874 is 3779.53, cut to 3779 dots per metre. The resolution is set before
    // the painter opens the image, since the painter takes its measures from there.
    MeasuringPainter(const QWidget& window, PrintLayout& print) : image_(1, 1, QImage::Format_RGB32), print_(print) {
        constexpr double inchesPerMetre = 39.37007874;
        image_.setDotsPerMeterX(static_cast<int>(window.logicalDpiX() * inchesPerMetre));
        image_.setDotsPerMeterY(static_cast<int>(window.logicalDpiY() * inchesPerMetre));
        painter_ = std::make_unique<QVX_QT_Painter>(&image_);
        print_.setPainter(painter_.get());
    }
    // The print object lets go of the painter before the painter is destroyed, so it keeps no
    // pointer to a dead one.
    ~MeasuringPainter() {
        print_.setPainter(nullptr);
        painter_.reset();
    }

  private:
    // Declared before painter_ and therefore destroyed after it: a painter must not outlive the
    // device it paints on.
    QImage image_;
    PrintLayout& print_;
    std::unique_ptr<QVX_QT_Painter> painter_;
};

}  // namespace

// Affects windows built after the call; existing ones keep their splitter. An empty maker is
// allowed and gives windows with a blank text page.
void PgrView::setTextSplitterMaker(TextSplitterMaker maker) {
    textSplitterMaker() = std::move(maker);
}

// The order of the steps follows what each one needs: trees and views exist before they are
// connected, the print object before font and layout are set, and the views receive the print
// object before the list is applied. document and treeArea are used without a test and must not be
// null.
PgrView::PgrView(PgrDoc* document, TreeArea* treeArea, QWidget* parent, const char* name)
    : QVX_QT_View(parent, name), document_(document), treeArea_(treeArea), host_(std::make_unique<WindowHost>(*this)) {
    setDocument(document_);
    document_->setView(this);
    setFocusPolicy(Qt::StrongFocus);
    buildTrees();
    buildViewStack();
    connectViews();
    print_ = new PrintLayout(document_, pgrInit.layoutPrinter());
    initFixedFont();
    pageLayout_ = std::make_unique<QVX_T_PageLayout>();
    takePrintLayout();
    // The layout object is filled before it is handed over, and its change signal is connected
    // later in connectModel, so this first filling starts no new layout.
    setPageLayout(pageLayout_.get());
    {
        // The inner block limits the painter's life to setNameLine. At its end the print object
        // has no painter again, before a view gets to use it.
        const MeasuringPainter measuring(*this, *print_);
        setNameLine(*print_, document_->rpqModel()->reading.reportTitle);
    }
    chooseStartPage();
    // Missing views are allowed: without a text splitter the first two are null, and the test in
    // the loop skips them.
    for (BaseView* view :
         {textSplitter_ ? textSplitter_->topView() : nullptr, textSplitter_ ? textSplitter_->bottomView() : nullptr,
          graphicSplitter_->topView(), graphicSplitter_->bottomView()})
        if (view)
            view->initView(host_.get(), print_);
    slotInitTree(document_->pgrTL());
    // Resets of the model, requests to reset the proxy and layout changes reach the window from
    // here on. Those sent during the steps above do not run its slots.
    connectModel();
    if (shownPage() == graphicPage && currentTextView_)
        currentTextView_->formatPages(nullptr, nullptr);
    slotUpdateGUI();
    // The event is posted and not sent, so the view receives it after the constructor has
    // finished.
    if (activeView_)
        QCoreApplication::postEvent(activeView_, new QEvent(static_cast<QEvent::Type>(ViewEvent::activate)));
}

PgrView::~PgrView() {
    // The views paint and print through the print object: they go first.
    delete viewStack_;
    // shownPage() tests this pointer, so a later call during the teardown gets -1 and does not
    // touch the deleted stack.
    viewStack_ = nullptr;
    delete print_;
}

// The tabs are added in the order of the page numbers: other methods use textPage and graphicPage
// directly as tab indexes, and showStartPage passes a tab index on as a page. The results tree
// shows the model itself, the graphic tree its proxy.
void PgrView::buildTrees() {
    resultTree_ = new RpqTree(document_, document_->rpqModel(), this, "result_tree");
    treeArea_->tabWidget()->addTab(resultTree_, qvx_qt_icon(resultsIcon, iconSize), tr("Results"));
    graphicTree_ = new RpqTree(document_, document_->rpqProxy(), this, "graphic_tree");
    treeArea_->tabWidget()->addTab(graphicTree_, qvx_qt_icon(graphicIcon, iconSize), tr("Graphic"));
    currentTree_ = resultTree_;
}

void PgrView::buildViewStack() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    viewStack_ = new QVX_QT_StackedWidget(this, "view_stack");
    layout->addWidget(viewStack_);
    if (textSplitterMaker())
        textSplitter_ = textSplitterMaker()(document_, viewStack_);
    // Without a text splitter an empty widget takes the place of the text page, so the graphic
    // page keeps its number in the stack.
    viewStack_->addWidget(textSplitter_ ? static_cast<QWidget*>(textSplitter_) : new QWidget(viewStack_), textPage);
    graphicSplitter_ = new JvxSplitter(document_, viewStack_, "jvx_splitter");
    viewStack_->addWidget(graphicSplitter_, graphicPage);
    currentTextView_ = textSplitter_ ? textViewOf(textSplitter_->topView()) : nullptr;
    // The cast is not checked at run time, so the top view of a JvxSplitter has to be a JvxView.
    // The text view above goes through textViewOf and may end up null.
    currentGraphicView_ = static_cast<JvxView*>(graphicSplitter_->topView());
}

void PgrView::connectViews() {
    if (textSplitter_) {
        // Both halves are connected from the start, so splitting or closing the splitter later
        // needs no new connections. A half that is missing or of another class is passed over.
        for (BaseView* view : {textSplitter_->topView(), textSplitter_->bottomView()}) {
            TextPageView* text = textViewOf(view);
            if (!text)
                continue;
            connect(text, &TextPageView::signalPrepareActions, this, &PgrView::slotPrepareActions);
            connect(text, &TextPageView::signalLineClicked, resultTree_, &RpqTree::slotLineClicked);
            // slotActivated exists for both view classes, and qOverload selects the one for text.
            // The half that was activated last thereby becomes the current text view.
            connect(text, &TextPageView::signalActived, this, qOverload<TextPageView*>(&PgrView::slotActivated));
            connect(document_, &PgrDoc::signalClearCachedPages, text, &TextPageView::slotClearCachedPages);
        }
    }
    connect(resultTree_, &RpqTree::signalPrepareActions, this, &PgrView::slotPrepareActions);
    for (RpqTree* tree : {resultTree_, graphicTree_}) {
        connect(tree, &RpqTree::signalTreeClicked, this, &PgrView::slotTreeClicked);
        connect(tree, &RpqTree::signalTreeChanged, this, &PgrView::slotTreeChanged);
    }
    for (BaseView* view : {graphicSplitter_->topView(), graphicSplitter_->bottomView()})
        connect(static_cast<JvxView*>(view), &JvxView::signalActived, this,
                qOverload<JvxView*>(&PgrView::slotActivated));
    RpqModel* model = document_->rpqModel();
    // Slots run in the order of connection: the window updates its views first, then the document
    // takes note of the modification.
    connect(model, &RpqModel::signalModelChanged, this, &PgrView::slotModelChanged);
    connect(model, &RpqModel::signalModelChanged, document_, &PgrDoc::slotModified);
    connect(resultTree_, &QVX_QT_TreeView::signalDroped, model, &RpqModel::slotDroped);
    connect(document_, &PgrDoc::signalUpdateViews, this, &PgrView::slotUpdateViews);
    connect(document_, &PgrDoc::signalInitTree, this, &PgrView::slotInitTree);
    connect(document_, &PgrDoc::signalSaveToPgr, this, &PgrView::slotSaveToPgr);
    connect(document_, &PgrDoc::signalRefreshRpq, this, &PgrView::slotRefreshRpq);
    connect(document_, &PgrDoc::signalAnimationStop, this, &PgrView::slotAnimationStop);
}

void PgrView::connectModel() {
    connect(this, &QVX_QT_View::signalPageLayoutChanged, this, &PgrView::slotPageLayoutDataChanged);
    // takePrintLayout blocks this signal while it copies, so layouts taken over from the print
    // object do not come back through this connection.
    connect(pageLayout_.get(), &QVX_QT_PageLayout::signalDataChanged, this, &PgrView::slotPageLayoutDataChanged);
    RpqModel* model = document_->rpqModel();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &PgrView::slotModelAboutToBeReset);
    connect(model, &QAbstractItemModel::modelReset, this, &PgrView::slotModelReset);
    // Queued, so the current node is set after control has returned to the event loop. By then
    // slotModelReset has opened the rows again, as it is called directly during the reset.
    connect(model, &RpqModel::signalSetCurrent, resultTree_, &RpqTree::slotSetCurrent, Qt::QueuedConnection);
    connect(model, &RpqModel::signalResetProxy, this, &PgrView::slotResetProxy);
}

// Later tests override earlier ones. If showRpqView() and showJvxView() are both true, textFirst
// is set and then cleared, and the window starts with graphics. If the report has no picture
// modules, textFirst is set again and text wins in any case.
void PgrView::chooseStartPage() {
    int flags = pgrInit.viewFlag();
    if (pgrInit.showRpqView())
        flags |= ViewFlag::textFirst;
    if (pgrInit.showJvxView())
        flags &= ~ViewFlag::textFirst;
    if (document_->rpqProxy()->pictureModules().empty())
        flags |= ViewFlag::textFirst;
    if (flags & ViewFlag::textFirst) {
        activeView_ = currentTextView_;
        currentTree_ = resultTree_;
        slotToggleTree(textPage);
        // The tree area has a separate flag for each kind of start page, so a window can open with
        // the tree on graphics and without it on text.
        if (!(flags & ViewFlag::treeOnText))
            treeArea_->hide();
        return;
    }
    activeView_ = currentGraphicView_;
    currentTree_ = graphicTree_;
    if (shownPage() == textPage) {
        treeArea_->tabWidget()->setCurrentIndex(graphicPage);
    } else {
        currentGraphicView_->stopAnimation();
        treeArea_->tabWidget()->setCurrentIndex(textPage);
    }
    slotToggleTree(graphicPage);
    if (!(flags & ViewFlag::treeOnGraphic))
        treeArea_->hide();
}

// The assignment goes through the base class and replaces the contents, not the object. The
// pointer given to setPageLayout and the signal connection therefore stay valid. The blocker keeps
// the copy from starting slotPageLayoutDataChanged.
void PgrView::takePrintLayout() {
    const QSignalBlocker quiet(pageLayout_.get());
    static_cast<QVX_QT_PageLayout&>(*pageLayout_) = *print_->pageLayout();
}

// Without a view stack the result is -1, which matches neither page, so callers that compare it
// with a page number do nothing.
int PgrView::shownPage() const {
    return viewStack_ ? viewStack_->currentIndex() : -1;
}

// With no active view, as when a window without text view starts on its text page, the count is 0.
int PgrView::maxPages() const {
    return activeView_ ? activeView_->pageCount() : 0;
}

void PgrView::showStartPage() {
    // The window chose its start page before the commands existed, and its tree area already shows that
    // page's tab: the page switch that was skipped then follows the tab now.
    slotToggleTree(treeArea_->tabWidget()->currentIndex());
}

void PgrView::toggleToJvxView() {
    treeArea_->tabWidget()->setCurrentIndex(graphicPage);
}

// The animation is stopped before the tab changes, so it does not run on behind the text page.
void PgrView::toggleToRpqView() {
    currentGraphicView_->stopAnimation();
    treeArea_->tabWidget()->setCurrentIndex(textPage);
}

// Tree, current view and active view change together. maxPages() counts the pages of the active
// view, so one left behind would give the count of the wrong page kind.
void PgrView::slotActivated(TextPageView* view) {
    currentTree_ = resultTree_;
    currentTextView_ = view;
    activeView_ = view;
}

void PgrView::slotActivated(JvxView* view) {
    currentTree_ = graphicTree_;
    currentGraphicView_ = view;
    activeView_ = view;
}

// The receiver is named by its class, not as an object. Which document gets the signal depends on
// the current object given to the multiplexer, as in setCurrentObjects of the report dialog.
void PgrView::routeModified(QVX_QT_MainWindow* mainWindow) {
    mainWindow->getMultiplexer()->connect(this, SIGNAL(signalModified()), SLOT(slotModified()),
                                          PgrDoc::staticMetaObject.className());
}

void PgrView::createActions(QVX_QT_MainWindow* mainWindow, int flags) {
    // The first window creates the shared commands: options first, then the actions, then the tool
    // bars, which need the actions. Its start page is shown once more at the end. Windows that
    // find the actions in place skip all of this.
    if (!actionsAvailable()) {
        pgrInit.initialize(flags, mainWindow);
        createActionsStatic(mainWindow, mainWindow->getMultiplexer(), mainWindow->getCollector(),
                            mainWindow->statusBar(), flags);
        createToolBarsStatic(mainWindow, mainWindow->getMultiplexer(), mainWindow->getCollector(), flags);
        showStartPage();
    }
    // Outside the test, because it connects this window's own signal and is needed for later
    // windows too.
    routeModified(mainWindow);
}
