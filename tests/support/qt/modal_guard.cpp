#include "modal_guard.h"

#include <bounded_wait.h>
#include <modal_answer.h>

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qvx::testing {
namespace {

constexpr std::chrono::milliseconds look_interval = 100ms;

// A window that the guard closed has this long to go before the program is ended.
constexpr std::chrono::milliseconds closing_grace = 10s;

bool is_popup(const QWidget& window) {
    return window.windowType() == Qt::Popup;
}

std::string kind_of(const QWidget& window) {
    return is_popup(window) ? "pop-up menu" : "modal window";
}

}  // namespace

void ModalGuard::OnTestStart(const ::testing::TestInfo& test) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    test_ = &test;
    // Deeper than this, the case waits in an event loop of the code under test: a window's own, say.
    loop_level_ = QThread::currentThread()->loopLevel();
    timer_ = std::make_unique<QTimer>();
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { look(); });
    timer_->start(look_interval);
}

void ModalGuard::OnTestEnd(const ::testing::TestInfo&) {
    timer_.reset();
    window_ = nullptr;
    closed_ = nullptr;
    test_ = nullptr;
}

void ModalGuard::look() {
    end_when_still_open();
    QWidget* window = waited_in();
    if (window != window_) {
        window_ = window;
        waited_.start();
        return;
    }
    if (window != nullptr && waited_.elapsed() > bound_.count()) {
        close_waited_in(*window);
    }
}

// The pop-up menu or modal window that the case waits in, when no answer covers it.
QWidget* ModalGuard::waited_in() const {
    if (QThread::currentThread()->loopLevel() <= loop_level_) {
        return nullptr;
    }
    for (QWidget* window : {QApplication::activePopupWidget(), QApplication::activeModalWidget()}) {
        if (window != nullptr && window->isVisible() && window != closed_) {
            return ModalAnswer::covers(*window, is_popup(*window)) ? nullptr : window;
        }
    }
    return nullptr;
}

void ModalGuard::close_waited_in(QWidget& window) {
    ADD_FAILURE_AT(test_->file(), test_->line())
        << "gave up after " << waited_.elapsed() << " ms waiting for the " << kind_of(window) << " "
        << window_name(window, window.windowTitle()) << ", which no answer covers, to close; closing it";
    closed_ = &window;
    since_closed_.start();
    window_ = nullptr;
    close_modal(window);
}

void ModalGuard::end_when_still_open() {
    if (closed_ == nullptr || !closed_->isVisible() || since_closed_.elapsed() < closing_grace.count()) {
        return;
    }
    std::fprintf(stderr, "%s: the %s %s, which no answer covers, stays open after it was closed; ending the program\n",
                 test_->name(), kind_of(*closed_).c_str(), window_name(*closed_, closed_->windowTitle()).c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace qvx::testing
