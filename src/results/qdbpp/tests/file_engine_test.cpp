// The file engine loaded as the converter loads it, through the manager, on QDB files of the core library.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <test_child.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "assertion_log.h"
#include "map_qdb.h"
#include "qvx/geo/classes/curves3d.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/other_program.h"
#include "qvx/qdb/copy.h"
#include "qvx/qdb/engine_plugin.h"
#include "qvx/qdb/qdb_manager.h"

namespace qvx::qdb {
namespace {

using test::AssertionLog;
using test::contents;
using test::MapQdb;
using test::patterned;
using test::Records;

// Runs the file engine against real QDB files and compares what comes back through the interface
// with what was stored. The fixture loads the engine plugin once for the suite and gives each test
// an empty folder, in which open_file makes or opens databases and write_all fills keys with
// patterned records. Checks then go through read statuses, the contents helper, update numbers or
// the core library's table of databases, which the engine shares with the test process. MapQdb
// stands in as the other side of a copy or sync. Closing happens when the last object of a file
// goes, so scopes, resets and temporaries in the tests are part of what they check.
std::filesystem::path fresh_folder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("qdbpp-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Gives an object of its own on each call, even for a path that is open already. The result is
// null when the file cannot be opened, so tests that expect success check it or use it at once.
std::shared_ptr<IQdb> open_file(const std::filesystem::path& path) {
    return QdbManager::instance().createOnly(path.wstring(), QdbType::File, QdbLockMode::Default);
}

// The first record goes in with First, which replaces whatever the key held, and the later ones
// with Next, which appends. An empty list writes nothing and leaves an old key as it was. A failed
// assertion leaves only this helper; the calling test goes on.
void write_all(IQdb& qdb, int kwh, int kwl, const Records& records) {
    auto mode = QdbReadWriteMode::First;
    for (const auto& record : records) {
        ASSERT_EQ(qdb.write(kwh, kwl, record.data(), record.size(), mode), 0);
        mode = QdbReadWriteMode::Next;
    }
}

class FileEngineTest : public ::testing::Test {
  protected:
    // Runs once before the first test, since the plugin stays loaded for the whole process. Every
    // test that opens a file depends on it.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(load_engine_plugin(std::filesystem::path(QVX_RUN_DIR) / file_engine_file_name(), &error)) << error;
    }
    // The folder carries the test's name, so tests do not meet each other's files. It is emptied
    // here, at the start, and not at the end, so the files of the last run remain for inspection.
    void SetUp() override { folder = fresh_folder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }

    std::filesystem::path folder;
};

TEST_F(FileEngineTest, RefusesAnEnginePluginCutShortNamingIt) {
    // The system loader would map the missing pages and end the program with SIGBUS on the first of them.
    std::ifstream whole(std::filesystem::path(QVX_RUN_DIR) / file_engine_file_name(), std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
    const std::size_t first_page = 4096;  // the headers, and none of the code or data they map
    // Were the image no longer than a page, the cut would keep all of it and the load below would
    // prove nothing.
    ASSERT_GT(image.size(), first_page);
    const auto cut = folder / "cut_engine.so";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader looks at it.
    std::ofstream(cut, std::ios::binary) << image.substr(0, first_page);
    std::string error;
    EXPECT_FALSE(load_engine_plugin(cut, &error));
    EXPECT_EQ(error, cut.string() + ": cannot be read: it is cut short");
}

TEST_F(FileEngineTest, ReadsThroughCursorsWithTheCoreLibrarysStatuses) {
    const auto qdb = open_file(folder / "cursors.qdb");
    ASSERT_TRUE(qdb && qdb->isOpen());
    // The lengths are chosen around the 512-byte capacity used below: 8 and 4 bytes fit, 600 do
    // not.
    write_all(*qdb, 20, 1, {patterned(8, 1), patterned(600, 2), patterned(4, 3)});
    write_all(*qdb, 21, 1, {patterned(12, 4), patterned(16, 5)});

    struct Step {
        int kwh;
        int kwl;
        QdbReadWriteMode mode;
        // Bytes offered to the read. The steps run in order and each depends on where the earlier
        // ones left the cursor of its key.
        std::uint64_t capacity;
        // 0 is a whole record, 1 a record cut to the buffer, 2 no further record, 3 no such key.
        int status;
        std::uint64_t length;  ///< reported
        int seed;              ///< of the record whose bytes arrive, -1 for none
    };
    using enum QdbReadWriteMode;
    // For key 20/1, Next into 512 bytes moves to the 600-byte record and answers 1; Repeat with
    // 600 bytes stays there and answers 0; Next gives the 4-byte record, and one more Next answers
    // 2. The reads of 21/1 in between must not move that cursor.
    const Step steps[] = {
        {20, 1, First, 512, 0, 8, 1},  {21, 1, First, 512, 0, 12, 4},  // each key has a cursor of its own
        {20, 1, Next, 512, 1, 600, 2}, {20, 1, Repeat, 600, 0, 600, 2}, {21, 1, Next, 512, 0, 16, 5},
        {20, 1, Next, 512, 0, 4, 3},   {20, 1, Next, 512, 2, 0, -1},    {21, 1, Next, 512, 2, 0, -1},
        {20, 1, First, 6, 1, 8, 1},    {20, 2, First, 512, 3, 0, -1},   {19, 1, Next, 512, 3, 0, -1},
        // A buffer too small for one word still learns the length, and the cursor stays on the record.
        {20, 1, First, 0, 1, 8, 1},    {20, 1, Next, 2, 1, 600, 2},     {20, 1, Repeat, 0, 1, 600, 2},
        {20, 1, Next, 512, 0, 4, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.kwh << "/" << s.kwl << " mode " << static_cast<int>(s.mode));
        // The three spare bytes keep a marker byte readable just behind the buffer even when the
        // capacity is 0 or is filled completely.
        std::vector<std::byte> buffer(s.capacity + 3, std::byte{0xee});
        std::uint64_t length = s.capacity;
        EXPECT_EQ(qdb->read(s.kwh, s.kwl, buffer.data(), &length, s.mode), s.status);
        // Where no record arrives, only the status is checked; the length and the buffer are left
        // open.
        if (s.seed >= 0) {
            EXPECT_EQ(length, s.length);
            // Data arrives in whole words of four bytes. A capacity of 6 for the 8-byte record
            // delivers 4, a capacity of 2 delivers nothing, and 512 for the 600-byte record
            // delivers 512.
            const std::size_t delivered = std::min(s.length, s.capacity) / 4 * 4;
            EXPECT_EQ(std::memcmp(buffer.data(), patterned(s.length, s.seed).data(), delivered), 0);
            EXPECT_EQ(buffer[delivered], std::byte{0xee}) << "nothing written past the record or the buffer";
        }
    }

    std::uint64_t real = 0;
    // Read only to put the cursor on the first record, so that the Next below reaches the 600-byte
    // one.
    readBlob(*qdb, 20, 1, First);
    const Blob long_record = readBlob(*qdb, 20, 1, Next, 60, &real);
    EXPECT_EQ(test::bytes_of(long_record), patterned(600, 2)) << "a 600-byte record through the 512-byte read";
    EXPECT_EQ(real, 600u);
    const Blob short_record = readBlob(*qdb, 20, 1, Next, 60, &real);
    EXPECT_EQ(real, 4u);
    // With a minimum size of 60, the 4-byte record comes back as its own bytes followed by 56
    // zeros, while the stored length is reported apart. The end of the key is not padded, so an
    // empty blob still means that no record was left.
    auto padded = patterned(4, 3);
    padded.resize(60);
    EXPECT_EQ(test::bytes_of(short_record), padded);
    EXPECT_TRUE(readBlob(*qdb, 20, 1, Next, 60, &real).empty());
    EXPECT_EQ(real, 0u);
}

TEST_F(FileEngineTest, ThrowsOnAFailedReadSoThatACopyIsNeverCutShort) {
    const auto qdb = open_file(folder / "failing.qdb");
    write_all(*qdb, 20, 0, {patterned(8, 1), patterned(8, 2), patterned(8, 3)});
    q::Database& database = *q::databases().find(qdb->getIndex());
    database.flush();
    MapQdb target;
    // One read succeeds and the following ones fail for as long as this object lives, which covers
    // the copy and the sync below as well.
    q::testkit::InjectedFaults faults(database, {.reads_before_failure = 1});
    std::uint64_t length = 64;
    std::vector<std::byte> buffer(64);
    EXPECT_EQ(qdb->read(20, 0, buffer.data(), &length, QdbReadWriteMode::First), 0);
    // The status must be 4 or more, because 1 to 3 have ordinary meanings: a 2 here would pass for
    // the end of the key and a copy would stop there, short but apparently complete. The length
    // still holds the 8 from the read before, which is enough for these records.
    EXPECT_GE(qdb->read(20, 0, buffer.data(), &length, QdbReadWriteMode::Next), 4);
    EXPECT_THROW(copy(*qdb, target, 20, 0), Exception);
    EXPECT_THROW(sync(*qdb, target, 20), Exception);
}

TEST_F(FileEngineTest, WritesKeysThatLastAndReplacesAKeysRecordsOnAFirstWrite) {
    const auto path = folder / "kept.qdb";
    int index = -1;
    {
        const auto qdb = open_file(path);
        write_all(*qdb, 100, 0, {patterned(8, 1), patterned(8, 2), patterned(8, 3)});
        // Starts with First again, so the three records above give way to this single one.
        write_all(*qdb, 100, 0, {patterned(12, 7)});
        write_all(*qdb, 100, 5, {patterned(4, 1)});
        write_all(*qdb, 101, 5, {patterned(4, 1)});
        write_all(*qdb, 100, 8, {{}, patterned(4, 2)});  // an empty first record is a record
        const std::byte odd[3] = {};
        // The refusal must also leave no key behind: 100/6 is missing from the contents compared
        // after reopening.
        EXPECT_EQ(qdb->write(100, 6, odd, 3, QdbReadWriteMode::First), 6) << "not a whole number of words";
        // Kept beyond the block, to look the index up again once the object is gone.
        index = qdb->getIndex();
        ASSERT_GT(index, 0);
        EXPECT_TRUE(std::filesystem::equivalent(q::databases().find(index)->path(), path))
            << "the core library's routines reach the file under that index";
    }
    EXPECT_EQ(q::databases().find(index), nullptr) << "closed with its object";
    const auto again = open_file(path);
    EXPECT_EQ(contents(*again, 100), (std::map<int, Records>{{0, {patterned(12, 7)}},
                                                             {5, {patterned(4, 1)}},
                                                             {8, {{}, patterned(4, 2)}}}));
    struct Range {
        int from;
        int to;
        std::set<int> kwls;
    };
    // Both ends of a range belong to it. With the lows 0, 5 and 8 stored, 0 to 5 gives 0 and 5, 6
    // to 1000 gives 8, and a range whose start lies above its end gives nothing.
    for (const Range& r : {Range{1, 7, {5}}, Range{0, 5, {0, 5}}, Range{5, 5, {5}}, Range{6, 1000, {8}},
                           Range{-10, -1, {}}, Range{9, 1, {}}}) {
        SCOPED_TRACE(::testing::Message() << r.from << " to " << r.to);
        // The 77 is no stored key low. It must be gone afterwards, which shows that the call
        // replaces the set and does not add to it.
        std::set<int> kwls{77};
        again->getKwls(100, kwls, r.from, r.to);
        EXPECT_EQ(kwls, r.kwls);
    }
    EXPECT_TRUE(again->hasKey(101, 5));
    EXPECT_FALSE(again->hasKey(101, 6));
}

// A key copied onto itself, through the same object or another of the same file, once read back every record it
// appended, for ever, and its first record alone once replaced all its records.
TEST_F(FileEngineTest, LeavesADatabaseCopiedOrSynchronisedOntoItselfAsItWas) {
    const auto path = folder / "self.qdb";
    const auto qdb = open_file(path);
    // A second object on the same file: comparing object addresses would not reveal that source
    // and target are one database.
    const auto again = open_file(path);
    const Records records = {patterned(8, 1), patterned(600, 2), patterned(8, 3)};
    const std::map<int, Records> stored{{0, records}, {4, records}};
    // Each call has the database as its target and takes the source as argument, so the same list
    // serves both objects.
    const std::pair<const char*, std::function<void(const IQdb&)>> calls[] = {
        {"copy of a key", [&](const IQdb& source) { copy(source, *qdb, 100, 0); }},
        {"copy of a key high", [&](const IQdb& source) { copy(source, *qdb, 100); }},
        {"copy with update numbers", [&](const IQdb& source) { UpdateNoMap map; copy(source, *qdb, 100, map); }},
        {"copy to the same key low", [&](const IQdb& source) { copy(source, *qdb, 100, 4, 4); }},
        {"copy of a range", [&](const IQdb& source) { copyRange(source, *qdb, 100, 0, 10); }},
        {"copy of a header", [&](const IQdb& source) { copyHeader(source, *qdb, 100, 0); }},
        {"sync", [&](const IQdb& source) { sync(source, *qdb, 100); }},
        {"sync with update numbers", [&](const IQdb& source) { UpdateNoMap map; sync(source, *qdb, 100, map); }},
        {"sync of headers", [&](const IQdb& source) { syncHeader(source, *qdb, 100); }},
        {"sync of a range", [&](const IQdb& source) { syncRange(source, *qdb, 100, 0, 10); }},
        {"sync of a range of headers", [&](const IQdb& source) { syncHeaderRange(source, *qdb, 100, 0, 10); }},
    };
    for (const IQdb* source : {qdb.get(), again.get()}) {
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(::testing::Message() << name << (source == qdb.get() ? "" : " from another object"));
            // Both keys are written afresh before each call, so records damaged by one call do not
            // show up as failures of the next.
            write_all(*qdb, 100, 0, records);
            write_all(*qdb, 100, 4, records);
            call(*source);
            EXPECT_EQ(contents(*qdb, 100), stored);
        }
    }
    // Another key of the same database is copied as ever.
    copyHeader(*again, *qdb, {100, 0}, {100, 9});
    copy(*again, *qdb, 100, 4, 7);
    // Key low 7 has all records, while 9 has the first alone, since a header copy takes no more
    // than that.
    EXPECT_EQ(contents(*qdb, 100), (std::map<int, Records>{{0, records}, {4, records}, {7, records}, {9, {records[0]}}}));
}

TEST_F(FileEngineTest, GivesTheIndexUnderWhichTheGeometryClassesReadItsLines) {
    const auto path = folder / "lines.qdb";
    {
        const int index = std::get<int>(q::databases().open(path, q::Access::read_write));
        ASSERT_TRUE(geo::Line3d::create({0, 0, 0}, {3, 0, 4})->writeQdb(index, 31, 7));
        q::databases().close(index);
        // The database is closed and the geometry store emptied, so the load below has to work
        // through the index of the newly opened object.
        geo::geometry_store().reset();
    }
    const auto qdb = open_file(path);
    const auto line = geo::Curve3d::loadQdb(qdb->getIndex(), 31, 7);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->objectType(), geo::Curve3d::LINE3D);
    // The line runs from the origin to (3, 0, 4), so its length is the root of 9 + 16, which is 5,
    // and its domain ends there.
    EXPECT_NEAR(line->domain().end(), 5.0, 1e-9);
    EXPECT_FALSE(geo::Curve3d::loadQdb(qdb->getIndex(), 31, 8));
}

TEST_F(FileEngineTest, ChangesUpdateNumbersWithEveryChangeAndDeletesAWholeKeyHigh) {
    const auto qdb = open_file(folder / "stamps.qdb");
    write_all(*qdb, 31, 1, {patterned(4, 1)});
    write_all(*qdb, 31, 2, {patterned(4, 2)});
    write_all(*qdb, 32, 1, {patterned(4, 3)});
    // The number with a key covers that key alone; the one without arguments covers the whole
    // database.
    const int key = qdb->getUpdateNo(31, 1);
    const int whole = qdb->getUpdateNo();
    write_all(*qdb, 31, 2, {patterned(8, 2)});
    EXPECT_EQ(qdb->getUpdateNo(31, 1), key) << "another key's write";
    EXPECT_NE(qdb->getUpdateNo(), whole);

    // Taken anew, because the write above has already moved the number; comparing with the older
    // one would pass even if the deletion changed nothing.
    const int before_delete = qdb->getUpdateNo();
    // A key low of -1 stands for every key low under 31. Key 32/1 must survive, as checked at the
    // end.
    EXPECT_EQ(qdb->delKey(31, -1), 0);
    EXPECT_NE(qdb->getUpdateNo(), before_delete);
    // A deleted key must not keep its old number, or whoever remembers that number would take the
    // key for unchanged.
    EXPECT_NE(qdb->getUpdateNo(31, 1), key);
    std::set<int> kwls;
    qdb->getKwls(31, kwls);
    EXPECT_TRUE(kwls.empty());
    EXPECT_TRUE(qdb->hasKey(32, 1));
}

// Stamps grow past 32 bits in a file written for long enough: two stamps that differ by 2^32 are two changes, and
// a copy that compares update numbers must see them as such.
TEST_F(FileEngineTest, UpdateNumbersOfStampsBeyond32BitsChangeWithTheStamp) {
    const auto path = folder / "large-stamps.qdb";
    write_all(*open_file(path), 31, 1, {patterned(4, 1)});
    // Sets the stamp of every key and the next stamp by SQL while no object holds the file, then
    // opens it to read the numbers. The object goes at the return, so the file is closed again
    // before the following call changes it.
    const auto numbers_at = [&](long long stamp) {
        const std::string sql = "UPDATE qdb_key SET stamp = " + std::to_string(stamp) +
                                "; UPDATE qdb_setting SET value = " + std::to_string(stamp + 1) +
                                " WHERE name = 'next_stamp'";
        EXPECT_EQ(q::testkit::run_sql(path, sql), "");
        const auto qdb = open_file(path);
        return std::pair{qdb->getUpdateNo(31, 1), qdb->getUpdateNo()};
    };
    constexpr long long beyond = 1LL << 32;
    const auto small = numbers_at(5);
    // 5 and 2^32 + 5 = 4294967301 agree in their low 32 bits, so a plain cut to int would give 5
    // for both.
    const auto large = numbers_at(beyond + 5);
    EXPECT_NE(large.first, small.first);
    EXPECT_NE(large.second, small.second);
    EXPECT_GT(large.first, 0) << "a key that holds records";
    EXPECT_GT(large.second, 0);
}

TEST_F(FileEngineTest, SyncMakesTheFileEqualToAMapModel) {
    const auto file = open_file(folder / "sync.qdb");
    constexpr int kwh = 24;
    write_all(*file, kwh + 1, 3, {patterned(4, 99)});
    // A fixed seed, so that a failing round can be run again with the same numbers.
    std::mt19937 random(12);
    auto some_records = [&] {
        Records records(1 + random() % 4);
        for (auto& record : records) {
            // Lengths are whole words from 4 to 1200 bytes, which puts records on both sides of
            // the 512-byte read.
            record = patterned(4 * (1 + random() % 300), static_cast<int>(random() % 1000));
        }
        return records;
    };
    MapQdb model;
    UpdateNoMap seen;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        for (int kwl = 0; kwl < 12; ++kwl) {
            // In each round about a quarter of the keys is deleted, a quarter rewritten and half
            // left as they are.
            switch (random() % 4) {
                case 0:
                    // The update number stays behind in the model, so a key that comes back later
                    // goes on counting and does not repeat an old number.
                    model.keys.erase({kwh, kwl});
                    break;
                case 1:
                    model.at(kwh, kwl) = some_records();
                    // at() hands out the records directly and bypasses write(), which would have
                    // counted the change, so it is counted by hand.
                    ++model.updateNos[{kwh, kwl}];
                    break;
                default:
                    break;
            }
            if (random() % 5 == 0) {
                // Written to the target without the model's knowledge, so the sync finds keys to
                // remove as well as keys to overwrite.
                write_all(*file, kwh, kwl, some_records());  // a stale or changed key in the target
            }
        }
        if (round % 2 == 0) {
            sync(model, *file, kwh);
        } else {
            // Numbers remembered from an earlier round know nothing of the writes just made to the
            // target, so this sync has to start without them.
            seen.clear();
            sync(model, *file, kwh, seen);
        }
        EXPECT_EQ(contents(*file, kwh), contents(model, kwh));
        EXPECT_TRUE(file->hasKey(kwh + 1, 3)) << "another key high is left alone";

        // Syncing into an empty model checks the other direction, with the file as source.
        MapQdb back;
        sync(*file, back, kwh);
        EXPECT_EQ(contents(back, kwh), contents(model, kwh));
    }
}

