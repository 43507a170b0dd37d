// The report sub-window and the splitter that both report frames hold.

#include "pgrview/pgr_window.h"

#include <cmath>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/rpq_tree.h"
#include "qvx/qt/pictures.h"
#include "qvx/qt/tab_widget.h"

namespace {
constexpr int narrowest = 10;
// The tree area's width is kept as a share of the splitter in ten-thousandths, so it stays valid
// when the window has another size.
constexpr int widthShares = 10000;
constexpr int iconSize = 16;
constexpr int reportIcon = 7;
}  // namespace

PgrSplitter::PgrSplitter(PgrDoc* document, QWidget* parent, const char* name)
    : QVX_QT_Splitter(Qt::Horizontal, parent, name) {
    // The areas resize once the handle is released, so a drag stores one width, not one for each
    // mouse move.
    setOpaqueResize(false);
    treeArea_ = new TreeArea(document, this);
    window_ = new PgrView(document, treeArea_, this);
    addWidget(treeArea_);
    addWidget(window_);
    treeArea_->setMinimumWidth(narrowest);
    window_->setMinimumWidth(narrowest);
    const int width = pgrInit.treeAreaWidth();
    // QSplitter scales these sizes to its real width, so shares can be passed in place of pixels.
    setSizes({width, widthShares - width});
    connect(this, &QSplitter::splitterMoved, this, &PgrSplitter::slotSplitterMoved);
    connect(treeArea_->tabWidget(), &QTabWidget::currentChanged, window_, &PgrView::slotToggleTree);
}

void PgrSplitter::slotSplitterMoved(int position, int index) {
    // Handle 1 lies between the two areas; a width of zero would divide by zero below.
    if (index != 1 || width() <= 0)
        return;
    // A handle at 300 in a splitter 1200 wide gives 2500; multiplying as double keeps the product
    // from overflowing an int.
    pgrInit.setTreeAreaWidth(static_cast<int>(std::lround(double(position) * widthShares / width())));
}

PgrWindow::PgrWindow(QVX_H_Plugin* plugin, const QString& fileName, QWidget* parent, const char* name)
    : QVX_QT_MdiSubWindow(parent, name) {
    pgrInit.initPrinter(false);
    pgrInit.initialize(StartFlag::subWindow, nullptr);
    setChildId(reportChildId);
    setWindowIcon(qvx_qt_pixmap(reportIcon, iconSize));
    // Until the file is open the pointer owns the document, so a failed open frees it and leaves
    // the window without document, view or splitter.
    auto document = std::make_unique<PgrDoc>(plugin, nullptr, nullptr);
    if (!document->openDocument(fileName))
        return;
    PgrDoc* opened = document.release();
    setDocument(opened);
    auto* splitter = new PgrSplitter(opened, this, "modul_splitter");
    // The window shows the whole splitter, but its view is the report part inside, which is
    // deleted along with the splitter.
    setView(splitter->reportWindow());
    setWidget(splitter);
    opened->setModified(false);
}

PgrWindow::~PgrWindow() {
    // Fetched first, because the lookup yields null once the window's document is cleared below.
    PgrDoc* document = reportDocument();
    // The views and trees use the document to the end: the frame goes first.
    delete widget();
    // The base class destructor runs after this body and must not find pointers to deleted
    // objects.
    setView(nullptr);
    setDocument(nullptr);
    delete document;
}

PgrDoc* PgrWindow::reportDocument() {
    // Gives null both without a document and for one of another type, so callers check the result.
    return qobject_cast<PgrDoc*>(getDocument());
}
PgrView* PgrWindow::reportView() {
    return qobject_cast<PgrView*>(getView());
}

QVX_QT_TreeView* PgrWindow::getTree() {
    PgrView* view = reportView();
    return view ? view->getTree() : nullptr;
}

bool PgrWindow::setRpqName(const QString& name) {
    // False means either that no document is open or that the document did not accept the name.
    PgrDoc* document = reportDocument();
    return document && document->setRpqName(name);
}

void PgrWindow::createPgrFile(bool on) {
    if (PgrDoc* document = reportDocument())
        document->createPgrFile(on);
}

void PgrWindow::slotOptionsChanged() {
    if (PgrView* view = reportView())
        view->slotOptionsChanged();
}

bool PgrWindow::event(QEvent* event) {
    return QVX_QT_MdiSubWindow::event(event);
}
void PgrWindow::emitAllSignals() {
    QVX_QT_MdiSubWindow::emitAllSignals();
}
void PgrWindow::setCurrentObjects(QVX_QT_Multiplexer* multiplexer) {
    QVX_QT_MdiSubWindow::setCurrentObjects(multiplexer);
    if (PgrView* view = reportView())
        view->updateSharedCommands();
}
