// Deleting load cases and results, moving the records of main key 36, and reading loads scaled by a factor.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <functional>
#include <map>
#include <variant>

#include <qvx/q/testkit/faults.h>

#include "action_fixture.h"
#include "qvx/d/loadcase_definition.h"
#include "qvx/d/loadcase_deletion.h"
#include "qvx/d/loadcase_exports.h"
#include "qvx/d/loadcase_reader.h"

namespace qvx::d {
namespace {

using testing::ElementsAre;

// Keeps the bits of the float, since a record holds 32-bit words. real(1) is the word 1065353216,
// not the integer 1, so a test that means an integer word must store it without this call.
std::int32_t real(float value) {
    return std::bit_cast<std::int32_t>(value);
}

float real_of(std::int32_t word) {
    return std::bit_cast<float>(word);
}

// Fixture that owns the extra QDB files of a test. open_file() notes the path and the index of
// each file, and the destructor works from those two lists, so a test that closes a file by itself
// must also take its index out of opened_.
class LoadcaseStorage : public test::ActionTest {
  protected:
    // Closes the databases first and removes their files afterwards, so that no file disappears
    // under an open database.
    ~LoadcaseStorage() override {
        for (const int index : opened_) {
            q::databases().close(index);
        }
        for (const auto& path : paths_) {
            std::filesystem::remove(path);
        }
    }
    /// A new QDB file, open under the next index.
    q::Database& open_file() {
        // The name joins the process id with the number of paths so far, 0 for the first file of a
        // test. Test processes running side by side therefore get different names, and so do two
        // files of one test.
        paths_.push_back(std::filesystem::temp_directory_path() /
                         ("loadcases_" + std::to_string(::getpid()) + "_" + std::to_string(paths_.size()) + ".qdb"));
        // A file of the same name may be left from an earlier process with this id; without the
        // removal its records would turn up in the test.
        std::filesystem::remove(paths_.back());
        // If open answers with something other than an index, std::get throws and the test ends
        // here instead of going on with a wrong number.
        const int index = std::get<int>(q::databases().open(paths_.back(), q::Access::read_write));
        opened_.push_back(index);
        return *q::databases().find(index);
    }
    // Indexes still to be closed, in the order of opening; opened_[1] is the second file of a
    // test.
    std::vector<int> opened_;
    // Only ever grows, even when a file is closed and opened again, because its size makes the
    // next file name unique.
    std::vector<std::filesystem::path> paths_;
};

// Load case 5 has a record under each of five main keys, and load case 6 one under 23. The record
// 18/1005 shows that main key 18 counts the load case from 1000: 1000 + 5.
TEST_F(LoadcaseStorage, DeletesOneLoadCaseAndLeavesItsFurtherResults) {
    q::Database& work = q::databases().work();
    for (const q::Key key : {q::Key{12, 5}, q::Key{18, 1005}, q::Key{339, 5}, q::Key{240, 5}, q::Key{340, 5},
                             q::Key{23, 6}}) {
        work.append(key, q::Record{1});
    }
    // Load case 0 names no load case: the call must leave the records of load case 5 alone.
    QDB_DEL_LF(0, 0);
    EXPECT_TRUE(work.contains({12, 5}));
    QDB_DEL_LF(0, 5);
    for (const q::Key key : {q::Key{12, 5}, q::Key{18, 1005}, q::Key{339, 5}}) {
        EXPECT_FALSE(work.contains(key)) << key.high;
    }
    // The records of load case 5 under 240 and 340 outlive this call, while QDB_DEL_ERG in the
    // next test removes those main keys too. 23/6 stays because it belongs to another load case.
    for (const q::Key key : {q::Key{240, 5}, q::Key{340, 5}, q::Key{23, 6}}) {
        EXPECT_TRUE(work.contains(key)) << key.high;
    }
}

// Both files get the same records, so a deletion that reached the wrong file would show as a gap
// in the first one.
TEST_F(LoadcaseStorage, DeletesTheResultsOfTheGivenDatabaseOnly) {
    q::Database& first = open_file();
    q::Database& second = open_file();
    for (q::Database* database : {&first, &second}) {
        for (const int loadcase : {1, 2}) {
            for (const int high : {12, 23, 240, 299, 340, 399}) {
                database->append({high, loadcase}, q::Record{high});
            }
        }
    }
    // Takes the index of a database, not a load case. Main key 12 keeps its records for both load
    // cases; 23, 240, 299, 340 and 399 lose theirs.
    QDB_DEL_ERG(opened_[1]);
    EXPECT_EQ(second.keys(12), (std::vector<std::int32_t>{1, 2}));
    for (const int high : {23, 240, 299, 340, 399}) {
        EXPECT_TRUE(second.keys(high).empty()) << high;
        EXPECT_EQ(first.keys(high), (std::vector<std::int32_t>{1, 2})) << high;
    }
}

TEST_F(LoadcaseStorage, ADeletionThatTheFileRefusesIsReported) {
    // Load cases 1 and 2 with a control record, a load and a further result each; one read or one write failing
    // from each point in turn: no failure escapes, and a key left that the call removes unfaulted is reported.
    struct Case {
        const char* what;
        std::function<void()> remove;
        // Keys that are gone after the call when nothing fails. For QDB_DEL_ERG the list has no
        // 12/1 or 12/2, because that call keeps main key 12.
        std::vector<q::Key> removed;
    };
    const Case cases[] = {
        {"QDB_DEL_LF", [] { QDB_DEL_LF(0, 1); }, {{12, 1}, {23, 1}}},
        {"QDB_DEL_ERG", [] { QDB_DEL_ERG(0); }, {{23, 1}, {240, 1}, {23, 2}, {240, 2}}},
        {"INIT_QDB_LFX", [] { INIT_QDB_LFX(1, 0, 0); }, {{12, 1}, {23, 1}}},
    };
    q::Database& work = q::databases().work();
    for (const Case& c : cases) {
        for (const bool reads : {true, false}) {
            // Has no end condition of its own: the round in which no fault was met ends it. If a
            // call makes three writes, rounds 0, 1 and 2 each fail one of them, and round 3 runs
            // through unfaulted and breaks.
            for (int before_failure = 0;; ++before_failure) {
                SCOPED_TRACE(testing::Message() << c.what << (reads ? " read " : " write ") << before_failure);
                // Stops a call whose number of accesses never runs out, which would otherwise keep
                // the loop going for ever.
                ASSERT_LT(before_failure, 2000);
                for (const int loadcase : {1, 2}) {
                    for (const int high : {12, 23, 240}) {
                        // Uses replace, not append: the round before may have left some of these
                        // keys, and each round has to start from exactly one record per key.
                        work.replace({high, loadcase}, std::vector<q::Record>{q::Record{high}});
                    }
                }
                // The messages pile up over all rounds, so only a count taken before the call can
                // tell a new message from an old one.
                const std::size_t messages_before = process_.messages().size();
                q::testkit::FaultPlan plan;
                (reads ? plan.reads_before_failure : plan.writes_before_failure) = before_failure;
                (reads ? plan.read_failures : plan.write_failures) = 1;
                int failures = 0;
                {
                    // The faults last only for this block. The contains() calls below must read
                    // without a fault, and the count has to be fetched while the object still
                    // lives.
                    const q::testkit::InjectedFaults faults(work, plan);
                    ASSERT_NO_THROW(c.remove());
                    failures = faults.failures();
                }
                const bool left = std::ranges::any_of(c.removed, [&](q::Key key) { return work.contains(key); });
                // A message is demanded only when a key is left. A fault that the call gets over,
                // with all its keys removed, may pass without one.
                if (left) {
                    ASSERT_GT(process_.messages().size(), messages_before) << "a key left is told";
                    EXPECT_EQ(process_.messages().back().number, q::message_number::storage_failed);
                }
                // No fault was met, so the call had its full course and each listed key must be
                // gone.
                if (failures == 0) {
                    EXPECT_FALSE(left);
                    break;
                }
            }
        }
    }
}

// Covers what a move could lose: a long record of 1500 words, the order of two records under one
// low key, and a second low key that does not follow the first.
TEST_F(LoadcaseStorage, MovesTheRecordsOfMainKey36Whole) {
    q::Database& work = q::databases().work();
    const q::Record long_record(1500, 7);
    work.append({36, 1}, long_record);
    work.append({36, 1}, q::Record{1, 2, 3});
    work.append({36, 4}, q::Record{4});
    int main_key = 0;
    // With 0 the call only answers which main key is in use; with 1 it also moves the records from
    // 36 to 38.
    QVX_KWLAR(main_key, 0);
    EXPECT_EQ(main_key, 36);
    EXPECT_EQ(work.record_count({36, 1}), 2u);
    QVX_KWLAR(main_key, 1);
    EXPECT_EQ(main_key, 38);
    EXPECT_EQ(work.records({38, 1}), (std::vector<q::Record>{long_record, {1, 2, 3}}));
    EXPECT_EQ(work.records({38, 4}), (std::vector<q::Record>{{4}}));
    EXPECT_TRUE(work.keys(36).empty());
    // Records under 38 already: nothing moves.
    work.append({36, 2}, q::Record{9});
    // The records moved above stand under 38, so this call answers 38 and leaves the new 36/2
    // where it is. A move is therefore possible only while 38 is empty.
    QVX_KWLAR(main_key, 1);
    EXPECT_EQ(main_key, 38);
    EXPECT_TRUE(work.contains({36, 2}));
}

/// The records under the main key that the inquiry answers, key by key.
std::map<std::int32_t, std::vector<q::Record>> records_in_use(int& main_key) {
    // The answer has to come first, since it decides which main key is read below. Comparing the
    // map with the stored one then shows a lost, doubled or reordered record, whichever main key
    // is in use.
    QVX_KWLAR(main_key, 0);
    std::map<std::int32_t, std::vector<q::Record>> found;
    const q::Database& work = q::databases().work();
    for (const std::int32_t low : work.keys(main_key)) {
        found[low] = work.records({main_key, low});
    }
    return found;
}

// Three keys with one, two and three records make six writes, so the fault falls on the first key,
// between keys and on the very last removal. After each fault the state must be the one before the
// move.
TEST_F(LoadcaseStorage, LeavesEveryRecordOf36InUseWhenAMoveFails) {
    const std::map<std::int32_t, std::vector<q::Record>> original{
        {1, {{1}, {11}}}, {2, {{2}}}, {3, {{3}, {33}, {333}}}};
    // Each key takes two writes, its copy and its removal: every one of them fails in turn.
    for (int writes_before_failure = 0; writes_before_failure < 6; ++writes_before_failure) {
        SCOPED_TRACE(writes_before_failure);
        q::Database& work = q::databases().work();
        // Sets all three keys anew, so that a round does not depend on what the one before it
        // left.
        for (const auto& [low, records] : original) {
            work.replace({36, low}, records);
        }
        work.append({12, 1}, q::Record{7});  // pending beside the move, and kept
        const std::size_t messages_before = process_.messages().size();
        int main_key = 0;
        {
            // Round 0 fails the first write of the move, round 5 the sixth and last. The object
            // goes at the end of the block, so the checks below work on a database without faults.
            q::testkit::InjectedFaults faults(work, {.writes_before_failure = writes_before_failure});
            QVX_KWLAR(main_key, 1);
        }
        EXPECT_EQ(main_key, 36);
        EXPECT_EQ(records_in_use(main_key), original);
        // records_in_use() has asked again and overwritten main_key, so this checks the later
        // inquiry too, not just the answer of the failed move.
        EXPECT_EQ(main_key, 36);
        // A copy left under 38 would do harm later: records there make the next move answer 38 and
        // leave the rest under 36.
        EXPECT_TRUE(work.keys(38).empty());
        // Undoing the move must not take back a record that was appended before it.
        EXPECT_EQ(work.records({12, 1}), (std::vector<q::Record>{{7}}));
        // Exactly one message per failed move, however many steps had to be undone.
        ASSERT_EQ(process_.messages().size(), messages_before + 1);
        EXPECT_EQ(process_.messages().back().number, 10910);
        // Once the writes succeed, the move is made whole.
        QVX_KWLAR(main_key, 1);
        EXPECT_EQ(main_key, 38);
        EXPECT_EQ(records_in_use(main_key), original);
        EXPECT_TRUE(work.keys(36).empty());
        // Empties 38 for the next round, where records left there would keep the move from
        // starting.
        for (const auto& [low, records] : original) {
            work.erase({38, low});
        }
        work.erase({12, 1});
    }
    // Neither 36 nor 38: 38.
    int main_key = 0;
    // The last round erased everything under both main keys, so an empty database answers 38 as
    // well.
    QVX_KWLAR(main_key, 1);
    EXPECT_EQ(main_key, 38);
}

// A read that fails before the inquiry knows where the records are answers 36, with a message: never an empty 38
// while the records stand under 36. A failure that passes, or one that stays, at any read of the inquiry.
TEST_F(LoadcaseStorage, AnswersThirtySixWithAMessageWhenAReadFails) {
    const std::map<std::int32_t, std::vector<q::Record>> original{{1, {{1}, {11}}}, {2, {{2}}}, {3, {{3}, {33}}}};
    q::Database& work = q::databases().work();
    for (const auto& [low, records] : original) {
        work.replace({36, low}, records);
    }
    // With 1 a single read fails and the later ones succeed; with -1 the reads go on failing from
    // that point.
    for (const int failures : {1, -1}) {
        for (const int move : {0, 1}) {
            for (int reads_before_failure = 0;; ++reads_before_failure) {
                SCOPED_TRACE(testing::Message() << "move " << move << ", failures " << failures << ", reads before "
                                                << reads_before_failure);
                // The round without a fault should come long before this; the bound only keeps a
                // faulty build from looping without end.
                ASSERT_LT(reads_before_failure, 100);
                const std::size_t messages_before = process_.messages().size();
                int main_key = 0;
                int failed = 0;
                {
                    q::testkit::InjectedFaults faults(
                        work, {.reads_before_failure = reads_before_failure, .read_failures = failures});
                    // Goes through the exported function, which takes a pointer to the main key,
                    // where the other tests call QVX_KWLAR.
                    qvx_dlib_kwlar(&main_key, move);
                    failed = faults.failures();
                }
                // No read failed, so the normal answer holds: 38 after a move, 36 after a mere
                // inquiry, and no message in either case.
                if (failed == 0) {
                    EXPECT_EQ(main_key, move > 0 ? 38 : 36);
                    EXPECT_EQ(process_.messages().size(), messages_before);
                    break;
                }
                EXPECT_EQ(main_key, 36);
                ASSERT_EQ(process_.messages().size(), messages_before + 1) << "each failed inquiry says so once";
                EXPECT_EQ(process_.messages().back().number, 10910);
                EXPECT_FALSE(process_.messages().back().text.empty());
                int in_use = 0;
                // Asked again without faults, the inquiry must find the records whole under 36,
                // even when the failed call was a move.
                EXPECT_EQ(records_in_use(in_use), original);
                EXPECT_EQ(in_use, 36);
            }
            // Put the records back under 36 for the next round.
            for (const auto& [low, records] : original) {
                // After the rounds with move 1 the records stand under 38 and have to go, or the
                // next series would answer 38 from its start. After move 0 there is nothing to
                // erase there.
                work.erase({38, low});
                work.replace({36, low}, records);
            }
        }
    }
}

/// Runs SQL on a file with SQLite's own calls, as another program would.
void run_sql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    // An ASSERT leaves only this function: the calling test notes the failure but goes on with its
    // next line.
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    // EXPECT rather than ASSERT, so that the connection is closed even when the statement fails.
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

// Here the refusal comes from SQLite and not from injected faults, so the undoing is tested
// against a real file. Each of the six rounds builds a new file, sets the trigger while the file
// is closed, tries the move, drops the trigger and moves again.
TEST_F(LoadcaseStorage, UndoesAMoveThatTheFileRefusesAtAnyCopyOrRemoval) {
    // The file itself refuses one write, through a trigger that another program put into it: the copy of each of
    // the three keys to 38 in turn, then the removal of each from 36.
    const std::map<std::int32_t, std::vector<q::Record>> original{
        {1, {{1}, {11}}}, {2, {{2}}}, {3, {{3}, {33}, {333}}}};
    for (const bool removal : {false, true}) {
        for (const std::int32_t refused : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << (removal ? "removal of 36/" : "copy to 38/") << refused);
            q::Database& file = open_file();
            const int index = opened_.back();
            for (const auto& [low, records] : original) {
                file.replace({36, low}, records);
            }
            // The records must be in the file before it is closed and the trigger is added.
            file.flush();
            ASSERT_TRUE(q::databases().close(index));
            // The index is no longer open. Left in the list, it would be closed a second time by
            // the destructor, perhaps after another file had received the same number.
            opened_.pop_back();
            // For a removal and refused = 2 the condition reads OLD.key_high = 36 AND OLD.key_low
            // = 2. The copies to 38 then all succeed, and the move fails at its second removal.
            const std::string when = removal ? "BEFORE DELETE ON qdb_record WHEN OLD.key_high = 36 AND OLD.key_low = "
                                             : "BEFORE INSERT ON qdb_record WHEN NEW.key_high = 38 AND NEW.key_low = ";
            // RAISE(ABORT) takes back only the refused statement and keeps an open transaction
            // with its earlier changes. Taking back the copies and removals made before it is
            // therefore up to the move.
            run_sql(paths_.back(), "CREATE TRIGGER refuse " + when + std::to_string(refused) +
                                       " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
            const int reopened = std::get<int>(q::databases().open(paths_.back(), q::Access::read_write));
            opened_.push_back(reopened);
            // QVX_KWLAR has no parameter for a database and works on the current one, so the file
            // must be made current first.
            ASSERT_TRUE(q::databases().use(reopened));
            q::Database& database = *q::databases().find(reopened);
            database.append({12, 1}, q::Record{7});  // pending beside the move, and kept
            int main_key = 0;
            QVX_KWLAR(main_key, 1);
            EXPECT_EQ(main_key, 36);
            QVX_KWLAR(main_key, 0);
            EXPECT_EQ(main_key, 36);
            // Collected from this file directly, with 36 given, so that the check does not lean on
            // the answer of the inquiry.
            std::map<std::int32_t, std::vector<q::Record>> in_use;
            for (const std::int32_t low : database.keys(36)) {
                in_use[low] = database.records({36, low});
            }
            EXPECT_EQ(in_use, original);
            EXPECT_TRUE(database.keys(38).empty());
            EXPECT_EQ(database.records({12, 1}), (std::vector<q::Record>{{7}}));
            // Writes the record 12/1 before the file is closed; it is looked for again after the
            // file has been reopened.
            database.flush();
            // Without the trigger the move is made whole.
            ASSERT_TRUE(q::databases().close(reopened));
            opened_.pop_back();
            run_sql(paths_.back(), "DROP TRIGGER refuse;");
            const int again = std::get<int>(q::databases().open(paths_.back(), q::Access::read_write));
            opened_.push_back(again);
            ASSERT_TRUE(q::databases().use(again));
            // Read from the reopened file: the record appended before the failed move has reached
            // the disk and not just the memory of the first connection.
            EXPECT_EQ(q::databases().find(again)->records({12, 1}), (std::vector<q::Record>{{7}}));
            QVX_KWLAR(main_key, 1);
            EXPECT_EQ(main_key, 38);
            EXPECT_TRUE(q::databases().find(again)->keys(36).empty());
            EXPECT_EQ(q::databases().find(again)->records({38, 3}), original.at(3));
            // Back to database 0 before the next round or the destructor closes this file, so that
            // the current database is never a closed one.
            ASSERT_TRUE(q::databases().use(0));
        }
    }
}

// Adds helpers that store loads of load case 3 in the work database and read them back through the
// reader.
class LoadcaseReading : public LoadcaseStorage {
  protected:
    LoadDataRecord read_one(int main_key, const q::Record& load, std::optional<float> factor, LoadRead& read) {
        // Under main key 12 the reader takes the first record as the control record, so one must
        // stand before the load. The other main keys hold loads only.
        if (main_key == 12) {
            q::databases().work().append({12, 3}, q::testkit::record_of(LoadcaseRecord{}));
        }
        q::databases().work().append({main_key, 3}, load);
        QDB_LC_READER reader;
        EXPECT_EQ(QDB_LC_READER_REWIND(reader, 0, 3, main_key), 0);
        LoadDataRecord record;
        // 0 and 1 both come with a record; 2 is the end, and would mean that the load was not
        // found.
        EXPECT_LE(QDB_LC_READER_GET(reader, record, &read, {}, factor), 1);
        return record;
    }
    std::int32_t word(const LoadDataRecord& record, int number) const {
        // Counts words from 1 as they stand in the stored record: word 1 is kind, word 2 is
        // words[0] and word 10 is words[8].
        return number == 1 ? record.kind : record.words[number - 2];
    }
    /// Load case 3 of the work database: a control record of kind 1 and action 7, then a load of each value.
    static void store_loads_behind_control(std::initializer_list<std::int32_t> values) {
        q::Database& work = q::databases().work();
        LoadcaseRecord control{};
        control.kind = 1;
        control.ityp = 7;
        work.append({12, 3}, q::testkit::record_of(control));
        for (const std::int32_t value : values) {
            // The value is the second word of the record, so it comes back in words[0].
            work.append({12, 3}, q::Record{0, value});
        }
    }
};

TEST_F(LoadcaseReading, ReadsTheLoadsBehindTheControlRecordUntilTheEnd) {
    store_loads_behind_control({11});
    QDB_LC_READER reader;
    QDB_LC_READER_INIT(reader);
    // The rewind reads the control record into reader.control, and the first GET then delivers the
    // first load behind it.
    EXPECT_EQ(QDB_LC_READER_REWIND(reader, 0, 3), 0);
    EXPECT_EQ(reader.control.ityp, 7);
    LoadDataRecord record;
    LoadRead read;
    EXPECT_EQ(QDB_LC_READER_GET(reader, record, &read), 0);
    EXPECT_EQ(record.words[0], 11);
    // Steps back over the load just delivered, so the next GET gives 11 again and not the end.
    EXPECT_EQ(QDB_LC_READER_BACK(reader), 0);
    EXPECT_EQ(QDB_LC_READER_GET(reader, record, &read), 0);
    EXPECT_EQ(record.words[0], 11);
    // The only load has been read: GET answers 2, sets the word count to 0 and closes the reader,
    // which its database of -1 shows.
    EXPECT_EQ(QDB_LC_READER_GET(reader, record, &read), 2);
    EXPECT_EQ(read.words, 0);
    EXPECT_EQ(reader.database, -1);
    // Nothing is stored under 999/3, so the rewind answers 4, and main_key still reads 12.
    EXPECT_EQ(QDB_LC_READER_REWIND(reader, 0, 3, 999), 4);
    EXPECT_EQ(reader.main_key, 12);
}

TEST_F(LoadcaseReading, AControlRecordThatCannotBeReadIsNeverDeliveredAsALoad) {
    // A read failing at each point in turn: the loads come in their order, up to a failure or the end, and the
    // control record never among them; a rewind whose control record could not be read answers the failure.
    q::Database& work = q::databases().work();
    store_loads_behind_control({11, 22});
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 20);
        QDB_LC_READER reader;
        QDB_LC_READER_INIT(reader);
        std::vector<std::int32_t> loads;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(work,
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            const int rewound = QDB_LC_READER_REWIND(reader, 0, 3);
            // A rewind that answers 0 must have filled the control record. If that record could
            // not be read the answer is 4 or more, and no load is asked for.
            if (rewound == 0) {
                EXPECT_EQ(reader.control.ityp, 7);
                LoadDataRecord record;
                // Ends on the end of the loads as well as on a failed read, since both answer
                // above 1. The round may thus deliver both loads, only 11, or none.
                while (QDB_LC_READER_GET(reader, record, nullptr) <= 1) {
                    loads.push_back(record.words[0]);
                }
            } else {
                EXPECT_GE(rewound, 4);
            }
            failures = faults.failures();
        }
        const std::vector<std::int32_t> stored{11, 22};
        // Must come before std::equal, which reads as many elements of stored as loads has and
        // would run past its end if there were more.
        ASSERT_LE(loads.size(), stored.size());
        EXPECT_TRUE(std::equal(loads.begin(), loads.end(), stored.begin()));
        if (failures == 0) {
            EXPECT_EQ(loads, stored);
            break;
        }
    }
}

