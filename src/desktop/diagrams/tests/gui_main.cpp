/*
 * Runs the GoogleTest cases while a QGuiApplication lives, which QPixmap and font measuring need.
 */
#include <case_watchdog.h>
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
