/*
 * Checks the filters that decide whether a record or a table line is let through. A filter is
 * asked in two ways: check takes a value or record directly, while postCheck takes a line number
 * and needs an earlier setResult to bind the filter to a table. The answers are 0 for a pass, 16
 * for a rejection and 32 for a value above everything the filter accepts. A filter that lacks what
 * it needs to test, such as values, a binding or a long enough record, passes. Sets and tuples
 * combine single filters, and their tests show where this differs from asking the members one by
 * one.
 */
#include <gmock/gmock.h>
#include <qvx/q/text.h>

#include <qvx/q/testkit/fresh_process.h>

#include <list>
#include <set>
#include <vector>

#include "cell_table.h"
#include "dbo_test_support.h"
#include "qvx/dbo/filter.h"
#include "qvx/dbo/range_filters.h"
#include "qvx/dbo/text_filters.h"

namespace {

using qvx::dbo::test::CellTable;
using qvx::dbo::test::column_id;

strcItemId item(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

/// One value in a record of one slot.
template <class Value>
int check_value(const QVX_DBO_Filter& filter, Value value) {
    // Only a value of exactly type float becomes a real cell; a double would be cut to an integer,
    // so real test values need their f. Both branches are compiled for either type, hence the
    // casts.
    const dboReadVal cell = std::is_same_v<Value, float> ? dboReadVal::of_real(static_cast<float>(value))
                                                         : dboReadVal::of_integer(static_cast<int>(value));
    return filter.check(&cell, 1);
}

// Tests each value on the filter and on an inverted copy. Inversion turns a pass into 16 and
// either kind of rejection into 0, so the difference between 16 and 32 is lost. The filter is
// taken by value under its own type, which leaves the caller's object unchanged.
template <class Filter, class Value>
void expect_answers(Filter filter, std::initializer_list<std::pair<Value, int>> answers) {
    Filter inverted = filter;
    inverted.setInversion(QVX_DBO_Filter::Inverted);
    for (const auto& [value, expected] : answers) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        EXPECT_EQ(check_value(filter, value), expected);
        EXPECT_EQ(check_value(inverted, value), expected == 0 ? 16 : 0);
    }
}

TEST(FloatRangeFilter, AnswersByEnvelopeAndRanges) {
    QVX_DBO_FilterFloatRange filter(item("beam.n"));
    EXPECT_EQ(check_value(filter, 3.0f), 0);  // no ranges
    filter.set({1.0f, 2.0f});
    filter.set({5.0f, 6.0f});
    // The two ranges span 1 to 6. The value 7 lies above that span and gives 32, while 0 below it
    // and 3 in the gap give 16. The bounds themselves belong to a range.
    expect_answers(filter, {std::pair(7.0f, 32), {0.0f, 16}, {3.0f, 16}, {5.5f, 0}, {1.0f, 0}, {2.0f, 0}});
    // NaN is neither inside a range nor above the span, as each comparison with it is false, so it
    // gets the plain rejection.
    EXPECT_EQ(check_value(filter, std::nanf("")), 16);

    // A range whose start is greater than its end accepts the outside. As it has no upper end, no
    // value lies above everything any more, and 7, which gave 32 before, now gives 16.
    filter.set({10.0f, 2.0f});  // everything up to 2 and from 10 on
    expect_answers(filter, {std::pair(-5.0f, 0), {11.0f, 0}, {7.0f, 16}, {100.0f, 0}});
    filter.set({20.0f, 30.0f});
    EXPECT_EQ(check_value(filter, 7.0f), 16);  // the envelope stays undefined
    // With an index, only that one range is asked: 5.5 lies in range 1 (5 to 6) but not in range 0
    // (1 to 2). The answer there is 16 although 5.5 is above 2, and an index without a range
    // passes.
    EXPECT_EQ(filter.check(1, 5.5f), 0);
    EXPECT_EQ(filter.check(0, 5.5f), 16);
    EXPECT_EQ(filter.check(9, 5.5f), 0);
}

TEST(IntRangeFilter, StepsOnBothKindsOfRange) {
    QVX_DBO_FilterIntRange stepped(item("beam.nr"));
    stepped.set({0, 10, 5});
    // Steps count from the start of the range: 0, 5 and 10 pass, 3 falls between them, and 11 lies
    // above the end.
    expect_answers(stepped, {std::pair(0, 0), {5, 0}, {10, 0}, {3, 16}, {11, 32}, {-1, 16}});
    // On a range that runs upwards, a step of 0, 1 or below zero leaves no gaps.
    for (const int step : {0, 1, -4}) {
        QVX_DBO_FilterIntRange every(item("beam.nr"));
        every.set({0, 10, step});
        for (int value = 0; value <= 10; ++value) {
            EXPECT_EQ(every.check(value), 0) << step << " " << value;
        }
    }
    QVX_DBO_FilterIntRange outside(item("beam.nr"));
    // On an outside range the step counts away from each bound by its size: 2, -1 and so on
    // downwards, 10, 13 and so on upwards. So 0 and 11 are rejected although they lie outside the
    // gap from 2 to 10.
    outside.set({10, 2, -3});
    expect_answers(outside, {std::pair(2, 0), {-1, 0}, {10, 0}, {13, 0}, {0, 16}, {5, 16}, {11, 16}});
}

TEST(IntListFilter, AnswersByItsSmallestAndLargestValue) {
    QVX_DBO_FilterInt listed(item("node.nr"));
    std::vector<int> values{4, 2, 9};
    listed.set(values);
    expect_answers(listed, {std::pair(10, 32), {1, 16}, {3, 16}, {4, 0}, {9, 0}});
    // Positions follow the order in which the values were given, 4, 2, 9, not their size. Position
    // 1 holds 2, so 4 is rejected there although it is in the list.
    EXPECT_EQ(listed.check(1, 2), 0);
    EXPECT_EQ(listed.check(1, 4), 16);
    EXPECT_EQ(listed.check(5, 4), 0);

    QVX_DBO_FilterInt appended(item("node.nr"));
    for (const int value : values) {
        appended.set(value);
    }
    EXPECT_TRUE(appended == listed);
    expect_answers(appended, {std::pair(10, 32), {1, 16}, {3, 16}, {4, 0}});
    std::set<int> other{1};
    // Setting a whole container replaces the list, while setting a single value appends to it.
    // After this call only 1 is left, and 4 lies above it.
    appended.set(other);
    EXPECT_EQ(appended.check(4), 32);
    appended.clear();
    EXPECT_EQ(appended.check(4), 0);
}

TEST(Filters, PassWhatTheyCannotTest) {
    QVX_DBO_FilterInt filter(item("node.nr"));
    filter.set(5);
    // The filter now looks at slot 2. A record of two slots does not reach that far, so it passes.
    filter.setPosLen(2, 1);
    const dboReadVal cells[3] = {dboReadVal::of_integer(7), dboReadVal::of_integer(7), dboReadVal::of_integer(6)};
    EXPECT_EQ(filter.check(cells, 3), 32);
    EXPECT_EQ(filter.check(cells, 2), 0);
    EXPECT_EQ(filter.check(nullptr, 3), 0);
    filter.setInversion(QVX_DBO_Filter::Inverted);
    // Inversion does not turn this pass into a rejection: a value that cannot be tested passes in
    // both modes.
    EXPECT_EQ(filter.check(cells, 2), 0);
    EXPECT_EQ(filter.postCheck(0), 0);  // no view
}

TEST(Filters, BindToTheColumnOfTheirItem) {
    CellTable table;
    table.add_column("r.a", -3);
    table.add_column("r.n", 0);
    for (int line = 0; line < 6; ++line) {
        table.add_line({dboReadVal::of_real(line * 1.5f), dboReadVal::of_integer(line)});
    }
    QVX_DBO_FilterFloatRange ranges(item("r.a"));
    ranges.set({2.0f, 4.0f});
    EXPECT_EQ(ranges.setResult(&table), 1);
    EXPECT_EQ(ranges.postCheck(2), 0);   // 3.0
    EXPECT_EQ(ranges.postCheck(1), 16);  // 1.5
    EXPECT_EQ(ranges.postCheck(5), 32);  // 7.5
    QVX_DBO_FilterFloatRange missing(item("r.z"));
    EXPECT_EQ(missing.setResult(&table), 0);
    EXPECT_EQ(ranges.setResult(nullptr), 0);
    EXPECT_EQ(ranges.postCheck(5), 0);

    QVX_DBO_FilterLine lines(item("r.n"));
    lines.set(0);
    lines.set(3);
    EXPECT_EQ(lines.postCheck(1), 0);  // unbound
    EXPECT_EQ(lines.setResult(&table), 1);
    EXPECT_EQ(lines.postCheck(0), 0);
    EXPECT_EQ(lines.postCheck(1), 16);
    EXPECT_EQ(lines.postCheck(2), 16);
    EXPECT_EQ(lines.postCheck(3), 0);
    EXPECT_EQ(lines.postCheck(4), 32);
    const dboReadVal cell = dboReadVal::of_integer(1);
    EXPECT_EQ(lines.check(&cell, 1), 0);  // records are not tested
}

TEST(FilterSet, CombinesItsMembers) {
    QVX_DBO_FilterInt small(item("r.n"));
    small.set(1);
    small.set(2);
    QVX_DBO_FilterInt large(item("r.n"));
    large.set(2);
    large.set(3);
    QVX_DBO_FilterSet set;
    EXPECT_EQ(check_value(QVX_DBO_Filter(), 1), 0);
    const dboReadVal one = dboReadVal::of_integer(1);
    const dboReadVal two = dboReadVal::of_integer(2);
    const dboReadVal four = dboReadVal::of_integer(4);
    EXPECT_EQ(set.check(&four, 1), 0);  // an empty set passes
    set.setInversion(QVX_DBO_Filter::Inverted);
    EXPECT_EQ(set.check(&four, 1), 0);
    set.setInversion(QVX_DBO_Filter::NotInverted);
    set.add(&small);
    set.add(&large);
    EXPECT_EQ(set.check(&two, 1), 0);
    // The members must all accept: 2 is in both lists, 1 only in the first.
    EXPECT_EQ(set.check(&one, 1), 16);
    EXPECT_EQ(set.check(&four, 1), 32);  // the first rejecting member's answer
    // An inverted set is not the opposite of the plain one. It passes when all members reject, as
    // if each member were inverted, so 1, which only one member accepts, is rejected in both
    // modes.
    set.setInversion(QVX_DBO_Filter::Inverted);
    EXPECT_EQ(set.check(&four, 1), 0);   // both reject
    EXPECT_EQ(set.check(&one, 1), 16);   // one passes

    QVX_DBO_FilterSet& same = set;
    set = same;
    EXPECT_EQ(set.size(), 2u);
    // Adding a set appends its members. Here source and target are the same object, so the two
    // members present at the start are added once more, and the call must not go on to those it
    // has just appended.
    EXPECT_EQ(set.add(&set), 2);
    EXPECT_EQ(set.size(), 4u);
    QVX_DBO_FilterSet copy(&set);
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy.getInversion(), QVX_DBO_Filter::Inverted);
    EXPECT_EQ(copy.clear(), 4);
    // The cast gives the null pointer the type of a set pointer, which selects that constructor;
    // the result is an empty set.
    EXPECT_TRUE(QVX_DBO_FilterSet(static_cast<const QVX_DBO_FilterSet*>(nullptr)).empty());
}

