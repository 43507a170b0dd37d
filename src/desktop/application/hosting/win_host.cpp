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
    host(0, nullptr);
    // A window this host made and another shows is that host's to destroy from now on, as this one would have.
    for (QWinHost* other : all_hosts()) {
        if (other->maker_ == this) {
            other->maker_ = other;
        }
    }
    all_hosts().erase(std::find(all_hosts().begin(), all_hosts().end(), this));
}

void QWinHost::setWindow(WId window) {
    if (window != 0 && window == hosted_) {
        return;
    }
    // A window destroyed behind the host's back is forgotten.
    host(window != 0 && qvx::qt::platform::native_window_exists(window) ? window : 0, nullptr);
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
            if (hosted_ == created) {
                maker_ = this;
            }
        }
    }
    if (container_ != nullptr && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)) {
        container_->setEnabled(event->type() == QEvent::WindowUnblocked);
    }
    return QWidget::event(event);
}

void QWinHost::host(WId window, QWinHost* maker) {
    let_go(std::exchange(hosted_, window), std::exchange(maker_, maker));
    if (window == 0) {
        return;
    }
    // The host that had the window lets it go first, without destroying or taking back one it made: it is in use
    // here now, and keeps its maker.
    for (QWinHost* other : all_hosts()) {
        if (other != this && other->hosted_ == window) {
            maker_ = std::exchange(other->maker_, nullptr);
            other->host(0, nullptr);
        }
    }
    // The container keeps the native window's size, focus and visibility with this widget's.
    container_ = QWidget::createWindowContainer(QWindow::fromWinId(window), this);
    container_->setFocusPolicy(Qt::StrongFocus);
    layout()->addWidget(container_);
}

void QWinHost::let_go(WId window, QWinHost* maker) {
    const bool owned = maker == this;
    // The container's own native window holds the hosted one, which would be destroyed with it.
    if (window != 0 && !owned) {
        QGuiApplication::sync();
        qvx::qt::platform::release_native_window(window);
    }
    delete container_;
    container_ = nullptr;
    if (window == 0) {
        return;
    }
    if (owned) {
        QGuiApplication::sync();
        qvx::qt::platform::destroy_native_window(window);
    } else if (maker != nullptr) {
        give_back(window, *maker);
    }
}

void QWinHost::give_back(WId window, QWinHost& maker) {
    if (!qvx::qt::platform::native_window_exists(window)) {
        return;
    }
    // A window another host made goes back to it where it shows nothing; one that has moved on to another
    // window would have destroyed this one then, so it is destroyed now rather than left hidden.
    if (maker.hosted_ == 0) {
        maker.host(window, &maker);
    } else {
        qvx::qt::platform::destroy_native_window(window);
    }
}
