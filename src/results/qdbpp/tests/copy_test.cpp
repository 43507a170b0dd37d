/*
 * Checks reading, copying, range and synchronisation functions against in-memory databases that
 * count reads, log deletions and can be told to fail. Each test fills a source and a target with
 * patterned records, runs the functions and compares whole record lists, so a leftover or missing
 * record shows as well as a wrong byte. Where reports matter, an `AssertionLog` is created just
 * before the calls concerned and the exact line numbers are compared.
 */
#include "qvx/qdb/copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assertion_log.h"
#include "map_qdb.h"

namespace qvx::qdb {
namespace {

using test::AssertionLevel;
using test::AssertionLog;
using test::contents;
using test::MapQdb;
using test::patterned;
using test::Raised;
using test::Records;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The key high used unless a test asks for another one.
constexpr int kwh = 24;

// Builds a database with the given key lows under `high`; a key low listed twice keeps its last
// list.
MapQdb with_keys(std::initializer_list<std::pair<int, Records>> keys, int high = kwh) {
    std::map<KeyPair, Records> records;
    for (const auto& [kwl, list] : keys) {
        records[{high, kwl}] = list;
    }
    return MapQdb(std::move(records));
}

// Gives each record the next seed: lengths {8, 600, 4} with seed 1 use seeds 1, 2 and 3. The first
// record therefore equals `records_of({8}, 1)`, which the header tests rely on.
Records records_of(std::initializer_list<std::size_t> lengths, int seed) {
    Records records;
    for (const std::size_t length : lengths) {
        records.push_back(patterned(length, seed++));
    }
    return records;
}

TEST(ReadBlob, ReadsALongRecordWholeWithOneRepeatedRead) {
    // The first read offers 512 bytes, so 512 still fits in one call and 516 is the first length
    // here that needs the repeated read.
    for (const std::size_t length : {4u, 512u, 516u, 600u, 70000u}) {
        SCOPED_TRACE(length);
        MapQdb qdb = with_keys({{1, records_of({length}, 7)}});
        const Blob record = readBlob(qdb, kwh, 1, QdbReadWriteMode::First);
        EXPECT_EQ(test::bytes_of(record), patterned(length, 7));
        EXPECT_EQ(qdb.reads, length > 512 ? 2 : 1);
    }
}

TEST(ReadBlob, PadsAShortRecordToTheMinimumLengthAndReportsItsRealOne) {
    struct Case {
        std::size_t stored;
        std::uint64_t minimum;
        std::size_t size;
    };
    // Stored below, at and above the minimum, and no minimum at all: 12 grows to 60, while 600 is
    // not cut.
    for (const Case c : {Case{12, 60, 60}, Case{60, 60, 60}, Case{600, 60, 600}, Case{8, 0, 8}}) {
        SCOPED_TRACE(c.stored);
        MapQdb qdb = with_keys({{1, records_of({c.stored}, 3)}});
        // Starts at a value no case stores, so a length left unwritten would show.
        std::uint64_t length = 99;
        const Blob record = readBlob(qdb, kwh, 1, QdbReadWriteMode::First, c.minimum, &length);
        EXPECT_EQ(length, c.stored);
        ASSERT_EQ(record.size(), c.size);
        auto expected = patterned(c.stored, 3);
        expected.resize(c.size);
        EXPECT_EQ(test::bytes_of(record), expected) << "the padding is zero";
    }
    // Without a record there is nothing to pad: the result has size 0, not 60, and a null length
    // pointer is accepted.
    MapQdb qdb;
    std::uint64_t length = 99;
    EXPECT_TRUE(readBlob(qdb, kwh, 1, QdbReadWriteMode::First, 60, &length).empty());
    EXPECT_EQ(length, 0u) << "an absent record stays empty";
    EXPECT_TRUE(readBlob(qdb, kwh, 1, QdbReadWriteMode::First, 60, nullptr).empty());
}

TEST(ReadBlob, TellsTheEndOfTheRecordsFromAFailure) {
    struct Case {
        int status;
        QdbReadWriteMode when;
        bool throws;
    };
    // A status forced on the first read, or on the repeated read of a long record.
    const Case cases[] = {
        {2, QdbReadWriteMode::First, false}, {3, QdbReadWriteMode::First, false}, {4, QdbReadWriteMode::First, true},
        {9, QdbReadWriteMode::First, true},  {4, QdbReadWriteMode::Repeat, true}, {2, QdbReadWriteMode::Repeat, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " on " << static_cast<int>(c.when));
        // 600 bytes exceed the first buffer, so the repeated read that some cases force a status
        // on does take place.
        MapQdb qdb = with_keys({{1, records_of({600}, 1)}});
        qdb.forced_read = [&](int, QdbReadWriteMode mode) -> std::optional<int> {
            return mode == c.when ? std::optional<int>(c.status) : std::nullopt;
        };
        Blob buffer;
        if (c.throws) {
            EXPECT_THROW(readBlob(qdb, kwh, 1, QdbReadWriteMode::First), Exception);
            EXPECT_THROW(readBlob(buffer, qdb, kwh, 1, QdbReadWriteMode::First), Exception);
        } else {
            EXPECT_TRUE(readBlob(qdb, kwh, 1, QdbReadWriteMode::First).empty());
            EXPECT_FALSE(readBlob(buffer, qdb, kwh, 1, QdbReadWriteMode::First));
        }
    }
}

TEST(ReadBlob, ReportsAClosedDatabaseAndReadsAllTheSame) {
    MapQdb qdb = with_keys({{1, records_of({8}, 1)}});
    qdb.open = false;
    AssertionLog log;
    Blob buffer;
    // The report does not stop the read. The two forms of `readBlob` report under different lines,
    // 474 for the returning one and 494 for the one that fills a buffer.
    EXPECT_EQ(readBlob(qdb, kwh, 1, QdbReadWriteMode::First).size(), 8u);
    EXPECT_TRUE(readBlob(buffer, qdb, kwh, 1, QdbReadWriteMode::First));
    EXPECT_THAT(log.entries(), ElementsAre(Raised{AssertionLevel::debug, L"qdb.isOpen()", 474},
                                           Raised{AssertionLevel::debug, L"qdb.isOpen()", 494}));
}

TEST(Copy, CopiesEveryRecordOfAKeyAndReplacesTheTargetsRecords) {
    const MapQdb source = with_keys({{1, records_of({8, 600, 4}, 1)}, {2, records_of({12}, 9)}});
    // Key 1 holds five records against the source's three, so a copy that merely overwrote record
    // by record would leave two behind.
    MapQdb target = with_keys({{1, records_of({4, 4, 4, 4, 4}, 50)}, {3, records_of({4}, 60)}});
    copy(source, target, kwh, 1);
    EXPECT_EQ(target.at(kwh, 1), source.keys.at(KeyPair(kwh, 1))) << "no stale record behind the copied ones";

    // Copying a whole key high only adds and replaces; removing key 3 would be the work of `sync`.
    copy(source, target, kwh);
    EXPECT_EQ(target.at(kwh, 2), source.keys.at(KeyPair(kwh, 2)));
    EXPECT_EQ(target.at(kwh, 3), records_of({4}, 60)) << "a key the source lacks stays";

    copy(source, target, kwh, 2, 7);
    EXPECT_EQ(target.at(kwh, 7), source.keys.at(KeyPair(kwh, 2)));

    copy(source, target, kwh, 5);
    EXPECT_FALSE(target.hasKey(kwh, 5)) << "a source key without records writes nothing";
}

TEST(Copy, ThrowsWhenAReadOrAWriteFailsInsteadOfCopyingPart) {
    MapQdb source = with_keys({{1, records_of({8, 8, 8}, 1)}});
    MapQdb target;
    source.forced_read = [](int number, QdbReadWriteMode) {
        // Each 8-byte record takes one read, so this failure comes after the first record, when
        // part of the key has been read.
        return number == 2 ? std::optional<int>(4) : std::nullopt;
    };
    EXPECT_THROW(copy(source, target, kwh, 1), Exception);

    // With the reads working again, only the target's refusal can cause the exception.
    source.forced_read = nullptr;
    target.write_failure = 7;
    try {
        copy(source, target, kwh, 1);
        ADD_FAILURE() << "a failed write went unnoticed";
    } catch (const Exception& error) {
        // Compares the entire text, including the line break at its end.
        EXPECT_STREQ(error.what(), "qdb::copy(): failed to write.\n");
    }
}

TEST(Copy, CopiesAKeyAgainOnlyAfterItsUpdateNumberChanged) {
    MapQdb source = with_keys({{1, records_of({8}, 1)}, {2, records_of({8}, 2)}});
    source.updateNos = {{{kwh, 1}, 10}, {{kwh, 2}, 20}};
    MapQdb target;
    UpdateNoMap seen;
    // Counts the source reads of one copy, which shows whether a key was skipped: a skipped key is
    // not read at all.
    auto copies = [&] {
        const int before = source.reads;
        copy(source, target, kwh, seen);
        return source.reads - before;
    };
    EXPECT_EQ(copies(), 4) << "first time: both keys, two reads each (the record and the end)";
    EXPECT_EQ(seen, (UpdateNoMap{{{kwh, 1}, 10}, {{kwh, 2}, 20}}));
    EXPECT_EQ(copies(), 0);
    // Only key 2 gets a new number, so two reads are expected: its record and the end. Key 1 costs
    // none.
    source.updateNos[KeyPair(kwh, 2)] = 21;
    source.at(kwh, 2) = records_of({16}, 5);
    EXPECT_EQ(copies(), 2);
    EXPECT_EQ(target.at(kwh, 2), records_of({16}, 5));
    EXPECT_EQ(seen[std::make_pair(kwh, 2)], 21);

    // The number moves from 10 to 11 but the write fails. The entry has to stay at 10, or the next
    // copy would take the key for up to date and skip it.
    source.updateNos[KeyPair(kwh, 1)] = 11;
    target.write_failure = 4;
    EXPECT_THROW(copy(source, target, kwh, 1, seen), Exception);
    EXPECT_EQ(seen[std::make_pair(kwh, 1)], 10) << "a failed copy leaves its entry";
}

TEST(Copy, CopiesEveryTimeAKeyWhoseEngineKeepsNoUpdateNumber) {
    MapQdb source = with_keys({{1, records_of({8}, 1)}});
    MapQdb target;
    UpdateNoMap seen;
    copy(source, target, kwh, seen);
    // The record changes while the number reads -1 both times; comparing numbers alone would skip
    // this second copy.
    source.at(kwh, 1) = records_of({12}, 2);
    copy(source, target, kwh, seen);
    EXPECT_EQ(target.at(kwh, 1), records_of({12}, 2)) << "-1 tells nothing about a change";
}

TEST(CopyHeader, CopiesTheFirstRecordAsTheTargetKeysOnlyRecord) {
    const MapQdb source = with_keys({{1, records_of({600, 8}, 1)}});
    MapQdb target = with_keys({{4, records_of({4, 4}, 30)}});
    // The source key has two records and so has the target key; one must remain. Its 600 bytes
    // also take the path of the repeated read.
    copyHeader(source, target, {kwh, 1}, {kwh, 4});
    EXPECT_EQ(target.at(kwh, 4), records_of({600}, 1));
    copyHeader(source, target, kwh, 1);
    EXPECT_EQ(target.at(kwh, 1), records_of({600}, 1));
    // The source has no key 2, so the target must not gain an empty one.
    copyHeader(source, target, kwh, 2);
    EXPECT_FALSE(target.hasKey(kwh, 2));
}

TEST(CopyRange, CopiesAndDeletesOnlyWithinTheRangeAndReportsAReversedOne) {
    const MapQdb source = with_keys({{1, records_of({4}, 1)}, {5, records_of({4}, 5)}, {9, records_of({4}, 9)}});
    MapQdb target;
    // Both ends belong to the range: 9 is copied, while 1 lies below the start.
    copyRange(source, target, kwh, 2, 9);
    EXPECT_THAT(test::contents(target, kwh), ElementsAre(testing::Key(5), testing::Key(9)));

    // The ends need not exist as keys; of 5 and 9 only 9 lies in 6 to 100.
    delRange(target, kwh, 6, 100);
    EXPECT_THAT(test::contents(target, kwh), ElementsAre(testing::Key(5)));

    // Created after the valid ranges, so the log holds just the two reversed calls, in call order.
    AssertionLog log;
    copyRange(source, target, kwh, 9, 2);
    delRange(target, kwh, 9, 2);
    EXPECT_THAT(log.entries(), ElementsAre(Raised{AssertionLevel::debug, L"kwlFrom <= kwlTo", 258},
                                           Raised{AssertionLevel::debug, L"kwlFrom <= kwlTo", 246}));
}

TEST(Sync, DeletesWhatTheSourceLacksInOneCallWhenNothingIsShared) {
    struct Case {
        const char* name;
        std::vector<int> target;
        std::vector<KeyPair> deleted;
    };
    // `deleted` lists the expected calls in ascending order of key low; a key low of -1 stands for
    // the whole key high.
    const std::vector<Case> cases = {
        {"only stale keys", {3, 4}, {{kwh, -1}}},
        {"shared and stale keys", {1, 3, 4}, {{kwh, 3}, {kwh, 4}}},
        {"only shared keys", {1, 2}, {}},
        {"empty target", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MapQdb source = with_keys({{1, records_of({8, 4}, 1)}, {2, records_of({600}, 2)}});
        // A key under the next key high shows that the -1 call clears no more than its own.
        MapQdb target = with_keys({{7, records_of({4}, 0)}}, kwh + 1);
        for (const int kwl : c.target) {
            // Three records per key, more than any source key has, so records left behind by the
            // copy would show.
            target.at(kwh, kwl) = records_of({4, 4, 4}, kwl);
        }
        sync(source, target, kwh);
        EXPECT_EQ(target.deleted, c.deleted);
        EXPECT_EQ(contents(target, kwh), contents(source, kwh));
        EXPECT_TRUE(target.hasKey(kwh + 1, 7)) << "another key high is left alone";
    }
}

TEST(Sync, HeaderAndRangeFormsKeepToTheirPart) {
    const MapQdb source = with_keys({{1, records_of({8, 4}, 1)}, {5, records_of({12, 4}, 5)}});
    MapQdb target = with_keys({{0, records_of({4}, 0)}, {3, records_of({4}, 3)}, {9, records_of({4}, 9)}});

    syncRange(source, target, kwh, 1, 5);
    // Key 3 is the target's only key in the range and is stale, yet it is deleted by its own
    // number: -1 would have taken 0 and 9 along.
    EXPECT_EQ(target.deleted, (std::vector<KeyPair>{{kwh, 3}}));
    EXPECT_EQ(target.at(kwh, 5), source.keys.at(KeyPair(kwh, 5)));
    EXPECT_TRUE(target.hasKey(kwh, 0) && target.hasKey(kwh, 9)) << "nothing outside the range goes";

    // Key 5 is in both databases and shrinks to its first record; 9 is missing in the source and
    // goes, as the end of the range is included.
    syncHeaderRange(source, target, kwh, 5, 9);
    EXPECT_FALSE(target.hasKey(kwh, 9));
    EXPECT_EQ(target.at(kwh, 5), records_of({12}, 5));

    // Covers the whole key high, so key 0, untouched by both ranges, goes now and key 1 is cut to
    // its first record.
    syncHeader(source, target, kwh);
    EXPECT_EQ(contents(target, kwh), (std::map<int, Records>{{1, records_of({8}, 1)}, {5, records_of({12}, 5)}}));

    UpdateNoMap seen;
    MapQdb fresh;
    sync(source, fresh, kwh, seen);
    EXPECT_EQ(contents(fresh, kwh), contents(source, kwh));
    // One entry for each copied key, although this source was given no update numbers.
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace qvx::qdb
