#pragma once
// Writing into a pipe or connection whose other end has gone.

#include <signal.h>

namespace qvx::os {

/// Makes a write into a pipe, named pipe or socket whose reader has gone fail with "Broken pipe" (EPIPE)
/// instead of ending the process: the signal the system sends for it is ignored from then on, process-wide.
/// Called before the first such write; further calls do nothing.
void ignore_broken_pipe();

/// While it lives, a write of this thread into a pipe, named pipe or socket whose reader has gone fails with "Broken
/// pipe" (EPIPE) and leaves the process running, without changing how the rest of the program meets that signal: for
/// a library that writes to an output its program may have lost, such as standard error.
class BrokenPipeHeldOff {
  public:
    BrokenPipeHeldOff();
    BrokenPipeHeldOff(const BrokenPipeHeldOff&) = delete;
    BrokenPipeHeldOff& operator=(const BrokenPipeHeldOff&) = delete;
    ~BrokenPipeHeldOff();

  private:
    sigset_t mask_before_;
    bool pending_before_;  // a signal of another write, which stays for the program to meet
};

}  // namespace qvx::os