TEST_F(FileEngineTest, OpensNoFileThatIsNoQdbAndNamesPathsInUtf8) {
    const auto foreign = folder / "notes.qdb";
    std::ofstream(foreign) << "not a database";
    EXPECT_FALSE(open_file(foreign));
    // The parent folder does not exist, and opening a file does not create it.
    EXPECT_FALSE(open_file(folder / "missing" / "folder.qdb"));

    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the e would join \x9f.
    const std::string named = (folder /
                               "Stra\xc3\x9f"
                               "e.qdb")
                                  .string();
    const auto qdb = QdbManager::instance().createOnly(named, QdbType::File, QdbLockMode::Default);
    ASSERT_TRUE(qdb);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(named)));

    // A wide name that has no UTF-8 form names no file: no other file is opened or made in its place.
    const std::wstring unencodable = folder.wstring() + L"/bad\xd800.qdb";
    EXPECT_FALSE(QdbManager::instance().createOnly(unencodable, QdbType::File, QdbLockMode::Default));
    // This is the name that would result if the lone surrogate were simply dropped.
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.qdb"));
}

TEST_F(FileEngineTest, KeepsAFileOpenWhileAnyOfItsObjectsLives) {
    const auto path = folder / "twice.qdb";
    auto first = open_file(path);
    const auto second = open_file(path);
    write_all(*first, 9, 1, {patterned(4, 1)});
    const int index = first->getIndex();
    first.reset();
    ASSERT_TRUE(second->isOpen()) << "the other object still uses the file";
    // Both objects share one open database, and the index stays valid after the object that opened
    // it first has gone.
    EXPECT_EQ(second->getIndex(), index);
    EXPECT_EQ(contents(*second, 9), (std::map<int, Records>{{1, {patterned(4, 1)}}}));
    const auto third = open_file(path);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->getIndex(), index);
}

