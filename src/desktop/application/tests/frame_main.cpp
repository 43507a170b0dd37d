// The frame's tests run in one application object of the library, as a program's windows do.

#include <qvx/qt/application.h>

#include <gtest/gtest.h>

#include "mesa_driver.h"

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    ::testing::InitGoogleTest(&argc, argv);
    QVX_QT_Application application("Frame Test", argc, argv, 0);
    return RUN_ALL_TESTS();
}
