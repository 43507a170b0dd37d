#pragma once

// The developer tests of the geometry routines, run on the geometry of the current database.
//
// The test number is the core library's option group 19, bits 1 to 256 combined; numbers 5 to 11, 21, 31 to
// 36 and 99 select a test, any other runs nothing. The tests write what they find as trace lines (the core
// library's line output), the variable-store test to standard output; a failure is an "ERROR: " line, never a
// result. Tests 9 and 10 rebuild the axes they walk.

#include <array>

namespace qvx::geo {

/// The option group that holds the test number.
inline constexpr int self_test_option_group = 19;

/// The test number set in the core library's options.
int self_test_number();

/// Whether `number` selects a test.
bool is_self_test(int number);

/// Runs the test of `self_test_number` on the current database's slot.
void QDB_GEO_TEST();

}  // namespace qvx::geo
