#include <QApplication>
#include <QtGlobal>

#include "mesa_driver.h"
#include "qt_tests.h"

// The main of the Qt test programs that need nothing but a QApplication.
int main(int argc, char** argv) {
    // Windows on an X display load the OpenGL driver (see mesa_driver.h); those of the offscreen platform never do.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") {
        qvx::testing::keep_mesa_driver_loaded();
    }
    QApplication application(argc, argv);
    return qvx::testing::run_qt_tests(argc, argv);
}
