#pragma once
// How every Qt test program runs its cases, whatever application object its main made.

namespace qvx::testing {

/// Runs the cases of a test program whose QApplication (or other application object) is made, with
/// GoogleTest's switches taken from `argc` and `argv`, and gives the program's exit status. Each case with a
/// QApplication runs under a `ModalGuard` (modal_guard.h), whose bound QVX_TEST_MODAL_BOUND_MS sets, in
/// milliseconds, for a test of the guard itself, and every case under the case watchdog (case_watchdog.h).
int run_qt_tests(int& argc, char** argv);

}  // namespace qvx::testing