TEST(FilterSet, FindsMembersByPattern) {
    const QVX_DBO_FilterInt listed(item("beam.n"));
    const QVX_DBO_FilterText text(item("beam.n"), -3, 1, 2);
    const QVX_DBO_FilterFloatRange other_item(item("beam.vz"));
    const QVX_DBO_FilterFloatRange ranged(item("beam.n"));
    QVX_DBO_FilterSet set;
    for (const QVX_DBO_Filter* filter : std::initializer_list<const QVX_DBO_Filter*>{&listed, &text, &other_item, &ranged}) {
        set.add(filter);
    }
    const auto found = [&](const QVX_DBO_Filter* pattern) {
        std::vector<int> positions;
        // find starts at the given position and moves it to the match, so the increment steps past
        // that match before the next search. At the end it returns null and sets the position to
        // -1.
        for (int position = 0; set.find(&position, pattern); ++position) {
            positions.push_back(position);
        }
        return positions;
    };
    EXPECT_EQ(found(nullptr), (std::vector<int>{0, 1, 2, 3}));
    QVX_DBO_Filter any;
    EXPECT_EQ(found(&any), (std::vector<int>{0, 2, 3}));  // text filters never match a class-0 pattern
    QVX_DBO_Filter own(item("beam.n"), 0);
    EXPECT_EQ(found(&own), (std::vector<int>{0, 3}));
    QVX_DBO_Filter ranges(item("beam.n"), QVX_DBO_Filter::float_range_class);
    EXPECT_EQ(found(&ranges), (std::vector<int>{3}));
    QVX_DBO_FilterText texts;
    EXPECT_EQ(found(&texts), (std::vector<int>{1}));
    // Differs from the stored text filter in its dimension, 3 against -3, so it finds nothing,
    // whereas the default text pattern above does.
    QVX_DBO_FilterText dimension_3(strcItemId{}, 3, 1, -2);
    EXPECT_TRUE(found(&dimension_3).empty());
    int position = 4;
    EXPECT_EQ(set.find(&position, nullptr), nullptr);
    EXPECT_EQ(position, -1);
}

