/*
 * Checks the presence functions, which answer whether a database holds records of a kind and write
 * a status through a pointer that may be null. Two tables drive the kinds that depend on keys
 * alone; separate tests build records for the kinds that look into record contents. Most tests
 * write to the work database and ask for it as index 0, while some open a file from a fixture and
 * pass on the index they get. Two tests repeat a call with one read failing, moving the failure
 * one read later each round until the call finishes before it is reached. Together they fix the
 * meaning of the status: an update number or 0 on success, a negative code otherwise.
 */
#include <gmock/gmock.h>

#include <qvx/q/c_api.h>
#include <qvx/q/testkit/faults.h>

#include <climits>
#include <functional>

#include <list>
#include <map>
#include <vector>

#include "dbo_test_support.h"
#include "qvx/dbo/presence.h"
#include "qvx/dbo/record_functions.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

using Presence = bool (*)(int, int*);

// A kind bound to one exact key. Its status carries the key's update number when the key is there,
// -99999 when it is missing and -4 when the index has no database.
struct KeyKind {
    const char* name;
    Presence test;
    int high;
    int low;  ///< a key low the kind answers for
};

// Stringizing the same token that gives the function pointer keeps the traced name and the tested
// function from drifting apart.
#define KIND(function, high, low) KeyKind{#function, function, high, low}

// Several rows share a key high and differ in the key low alone: 200 serves key lows 0, 5 and 6,
// 100 serves 0 and 5, and 20 serves 0 and 100. A function that looked at the key high alone would
// fail on the neighbour key the test writes first.
const KeyKind key_kinds[] = {
    KIND(qvx_dbo_hasBeamTendons, 100, 5), KIND(qvx_dbo_hasBeams, 100, 0),
    KIND(qvx_dbo_hasBoundaries, 180, 0), KIND(qvx_dbo_hasBrics, 300, 0),
    KIND(qvx_dbo_hasBscts, 140, 0), KIND(qvx_dbo_hasCables, 160, 0),
    KIND(qvx_dbo_hasConstraints, 21, 0), KIND(qvx_dbo_hasDampers, 171, 0),
    KIND(qvx_dbo_hasGroups, 11, 0), KIND(qvx_dbo_hasNodes, 20, 0),
    KIND(qvx_dbo_hasPipes, 190, 0), KIND(qvx_dbo_hasQuadDesignParameter, 200, 6),
    KIND(qvx_dbo_hasQuadTendons, 200, 5), KIND(qvx_dbo_hasQuads, 200, 0),
    KIND(qvx_dbo_hasRset, 188, 0), KIND(qvx_dbo_hasSlvl, 87, 0),
    KIND(qvx_dbo_hasSprings, 170, 0), KIND(qvx_dbo_hasSubdomains, 20, 100),
    KIND(qvx_dbo_hasSuperpositions, 14, 0), KIND(qvx_dbo_hasSystem, 10, 0),
    KIND(qvx_dbo_hasTrus, 150, 0),
};

/// Next-key kinds: a key low inside their range and one just outside it.
struct RangeKind {
    const char* name;
    Presence test;
    int high;
    // Often sits right at an end of the range, as 999999 does for load cases, so that a limit
    // wrong by one shows.
    int inside;
    // Written on its own first and must leave the answer false. It may lie below the range (0
    // before 1) or above it (1000 after 999).
    int outside;
};

#define RANGE(function, high, inside, outside) RangeKind{#function, function, high, inside, outside}

