#pragma once
// The processes a test program started, ended with it. A child inherits the program's output, which the test
// runner reads to its end: one that outlives a program ended early (an X server, a host program, a script)
// would hold the runner until its time-out, and that would be all the run said.

namespace qvx::testing {

/// Keeps the processes that a child leaves behind as it ends (a script that starts a server in the background and
/// returns) descendants of this process, as the system would otherwise hand them to the first process, where
/// end_child_processes no longer finds them. Once such a process ends, it stays listed until this one ends.
void keep_left_processes() noexcept;

/// Kills, with SIGKILL, every process that descends from this one and still runs.
void end_child_processes() noexcept;

}  // namespace qvx::testing