TEST(Filters, ItemNamesCarryTheirRecordKey) {
    // The empty name between the commas is skipped, and "vy" takes over the record key "beam" from
    // the name before it.
    const auto ids = QVX_DBO_Filter::itemIdsOfNames("beam.n,,vy");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].getFullName(), "beam.n");
    EXPECT_EQ(ids[1].getFullName(), "beam.vy");
    QVX_DBO_Filter filter(item("quad.x"), 0);
    filter.setItemName("");
    EXPECT_EQ(filter.getItemId().getFullName(), "quad.x");
    // An empty name changes nothing, but a name without a record key replaces the whole id, so
    // "quad" is gone.
    filter.setItemName("n");
    EXPECT_EQ(filter.getItemId().getFullName(), "n");
    // Only the first dot separates the record key; later dots belong to the item name.
    EXPECT_EQ(item("quad.sig.x").getItemName(), "sig.x");
}

TEST(TextFilter, MatchesALongTextWhole) {
    qvx::q::testkit::FreshProcess process;
    // A long text holds up to 256 characters; the filter must see its last one.
    for (const std::size_t length : {255u, 256u}) {
        SCOPED_TRACE(length);
        const std::string text = std::string(length - 1, 'a') + "z";
        std::vector<qvx::q::Word> words(64, 0);
        qvx::q::pack_text(text, words.size() * 4, words);
        std::vector<dboReadVal> cells(words.size() / 2);
        for (std::size_t at = 0; at < words.size(); ++at) {
            // Each cell holds two words, so the 64 words of four characters fill 32 cells; word 5,
            // for example, goes to the second half of cell 2.
            cells[at / 2].words[at % 2] = words[at];
        }
        QVX_DBO_FilterText filter(item("beam.t"), -22, 1, -2);
        filter.setPosLen(0, static_cast<int>(words.size()));
        // The only z is the last character. If the text were cut one character short, only a's
        // would remain and the pattern would reject it.
        filter.set("*z");
        EXPECT_EQ(filter.check(cells.data(), static_cast<int>(cells.size())), 0);
    }
}

