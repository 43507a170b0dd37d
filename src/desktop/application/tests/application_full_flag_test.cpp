// The application built with the `full` flag, which derived applications such as a bridge to another
// toolkit use.

#include <gtest/gtest.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/settings.h>

#include "qt_tests.h"
#include "tests/counting_application.h"

namespace {

CountingApplication& application() {
    return *static_cast<CountingApplication*>(QCoreApplication::instance());
}

TEST(ApplicationWithFullFlag, StartsInFullButFiltersNoNativeEvents) {
    EXPECT_FALSE(CountingApplication::dispatch_native_event());
    EXPECT_EQ(application().filtered, 0);
    EXPECT_TRUE(QVX_QT_Application::getMapKommaToPunkt());
    EXPECT_EQ(QApplication::windowIcon().pixmap(16).toImage(), qvx_qt_icon(0, 16).pixmap(16).toImage());
    ASSERT_NE(application().getAppSettings(), nullptr);
    EXPECT_TRUE(application().getAppSettings()->fileName().endsWith("/Bridge Tool.ini"));
}

}  // namespace

int main(int argc, char** argv) {
    CountingApplication application("Bridge Tool", argc, argv, /*full=*/true, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
