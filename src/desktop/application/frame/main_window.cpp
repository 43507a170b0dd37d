#include <qvx/qt/application.h>
#include <qvx/qt/collector.h>
#include <qvx/qt/command_line.h>
#include <qvx/qt/document.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/multiplexer.h>
#include <qvx/qt/progress_bar.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/stacked_widget.h>
#include <qvx/qt/start_up.h>
#include <qvx/qt/status_bar.h>
#include <qvx/qt/task_bar.h>
#include <qvx/qt/view.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <vector>

#include "frame/closing.h"
#include "frame/main_window_impl.h"

namespace {

// A path without its "." and "..", so that a file open already is found however a later start named it. A ".." after
// a link to a folder leads to the parent of the link's target: such a path is kept as named where taking the ".."
// away would name another file, or another folder for a file that does not exist yet.
QString without_dots(const QString& named) {
    const QString cleaned = QDir::cleanPath(named);
    if (cleaned == named) {
        return named;
    }
    if (QFileInfo::exists(named)) {
        return qvx_qt_isSameFile(named, cleaned, qvx_qt_as_written) ? cleaned : named;
    }
    const QString folder = QFileInfo(named).path();
    return !QFileInfo::exists(folder) || qvx_qt_isSameFile(folder, QFileInfo(cleaned).path(), qvx_qt_as_written)
               ? cleaned
               : named;
}

// The file `document` shows: the one its name reached as it was set, else the name.
QString file_shown(QVX_QT_Document& document) {
    const QString saved = document.getSaveFileName();
    return saved.isEmpty() ? document.getFileName() : saved;
}

// Whether the name of `document` names no other file than the one it shows: a link in the name put elsewhere since
// may lead to another. A name that reaches no file now (a link or folder taken away) still names the document.
bool still_names_its_file(QVX_QT_Document& document) {
    const QString saved = document.getSaveFileName();
    if (saved.isEmpty()) {
        return true;
    }
    const QString now = qvx_qt_fileLinksReach(QDir().absoluteFilePath(document.getFileName()));
    return now == saved || !QFileInfo::exists(now);
}

// The sub-window part of a main title "<base> - <sub-window title>".
const QString title_separator = " - ";

}  // namespace

QVX_QT_MainWindow::QVX_QT_MainWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    qRegisterMetaType<DpiEventInfo>();
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    if (application != nullptr && application->getAppId() == 1) {
        impl_->support_flag = 2;
    }
    if (application != nullptr && QVX_QT_Application::mainWidget() == nullptr) {
        QVX_QT_Application::setMainWidget(this);
        connect(application, SIGNAL(signalCtrlAltHome()), this, SLOT(slotCtrlAltHome()));
        connect(application, SIGNAL(signalCtrlAltEnd()), this, SLOT(slotCtrlShiftHome()));
        connect(application, SIGNAL(messageReceived(QString)), this, SLOT(handleMessage(QString)));
    }
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setStatusBar(new QVX_QT_StatusBar(this, "statusbar"));
    connect(this, &QVX_QT_MainWindow::dpiChanged, this, &QVX_QT_MainWindow::onDpiChanged, Qt::DirectConnection);
}

QVX_QT_MainWindow::~QVX_QT_MainWindow() {
    saveGeometryDefault();
    if (QVX_QT_Application::mainWidget() == this) {
        QVX_QT_Application::setMainWidget(nullptr);
    }
}

QVX_QT_MdiSubWindow* QVX_QT_MainWindow::getActiveSubWindow() const {
    QVX_QT_MdiArea* area = const_cast<QVX_QT_MainWindow*>(this)->getMdiArea();
    return area != nullptr ? qobject_cast<QVX_QT_MdiSubWindow*>(area->currentSubWindow()) : nullptr;
}

QVX_QT_Collector* QVX_QT_MainWindow::getCollector() {
    if (!impl_->collector) {
        impl_->collector = std::make_unique<QVX_QT_Collector>(this, nullptr);
    }
    return impl_->collector.get();
}

QVX_QT_Multiplexer* QVX_QT_MainWindow::getMultiplexer() {
    if (!impl_->multiplexer) {
        impl_->multiplexer = std::make_unique<QVX_QT_Multiplexer>(this, nullptr);
    }
    return impl_->multiplexer.get();
}

