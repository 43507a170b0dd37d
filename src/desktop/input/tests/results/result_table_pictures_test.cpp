// The result table over a real result, looked at as a user meets it on a display.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/q/testkit/fresh_process.h>

#include <QDir>
#include <QHeaderView>
#include <QTest>

#include "qvx/h/dbo_zpd_table.h"
#include "result_table_support.h"

// Clicks a title to sort the shown table, selects a block of cells and saves a picture, whose
// content is not compared with anything.
TEST(ResultTablePictures, CantileverForcesSortedByTheMoment) {
    qvx::q::testkit::FreshProcess process;
    CantileverFile cantilever({.loadcases = 2});
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 1);
    ASSERT_EQ(table.rowCount(), 16);
    table.resize(580, 330);
    table.show();
    ASSERT_TRUE(qvx::testing::exposed(&table));
    // Counted from 0, column 4 is the bending moment, after load case, beam, station and normal
    // force.
    click_title(table, 4);
    ASSERT_EQ(column_texts(table, 4).first(), "-80.00");
    table.clearSelection();
    // Top, left, bottom, right: rows 2 to 3 in columns 1 to 2, four cells.
    table.setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 2), true);
    QTest::qWait(50);
    // Saving a pixmap creates no folders.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    EXPECT_TRUE(table.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/result-table-cantilever.png")));
}
