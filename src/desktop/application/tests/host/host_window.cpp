/*
 * Builds the host's main window and turns menu, tool bar and start page requests into documents,
 * views and print runs. Files to open pass through openFile, which looks for a window already
 * showing them, while new documents go straight to addDocument; both end in a sub-window in the
 * document area. Menus, tool bars and docks are held by the collector under a child id, the kind
 * of document or 0 for what both kinds share. Printing works on the view of the active sub-window
 * and the one printer of the application.
 */
#include "host_window.h"

#include <qvx/qt/about.h>
#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/collector.h>
#include <qvx/qt/command_line.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/multiplexer.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/print_dialog.h>
#include <qvx/qt/start_up.h>
#include <qvx/qt/tool_bar.h>
#include <qvx/qt/view.h>

#include <QCloseEvent>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <cstdio>

#include "host_kinds.h"

namespace qvx::host {

namespace {

// The window needs the process to run a QVX_QT_Application: for an instance of another class the
// cast gives null, which the callers do not expect.
QVX_QT_Application* application() {
    return qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

constexpr int file_menu = 1;
constexpr int edit_menu = 2;
constexpr int view_menu = 3;
constexpr int windows_menu = 7;
constexpr int help_menu = 8;

}  // namespace

// The order matters: the document area must be set before buildMenus, which connects the Windows
// entries to it, and the three print actions must exist by then too, because buildMenus ends by
// filling the File menu with them.
HostWindow::HostWindow() : QVX_QT_MainWindow(nullptr, "hostWindow") {
    setWindowTitle("Desktop Host");
    auto* area = new QVX_QT_MdiArea(this, "mdiArea");
    setStartUpWidget(new QVX_QT_StartUp(this, "startPage"));
    setCentralWidget(area);
    setMdiArea(area);
    print_ = QVX_QT_Application::newPrintAction(this, "print");
    connect(print_, &QAction::triggered, this, &HostWindow::slotPrint);
    preview_ = QVX_QT_Application::newPrintPreviewAction(this, "printPreview");
    connect(preview_, &QAction::triggered, this, &HostWindow::slotPrintPreview);
    printer_setup_ = QVX_QT_Application::newPrinterSetupAction(this, "printerSetup");
    connect(printer_setup_, &QAction::triggered, this, &HostWindow::slotPrinterSetup);
    buildMenus();
    buildStandardToolBar();
    getProgressBar();
    updateGUI();
}

void HostWindow::buildMenus() {
    QVX_QT_Collector* collector = getCollector();
    file_menu_ = collector->createMenu(this, 0, file_menu);
    // Owned by the window and not by the File menu, so it outlives the clearing of that menu at
    // each refill.
    recent_menu_ = new QVX_QT_Menu(tr("Recent &Files"), this, "recentFiles");
    connect(recent_menu_, &QMenu::aboutToShow, this, [this] {
        recent_menu_->clear();
        application()->addRecentFilesToMenu(recent_menu_);
    });
    for (const int kind : {beamKind, sketchKind}) {
        // Filled by the active view as it opens.
        collector->createMenu(this, kind, edit_menu);
    }
    view_menu_ = collector->createMenu(this, 0, view_menu);
    QVX_QT_Menu* windows = collector->createMenu(this, 0, windows_menu, SLOT(updateGUI()));
    windows->addAction(tr("&Cascade"), getMdiArea(), &QMdiArea::cascadeSubWindows);
    windows->addAction(tr("&Tile Horizontally"), getMdiArea(), &QVX_QT_MdiArea::tileHorizontal);
    windows->addAction(tr("&Next"), getMdiArea(), &QMdiArea::activateNextSubWindow);
    windows->addSeparator();
    windows->addAction(tr("&Start Page"), this, &HostWindow::slotActivateStartUp);
    QVX_QT_Menu* help = collector->createMenu(this, 0, help_menu, SLOT(updateGUI()));
    help->addAction(tr("&About Quorvex"), this, &HostWindow::slotAbout);
    // Filled once now, since the shortcuts of New and Open belong to entries of this menu and
    // would not work until it was first opened.
    fileMenuAboutToShow();
}

void HostWindow::buildStandardToolBar() {
    auto* bar = new QVX_QT_ToolBar(tr("Standard"), this, "standardToolBar");
    addToolBar(bar);
    bar->addAction(qvx_qt_icon(1001, 16), tr("New Beam"), this, &HostWindow::slotNewBeam);
    bar->addAction(qvx_qt_icon(2012, 16), tr("New Sketch"), this, &HostWindow::slotNewSketch);
    bar->addAction(qvx_qt_icon(1002, 16), tr("Open"), this, &HostWindow::slotOpen);
    auto* save = new QVX_QT_Action(qvx_qt_icon(2062, 16), tr("&Save"), QKeySequence::Save, this, "save");
    bar->addAction(save);
    // One connection for each class of document, by its qualified name; a further kind needs its
    // own line here for Save to reach it.
    getMultiplexer()->connect(save, SIGNAL(triggered()), SLOT(slotFileSave()), "qvx::host::BeamDocument");
    getMultiplexer()->connect(save, SIGNAL(triggered()), SLOT(slotFileSave()), "qvx::host::SketchDocument");
    getCollector()->addToolBar(bar, 0, QVX_QT_Collector::notManaged);
}

// Rebuilds the menu from nothing. Clearing deletes the entries the menu made itself, while save,
// print and preview belong to the window and are only put back. Their enabled state is set here
// from whether a sub-window is active.
void HostWindow::fileMenuAboutToShow() {
    file_menu_->clear();
    file_menu_->addAction(tr("New &Beam"), this, &HostWindow::slotNewBeam, QKeySequence("Ctrl+B"));
    file_menu_->addAction(tr("New S&ketch"), this, &HostWindow::slotNewSketch, QKeySequence("Ctrl+K"));
    file_menu_->addAction(tr("&Open..."), this, &HostWindow::slotOpen, QKeySequence::Open);
    file_menu_->addMenu(recent_menu_);
    // Missing during the first fill, which runs before the tool bar creates the action.
    if (QAction* save = findChild<QAction*>("save")) {
        save->setEnabled(getActiveSubWindow() != nullptr);
        file_menu_->addAction(save);
    }
    file_menu_->addAction(tr("Save A&ll"), this, &HostWindow::slotFileSaveAll)->setEnabled(getActiveSubWindow() != nullptr);
    file_menu_->addAction(tr("&Close"), this, &HostWindow::slotFileClose)->setEnabled(getActiveSubWindow() != nullptr);
    file_menu_->addSeparator();
    for (QAction* printing : {print_, preview_}) {
        printing->setEnabled(getActiveSubWindow() != nullptr);
        file_menu_->addAction(printing);
    }
    file_menu_->addAction(printer_setup_);
    file_menu_->addSeparator();
    file_menu_->addAction(tr("E&xit"), this, &QWidget::close);
}

void HostWindow::viewMenuAboutToShow() {
    view_menu_->clear();
    getCollector()->insertToolBars(view_menu_);
}

void HostWindow::updateGUI() {
    QVX_QT_MainWindow::updateGUI();
    const QVX_QT_MdiSubWindow* sub = getActiveSubWindow();
    // With a sketch active this asks for the docks of id 2; with no sub-window, for those of id 0,
    // which is neither kind.
    getCollector()->showDockWidgets(sub != nullptr ? sub->getChildId() : 0);
}

// A childId of 0 accepts either kind; another value must match the extension. For "a.sketch" with
// childId 1, kind is 2 and the answer is null.
QWidget* HostWindow::openFile(const QString& fileName, int childId) {
    if (QWidget* shown = QVX_QT_MainWindow::openFile(fileName, childId)) {
        return shown;
    }
    const int kind = kind_of(fileName);
    if (kind == 0 || (childId != 0 && childId != kind)) {
        return nullptr;
    }
    return addDocument(kind, fileName);
}

void HostWindow::handleMessage(const QString& message) {
    // The base class goes first, so that files handed over are dealt with before -quit closes the
    // window.
    QVX_QT_MainWindow::handleMessage(message);
    if (getCommandLine()->hasArg("quit")) {
        close();
    }
}

QWidget* HostWindow::addDocument(int kind, const QString& path) {
    QVX_QT_MdiSubWindow* sub = make_sub_window(kind, path);
    if (sub == nullptr) {
        return nullptr;
    }
    std::printf("opened: %s\n", path.toUtf8().constData());
    // Flushed at once, as output to a pipe would otherwise stay in the buffer while the program
    // runs.
    std::fflush(stdout);
    slotActivateMdiArea();
    addSubWindow(sub);
    // A name in "<>" stands for no file on disk, so it stays off the recent list.
    if (!path.startsWith('<')) {
        application()->addToRecentFileList(path);
    }
    return sub;
}

void HostWindow::slotNewBeam() {
    // Both kinds draw on one counter: a beam, a sketch and a beam become "<Beam 1.beam>", "<Sketch
    // 2.sketch>" and "<Beam 3.beam>".
    addDocument(beamKind, QString("<Beam %1.beam>").arg(++new_documents_));
}

void HostWindow::slotNewSketch() {
    addDocument(sketchKind, QString("<Sketch %1.sketch>").arg(++new_documents_));
}

void HostWindow::slotOpen() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open"), QString(), tr("Beams and sketches (*.beam *.sketch)"));
    if (!path.isEmpty()) {
        openFile(path, 0);
    }
}

void HostWindow::slotProjectNew() {
    slotNewBeam();
}

void HostWindow::slotProjectOpen() {
    slotOpen();
}

QVX_QT_View* HostWindow::activeView() {
    QVX_QT_MdiSubWindow* sub = getActiveSubWindow();
    return sub != nullptr ? sub->getView() : nullptr;
}

void HostWindow::slotPrint() {
    QVX_QT_View* view = activeView();
    if (view == nullptr) {
        return;
    }
    QVX_QT_PrintDialog dialog(application()->getPrinter(), 0, this, "printDialog");
    dialog.setPreview(view);
    if (dialog.exec() == QDialog::Accepted) {
        QVX_QT_PreviewWidget::startPrint(view);
    }
}

void HostWindow::slotPrintPreview() {
    if (QVX_QT_View* view = activeView()) {
        QVX_QT_PreviewWidget::startPreview(view);
    }
}

void HostWindow::slotPrinterSetup() {
    // The result of exec is not needed, as no print run follows.
    QVX_QT_PrintDialog dialog(application()->getPrinter(), QVX_QT_PrintDialog::NoOutputChoice, this, "printerSetup");
    dialog.setSetupDialog(true);
    dialog.exec();
}

void HostWindow::slotAbout() {
    qvx_qt_aboutDialog(static_cast<QWidget*>(this));
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // Stored before the base class handles the event, so geometry and recent files are kept even
    // if the close is then refused.
    saveGeometry();
    application()->saveRecentFileList();
    QVX_QT_MainWindow::closeEvent(event);
}

}  // namespace qvx::host