// A function that searches several key highs has a row for each one tested: 361 and 103 for design
// cases, 36 and 38 for distribution areas, 401 to 403 for halfspaces. As the test clears between
// rows, each of these key highs has to give the answer by itself.
const RangeKind range_kinds[] = {
    RANGE(qvx_dbo_hasActions, 14, 1000000, 999999), RANGE(qvx_dbo_hasAreas, 32, 1, 0),
    RANGE(qvx_dbo_hasAxes, 3, 7, -1), RANGE(qvx_dbo_hasBoreProfiles, 2, 999, 1000),
    RANGE(qvx_dbo_hasCombinations, 14, 9999, 10000), RANGE(qvx_dbo_hasCrossSections, 9, 1, 10000),
    RANGE(qvx_dbo_hasFunctions, 13, 2, 0), RANGE(qvx_dbo_hasGeoAreas, 5, 2, 0),
    RANGE(qvx_dbo_hasTirnAxes, 40, 1, 0), RANGE(qvx_dbo_hasTirnSpline, 42, 1, 0),
    RANGE(qvx_dbo_hasTirnVertic, 41, 1, 0), RANGE(qvx_dbo_hasLines, 31, 1, 0),
    RANGE(qvx_dbo_hasLoadCases, 12, 999999, 1000000), RANGE(qvx_dbo_hasMaterials, 1, 999, 1000),
    RANGE(qvx_dbo_hasPoints, 30, 1, 0), RANGE(qvx_dbo_hasPrestressingSchemes, 4, 1, 0),
    RANGE(qvx_dbo_hasSequence, 39, 1, 0), RANGE(qvx_dbo_hasSgrp, 37, 1, 0),
    RANGE(qvx_dbo_hasSlvlResults, 87, 1, 0), RANGE(qvx_dbo_hasSpringWorklaw, 173, 1, 0),
    RANGE(qvx_dbo_hasSteelConnections, 8, 1, 0), RANGE(qvx_dbo_hasVolumes, 33, 1, 0),
    RANGE(qvx_dbo_hasDesignCases, 361, 9999, 0), RANGE(qvx_dbo_hasDesignCases, 103, 1, 10000),
    RANGE(qvx_dbo_hasDistributionAreas, 36, 1, 0), RANGE(qvx_dbo_hasDistributionAreas, 38, 1, 0),
    RANGE(qvx_dbo_hasHalfspaces, 401, 1, 0), RANGE(qvx_dbo_hasHalfspaces, 402, 1, 0),
    RANGE(qvx_dbo_hasHalfspaces, 403, 1, 0),
};

class PresenceTest : public DboTest {
  protected:
    // Asks the registry at each call instead of keeping a reference, so none is carried over a
    // clear().
    q::Database& work() { return q::databases().work(); }
    // The table loops depend on this between rows. Without it the 100/0 key written as neighbour
    // of hasBeamTendons would still be there when hasBeams expects an empty database.
    void clear() {
        q::databases().reset();
    }
};

// Takes each kind through four states: empty database, neighbour key alone, own key present, and
// an index without a database.
TEST_F(PresenceTest, KeyKindsAnswerForTheirOwnKeyWithItsUpdateNumber) {
    for (const KeyKind& kind : key_kinds) {
        SCOPED_TRACE(kind.name);
        clear();
        int status = 0;
        EXPECT_FALSE(kind.test(0, &status));
        EXPECT_EQ(status, -99999);
        // The neighbour is key low 1 for kinds at 0 and key low 0 otherwise; for 200/5 that is
        // 200/0, the very key hasQuads answers for.
        work().append({kind.high, kind.low == 0 ? 1 : 0}, Record{1});  // a neighbour does not count
        EXPECT_FALSE(kind.test(0, nullptr));
        work().append({kind.high, kind.low}, Record{1});
        EXPECT_TRUE(kind.test(0, &status));
        // Equality alone would also hold if both calls returned the same error code; the check for
        // a positive number after it rules that out.
        EXPECT_EQ(status, qvx_qdb_getupdate_ex(0, kind.high, kind.low));
        EXPECT_GT(status, 0);
        EXPECT_FALSE(kind.test(9, &status));  // no database under index 9
        EXPECT_EQ(status, -4);
    }
}

