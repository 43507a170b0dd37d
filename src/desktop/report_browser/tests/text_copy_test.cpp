/*
 * Checks, with tables of cases, which columns of a line a selection copies and how lines of
 * numbers become tab-separated cells for a spreadsheet.
 */
#include "pgrview/text_copy.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCopy, TakesTheColumnsBetweenTheSelectionsEnds) {
    struct Case {
        int start;
        int end;
        int first;
        int last;
        bool whole;
    };
    // With 80 columns, no selection (-1) or one starting past the end (85) takes the whole line.
    // Reversed ends are swapped, and -3 to 100 is clamped to 0 to 80 without counting as whole.
    for (const Case& c : {Case{-1, -1, 0, 80, true}, Case{85, 90, 0, 80, true}, Case{5, 12, 5, 12, false},
                          Case{12, 5, 5, 12, false}, Case{-3, 100, 0, 80, false}}) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        const ColumnRange range = copiedColumns(c.start, c.end, 80);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.end, c.last);
        EXPECT_EQ(range.whole, c.whole);
    }
}

TEST(TextCopy, PreparesNumberColumnsForASpreadsheet) {
    struct Case {
        QStringList lines;
        QChar decimal;
        QStringList expected;
    };
    for (const Case& c : {
             // A single line keeps the blank after its label; two lines of like shape get a tab
             // there too.
             Case{{"Load 1.5 2.5 3.5"}, QLatin1Char(','), {"Load 1,5\t2,5\t3,5"}},
             Case{{"Load 1.5 2.5 3.5"}, QLatin1Char('.'), {"Load 1.5\t2.5\t3.5"}},
             Case{{"Load 1.5 2.5 3.5", "Case 1.0 2.0 3.0"}, QLatin1Char(','),
                  {"Load\t1,5\t2,5\t3,5", "Case\t1,0\t2,0\t3,0"}},
             Case{{"Version 1.2.3 of it"}, QLatin1Char(','), {"Version 1,2.3 of it"}},
             Case{{QString(4096, QLatin1Char('x')), "1.5 2"}, QLatin1Char(','), {QString(4096, QLatin1Char('x')), "1.5 2"}},
         }) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).left(60).toStdString());
        EXPECT_EQ(spreadsheetLines(c.lines, c.decimal), c.expected);
    }
}

}  // namespace
