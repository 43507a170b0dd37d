/*
 * Checks the lookups by number, the element kind descriptions and the local axes. The search runs
 * first on plain arrays, with hand-made cases and against the standard bounds, then on systems
 * read from fixture databases. Those tests open a fixture, make its system current with
 * QDB_INI_SYST, build the node or truss table and only then expect lookups to find anything. Two
 * pieces of shared state decide what a lookup sees, the current system and the mapped slot, and
 * the two can differ.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <random>

#include "qvx/d/structure/lookup.h"
#include "qvx/d/structure/node_tables.h"
#include "qvx/q/settings.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

// Sets nothing but NR and keeps the given order; the callers here pass ascending numbers.
std::vector<C_ELEMENT> numbered(const std::vector<int>& numbers) {
    std::vector<C_ELEMENT> elements(numbers.size());
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        elements[index].NR = numbers[index];
    }
    return elements;
}

TEST(ElementLookup, FindsByNumberModeAndHint) {
    const auto elements = numbered({10, 20, 20, 20, 30});
    struct Case {
        int number, mode;
        std::optional<int> hint;
        int position;
    };
    // Positions count from 1, and 0 means not found. Mode 0 wants the number itself and without a
    // hint gives the last of equal ones, so 20 gives 4. Mode 1 takes the last number not above the
    // sought one and mode -1 the first not below it, so 25 gives 4 and 5. A negative number is
    // itself a position: -3 gives 3, while -6 lies beyond the five elements. A hint can lead to
    // another duplicate, as hint 3 does, and may lie outside the array.
    const Case cases[] = {
        {20, 0, {}, 4}, {25, 1, {}, 4}, {25, -1, {}, 5}, {5, -1, {}, 1}, {5, 1, {}, 0},  {35, -1, {}, 0},
        {35, 1, {}, 5}, {20, 0, 3, 2},  {10, 0, 0, 1},   {30, 0, 6, 5},  {20, 0, 9, 4},  {15, 0, {}, 0},
        {-3, 0, {}, 3}, {-6, 0, {}, 0},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(::testing::Message() << expected.number << " mode " << expected.mode);
        EXPECT_EQ(FIND_ELEMENT(elements, expected.number, expected.mode, expected.hint), expected.position);
    }
}

TEST(ElementLookup, AgreesWithTheStandardBoundsOnRandomArrays) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(1, 60);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> numbers(1 + round % 17);
        for (int& number : numbers) {
            number = value(random);
        }
        std::sort(numbers.begin(), numbers.end());
        const auto elements = numbered(numbers);
        for (int sought = 0; sought <= 62; ++sought) {
            // upper_bound counts the numbers not above the sought one, which is the position of
            // the last of them counted from 1. lower_bound counts the smaller ones, so the first
            // number not below it sits one further. For 20 in {10, 20, 20, 20, 30} they are 4 and
            // 1, which makes 4 in modes 0 and 1, and 2 in mode -1.
            const auto upper = std::upper_bound(numbers.begin(), numbers.end(), sought) - numbers.begin();
            const auto lower = std::lower_bound(numbers.begin(), numbers.end(), sought) - numbers.begin();
            const bool present = lower < upper;
            ASSERT_EQ(FIND_ELEMENT(elements, sought, 0), present ? upper : 0) << sought;
            ASSERT_EQ(FIND_ELEMENT(elements, sought, 1), upper);
            ASSERT_EQ(FIND_ELEMENT(elements, sought, -1), lower < static_cast<long>(numbers.size()) ? lower + 1 : 0);
        }
    }
}

TEST(ElementLookup, PointsAtTheSgrpListOfTheElementFound) {
    auto elements = numbered({1, 2});
    elements[1].SGRP_IDX = {3};
    const std::vector<int>* list = nullptr;
    // Element 1 has an empty list and gives no pointer. Element 2 gives the address of the vector
    // inside the array, so the pointer lasts no longer than the array's storage.
    FIND_ELEMENT(elements, 1, 0, std::nullopt, &list);
    EXPECT_EQ(list, nullptr);
    FIND_ELEMENT(elements, 2, 0, std::nullopt, &list);
    EXPECT_EQ(list, &elements[1].SGRP_IDX);
}

TEST_F(StructureTest, DescribesTheElementKinds) {
    std::string name;
    EXPECT_EQ(QDB_INFO_KWEL(171, std::nullopt, &name), 2);
    EXPECT_EQ(name, "DAMP");
    EXPECT_EQ(QDB_INFO_KWEL(99, std::nullopt, &name), -999);
    EXPECT_EQ(name, "----");
    EXPECT_EQ(QDB_INFO_KWEL(5, 0), 170);
    EXPECT_EQ(QDB_INFO_KWEL(14, 0), 0);
    EXPECT_EQ(QDB_INFO_KWEL(100, 3, &name), -999);
    EXPECT_EQ(name, "STAB");
    EXPECT_EQ(QDB_INFO_KWEL(300, 2), 232);
    // The name depends on this setting: kind 100 was STAB above and is BEAM from here on.
    q::settings().set_letter('l', 1);
    QDB_INFO_KWEL(100, 1, &name);
    EXPECT_EQ(name, "BEAM");
}

TEST_F(StructureTest, FindsElementsAndNodesOfASlot) {
    SystemRecord record;
    record.code = 0;
    record.node_count = 2;
    record.highest_node = 2;
    const int slot = open(StructureFixture()
                              .system(record)
                              .group({.number = 1, .kind = 150, .count = 2})
                              .group({.number = 2, .kind = 170, .count = 1})
                              .node(1, {1, 2, 3})
                              .record(150, 0, {4, 1, 1, 0})
                              .record(150, 0, {9, 1, 1, 0}));
    // The negated slot makes this system current but builds no node or truss table, so the two
    // lookups that follow find nothing.
    QDB_INI_SYST(-slot);
    EXPECT_EQ(INFO_NODE(1), -1) << "no node tables yet";
    EXPECT_EQ(FIND_TRUS(9), 0);
    EXPECT_THAT(message_numbers(), ::testing::ElementsAre(-10));
    QDB_INI_NODEX(0);
    QDB_INI_TRUS();
    EXPECT_EQ(FIND_TRUS(9), 2);
    EXPECT_EQ(FIND_TRUS(5, 1, std::nullopt, slot), 1);
    EXPECT_EQ(FIND_CABL(4), 0) << "no cables";
    std::array<float, 3> point{};
    EXPECT_EQ(INFO_NODE(1, &point), 1);
    EXPECT_THAT(point, ::testing::ElementsAre(1, 2, 3));
    EXPECT_EQ(IS_NODE(0), 0);
    EXPECT_EQ(IS_NODE(3), 0);
}

TEST_F(StructureTest, AKindLookupOfAnotherSlotLeavesThatSlotMapped) {
    SystemRecord record;
    record.code = 0;
    record.node_count = record.highest_node = 1;
    // The two systems differ in the truss number alone, so the answer of a lookup tells whose
    // table it searched.
    const auto fixture = [&](int truss) {
        return StructureFixture()
            .system(record)
            .group({.number = 1, .kind = 150, .count = 1})
            .node(1, {0, 0, 0})
            .record(150, 0, {truss, 1, 1, 0});
    };
    const int first = open(fixture(4));
    const int second = open(fixture(9));
    QDB_INI_SYST(-first);
    QDB_INI_TRUS();
    QDB_INI_SYST(-second);
    QDB_INI_TRUS();
    // Naming a slot maps it and leaves it mapped, while the second system stays the current one. A
    // lookup without a slot then searches the first system's table until map_current_system brings
    // the two together again.
    EXPECT_EQ(FIND_TRUS(4, std::nullopt, std::nullopt, first), 1);
    EXPECT_EQ(mapped_index(), first);
    EXPECT_EQ(ICUR_SYST(), second);
    EXPECT_EQ(FIND_TRUS(9), 0) << "the current system's count, the mapped slot's table";
    map_current_system();
    EXPECT_EQ(FIND_TRUS(9), 1);
    QDB_INI_NODEX(0, std::nullopt, std::nullopt, first);
    EXPECT_EQ(INFO_NODE(1, nullptr, first), 1);
    EXPECT_EQ(mapped_index(), second) << "the node lookup maps nothing";
}

}  // namespace
}  // namespace qvx::d::structure::test

namespace qvx::d::structure::test {
namespace {

TEST(LocalAxes, FollowTheSystemsAxisConvention) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int isyst, flag, iachs;
        std::array<float, 3> first;
        std::array<float, 9> axes;
    };
    // In the first case the plane system drops the 5 and divides (3, 4) by its length to (0.6,
    // 0.8). The second axis is z, and the third is the first after a quarter turn, (-0.8, 0.6).
    // Flag 1 with IACHS -2 reverses both. Where nothing is left of the first axis, as for (0, 0,
    // 4) in the plane, (1, 0, 0) takes its place.
    const Case cases[] = {
        {1, 0, 2, {3, 4, 5}, {0.6f, 0.8f, 0, 0, 0, 1, -0.8f, 0.6f, 0}},
        {1, 1, -2, {3, 4, 5}, {0.6f, 0.8f, 0, 0, 0, -1, 0.8f, -0.6f, 0}},
        {0, 0, -3, {1, 0, 0}, {1, 0, 0, 0, -1, 0, 0, 0, -1}},
        {0, 0, 3, {0, 0, 2}, {0, 0, 1, 0, 1, 0, -1, 0, 0}},
        {0, 0, 3, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {1, 0, 2, {0, 0, 4}, {1, 0, 0, 0, 0, 1, 0, 1, 0}},
        // first axes whose squares pass the largest float or fall below the least keep their direction
        {0, 0, -3, {0, 1e20f, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1}},
        {0, 0, -3, {3e38f, 3e38f, 0}, {0.70710678f, 0.70710678f, 0, 0.70710678f, -0.70710678f, 0, 0, 0, -1}},
        {0, 0, -3, {0, 1e-25f, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1}},
        {0, 0, 3, {0, 0, 1e-30f}, {0, 0, 1, 0, 1, 0, -1, 0, 0}},
        {1, 0, 2, {1e-30f, 1e-30f, 5}, {0.70710678f, 0.70710678f, 0, 0, 0, 1, -0.70710678f, 0.70710678f, 0}},
        // an infinite first axis points along its infinite components
        {0, 0, -3, {inf, 0, 0}, {1, 0, 0, 0, -1, 0, 0, 0, -1}},
        {0, 0, -3, {-inf, inf, 7}, {-0.70710678f, 0.70710678f, 0, 0.70710678f, 0.70710678f, 0, 0, 0, -1}},
        {1, 0, 2, {inf, 1, -inf}, {1, 0, 0, 0, 0, 1, 0, 1, 0}},
    };
    // The cases write into the shared system table, so it is reset before and after them;
    // otherwise the last case's system would remain for later tests.
    reset_system_table();
    for (const Case& expected : cases) {
        C_SYSTEM& system = system_slot(mapped_index());
        system.ISYST = expected.isyst;
        system.ISYST_FLAG = expected.flag;
        system.IACHS = expected.iachs;
        system.IGDIR = std::abs(expected.iachs);
        // No expected word is 9, so an output word that is left unwritten shows.
        std::array<float, 9> axes{expected.first[0], expected.first[1], expected.first[2], 9, 9, 9, 9, 9, 9};
        QDB_INI_TRAN(axes);
        for (std::size_t index = 0; index < 9; ++index) {
            EXPECT_NEAR(axes[index], expected.axes[index], 1e-6f) << expected.isyst << " word " << index;
        }
    }
    reset_system_table();
}

TEST_F(StructureTest, LocalAxesOfASystemOutsideTheTableFollowTheMappedSlot) {
    C_SYSTEM& mapped = system_slot(mapped_index());
    mapped.ISYST = 1;
    mapped.ISYST_FLAG = 0;
    std::array<float, 9> axes{3, 4, 5};
    // Index 20 is outside the table. One message is reported, and the axes follow the plane system
    // set up in the mapped slot.
    QDB_INI_TRAN(axes, 20);
    EXPECT_THAT(message_numbers(), ::testing::ElementsAre(-101));
    const std::array<float, 9> plane = {0.6f, 0.8f, 0, 0, 0, 1, -0.8f, 0.6f, 0};
    for (std::size_t index = 0; index < 9; ++index) {
        EXPECT_NEAR(axes[index], plane[index], 1e-6f) << "word " << index;
    }
}

}  // namespace
}  // namespace qvx::d::structure::test
