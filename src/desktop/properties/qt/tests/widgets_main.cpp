#include <gtest/gtest.h>

#include <QApplication>

#include "mesa_driver.h"

namespace {

// Any warning Qt reports while a test runs fails that test.
void fail_on_warnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ADD_FAILURE() << "Qt reported: " << message.toStdString();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    QApplication application(argc, argv);
    qInstallMessageHandler(fail_on_warnings);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
