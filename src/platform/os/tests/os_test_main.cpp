/*
 * Starts the one test program in two roles: with --child first it runs a helper task, otherwise it
 * runs the tests.
 */
#include <case_watchdog.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "child_helpers.h"

// The child role returns before gmock reads the arguments, so a task gets them as they were
// passed.
int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--child") {
        return qvx::os::testing::run_child_task(std::vector<std::string>(argv + 2, argv + argc));
    }
    ::testing::InitGoogleMock(&argc, argv);
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
