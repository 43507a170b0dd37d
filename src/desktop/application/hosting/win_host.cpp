#include <qvx/qt/win_host.h>

#include <QEvent>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/native_windows.h"

namespace {

// Every host of the program: a window has one parent, so a window that one host takes leaves the host that had it.
std::vector<QWinHost*>& all_hosts() {
    static std::vector<QWinHost*> hosts;
    return hosts;
}

}  // namespace

QWinHost::QWinHost(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    all_hosts().push_back(this);
}

QWinHost::~QWinHost() {
    host(0);
    all_hosts().erase(std::find(all_hosts().begin(), all_hosts().end(), this));
}

void QWinHost::setWindow(WId window) {
    // A window destroyed behind the host's back is forgotten.
    host(window != 0 && qvx::qt::platform::native_window_exists(window) ? window : 0);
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
            owns_window_ = hosted_ == created;
        }
    }
    if (container_ != nullptr && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)) {
        container_->setEnabled(event->type() == QEvent::WindowUnblocked);
    }
    return QWidget::event(event);
}

void QWinHost::host(WId window) {
    let_go(std::exchange(hosted_, window), std::exchange(owns_window_, false));
    if (window == 0) {
        return;
    }
    // The host that had the window lets it go first, without destroying one it made: it is in use here now.
    for (QWinHost* other : all_hosts()) {
        if (other != this && other->hosted_ == window) {
            other->owns_window_ = false;
            other->host(0);
        }
    }
    // The container keeps the native window's size, focus and visibility with this widget's.
    container_ = QWidget::createWindowContainer(QWindow::fromWinId(window), this);
    container_->setFocusPolicy(Qt::StrongFocus);
    layout()->addWidget(container_);
}

void QWinHost::let_go(WId window, bool owned) {
    // The container's own native window holds the hosted one, which would be destroyed with it.
    if (window != 0 && !owned) {
        QGuiApplication::sync();
        qvx::qt::platform::release_native_window(window);
    }
    delete container_;
    container_ = nullptr;
    if (window != 0 && owned) {
        QGuiApplication::sync();
        qvx::qt::platform::destroy_native_window(window);
    }
}