// Unlike the exact-key kinds, these report no update number: the status is 0 whether or not a key
// is found, and the boolean alone tells the two apart. A missing database gives -5 here, not -4.
TEST_F(PresenceTest, RangeKindsAnswerForTheNextKeyInTheirRange) {
    for (const RangeKind& kind : range_kinds) {
        SCOPED_TRACE(testing::Message() << kind.name << " " << kind.high << "/" << kind.inside);
        clear();
        // Starts at 1 so that the 0 expected below must have been written by the call.
        int status = 1;
        EXPECT_FALSE(kind.test(0, &status));
        EXPECT_EQ(status, 0);
        work().append({kind.high, kind.outside}, Record{1});
        EXPECT_FALSE(kind.test(0, nullptr));
        work().append({kind.high, kind.inside}, Record{1});
        EXPECT_TRUE(kind.test(0, &status));
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(kind.test(9, &status));
        EXPECT_EQ(status, -5);
    }
}

// Three kinds share key high 14 and are told apart by key low: 0 is superpositions, 1000000
// belongs to actions, and combinations lie in between, with 9999 inside their range and 10000
// outside it.
TEST_F(PresenceTest, KeyHigh14HoldsSuperpositionsCombinationsAndActionsApart) {
    work().append({14, 1000000}, Record{1});
    EXPECT_TRUE(qvx_dbo_hasActions(0, nullptr));
    EXPECT_FALSE(qvx_dbo_hasCombinations(0, nullptr));
    EXPECT_FALSE(qvx_dbo_hasSuperpositions(0, nullptr));
    clear();
    work().append({14, 0}, Record{1});
    EXPECT_TRUE(qvx_dbo_hasSuperpositions(0, nullptr));
    EXPECT_FALSE(qvx_dbo_hasActions(0, nullptr));
    EXPECT_FALSE(qvx_dbo_hasCombinations(0, nullptr));
}

// Shows the two ways to give a start: hasRecords and hasOneRecord begin after the key low they are
// given, the Max variants include both ends. A list or vector receives key lows; a map pairs them
// with their update numbers.
TEST_F(PresenceTest, ListsKeyLowsWithTheirUpdateNumbers) {
    for (int loadcase = 1; loadcase <= 10; ++loadcase) {
        work().append({12, loadcase}, Record{loadcase});
    }
    // Lies directly behind the last key of 12, so a walk that ran on into the next key high would
    // pick it up.
    work().append({13, 1}, Record{1});
    std::vector<int> lows;
    int status = 1;
    EXPECT_TRUE(qvx_dbo_hasRecordsMax(0, 12, 5, 7, lows, &status));
    EXPECT_THAT(lows, ElementsAre(5, 6, 7));
    EXPECT_EQ(status, 0);
    std::list<int> after_eight;
    // The start is exclusive: 8 itself exists but is left out, giving 9 and 10.
    EXPECT_TRUE(qvx_dbo_hasRecords(0, 12, 8, after_eight, &status));
    EXPECT_THAT(after_eight, ElementsAre(9, 10));
    // Filled beforehand to show that the call empties the container and does not add to it.
    std::map<int, int> stamps{{99, 99}};
    // The upper end 20 lies past the last key low 10; the walk ends there without an error.
    EXPECT_TRUE(qvx_dbo_hasRecordsMax(0, 12, 9, 20, stamps, &status));
    EXPECT_THAT(stamps, ElementsAre(Pair(9, qvx_qdb_getupdate_ex(0, 12, 9)), Pair(10, qvx_qdb_getupdate_ex(0, 12, 10))));

    // At this point lows still holds 5, 6 and 7 from the first call, so a call that finds nothing
    // has to empty it too.
    EXPECT_FALSE(qvx_dbo_hasRecords(0, 15, 0, lows, &status));
    EXPECT_TRUE(lows.empty());
    EXPECT_EQ(status, -99999);
    EXPECT_FALSE(qvx_dbo_hasRecords(9, 12, 0, lows, &status));
    EXPECT_EQ(status, -5);

    EXPECT_TRUE(qvx_dbo_hasOneRecord(0, 12, 9, nullptr));
    // Nothing follows 10 under key high 12, and the 13/1 key behind it must not count.
    EXPECT_FALSE(qvx_dbo_hasOneRecord(0, 12, 10, nullptr));
    EXPECT_TRUE(qvx_dbo_hasOneRecordMax(0, 12, 10, 10, nullptr));
    EXPECT_FALSE(qvx_dbo_hasOneRecordMax(0, 12, 11, 20, nullptr));
}

