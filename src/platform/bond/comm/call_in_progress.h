#pragma once
// The call that a server's method serves on this thread, for call_abandoned().

#include <atomic>
#include <chrono>

namespace bond::comm {

/// While it lives, call_abandoned() on this thread looks at the connection `socket` and the server's
/// `stopping`.
class CallInProgress {
  public:
    CallInProgress(int socket, const std::atomic<bool>& stopping) noexcept;
    ~CallInProgress();
    CallInProgress(const CallInProgress&) = delete;
    CallInProgress& operator=(const CallInProgress&) = delete;

    bool abandoned() noexcept;

  private:
    bool peer_left() const noexcept;

    int socket_;
    const std::atomic<bool>& stopping_;
    std::chrono::steady_clock::time_point next_look_;
    bool peer_left_ = false;
    CallInProgress* outer_;
};

}  // namespace bond::comm
