// The set filters: interval, tolerance, number and pair sets, their answers, inversion, patterns and
// bindings.

#include <gmock/gmock.h>

#include <limits>
#include <set>
#include <tuple>
#include <vector>

#include "cell_table.h"
#include "qvx/dbo/set_filters.h"

namespace {

using qvx::dbo::test::CellTable;

// Builds an item id from a dotted name such as "quad.sx"; the filters below are constructed from
// such ids and name their record and column through them.
strcItemId item(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

// Asks a filter for each case and then asks an inverted copy, so the caller's filter keeps its own
// setting. The last tuple element is the expected answer and the ones before it are the arguments
// of check. Inversion turns 0 into 16 and both 16 and 32 into 0. Callers must spell out the
// template arguments, because the value types cannot be deduced from a braced list.
template <class Filter, class... Values>
void expect_answers(const Filter& filter, const std::vector<std::tuple<Values..., int>>& cases) {
    Filter inverted = filter;
    inverted.setInversion(QVX_DBO_Filter::Inverted);
    for (const auto& entry : cases) {
        const int expected = std::get<sizeof...(Values)>(entry);
        const auto ask = [&](const Filter& f) {
            // The index sequence covers the checked values only, so the expected answer at the end
            // of the tuple is not passed to check.
            return [&]<std::size_t... I>(std::index_sequence<I...>) { return f.check(std::get<I>(entry)...); }(
                std::index_sequence_for<Values...>{});
        };
        SCOPED_TRACE(testing::Message() << "case with expected " << expected << " first " << std::get<0>(entry));
        EXPECT_EQ(ask(filter), expected);
        EXPECT_EQ(ask(inverted), expected == 0 ? 16 : 0);
    }
}

// Answer 0 means inside an interval, 16 outside, and 32 above the upper end of the last interval.
// With 1 to 2 and 4 to 5, the value 3 lies in the gap and gives 16, 6 gives 32, and the ends 1 and
// 5 belong to the intervals.
TEST(IntervalSets, PassClosedIntervalsAndAnswer32BeyondTheLast) {
    QVX_DBO_FilterFloatRangeSet floats(item("quad.sx"));
    EXPECT_EQ(floats.check(3.0f), 0);  // empty
    floats.insert({1.0f, 2.0f});
    floats.insert({4.0f, 5.0f});
    expect_answers<QVX_DBO_FilterFloatRangeSet, float>(
        floats, {{4.5f, 0}, {3.0f, 16}, {6.0f, 32}, {0.0f, 16}, {1.0f, 0}, {5.0f, 0}});
    // A reversed interval is stored and counted, giving three entries, but it matches no value, so
    // 3 is still answered with 16.
    floats.insert({3.0f, 1.0f});  // holds nothing
    EXPECT_EQ(floats.check(3.0f), 16);
    EXPECT_EQ(floats.getSet()->size(), 3u);
    EXPECT_EQ(floats.size(), 0u);  // no numbered entries

    QVX_DBO_FilterIntRangeSet ints(item("quad.nr"));
    // The intervals are given out of order; the answer 32 follows the highest one, so 21 gives 32
    // while 0 and -9 give 16.
    ints.set({{10, 20}, {-5, -1}});
    expect_answers<QVX_DBO_FilterIntRangeSet, int>(ints, {{-5, 0}, {20, 0}, {0, 16}, {21, 32}, {-9, 16}});
    ints.clear();
    EXPECT_EQ(ints.check(99), 0);
    EXPECT_EQ(ints.getClassId(), 9);
    EXPECT_EQ(floats.getClassId(), 13);
}

// A value passes if it differs from an entry by no more than the tolerance. With entries 1 and 2
// and tolerance 0.1, 1.05 passes, 1.5 gives 16 and 2.2 lies beyond the largest entry and gives 32.
TEST(ToleranceSet, MatchesWithinItsInclusiveTolerance) {
    QVX_DBO_FilterFloatSet values(item("quad.sx"), 0.1f);
    values.insert(1.0f);
    values.insert(2.0f);
    // The duplicate is dropped, which the size of 2 confirms.
    values.insert(2.0f);
    EXPECT_EQ(values.getSet()->size(), 2u);
    expect_answers<QVX_DBO_FilterFloatSet, float>(values, {{1.05f, 0}, {1.5f, 16}, {2.2f, 32}, {0.5f, 16}});
    values.setTol(0.0f);
    expect_answers<QVX_DBO_FilterFloatSet, float>(values, {{1.0f, 0}, {1.05f, 16}});
    // No difference can be as small as a negative tolerance, so even an exact entry fails.
    values.setTol(-1.0f);
    EXPECT_EQ(values.check(1.0f), 16);
    EXPECT_EQ(values.getClassId(), 10);
}

// A NaN is equal to every float in the order of a sorted set, so one entered would keep out every later entry.
// A NaN entry can hold no value; it is left out, and the other entries stay.
TEST(SetFilters, LeaveOutNaNEntriesAndKeepTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QVX_DBO_FilterFloatSet values(item("quad.sx"), 0.1f);
    // NaN comes first, once through set and once through insert, because only an entry already
    // present could make 1 and 2 look like duplicates.
    values.set({nan});
    values.insert(nan);
    values.insert(1.0f);
    values.insert(2.0f);
    EXPECT_EQ(values.getSet()->size(), 2u);
    expect_answers<QVX_DBO_FilterFloatSet, float>(values, {{2.05f, 0}, {1.0f, 0}, {3.0f, 32}});

    QVX_DBO_FilterFloatRangeSet ranges(item("quad.sx"));
    // A NaN at either end makes the interval invalid, so one of each is tried before the two
    // usable intervals.
    ranges.insert({nan, 2.0f});
    ranges.insert({1.0f, nan});
    ranges.insert({1.0f, 2.0f});
    ranges.insert({4.0f, 5.0f});
    EXPECT_EQ(ranges.getSet()->size(), 2u);
    expect_answers<QVX_DBO_FilterFloatRangeSet, float>(ranges, {{4.5f, 0}, {1.5f, 0}, {6.0f, 32}});

    QVX_DBO_FilterMixPairSet pairs(item("quad.nr"), item("quad.sx"), 0.5f);
    // The three pairs share the first member 1, so their order rests on the float alone, where a
    // NaN would do its harm.
    pairs.insert({1, nan});
    pairs.insert({1, 2.0f});
    pairs.insert({1, 5.0f});
    EXPECT_EQ(pairs.getSet()->size(), 2u);
    expect_answers<QVX_DBO_FilterMixPairSet, int, float>(pairs, {{1, 5.2f, 0}, {1, 2.0f, 0}, {1, 6.0f, 32}});
}

// An empty set passes every value, but a set given only NaN entries was asked to match values and holds none.
TEST(SetFilters, ASetGivenOnlyNaNEntriesPassesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QVX_DBO_FilterFloatSet values(item("quad.sx"), 0.1f);
    values.set({nan});
    // The answer is 16 and not 32, even for a large value, as there is no largest entry to lie
    // beyond.
    expect_answers<QVX_DBO_FilterFloatSet, float>(values, {{1.0f, 16}, {-1.0f, 16}});
    // Clearing also forgets that NaN entries were given, so the set passes values again.
    values.clear();
    expect_answers<QVX_DBO_FilterFloatSet, float>(values, {{1.0f, 0}});

    QVX_DBO_FilterFloatRangeSet ranges(item("quad.sx"));
    ranges.insert({nan, 2.0f});
    expect_answers<QVX_DBO_FilterFloatRangeSet, float>(ranges, {{1.0f, 16}, {-1.0f, 16}});
    ranges.set({{1.0f, 2.0f}});
    expect_answers<QVX_DBO_FilterFloatRangeSet, float>(ranges, {{1.5f, 0}, {3.0f, 32}});

    QVX_DBO_FilterMixPairSet pairs(item("quad.nr"), item("quad.sx"), 0.5f);
    pairs.insert({1, nan});
    expect_answers<QVX_DBO_FilterMixPairSet, int, float>(pairs, {{1, 2.0f, 16}, {2, 0.0f, 16}});
}

// Numbers are answered like the other sets, with 32 above the largest. compare goes by element
// kind: the item ids differ here without effect, a filter without a kind fits, and a plain pattern
// filter does not.
TEST(NumberFilter, HoldsTheNumbersOfOneElementKind) {
    QVX_DBO_FilterNumber numbers(5, item("quad.nr"));
    EXPECT_EQ(numbers.check(8), 0);  // empty
    numbers.set({3, 7, 9});
    expect_answers<QVX_DBO_FilterNumber, int>(numbers, {{7, 0}, {8, 16}, {10, 32}, {1, 16}});

    const QVX_DBO_FilterNumber same_kind(5, strcItemId{});
    const QVX_DBO_FilterNumber any_kind;
    const QVX_DBO_FilterNumber other_kind(6, strcItemId{});
    const QVX_DBO_Filter plain_pattern;
    EXPECT_TRUE(numbers.compare(&same_kind));
    EXPECT_TRUE(numbers.compare(&any_kind));
    EXPECT_FALSE(numbers.compare(&other_kind));
    EXPECT_FALSE(numbers.compare(&plain_pattern));
    EXPECT_EQ(any_kind.getElemId(), -10000000);

    QVX_DBO_FilterSet filters;
    filters.add(&other_kind);
    filters.add(&numbers);
    int position = 0;
    // The filter of kind 6 at position 0 does not fit the pattern of kind 5, so the search reports
    // position 1 and the filter that holds the numbers.
    const auto* found = dynamic_cast<const QVX_DBO_FilterNumber*>(filters.find(&position, &same_kind));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(*found->getSet(), (std::set<int>{3, 7, 9}));
}

// Pairs are ordered by the first member, then the second, and only a pair above the largest gives
// 32. With (1, 5) and (2, 3), the pair (2, 4) gives 32 but (1, 6) gives 16, although 6 exceeds
// both second members.
TEST(PairSets, AnswerByTheLargestPair) {
    QVX_DBO_FilterIntPairSet ints(item("quad.nr"), item("quad.mat"));
    ints.set({{1, 5}, {2, 3}});
    expect_answers<QVX_DBO_FilterIntPairSet, int, int>(ints,
                                                       {{2, 3, 0}, {2, 4, 32}, {1, 6, 16}, {3, 0, 32}, {2, 2, 16}});
    ints.set({{1, 5}, {2, 9}});
    // Here 2 and 5 both occur in the set, but not together, so (2, 5) fails.
    expect_answers<QVX_DBO_FilterIntPairSet, int, int>(ints, {{2, 5, 16}, {2, 10, 32}});

    QVX_DBO_FilterMixPairSet mixed(item("quad.nr"), item("quad.sx"), 0.5f);
    mixed.insert({1, 2.0f});
    // The tolerance 0.5 applies to the second member only: (1, 2.4) passes, while (2, 0.0) gives
    // 32 because its first member already outranks the largest pair.
    expect_answers<QVX_DBO_FilterMixPairSet, int, float>(
        mixed, {{1, 2.4f, 0}, {1, 3.0f, 32}, {1, 1.0f, 16}, {0, 2.0f, 16}, {2, 0.0f, 32}});
}

// The two members are read from separate slots of one record, and both default to slot 0, so the
// untouched filter sees (2, 2). A slot outside the record cannot be tested and lets the record
// pass.
TEST(PairSets, ReadBothSlotsOfARecord) {
    QVX_DBO_FilterIntPairSet pairs(item("quad.nr"), item("quad.mat"));
    pairs.insert({2, 3});
    const dboReadVal record[3] = {dboReadVal::of_integer(2), dboReadVal::of_real(1.0f), dboReadVal::of_integer(3)};
    int length = 0;
    EXPECT_EQ(pairs.getPosLen(&length, 1), 0);  // the second member's default slot
    EXPECT_EQ(length, 1);
    EXPECT_EQ(pairs.check(record, 3), 16);  // (2, 2)
    pairs.setPosLen(2, 1);
    EXPECT_EQ(pairs.getPosLen(nullptr, 0), 2);
    EXPECT_EQ(pairs.check(record, 3), 32);  // (3, 2)
    EXPECT_EQ(pairs.check(record, 2), 0);   // the first slot beyond the record: cannot be tested
    pairs.setPosLen(nullptr);               // no list: the second slot stays
    EXPECT_EQ(pairs.getPosLen(nullptr, 1), 0);

    QVX_DBO_FilterMixPairSet mixed(item("quad.nr"), item("quad.sx"), 0.1f);
    mixed.insert({2, 1.0f});
    // The bits of integer 2 read as a float give about 2.8e-45, far below 1, hence 16; a converted
    // 2.0 would have given 32.
    EXPECT_EQ(mixed.check(record, 3), 16);  // (2, slot 0 read as a float)
    EXPECT_EQ(mixed.check(record, 0), 0);
}

// A second name without a record takes the record of the first, so "mat" becomes "quad.mat", and a
// third name is ignored. A list with one name changes the first item only.
TEST(PairSets, TakeTheirSecondItemFromTheNameList) {
    QVX_DBO_FilterIntPairSet pairs;
    pairs.setItemName("quad.nr,mat,thick");
    EXPECT_EQ(pairs.getItemId().getFullName(), "quad.nr");
    EXPECT_EQ(pairs.getItemId2().getFullName(), "quad.mat");
    pairs.setItemName("beam.nr");
    EXPECT_EQ(pairs.getItemId().getFullName(), "beam.nr");
    EXPECT_EQ(pairs.getItemId2().getFullName(), "quad.mat");
}

// Until setResult binds the filter to a view, postCheck passes any line. Binding returns 2 when
// both columns are found; the lines (1, 0.0), (1, 1.0) and (2, 0.5) then give 16, 0 and 32 against
// the pair (1, 1.0).
TEST(PairSets, BindBothColumnsOfAView) {
    CellTable table;
    table.add_column("r.nr", 0);
    table.add_column("r.x", -3);
    for (const auto& [nr, x] : std::vector<std::pair<int, float>>{{1, 0.0f}, {1, 1.0f}, {2, 0.5f}}) {
        table.add_line({dboReadVal::of_integer(nr), dboReadVal::of_real(x)});
    }
    QVX_DBO_FilterMixPairSet mixed(item("r.nr"), item("r.x"), 0.01f);
    mixed.insert({1, 1.0f});
    EXPECT_EQ(mixed.postCheck(0), 0);  // unbound
    EXPECT_EQ(mixed.setResult(&table), 2);
    EXPECT_EQ(mixed.postCheck(0), 16);
    EXPECT_EQ(mixed.postCheck(1), 0);
    EXPECT_EQ(mixed.postCheck(2), 32);
    // The copy keeps the binding, and the caller owns it.
    const std::unique_ptr<QVX_DBO_Filter> copy(mixed.copy());
    EXPECT_EQ(copy->postCheck(2), 32);

    QVX_DBO_FilterMixPairSet half(item("r.nr"), item("r.missing"), 0.01f);
    half.insert({1, 1.0f});
    EXPECT_EQ(half.setResult(&table), 0);
    EXPECT_EQ(half.getResult(), &table);  // the first column stays bound
    EXPECT_EQ(half.postCheck(2), 0);       // the second cell is missing
    EXPECT_EQ(mixed.setResult(nullptr), 0);
}

// Equality and order take in the item ids and the entries, and for some filters more: the float
// set also compares its tolerance, which the pair set ignores, and the number filter its element
// kind.
TEST(SetFilters, CompareTheirOwnFieldsAndSets) {
    QVX_DBO_FilterMixPairSet a(item("q.nr"), item("q.x"), 0.1f);
    QVX_DBO_FilterMixPairSet b(item("q.nr"), item("q.x"), 0.7f);
    a.insert({1, 1.0f});
    b.insert({1, 1.0f});
    EXPECT_TRUE(a == b);  // tolerance takes no part
    b.setItemId2(item("q.y"));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a < b);

    QVX_DBO_FilterFloatSet tight(item("q.x"), 0.1f);
    QVX_DBO_FilterFloatSet loose(item("q.x"), 0.2f);
    EXPECT_FALSE(tight == loose);
    EXPECT_TRUE(tight < loose);
    QVX_DBO_FilterNumber five(5, item("q.nr"));
    QVX_DBO_FilterNumber six(6, item("q.nr"));
    EXPECT_TRUE(five < six);
    six.setElemId(5);
    EXPECT_TRUE(five == six);
    six.insert(1);
    EXPECT_FALSE(five == six);
    // With equal kinds the entries decide, and an empty set sorts before a filled one.
    EXPECT_TRUE(five < six);
    QVX_DBO_FilterIntRangeSet r1(item("q.nr"));
    QVX_DBO_FilterIntRangeSet r2(item("q.nr"));
    r2.insert({1, 2});
    EXPECT_TRUE(r1 < r2);
    // The argument is the filter's own set, so emptying the target before copying would lose the
    // entry.
    r2.set(*r2.getSet());  // its own set: unchanged
    EXPECT_EQ(r2.getSet()->size(), 1u);
}

}  // namespace