TEST_F(FileEngineTest, UsesAFileTheProcessHasOpenAlreadyAndLeavesItOpen) {
    const auto path = folder / "shared.qdb";
    const int index = std::get<int>(q::databases().open(path, q::Access::read_write));
    // Stored through the core library, not the engine, so finding the key below shows that both
    // work on the same open database.
    q::databases().find(index)->append({9, 1}, q::Record{42});
    {
        const auto qdb = open_file(path);
        ASSERT_TRUE(qdb);
        EXPECT_EQ(qdb->getIndex(), index);
        EXPECT_TRUE(qdb->hasKey(9, 1));
    }
    // The engine closes what it opened itself; this file was open before, so it outlives the
    // engine's object.
    EXPECT_NE(q::databases().find(index), nullptr);

    const auto borrowed = open_file(path);
    q::databases().close(index);
    EXPECT_FALSE(borrowed->isOpen()) << "its owner closed it";
    MapQdb target;
    target.at(9, 1) = {patterned(4, 1)};
    EXPECT_THROW(sync(*borrowed, target, 9), Exception) << "a file it cannot reach does not list as empty";
    // Had the closed source listed as empty, the sync would have deleted this key from the target.
    EXPECT_TRUE(target.hasKey(9, 1));
    const auto other = open_file(folder / "other.qdb");
    // The rest relies on the freed index being given out again: the stale object now holds a
    // number that leads to a different file.
    ASSERT_EQ(other->getIndex(), index);
    EXPECT_FALSE(borrowed->isOpen()) << "another file under the same index";
    // The write must be refused with 5 and not land in the file that has taken over the index,
    // which the next check confirms.
    EXPECT_EQ(borrowed->write(9, 2, patterned(4, 1).data(), 4, QdbReadWriteMode::First), 5);
    EXPECT_FALSE(other->hasKey(9, 2));
}