TEST_F(PresenceTest, AnUpdateNumberThatCannotBeAskedIsAFailureNotANumber) {
    // One read failing at each point in turn: each answer is the one without failures, or tells the failure.
    for (int loadcase = 1; loadcase <= 3; ++loadcase) {
        work().append({12, loadcase}, Record{loadcase});
    }
    work().flush();  // the update numbers then come from the file
    struct Answer {
        bool found = false;
        int status = 0;
        std::vector<std::pair<int, int>> numbers;
        // Compares the status and the numbers as well as the boolean, so a true answer with one
        // update number missing does not pass as whole.
        bool operator==(const Answer&) const = default;
    };
    struct Case {
        const char* name;
        std::function<Answer()> ask;
    };
    const Case cases[] = {
        {"one key",
         [] {
             Answer answer;
             answer.found = qvx_dbo_hasRecord(0, 12, 2, &answer.status);
             return answer;
         }},
        {"key lows with their numbers",
         [] {
             Answer answer;
             std::map<int, int> numbers;
             answer.found = qvx_dbo_hasRecords(0, 12, 0, numbers, &answer.status);
             answer.numbers.assign(numbers.begin(), numbers.end());
             return answer;
         }},
        {"listed key lows with their numbers",
         [] {
             Answer answer;
             std::list<std::pair<int, int>> numbers;
             // The function returns how many key lows it listed; fewer than the three written
             // counts as not found.
             answer.found = qvx_dbo_getKwlUpdates(0, 12, 1, 3, &numbers, &answer.status) == 3;
             answer.numbers.assign(numbers.begin(), numbers.end());
             return answer;
         }},
    };
    for (const Case& test : cases) {
        // The reference answer, taken while no read fails.
        const Answer whole = test.ask();
        ASSERT_TRUE(whole.found) << test.name;
        // Each round lets one more read succeed before the failure. The first round in which no
        // failure was met shows that the call needs no further reads, so each of them has had its
        // turn to fail.
        for (int reads_before_failure = 0;; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << test.name << ", reads before the failure " << reads_before_failure);
            // Bounds the loop, which otherwise ends only when a round passes without a failure.
            ASSERT_LT(reads_before_failure, 100);
            Answer answer;
            int failures = 0;
            {
                // Lives for this block alone, so the failure count has to be copied out before the
                // block ends.
                const q::testkit::InjectedFaults faults(work(),
                                                        {.reads_before_failure = reads_before_failure, .read_failures = 1});
                answer = test.ask();
                failures = faults.failures();
            }
            if (failures == 0) {
                EXPECT_EQ(answer, whole);
                break;
            }
            // A failed read may leave the answer unchanged; that is accepted. Once the answer
            // differs, it has to be false with an error status.
            if (answer != whole) {
                EXPECT_FALSE(answer.found);
                EXPECT_LE(answer.status, -4) << "the failure is told";
            }
        }
    }
}

// A stamp that no change of the file gave is no update number: read as one it could equal the number of another
// state of the key, so that a change went unseen.
TEST_F(PresenceTest, ADamagedUpdateStampIsAFailureNotANumber) {
    QdbFixture fixture;
    fixture.loadcase(1, "one").loadcase(2, "two");
    // SQL expressions placed into the statement: a text, a blob, a fraction, the lowest 64-bit
    // integer, a negative number and zero. The lowest integer is written as a subtraction because
    // its magnitude without the sign does not fit a signed 64-bit number.
    for (const char* stored : {"'7'  || 'x'", "x'07000000'", "7.5", "-9223372036854775807 - 1", "-7", "0"}) {
        SCOPED_TRACE(stored);
        const int db = open(fixture, std::string("UPDATE qdb_key SET stamp = ") + stored + " WHERE key_low = 2");
        int status = 0;
        EXPECT_FALSE(qvx_dbo_hasRecord(db, 12, 2, &status));
        EXPECT_EQ(status, -4);
        // The damage stays with key low 2: the key beside it still gives its number.
        EXPECT_TRUE(qvx_dbo_hasRecord(db, 12, 1, &status));
        EXPECT_GT(status, 0);
        // The walks that list key lows with their numbers meet the key too.
        std::map<int, int> numbers;
        // A listing that meets the damaged key fails as a whole; it does not quietly leave that
        // key out.
        EXPECT_FALSE(qvx_dbo_hasRecords(db, 12, 0, numbers, &status));
        EXPECT_LE(status, -4);
        std::list<std::pair<int, int>> listed;
        EXPECT_EQ(qvx_dbo_getKwlUpdates(db, 12, 1, 3, &listed, &status), 0);
        EXPECT_LE(status, -4);
    }
}

