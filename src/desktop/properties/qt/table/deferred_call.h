#pragma once
// Runs a function once after the current turn of the event loop, however often it was asked for during it.

#include <QObject>
#include <QTimer>
#include <functional>

namespace qvx::properties::detail {

class DeferredCall {
  public:
    /// `owner` must outlive this object; the function runs only while the owner exists.
    DeferredCall(QObject* owner, std::function<void()> function) : owner_(owner), function_(std::move(function)) {}

    void request() {
        if (pending_) {
            return;
        }
        pending_ = true;
        QTimer::singleShot(0, owner_, [this] {
            pending_ = false;
            function_();
        });
    }

  private:
    QObject* owner_;
    std::function<void()> function_;
    bool pending_ = false;
};

}  // namespace qvx::properties::detail
