#pragma once
// The guard of every Qt test program against a modal window that nothing answers. Such a window would keep the
// test waiting in the window's own event loop until the test runner's time-out, which names nothing. The guard
// fails the test instead, naming the window, and closes it, so that the call under test returns and the
// program's other cases still run.

#include <gtest/gtest.h>
#include <watchdog.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace qvx::testing {

/// How long the guard lets a window that no answer covers keep a test waiting. Every wait of a test, and every
/// answer's, has `patience` for its bound, so that a test that is only slow, on a busy machine or under the
/// sanitizers, gives up at its own wait, with its own message, long before the guard could speak; and the guard
/// speaks well within the test runner's time-outs, the shortest of which is two minutes.
constexpr std::chrono::milliseconds modal_bound = 2 * patience;

/// A listener of GoogleTest that watches each case of a program with a QApplication. A modal window or pop-up
/// menu that the case waits in (its event loop runs inside the window's), that no `ModalAnswer` covers, and that
/// stays so for `bound`, fails the case, at the line of its TEST, and is closed. A window that will not close
/// ends the program with a message naming it. Windows that the case shows and goes on driving itself, and those
/// that an answer covers, are not the guard's.
class ModalGuard : public ::testing::EmptyTestEventListener {
  public:
    explicit ModalGuard(std::chrono::milliseconds bound = modal_bound) : bound_(bound) {}

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

  private:
    void look();
    QWidget* waited_in() const;
    void close_waited_in(QWidget& window);
    void end_when_still_open();

    std::chrono::milliseconds bound_;
    const ::testing::TestInfo* test_ = nullptr;
    int loop_level_ = 0;
    std::unique_ptr<QTimer> timer_;
    QPointer<QWidget> window_;
    QElapsedTimer waited_;
    QPointer<QWidget> closed_;
    QElapsedTimer since_closed_;
};

}  // namespace qvx::testing
