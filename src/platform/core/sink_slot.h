#pragma once

#include <mutex>
#include <utility>

namespace qvx::q {

/// A process-wide, replaceable output: a program or a test puts in its own sink, an empty one restores the
/// default.
template <class Sink>
class SinkSlot {
  public:
    explicit SinkSlot(Sink fallback) : fallback_(fallback), sink_(std::move(fallback)) {}

    /// Installs `sink` and answers the one it replaces.
    Sink replace(Sink sink) {
        const std::lock_guard lock(mutex_);
        Sink previous = std::move(sink_);
        sink_ = sink ? std::move(sink) : fallback_;
        return previous;
    }

    /// A copy of the sink, to call without holding the lock (a sink may itself report).
    Sink get() const {
        const std::lock_guard lock(mutex_);
        return sink_;
    }

  private:
    mutable std::mutex mutex_;
    Sink fallback_;
    Sink sink_;
};

}  // namespace qvx::q
