#pragma once
// Where every thread of this program stands, for a report on a test that hangs: each thread is asked by a
// signal to unwind its own stack, and the frames are named by addr2line from the programs' and libraries' line
// tables and symbols. No thread is traced.

#include <cstdio>

namespace qvx::testing {

/// Readies this program for `write_thread_stacks`: installs the handler of the signal that asks a thread for its
/// stack. Call it once, early, before any thread could stand in a call that the handler would need.
void prepare_thread_stacks();

/// Writes to `out`, for each thread of this program but the calling one, the main thread first: its id and name,
/// its state and the kernel call it waits in, and its stack, a frame a line, with the function, source line and
/// library of each where they can be found. A thread that does not answer within a second (one that blocks the
/// signal) is given without its stack.
void write_thread_stacks(std::FILE* out);

}  // namespace qvx::testing
