/*
 * Exercises the QVX_DBO_Qdb handle from construction and file ownership to version checks, update
 * numbers, record searches and the scan for present kinds. A test usually fills a fixture, opens
 * it to get an index and wraps that index in a handle by passing an empty name; ownership tests
 * pass a file name instead. Some tests then write through database(index), past the handle, to see
 * what update() notices. Others let single reads fail and require that the failure shows in the
 * handle's status and that a later call reads the file again.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem.h>
#include <qvx/dbo/elem_axis.h>
#include <qvx/dbo/elem_cases.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_rset.h>
#include <qvx/dbo/elem_slvl.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/testkit/faults.h>

#include <map>
#include <utility>

#include "dbo_test_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class QdbHandle : public DboTest {
  protected:
    /// Writes the fixture to a file and answers its name, without opening it.
    QString file_of(const QdbFixture& fixture) {
        const auto path = next_path();
        fixture.write(path);
        return QString::fromStdString(path.string());
    }

    /// What `checkForLinearQUADResults` of `db` answers while the read of file `index` after the first
    /// `reads_before_failure` fails once, and the number of reads that failed (0 once it needs fewer reads).
    std::pair<int, int> quad_answer_failing_once(QVX_DBO_Qdb& db, int index, int reads_before_failure) {
        // Lasts for this one call; the failure count is taken in the return statement, while the
        // object still exists.
        const q::testkit::InjectedFaults faults(database(index),
                                                {.reads_before_failure = reads_before_failure, .read_failures = 1});
        const int answer = db.checkForLinearQUADResults();
        return {answer, faults.failures()};
    }
};

// A handle without a file still has its readers, so getElem works at once. Identifiers without a
// reader, such as -10000006 and -10000090, give null.
TEST_F(QdbHandle, DefaultConstructionHasNoFile) {
    const QVX_DBO_Qdb db;
    EXPECT_EQ(db.getStatus(), 2);
    EXPECT_EQ(db.getIndex(), -1);
    EXPECT_TRUE(db.getDatabaseName().isEmpty());
    EXPECT_NE(db.getElemMain(), nullptr);
    // The typed getter returns a derived class; the cast to the base makes both sides the same
    // pointer type.
    EXPECT_EQ(db.getElem(-10000070), static_cast<QVX_DBO_Elem*>(db.getElemMain()));
    EXPECT_EQ(db.getElem(-10000006), nullptr);
    EXPECT_EQ(db.getElem(-10000090), nullptr);
    EXPECT_EQ(db.getElem(-10000007), static_cast<QVX_DBO_Elem*>(db.getElemAxis()));
}

TEST_F(QdbHandle, HoldsOneReaderPerFamily) {
    const QVX_DBO_Qdb db;
    const int families[] = {-10000001, -10000002, -10000003, -10000004, -10000005, -10000007, -10000013, -10000014,
                            -10000015, -10000016, -10000017, -10000018, -10000019, -10000022, -10000023, -10000024,
                            -10000025, -10000026, -10000027, -10000028, -10000029, -10000033, -10000034, -10000041,
                            -10000042, -10000065, -10000069, -10000070, -10000071, -10000072, -10000074, -10000078};
    for (const int id : families) {
        const QVX_DBO_Elem* reader = db.getElem(id);
        ASSERT_NE(reader, nullptr) << id;
        // Asking the reader for its own identifier catches one stored under the wrong family.
        EXPECT_EQ(reader->getEtypId(), id);
    }
    EXPECT_EQ(db.getElem(-10000072), static_cast<QVX_DBO_Elem*>(db.getElemLc()));
    EXPECT_EQ(db.getElem(-10000074), static_cast<QVX_DBO_Elem*>(db.getElemDc()));
    EXPECT_EQ(db.getElem(-10000078), static_cast<QVX_DBO_Elem*>(db.getElemSlvl()));
    EXPECT_EQ(db.getElem(-10000025), static_cast<QVX_DBO_Elem*>(db.getElemRset()));
}

// A handle that opened a file by name closes it on destruction; one given an empty name and an
// index leaves that database open.
TEST_F(QdbHandle, OwnsTheFileItOpensAndNotOneItWraps) {
    const QString name = file_of(QdbFixture());
    // Declared outside the block so that the index can still be looked up once the handle is gone.
    int index = -1;
    {
        const QVX_DBO_Qdb db(name);
        index = db.getIndex();
        EXPECT_EQ(db.getStatus(), 0);
        EXPECT_GT(index, 0);
        ASSERT_NE(q::databases().find(index), nullptr);
        EXPECT_TRUE(q::databases().find(index)->read_only()) << "the default index -95 opens read-only";
    }
    EXPECT_EQ(q::databases().find(index), nullptr);

    const int wrapped = open(QdbFixture());
    {
        const QVX_DBO_Qdb db(QString(), wrapped);
        EXPECT_EQ(db.getStatus(), 0);
    }
    EXPECT_NE(q::databases().find(wrapped), nullptr);

    // The path was never written, so opening fails with status 1 and the index stays at -1.
    const QVX_DBO_Qdb missing(QString::fromStdString((next_path()).string()));
    EXPECT_EQ(missing.getStatus(), 1);
    EXPECT_EQ(missing.getIndex(), -1);
}

TEST_F(QdbHandle, OpenClosesTheFileItOwnedBefore) {
    QVX_DBO_Qdb db(file_of(QdbFixture()));
    const int first = db.getIndex();
    int error = -5;
    const int second = db.open(file_of(QdbFixture()), 0, true, &error);
    EXPECT_EQ(error, 0);
    ASSERT_GT(second, 0);
    EXPECT_FALSE(q::databases().find(second)->read_only()) << "unit 0 opens for writing";
    // The second file may receive the index the first one gave up. Looking that index up would
    // then find the second file, so -1 is asked instead.
    EXPECT_EQ(q::databases().find(first == second ? -1 : first), nullptr);
    // An empty name with unit 0 opens nothing but still closes the owned file, leaving status 2 as
    // in a handle built without a file.
    EXPECT_EQ(db.open(QString(), 0, true, &error), -1);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(db.getStatus(), 2);
    EXPECT_EQ(q::databases().find(second), nullptr);
}

TEST_F(QdbHandle, FreeingARequestMapsItsCode) {
    struct Case {
        int rc;
        int status;
        bool released;
    };
    // Codes 2 and 3 both end in status 0, but only 2 releases the key. 4 becomes -1, 6 stays 6,
    // and the other two codes tried, 99 and 5, become 1.
    for (const Case& c : {Case{2, 0, true}, Case{3, 0, false}, Case{4, -1, false}, Case{6, 6, false},
                          Case{99, 1, false}, Case{5, 1, false}}) {
        SCOPED_TRACE(c.rc);
        QdbFixture fixture;
        fixture.record(20, 0, {1, 2}).record(20, 0, {3, 4});
        const int index = open(fixture);
        QVX_DBO_Qdb db(QString(), index);
        Word word = 0;
        // Reads the first record, so that a later read with a positive last argument goes on to
        // the second unless the key was released.
        database(index).read({20, 0}, std::span(&word, 1), 0);
        strcDBO_Qdb_Get request;
        request.index = index;
        request.kwh = 20;
        request.rc = c.rc;
        request.accessCount = 3;
        db.cdfree(request);
        EXPECT_EQ(db.getStatus(), c.status);
        // The three accesses counted in the request move to the handle, and the request is left at
        // 0 so that they cannot be added twice.
        EXPECT_EQ(db.getAccessNoCdget(), 3U);
        EXPECT_EQ(request.accessCount, 0U);
        // A released key starts again at its first record on the next positive read.
        database(index).read({20, 0}, std::span(&word, 1), 1);
        // The first record begins with 1 and the second with 3, so the word read tells where the
        // key stood.
        EXPECT_EQ(word, c.released ? 1 : 3);
    }
}

TEST_F(QdbHandle, ChecksTheDatabaseVersion) {
    struct Case {
        std::optional<int> version;
        int answer;
    };
    // The first word of record -999/-999 is compared with 233455: equal gives 0, lower gives 2,
    // higher gives 1, and a missing record gives 3.
    for (const Case& c : {Case{233455, 0}, Case{233454, 2}, Case{233456, 1}, Case{std::nullopt, 3}}) {
        QdbFixture fixture;
        if (c.version) {
            fixture.record(-999, -999, {*c.version, 7});
        }
        QVX_DBO_Qdb db(QString(), open(fixture));
        EXPECT_EQ(db.checkVersionQdbase(), c.answer);
    }
}

TEST_F(QdbHandle, AVersionThatCouldNotBeReadIsAskedAgain) {
    QdbFixture fixture;
    fixture.record(-999, -999, {233455, 7});
    const int index = open(fixture);
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 10);
        // A new handle each round, so that a version remembered from an earlier round cannot spare
        // the reads meant to fail.
        QVX_DBO_Qdb db(QString(), index);
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(index),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            // With the read failing, the version may look missing, which is 3, or still be found.
            // The 3 must not be remembered, as the next call shows.
            EXPECT_THAT(db.checkVersionQdbase(), ::testing::AnyOf(0, 3));
            failures = faults.failures();
        }
        EXPECT_EQ(db.checkVersionQdbase(), 0) << "once the file reads again";
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(QdbHandle, AVersionWrittenAfterItWasAskedShowsAfterTheUpdate) {
    // Another writer gives the file its version record, or a new one, after the handle asked for it.
    struct Case {
        std::optional<int> before;
        int after;
        int answer_before;
        int answer_after;
    };
    for (const Case& c : {Case{std::nullopt, 233455, 3, 0}, Case{233455, 233456, 0, 1}}) {
        SCOPED_TRACE(c.after);
        QdbFixture fixture;
        fixture.record(1, 1, {5});
        if (c.before) {
            fixture.record(-999, -999, {*c.before, 7});
        }
        const int index = open(fixture);
        QVX_DBO_Qdb db(QString(), index);
        EXPECT_EQ(db.checkVersionQdbase(), c.answer_before);
        // Erasing first keeps the old version record from staying in front of the new one; in the
        // first case there is nothing to erase.
        database(index).erase({-999, -999});
        database(index).append({-999, -999}, q::Record{c.after, 7});
        db.update();
        EXPECT_EQ(db.checkVersionQdbase(), c.answer_after);
    }
}

// Kinds run from -10000001 to -10000085. Setting a bit for a number just outside either end must
// be ignored and must not spill into a neighbouring kind.
TEST_F(QdbHandle, ShouldBitsCoverTheEightyFiveKinds) {
    QVX_DBO_Qdb db;
    db.setElemShouldBit(-10000085, 0x40);
    db.setElemShouldBit(-10000086, 0x80);
    db.setElemShouldBit(-10000000, 0x80);
    EXPECT_EQ(db.getElemShouldBit(-10000085), 0x40);
    EXPECT_EQ(db.getElemShouldBit(-10000086), 0);
    EXPECT_EQ(db.getElemShouldBit(-10000001), 0);
    int first = 1;
    db.setRangeQnrElem(4, 9);
    // The upper end is returned and the lower one is written through the pointer.
    EXPECT_EQ(db.getRangeQnrElem(&first), 9);
    EXPECT_EQ(first, 4);
    db.resetElemBit(-10000013);
    EXPECT_EQ(db.getUpPt()->flags, 71U | 32U);
}

// The second argument is either a plain key low or a kind identifier that selects key lows:
// -10000073 takes key low 0, -10000015 the ones above it. For a single key the return value is its
// update number; for the range it is 1.
TEST_F(QdbHandle, UpdateNumbersOfKeysAndKeyRanges) {
    QdbFixture fixture;
    fixture.record(12, 0, {1}).record(12, 3, {1}).record(12, 5, {1});
    QVX_DBO_Qdb db(QString(), open(fixture));
    std::map<int, int> numbers;
    const int of0 = db.getUpdateNo(12, -10000073, &numbers);
    EXPECT_GE(of0, 0);
    EXPECT_THAT(numbers, ElementsAre(Pair(0, of0)));
    EXPECT_EQ(db.getUpdateNo(12, -10000015, &numbers), 1);
    EXPECT_THAT(numbers, ElementsAre(Pair(3, ::testing::_), Pair(5, ::testing::_)));
    // Key low 4 does not exist. The map still holds 3 and 5 from the call before, so it has to be
    // emptied.
    EXPECT_EQ(db.getUpdateNo(12, 4, &numbers), -99999);
    EXPECT_TRUE(numbers.empty());
}

TEST_F(QdbHandle, UpdateNotesChangedSystemKeys) {
    QdbFixture fixture;
    fixture.record(10, 0, {1});
    const int index = open(fixture);
    QVX_DBO_Qdb db(QString(), index);
    // A lambda returning void, as ASSERT_GE leaves the function it stands in with a plain return.
    const auto scan = [&] { ASSERT_GE(QVX_DBO_Qdb::scanRecordKinds(*db.getUpPt(), index, {}), 0); };
    // Takes the marks a new handle starts with, so that the flags checked below come from the
    // updates.
    scan();
    db.update();
    EXPECT_EQ(db.getUpHeader(), 1);
    EXPECT_EQ(db.getUpPt()->flags & 3U, 2U);
    // A change stays noted until a kinds scan takes it, however many updates come first.
    db.update();
    EXPECT_EQ(db.getUpPt()->flags & 3U, 2U);
    scan();
    db.update();
    EXPECT_EQ(db.getUpPt()->flags & 3U, 0U);
    // Key 0/99 sets bit 1, while the 10/0 key noted earlier set bit 2; the two are noted apart.
    database(index).write({0, 99}, std::vector<Word>{5}, q::WriteMode::replace);
    db.update();
    EXPECT_EQ(db.getUpPt()->flags & 3U, 1U);
}

// Keys under 210 need a partner with the same key low under 215, and those under 211 one under
// 225. Here 210/1 has its partner and 211/2 has none, giving 2; a 210 key without a partner gives
// 1.
TEST_F(QdbHandle, FindsLinearQuadsWithoutResults) {
    QdbFixture fixture;
    fixture.record(210, 1, {1}).record(215, 1, {1}).record(211, 2, {1});
    QVX_DBO_Qdb db(QString(), open(fixture));
    EXPECT_EQ(db.checkForLinearQUADResults(), 2);
}

// A key step that fails tells the handle so and leaves nothing behind: the next call asks the file again.
TEST_F(QdbHandle, AFailedStepOverTheQuadsIsNoAnswer) {
    QdbFixture fixture;
    for (int quad = 1; quad <= 4; ++quad) {
        fixture.record(210, quad, {1});
        // Quad 4 is left without its 215 key, so the right answer is 1 and comes only after the
        // first three pairs have been passed.
        if (quad != 4) {
            fixture.record(215, quad, {1});
        }
    }
    const int index = open(fixture);
    {
        QVX_DBO_Qdb db(QString(), index);
        const q::testkit::InjectedFaults faults(database(index), {.reads_before_failure = 0});
        int high = 210, low = 0;
        EXPECT_EQ(db.cdkenq(&high, &low, 1), 10);
        EXPECT_EQ(db.getStatus(), -1);
    }
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        QVX_DBO_Qdb db(QString(), index);
        const auto [answer, failures] = quad_answer_failing_once(db, index, reads_before_failure);
        if (failures == 0) {
            EXPECT_EQ(answer, 1);
            break;
        }
        // A right answer despite the failed read is fine; any other one must come with a status
        // that is not 0.
        EXPECT_TRUE(answer == 1 || db.getStatus() != 0) << "answered " << answer << " as if it were whole";
        EXPECT_EQ(db.checkForLinearQUADResults(), 1);
    }
}

// A result key whose presence cannot be asked is no quad without results: the answer is not kept, and the next
// call asks the file again.
TEST_F(QdbHandle, AQuadResultKeyThatCannotBeAskedIsNoAnswer) {
    QdbFixture fixture;
    for (int quad = 1; quad <= 3; ++quad) {
        fixture.record(210, quad, {1}).record(215, quad, {1});
    }
    // The second pair of key highs is complete too, so the whole answer is 0 and a failed look at
    // 215 or 225 could wrongly turn it into 1 or 2.
    fixture.record(211, 4, {1}).record(225, 4, {1});
    const int index = open(fixture);
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        QVX_DBO_Qdb db(QString(), index);
        const auto [answer, failures] = quad_answer_failing_once(db, index, reads_before_failure);
        EXPECT_TRUE(answer == 0 || db.getStatus() != 0) << "answered " << answer << " as if it were whole";
        // Clears the failure noted by the first call before asking again.
        db.setStatus(0);
        EXPECT_EQ(db.checkForLinearQUADResults(), 0);
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(QdbHandle, SearchesBeamRecords) {
    QdbFixture fixture;
    // Under 102 the second word is the beam element and the first its section, with the position
    // third. The record under 106 has them the other way round, with the element negated: -4, then
    // section 9.
    fixture.record(102, 1, {7, 3, real_word(0.5F)})
        .record(102, 1, {8, 0, real_word(0.7F)})
        .record(102, 1, {9, 4, real_word(1.0F)})
        .record(106, 1, {-4, 9, real_word(1.5F)})
        .record(101, 1, {0, 3})
        .record(101, 1, {2, 0, real_word(0.0F), 0, 0, real_word(11.0F), real_word(12.0F)})
        .record(101, 1, {-3, 0, real_word(1.0F), 0, 0, real_word(21.0F), real_word(22.0F)});
    QVX_DBO_Qdb db(QString(), open(fixture));
    float x = 0;
    int nr = 0;
    // The first argument picks which match to return, and 0 gives the first one. The element is
    // returned, while position and section are written through the pointers.
    EXPECT_EQ(db.getExplicitBeamNr(0, 102, 1, &x, &nr), 3);
    EXPECT_FLOAT_EQ(x, 0.5F);
    EXPECT_EQ(nr, 7);
    // The second record naming a beam; one of element 0 names none.
    EXPECT_EQ(db.getExplicitBeamNr(2, 102, 1, &x, &nr), 4);
    EXPECT_FLOAT_EQ(x, 1.0F);
    EXPECT_EQ(nr, 9);
    EXPECT_EQ(db.getExplicitBeamNr(3, 102, 1, &x, &nr), 0);
    EXPECT_EQ(nr, 0);
    // Positions match within a small tolerance: 0.50005 finds the record at 0.5, while 0.6 two
    // lines below does not.
    EXPECT_EQ(db.getSectionNoOfExplicitEnr(3, 0.50005F, 102, 1), 7);
    EXPECT_EQ(db.getSectionNoOfExplicitEnr(4, 0.0F, 106, 1), 9);
    EXPECT_EQ(db.getSectionNoOfExplicitEnr(3, 0.6F, 102, 1), 0);
    float values[2] = {};
    // Found is -1 and not found is 1. The record at 1.0 gives its sixth and seventh words, 21 and
    // 22; the 8 matches the size of the two floats in bytes.
    EXPECT_EQ(db.getReinforcementOfBeam(3, 1.0F, 101, 1, values, 8), -1);
    EXPECT_FLOAT_EQ(values[0], 21.0F);
    EXPECT_FLOAT_EQ(values[1], 22.0F);
    EXPECT_EQ(db.getReinforcementOfBeam(3, 0.5F, 101, 1, values, 8), 1);
    EXPECT_EQ(db.getReinforcementOfBeam(5, 0.0F, 101, 1, nullptr, 0), 1);
    EXPECT_GT(db.getAccessNoCdget(), 0U);
}

TEST_F(QdbHandle, ScanMarksPresentKindsAndDerivedOnes) {
    QdbFixture fixture;
    fixture.record(31, 1, {1}).record(100, 0, {1}).record(20, 0, {1});
    QVX_DBO_Qdb db(QString(), open(fixture));
    StrcUpdate record;
    const int lines = -10000002;
    const int both = -10000026;
    // The return value counts the marks that changed, so the same scan repeated further down gives
    // 0.
    EXPECT_EQ(QVX_DBO_Qdb::scanRecordKinds(record, db.getIndex(), std::span<const int>()), 4);
    EXPECT_EQ(record.found[qvx_dbo_kwl_slot(lines)], 1);
    EXPECT_EQ(record.found[qvx_dbo_kwl_slot(both)], 1);
    EXPECT_EQ(record.found[qvx_dbo_kwl_slot(-10000013)], 1);
    EXPECT_EQ(record.found[qvx_dbo_kwl_slot(-10000023)], 0);
    EXPECT_EQ(QVX_DBO_Qdb::scanRecordKinds(record, db.getIndex(), std::span<const int>()), 0);

    StrcUpdate failing;
    EXPECT_LT(QVX_DBO_Qdb::scanRecordKinds(failing, 9, std::span<const int>()), 0);
    // A scan that fails leaves the record as it was built, without half-set marks.
    EXPECT_EQ(failing.found, StrcUpdate().found);
}

TEST_F(QdbHandle, CaseKindsAnswerForTheKeyHighsTheCatalogueRegisters) {
    QdbFixture fixture;
    fixture.record(106, 3, {1}).record(12, 5, {1}).record(-5, 1, {1});
    QVX_DBO_Qdb db(QString(), open(fixture));
    // A reference to the shared catalogue itself, so the test changes what the functions below
    // look up. The copy taken next is put back at the end; the checks in between use EXPECT, which
    // does not leave the test early, so that line is reached.
    auto& cases = *qvx_dbo_getStaticCases_LC_DC();
    const auto registered = cases;
    // Kind -10000074 is registered for 104, which has no keys, and for 106, which has one: a
    // single key high with keys is enough. For -5 the file does hold a key, yet the kind
    // registered there must stay unanswered.
    cases = {{-10000075, -5}, {-10000074, 104}, {-10000074, 106}, {-10000072, 12}, {-10000073, 13}};
    int err = 1;
    EXPECT_TRUE(qvx_dbo_hasDC(db.getIndex(), &err));
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(qvx_dbo_hasLC(db.getIndex(), &err));
    EXPECT_FALSE(qvx_dbo_hasLC0(db.getIndex(), &err)) << "nothing under 13";
    EXPECT_FALSE(qvx_dbo_hasDC0(db.getIndex(), nullptr)) << "key highs below -1 are not searched";

    StrcUpdate record;
    QVX_DBO_Qdb::scanRecordKinds(record, db.getIndex(), std::span<const int>());
    EXPECT_EQ(record.found[qvx_dbo_kwl_slot(-10000074)], 1);
    EXPECT_EQ(record.found[qvx_dbo_kwl_slot(-10000073)], 0);

    EXPECT_FALSE(qvx_dbo_hasDC(9, &err)) << "no database under 9";
    EXPECT_LT(err, -3);
    cases = registered;
}

}  // namespace
}  // namespace qvx::dbo::test
