/*
 * Checks a view that stands on a result table and, once columns are added to it, shows just the
 * lines that hold their extremes. The tests fill a table, lay a view over it by pointer, add the
 * columns to search and compare the view's lines, translated back to table lines, and in part its
 * label texts. The expected lists fix the order as well as the choice: entries in the order they
 * were added, smallest before largest, ties to the earlier table line. A grouping column repeats
 * the search within each group. Undefined cells, written as -99999 in the test data, take no part.
 */
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <qvx/q/testkit/fresh_process.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cell_table.h"
#include "qvx/dbo/result_mami.h"

namespace {

using qvx::dbo::test::CellTable;
using qvx::dbo::test::column_id;
using ::testing::ElementsAre;

// Lists the table line behind each view line, in view order, so a comparison with ElementsAre also
// catches a wrong order. A table line that is an extreme twice appears twice.
std::vector<int> reference_lines(QVX_DBO_Result& view) {
    std::vector<int> lines;
    const int count = view.sizeLines();
    for (int line = 0; line < count; ++line) {
        lines.push_back(view.lineToRef(line));
    }
    return lines;
}

// Finds the view's label column by its item name among the output columns, then reads its text for
// each line. Without such a column label stays -1, the loop does not start and the result is
// empty.
std::vector<std::string> labels(QVX_DBO_ResultMami& view) {
    std::vector<std::string> texts;
    const int count = view.sizeLines();
    const int outputs = view.initOutput();
    int label = -1;
    for (int index = 0; index < outputs; ++index) {
        if (view.getOutputProp(index)->getItemId().getItemName() == "__extr") {
            label = index;
        }
    }
    for (int line = 0; line < count && label >= 0; ++line) {
        char text[64];
        view.getValueText(text, sizeof text, line, label);
        texts.emplace_back(text);
    }
    return texts;
}

/// A table of value column "r.v" named N, and a group column "r.g" when groups are given.
void fill(CellTable& table, const std::vector<float>& values, const std::vector<int>& groups = {}) {
    // Works on a copy of the column's properties; the new short name reaches the table only
    // through setProp. The labels, such as "max N", are built from this name.
    QVX_DBO_ColumnProp named(table.add_column("r.v", -3));
    named.setShortNameDef("N");
    table.setProp(named);
    table.add_column("r.g", 0);
    // The column r.g exists in either case and holds 0 on every line when no groups are given.
    // Otherwise groups needs at least as many entries as values, since it is indexed without a
    // check. The comparison with -99999.0f is exact, which works because a float represents that
    // number without rounding.
    for (std::size_t line = 0; line < values.size(); ++line) {
        table.add_line({values[line] == -99999.0f ? dboReadVal::undefined() : dboReadVal::of_real(values[line]),
                        dboReadVal::of_integer(groups.empty() ? 0 : groups[line])});
    }
}

TEST(ExtremeValueView, SmallestThenLargestWithTheirLabels) {
    CellTable table;
    fill(table, {3.0f, -7.0f, 5.0f, 5.0f});
    QVX_DBO_ResultMami view(&table);
    EXPECT_EQ(view.sizeLines(), 4);
    EXPECT_FALSE(view.isMamiActive());
    EXPECT_EQ(view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest | QVX_DBO_ResultMami::smallest, 1), 0);
    EXPECT_THAT(reference_lines(view), ElementsAre(1, 2));  // the tie at line 3 loses to line 2
    EXPECT_THAT(labels(view), ElementsAre("min N", "max N"));
    EXPECT_TRUE(view.isMamiActive());
    EXPECT_EQ(view.lineFromRef(0), -1);
    EXPECT_EQ(view.lineFromRef(2), 1);
    EXPECT_EQ(view.lineFromRef(4), -1);