// A control record without a single word holds no field of a load case: the rewind answers it as a record that
// cannot be read, not as a control record of zeros with the loads behind it.
TEST_F(LoadcaseReading, AControlRecordWithoutASingleWordIsAnsweredAsOneThatCannotBeRead) {
    q::databases().work().replace({12, 6}, std::vector<q::Record>{q::Record{}, q::Record{11, 0, 0, 0}});
    QDB_LC_READER reader;
    QDB_LC_READER_INIT(reader);
    EXPECT_EQ(QDB_LC_READER_REWIND(reader, 0, 6), q::to_int(q::Status::damaged_record));
    EXPECT_EQ(reader.database, -1) << "closed";
}

TEST_F(LoadcaseReading, ScalesTheLoadValuesByKeyAndKind) {
    struct Case {
        const char* what;
        int main_key;
        q::Record load;
        // Counted from 1 as in the stored record. A number above 16 lies outside the loop below:
        // {17} for kind 12 says that none of the words 3 to 16 is scaled.
        std::vector<int> scaled;  // word numbers doubled by the factor 2
    };
    // All sixteen words are 1.0, so after the factor 2 a scaled word reads 2.0 and any other still
    // 1.0.
    const q::Record values{real(1), real(1), real(1), real(1), real(1), real(1), real(1), real(1),
                           real(1), real(1), real(1), real(1), real(1), real(1), real(1), real(1)};
    // Puts integers into words 1, 2 and 4, which choose the rule; word 4 stays 1.0 unless a case
    // gives it.
    const auto with_head = [&](std::int32_t first, std::int32_t second, std::int32_t fourth = real(1)) {
        q::Record load = values;
        load[0] = first;
        load[1] = second;
        load[3] = fourth;
        return load;
    };
    // For keys 101, 151 and 201 the thousands digit of word 2 picks the scaled words: 3000 gives
    // digit 3 and words 5 to 8, while 10 gives digit 0 and word 5 only. For key 202 it is word 4
    // that decides.
    const Case cases[] = {
        {"key 23: every value", 23, with_head(1, 0), {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"key 101, digit 3", 101, with_head(1, 3000), {5, 6, 7, 8}},
        {"key 101, digit 0", 101, with_head(1, 10), {5}},
        {"key 101, digit 4", 101, with_head(1, 4000), {3, 4, 5}},
        {"key 151, other digit", 151, with_head(1, 1000), {3, 4}},
        {"key 202, type 0", 202, with_head(1, 0, 0), {6}},
        {"key 202, wind", 202, with_head(1, 0, 20034), {}},
        {"key 202, other type", 202, with_head(1, 0, 7), {6, 7, 8, 9}},
        {"key 302", 302, with_head(1, 0), {6, 7, 8, 9}},
        {"key 201, digit 1", 201, with_head(1, 1000), {9, 10}},
        {"key 203", 203, with_head(1, 0), {5, 8, 11, 14}},
        {"key 176", 176, with_head(1, 0), {6, 7}},
        {"key 12, kind 12", 12, with_head(12, 0), {17}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Key 101 comes up three times. Without the erase the new load would be appended behind
        // the old one, and the reader would deliver the old one first.
        q::databases().work().erase({c.main_key, 3});
        LoadRead read;
        const LoadDataRecord record = read_one(c.main_key, c.load, 2.0f, read);
        EXPECT_EQ(read.words, 16);
        for (int number = 3; number <= 16; ++number) {
            // Checked for each word, so a word scaled by mistake fails the test just as one that
            // was left out.
            const bool doubled = std::find(c.scaled.begin(), c.scaled.end(), number) != c.scaled.end();
            if (number == 4 && c.main_key == 202) {
                continue;  // the type word
            }
            EXPECT_EQ(real_of(word(record, number)), doubled ? 2.0f : 1.0f) << "word " << number;
        }
    }
}

TEST_F(LoadcaseReading, SquaresTheFactorIntoTheStiffnessWordsOfKind25) {
    q::Record load(12, real(1));
    load[0] = 25;
    // Word 10 comes back as 36, which is 9 times the factor 2 squared, without the minus sign.
    // Word 4 takes the plain factor: 1 times 2.
    load[9] = real(-9);
    LoadRead read;
    const LoadDataRecord record = read_one(12, load, 2.0f, read);
    EXPECT_FLOAT_EQ(real_of(word(record, 10)), 36.0f);
    EXPECT_FLOAT_EQ(real_of(word(record, 4)), 2.0f);
}

TEST_F(LoadcaseReading, WidensAnOlderNamedLoad) {
    q::Record load(20, real(1));
    load[0] = 150;
    load[2] = 7;  // a number in word 3: the older layout
    // After widening words 7 to 9 hold what stood in words 4 to 6.
    q::testkit::RecordBuilder named(6);
    named.text(3, 12, "@ROAD-TRAIN1");
    // Twelve characters fill three words, which become words 4 to 6 of the load, right behind the
    // number in word 3.
    std::copy_n(named.record().begin() + 3, 3, load.begin() + 3);
    LoadRead read;
    const LoadDataRecord record = read_one(12, load, std::nullopt, read);
    EXPECT_EQ(read.words, 23);
    EXPECT_EQ(read.converted, 4);
    // words[1] is word 3 of the record: the name now fills words 3 to 5, the number 7 has gone to
    // word 6, and words 7 to 9 are blank. The three words gained make 23 out of 20.
    EXPECT_EQ(q::unpack_text(std::span<const std::int32_t>(&record.words[1], 3), 12), "@ROAD-TRAIN1");
    EXPECT_EQ(q::unpack_text(std::span<const std::int32_t>(&record.words[5], 3), 12), std::string(12, ' '));
    EXPECT_EQ(word(record, 6), 7);

    // A record that fills the buffer stays as it is.
    q::databases().work().erase({12, 3});
    // Widening would need three words more than there is room for, so the record keeps its 1025
    // words and the number stays in word 3.
    q::Record full(1025, real(1));
    full[0] = 150;
    full[2] = 7;
    const LoadDataRecord kept = read_one(12, full, std::nullopt, read);
    EXPECT_EQ(read.words, 1025);
    EXPECT_EQ(read.converted, 0);
    EXPECT_EQ(word(kept, 3), 7);
}

}  // namespace
}  // namespace qvx::d
