#pragma once
// Waits of the tests that drive windows, web pages and processes. Every wait has a bound and, when it gives
// up, says what it waited for, so that a test on a busy machine fails with a reason instead of hanging
// until the test runner's time-out.

#include <gtest/gtest.h>
#include <watchdog.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <functional>
#include <string>

namespace qvx::testing {

using namespace std::chrono_literals;

/// How often a wait looks at its condition while no event comes: for conditions that change outside this
/// thread's event loop, such as another process's state.
constexpr std::chrono::milliseconds idle_check_interval = 10ms;

/// Runs the event loop until `condition` holds, deleting the objects left to a later deletion as it goes;
/// fails, naming `what`, once `bound` has passed.
///
/// The condition is asked after every round of events. The loop never sleeps while events come: a web page
/// does its work in many small steps that each take a round of this thread's events, and a fixed pause
/// between rounds would pace the page at one step a pause.
inline ::testing::AssertionResult wait_for(const std::string& what, const std::function<bool()>& condition,
                                           std::chrono::milliseconds bound = patience) {
    const Waiting waiting(what);
    QElapsedTimer clock;
    clock.start();
    QTimer wake_up;
    wake_up.start(idle_check_interval);
    while (!condition()) {
        if (clock.elapsed() >= bound.count()) {
            return ::testing::AssertionFailure() << "gave up after " << clock.elapsed() << " ms waiting for " << what;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return ::testing::AssertionSuccess();
}

/// How a window is named when a wait on it gives up: its class, its object name and its title.
inline std::string window_name(const QObject& window, const QString& title) {
    std::string name = window.metaObject()->className();
    if (!window.objectName().isEmpty()) {
        name += " " + window.objectName().toStdString();
    }
    if (!title.isEmpty()) {
        name += " \"" + title.toStdString() + "\"";
    }
    return name;
}

/// The result of a wait on a window that `reached` tells: a failure naming the window and the `state` it did not
/// reach within `bound`.
inline ::testing::AssertionResult window_reached(bool reached, const QObject& window, const QString& title,
                                                 const char* state, std::chrono::milliseconds bound) {
    if (reached) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "gave up after " << bound.count() << " ms waiting for the window "
                                         << window_name(window, title) << " to " << state;
}

/// Waits until the window of `widget` is shown on the screen; fails, naming it, once `bound` has passed.
inline ::testing::AssertionResult exposed(QWidget* widget, std::chrono::milliseconds bound = patience) {
    const Waiting waiting("the window " + window_name(*widget->window(), widget->window()->windowTitle()) +
                          " to show on the screen");
    return window_reached(QTest::qWaitForWindowExposed(widget, static_cast<int>(bound.count())), *widget->window(),
                          widget->window()->windowTitle(), "show on the screen", bound);
}

inline ::testing::AssertionResult exposed(QWindow* window, std::chrono::milliseconds bound = patience) {
    const Waiting waiting("the window " + window_name(*window, window->title()) + " to show on the screen");
    return window_reached(QTest::qWaitForWindowExposed(window, static_cast<int>(bound.count())), *window,
                          window->title(), "show on the screen", bound);
}

/// Waits until the window of `widget` has the keyboard focus; fails, naming it, once `bound` has passed.
inline ::testing::AssertionResult active(QWidget* widget, std::chrono::milliseconds bound = patience) {
    const Waiting waiting("the window " + window_name(*widget->window(), widget->window()->windowTitle()) +
                          " to get the keyboard focus");
    return window_reached(QTest::qWaitForWindowActive(widget, static_cast<int>(bound.count())), *widget->window(),
                          widget->window()->windowTitle(), "get the keyboard focus", bound);
}

/// Shows `window` and gives it the keyboard focus, as a window manager would on a real desktop; fails, naming
/// the window, when it does not show or get the focus within `bound`.
inline ::testing::AssertionResult show_active(QWidget& window, std::chrono::milliseconds bound = patience) {
    window.show();
    if (auto shown = exposed(&window, bound); !shown) {
        return shown;
    }
    // Without a window manager a request for the focus can be lost while the X server is busy; ask again.
    constexpr int one_request_ms = 1000;
    const Waiting waiting("the window " + window_name(window, window.windowTitle()) + " to get the keyboard focus");
    QElapsedTimer clock;
    clock.start();
    do {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        if (QTest::qWaitForWindowActive(&window, one_request_ms)) {
            return ::testing::AssertionSuccess();
        }
    } while (clock.elapsed() < bound.count());
    return window_reached(false, window, window.windowTitle(), "get the keyboard focus",
                          std::chrono::milliseconds(clock.elapsed()));
}

/// Waits until the window of `widget` has the keyboard focus and a widget in it takes the keys: a user's keys
/// reach the program after every change of the focus that the window system made before them. Fails, naming
/// `what`, once `bound` has passed.
inline ::testing::AssertionResult takes_keys(QWidget& widget, const std::string& what,
                                             std::chrono::milliseconds bound = patience) {
    return wait_for(
        what + " to have the keyboard focus",
        [&widget] {
            return QGuiApplication::focusWindow() == widget.window()->windowHandle() && QApplication::focusWidget();
        },
        bound);
}

/// Moves the shown top-level `window` so that its frame's corner is at `at`, and waits until it stays there;
/// fails, naming the window, once `bound` has passed. A move made while a window manager is still framing a
/// window just shown can be taken for the inside of the frame and land off by the frame's width: such a move
/// is made again.
inline ::testing::AssertionResult moved_to(QWidget& window, const QPoint& at,
                                           std::chrono::milliseconds bound = patience) {
    // Long enough for a window manager's answer to a move to have come back.
    constexpr std::chrono::milliseconds settling = 150ms;
    const Waiting waiting("the window " + window_name(window, window.windowTitle()) + " to stay where it was moved");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < bound.count()) {
        window.move(at);
        QElapsedTimer settled;
        settled.start();
        while (window.pos() == at && settled.elapsed() < settling.count()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (window.pos() == at) {
            return ::testing::AssertionSuccess();
        }
    }
    return window_reached(false, window, window.windowTitle(), "stay where it was moved", bound);
}

/// Waits until the signal that `spy` records has come once more; fails, naming `what`, once `bound` has passed.
inline ::testing::AssertionResult signalled(QSignalSpy& spy, const std::string& what,
                                            std::chrono::milliseconds bound = patience) {
    const Waiting waiting(what);
    if (spy.wait(static_cast<int>(bound.count()))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "gave up after " << bound.count() << " ms waiting for " << what;
}

/// Lets the event loop run for `span`, as before a screenshot, so that what was shown has been painted.
inline void let_events_run(std::chrono::milliseconds span) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < span.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

/// Waits for `process` to have started; fails, naming `what`, when it has not within `bound` or cannot start.
inline ::testing::AssertionResult starts(QProcess& process, const std::string& what,
                                         std::chrono::milliseconds bound = patience) {
    const Waiting waiting(what + " to start");
    if (process.waitForStarted(static_cast<int>(bound.count()))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << what << " did not start within " << bound.count()
                                         << " ms: " << process.errorString().toStdString();
}

/// Waits for a started process to end, whatever its status; fails, naming `what`, when it could not start
/// or does not end within `bound`, and then kills it.
inline ::testing::AssertionResult ends(QProcess& process, const std::string& what,
                                       std::chrono::milliseconds bound = patience) {
    const Waiting waiting(what + " to end");
    const bool ended =
        process.state() == QProcess::NotRunning || process.waitForFinished(static_cast<int>(bound.count()));
    if (process.error() == QProcess::FailedToStart) {
        return ::testing::AssertionFailure() << what << " could not start: " << process.errorString().toStdString();
    }
    if (!ended) {
        process.kill();
        process.waitForFinished(static_cast<int>(std::chrono::milliseconds(5s).count()));
        return ::testing::AssertionFailure()
               << "gave up after " << bound.count() << " ms waiting for " << what << " to end";
    }
    return ::testing::AssertionSuccess();
}

/// Waits for a started process to end; fails, naming `what`, when it does not end within `bound` or
/// ends with a status other than 0.
inline ::testing::AssertionResult finishes(QProcess& process, const std::string& what,
                                           std::chrono::milliseconds bound = patience) {
    if (auto ended = ends(process, what, bound); !ended) {
        return ended;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return ::testing::AssertionFailure() << what << " ended with status " << process.exitCode() << ": "
                                             << process.readAllStandardError().toStdString();
    }
    return ::testing::AssertionSuccess();
}

/// Waits until `process` has written a whole line; fails, naming `what`, once `bound` has passed or when
/// the process ends first.
inline ::testing::AssertionResult writes_line(QProcess& process, const std::string& what,
                                              std::chrono::milliseconds bound = patience) {
    const Waiting waiting(what);
    QElapsedTimer clock;
    clock.start();
    while (!process.canReadLine()) {
        const auto left = bound.count() - clock.elapsed();
        if (left <= 0 || !process.waitForReadyRead(static_cast<int>(left))) {
            return ::testing::AssertionFailure() << "gave up after " << clock.elapsed() << " ms waiting for " << what
                                                 << ": " << process.errorString().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qvx::testing