    // A repeated request answers 3, the same column and kind with another count -1, and an unknown
    // column 2. None of them adds an entry, as the count returned by clearColumn shows.
    EXPECT_EQ(view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest, 1), 3);
    EXPECT_EQ(view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest, 2), -1);
    EXPECT_EQ(view.addColumn(column_id("r.none"), QVX_DBO_ResultMami::largest, 1), 2);
    EXPECT_EQ(view.clearColumn(-1), 3);  // two entries and the label column
    // Without entries the view lets all lines of the table through again, as it did before the
    // first addColumn.
    EXPECT_EQ(view.sizeLines(), 4);
}

TEST(ExtremeValueView, TheUndefinedIntegerAmongTextWordsIsNoExtreme) {
    for (const int dim : {-20, -21}) {
        SCOPED_TRACE(dim);
        CellTable table;
        table.add_column("r.k", dim);
        for (const int key : {4, -99999, 9, -99999}) {
            table.add_line({dboReadVal::of_integer(key)});
        }
        QVX_DBO_ResultMami view(&table);
        view.addColumn(column_id("r.k"), QVX_DBO_ResultMami::largest | QVX_DBO_ResultMami::smallest, 1);
        EXPECT_THAT(reference_lines(view), ElementsAre(0, 2));
    }
}

TEST(ExtremeValueView, MagnitudesAndSeveralLines) {
    CellTable table;
    fill(table, {3.0f, -7.0f, 5.0f, 5.0f});
    QVX_DBO_ResultMami magnitudes(&table);
    magnitudes.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest_magnitude | QVX_DBO_ResultMami::smallest_magnitude, 1);
    EXPECT_THAT(reference_lines(magnitudes), ElementsAre(0, 1));
    EXPECT_THAT(labels(magnitudes), ElementsAre("|min| N", "|max| N"));

    QVX_DBO_ResultMami two(&table);
    two.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest, 2);
    EXPECT_THAT(reference_lines(two), ElementsAre(2, 3));
    // The number in a label counts from zero and is left out for the first place, so the second
    // largest value reads "max(1)".
    EXPECT_THAT(labels(two), ElementsAre("max N", "max(1) N"));
    EXPECT_EQ(two.clearColumn(0), 2);  // the entry and the label column
}

TEST(ExtremeValueView, TheLowestIntegerHasTheGreatestMagnitude) {
    CellTable table;
    table.add_column("r.i", 0);
    for (const int value : {3, INT32_MIN, -5, INT32_MAX}) {
        table.add_line({dboReadVal::of_integer(value)});
    }
    QVX_DBO_ResultMami view(&table);
    view.addColumn(column_id("r.i"), QVX_DBO_ResultMami::largest_magnitude | QVX_DBO_ResultMami::smallest_magnitude, 1);
    EXPECT_THAT(reference_lines(view), ElementsAre(0, 1));
}

TEST(ExtremeValueView, TheLowestIntegerOutranksTheLargestMagnitudesAfterThem) {
    // Its magnitude, 2^31, lies one beyond that of the largest integer; the undefined values take no part.
    constexpr int lowest = INT32_MIN;
    constexpr int largest = INT32_MAX;
    const struct {
        std::vector<int> values;
        int count;
        std::vector<int> lines;  // the greatest magnitudes, greatest first
    } cases[] = {
        {{largest, lowest}, 1, {1}},
        {{-largest, lowest + 1, lowest}, 1, {2}},
        {{largest, -largest, lowest, 0}, 3, {2, 0, 1}},
        {{-99999, largest, lowest, -99999}, 2, {2, 1}},
    };
    for (const auto& [values, count, lines] : cases) {
        SCOPED_TRACE(::testing::PrintToString(values));
        CellTable table;
        table.add_column("r.i", 0);
        for (const int value : values) {
            table.add_line({dboReadVal::of_integer(value)});
        }
        // Adds an undefined cell behind the listed values. Its line number equals values.size()
        // and must not turn up in the result.
        table.add_line({dboReadVal::undefined()});
        QVX_DBO_ResultMami view(&table);
        view.addColumn(column_id("r.i"), QVX_DBO_ResultMami::largest_magnitude, count);
        EXPECT_EQ(reference_lines(view), lines);
    }
}

