#include <case_watchdog.h>
#include <gmock/gmock.h>

// The main of every test program that brings none of its own: GoogleTest's and GoogleMock's switches, and a
// watchdog over each case.
int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