// Stamps beyond the 32-bit range keep their sign and change with every change of the key, 0 never among them.
TEST_F(PresenceTest, UpdateNumbersOfLargeStampsArePositiveAndChangeWithTheKey) {
    QdbFixture fixture;
    fixture.loadcase(1, "one");
    // Chosen against simple ways of narrowing. 2 * 2147483647 becomes -2 when cut to 32 bits and 0
    // when reduced modulo 2147483647, and neither may be answered. The last value stays two below
    // the 64-bit maximum so that stamp + 1 still fits.
    for (const long long stamp : {2147483647LL, 2LL * 2147483647, 5LL * 2147483647 + 1, 9223372036854775807LL - 2}) {
        SCOPED_TRACE(stamp);
        // Moves the setting along with the key, one ahead of it: with 2147483647 in the key,
        // next_stamp holds 2147483648.
        const int db = open(fixture, "UPDATE qdb_key SET stamp = " + std::to_string(stamp) + ";" +
                                         "UPDATE qdb_setting SET value = " + std::to_string(stamp + 1) +
                                         " WHERE name = 'next_stamp'");
        int before = 0;
        ASSERT_TRUE(qvx_dbo_hasRecord(db, 12, 1, &before));
        EXPECT_GT(before, 0);
        EXPECT_EQ(before, qvx_qdb_getupdate_ex(db, 12, 1));
        // Changes the key once, so the number asked afterwards must differ from the one before.
        database(db).append({12, 1}, Record{1});
        int after = 0;
        ASSERT_TRUE(qvx_dbo_hasRecord(db, 12, 1, &after));
        EXPECT_GT(after, 0);
        EXPECT_NE(after, before);
    }
}

TEST_F(PresenceTest, TheLastKeyOfAFileAnswersLikeAnyOther) {
    QdbFixture fixture;
    // 300/0 sorts behind 12/1 and ends the file, so a search has no following key to stop at.
    fixture.record(12, 1, {1}).record(300, 0, {1, 2, 3});
    const int db = open(fixture);
    int status = 1;
    EXPECT_TRUE(qvx_dbo_hasBrics(db, &status));
    std::vector<int> lows;
    // The start is exclusive, so -1 is needed to include key low 0.
    EXPECT_TRUE(qvx_dbo_hasRecords(db, 300, -1, lows, &status));
    EXPECT_THAT(lows, ElementsAre(0));
    EXPECT_EQ(status, 0);
}

// Field 2 decides: 0 makes a spring a support, a node number such as 7 makes it a coupling.
TEST_F(PresenceTest, SpringsCoupleOrSupport) {
    work().append({170, 0}, RecordBuilder(29).integer(0, 1).integer(2, 0).record());
    EXPECT_TRUE(qvx_dbo_hasSprings(0, nullptr));
    EXPECT_TRUE(qvx_dbo_hasSupportSprings(0, nullptr));
    EXPECT_FALSE(qvx_dbo_hasCouplingSprings(0, nullptr));
    // Adds a second record under the same key. The support spring stays first, so the coupling is
    // found only if the search reads on past it.
    work().append({170, 0}, RecordBuilder(29).integer(0, 2).integer(2, 7).record());
    EXPECT_TRUE(qvx_dbo_hasCouplingSprings(0, nullptr));
}

