#pragma once

namespace qvx::bench {

/// Keeps this thread, and every thread and process that it starts from now on, on the one processor that it runs
/// on now. On a virtual machine the same work can run half as long again on one processor as on another, for
/// seconds on end, as that processor's share of the host's caches comes and goes: the two sides of a comparison
/// that run in two processes, each where the system puts it, then each meet a state of their own. On one
/// processor a server and the program that compares its calls with work of its own meet the same state in every
/// round. Their threads take turns there, and the work clock counts each thread's turns as its work, so a side that
/// spreads its work over threads is charged all of its processor time. Where the system refuses, says so on the
/// error output and leaves the process as it was.
void keep_to_one_processor();

}  // namespace qvx::bench
