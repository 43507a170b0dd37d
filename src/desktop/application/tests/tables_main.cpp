/*
 * Runs the Qt tests while one application object lives, and exits with their result.
 */
#include <gtest/gtest.h>
#include <qvx/qt/application.h>

#include "mesa_driver.h"
#include "qt_tests.h"

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    QVX_QT_Application application("Tables Test", argc, argv, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
