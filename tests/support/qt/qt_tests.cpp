/*
 * Hooks the modal guard and the case watchdog into GoogleTest's events, then runs the program's
 * cases.
 */
#include "qt_tests.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <chrono>

#include "case_watchdog.h"
#include "modal_guard.h"

namespace qvx::testing {
namespace {

std::chrono::milliseconds guard_bound() {
    bool given = false;
    const int bound_ms = qEnvironmentVariableIntValue("QVX_TEST_MODAL_BOUND_MS", &given);
    // Unset, "abc", "0" and "-5" all leave `modal_bound`; "1000" gives one second.
    return given && bound_ms > 0 ? std::chrono::milliseconds(bound_ms) : modal_bound;
}

}  // namespace

int run_qt_tests(int& argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalGuard(guard_bound()));
    // Appends a listener as well, so it must come before RUN_ALL_TESTS.
    watch_each_case();
    return RUN_ALL_TESTS();
}

}  // namespace qvx::testing
