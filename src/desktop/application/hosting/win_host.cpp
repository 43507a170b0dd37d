#include <qvx/qt/win_host.h>

#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/native_windows.h"

QWinHost::QWinHost(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void QWinHost::setWindow(WId window) {
    // A window destroyed behind the host's back is forgotten.
    hosted_ = window != 0 && qvx::qt::platform::native_window_exists(window) ? window : 0;
    host(hosted_ == 0 ? nullptr : QWindow::fromWinId(hosted_));
}

WId QWinHost::window() const {
    return hosted_;
}

WId QWinHost::createWindow(WId) {
    return 0;
}

bool QWinHost::event(QEvent* event) {
    if (event->type() == QEvent::Polish && hosted_ != 0 && !qvx::qt::platform::native_window_exists(hosted_)) {
        setWindow(0);
    }
    if (event->type() == QEvent::Polish && hosted_ == 0) {
        if (const WId created = createWindow(winId())) {
            setWindow(created);
        }
    }
    if (container_ != nullptr && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)) {
        container_->setEnabled(event->type() == QEvent::WindowUnblocked);
    }
    return QWidget::event(event);
}

void QWinHost::host(QWindow* window) {
    delete container_;
    container_ = nullptr;
    if (window == nullptr) {
        return;
    }
    // The container keeps the native window's size, focus and visibility with this widget's.
    container_ = QWidget::createWindowContainer(window, this);
    container_->setFocusPolicy(Qt::StrongFocus);
    layout()->addWidget(container_);
}
