#pragma once
// Writing into a pipe or connection whose other end has gone.

namespace qvx::os {

/// Makes a write into a pipe, named pipe or socket whose reader has gone fail with "Broken pipe" (EPIPE)
/// instead of ending the process: the signal the system sends for it is ignored from then on, process-wide.
/// Called before the first such write; further calls do nothing.
void ignore_broken_pipe();

}  // namespace qvx::os
