#pragma once
// The processes a test program started, ended with it. A child inherits the program's output, which the test
// runner reads to its end: one that outlives a program ended early (an X server, a host program, a script)
// would hold the runner until its time-out, and that would be all the run said.

namespace qvx::testing {

/// Kills, with SIGKILL, every process that descends from this one and still runs.
void end_child_processes() noexcept;

}  // namespace qvx::testing
