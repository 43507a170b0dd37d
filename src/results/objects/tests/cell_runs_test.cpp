/*
 * Random lines go into two views alike, and the tests demand the same cells and the same chosen
 * lines from both, whether cells are read in runs or singly. ColumnReader is checked against
 * getValue, then QVX_DBO_ResultMami is filled from either view and its line numbers are compared
 * both ways. The block's counter of runs, read before and after a call, shows that runs were
 * really used. PackedIndex is tested on its own with keys of known order.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "cell_block.h"
#include "cell_table.h"
#include "qvx/dbo/result_mami.h"
#include "views/column_reader.h"
#include "views/packed_index.h"

namespace {

using qvx::dbo::test::CellBlock;
using qvx::dbo::test::CellTable;
using qvx::dbo::test::column_id;
using qvx::dbo::views::ColumnReader;
using qvx::dbo::views::PackedIndex;

/// The same random lines in a view that hands out runs of cells and in one that hands out single cells:
/// group columns "r.g" (0 to 12) and "r.h" (0 to 2), values "r.v" in quarters with ties and undefined cells,
/// and lengths "r.l" shown in millimetres.
struct TwinTables {
    CellBlock block;
    CellTable table;

    explicit TwinTables(int lines) {
        for (const auto& [name, dim] : {std::pair{"r.g", 0}, {"r.h", 0}, {"r.v", -3}, {"r.l", 13}}) {
            block.add_column(name, dim);
            table.add_column(name, dim);
        }
        // The property is copied, given its new dimension and set back in both views. Changed in
        // one view alone, the column would differ between the twins for a reason that has nothing
        // to do with runs.
        for (QVX_DBO_ResultProp* view : {static_cast<QVX_DBO_ResultProp*>(&block), static_cast<QVX_DBO_ResultProp*>(&table)}) {
            QVX_DBO_ColumnProp length(*view->getProp(column_id("r.l")));
            length.setDim(16);
            view->setProp(length);
        }
        // The fixed seed repeats the same lines on each run with the same standard library, so a
        // failure can be reproduced.
        std::mt19937 random(11);
        std::uniform_int_distribution<int> group(0, 12);
        std::uniform_int_distribution<int> quarter(-20, 20);
        std::uniform_int_distribution<int> chance(0, 9);
        for (int line = 0; line < lines; ++line) {
            const auto maybe = [&](dboReadVal cell) { return chance(random) == 0 ? dboReadVal::undefined() : cell; };
            // Braces evaluate their elements from left to right, which keeps the order of the
            // draws fixed. A draw of 12 gives 12 % 3 = 0 in "r.h"; a draw of -20 gives -5.0 in
            // "r.v". With 41 possible values there, 300 lines must contain ties.
            const std::vector<dboReadVal> cells{dboReadVal::of_integer(group(random)),
                                                dboReadVal::of_integer(group(random) % 3),
                                                maybe(dboReadVal::of_real(static_cast<float>(quarter(random)) / 4.0f)),
                                                maybe(dboReadVal::of_real(static_cast<float>(quarter(random)) / 8.0f))};
            block.add_line(cells);
            table.add_line(cells);
        }
    }
};

TEST(ColumnReader, GivesWhatGetValueGivesFromRunsAndFromSingleCells) {
    TwinTables twins(300);
    QVX_DBO_ResultProp above(&twins.block);  // hands out its reference's cells one at a time
    above.sizeLines();
    for (QVX_DBO_Result* view : {static_cast<QVX_DBO_Result*>(&twins.block), static_cast<QVX_DBO_Result*>(&twins.table),
                                 static_cast<QVX_DBO_Result*>(&above)}) {
        for (const char* name : {"r.g", "r.v", "r.l"}) {
            SCOPED_TRACE(name);
            const QVX_DBO_ColumnProp column = *view->getProp(column_id(name));
            ColumnReader reader(*view, column);
            for (const int first : {0, 130, 290, -5, 7}) {
                SCOPED_TRACE(first);
                std::vector<dboReadVal> read(20);
                std::vector<dboReadVal> buffer(20);
                reader.read(first, read);
                const dboCellRun values = reader.values(first, buffer);
                ASSERT_EQ(values.count, 20);
                for (int line = first; line < first + 20; ++line) {
                    const std::int64_t expected = view->getValue(line, column).raw;
                    EXPECT_EQ(read[static_cast<std::size_t>(line - first)].raw, expected) << line;
                    EXPECT_EQ(values.cells[(line - first) * values.stride].raw, expected) << line;
                }
            }
        }
    }
}

TEST(ColumnReader, ReadsAWholeColumnOfAViewThatHoldsItsCellsInOneRun) {
    TwinTables twins(300);
    const QVX_DBO_ColumnProp column = *twins.block.getProp(column_id("r.v"));
    ColumnReader reader(twins.block, column);
    std::vector<dboReadVal> values(300);
    // Taken after the reader is built, so that the difference counts the runs of this one read.
    const int before = twins.block.runs;
    reader.read(0, values);
    EXPECT_EQ(twins.block.runs - before, 1);
    EXPECT_EQ(values[299].raw, twins.block.getValue(299, column).raw);
}

/// The reference lines an extreme-value view shows, and for each reference line the line that shows it.
std::pair<std::vector<int>, std::vector<int>> extreme_lines(QVX_DBO_Result& table,
                                                            const std::vector<const char*>& groups) {
    QVX_DBO_ResultMami view(&table);
    for (const char* group : groups) {
        view.addColRef(column_id(group), 0.0f);
    }
    view.addColumn(column_id("r.v"), 15, 3);  // all four kinds
    view.addColumn(column_id("r.l"), QVX_DBO_ResultMami::largest | QVX_DBO_ResultMami::smallest_magnitude, 2);
    std::pair<std::vector<int>, std::vector<int>> lines;
    for (int line = 0; line < view.sizeLines(); ++line) {
        lines.first.push_back(view.lineToRef(line));
    }
    // The way back is asked for each reference line, including those the view doesn't show, so a
    // wrong reverse mapping is noticed as well.
    for (int line = 0; line < table.sizeLines(); ++line) {
        lines.second.push_back(view.lineFromRef(line));
    }
    return lines;
}

TEST(ExtremeValueView, SameLinesFromRunsOfCellsAsFromSingleCells) {
    TwinTables twins(1000);  // several runs of lines
    for (const auto& groups : {std::vector<const char*>{}, {"r.g"}, {"r.g", "r.h"}}) {
        SCOPED_TRACE(groups.size());
        const auto from_runs = extreme_lines(twins.block, groups);
        EXPECT_EQ(from_runs, extreme_lines(twins.table, groups));
        // The floor keeps two equal but nearly empty results from passing: 10 lines without
        // groups, 130 for "r.g" and 260 for both group columns.
        EXPECT_GE(from_runs.first.size(), 10 * (groups.empty() ? 1 : 13 * groups.size()));
    }
}

TEST(ExtremeValueView, ReadsRunsOfCellsThroughAPropertyView) {
    TwinTables twins(1000);
    QVX_DBO_ResultProp properties(&twins.block);
    properties.sizeLines();
    const int before = twins.block.runs;
    const auto through = extreme_lines(properties, {"r.g"});
    EXPECT_GE(twins.block.runs - before, 1);  // the block's runs
    EXPECT_LT(twins.block.runs - before, 100);  // not a call for each of the 1,000 lines
    EXPECT_EQ(through, extreme_lines(twins.table, {"r.g"}));
}

TEST(PackedIndex, NumbersKeysInTheOrderTheyFirstComeAlsoAsItGrows) {
    std::vector<std::uint64_t> keys{0};
    for (std::uint64_t at = 1; at < 5000; ++at) {
        // All keys differ, so each must get its own position as number. Odd positions fill just
        // the upper half, as 3 gives 0x300000000; even ones are multiplied by an odd constant
        // modulo 2^64, which maps no two of them to one key and leaves some low bits set.
        keys.push_back(at % 2 ? at << 32 : at * 0x9E3779B97F4A7C15ull);
    }
    PackedIndex index;
    for (std::size_t at = 0; at < keys.size(); ++at) {
        ASSERT_EQ(index.index_of(keys[at]), at);
    }
    std::vector<std::size_t> numbers(keys.size());
    // The keys are all known by now, so the bulk call must find the numbers given before and add
    // nothing, which the size confirms.
    index.index_all(keys, numbers);
    for (std::size_t at = 0; at < keys.size(); ++at) {
        ASSERT_EQ(numbers[at], at);
    }
    EXPECT_EQ(index.size(), keys.size());
}

}  // namespace
