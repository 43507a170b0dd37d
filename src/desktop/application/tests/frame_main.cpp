// The frame's tests run in one application object of the library, as a program's windows do.

#include <qvx/qt/application.h>

#include <gtest/gtest.h>

#include "mesa_driver.h"
#include "qt_tests.h"

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    QVX_QT_Application application("Frame Test", argc, argv, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
