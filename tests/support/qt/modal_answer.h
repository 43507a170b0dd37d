#pragma once
// Answering the modal windows and pop-up menus that the code under test opens, as a user would. The code waits
// in the window's own event loop, so the answer runs from that loop as soon as the window shows. Every answer
// has a bound: a window that does not come, or that its answer leaves open, fails the test at the line that
// gave the answer, and a window left open is closed, so that the call under test returns.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qvx::testing {

/// The file and line of a test's call, for a failure reported later: a default argument
/// `CallSite where = CallSite::here()` takes the caller's. It does the work of std::source_location, which the
/// C++ library offers only to the compilers that have the built-in it needs, and clang 14 has not.
struct CallSite {
    static constexpr CallSite here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }

    const char* file;
    int line;
};

/// What an answer does with the window it answers, which it is given as soon as the window shows.
using Answer = std::function<void(QWidget*)>;

/// Answers the next modal windows (or pop-up menus) that show while it lives, one answer each, in turn. A window
/// is answered once, and one already showing when the answer is made is not answered, so a dialog that stays
/// open while it opens the next is left to its own answer. It fails the test when a window to answer has not
/// come `patience` after the last, or when it is destroyed before all came; with `each`, it answers every
/// window that shows and waits for none. A window still open `patience` after its answer began fails the test
/// too, and is closed.
class ModalAnswer {
  public:
    /// Answers the next modal window that shows.
    explicit ModalAnswer(Answer answer, CallSite where = CallSite::here())
        : ModalAnswer(Kind::modal, {std::move(answer)}, false, where) {}

    /// Answers the modal windows that show next, the first by the first answer, and so on.
    explicit ModalAnswer(std::vector<Answer> answers, CallSite where = CallSite::here())
        : ModalAnswer(Kind::modal, std::move(answers), false, where) {}

    /// Answers every modal window that shows while it lives, by `answer`.
    static ModalAnswer each(Answer answer, CallSite where = CallSite::here()) {
        return ModalAnswer(Kind::modal, {std::move(answer)}, true, where);
    }

    /// Answers the next pop-up menu that shows.
    static ModalAnswer popup(Answer answer, CallSite where = CallSite::here()) {
        return ModalAnswer(Kind::popup, {std::move(answer)}, false, where);
    }

    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    ~ModalAnswer() {
        timer_.stop();
        if (!failed_ && !each_ && answered_.size() < answers_.size()) {
            fail("the " + awaited() + " never showed");
        }
    }

    /// The number of windows answered so far.
    int answered() const { return static_cast<int>(answered_.size()); }

  private:
    enum class Kind { modal, popup };

    ModalAnswer(Kind kind, std::vector<Answer> answers, bool each, CallSite where)
        : kind_(kind), answers_(std::move(answers)), each_(each), where_(where), already_shown_(shown()) {
        constexpr int poll_ms = 10;
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(poll_ms);
        since_.start();
    }

    QWidget* shown() const {
        QWidget* window = kind_ == Kind::modal ? QApplication::activeModalWidget() : QApplication::activePopupWidget();
        return window != nullptr && window->isVisible() ? window : nullptr;
    }

    bool is_answered(const QWidget* window) const {
        return window == already_shown_ ||
               std::any_of(answered_.begin(), answered_.end(),
                           [window](const QPointer<QWidget>& one) { return one == window; });
    }

    void poll() {
        if (close_left_open()) {
            return;
        }
        if (QWidget* window = shown(); window != nullptr && !is_answered(window)) {
            if (each_ || answered_.size() < answers_.size()) {
                answer(window);
            }
            return;
        }
        if (!each_ && answered_.size() < answers_.size() && since_.elapsed() > patience.count()) {
            fail("gave up after " + std::to_string(since_.elapsed()) + " ms waiting for the " + awaited());
            timer_.stop();
        }
    }

    // The answer runs from a timer of its own, so that this one still polls while the answer waits in a
    // window that it opens.
    void answer(QWidget* window) {
        const Answer& answer = answers_[each_ ? 0 : answered_.size()];
        answered_.emplace_back(window);
        since_.restart();
        QTimer::singleShot(0, window, [answer, window] { answer(window); });
    }

    // Fails and closes the last window answered when it is still open `patience` after its answer began.
    bool close_left_open() {
        QWidget* last = answered_.empty() ? nullptr : answered_.back().data();
        if (last == nullptr || !last->isVisible() || since_.elapsed() <= patience.count()) {
            return false;
        }
        fail("the answer left the " + window_name(*last, last->windowTitle()) + " open for " +
             std::to_string(since_.elapsed()) + " ms; closing it");
        if (auto* dialog = qobject_cast<QDialog*>(last)) {
            dialog->reject();
        } else {
            last->close();
        }
        since_.restart();
        return true;
    }

    std::string awaited() const {
        std::string window = kind_ == Kind::modal ? "modal window" : "pop-up menu";
        if (answers_.size() > 1) {
            window += " " + std::to_string(answered_.size() + 1) + " of " + std::to_string(answers_.size());
        }
        return window + " to answer";
    }

    void fail(const std::string& message) {
        failed_ = true;
        ADD_FAILURE_AT(where_.file, where_.line) << message;
    }

    Kind kind_;
    std::vector<Answer> answers_;
    bool each_;
    CallSite where_;
    QPointer<QWidget> already_shown_;
    std::vector<QPointer<QWidget>> answered_;
    QElapsedTimer since_;
    QTimer timer_;
    bool failed_ = false;
};

}  // namespace qvx::testing