/// A bedding record of a material: kind 7, the material it names and its two bedding values.
Record bedding(int named, float first, float second) {
    return RecordBuilder(12).integer(0, 7).integer(1, named).real(3, first).real(4, second).record();
}

// Material 1 names 2, 2 names 3, and 3 has the value 5, so asking for 1 succeeds two steps on.
// Materials 4 and 5 form a loop and 6 names itself; the walk must end there with false and status
// 0, not as an error.
TEST_F(PresenceTest, MaterialBeddingFollowsNamedMaterialsAndEndsOnCycles) {
    work().append({1, 1}, bedding(2, 0.0f, 0.0f));
    work().append({1, 2}, bedding(3, 0.0f, 0.0f));
    work().append({1, 3}, bedding(0, 0.0f, 5.0f));
    work().append({1, 4}, bedding(5, 0.0f, 0.0f));
    work().append({1, 5}, bedding(4, 0.0f, 0.0f));
    work().append({1, 6}, bedding(6, 0.0f, 0.0f));
    int status = 1;
    EXPECT_TRUE(qvx_dbo_hasMatBedding(0, 1, &status));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(qvx_dbo_hasMatBedding(0, 4, &status));  // 4 and 5 name each other
    EXPECT_FALSE(qvx_dbo_hasMatBedding(0, 6, &status));
    EXPECT_FALSE(qvx_dbo_hasMatBedding(0, &status));
    EXPECT_EQ(status, 0);
}

// Fields 16 and 17 are the quad's own bedding values. A positive one is enough by itself, a first
// value of -1 sends the question to the material in field 5, and two zeros mean no bedding.
TEST_F(PresenceTest, QuadBeddingOfItsOwnOrOfItsMaterial) {
    const auto quad = [](int material, float first, float second) {
        return RecordBuilder(37).integer(5, material).real(16, first).real(17, second).record();
    };
    EXPECT_FALSE(qvx_dbo_hasQuadBedding(0, nullptr));
    work().append({200, 0}, quad(3, 0.0f, 0.0f));
    work().append({1, 3}, bedding(0, 1.0f, 0.0f));
    EXPECT_FALSE(qvx_dbo_hasQuadBedding(0, nullptr));  // no bedding of its own: its material is not asked
    // Refers to material 2, which has no record, so the question leads nowhere.
    work().append({200, 0}, quad(2, -1.0f, 0.0f));
    EXPECT_FALSE(qvx_dbo_hasQuadBedding(0, nullptr));
    work().append({200, 0}, quad(3, -1.0f, 0.0f));
    EXPECT_TRUE(qvx_dbo_hasQuadBedding(0, nullptr));
    // Replaces the three quads appended so far by one that names no material, so the answer can
    // come only from its own second value.
    work().replace({200, 0}, std::vector<Record>{quad(0, 0.0f, 2.0f)});
    EXPECT_TRUE(qvx_dbo_hasQuadBedding(0, nullptr));
}

// Each record before the last misses one condition: 3011 starts with 3, 2012 ends in 2, key low
// 1000 is outside the material range, and the record under key low 2 has kind 2. Only 2991 with
// kind 1 under key low 3 meets them all.
TEST_F(PresenceTest, MaterialPrestressWantsClassCode2xx1) {
    const auto material = [](int kind, int code) { return RecordBuilder(35).integer(0, kind).integer(1, code).record(); };
    work().append({1, 1}, material(1, 3011));
    work().append({1, 4}, material(1, 2012));
    work().append({1, 1000}, material(1, 2001));
    EXPECT_FALSE(qvx_dbo_hasMatPrestress(0, nullptr));
    work().append({1, 2}, material(2, 2001));
    EXPECT_FALSE(qvx_dbo_hasMatPrestress(0, nullptr));
    work().append({1, 3}, material(1, 2991));
    int status = 1;
    EXPECT_TRUE(qvx_dbo_hasMatPrestress(0, &status));
    EXPECT_EQ(status, 0);
}