// A file removed or renamed while the engine has it open closes without a word where nothing was written since it
// was opened, read or not, where the close warned that it could not be written. Writes it could not store are
// still warned of.
TEST_F(FileEngineTest, WarnsAtTheCloseOfAMovedFileOnlyOfWritesItLost) {
    struct Case {
        const char* name;
        bool renamed;
        bool read;
        bool written;
        // Entries expected in the log during the close: one where a write was lost, otherwise
        // none.
        std::size_t warnings;
    };
    const Case cases[] = {
        {"removed, opened only", false, false, false, 0}, {"removed, read", false, true, false, 0},
        {"renamed, read", true, true, false, 0},          {"removed, written", false, false, true, 1},
        {"renamed, written", true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / "moved.qdb";
        const auto renamed = folder / "renamed.qdb";
        std::filesystem::remove(renamed);
        // The temporary object closes the file at the end of this statement, so key 9/1 is safely
        // stored and the object opened next starts with nothing written.
        write_all(*open_file(path), 9, 1, {patterned(4, 1)});
        auto qdb = open_file(path);
        ASSERT_TRUE(qdb && qdb->isOpen());
        if (c.read) {
            EXPECT_EQ(contents(*qdb, 9), (std::map<int, Records>{{1, {patterned(4, 1)}}}));
        }
        if (c.written) {
            write_all(*qdb, 9, 2, {patterned(4, 2)});
        }
        if (c.renamed) {
            std::filesystem::rename(path, renamed);
        } else {
            std::filesystem::remove(path);
        }
        // Begun only now, so that it counts what the close reports and nothing from the steps
        // before.
        AssertionLog log(AssertionLog::Source::file_engine);
        qdb.reset();
        EXPECT_EQ(log.entries().size(), c.warnings);
        if (c.renamed) {
            const auto moved = open_file(renamed);
            ASSERT_TRUE(moved);
            // Key 9/2 is absent even in the case that wrote it: that is the lost write the warning
            // speaks of.
            EXPECT_EQ(contents(*moved, 9), (std::map<int, Records>{{1, {patterned(4, 1)}}}));
        }
    }
}

TEST_F(FileEngineTest, CommitsTheWritesOfFilesStillSharedWhenTheProcessEnds) {
    // This body serves two processes. The parent finds no child arguments and goes on to start the
    // child, which gets the path and takes this branch.
    if (const auto child = qvx::testing::child_arguments()) {
        // The manager's table still holds the file when the process ends.
        const std::filesystem::path path = child->at(0);
        // Uses open rather than createOnly, so the manager holds the file too.
        const auto qdb = QdbManager::instance().open(path.wstring(), QdbType::File, QdbLockMode::Default);
        const bool written = qdb && qdb->write(1, 1, patterned(4, 1).data(), 4, QdbReadWriteMode::First) == 0;
        // std::exit does not destroy local objects, so the object is still alive here and the
        // write has to be committed as the process ends. The exit code tells the parent whether
        // the write was accepted at all.
        std::exit(written ? 0 : 1);
    }
    const auto path = folder / "left-open.qdb";
    ASSERT_EQ(qvx::testing::exit_code_of(qvx::testing::start_child({path.string()}), "the program writing the file"),
              0);
    EXPECT_EQ(contents(*open_file(path), 1), (std::map<int, Records>{{1, {patterned(4, 1)}}}));
}

}  // namespace
}  // namespace qvx::qdb
