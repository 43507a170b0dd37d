#include <qvx/qt/application.h>
#include <qvx/qt/document.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/task_bar.h>
#include <qvx/qt/view.h>

#include <QDir>
#include <QEvent>

#include "frame/closing.h"
#include "frame/current_folder.h"
#include "frame/task_buttons.h"

struct QVX_QT_Document::Impl {
    QVX_QT_View* view = nullptr;
    bool modified = false;
    bool test_refresh = false;
    QString file_name;
    QString save_file_name;
};

QVX_QT_Document::QVX_QT_Document(QObject* parent, const char* name) : QObject(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Document::~QVX_QT_Document() = default;

QString QVX_QT_Document::getFileName() {
    return impl_->file_name;
}

QVX_QT_View* QVX_QT_Document::getView() {
    return impl_->view;
}

void QVX_QT_Document::setView(QVX_QT_View* view) {
    impl_->view = view;
}

QVX_QT_MainWindow* QVX_QT_Document::getMainWindow() {
    return impl_->view != nullptr ? impl_->view->getMainWindow() : QVX_QT_Application::mainWindow();
}

bool QVX_QT_Document::canCloseFrame() {
    return true;
}

bool QVX_QT_Document::isModified() {
    return impl_->modified;
}

void QVX_QT_Document::setModified(bool modified) {
    impl_->modified = modified;
    QVX_QT_MdiSubWindow* sub = impl_->view != nullptr ? impl_->view->getSubWindow() : nullptr;
    if (sub == nullptr) {
        QVX_QT_MainWindow* window = QVX_QT_Application::mainWindow();
        sub = window != nullptr ? window->getActiveSubWindow() : nullptr;
        // The active window may show another document, whose title would then carry this one's name.
        if (sub != nullptr && sub->getDocument() != nullptr && sub->getDocument() != this) {
            sub = nullptr;
        }
    }
    if (sub != nullptr) {
        sub->setWindowTitle(getFileName(), modified);
    }
}

void QVX_QT_Document::setFileName(const QString& fn) {
    impl_->file_name = fn;
    // The name is followed as the system follows it, a ".." after a link to a folder included: cleaned first, it could
    // name another file than the one shown.
    impl_->save_file_name =
        fn.isEmpty() || fn.contains('<') ? QString() : qvx_qt_fileLinksReach(QDir().absoluteFilePath(fn));
    if (impl_->view != nullptr) {
        if (QVX_QT_MdiSubWindow* sub = impl_->view->getSubWindow()) {
            sub->setWindowTitle(fn);
            if (QVX_QT_TaskBar* bar = qvx::qt::frame::task_bar_of(QVX_QT_Application::mainWindow())) {
                bar->setText(sub, fn);
            }
        }
    }
    qvx::qt::frame::enter_folder_of(fn);
}

QString QVX_QT_Document::getSaveFileName() {
    return impl_->save_file_name;
}

bool QVX_QT_Document::testRefresh() {
    if (qvx::qt::frame::main_window_closing()) {
        return false;
    }
    const bool was_set = impl_->test_refresh;
    impl_->test_refresh = false;
    return was_set;
}

void QVX_QT_Document::setTestRefresh(bool on) {
    impl_->test_refresh = on;
}

void QVX_QT_Document::customEvent(QEvent* event) {
    if (event->type() == testRefreshEvent) {
        emit signalTestRefresh();
    }
}
