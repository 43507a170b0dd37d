/*
 * Checks the sorting and condensing of whole database keys and the in-memory sorts of integer and
 * real arrays. The key tests write records into a new database, run a call on the key and read the
 * records back, so they compare what is stored rather than a buffer. Failures are provoked by a
 * fault hook on the database and show in the message numbers of the process. The array sorts are
 * compared with results worked by hand or with the standard library's sorts of the same seeded
 * random values.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "qvx/d/c_api.h"
#include "qvx/d/structure/record_condense.h"
#include "qvx/d/structure/sorting.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;

constexpr std::int32_t key_high = 55;

// Keeps the records under test in the one key {key_high, 1}: open_key stores them in the order
// given, and stored returns them in the order the database now holds.
class SortingTest : public StructureTest {
  protected:
    int open_key(const std::vector<q::Record>& records) {
        StructureFixture fixture;
        for (const q::Record& record : records) {
            fixture.record(key_high, 1, record);
        }
        return open(fixture);
    }
    std::vector<q::Record> stored(int database) { return q::databases().find(database)->records({key_high, 1}); }
};

TEST_F(SortingTest, SortsAKeysRecordsByTheirLeadingWords) {
    // With 0 as the last argument the first word is compared with its sign, so -3 comes before 4
    // and 5.
    const int signed_words = open_key({{5, 1}, {-3, 2}, {4, 3}});
    QDBSORT(signed_words, key_high, 1, 0);
    EXPECT_THAT(stored(signed_words), ElementsAre(ElementsAre(-3, 2), ElementsAre(4, 3), ElementsAre(5, 1)));

    // With one key word the size counts without the sign: 4 comes first, and -5 ranks with 5
    // instead of leading.
    const int absolute_first = open_key({{-5, 2}, {4, 9}, {5, 1}});
    QDBSORT(absolute_first, key_high, 1, 1);
    EXPECT_THAT(stored(absolute_first), ElementsAre(ElementsAre(4, 9), ElementsAre(5, 1), ElementsAre(-5, 2)));

    const int five = open_key({{5}, {4}, {3}, {2}, {1, 7, 7}});
    // The trailing 2 and 1 understate both the five records and the three words of the last one.
    // The sort must still move all five and keep {1, 7, 7} whole.
    QDBSORT(five, key_high, 1, 0, 2, 1);
    EXPECT_THAT(stored(five), ElementsAre(ElementsAre(1, 7, 7), ElementsAre(2), ElementsAre(3), ElementsAre(4),
                                          ElementsAre(5)))
        << "every record is read, whatever the count and length given";
}

TEST_F(SortingTest, ExchangesEqualRecordsAndLeavesAFailedKeyAlone) {
    // Both records lead with 1 and the second words are not compared here, so this is a tie. The
    // sort of a key is not stable: the two records change places.
    const int ties = open_key({{1, 10}, {1, 20}});
    QDBSORT(ties, key_high, 1, 0);
    EXPECT_THAT(stored(ties), ElementsAre(ElementsAre(1, 20), ElementsAre(1, 10)));

    for (const q::Operation failure : {q::Operation::write, q::Operation::read}) {
        SCOPED_TRACE(failure == q::Operation::read ? "read" : "write");
        const int failing = open_key({{2}, {1}});
        // Messages add up over both rounds, so only those after this count belong to the call
        // below.
        const std::size_t reported = message_numbers().size();
        q::databases().find(failing)->set_fault_hook([&](q::Operation operation) { return operation == failure; });
        QDBSORT(failing, key_high, 1, 0);
        // The hook has to go before stored reads the key, or the read round would fail in the
        // check itself.
        q::databases().find(failing)->set_fault_hook({});
        EXPECT_THAT(stored(failing), ElementsAre(ElementsAre(2), ElementsAre(1)));
        const std::vector<int> numbers = message_numbers();
        EXPECT_THAT(std::vector<int>(numbers.begin() + static_cast<std::ptrdiff_t>(reported), numbers.end()),
                    ElementsAre(10910))
            << "the key is not sorted, and the caller is told";
    }
}

TEST_F(SortingTest, TakesKeyWordsBeyondEveryRecordAsTheZerosTheyRead) {
    // The records have two words, and words past their end read as zero and so compare equal. Any
    // of these counts therefore gives the order by size without sign, 1, 2, 3, with -3 last and no
    // message.
    for (const int key_words : {std::numeric_limits<int>::max(), 1'000'000'000, 5}) {
        SCOPED_TRACE(key_words);
        const int database = open_key({{-3, 1}, {2, 2}, {1, 3}});
        QDBSORT(database, key_high, 1, key_words);
        EXPECT_THAT(stored(database), ElementsAre(ElementsAre(1, 3), ElementsAre(2, 2), ElementsAre(-3, 1)));
        EXPECT_THAT(message_numbers(), ::testing::IsEmpty());
    }
}

TEST_F(SortingTest, SortsStationAndElementKeysByTheirOwnWords) {
    // The start is a real kept bit for bit in the third word, which is why the check below casts
    // it back.
    const auto station = [](int kind, float start) {
        return q::Record{1, kind, std::bit_cast<q::Word>(start), 0, 0, 0, 0, 0};
    };
    const int elements = open(StructureFixture()
                                  .record(202, 1, {1, 5, 0, 2})
                                  .record(202, 1, {1, 3, 0, 1})
                                  .record(202, 1, {1, 4, 0, 1})
                                  .record(101, 1, station(0, 2.0f))
                                  .record(101, 1, station(0, -1.0f))
                                  .record(101, 1, station(10000, 0.5f)));
    // The first words are all 1, so the order has to come from later words of the records.
    QDBSORT(elements, 202, 1, 2);
    EXPECT_THAT(q::databases().find(elements)->records({202, 1}),
                ElementsAre(ElementsAre(1, 3, 0, 1), ElementsAre(1, 4, 0, 1), ElementsAre(1, 5, 0, 2)));
    // Even with 0 key words, kind 101 is ordered by the start in the third word; the first words
    // are equal and decide nothing. The station with 10000 takes its place by its start, 0.5,
    // between -1 and 2.
    QDBSORT(elements, 101, 1, 0);
    std::vector<float> starts;
    for (const q::Record& record : q::databases().find(elements)->records({101, 1})) {
        starts.push_back(std::bit_cast<float>(record[2]));
    }
    EXPECT_THAT(starts, ElementsAre(-1.0f, 0.5f, 2.0f));
}

TEST(PhysicalSorts, SortColumnsAndVectors) {
    std::vector<std::int32_t> table = {1, 3, 0, 2, -2, 5, 3, 1, 1};  // three columns of a position and two keys
    // The first key of the columns is 3, -2 and 1. By size without sign that gives 1, 2, 3, so the
    // columns come out in reverse; a signed order would put the column with -2 first. The position
    // in front of the keys moves along with its column.
    PHYSICAL_SORT(table, 2, 3, 1);
    EXPECT_THAT(table, ElementsAre(3, 1, 1, 2, -2, 5, 1, 3, 0));
    std::vector<std::int32_t> values = {3, 1, 2};
    PHYSICAL_SORTI(values);
    EXPECT_THAT(values, ElementsAre(1, 2, 3));
    // An empty vector is accepted and there is nothing to sort.
    PHYSICAL_SORTI({});
    std::vector<float> reals = {2.5f, -1.0f};
    PHYSICAL_SORTR(reals);
    EXPECT_THAT(reals, ElementsAre(-1.0f, 2.5f));
    std::vector<float> sum = {1, 2};
    // The last argument is the number of values to add: 0 leaves the sum as it is, while 2 below
    // gives 1 + 3 and 2 + 4.
    QDBSORT_ADD(sum, std::vector<float>{3, 4}, 0);
    EXPECT_THAT(sum, ElementsAre(1, 2));
    QDBSORT_ADD(sum, std::vector<float>{3, 4}, 2);
    EXPECT_THAT(sum, ElementsAre(4, 6));
}

TEST(VectorSorts, RadixSortsAreStableAndCarryTheirCompanion) {
    std::vector<std::int32_t> values = {5, -3, 5, 0};
    std::vector<std::int32_t> companion = {1, 2, 3, 4};
    // The companion is rearranged like the values. The two 5s had companions 1 and 3 and keep that
    // order, which is what makes the sort stable.
    QVX_SORTI(values, companion);
    EXPECT_THAT(values, ElementsAre(-3, 0, 5, 5));
    EXPECT_THAT(companion, ElementsAre(2, 4, 1, 3));

    values = {5, -3, 12, -3};
    companion = {1, 2, 3, 4};
    QVX_SORTI2(values, companion);
    EXPECT_THAT(values, ElementsAre(-3, -3, 5, 12));
    EXPECT_THAT(companion, ElementsAre(2, 4, 1, 3));

    // The span from 0 to the largest integer is still accepted by QVX_SORTI2, whereas a span of
    // 4000000000 is refused in the range test below.
    values = {2147483647, 0, 2147483647, 5};
    QVX_SORTI2(values);
    EXPECT_THAT(values, ElementsAre(0, 5, 2147483647, 2147483647));
    // QVX_SORTI1 has to cope with the whole range of 32 bits, where the difference of highest and
    // lowest does not fit a signed integer.
    values = {2147483647, 0, -2147483647 - 1};
    QVX_SORTI1(values);
    EXPECT_THAT(values, ElementsAre(-2147483647 - 1, 0, 2147483647));
    values = {2147483647, -2147483647};
    QVX_SORTI(values);
    EXPECT_THAT(values, ElementsAre(-2147483647, 2147483647));

    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    // These bounds keep the span of the keys at about 300 million, within what QVX_SORTI2 accepts,
    // since both sorts run on the same keys.
    std::uniform_int_distribution<std::int32_t> small(-50, 300000000);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::int32_t> keys(200);
        for (std::int32_t& key : keys) {
            // Odd rounds squeeze 200 keys into the values -39 to 39, so equal keys must occur and
            // stability is tested; even rounds use widely spread keys.
            key = round % 2 ? small(random) % 40 : small(random);
        }
        std::vector<std::int32_t> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<std::pair<std::int32_t, std::int32_t>> expected;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            expected.emplace_back(keys[index], static_cast<std::int32_t>(index));
        }
        // Only the keys are compared, so equal keys stay in index order. That leaves one valid
        // sequence of positions, and a stable sort must match it exactly.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto sort : {&QVX_SORTI1, &QVX_SORTI2}) {
            // The sorts work in place, so each gets fresh copies of the keys and positions.
            std::vector<std::int32_t> sorted = keys;
            std::vector<std::int32_t> positions = order;
            sort(sorted, positions);
            for (std::size_t index = 0; index < keys.size(); ++index) {
                ASSERT_EQ(sorted[index], expected[index].first);
                ASSERT_EQ(positions[index], expected[index].second);
            }
        }
    }
    // Keys from the full integer range go to QVX_SORTI1 alone, because their span can exceed what
    // QVX_SORTI2 takes.
    std::vector<std::int32_t> wide(100);
    for (std::int32_t& key : wide) {
        key = any(random);
    }
    std::vector<std::int32_t> sorted = wide;
    QVX_SORTI1(sorted);
    std::sort(wide.begin(), wide.end());
    EXPECT_EQ(sorted, wide);
}

TEST_F(StructureTest, RadixSortReportsARangeBeyond32Bits) {
    // The span is 4000000000, more than the largest signed 32-bit integer, 2147483647. The higher
    // key comes first, so unchanged keys prove that nothing was sorted, and the message carries
    // the lowest and the highest key.
    std::vector<std::int32_t> keys = {2000000000, -2000000000};
    QVX_SORTI2(keys);
    EXPECT_THAT(keys, ElementsAre(2000000000, -2000000000));
    ASSERT_EQ(process_.messages().size(), 1u);
    EXPECT_EQ(process_.messages()[0].number, -100);
    EXPECT_EQ(process_.messages()[0].text, "Range to large for Radix Sort");
    EXPECT_THAT(process_.messages()[0].integers, ElementsAre(-2000000000, 2000000000));
}

TEST(VectorSorts, ShellSortsTablesAndIndexSorts) {
    std::vector<std::int32_t> columns = {1, -7, 2, 3, 3, -1};
    // One flag for each word of a column: 0 leaves the word out of the comparison, and the 5 here
    // compares it without its sign. The second words -7, 3 and -1 thus rank as 7, 3 and 1, and the
    // columns end in reverse order.
    const int flags[] = {0, 5};
    QVX_SORTA(columns, 3, flags);
    EXPECT_THAT(columns, ElementsAre(3, -1, 2, 3, 1, -7));
    columns = {2, 1, 1, 5, 1, 2};
    // Without flags the words are compared in turn and with their sign: the two columns that lead
    // with 1 are settled by their second words, 2 before 5.
    QVX_SORTA(columns, 3);
    EXPECT_THAT(columns, ElementsAre(1, 2, 1, 5, 2, 1));

    std::vector<float> table = {1, 5, 1, 2, 0, 9};
    std::vector<std::int32_t> companion = {1, 2, 3};
    // The 2 is the length of a column. Columns 1 and 2 tie on their first word, so 2 goes before
    // 5, and the companion shows where each column stood.
    QVX_SORTR2(table, 2, companion);
    EXPECT_THAT(table, ElementsAre(0, 9, 1, 2, 1, 5));
    EXPECT_THAT(companion, ElementsAre(3, 2, 1));

    const std::vector<float> keys = {3, 1, 2};
    // The keys stay untouched and the result lists where to find them in rising order: 1 is at
    // position 2, 2 at position 3 and 3 at position 1. The optional second argument is the number
    // given to the first position.
    EXPECT_THAT(QVX_INDEXR(keys), ElementsAre(2, 3, 1));
    EXPECT_THAT(QVX_INDEXR(keys, 0), ElementsAre(1, 2, 0));
    EXPECT_THAT(QVX_INDEXI(std::vector<std::int32_t>{4}, 9), ElementsAre(9));
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    EXPECT_THAT(QVX_INDEXI(std::vector<std::int32_t>{3, 1, 2}, lowest), ElementsAre(lowest + 1, lowest + 2, lowest));
    // Three positions from highest - 2 end exactly at highest, so this is the largest start that
    // three keys allow. One more and the result is empty.
    EXPECT_THAT(QVX_INDEXI(std::vector<std::int32_t>{3, 1, 2}, highest - 2),
                ElementsAre(highest - 1, highest, highest - 2));
    EXPECT_THAT(QVX_INDEXI(std::vector<std::int32_t>{3, 1, 2}, highest - 1), ::testing::IsEmpty())
        << "positions beyond the largest integer are not numbered round to the lowest";

    std::vector<double> equal = {2, 1, 2, 1};
    std::vector<std::int32_t> places = {1, 2, 3, 4};
    QVX_SORTD(equal, places);
    EXPECT_THAT(equal, ElementsAre(1, 1, 2, 2));
    EXPECT_THAT(places, ElementsAre(2, 4, 1, 3)) << "the Shell sort's own order of equal keys";

    std::vector<float> random_values(300);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-100, 100);
    for (float& value : random_values) {
        // Rounding leaves at most 201 different values for 300 keys, so equal keys are certain to
        // occur.
        value = std::round(any(random));
    }
    std::vector<float> sorted = random_values;
    QVX_SORTR(sorted);
    std::vector<float> expected = random_values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    const auto index = QVX_INDEXR(random_values);
    for (std::size_t at = 1; at < index.size(); ++at) {
        // The positions count from one, hence the - 1. Equal neighbours pass, because the order of
        // equal keys is not checked here.
        EXPECT_LE(random_values[static_cast<std::size_t>(index[at - 1] - 1)],
                  random_values[static_cast<std::size_t>(index[at] - 1)]);
    }
}

TEST_F(SortingTest, CondensesAKeyByOneWordOfEachRecord) {
    // The first word is the one tested. The empty record reads as 0 there, and both it and {19}
    // read as 0 in the second word, so a 0 among the kept words can mean either of them.
    const std::vector<q::Record> records = {{7, 1}, {8, 2}, {9, 3}, {15, 4}, {}, {19}};
    struct Case {
        std::vector<std::int32_t> list;
        int mode;
        std::vector<std::int32_t> kept;  ///< second words of the records kept
    };
    // Mode 0 keeps the records whose word is in the list and mode 1 the others. Modes 2 and 3 take
    // the first two values as a range and keep what lies inside or outside it: 10 to 19 keeps 15
    // and 19 in mode 2. In the last case the third value, 15, is ignored. An empty list keeps
    // nothing in mode 0 and everything in mode 1.
    const Case cases[] = {
        {{7, 9}, 0, {1, 3}},       {{7, 9}, 1, {2, 4, 0, 0}}, {{10, 19}, 2, {4, 0}},
        {{10, 19}, 3, {1, 2, 3, 0}}, {{}, 0, {}},             {{}, 1, {1, 2, 3, 4, 0, 0}},
        {{7, 9, 15}, 2, {1, 2, 3}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.mode);
        const int database = open_key(records);
        QDB_CONDENSE_KEYX(database, key_high, 1, 1, expected.list, static_cast<int>(expected.list.size()),
                          expected.mode);
        std::vector<std::int32_t> kept;
        for (const q::Record& record : stored(database)) {
            // The view gives 0 for a word past the end, where indexing the record directly would
            // be out of range.
            kept.push_back(q::RecordView(record).word(1));
        }
        EXPECT_EQ(kept, expected.kept);
        // Modes 0 to 3 write the result back into the key itself and leave nothing in the work
        // database.
        EXPECT_TRUE(q::databases().work().records({key_high, 1}).empty());
        q::databases().close(database);
    }
}

TEST_F(SortingTest, ReportsAKeyThatCannotBeCondensedAndLeavesNoEarlierResultInTheWorkDatabase) {
    for (const q::Operation failure : {q::Operation::read, q::Operation::write}) {
        for (const int mode : {0, 4}) {
            SCOPED_TRACE(mode);
            const int database = open_key({{7, 1}, {8, 2}});
            // Puts a stale result under the same key of the work database, which a caller could
            // mistake for the result of the failed call.
            q::databases().work().replace({key_high, 1}, std::vector<q::Record>{{7, 99}});
            const std::size_t reported = message_numbers().size();
            q::databases().find(database)->set_fault_hook([&](q::Operation operation) { return operation == failure; });
            QDB_CONDENSE_KEYX(database, key_high, 1, 1, std::vector<std::int32_t>{7}, 1, mode);
            q::databases().find(database)->set_fault_hook({});
            EXPECT_EQ(stored(database).size(), 2u);
            // The hook sits on the opened database only. Mode 4 writes to the work database, so a
            // write failure does not touch it and no message is required in that one combination.
            if (failure == q::Operation::read || mode == 0) {
                const std::vector<int> numbers = message_numbers();
                EXPECT_THAT(std::vector<int>(numbers.begin() + static_cast<std::ptrdiff_t>(reported), numbers.end()),
                            ElementsAre(10910));
            }
            if (failure == q::Operation::read) {
                EXPECT_TRUE(q::databases().work().records({key_high, 1}).empty())
                    << "the work key holds no result of an earlier call";
            }
            q::databases().close(database);
        }
    }
}

TEST_F(SortingTest, CondensesIntoTheWorkDatabaseAndInItWithoutLoss) {
    // Its first word is 7 as well, so the condensing has to keep it along with {7, 1}.
    q::Record long_record(12000, 7);
    const int database = open_key({{7, 1}, {8, 2}, long_record});
    // Mode 4 selects like mode 0 but puts the result into the work database, so the key read from
    // keeps its three records.
    QDB_CONDENSE_KEYX(database, key_high, 1, 1, std::vector<std::int32_t>{7}, 1, 4);
    EXPECT_EQ(stored(database).size(), 3u);
    const auto work = q::databases().work().records({key_high, 1});
    ASSERT_EQ(work.size(), 2u);
    EXPECT_EQ(work[1].size(), 12000u) << "a long record is kept whole";

    // Index 0 is the work database, which is here both source and target. Mode 1 on the second
    // word drops {7, 1} and leaves the long record, whose second word is 7.
    QDB_CONDENSE_KEYX(0, key_high, 1, 2, std::vector<std::int32_t>{1}, 1, 1);
    EXPECT_EQ(q::databases().work().records({key_high, 1}).size(), 1u) << "the work database's own key";

    // The C entry takes plain numbers instead of a list. It writes back into the key, which the
    // calls above had left complete.
    qvx_dlib_qdb_condense_keyx(database, key_high, 1, 1, 8, 3, 0);
    EXPECT_THAT(stored(database), ElementsAre(ElementsAre(8, 2)));
}

}  // namespace
}  // namespace qvx::d::structure::test