/// A text cell of up to four characters.
dboReadVal word(const char* text) {
    // Starts from four blanks and copies the characters without their terminating zero, so "c"
    // becomes "c" followed by three blanks. Shorter texts are thus padded alike and compare by
    // their characters.
    dboReadVal cell = dboReadVal::of_integer(0x20202020);
    std::memcpy(cell.words, text, std::strlen(text));
    return cell;
}

TEST(ExtremeValueView, TextsAndMagnitudesBesideValuesOfOneColumn) {
    CellTable table;
    table.add_column("r.t", -22);
    table.add_column("r.v", -3);
    const char* texts[] = {"bc", "ad", "ab", "c", "bc"};
    const float values[] = {3.0f, -7.0f, 5.0f, -99999.0f, 1.0f};
    for (int line = 0; line < 5; ++line) {
        table.add_line({word(texts[line]), dboReadVal::of_real(values[line])});
    }
    QVX_DBO_ResultMami view(&table);
    // The smallest and largest text share one read of the column, as do the value's pair below.
    view.addColumn(column_id("r.t"), QVX_DBO_ResultMami::largest | QVX_DBO_ResultMami::smallest, 2);
    view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest | QVX_DBO_ResultMami::largest_magnitude, 1);
    EXPECT_THAT(reference_lines(view), ElementsAre(2, 1, 3, 0, 2, 1));
}

TEST(ExtremeValueView, PerGroupWithoutUndefinedCells) {
    CellTable table;
    fill(table, {3.0f, 4.0f, 6.0f, 5.0f, -99999.0f, 1.0f, 2.0f}, {1, 1, 2, 2, 3, 4, 4});
    QVX_DBO_ResultMami view(&table);
    EXPECT_EQ(view.addColRef(column_id("r.g"), 0.5f), 0);
    // Naming the same column again answers -1 but still replaces the stored number: getColRef
    // below finds one grouping column with 1.5. Groups 1 and 2 stay apart with that number.
    EXPECT_EQ(view.addColRef(column_id("r.g"), 1.5f), -1);
    view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest, 2);
    // Group 3 holds only an undefined cell and shows no line; the rank starts again in each group.
    EXPECT_THAT(reference_lines(view), ElementsAre(1, 0, 2, 3, 6, 5));
    EXPECT_THAT(labels(view), ElementsAre("max N", "max(1) N", "max N", "max(1) N", "max N", "max(1) N"));
    float stored = 0.0f;
    EXPECT_EQ(view.getColRef(0, nullptr, &stored), 1);
    EXPECT_EQ(stored, 1.5f);
}

TEST(ExtremeValueView, ReadsNewPropertiesAfterTheOverridesBelowChange) {
    CellTable table;
    fill(table, {1.0f, 2.0f});
    // Three layers, each reading the one below through a pointer: the table, the overrides, the
    // view. Declared in this order, the view is destroyed first and the table last.
    QVX_DBO_ResultProp properties(&table);
    QVX_DBO_ColumnProp renamed(*table.getProp(column_id("r.v")));
    renamed.setShortNameDef("first");
    properties.setProp(renamed);
    QVX_DBO_ResultMami view(&properties);
    view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest, 1);
    EXPECT_THAT(labels(view), ElementsAre("max first"));
    // Afterwards there is again one override for the same column, and only its name differs. The
    // view is not told of the change and gets no new addColumn, so it has to notice by itself that
    // its label text is out of date.
    properties.clearProp();
    renamed.setShortNameDef("second");
    properties.setProp(renamed);
    EXPECT_THAT(labels(view), ElementsAre("max second"));
}

