#include <qvx/qt/application.h>
#include <qvx/qt/document.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/multiplexer.h>
#include <qvx/qt/task_bar.h>
#include <qvx/qt/view.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>

#include "frame/current_folder.h"
#include "frame/main_window_above.h"
#include "frame/task_buttons.h"

namespace {

int show_status = 1;  // shared by all sub-windows: 0 normal, 1 maximised, 2 minimised

QString without_modified_mark(QString title) {
    if (title.size() >= 2 && title.endsWith(" *")) {
        title.chop(2);
    }
    return title;
}

}  // namespace

struct QVX_QT_MdiSubWindow::Impl {
    int child_id = 0;
    QTreeWidgetItem* task_item = nullptr;
    QVX_QT_View* view = nullptr;
    QVX_QT_Document* document = nullptr;
    bool add_to_title = true;
};

QVX_QT_MdiSubWindow::QVX_QT_MdiSubWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags), impl_(std::make_unique<Impl>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromUtf8(name));
    // Opaque, so that painting the area skips the sub-windows that others cover: maximised ones all lie on
    // top of each other.
    setAutoFillBackground(true);
    // Qt tells of a sub-window's activation inside the area only by this signal, not by an activation event.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { noteActivation(true); });
}

void QVX_QT_MdiSubWindow::noteActivation(bool current) {
    QVX_QT_Document* document = impl_->document;
    if (document == nullptr || document->signalsBlocked() || QVX_QT_Application::mainWindow() == nullptr) {
        return;
    }
    document->setTestRefresh(true);
    if (current) {
        QCoreApplication::postEvent(document, new QEvent(static_cast<QEvent::Type>(QVX_QT_Document::testRefreshEvent)));
    }
}

QVX_QT_MdiSubWindow::~QVX_QT_MdiSubWindow() = default;

void QVX_QT_MdiSubWindow::setChildId(int id) {
    impl_->child_id = id;
}

int QVX_QT_MdiSubWindow::getChildId() const {
    return impl_->child_id;
}

void QVX_QT_MdiSubWindow::setTaskItem(QTreeWidgetItem* item) {
    impl_->task_item = item;
}

QTreeWidgetItem* QVX_QT_MdiSubWindow::getTaskItem() const {
    return impl_->task_item;
}

void QVX_QT_MdiSubWindow::setView(QVX_QT_View* view) {
    impl_->view = view;
}

void QVX_QT_MdiSubWindow::setDocument(QVX_QT_Document* document) {
    impl_->document = document;
}

void QVX_QT_MdiSubWindow::setAddToTitel(bool on) {
    impl_->add_to_title = on;
}

bool QVX_QT_MdiSubWindow::getAddToTitel() const {
    return impl_->add_to_title;
}

void QVX_QT_MdiSubWindow::setShowStatus(int status) {
    show_status = status >= 0 && status <= 2 ? status : 0;
}

int QVX_QT_MdiSubWindow::getShowStatus() {
    return show_status;
}

QString QVX_QT_MdiSubWindow::getFileName() {
    QString name = impl_->document != nullptr ? impl_->document->getFileName() : QString();
    if (name.isEmpty()) {
        name = qvx_qt_titleName(without_modified_mark(windowTitle()));
    }
    return name;
}

QVX_QT_View* QVX_QT_MdiSubWindow::getView() {
    return impl_->view;
}

QVX_QT_MainWindow* QVX_QT_MdiSubWindow::getMainWindow() {
    return qvx::qt::frame::main_window_above(this);
}

QVX_QT_Document* QVX_QT_MdiSubWindow::getDocument() {
    return impl_->document;
}

void QVX_QT_MdiSubWindow::setCurrentObjects(QVX_QT_Multiplexer* multiplexer) {
    multiplexer->setCurrentObject(impl_->document);
    multiplexer->setCurrentObject(impl_->view);
    multiplexer->setCurrentObject(this);
    if (impl_->document != nullptr) {
        qvx::qt::frame::enter_folder_of(impl_->document->getFileName());
    }
}

void QVX_QT_MdiSubWindow::setWindowTitle(const QString& title) {
    if (!title.isEmpty()) {
        if (impl_->document != nullptr) {
            setWindowTitle(title, impl_->document->isModified());
        } else {
            // The title is the file name, read back off it by getFileName().
            QMdiSubWindow::setWindowTitle(qvx_qt_titleText(title));
        }
    } else if (impl_->document != nullptr) {
        setWindowTitle(impl_->document->getFileName(), impl_->document->isModified());
    }
}

void QVX_QT_MdiSubWindow::setWindowTitle(const QString& fn, bool modified) {
    if (!impl_->add_to_title) {
        return;
    }
    QMdiSubWindow::setWindowTitle(qvx_qt_titleText(modified ? fn + " *" : fn));
    if (show_status != 1) {
        if (QVX_QT_MainWindow* window = QVX_QT_Application::mainWindow()) {
            window->addSubWindowTitle(this);
        }
    }
}

QSize QVX_QT_MdiSubWindow::sizeHint() const {
    if (const QWidget* parent = parentWidget()) {
        return {qRound(parent->width() * 0.8), qRound(parent->height() * 0.8)};
    }
    return QMdiSubWindow::sizeHint();
}

bool QVX_QT_MdiSubWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        noteActivation(mdiArea() != nullptr && mdiArea()->currentSubWindow() == this);
    }
    return QMdiSubWindow::event(event);
}

void QVX_QT_MdiSubWindow::closeEvent(QCloseEvent* event) {
    if (impl_->document != nullptr && !impl_->document->canCloseFrame()) {
        event->ignore();
        return;
    }
    QVX_QT_MainWindow* window = QVX_QT_Application::mainWindow();
    if (QVX_QT_TaskBar* bar = qvx::qt::frame::task_bar_of(window)) {
        bar->removeTaskButton(this);
    }
    event->accept();
    QMdiSubWindow::closeEvent(event);
    if (window != nullptr) {
        window->addSubWindowTitle(nullptr);
    }
}

void QVX_QT_MdiSubWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isVisible()) {
        return;
    }
    setShowStatus(isMaximized() ? 1 : isMinimized() ? 2 : 0);
    if (QVX_QT_MainWindow* window = getMainWindow()) {
        window->addSubWindowTitle(this);
    }
}