// The numbers 3, 1, 3, 7 contain 3 twice, so four records give a count of 3.
TEST_F(PresenceTest, GroupsCountTheirDistinctNumbers) {
    for (const int group : {3, 1, 3, 7}) {
        work().append({11, 0}, RecordBuilder(39).integer(0, group).record());
    }
    int count = 0;
    EXPECT_TRUE(qvx_dbo_hasGroups(&count, 0, nullptr));
    EXPECT_EQ(count, 3);
}

// A record or key step that cannot be read is answered by its negated code in the status, never by the answer
// of the records or kinds read before or after it.
TEST_F(PresenceTest, ARecordThatCannotBeReadIsAnsweredInTheStatus) {
    const auto spring = [](int number, int second_node) {
        return RecordBuilder(29).integer(0, number).integer(2, second_node).record();
    };
    const auto quad = [](int material, float first, float second) {
        return RecordBuilder(37).integer(5, material).real(16, first).real(17, second).record();
    };
    const auto material = [](int kind, int code) { return RecordBuilder(35).integer(0, kind).integer(1, code).record(); };
    work().append({170, 0}, spring(1, 0));
    // The coupling spring comes second, so a failed read of it must not be answered from the
    // support spring before it.
    work().append({170, 0}, spring(2, 7));
    work().append({200, 0}, quad(3, 0.0f, 0.0f));
    // Leads the quad question through material 4 to material 5, whose second value is 2, so reads
    // at several depths get their turn to fail.
    work().append({200, 0}, quad(4, -1.0f, 0.0f));
    work().append({1, 1}, material(1, 3011));
    work().append({1, 3}, material(1, 2991));
    work().append({1, 4}, bedding(5, 0.0f, 0.0f));
    work().append({1, 5}, bedding(0, 0.0f, 2.0f));
    for (const int group : {3, 1, 3, 7}) {
        work().append({11, 0}, RecordBuilder(39).integer(0, group).record());
    }
    work().append({103, 5}, Record{1});
    // Shared with the groups case, which captures it by reference; it is set back to 0 before each
    // round so that no earlier count can pass for a new one.
    int count = 0;
    struct Case {
        const char* name;
        std::function<bool(int*)> test;
        bool counts;  ///< the answer stays true once the key is found; only the count may fall short
    };
    const Case cases[] = {
        {"coupling springs", [](int* status) { return qvx_dbo_hasCouplingSprings(0, status); }, false},
        {"support springs", [](int* status) { return qvx_dbo_hasSupportSprings(0, status); }, false},
        {"quad bedding", [](int* status) { return qvx_dbo_hasQuadBedding(0, status); }, false},
        {"material bedding", [](int* status) { return qvx_dbo_hasMatBedding(0, 4, status); }, false},
        {"prestress", [](int* status) { return qvx_dbo_hasMatPrestress(0, status); }, false},
        {"groups", [&](int* status) { return qvx_dbo_hasGroups(&count, 0, status); }, true},
        {"design cases", [](int* status) { return qvx_dbo_hasDesignCases(0, status); }, false},
    };
    for (const Case& test : cases) {
        int whole_runs = 0;
        for (int reads_before_failure = 0; whole_runs == 0; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << test.name << ", reads before the failure " << reads_before_failure);
            ASSERT_LT(reads_before_failure, 100);
            int status = 1;
            count = 0;
            bool answer = false;
            int failures = 0;
            {
                const q::testkit::InjectedFaults faults(work(),
                                                        {.reads_before_failure = reads_before_failure, .read_failures = 1});
                answer = test.test(&status);
                failures = faults.failures();
            }
            // For groups a true answer is whole only with the full count of 3.
            const bool whole = answer && (!test.counts || count == 3);
            if (failures == 0) {
                ++whole_runs;
                EXPECT_TRUE(whole);
            } else if (!whole) {
                EXPECT_LE(status, -4) << "the failure is told";
                EXPECT_TRUE(test.counts || !answer);
            }
        }
    }
}