TEST(ExtremeValueView, LabelOfARemovedEntryIsEmptyUntilTheNextComputation) {
    CellTable table;
    fill(table, {3.0f, -7.0f});
    QVX_DBO_ResultMami view(&table);
    view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest | QVX_DBO_ResultMami::smallest, 1);
    ASSERT_EQ(view.sizeLines(), 2);
    strcColumnId labelId = column_id("r.__extr");
    // The label column belongs to the view, not to the table, so the id has to name the view as
    // its result before getProp is asked for it.
    labelId.result = &view;
    ASSERT_NE(view.getProp(labelId), nullptr);
    // A copy, because clearColumn below removes the label column while the text is still asked for
    // with these properties.
    const QVX_DBO_ColumnProp label(*view.getProp(labelId));
    char text[64];
    view.getValueText(text, sizeof text, 1, label);
    EXPECT_STREQ(text, "max N");
    EXPECT_EQ(view.clearColumn(-1), 3);
    view.getValueText(text, sizeof text, 1, label);  // a table may repaint before it asks for the lines again
    EXPECT_STREQ(text, "");
}

TEST(ExtremeValueView, NaNGroupKeysKeepEveryGroupWhole) {
    CellTable table;
    table.add_column("r.v", -3);
    table.add_column("r.f", -3);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> group(0, 40);
    for (int line = 0; line < 400; ++line) {
        // Key 0 becomes NaN, which compares false with everything, itself included. A plain
        // less-than on such keys gives no consistent order, and a sort by it could tear groups
        // apart. The test counts on 400 draws reaching all 41 keys, with the NaN cells forming one
        // group.
        const int key = group(random);
        table.add_line({dboReadVal::of_real(static_cast<float>(line % 13)),
                        dboReadVal::of_real(key == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(key))});
    }
    QVX_DBO_ResultMami view(&table);
    view.addColRef(column_id("r.f"), 0.0f);
    view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest, 1);
    const int lines = view.sizeLines();
    EXPECT_EQ(lines, 41);
    for (int line = 0; line < lines; ++line) {
        // The way from view line to table line and back must end at the start, which holds only if
        // no table line is shown twice.
        EXPECT_EQ(view.lineFromRef(view.lineToRef(line)), line);
    }
}

TEST(ExtremeValueView, GroupMaximaAsRowNumberOverPartitions) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t (v REAL, g INTEGER); BEGIN", nullptr, nullptr, nullptr);
    CellTable table;
    std::vector<float> values;
    std::vector<int> groups;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> quarter(-20, 20);
    std::uniform_int_distribution<int> group(0, 12);
    std::uniform_int_distribution<int> chance(0, 9);
    for (int line = 0; line < 1000; ++line) {
        const bool undefined = chance(random) == 0;
        // Quarters from -5 to 5 are exact in float and in the six decimals of std::to_string, so
        // SQLite compares the same numbers as the view. With 41 possible values on 1000 lines,
        // ties are frequent and the tie rule is tested too.
        values.push_back(undefined ? -99999.0f : static_cast<float>(quarter(random)) / 4.0f);
        groups.push_back(group(random));
        const std::string insert = "INSERT INTO t VALUES (" + (undefined ? std::string("NULL") : std::to_string(values.back())) +
                                   "," + std::to_string(groups.back()) + ")";
        sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    fill(table, values, groups);
    QVX_DBO_ResultMami view(&table);
    view.addColRef(column_id("r.g"), 0.0f);
    view.addColumn(column_id("r.v"), QVX_DBO_ResultMami::largest, 1);

    sqlite3_stmt* statement = nullptr;
    // The rowids of a new table count from 1, hence rowid - 1 for the table line. Ordering by
    // rowid after v gives a tie to the earlier line, the NULL condition leaves out undefined
    // cells, and the outer ORDER BY g matches the view's order of groups.
    sqlite3_prepare_v2(db,
                       "SELECT id FROM (SELECT rowid - 1 AS id, g, ROW_NUMBER() OVER (PARTITION BY g ORDER BY v DESC, rowid)"
                       " AS rank FROM t WHERE v IS NOT NULL) WHERE rank = 1 ORDER BY g",
                       -1, &statement, nullptr);
    std::vector<int> expected;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        expected.push_back(sqlite3_column_int(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(reference_lines(view), expected);
}

}  // namespace
