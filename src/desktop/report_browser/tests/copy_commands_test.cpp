// The window's copy commands on a real text page: what lands on the clipboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <algorithm>

#include "qvx/qt/action.h"
#include "report_window_harness.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;

bool writeTableWithAnEmptyLine(const QString& path) {
    return writeTextLinesReport(path.toStdString(), {"Load 1.5 2.5", "", "Case 3.5 4.5"});
}

// A copy of a selection puts its lines on the clipboard, also where they are all empty: pasting then gives what was
// selected, not what was copied before. For a spreadsheet, a number seen makes every later word a number (the
// blanks after "Load" and "Case" become tabs).
TEST(CopyCommands, PutTheSelectedLinesOnTheClipboardEvenWhereTheyAreEmpty) {
    ShownReportWindow report;
    ASSERT_TRUE(report.open("copies.rpq", writeTableWithAnEmptyLine));
    RpqView& view = *report.view;
    const auto& lines = view.pageLines(1);
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const RpqPageLine& line) { return line.text.contains(QLatin1String("Load")); });
    ASSERT_NE(first, lines.end());
    const int empty = static_cast<int>(first - lines.begin()) + 1;
    ASSERT_EQ(view.pageLines(1)[empty].text, QString()) << "the empty line follows";
    struct Case {
        QVX_QT_Action* command;
        int from;
        int to;
        const char* copied;
    };
    for (const Case& c : {Case{PgrView::actionEditCopy, empty - 1, empty - 1, "Load 1.5 2.5"},
                          Case{PgrView::actionEditCopy, empty, empty, ""},
                          Case{PgrView::actionExcelCopy, empty, empty, ""},
                          Case{PgrView::actionExcelCopy, empty - 1, empty + 1, "Load\t1.5\t2.5\n\nCase\t3.5\t4.5"}}) {
        SCOPED_TRACE(c.copied);
        QApplication::clipboard()->setText(QStringLiteral("copied before"));
        view.setSelection({1, c.from, -1, true}, {1, c.to, -1, true}, 3);
        c.command->trigger();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.copied);
    }
}

}  // namespace
