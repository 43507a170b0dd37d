/*
 * Checks the record functions by what they leave in real database files. The tests built on the
 * fixture class describe a small file with QdbFixture, open it to get an integer handle, pass that
 * handle to a qvx_dbo_ function, and compare the answer with the keys and records that the
 * database then holds. Where the whole content matters, a snapshot is read from the disk over a
 * separate SQLite connection before and after the call. Failing reads and writes come from a fault
 * object that acts while it is in scope. The axis name test needs no database.
 */
#include <gmock/gmock.h>

#include <QStringList>
#include <sqlite3.h>

#include <qvx/q/testkit/faults.h>
#include <qvx/results/record_layouts.h>

#include <cstring>
#include <limits>

#include "dbo_test_support.h"
#include "qvx/dbo/presence.h"
#include "qvx/dbo/record_functions.h"
#include "qvx/dbo/section_reader.h"

namespace qvx::dbo::test {
namespace {

using results::testkit::words_of;
using ::testing::ElementsAre;
using ::testing::Pair;

class RecordFunctionTest : public DboTest {
  protected:
    /// Every record of the file of `db` as SQLite sees it, after a flush: "high/low/number: words".
    std::vector<std::string> stored(int db) {
        // The flush has to come first: the second connection opens the file by its path and sees
        // just what has been written there.
        database(db).flush();
        sqlite3* connection = nullptr;
        EXPECT_EQ(sqlite3_open_v2(database(db).path().c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // hex() turns the blob of words into text that strings can compare, and the fixed order
        // makes two snapshots equal exactly when their rows are.
        sqlite3_prepare_v2(connection,
                           "SELECT key_high || '/' || key_low || '/' || number || ': ' || hex(words) FROM qdb_record"
                           " ORDER BY key_high, key_low, number",
                           -1, &statement, nullptr);
        std::vector<std::string> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite keeps the column text valid only until the next step or the finalize, so the
            // row is copied into a string here.
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // The statement goes before the connection, because sqlite3_close refuses to close a
        // connection that still has an open statement.
        sqlite3_finalize(statement);
        sqlite3_close(connection);
        return rows;
    }

    /// The first words of each record of a key.
    std::vector<int> first_words(int db, int high, int low) {
        std::vector<int> words;
        for (const Record& record : database(db).records({high, low})) {
            // An empty record counts as -1, so the result still has one entry per record and the
            // positions stay right.
            words.push_back(record.empty() ? -1 : record[0]);
        }
        return words;
    }

    /// Load cases 1 to 10, each with two records: (kind 1, 100 + number) and (kind 2, 200 + number).
    int loadcases_file() {
        QdbFixture fixture;
        for (int lc = 1; lc <= 10; ++lc) {
            fixture.record(12, lc, {1, 100 + lc}).record(12, lc, {2, 200 + lc});
        }
        // A neighbour under key high 13, so that the keys of key high 12 are not the last ones in
        // the file.
        fixture.record(13, 1, {7});
        return open(fixture);
    }
};

// A copy whose source cannot be read whole copies nothing: never the keys before a failed step as if they were
// all.
TEST_F(RecordFunctionTest, CopiesAKeyHighWholeOrNotAtAll) {
    const int source = loadcases_file();
    // Each turn lets one more read through before the failure, so the failure moves through the
    // copy step by step. The loop ends with the first turn in which the copy finishes before the
    // failing read is reached.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        // Stops the loop if the copy never gets through without a failure.
        ASSERT_LT(reads_before_failure, 200);
        const int target = open(QdbFixture{});
        int copied = 0;
        int failures = 0;
        {
            // The faults hit the source alone and end with this block, so the check of the target
            // below reads undisturbed. Just one read fails, which leaves a repeated read free to
            // succeed.
            const q::testkit::InjectedFaults faults(database(source),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            copied = qvx_dbo_copyQDBrecords(source, 12, target, nullptr);
            failures = faults.failures();
        }
        const std::vector<std::int32_t> lows = database(target).keys(12);
        if (failures == 0) {
            EXPECT_EQ(copied, 10);
            EXPECT_EQ(lows.size(), 10u);
            break;
        }
        // Both outcomes are allowed after a failed read, a full copy or none, but answer and file
        // must agree: 10 and 10, or 0 and 0. Four keys written would fail here even if the answer
        // were 4.
        EXPECT_TRUE((copied == 10 && lows.size() == 10) || (copied == 0 && lows.empty()))
            << copied << " keys answered, " << lows.size() << " written";
        // The next turn opens a new, empty target, so this one is closed to keep handles from
        // piling up.
        q::databases().close(target);
    }
}

TEST_F(RecordFunctionTest, CopiesOneKeyWithItsFilter) {
    const int db = loadcases_file();
    const auto before = stored(db);
    // Source and target are the same key: the answer is 0 and the file stays as it was. Emptying
    // the target first would lose the records.
    EXPECT_EQ(qvx_dbo_copyQDBrecord(db, 12, 3, db, nullptr), 0);
    EXPECT_EQ(stored(db), before);

    // The answer counts records, not keys: load case 3 has two.
    EXPECT_EQ(qvx_dbo_copyQDBrecord(db, 12, 3, db, 12, 4, nullptr), 2);
    EXPECT_THAT(database(db).records({12, 4}), ElementsAre(Record{1, 103}, Record{2, 203}));
    // The filter lists values of word 0. Of {1, 105} and {2, 205} only the second passes.
    std::vector<int> only_kind_2{2};
    EXPECT_EQ(qvx_dbo_copyQDBrecord(db, 12, 5, db, 20, 0, &only_kind_2), 1);
    EXPECT_THAT(database(db).records({20, 0}), ElementsAre(Record{2, 205}));
    // An empty filter is not the same as a null one: null lets every record through, an empty one
    // none. Load case 7 had two records before the call, so its absence afterwards shows that the
    // target key is emptied even when nothing is written to it.
    std::vector<int> none;
    EXPECT_EQ(qvx_dbo_copyQDBrecord(db, 12, 6, db, 12, 7, &none), 0);
    EXPECT_FALSE(database(db).contains({12, 7}));
}

TEST_F(RecordFunctionTest, CopiesARangeIntoAnotherFileWithAnOffset) {
    const int source = loadcases_file();
    QdbFixture target_fixture;
    // The range 5 to 7 lands on 105 to 107. Keys 105 and 106 are to be replaced, 107 is new, and
    // 104 and 108 lie just outside on either side.
    for (const int lc : {104, 105, 106, 108}) {
        target_fixture.record(12, lc, {9, lc});
    }
    const int target = open(target_fixture);
    int min = 5;
    int max = 7;
    // The first target key sets the offset: 105 - 5 = 100, so source key 7 becomes 107.
    int to_min = 105;
    // The range form counts keys, so the answer is 3 although six records are copied.
    EXPECT_EQ(qvx_dbo_copyQDBrecords(source, 12, &min, &max, target, 12, &to_min, nullptr), 3);
    EXPECT_EQ(database(target).keys(12), (std::vector<int>{104, 105, 106, 107, 108}));
    EXPECT_THAT(first_words(target, 12, 104), ElementsAre(9));
    // The 106 in the record comes from source load case 6 (100 + 6), not from the number of the
    // target key.
    EXPECT_THAT(database(target).records({12, 106}), ElementsAre(Record{1, 106}, Record{2, 206}));
    EXPECT_THAT(first_words(target, 12, 108), ElementsAre(9));
}

// The range 5 to 7 goes to 6 to 8 in the same file. Copying key by key in rising order would
// overwrite 6 before it is read, and the records of 5 would then run on into 7 and 8.
TEST_F(RecordFunctionTest, CopiesOntoAnOverlappingRangeOfTheSameFile) {
    const int db = loadcases_file();
    int min = 5;
    int max = 7;
    int to_min = 6;
    EXPECT_EQ(qvx_dbo_copyQDBrecords(db, 12, &min, &max, db, 12, &to_min, nullptr), 3);
    // Pairs of a key and the load case whose records it must now hold: key 6 has those of 5, so
    // {1, 105} and {2, 205}. Key 5 is a source but no target and keeps its own, as do 4 and 9.
    for (const auto& [lc, old] : std::vector<std::pair<int, int>>{{4, 4}, {5, 5}, {6, 5}, {7, 6}, {8, 7}, {9, 9}}) {
        SCOPED_TRACE(lc);
        EXPECT_THAT(database(db).records({12, lc}), ElementsAre(Record{1, 100 + old}, Record{2, 200 + old}));
    }
}

// Source and target coincide here for a whole key high and for a range. Both answer 0 keys, and
// the snapshot shows that the records were not lost by emptying the target before the copy.
TEST_F(RecordFunctionTest, ACopyOntoItselfChangesNothing) {
    const int db = loadcases_file();
    const auto before = stored(db);
    EXPECT_EQ(qvx_dbo_copyQDBrecords(db, 12, db, nullptr), 0);
    int min = 2;
    int max = 4;
    EXPECT_EQ(qvx_dbo_copyQDBrecords(db, 12, &min, &max, db, nullptr), 0);
    EXPECT_EQ(stored(db), before);
}

TEST_F(RecordFunctionTest, AKeyBelowTheRangeSurvives) {
    const int source = loadcases_file();
    QdbFixture target_fixture;
    // Keys 3 and 12 lie outside the range 5 to 7 and must survive. Key 6 lies inside it and holds
    // a record that must give way.
    target_fixture.record(12, 3, {9}).record(12, 6, {9}).record(12, 12, {9});
    const int target = open(target_fixture);
    int min = 5;
    int max = 7;
    // Without a first target key the copied keys keep their numbers.
    EXPECT_EQ(qvx_dbo_copyQDBrecords(source, 12, &min, &max, target, 12, nullptr, nullptr), 3);
    EXPECT_EQ(database(target).keys(12), (std::vector<int>{3, 5, 6, 7, 12}));
    EXPECT_THAT(first_words(target, 12, 6), ElementsAre(1, 2));

    EXPECT_EQ(qvx_dbo_copyQDBrecords(source, 12, target, nullptr), 10);  // the whole key high, replaced
    // Key 12 of the target is gone as well, because the source has no such key.
    EXPECT_EQ(database(target).keys(12), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // A null upper bound leaves the range open: from 5 on, the keys 5 to 10 go, which makes 6.
    EXPECT_EQ(qvx_dbo_deleteQDBrecords(target, 12, &min, nullptr), 6);
    EXPECT_EQ(database(target).keys(12), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RecordFunctionTest, AFailedWriteIsNotCounted) {
    const int source = loadcases_file();
    const int target = open(QdbFixture{});
    {
        // Emptying key 1 and its two records go through; the fourth write, the emptying of key 2, fails.
        const q::testkit::InjectedFaults faults(database(target), {.writes_before_failure = 3});
        int min = 1;
        int max = 2;
        // Key 1 is complete and counts; key 2 failed at its emptying and does not, although the
        // range asked for both.
        EXPECT_EQ(qvx_dbo_copyQDBrecords(source, 12, &min, &max, target, nullptr), 1);
        EXPECT_GT(faults.failures(), 0);
    }
    {
        // The emptying of key 3 and its first record use up the two good writes, and the second
        // record fails. This function counts records, hence the answer 1.
        const q::testkit::InjectedFaults faults(database(target), {.writes_before_failure = 2});
        EXPECT_EQ(qvx_dbo_copyQDBrecord(source, 12, 3, target, nullptr), 1);
    }
}

tagQDB_AXIS_PLC placement(int selector, int marks, float station) {
    // The braces set every field to zero, so the fields not named below do not vary between the
    // records of a test.
    tagQDB_AXIS_PLC record{};
    record.kind = 107;
    record.selector = selector;
    record.marks = marks;
    record.station = station;
    return record;
}

TEST_F(RecordFunctionTest, AxisPlacementsBySelector) {
    QdbFixture fixture;
    // The selectors of the records decide who finds them: the one with -1 is found by every
    // selector asked below, the one with -2 by 5 and -7 but not by 0. The record that starts with
    // 103 is of another kind and never appears.
    fixture.record(3, 1, words_of(placement(-1, 0, 1.0f)));
    fixture.record(3, 1, words_of(placement(5, 0, 2.0f)));
    fixture.record(3, 1, words_of(placement(-2, 0, 3.0f)));
    fixture.record(3, 1, {103, 5});
    // The record ends before word 16, where the station lies, so its 4.0 is not stored.
    fixture.record(3, 1, words_of(placement(5, 0, 4.0f), 12));  // a short record
    const int db = open(fixture);
    const auto stations = [&](int selector) {
        // The vector starts with one placement, whose 99 must stay in front: the function appends
        // and does not clear.
        std::vector<tagQDB_AXIS_PLC> found{placement(0, 0, 99.0f)};
        EXPECT_EQ(qvx_dbo_getAxisPlacementVector(db, 1, selector, found, 188), 0);
        std::vector<float> values;
        for (const auto& record : found) {
            values.push_back(record.station);
        }
        return values;
    };
    EXPECT_THAT(stations(5), ElementsAre(99.0f, 1.0f, 2.0f, 3.0f, 0.0f));  // the short record's rest reads 0
    EXPECT_THAT(stations(0), ElementsAre(99.0f, 1.0f));
    EXPECT_THAT(stations(-7), ElementsAre(99.0f, 1.0f, 2.0f, 3.0f, 0.0f));
    std::vector<tagQDB_AXIS_PLC> found;
    // Key 2 has no records yet, which gives 3. A last argument of 184 where the other calls pass
    // 188 is refused with 1.
    EXPECT_EQ(qvx_dbo_getAxisPlacementVector(db, 2, 5, found, 188), 3);
    EXPECT_EQ(qvx_dbo_getAxisPlacementVector(db, 1, 5, found, 184), 1);

    std::vector<tagQDB_AXIS_PLC> more{placement(6, 0, 7.0f)};
    // The insert creates key 2, which answered 3 before. As results are appended, the new
    // placement is the last one found.
    EXPECT_EQ(qvx_dbo_insertAxisPlacementVector(db, 2, more, 188), 0);
    EXPECT_EQ(qvx_dbo_getAxisPlacementVector(db, 2, 6, found, 188), 0);
    EXPECT_EQ(found.back().station, 7.0f);
}

TEST_F(RecordFunctionTest, DeletingPlacementsKeepsEveryOtherRecordWhole) {
    // This record has the kind and selector that are being deleted, but its mark bits are zero, so
    // it must stay. The value in its last word shows whether it comes back in full length.
    Record long_record(750, 0);  // 3,000 bytes
    long_record[0] = 107;
    long_record[1] = 4;
    long_record[749] = 12345;
    QdbFixture fixture;
    fixture.record(3, 1, words_of(placement(4, 0x3, 1.0f)));
    fixture.record(3, 1, long_record);
    fixture.record(3, 1, words_of(placement(4, 0x4, 2.0f)));
    fixture.record(3, 1, words_of(placement(5, 0x1, 3.0f)));
    const int db = open(fixture);
    // Counted before the call, so that records already there do not matter. The deletion must
    // leave none of its own behind.
    const int scratch_records = static_cast<int>(q::databases().work().records({-3, -3}).size());
    // Selector 4 and mark 0x2: 0x3 & 0x2 is not zero, so the first record goes. 0x4 & 0x2 is zero,
    // so the one with station 2 stays. The one with selector 5 is not asked for.
    EXPECT_EQ(qvx_dbo_deleteAxisPlacements(db, 1, 4, 0x2), 0);
    const auto records = database(db).records({3, 1});
    ASSERT_EQ(records.size(), 3u);
    // The three records left keep their order; the stations are read as the float bits of word 16.
    EXPECT_EQ(records[0], long_record);
    EXPECT_EQ(std::bit_cast<float>(records[1][16]), 2.0f);
    EXPECT_EQ(std::bit_cast<float>(records[2][16]), 3.0f);
    EXPECT_EQ(static_cast<int>(q::databases().work().records({-3, -3}).size()), scratch_records);
}

TEST(AxisString, NamesWithTheirParts) {
    EXPECT_EQ(qvx_dbo_getAxisString(text_word("A1"), 2), "A1.B");
    // The part may be a number, where 2 gives B, or a packed text, which is used as it is. 0
    // stands for no part.
    EXPECT_EQ(qvx_dbo_getAxisString(text_word("A1"), text_word("R")), "A1.R");
    EXPECT_EQ(qvx_dbo_getAxisString(text_word("A1"), 0), "A1");
    // 17 is no packed text, so there is no name, and the part alone is not given either.
    EXPECT_EQ(qvx_dbo_getAxisString(17, 2), "");
}

TEST_F(RecordFunctionTest, GroupsAndKeyLows) {
    QdbFixture fixture;
    fixture.record(11, 0, RecordBuilder(39).integer(0, 4).record()).record(11, 0, RecordBuilder(39).integer(0, 2).record());
    for (int lc = 1; lc <= 10; ++lc) {
        fixture.record(300, lc, {lc});
    }
    const int db = open(fixture);
    // The 9 stays in the set, as the function adds to what it finds. The group is word 0 of each
    // record, and the set sorts the stored 4 and 2.
    std::set<int> groups{9};
    EXPECT_TRUE(qvx_dbo_getGroups(db, groups));
    EXPECT_THAT(groups, ElementsAre(2, 4, 9));

    std::list<int> lows{0};
    // Starts at a value other than 0, so that the 0 checked below must come from the call.
    int status = 1;
    EXPECT_EQ(qvx_dbo_getKwls(db, 300, 1, 3, &lows, &status), 3);
    EXPECT_THAT(lows, ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(status, 0);
    // A null list is allowed and leaves just the count. Of 9 to 20 the file has 9 and 10.
    EXPECT_EQ(qvx_dbo_getKwls(db, 300, 9, 20, nullptr, &status), 2);  // the file's last key high
    EXPECT_EQ(status, 0);
    std::list<std::pair<int, int>> updates;
    EXPECT_EQ(qvx_dbo_getKwlUpdates(db, 300, 10, 10, &updates, &status), 1);
    EXPECT_THAT(updates, ElementsAre(Pair(10, database(db).stamp({300, 10}))));
    // No file is open under handle 9. The answer 0 could also mean an empty range; the status -5
    // tells the two apart.
    EXPECT_EQ(qvx_dbo_getKwls(9, 300, 1, 3, nullptr, &status), 0);
    EXPECT_EQ(status, -5);
}

// The long form of a mass record has 18 words: the node in word 0, the class in word 1, then
// values of which the tests set the first (word 2) and the last (word 17).
Record long_mass(int node, int mass_class, float first, float last) {
    return RecordBuilder(18).integer(0, node).integer(1, mass_class).real(2, first).real(17, last).record();
}

TEST_F(RecordFunctionTest, NodeMassesByClass) {
    QdbFixture fixture;
    // The masses are distinct powers of two apart from the 9 of node 0, so a sum shows which
    // records went into it: 17 is 1 + 16, and 34 is 2 + 32. Nodes 0 and 5 must not contribute to
    // node 3.
    fixture.record(172, 0, long_mass(0, 0, 9.0f, 9.0f));
    fixture.record(172, 0, long_mass(3, 0, 1.0f, 2.0f));
    fixture.record(172, 0, long_mass(3, 12, 4.0f, 8.0f));  // class 2 modulo 10
    fixture.record(172, 0, long_mass(3, 1, 16.0f, 32.0f));
    fixture.record(172, 0, long_mass(5, 0, 64.0f, 0.0f));
    // The short form under key low 2 has 7 words: the node in word 0 and values from word 1 to
    // word 6.
    fixture.record(172, 2, RecordBuilder(7).integer(0, 3).real(1, 1.5f).real(6, 2.5f).record());
    const int db = open(fixture);
    massStruct mass;
    mass.node = -101;
    EXPECT_TRUE(qvx_dbo_getNodeMass(db, 0, 0x7, 3, 10, 0, &mass));
    EXPECT_EQ(mass.values[0], 4.0f);    // word 1: class 2, record word 2
    EXPECT_EQ(mass.values[24], 8.0f);   // word 25: class 2, record word 17
    EXPECT_EQ(mass.values[9], 17.0f);   // word 10: classes 0 and 1, record word 2
    EXPECT_EQ(mass.values[31], 34.0f);  // word 32: classes 0 and 1, record word 17
    EXPECT_EQ(mass.longFormNode, 3);

    massStruct short_form;
    // No node is asked for (-1), so the node comes from the record. Its words 1 and 6 go to values
    // 9 and 14, eight places further on.
    EXPECT_TRUE(qvx_dbo_getNodeMass(db, 2, 0, -1, 0, 0, &short_form));
    EXPECT_EQ(short_form.node, 3);
    EXPECT_EQ(short_form.values[9], 1.5f);
    EXPECT_EQ(short_form.values[14], 2.5f);

    massStruct nothing;
    nothing.values[20] = 7.0f;
    EXPECT_FALSE(qvx_dbo_getNodeMass(db, 5, 0x7, 3, 0, 0, &nothing));
    EXPECT_EQ(nothing.values[20], 7.0f);  // the short form fills words 1 to 18 only
}

TEST_F(RecordFunctionTest, NodeMassesReadOnFromTheLastCall) {
    QdbFixture fixture;
    // Node 2 has two records, whose sum is 4. Node 3 is left out, so that one search in the row
    // fails.
    for (const int node : {1, 2, 2, 4}) {
        fixture.record(172, 1, long_mass(node, 0, static_cast<float>(node), 0.0f));
    }
    const int db = open(fixture);
    // The same struct goes through all four calls, because each one reads on from where the last
    // one stopped.
    massStruct mass;
    mass.node = -101;
    EXPECT_TRUE(qvx_dbo_getNodeMass(db, 1, 0x1, 1, 0, 1, &mass));
    EXPECT_EQ(mass.values[9], 1.0f);
    // Both records of node 2 are added, 2 + 2. The 1 of the call before is not carried over.
    EXPECT_TRUE(qvx_dbo_getNodeMass(db, 1, 0x1, 2, 0, 1, &mass));
    EXPECT_EQ(mass.values[9], 4.0f);
    // The search for node 3 meets node 4 and must not use it up: the next call still finds it.
    EXPECT_FALSE(qvx_dbo_getNodeMass(db, 1, 0x1, 3, 0, 1, &mass));
    EXPECT_TRUE(qvx_dbo_getNodeMass(db, 1, 0x1, 4, 0, 1, &mass));
    EXPECT_EQ(mass.values[9], 4.0f);
}

TEST_F(RecordFunctionTest, TheStoredViewAsTextAndWords) {
    const int db = open(QdbFixture{});
    // Without a stored view the text form gives a default view, while the word form gives an empty
    // string.
    EXPECT_EQ(qvx_dbo_getVistroPerspektive(db, 1), "X -3.0000 Y 3.0000 Z -4.0000 POSZ");
    EXPECT_EQ(qvx_dbo_getVistroPerspektive(db, 0), "");
    qvx_dbo_setVistroPerspektive(db, "1|1");
    const auto records = database(db).records({18, -1});
    ASSERT_EQ(records.size(), 1u);
    // Two words were given; the record is still written in its full 23 words, the rest zero.
    Record expected(23, 0);
    expected[0] = 1;
    expected[1] = 1;
    EXPECT_EQ(records[0], expected);

    results::records::ViewSettingRecord view{};
    view.direction = -2;
    view.perspective = 1;
    // The view runs from point a (1, 0, 0) to point b (4, 4, 0). The text gives the difference (3,
    // 4, 0), then after PERS its length 5 and the coordinates of point a.
    view.point_a[0] = 1.0f;
    view.point_b[0] = 4.0f;
    view.point_b[1] = 4.0f;
    database(db).replace({18, -1}, std::vector<Record>{words_of(view)});
    EXPECT_EQ(qvx_dbo_getVistroPerspektive(db, 1),
              "X 3.0000 Y 4.0000 Z 0.0000 NEGY ; PERS 5.0000 1.0000 0.0000 0.0000");
    // The words form must survive the way back: setting what was read stores the same record
    // again.
    const QString words = qvx_dbo_getVistroPerspektive(db, 0);
    qvx_dbo_setVistroPerspektive(db, words);
    EXPECT_EQ(database(db).records({18, -1}).front(), words_of(view));

    // The stored floats round as the decimals they were written as: 1.00005 lies below its float.
    view.point_a[0] = 1.00005f;
    view.point_a[1] = 0.00025f;
    // With point b at the origin the direction is point a with the sign turned, and the length
    // rounds to the same 1.0001 as its first coordinate.
    view.point_b[0] = 0.0f;
    view.point_b[1] = 0.0f;
    database(db).replace({18, -1}, std::vector<Record>{words_of(view)});
    EXPECT_EQ(qvx_dbo_getVistroPerspektive(db, 1),
              "X -1.0001 Y -0.0003 Z 0.0000 NEGY ; PERS 1.0001 1.0001 0.0003 0.0000");

    // A coordinate that is no number keeps its field, so that the text still has one per value.
    view.point_a[1] = std::numeric_limits<float>::quiet_NaN();
    // Y is 0 less a value that is no number, Z is infinity less 0. The length takes in all three
    // differences and reads nan.
    view.point_b[2] = std::numeric_limits<float>::infinity();
    database(db).replace({18, -1}, std::vector<Record>{words_of(view)});
    EXPECT_EQ(qvx_dbo_getVistroPerspektive(db, 1), "X -1.0001 Y nan Z inf NEGY ; PERS nan 1.0001 nan 0.0000");

    database(db).replace({18, -1}, std::vector<Record>{{2, 0, 7}});  // a short record gives only its words
    EXPECT_EQ(qvx_dbo_getVistroPerspektive(db, 0), "2|0|7");
    Record longer(30, 1);
    database(db).replace({18, -1}, std::vector<Record>{longer});  // a longer one its 23 words of the setting
    EXPECT_EQ(qvx_dbo_getVistroPerspektive(db, 0).split('|').size(), 23);
}

TEST_F(RecordFunctionTest, KindOfTheSystem) {
    results::records::SystemMainRecord system{};
    system.code = 21;
    system.axis_code = -3;
    system.group_divisor = 1000;
    QdbFixture fixture;
    fixture.record(10, 0, words_of(system));
    const int db = open(fixture);
    structKindSystem kind;
    // The code is given as the return value only: the 77 must still be there after the call, while
    // the other two fields are filled.
    kind.code = 77;
    EXPECT_EQ(qvx_dbo_KindOfSystem(db, &kind), 21);
    EXPECT_EQ(kind.code, 77);
    EXPECT_EQ(kind.groupDivisor, 1000);
    EXPECT_EQ(kind.axisCode, -3);
    // A file without a system record gives -1.
    EXPECT_EQ(qvx_dbo_KindOfSystem(open(QdbFixture{}), &kind), -1);
}

TEST_F(RecordFunctionTest, TheSectionReaderDeliversNoMoreThanAsked) {
    QdbFixture fixture;
    // Two records of section 7, the first of 12 bytes and the second of 80. The buffer below takes
    // 16, so the second must be cut off and its 99 in word 19 never arrives.
    fixture.record(9, 7, {0, 0, 0}).record(9, 7, RecordBuilder(20).integer(0, 5).integer(19, 99).record());
    const int db = open(fixture);
    QdbSectReader reader;
    EXPECT_EQ(reader.rewind(db, 7, 0, -1, 0), 0);
    std::vector<int> kinds;
    std::vector<int> small(4, -1);
    int bytes = 0;
    int status = -1;
    // An answer below 2 means that a record was delivered, and 2 ends the reading.
    while (reader.get(small.data(), &bytes, 16, &status) < 2) {
        kinds.push_back(small[0]);
        EXPECT_LE(bytes, 16);
    }
    EXPECT_THAT(kinds, ElementsAre(0, 5));
    EXPECT_EQ(status, 0);
    // Section 8 has no records, which rewind itself reports with 3.
    EXPECT_EQ(reader.rewind(db, 8, 0, -1, 0), 3);
}

}  // namespace
}  // namespace qvx::dbo::test