QVX_QT_TaskBar* QVX_QT_MainWindow::getTaskBar() {
    if (impl_->task_bar == nullptr) {
        impl_->task_bar = new QVX_QT_TaskBar(this, "taskbar");
        // Named from the start: the tool-bar area's menu lists it by its title, also in a window without documents.
        impl_->task_bar->setWindowTitle(tr("Taskbar"));
    }
    return impl_->task_bar;
}

QVX_QT_CommandLine* QVX_QT_MainWindow::getCommandLine() {
    if (!impl_->command_line) {
        impl_->command_line = std::make_unique<QVX_QT_CommandLine>(0);
        impl_->command_line->parse();
    }
    return impl_->command_line.get();
}

QVX_QT_MdiArea* QVX_QT_MainWindow::getMdiArea() {
    if (impl_->mdi_area != nullptr) {
        return impl_->mdi_area;
    }
    // Beside a start page the area lives in the main stack, not among the window's own children.
    QList<QObject*> candidates = children();
    if (impl_->main_stack != nullptr) {
        candidates += impl_->main_stack->children();
    }
    for (QObject* child : candidates) {
        if (auto* area = qobject_cast<QVX_QT_MdiArea*>(child)) {
            setMdiArea(area);
            break;
        }
    }
    return impl_->mdi_area;
}

void QVX_QT_MainWindow::setMdiArea(QVX_QT_MdiArea* area) {
    impl_->mdi_area = area;
    if (area != nullptr) {
        connect(area, SIGNAL(subWindowActivated(QMdiSubWindow*)), this, SLOT(slotSubWindowActivated(QMdiSubWindow*)),
                Qt::UniqueConnection);
    }
    QVX_QT_TaskBar* bar = getTaskBar();
    bar->setWindowTitle(tr("Taskbar"));
    if (area != nullptr) {
        connect(bar, SIGNAL(signalSetActiveSubWindow(QMdiSubWindow*)), area, SLOT(setActiveSubWindow(QMdiSubWindow*)),
                Qt::UniqueConnection);
    }
}

QVX_QT_StatusBar* QVX_QT_MainWindow::getStatusBar() const {
    return qobject_cast<QVX_QT_StatusBar*>(statusBar());
}

void QVX_QT_MainWindow::addProgressBar(const char* name) {
    if (impl_->progress_bar != nullptr) {
        return;
    }
    impl_->progress_bar = new QVX_QT_ProgressBar(statusBar(), name);
    impl_->progress_bar->setStatusBarMode(true);
    statusBar()->insertPermanentWidget(0, impl_->progress_bar, 0);
    impl_->progress_bar->hide();
}

QVX_QT_ProgressBar* QVX_QT_MainWindow::getProgressBar() {
    addProgressBar("progressbar");
    return impl_->progress_bar;
}

void QVX_QT_MainWindow::setStartUpWidget(QVX_QT_StartUp* startPage) {
    impl_->start_page = startPage;
}

QVX_QT_StartUp* QVX_QT_MainWindow::getStartUp() const {
    return impl_->start_page;
}

void QVX_QT_MainWindow::setCentralWidget(QWidget* widget) {
    if (impl_->start_page == nullptr) {
        QMainWindow::setCentralWidget(widget);
        return;
    }
    impl_->main_stack = new QVX_QT_StackedWidget(this, "main_stack");
    impl_->main_stack->addWidget(widget, 0);
    impl_->main_stack->addWidget(impl_->start_page, 1);
    QMainWindow::setCentralWidget(impl_->main_stack);
}

void QVX_QT_MainWindow::slotActivateMdiArea() {
    if (impl_->main_stack != nullptr && getMdiArea() != nullptr) {
        impl_->main_stack->setCurrentWidget(getMdiArea());
    }
}

void QVX_QT_MainWindow::slotActivateStartUp() {
    if (impl_->main_stack != nullptr && impl_->start_page != nullptr) {
        impl_->main_stack->setCurrentWidget(impl_->start_page);
    }
}

void QVX_QT_MainWindow::setFileName(const QString& fileName) {
    impl_->file_name = fileName;
}

