/*
 * Starts one QApplication before GoogleTest runs, so tests can use widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "mesa_driver.h"

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
