#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/table_widget.h>

#include "qt_tests.h"

// The small font of tables is read once per process, so this test has a program of its own.
TEST(TableWidget, TakesTheSmallFontThatTheUserChoseForAllTables) {
    QVX_QT_ApplicationInterface::setGeneralSettings("Konfiguration", "UseSmallFont", 7);
    const QVX_QT_TableWidget table(1, 1, nullptr, "t");
    EXPECT_EQ(table.font().pointSize(), 7);
    EXPECT_EQ(table.horizontalHeader()->font().pointSize(), 7);
    EXPECT_EQ(table.verticalHeader()->font().pointSize(), 7);

    QVX_QT_ApplicationInterface::setGeneralSettings("Konfiguration", "UseSmallFont", 0);
    const QVX_QT_TableWidget later(1, 1, nullptr, "t");
    EXPECT_EQ(later.font().pointSize(), 7) << "the choice holds for the whole run";
}

int main(int argc, char** argv) {
    QVX_QT_Application application("Table Font Test", argc, argv, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