void QVX_QT_MainWindow::setWindowIcon(const QIcon& icon) {
    QApplication::setWindowIcon(icon);
}

int QVX_QT_MainWindow::getSupportFlag() const {
    return impl_->support_flag;
}

void QVX_QT_MainWindow::setSupportFlag(int flag) {
    impl_->support_flag = flag;
}

void QVX_QT_MainWindow::addSubWindow(QVX_QT_MdiSubWindow* sub) {
    QVX_QT_MdiArea* area = getMdiArea();
    if (area == nullptr || sub == nullptr) {
        return;
    }
    area->addSubWindow(sub);
    if (QVX_QT_View* view = sub->getView()) {
        view->createActions(this, impl_->support_flag);
        getMultiplexer()->disconnectAll();
        sub->setCurrentObjects(getMultiplexer());
    }
    // The button holds the file name, which its title may write otherwise ("[*]" twice, a modified mark).
    getTaskBar()->addTaskButton(sub, sub->getFileName());
}

void QVX_QT_MainWindow::slotSubWindowActivated(QMdiSubWindow* w) {
    updateGUI();
    auto* sub = qobject_cast<QVX_QT_MdiSubWindow*>(w);
    if (sub == nullptr) {
        return;
    }
    getMultiplexer()->disconnectAll();
    sub->setCurrentObjects(getMultiplexer());
    const QString file_name = sub->getFileName();
    if (!file_name.isEmpty()) {
        sub->setWindowTitle(file_name);
    }
    if (impl_->task_bar != nullptr) {
        impl_->task_bar->activateTaskButton(sub);
    }
}

void QVX_QT_MainWindow::updateGUI() {
    const QVX_QT_MdiSubWindow* sub = getActiveSubWindow();
    const int child_id = sub != nullptr ? sub->getChildId() : 0;
    QVX_QT_Collector* collector = getCollector();
    collector->showMenuBar(this, child_id);
    collector->showToolBars(child_id);
    collector->activateActions(child_id);
    collector->activateStatusBar(child_id);
}

void QVX_QT_MainWindow::addSubWindowTitle(QVX_QT_MdiSubWindow* sub) {
    QString title = windowTitle();
    const int at = title.indexOf(title_separator);
    if (sub == nullptr || (at >= 0 && sub->isMaximized())) {
        if (at <= 0) {
            return;
        }
        title.truncate(at);
    } else if (at < 0) {
        if (sub->windowTitle().isEmpty()) {
            return;
        }
        title += title_separator + sub->windowTitle();
    } else {
        // A title that starts with the separator holds only a sub-window part: replace it, or the titles of
        // all sub-windows ever shown would pile up.
        title.truncate(at);
        if (!sub->windowTitle().isEmpty()) {
            title += title_separator + sub->windowTitle();
        }
    }
    setWindowTitle(title);
}

QString QVX_QT_MainWindow::getFileName() {
    if (!impl_->file_name.isEmpty()) {
        return impl_->file_name;
    }
    if (QVX_QT_MdiSubWindow* sub = getActiveSubWindow()) {
        const QString name = sub->getFileName();
        if (!name.isEmpty()) {
            return name;
        }
    }
    const QString title = windowTitle();
    const int at = title.indexOf(title_separator);
    if (at < 0) {
        return QString();
    }
    QString name = title.mid(at + title_separator.size());
    if (name.size() >= 1 && name.startsWith('[') && name.endsWith(']')) {
        name = name.mid(1, name.size() - 2);
    }
    if (name.size() >= 2 && name.endsWith(" *")) {
        name.chop(2);
    }
    return qvx_qt_titleName(name);
}