TEST(TextFilter, MatchesThePrintedText) {
    qvx::q::testkit::FreshProcess process;
    QVX_DBO_FilterText filter(item("beam.n"), -2, 1, 2);
    EXPECT_EQ(check_value(filter, 112.5f), 0);  // no texts
    filter.set("12*");
    // The pattern is held against the printed number, not its value: with two decimals 12.5 reads
    // "12.50" and matches, while "112.50" does not begin with 12.
    expect_answers(filter, {std::pair(12.5f, 0), {112.5f, 16}});
    QVX_DBO_FilterText one_decimal(item("beam.n"), -1, 1, 1);
    one_decimal.set("1?.5");
    expect_answers(one_decimal, {std::pair(12.5f, 0), {112.5f, 16}});
    QVX_DBO_FilterText two_decimals(item("beam.n"), -2, 1, 2);
    two_decimals.set("1?.5");
    EXPECT_EQ(check_value(two_decimals, 12.5f), 16);  // "12.50" as a whole does not match
    // Only text 0 exists, so index 3 has nothing to test against and passes, though 112.5 fails
    // the filter as a whole. The value is handed over as the integer word of the real.
    EXPECT_EQ(filter.check(3, dboReadVal::of_real(112.5f).integer()), 0);

    CellTable table;
    QVX_DBO_ColumnProp wide(table.add_column("beam.n", -2));
    wide.setAlign(2);
    table.setProp(wide);
    table.add_line({dboReadVal::of_real(12.5f)});
    EXPECT_EQ(filter.setResult(&table), 1);
    EXPECT_EQ(filter.postCheck(0), 0);  // printed with leading blanks, matched without them
}

TEST(TextFilter, ReadsNoWordBeyondTheRecord) {
    qvx::q::testkit::FreshProcess process;
    // The record handed over is the first two slots; the third lies behind it and must not be read.
    std::vector<dboReadVal> cells(3);
    cells[1].words[0] = qvx::dbo::test::text_word("ABCD");
    cells[2].words[0] = qvx::dbo::test::text_word("EFGH");
    QVX_DBO_FilterText words(item("beam.name"), -20, 1, -2);
    words.set("ABCD");
    for (const int length : {2, 6}) {
        SCOPED_TRACE(length);
        // The position counts cells, but the length counts words of four characters. Length 2 ends
        // with cell 1; length 6 would reach into cell 2, and reading "EFGH" there would spoil the
        // match with "ABCD".
        words.setPosLen(1, length);
        EXPECT_EQ(words.check(cells.data(), 2), 0);
        EXPECT_EQ(words.check(0, cells.data(), 2), 0);
    }
}

