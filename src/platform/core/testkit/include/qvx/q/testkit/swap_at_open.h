#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace qvx::q::testkit {

/// Another program that, as the file `watched` (one there already, or one made later) is opened the `nth` time after
/// it began to watch, stops the program it is given, puts the entry `replacement` (made beforehand) in the place of
/// `target` in one rename, and lets the program go on: the entry then changes between two looks of the program at it,
/// at a moment the watched open marks. Where the replacement is a named pipe, it then tells whether the program opened
/// it and waited there for a writer, and lets it go by opening the pipe for writing.
class SwapAtOpen {
  public:
    /// What the watching program ended with.
    enum Ending { swapped = 0, never_opened = 1, waited_on_the_pipe = 2, failed = 3 };

    SwapAtOpen(const std::string& watched, int nth, const std::string& replacement, const std::string& target);
    ~SwapAtOpen();
    SwapAtOpen(const SwapAtOpen&) = delete;
    SwapAtOpen& operator=(const SwapAtOpen&) = delete;

    /// Whether it watches.
    bool watching() const { return watcher_ > 0; }

    /// Swaps as the program `program` opens the watched file, within `patience`; afterwards, for `grace`, looks
    /// whether `program` waits on the pipe put in place.
    void swap_for(pid_t program, std::chrono::milliseconds patience, std::chrono::milliseconds grace);

    /// How it ended, once it has.
    Ending ended();

  private:
    int nth_;
    pid_t watcher_ = -1;
    int told_ = -1;
    int ending_ = -1;
};

}  // namespace qvx::q::testkit