// A document is found by its name, or else, where both exist, as the same file named through a link: a document of
// that very name goes before one that shows the file under another name, also one in other letters. A document whose
// name leads to another file since it was opened (a link in it put elsewhere) is found only by the file it shows.
QWidget* QVX_QT_MainWindow::openFile(const QString& fileName, int childId) {
    QVX_QT_MdiArea* area = getMdiArea();
    if (fileName.isEmpty() || area == nullptr) {
        return nullptr;
    }
    std::vector<QVX_QT_MdiSubWindow*> documents;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
        auto* sub = qobject_cast<QVX_QT_MdiSubWindow*>(window);
        if (sub != nullptr && (childId == 0 || sub->getChildId() == childId) && sub->getDocument() != nullptr) {
            documents.push_back(sub);
        }
    }
    const auto shown_as = [&documents](const auto& names) -> QVX_QT_MdiSubWindow* {
        const auto found = std::find_if(documents.begin(), documents.end(),
                                        [&names](QVX_QT_MdiSubWindow* sub) { return names(*sub->getDocument()); });
        return found != documents.end() ? *found : nullptr;
    };
    // The very name, then one differing only in letter case that names no other file, then the same file by any name.
    const std::function<bool(QVX_QT_Document&)> ways_of_naming[] = {
        [&fileName](QVX_QT_Document& shown) { return shown.getFileName() == fileName && still_names_its_file(shown); },
        [&fileName](QVX_QT_Document& shown) {
            return qvx_qt_compareFileName(shown.getFileName(), fileName, qvx_qt_as_written) &&
                   still_names_its_file(shown);
        },
        [&fileName](QVX_QT_Document& shown) {
            return qvx_qt_isSameFile(file_shown(shown), fileName, qvx_qt_as_written);
        },
    };
    for (const auto& names : ways_of_naming) {
        if (QVX_QT_MdiSubWindow* sub = shown_as(names)) {
            getTaskBar()->activateTaskButton(sub);
            return sub;
        }
    }
    return nullptr;
}

void QVX_QT_MainWindow::handleMessage(const QString& message) {
    if (message.isNull()) {
        return;
    }
    impl_->command_line = std::make_unique<QVX_QT_CommandLine>(0);
    impl_->command_line->parse(message);
    if (impl_->command_line->getFileNameCount() == 0) {
        return;
    }
    const QString named =
        QDir(impl_->command_line->getCurrentDir()).absoluteFilePath(impl_->command_line->getFileName());
    openFile(QDir::toNativeSeparators(without_dots(named)), 0);
}

void QVX_QT_MainWindow::slotFileClose() {
    if (QVX_QT_MdiArea* area = getMdiArea()) {
        area->closeActiveSubWindow();
    }
}

void QVX_QT_MainWindow::slotFileCloseAll() {
    if (QVX_QT_MdiArea* area = getMdiArea()) {
        area->closeAllSubWindows();
    }
}

void QVX_QT_MainWindow::slotFileSaveAll() {
    if (QVX_QT_MdiArea* area = getMdiArea()) {
        for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
            auto* sub = qobject_cast<QVX_QT_MdiSubWindow*>(window);
            if (sub != nullptr && sub->getDocument() != nullptr) {
                sub->getDocument()->slotFileSave();
            }
        }
    }
    updateGUI();
}

namespace {

// Closes the documents, the active one first; false when one refuses, which keeps the main window open.
bool close_documents(QVX_QT_MdiArea& area) {
    while (auto* sub = qobject_cast<QVX_QT_MdiSubWindow*>(area.currentSubWindow())) {
        if (sub->getDocument() != nullptr && !sub->getDocument()->canCloseFrame()) {
            return false;
        }
        if (!sub->close()) {
            break;  // it refused after all; the rest are closed below
        }
    }
    // Those never active, or left when none is: one that refuses here would otherwise go with the window.
    bool all_closed = true;
    for (QMdiSubWindow* window : area.subWindowList()) {
        all_closed = window->close() && all_closed;
    }
    return all_closed;
}

}  // namespace

void QVX_QT_MainWindow::closeEvent(QCloseEvent* event) {
    if (QVX_QT_MdiArea* area = getMdiArea()) {
        qvx::qt::frame::set_main_window_closing(true);
        const bool closed = close_documents(*area);
        qvx::qt::frame::set_main_window_closing(false);
        if (!closed) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void QVX_QT_MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void QVX_QT_MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        if (url.isValid() && url.scheme().toLower() == "file") {
            openFile(url.toLocalFile(), 0);
            QCoreApplication::processEvents();
        }
    }
}

void QVX_QT_MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
}

void QVX_QT_MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}