// The least and the greatest key low bound a range like any other, and the status is always written.
TEST_F(PresenceTest, TheEndsOfTheIntegerRangeBoundKeyLowsLikeAnyOther) {
    work().append({12, INT_MIN}, Record{1});
    work().append({12, 5}, Record{1});
    work().append({12, INT_MAX}, Record{1});
    struct Case {
        int min;
        int max;
        bool holds;
    };
    // Both ends are inclusive. INT_MIN + 1 to 4 falls in the gap between the stored INT_MIN and 5,
    // and 6 to INT_MAX holds nothing but INT_MAX. A start at INT_MIN cannot be turned into "after
    // min - 1", as that subtraction overflows.
    for (const Case& range : {Case{INT_MIN, INT_MIN, true}, Case{INT_MIN, 10, true}, Case{INT_MIN + 1, 4, false},
                              Case{6, INT_MAX, true}, Case{INT_MAX, INT_MAX, true}}) {
        SCOPED_TRACE(::testing::Message() << range.min << " to " << range.max);
        int status = 1;
        EXPECT_EQ(qvx_dbo_hasOneRecordMax(0, 12, range.min, range.max, &status), range.holds);
        EXPECT_EQ(status, 0);
    }
    int status = 1;
    // No key low can follow INT_MAX, so the answer is a plain false with status 0, even though
    // INT_MAX itself is stored.
    EXPECT_FALSE(qvx_dbo_hasOneRecord(0, 12, INT_MAX, &status));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(qvx_dbo_hasOneRecord(7, 12, INT_MAX, &status));
    EXPECT_LE(status, -5) << "no database under the index";
}

// The key high of the lowest integer has no key before its first: a range from the lowest key low starts
// at its first key.
TEST_F(PresenceTest, TheLowestKeyHighListsItsKeysFromTheLowestKeyLow) {
    work().append({INT_MIN, INT_MIN}, Record{1});
    work().append({INT_MIN, 5}, Record{1});
    // Belongs to the next key high and has the lowest key low, so it directly follows the keys of
    // INT_MIN and must not be listed with them.
    work().append({INT_MIN + 1, INT_MIN}, Record{1});
    struct Case {
        int high;
        int max;
        std::vector<int> lows;
    };
    for (const Case& range : {Case{INT_MIN, INT_MIN, {INT_MIN}}, Case{INT_MIN, INT_MAX, {INT_MIN, 5}},
                              Case{INT_MIN + 1, 0, {INT_MIN}}, Case{INT_MAX, INT_MAX, {}}}) {
        SCOPED_TRACE(::testing::Message() << range.high << " to " << range.max);
        int status = 1;
        // The expected list also gives the expected boolean: it is empty for INT_MAX alone, where
        // no key exists.
        EXPECT_EQ(qvx_dbo_hasOneRecordMax(0, range.high, INT_MIN, range.max, &status), !range.lows.empty());
        EXPECT_EQ(status, 0);
        std::vector<int> lows;
        EXPECT_EQ(qvx_dbo_hasRecordsMax(0, range.high, INT_MIN, range.max, lows, &status), !range.lows.empty());
        EXPECT_EQ(lows, range.lows);
    }
}

TEST(DesignCases, CopiesTheFixedListAsFarAsItFits) {
    int kinds[50] = {};
    EXPECT_EQ(qvx_dbo_defDesignCases(kinds, 5), 5);
    // Looks at one element more than the five allowed; its 0 shows that nothing was written past
    // the limit.
    EXPECT_THAT(std::vector<int>(kinds, kinds + 6), ElementsAre(103, 106, 107, 123, 126, 0));
    // With room for 50 the return value is the length of the list, 20, so the last entry is at
    // index 19.
    EXPECT_EQ(qvx_dbo_defDesignCases(kinds, 50), 20);
    EXPECT_EQ(kinds[19], 361);
    // A limit below zero comes back unchanged.
    EXPECT_EQ(qvx_dbo_defDesignCases(kinds, -3), -3);
}

}  // namespace
}  // namespace qvx::dbo::test
