// The SGRP index of the elements and its summary print.

#include <gmock/gmock.h>

#include <chrono>
#include <climits>
#include <numeric>
#include <string>

#include "qvx/d/structure/lookup.h"
#include "qvx/d/structure/node_tables.h"
#include "qvx/q/printer.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads a system of trusses and one quad, and leaves the indexing to the test, so that each test
// decides when and for which kinds QDB_INI_SGRP runs.
class SgrpIndexTest : public StructureTest {
  protected:
    /// Trusses 4 to 9 and quad 1, named by SGRPs 1001 (with its head record) and 1002.
    int open_fixture() {
        StructureFixture fixture;
        fixture.system({})
            .group({.number = 1, .kind = 150, .count = 6})
            .group({.number = 2, .kind = 200, .count = 1});
        for (int number = 4; number <= 9; ++number) {
            fixture.record(150, 0, {number, 1, 2, 0});
        }
        // A negative number closes a range that starts at the number before it: 7, -9 names 7, 8
        // and 9. Truss 7 comes again in a second record of 1001, and 1002 names truss 5 twice, so
        // an index that does not drop repeats shows up.
        fixture.record(200, 0, {1, 1, 2, 3, 4})
            .record(37, 1001, {1001, 0x4, 0, 5})  // the SGRP's head record: its number, its kinds' flags
            .sgrp(1001, 150, {5, 7, -9})
            .sgrp(1001, 150, {7})
            .sgrp(1001, 200, {1})
            .sgrp(1001, 1500, {4})
            .sgrp(1002, 150, {5, 5});
        const int slot = open(fixture);
        // The load makes the slot the current one, which the calls of QDB_INI_SGRP without a slot
        // depend on.
        QDB_INI_SYST(-slot);
        return slot;
    }

    // One list for each truss in table order, so with open_fixture the first list belongs to truss
    // 4 and the last to truss 9.
    std::vector<std::vector<int>> truss_sgrps(int slot) const {
        std::vector<std::vector<int>> lists;
        for (const C_TRUS& truss : system_slot(slot).TRUS) {
            lists.push_back(truss.SGRP_IDX);
        }
        return lists;
    }
};

TEST_F(SgrpIndexTest, GivesEveryListedElementItsSgrpPositionsOnce) {
    const int slot = open_fixture();
    QDB_INI_SGRP();
    // The second run must leave the same lists as the first: truss 5 keeps 1, 2 and does not grow
    // to 1, 2, 1, 2.
    QDB_INI_SGRP();
    using List = std::vector<int>;
    // The entries are one-based positions of the SGRPs, not their numbers: 1 stands for 1001 and 2
    // for 1002. Trusses 4 and 6 are named by no record of kind 150 and stay empty.
    EXPECT_THAT(truss_sgrps(slot), ElementsAre(List{}, List{1, 2}, List{}, List{1}, List{1}, List{1}))
        << "5, 7 and the range to 9; never kind 1500";
    EXPECT_THAT(system_slot(slot).QUAD[0].SGRP_IDX, ElementsAre(1));
    const std::vector<int>* list = nullptr;
    // Truss 5 is the second in the table, after truss 4, and the answer counts from one.
    EXPECT_EQ(FIND_TRUS(5, std::nullopt, std::nullopt, std::nullopt, &list), 2);
    ASSERT_NE(list, nullptr);
    EXPECT_THAT(*list, ElementsAre(1, 2));
}

TEST_F(SgrpIndexTest, IndexesTheMembersOfARecordOfAnyLength) {
    // The fillers 1000 to 1297 match no truss, so the entry can only come from the 9 at the very
    // end.
    std::vector<int> members(298);
    std::iota(members.begin(), members.end(), 1000);
    members.push_back(9);
    StructureFixture fixture;
    fixture.system({}).group({.number = 1, .kind = 150, .count = 1}).record(150, 0, {9, 1, 2, 0});
    fixture.sgrp(1001, 150, members);
    const int slot = open(fixture);
    QDB_INI_SYST(-slot);
    QDB_INI_SGRP();
    EXPECT_THAT(system_slot(slot).TRUS[0].SGRP_IDX, ElementsAre(1)) << "the last word of a 300-word record";
}

TEST_F(SgrpIndexTest, IndexesARangeFarBeyondTheElementsInTheirNumber) {
    StructureFixture fixture;
    fixture.system({}).group({.number = 1, .kind = 150, .count = 2});
    fixture.record(150, 0, {4, 1, 2, 0}).record(150, 0, {9, 1, 2, 0});
    // The range from 5 takes in truss 9 but not truss 4. INT_MIN has no positive int of the same
    // size, yet it must close a range from 3 that holds both trusses, and the 4 after it adds no
    // second entry.
    fixture.sgrp(1001, 150, {5, -2000000000}).sgrp(1002, 150, {3, INT_MIN, 4});
    const int slot = open(fixture);
    QDB_INI_SYST(-slot);
    const auto start = std::chrono::steady_clock::now();
    QDB_INI_SGRP();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "not a step a number of the range";
    using List = std::vector<int>;
    EXPECT_THAT(truss_sgrps(slot), ElementsAre(List{2}, List{1, 2}));
}

TEST_F(SgrpIndexTest, TakesOnlyTheRecordsOfTheKindAsked) {
    const int slot = open_fixture();
    QDB_INI_SGRP(slot, 200);
    EXPECT_THAT(system_slot(slot).QUAD[0].SGRP_IDX, ElementsAre(1));
    EXPECT_TRUE(system_slot(slot).TRUS.empty()) << "no truss table needed";
}

TEST_F(SgrpIndexTest, PrintsTheElementsWithSgrps) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one has to be put back before the test
    // returns.
    const q::LineSink previous = q::set_line_sink([&](std::string_view line) { lines.emplace_back(line); });
    LU_PRINT() = true;
    open_fixture();
    SGRP_PRINT_ELEMENTDATA();
    const std::string header = "Summary of SGRP element data, initialized by QDB_INI_SGRP()";
    // The rule is as long as the header, 59 characters.
    const std::string rule(59, '-');
    EXPECT_THAT(lines, ElementsAre(header, rule)) << "nothing indexed yet";
    lines.clear();
    // With kind 150 alone, quad 1 gets no list and is missing from the print, as are trusses 4 and
    // 6, which have no SGRP.
    QDB_INI_SGRP(std::nullopt, 150);
    SGRP_PRINT_ELEMENTDATA();
    LU_PRINT() = false;
    q::set_line_sink(previous);
    EXPECT_THAT(lines, ElementsAre(header, rule, "TRUS       5", "    SGRP-idx    1", "    SGRP-idx    2",
                                   "TRUS       7", "    SGRP-idx    1", "TRUS       8", "    SGRP-idx    1",
                                   "TRUS       9", "    SGRP-idx    1"));
}

}  // namespace
}  // namespace qvx::d::structure::test
