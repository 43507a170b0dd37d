/*
 * Runs the registered GoogleTest cases while one QVX_QT_Application exists, as Qt widgets need
 * one.
 */
#include <gtest/gtest.h>
#include <qvx/qt/application.h>

#include "mesa_driver.h"

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    QVX_QT_Application application("Dialog Test", argc, argv, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
