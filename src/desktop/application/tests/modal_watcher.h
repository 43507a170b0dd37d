#pragma once
// Acts on each modal window that opens while the watcher lives, as a user would, since the code under test
// waits in the window's own event loop.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qvx::testing {

class ModalWatcher {
  public:
    explicit ModalWatcher(std::function<void(QWidget&)> act) : act_(std::move(act)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    /// The number of modal windows acted on.
    int seen() const { return seen_; }

  private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) {
            return;
        }
        last_ = modal;
        ++seen_;
        act_(*modal);
    }

    std::function<void(QWidget&)> act_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int seen_ = 0;
};

}  // namespace qvx::testing
