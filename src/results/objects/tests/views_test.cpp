/*
 * Checks the views that stand between a result table and its readers: extremes, filter, sort and
 * property overrides. A test fills a table, puts one or more views on its address and compares
 * what the views answer with lines and values worked out by hand. Tables are declared before the
 * views that point at them, so they outlive them. The line numbers a view shows differ from those
 * of the table below it, and lineToRef and lineFromRef translate between the two. The last tests
 * fill a random table and an SQLite table with the same values and let SQL queries supply the
 * expected lines.
 */
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <qvx/q/testkit/fresh_process.h>

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cell_table.h"
#include "qvx/dbo/range_filters.h"
#include "qvx/dbo/result_extr.h"
#include "qvx/dbo/result_filter.h"
#include "qvx/dbo/result_sort.h"

namespace {

using qvx::dbo::test::CellTable;
using qvx::dbo::test::column_id;
using ::testing::ElementsAre;

strcItemId item(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

// Lists, in view order, the line of the source behind each line of the view. On the way it checks
// that lineFromRef undoes lineToRef, so a test that compares only the order also covers the
// mapping back. A mismatch there is recorded without ending the loop.
std::vector<int> reference_lines(QVX_DBO_Result& view) {
    std::vector<int> lines;
    const int count = view.sizeLines();
    for (int line = 0; line < count; ++line) {
        lines.push_back(view.lineToRef(line));
        EXPECT_EQ(view.lineFromRef(view.lineToRef(line)), line);
    }
    return lines;
}

/// A table of one float column with the given values; none for an undefined cell.
void fill_floats(CellTable& table, const std::vector<std::optional<float>>& values) {
    table.add_column("r.v", -3);
    for (const auto& value : values) {
        table.add_line({value ? dboReadVal::of_real(*value) : dboReadVal::undefined()});
    }
}

TEST(ExtremesView, GreatestSmallestAndMagnitude) {
    CellTable table;
    fill_floats(table, {3.0f, -7.5f, 7.5f});
    QVX_DBO_ResultExtr extremes(&table);
    const strcColumnId v = column_id("r.v");
    int line = 0;
    EXPECT_EQ(extremes.getMaximum(v, false, &line), 7.5);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(extremes.getMinimum(v, false, &line), -7.5);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(extremes.getAbsMaximum(v, false, &line), 7.5);
    EXPECT_EQ(line, 2);  // a tie keeps the greatest
    // An unknown column answers -99999 for the value and for the line. A known column without a
    // usable cell, as below, gives the same value but line -1, so the line tells the two cases
    // apart.
    EXPECT_EQ(extremes.getMaximum(column_id("r.none"), false, &line), -99999.0);
    EXPECT_EQ(line, -99999);

    CellTable undefined;
    fill_floats(undefined, {std::nullopt, std::nullopt});
    QVX_DBO_ResultExtr none(&undefined);
    EXPECT_EQ(none.getMaximum(v, true, &line), -99999.0);
    EXPECT_EQ(line, -1);
    EXPECT_EQ(none.getMinimum(v, true, &line), -99999.0);
}

TEST(ExtremesView, TextWordsAndUndefinedCellsNeverCount) {
    CellTable table;
    table.add_column("r.w", -20);
    // Read as a number this word would be 1145258561 and win the maximum, so 12 can only come out
    // if text words are left out.
    table.add_line({dboReadVal::of_integer(0x44434241)});  // "ABCD"
    table.add_line({dboReadVal::undefined()});
    table.add_line({dboReadVal::of_integer(12)});
    QVX_DBO_ResultExtr extremes(&table);
    int line = 0;
    EXPECT_EQ(extremes.getMaximum(column_id("r.w"), false, &line), 12.0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(extremes.getMinimum(column_id("r.w"), false, &line), 12.0);
    EXPECT_EQ(line, 2);
}

TEST(ExtremesView, TheUndefinedIntegerAmongTextWordsNeverCounts) {
    // Key columns of text words hold -99999 where a record gives no value, as integer columns do.
    CellTable table;
    table.add_column("r.w", -20);
    table.add_column("r.k", -21);
    const std::pair<int, int> cells[] = {{0x44434241, -99999}, {-99999, 7}, {12, -99999}, {-99999, -3}};
    for (const auto& [word, key] : cells) {
        table.add_line({dboReadVal::of_integer(word), dboReadVal::of_integer(key)});
    }
    QVX_DBO_ResultExtr extremes(&table);
    int line = 0;
    EXPECT_EQ(extremes.getMinimum(column_id("r.w"), false, &line), 12.0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(extremes.getMinimum(column_id("r.k"), false, &line), -3.0);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(extremes.getMaximum(column_id("r.k"), false, &line), 7.0);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(extremes.getAbsMaximum(column_id("r.k"), false, &line), 7.0);
    EXPECT_EQ(line, 1);
}

TEST(ExtremesView, NaNAndTheUndefinedIntegerNeverCount) {
    CellTable table;
    table.add_column("r.v", -3);
    table.add_column("r.i", 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN comes first on purpose: every ordered comparison with NaN is false, so a running maximum
    // that started from it would never be replaced by 3 or 9.
    const std::pair<float, int> cells[] = {{nan, 3}, {3.0f, -99999}, {9.0f, 5}, {nan, -99999}};
    for (const auto& [value, integer] : cells) {
        table.add_line({dboReadVal::of_real(value), dboReadVal::of_integer(integer)});
    }
    QVX_DBO_ResultExtr extremes(&table);
    int line = 0;
    EXPECT_EQ(extremes.getMaximum(column_id("r.v"), false, &line), 9.0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(extremes.getMinimum(column_id("r.v"), false, &line), 3.0);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(extremes.getMinimum(column_id("r.i"), false, &line), 3.0);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(extremes.getAbsMaximum(column_id("r.i"), false, &line), 5.0);
    EXPECT_EQ(line, 2);
}

TEST(ExtremesView, LongestTextAndHeader) {
    qvx::q::testkit::FreshProcess process;
    CellTable table;
    QVX_DBO_ColumnProp named(table.add_column("r.v", -1));
    named.setShortNameDef("a long name");
    // The name is set on a separate property object, so it has to be handed back to the table
    // before the view can see it.
    table.setProp(named);
    table.add_line({dboReadVal::of_real(1.0f)});
    table.add_line({dboReadVal::of_real(-22.5f)});
    QVX_DBO_ResultExtr extremes(&table);
    const strcColumnId v = column_id("r.v");
    int line = 0;
    // "-22.5" has five characters against three for "1.0".
    EXPECT_EQ(extremes.getTextWithMaxLength(v, false, &line), "-22.5");
    EXPECT_EQ(line, 1);
    // With the header included, its 11 characters beat the five of the longest cell, and line -1
    // marks the header as the winner.
    EXPECT_EQ(extremes.getTextWithMaxLength(v, true, &line), "a long name");
    EXPECT_EQ(line, -1);
    EXPECT_EQ(extremes.getMaxTextLength(v, true), 11);

    QVX_DBO_ColumnProp more_decimals(*table.getProp(v));
    more_decimals.setPrec(3);
    table.setProp(more_decimals);  // only the texts are measured again
    // With three decimals the longest text grows to "-22.500", while the minimum of the values
    // stays the same.
    EXPECT_EQ(extremes.getTextWithMaxLength(v, false, &line), "-22.500");
    EXPECT_EQ(extremes.getMinimum(v, false, &line), -22.5);
}

TEST(FilterView, KeepsThePassingLines) {
    CellTable table;
    fill_floats(table, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    QVX_DBO_ResultFilter view(&table);
    EXPECT_EQ(view.sizeLines(), 5);
    EXPECT_FALSE(view.isFilterActive());

    QVX_DBO_FilterSet odd;
    QVX_DBO_FilterFloatRange ranges(item("r.v"));
    // Ranges of one filter add up: the second call keeps the first range. With equal bounds on
    // both sides, exactly the values 1 and 3 pass, which also shows that bounds are inclusive.
    ranges.set({1.0f, 1.0f});
    ranges.set({3.0f, 3.0f});
    odd.add(&ranges);
    view.setFilter(odd);
    EXPECT_EQ(view.sizeLines(), 2);
    EXPECT_TRUE(view.isFilterActive());
    EXPECT_EQ(view.lineToRef(1), 3);
    EXPECT_EQ(view.lineFromRef(3), 1);
    EXPECT_EQ(view.lineFromRef(2), -1);
    EXPECT_EQ(view.getValuePt(1, *table.getProp(column_id("r.v")))->real(), 3.0f);
    EXPECT_EQ(view.getValuePt(2, *table.getProp(column_id("r.v"))), nullptr);

    QVX_DBO_FilterSet none;
    QVX_DBO_FilterFloatRange nothing(item("r.v"));
    nothing.set({10.0f, 11.0f});
    none.add(&nothing);
    view.setFilter(none);
    EXPECT_EQ(view.sizeLines(), 0);
    // A filter that no line passes leaves the view empty and yet not active. A caller that wants
    // to recognise an empty selection has to look at sizeLines.
    EXPECT_FALSE(view.isFilterActive());
    EXPECT_EQ(view.lineToRef(0), -1);
    EXPECT_EQ(view.lineFromRef(0), -1);

    QVX_DBO_FilterSet other_column;
    // The table has no column q.v, so this filter drops nothing and the lines map to themselves,
    // although its range would exclude every value of r.v.
    QVX_DBO_FilterFloatRange elsewhere(item("q.v"));
    elsewhere.set({10.0f, 11.0f});
    other_column.add(&elsewhere);
    view.setFilter(other_column);
    EXPECT_EQ(view.sizeLines(), 5);
    EXPECT_EQ(view.lineToRef(4), 4);
    EXPECT_EQ(view.getFilter(nullptr), 1);
}

TEST(SortView, OrdersUndefinedLastAscendingAndFirstDescending) {
    CellTable table;
    fill_floats(table, {3.0f, std::nullopt, -1.0f, 3.0f});
    QVX_DBO_ResultSort view(&table);
    EXPECT_FALSE(view.isSortActive());
    EXPECT_THAT(reference_lines(view), ElementsAre(0, 1, 2, 3));
    // The return value tells what the call did: 0 for a newly added column, 2 for a repeat with
    // the same mode, -1 for a changed mode and 3 for a column the table lacks.
    EXPECT_EQ(view.addColumn(column_id("r.v"), 1), 0);
    EXPECT_TRUE(view.isSortActive());
    EXPECT_THAT(reference_lines(view), ElementsAre(2, 0, 3, 1));
    EXPECT_EQ(view.addColumn(column_id("r.v"), 1), 2);
    EXPECT_EQ(view.addColumn(column_id("r.v"), 0), -1);
    // Descending is not the plain reverse, which would be 1, 3, 0, 2: equal cells keep their table
    // order in both directions.
    EXPECT_THAT(reference_lines(view), ElementsAre(1, 0, 3, 2));
    EXPECT_EQ(view.addColumn(column_id("r.none"), 1), 3);
    EXPECT_EQ(view.clearColumn(0), 1);
    EXPECT_EQ(view.checkColumn(), 0);
}

TEST(SortView, OrdersNumbersAroundNaNCellsWithTheNaNsAfterThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CellTable table;
    // NaN compares false with everything, which breaks the strict weak ordering that sorting
    // relies on, so NaN cells need a rank of their own. They stand between the numbers and the
    // undefined cell, and the sign of a NaN makes no difference.
    fill_floats(table, {2.0f, nan, 1.0f, std::nullopt, 0.0f, -nan, 5.0f, nan, 4.0f, 3.0f});
    QVX_DBO_ResultSort view(&table);
    view.addColumn(column_id("r.v"), 1);
    EXPECT_THAT(reference_lines(view), ElementsAre(4, 2, 0, 9, 8, 6, 1, 5, 7, 3));
    view.addColumn(column_id("r.v"), 0);
    EXPECT_THAT(reference_lines(view), ElementsAre(3, 1, 5, 7, 6, 8, 9, 0, 2, 4));
}

TEST(SortView, ByMagnitudeAndBySecondColumns) {
    CellTable table;
    table.add_column("r.a", 0);
    table.add_column("r.b", -3);
    table.add_line({dboReadVal::of_integer(1), dboReadVal::of_real(-5.0f)});
    table.add_line({dboReadVal::of_integer(0), dboReadVal::of_real(2.0f)});
    table.add_line({dboReadVal::of_integer(1), dboReadVal::of_real(-6.0f)});
    QVX_DBO_ResultSort view(&table);
    view.addColumn(column_id("r.b"), QVX_DBO_ResultSort::ascending_bit | QVX_DBO_ResultSort::absolute_bit);
    // The magnitudes are 5, 2 and 6, which gives 1, 0, 2. By value the order would be 2, 0, 1.
    EXPECT_THAT(reference_lines(view), ElementsAre(1, 0, 2));
    view.clearColumn(-1);
    view.addColumn(column_id("r.a"), 0);
    view.addColumn(column_id("r.b"), 1);
    EXPECT_THAT(reference_lines(view), ElementsAre(2, 0, 1));
    std::list<strcColumnId> ids;
    int mode = -1;
    // Two columns are in the sort, and the mode reported is that of r.b, the one added last.
    EXPECT_EQ(view.getColumn(-1, &ids, &mode), 2);
    EXPECT_EQ(mode, 1);
    // An index beyond the sort columns removes nothing and returns 0, where a successful removal
    // returns 1.
    EXPECT_EQ(view.clearColumn(5), 0);
}

TEST(SortView, OrdersIntegersByMagnitude) {
    // Every integer kind of column: plain integers, indexes and counts.
    for (const int kind : {0, -21, -23, -24}) {
        // Names the column kind in a failure message, since the same expectations run once for
        // each kind.
        SCOPED_TRACE(kind);
        CellTable table;
        table.add_column("r.i", kind);
        for (const int value : {3, -5, 1, -2}) {
            table.add_line({dboReadVal::of_integer(value)});
        }
        QVX_DBO_ResultSort view(&table);
        view.addColumn(column_id("r.i"), QVX_DBO_ResultSort::ascending_bit | QVX_DBO_ResultSort::absolute_bit);
        // The magnitudes 3, 5, 1, 2 give 2, 3, 0, 1. By value it would be 1, 3, 2, 0.
        EXPECT_THAT(reference_lines(view), ElementsAre(2, 3, 0, 1));
        view.clearColumn(-1);
        // Without ascending_bit the order is descending, here from magnitude 5 down to 1.
        view.addColumn(column_id("r.i"), QVX_DBO_ResultSort::absolute_bit);
        EXPECT_THAT(reference_lines(view), ElementsAre(1, 0, 3, 2));
    }
}

TEST(SortView, TheLowestIntegerHasTheGreatestMagnitude) {
    // Its magnitude, 2^31, lies one beyond that of the largest integer, so by magnitude it sorts last ascending
    // and first descending.
    constexpr int largest = std::numeric_limits<int>::max();
    for (const int kind : {0, -21, -23, -24}) {
        SCOPED_TRACE(kind);
        CellTable table;
        table.add_column("r.i", kind);
        for (const int value : {std::numeric_limits<int>::min(), 7, -9, largest, -largest}) {
            table.add_line({dboReadVal::of_integer(value)});
        }
        QVX_DBO_ResultSort view(&table);
        view.addColumn(column_id("r.i"), QVX_DBO_ResultSort::ascending_bit | QVX_DBO_ResultSort::absolute_bit);
        EXPECT_THAT(reference_lines(view), ElementsAre(1, 2, 3, 4, 0));
        view.clearColumn(-1);
        view.addColumn(column_id("r.i"), QVX_DBO_ResultSort::absolute_bit);
        EXPECT_THAT(reference_lines(view), ElementsAre(0, 3, 4, 2, 1));
    }
}

TEST(SortView, OrdersTheUndefinedIntegerOfAnIntegerColumnAsUndefined) {
    // A column of dimension 0 shows -99999 as "-", so it sorts where undefined floats do, also by magnitude.
    CellTable table;
    table.add_column("r.i", 0);
    for (const int value : {3, -99999, 1, -5}) {
        table.add_line({dboReadVal::of_integer(value)});
    }
    QVX_DBO_ResultSort view(&table);
    view.addColumn(column_id("r.i"), QVX_DBO_ResultSort::ascending_bit);
    EXPECT_THAT(reference_lines(view), ElementsAre(3, 2, 0, 1));
    view.addColumn(column_id("r.i"), 0);
    EXPECT_THAT(reference_lines(view), ElementsAre(1, 0, 2, 3));
    view.clearColumn(-1);
    view.addColumn(column_id("r.i"), QVX_DBO_ResultSort::ascending_bit | QVX_DBO_ResultSort::absolute_bit);
    EXPECT_THAT(reference_lines(view), ElementsAre(2, 0, 3, 1));
}

TEST(SortView, KeepsTheUndefinedValueAfterEveryMagnitude) {
    // The undefined value, shown as "-", is no number whose magnitude could be taken: by magnitude it sorts
    // where it sorts by value, after every value ascending.
    const dboReadVal undefined = dboReadVal::undefined();
    const struct {
        int dim;
        std::vector<dboReadVal> cells;
    } cases[] = {
        {1, {undefined, dboReadVal::of_real(5.0f), dboReadVal::of_real(-200000.0f), dboReadVal::of_real(-3.0f)}},
        {0, {undefined, dboReadVal::of_integer(5), dboReadVal::of_integer(-2000000000), dboReadVal::of_integer(-3)}},
        {-23, {undefined, dboReadVal::of_integer(5), dboReadVal::of_integer(-2000000000), dboReadVal::of_integer(-3)}},
    };
    for (const auto& [dim, cells] : cases) {
        SCOPED_TRACE(dim);
        CellTable table;
        table.add_column("r.v", dim);
        for (const dboReadVal& cell : cells) {
            table.add_line({cell});
        }
        QVX_DBO_ResultSort view(&table);
        view.addColumn(column_id("r.v"), QVX_DBO_ResultSort::ascending_bit | QVX_DBO_ResultSort::absolute_bit);
        EXPECT_THAT(reference_lines(view), ElementsAre(3, 1, 2, 0));
    }
}

TEST(SortView, OrdersTheUndefinedIntegerAmongTextWordsAsUndefined) {
    CellTable table;
    table.add_column("r.w", -20);
    table.add_column("r.k", -21);
    // In the text word column the order is numbers, then words, then undefined. In r.k the third
    // cell would sort after 3 even as a number, 538985025, so both columns expect the same lines.
    for (const int value : {3, -99999, 0x20204241, -5}) {
        table.add_line({dboReadVal::of_integer(value), dboReadVal::of_integer(value)});
    }
    QVX_DBO_ResultSort words(&table);
    words.addColumn(column_id("r.w"), QVX_DBO_ResultSort::ascending_bit);
    EXPECT_THAT(reference_lines(words), ElementsAre(3, 0, 2, 1));
    QVX_DBO_ResultSort keys(&table);
    keys.addColumn(column_id("r.k"), QVX_DBO_ResultSort::ascending_bit);
    EXPECT_THAT(reference_lines(keys), ElementsAre(3, 0, 2, 1));
}

TEST(SortView, TextWordsAfterNumbersAndEmptyReferences) {
    CellTable table;
    table.add_column("r.w", -20);
    table.add_column("r.i", -21);
    const int ab = 0x20204241;  // "AB  "
    for (const int value : {7, ab, 3}) {
        table.add_line({dboReadVal::of_integer(value), dboReadVal::of_integer(value)});
    }
    QVX_DBO_ResultSort words(&table);
    words.addColumn(column_id("r.w"), 1);
    EXPECT_THAT(reference_lines(words), ElementsAre(2, 0, 1));
    QVX_DBO_ResultSort integers(&table);
    integers.addColumn(column_id("r.i"), 1);
    EXPECT_THAT(reference_lines(integers), ElementsAre(2, 0, 1));

    CellTable empty;
    empty.add_column("r.v", -3);
    QVX_DBO_ResultSort sorted_empty(&empty);
    sorted_empty.addColumn(column_id("r.v"), 1);
    EXPECT_TRUE(sorted_empty.isSortActive());
    EXPECT_EQ(sorted_empty.lineToRef(0), -1);
    EXPECT_EQ(sorted_empty.lineFromRef(0), -1);
}

TEST(SortView, ComparesWholeTexts) {
    CellTable table;
    table.add_column("r.t", -22);
    // The texts share their first two letters, so a comparison that stopped there would find them
    // equal and leave the order 0, 1, 2.
    for (const int text : {0x64636261, 0x7a7a6261, 0x61616261}) {  // "abcd", "abzz", "abaa"
        table.add_line({dboReadVal::of_integer(text)});
    }
    QVX_DBO_ResultSort sorted(&table);
    sorted.addColumn(column_id("r.t"), 1);
    EXPECT_THAT(reference_lines(sorted), ElementsAre(2, 0, 1));
}

/// Overrides the precision of the table's column "r.v" in `properties`.
void override_precision(QVX_DBO_ResultProp& properties, const CellTable& table, int prec) {
    QVX_DBO_ColumnProp override(*table.getProp(column_id("r.v")));
    override.setPrec(prec);
    properties.setProp(override);
}

TEST(SortView, ReadsNewPropertiesAfterTheOverridesBelowChange) {
    CellTable table;
    fill_floats(table, {1.0f, 2.0f});
    QVX_DBO_ResultProp properties(&table);
    override_precision(properties, table, 1);
    QVX_DBO_ResultSort sort(&properties);
    // The views form a chain, extremes over sort over properties over table, so a change to the
    // overrides has to reach readers through the sort in between.
    QVX_DBO_ResultExtr extremes(&sort);
    sort.addColumn(column_id("r.v"), 0);
    EXPECT_THAT(reference_lines(sort), ElementsAre(1, 0));
    int line = 0;
    // The tie goes to 1.0, the cell on the first table line, although the descending view shows
    // 2.0 first.
    EXPECT_EQ(extremes.getTextWithMaxLength(column_id("r.v"), false, &line), "1.0");  // the first of equal lengths
    properties.clearProp();
    override_precision(properties, table, 4);
    EXPECT_THAT(reference_lines(sort), ElementsAre(1, 0));
    // The longest text measured earlier was "1.0"; four decimals only appear if the text is
    // measured again after the override changed.
    EXPECT_EQ(extremes.getTextWithMaxLength(column_id("r.v"), false, &line), "1.0000");
}

TEST(SortView, HandsOutNoPropertyThatAChangeBelowDeletedBeforeItIsReadAgain) {
    CellTable table;
    fill_floats(table, {1.0f, 2.0f});
    QVX_DBO_ResultProp properties(&table);
    override_precision(properties, table, 1);
    QVX_DBO_ResultSort sort(&properties);
    QVX_DBO_ResultSort top(&sort);  // the change lies two views down
    const std::vector<QVX_DBO_Result*> views{&sort, &top};
    for (QVX_DBO_Result* view : views) {
        // Fatal checks, because the rest of the test depends on a laid out output. The pointer
        // comparison shows that a view hands out the very property of the layer below, so deleting
        // that property would leave a stored pointer dangling.
        ASSERT_EQ(view->initOutput(), 1);
        ASSERT_EQ(view->getOutputProp(0), properties.getProp(column_id("r.v")));
    }
    properties.clearProp();  // deletes the override
    // A table repaints with the output indexes it laid out before it asks for the lines again.
    for (QVX_DBO_Result* view : views) {
        // Until initOutput runs again, the old output index must lead to nothing: a null property,
        // index -1 and an empty text. `sort` has already been laid out anew when `top` is checked,
        // and `top` still waits for its own call.
        EXPECT_EQ(view->getOutputProp(0), nullptr);
        EXPECT_EQ(view->getOutputIndex(column_id("r.v")), -1);
        // Filled beforehand so that the empty text proves the call wrote to the buffer.
        char text[16] = "unchanged";
        view->getValueText(text, sizeof text, 0, 0);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(view->initOutput(), 1);
        // With the override gone, the property of the table itself shows through.
        EXPECT_EQ(view->getOutputProp(0), table.getProp(column_id("r.v")));
    }
}

/// A random table of 1,000 lines in a view and in SQLite: three columns of quarter values with ties, a few
/// undefined (NULL).
class AgainstSqlite : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        exec("CREATE TABLE t (a REAL, b REAL, c REAL)");
        for (const char* name : {"r.a", "r.b", "r.c"}) {
            table_.add_column(name, -3);
        }
        // The fixed seed repeats the same table from run to run. The distributions may yield other
        // values with another standard library, which does no harm, since both sides are filled
        // from the same draws.
        std::mt19937 random(20260101);
        // Divided by 4 this gives -10 to 10 in steps of 0.25. Such values are exact in float, in
        // the six decimals of std::to_string and in an SQLite REAL, so both sides compare equal
        // numbers. Only 81 values for 1,000 lines make ties certain.
        std::uniform_int_distribution<int> quarter(-40, 40);
        std::uniform_int_distribution<int> chance(0, 9);
        // One transaction around the inserts spares SQLite a commit for each of them.
        exec("BEGIN");
        for (int line = 0; line < 1000; ++line) {
            std::vector<dboReadVal> cells;
            std::string values;
            for (int column = 0; column < 3; ++column) {
                const bool undefined = chance(random) == 0;
                const float value = static_cast<float>(quarter(random)) / 4.0f;
                cells.push_back(undefined ? dboReadVal::undefined() : dboReadVal::of_real(value));
                values += (column ? "," : "") + (undefined ? std::string("NULL") : std::to_string(value));
            }
            table_.add_line(cells);
            exec("INSERT INTO t VALUES (" + values + ")");
        }
        exec("COMMIT");
    }
    // Closing fails while a statement is still open, which is why rows finalizes its own. A null
    // handle is accepted.
    void TearDown() override { sqlite3_close(db_); }

    // Returns nothing because a fatal assertion needs a void function. It leaves only this
    // function, but a fatal failure during SetUp keeps the test body from running.
    void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    /// The rowids (from 0) a query answers.
    std::vector<int> rows(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        // Not fatal, as the function returns a value. If preparing fails, the statement stays
        // null, stepping it yields no row, finalizing it does nothing and the result is empty.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::vector<int> found;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            found.push_back(sqlite3_column_int(statement, 0) - 1);
        }
        sqlite3_finalize(statement);
        return found;
    }

    sqlite3* db_ = nullptr;
    CellTable table_;
};

TEST_F(AgainstSqlite, TheFilterViewKeepsWhatBetweenSelects) {
    QVX_DBO_FilterFloatRange a(item("r.a"));
    a.set({-2.0f, 3.5f});
    QVX_DBO_FilterFloatRange c(item("r.c"));
    c.set({-10.0f, -4.0f});
    // Ranges within one filter are alternatives, while the filters of a set must all pass, hence
    // the OR inside the AND of the query. A NULL never satisfies BETWEEN, so undefined cells have
    // to fail the view's ranges too.
    c.set({0.0f, 1.0f});
    QVX_DBO_FilterSet filters;
    filters.add(&a);
    filters.add(&c);
    QVX_DBO_ResultFilter view(&table_);
    view.setFilter(filters);
    EXPECT_EQ(reference_lines(view),
              rows("SELECT rowid FROM t WHERE a BETWEEN -2 AND 3.5 AND (c BETWEEN -10 AND -4 OR c BETWEEN 0 AND 1)"
                   " ORDER BY rowid"));
}

TEST_F(AgainstSqlite, TheSortViewOrdersAsOrderBy) {
    QVX_DBO_ResultSort view(&table_);
    view.addColumn(column_id("r.b"), 1);
    // SQLite takes NULL as smaller than any value, so the place of undefined cells must be spelled
    // out for both directions. The trailing rowid demands that ties keep their table order.
    EXPECT_EQ(reference_lines(view), rows("SELECT rowid FROM t ORDER BY b NULLS LAST, rowid"));
    view.addColumn(column_id("r.b"), 0);
    EXPECT_EQ(reference_lines(view), rows("SELECT rowid FROM t ORDER BY b DESC NULLS FIRST, rowid"));
    // Added after r.b, this column only decides among equal values of r.b, whose descending order
    // stays in force.
    view.addColumn(column_id("r.a"), 1);
    EXPECT_EQ(reference_lines(view), rows("SELECT rowid FROM t ORDER BY b DESC NULLS FIRST, a NULLS LAST, rowid"));
}

}  // namespace