// Brackets that make no set stand for themselves, as a shell takes them: such a pattern does not reject
// every text. The sets a pattern does make keep their meaning beside a bracket that makes none.
TEST(TextFilter, BracketsThatMakeNoSetMatchThemselves) {
    qvx::q::testkit::FreshProcess process;
    const struct {
        const char* pattern;
        const char* passes;
        const char* rejected;
    } cases[] = {{"[12*", "[12A", "12AB"}, {"AB]*", "AB]C", "ABCD"}, {"A[B", "A[B", "AB"}, {"[12]*", "2ABC", "[12A"},
                   {"[AB]*[", "A1[", "[AB["}, {"[A]]", "A]", "[A]]"}, {"[]]*[", "]A[", "A]["}};
    // An opening bracket without a closing one, as in "[12*", and a single closing one, as in
    // "AB]*", are plain characters. In "[A]]" the set ends at the first closing bracket and the
    // second is literal. In "[]]*[" the bracket right after the opening one is a member of the
    // set, so the text has to begin with "]".
    for (const auto& [pattern, passes, rejected] : cases) {
        SCOPED_TRACE(pattern);
        QVX_DBO_FilterText words(item("beam.name"), -20, 1, -2);
        words.set(pattern);
        EXPECT_EQ(words.check(qvx::dbo::test::text_word(passes)), 0);
        EXPECT_EQ(words.check(qvx::dbo::test::text_word(rejected)), 16);
    }
}

TEST(TupleFilter, PassesWhenOneRowHoldsForEveryMember) {
    QVX_DBO_FilterInt a(item("r.a"));
    for (const int value : {1, 2, 3}) {
        a.set(value);
    }
    a.setPosLen(0, 1);
    QVX_DBO_FilterFloatRange b(item("r.b"));
    b.set({0.0f, 1.0f});
    b.set({5.0f, 6.0f});
    b.set({10.0f, 11.0f});
    b.setPosLen(1, 1);
    // The tuple pairs its members by position: row 0 is 1 with 0 to 1, row 1 is 2 with 5 to 6, row
    // 2 is 3 with 10 to 11. The record (2, 0.5) is rejected although each member alone accepts it,
    // because no single row fits both values.
    QVX_DBO_FilterTupel tuple(&a);
    tuple.set(&b);
    EXPECT_EQ(tuple.rows(), 3u);
    const auto record = [](int first, float second) {
        // The returned vector is a temporary that lives until the end of the full expression, so
        // the pointer from data() stays valid during the check.
        return std::vector<dboReadVal>{dboReadVal::of_integer(first), dboReadVal::of_real(second)};
    };
    EXPECT_EQ(tuple.check(record(2, 5.5f).data(), 2), 0);
    EXPECT_EQ(tuple.check(record(2, 0.5f).data(), 2), 16);
    EXPECT_EQ(tuple.check(record(3, 10.0f).data(), 2), 0);

    QVX_DBO_FilterInt c(item("r.c"));
    c.set(7);
    c.set(8);
    // The number of rows is that of the shortest member, now 2. No position was set for c, and it
    // does not keep (2, 5.5) from passing below; its effect here is to cut off row 2.
    tuple.set(&c);
    EXPECT_EQ(tuple.rows(), 2u);
    EXPECT_EQ(tuple.check(record(3, 10.0f).data(), 2), 16);  // row 2 is not tried any more

    QVX_DBO_FilterInt second_a(item("r.a"));
    tuple.set(&second_a);
    EXPECT_EQ(tuple.check(record(2, 5.5f).data(), 2), 0);  // the first member for r.a stays

    EXPECT_EQ(QVX_DBO_FilterTupel().check(record(9, 9.0f).data(), 2), 0);
    EXPECT_EQ(tuple.postCheck(0), 0);  // unbound

    CellTable table;
    table.add_column("r.a", 0);
    table.add_column("r.b", -3);
    table.add_line({dboReadVal::of_integer(2), dboReadVal::of_real(5.5f)});
    table.add_line({dboReadVal::of_integer(2), dboReadVal::of_real(0.5f)});
    QVX_DBO_FilterTupel two(&a);
    two.set(&b);
    // Returns how many members found their column, here both; the table without columns below
    // gives 0.
    EXPECT_EQ(two.setResult(&table), 2);
    EXPECT_EQ(two.postCheck(0), 0);
    EXPECT_EQ(two.postCheck(1), 16);
    CellTable empty;
    EXPECT_EQ(two.setResult(&empty), 0);
    // Even a fresh copy does not compare equal to its source, so == cannot be used to recognise a
    // tuple.
    EXPECT_FALSE(two == QVX_DBO_FilterTupel(two));
}

}  // namespace
