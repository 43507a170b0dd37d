#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/table_widget.h>
#include <test_child.h>
#include <unistd.h>

#include <QApplication>
#include <string>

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

// A stored size that no text can be drawn in, from a hand-edited or damaged settings file, is no choice: the tables
// keep their font. Each size is read by a program of its own.
TEST(TableWidget, KeepTheirFontWhereTheStoredSmallFontIsNoDrawableSize) {
    if (const auto child = qvx::testing::child_arguments()) {
        QVX_QT_ApplicationInterface::setGeneralSettings("Konfiguration", "UseSmallFont", std::stoi(child->at(0)));
        const QVX_QT_TableWidget table(1, 1, nullptr, "t");
        ::_exit(table.font().pointSize() == QApplication::font().pointSize() ? 0 : 1);
    }
    for (const int size : {10001, 100000, 2147483647}) {
        SCOPED_TRACE(size);
        const pid_t child = qvx::testing::start_child({std::to_string(size)});
        ASSERT_GT(child, 0);
        EXPECT_EQ(qvx::testing::exit_code_of(child, "a table"), 0) << "the table took the stored size";
    }
}

int main(int argc, char** argv) {
    QVX_QT_Application application("Table Font Test", argc, argv, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
