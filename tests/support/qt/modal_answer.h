#pragma once
// Answering the modal windows and pop-up menus that the code under test opens, as a user would. The code waits
// in the window's own event loop, so the answer runs from that loop as soon as the window shows. Every answer
// has a bound: a window that does not come, or that its answer leaves open, fails the test at the line that
// gave the answer, and a window left open is closed, so that the call under test returns. A window that no
// answer covers is the test program's guard's (modal_guard.h).

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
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

/// An answer for a window of class `Window` (a dialog's, a message box's, a menu's): hands the window to `act`, or
/// fails the test when the window that shows is of another class.
template <class Window>
Answer answer_as(std::function<void(Window&)> act) {
    return [act = std::move(act)](QWidget* window) {
        auto* typed = qobject_cast<Window*>(window);
        ASSERT_NE(typed, nullptr) << "a " << window->metaObject()->className() << " showed";
        act(*typed);
    };
}

/// An answer for message boxes that keeps each box's text and informative text in `texts` and rejects the box.
inline Answer keeping_message_texts(QStringList& texts) {
    return answer_as<QMessageBox>([&texts](QMessageBox& box) {
        texts << box.text() + box.informativeText();
        box.reject();
    });
}

/// Closes a modal window or pop-up menu as its Escape key would, so that the call waiting in it returns.
inline void close_modal(QWidget& window) {
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->reject();
    } else {
        window.close();
    }
}

/// Answers the next modal windows (or pop-up menus) that show while it lives, one answer each, in turn. A window
/// is answered once, and one already showing when the answer is made is not answered, so a dialog that stays
/// open while it opens the next is left to its own answer. It fails the test when a window to answer has not
/// come `patience` after the answer before it returned (or after the answer was made), or when it is destroyed
/// before all came; with `each`, it answers every window that shows and waits for none. A window still open
/// `patience` after its answer returned fails the test too, and is closed. An answer may take as long as it
/// needs: its own waits have their bounds.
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
        std::erase(live_, this);
        timer_.stop();
        if (!failed_ && !each_ && answered_.size() < answers_.size()) {
            fail("the " + awaited() + " never showed");
        }
    }

    /// The number of windows answered so far.
    int answered() const { return static_cast<int>(answered_.size()); }

    /// Whether a live answer looks after `window`, a modal window or (with `popup`) a pop-up menu: one that
    /// answered it last and so closes it if it stays open, or one of its kind that waits for a window still to
    /// come and so answers it at its next look. An answer that gave up looks after nothing.
    static bool covers(const QWidget& window, bool popup) {
        return std::any_of(live_.begin(), live_.end(), [&](const ModalAnswer* answer) {
            return (answer->kind_ == Kind::popup) == popup && answer->looks_after(&window);
        });
    }

  private:
    enum class Kind { modal, popup };

    ModalAnswer(Kind kind, std::vector<Answer> answers, bool each, CallSite where)
        : kind_(kind), answers_(std::move(answers)), each_(each), where_(where), already_shown_(shown()) {
        constexpr int poll_ms = 10;
        live_.push_back(this);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(poll_ms);
        made_.start();
    }

    QWidget* shown() const {
        QWidget* window = kind_ == Kind::modal ? QApplication::activeModalWidget() : QApplication::activePopupWidget();
        return window != nullptr && window->isVisible() ? window : nullptr;
    }

    bool has_answered(const QWidget* window) const {
        return std::any_of(answered_.begin(), answered_.end(),
                           [window](const Answered& one) { return one.window == window; });
    }

    bool is_answered(const QWidget* window) const { return window == already_shown_ || has_answered(window); }

    bool looks_after(const QWidget* window) const {
        const bool waits = each_ || answered_.size() < answers_.size();
        const bool answered_last = !answered_.empty() && answered_.back().window == window;
        return timer_.isActive() && (answered_last || (waits && !is_answered(window)));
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
        if (const qint64 waited = waiting();
            !each_ && answered_.size() < answers_.size() && waited > patience.count()) {
            fail("gave up after " + std::to_string(waited) + " ms waiting for the " + awaited());
            timer_.stop();
        }
    }

    // The answer runs from a timer of its own, so that this one still polls while the answer waits in a
    // window that it opens. However long it takes, the window's bound starts when it returns.
    void answer(QWidget* window) {
        const Answer& answer = answers_[each_ ? 0 : answered_.size()];
        auto returned = std::make_shared<QElapsedTimer>();
        answered_.push_back({window, returned});
        QTimer::singleShot(0, window, [answer, window, returned] {
            answer(window);
            returned->start();
        });
    }

    // How long the next window has been awaited: since the last answer returned, or since this was made.
    qint64 waiting() const {
        if (answered_.empty()) {
            return made_.elapsed();
        }
        const QElapsedTimer& returned = *answered_.back().returned;
        return returned.isValid() ? returned.elapsed() : 0;
    }

    // Fails and closes the last window answered when it is still open `patience` after its answer returned.
    bool close_left_open() {
        if (answered_.empty()) {
            return false;
        }
        const Answered& last = answered_.back();
        if (last.window == nullptr || !last.window->isVisible() || !last.returned->isValid() ||
            last.returned->elapsed() <= patience.count()) {
            return false;
        }
        fail("the answer left the " + window_name(*last.window, last.window->windowTitle()) + " open for " +
             std::to_string(last.returned->elapsed()) + " ms after it ran; closing it");
        close_modal(*last.window);
        last.returned->restart();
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
    // A window answered, and the time since its answer returned, once it has.
    struct Answered {
        QPointer<QWidget> window;
        std::shared_ptr<QElapsedTimer> returned;
    };

    QPointer<QWidget> already_shown_;
    std::vector<Answered> answered_;
    QElapsedTimer made_;
    QTimer timer_;
    bool failed_ = false;

    // The answers alive now, for the guard to tell a window that an answer covers.
    static inline std::vector<const ModalAnswer*> live_;
};

}  // namespace qvx::testing
