// Defining actions and load cases: what is stored, what is reported, and what stays of the records around.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <qvx/q/program.h>
#include <qvx/q/settings.h>
#include <qvx/q/testkit/faults.h>

#include "action_fixture.h"
#include "qvx/d/action_definition.h"
#include "qvx/d/factor_checks.h"
#include "qvx/d/factor_packing.h"
#include "qvx/d/loadcase_definition.h"
#include "qvx/d/loadcase_exports.h"

namespace qvx::d {
namespace {

using results::testkit::action_record;
using testing::ElementsAre;
using testing::FloatNear;

// Defines actions and load cases through the INIT routines and compares what the work database
// then holds, which messages were reported and what the lookups read back. The fixture supplies a
// design record and the standard entry, and its helpers read stored records directly, past the
// lookups. Several tests inject read or write faults and move the failing read one step further
// each round until a round meets no fault, so that each read of the routine has failed once.
// Messages pile up over a test, so later expectations repeat the earlier numbers.
constexpr float not_given = factor_not_given;

class Definitions : public test::ActionTest {
  protected:
    Definitions() {
        // The design record goes first, since the list entries are appended behind it under the
        // same key (10, 1).
        use_code(0, 44);
        list_standard_entry();
    }
    std::vector<int> message_numbers() const {
        std::vector<int> numbers;
        for (const q::Message& message : process_.messages()) {
            numbers.push_back(message.number);
        }
        return numbers;
    }
    // Takes the first record under (14, code); its size counts words, hence the factor 4 for
    // bytes. A missing action comes back as zeros, so a part code of 0 does not tell an unmarked
    // action from one that is not stored.
    ActionRecord stored_action(const std::string& code) const {
        const auto records = q::databases().work().records({14, chars_word(code)});
        return records.empty() ? ActionRecord{} : results::records::from_bytes<ActionRecord>(records.front().data(), records.front().size() * 4);
    }
    // Only the first record under (12, number) is the control record; whatever is stored behind it
    // is ignored. As a missing load case reads as zeros, tests for absence ask the database for
    // its records or keys instead.
    LoadcaseRecord stored_loadcase(int number) const {
        const auto records = q::databases().work().records({12, number});
        return records.empty() ? LoadcaseRecord{} : results::records::from_bytes<LoadcaseRecord>(records.front().data(), records.front().size() * 4);
    }
};

TEST_F(Definitions, StoreAnActionOfTheTableUnderItsCode) {
    ActionRecord record{};
    int result = 0;
    EXPECT_EQ(QDB_ACT_INIT(chars_word("Q_B"), record, result), 51);
    EXPECT_EQ(result, 51);
    const ActionRecord stored = stored_action("Q_B");
    EXPECT_FLOAT_EQ(stored.psi2, 0.3f);
    EXPECT_EQ(q::word_text(stored.part_code), "B   ");

    // Redefined with its own factors it is read back as its own record.
    ActionDefinition given;
    // A factor of -1 means not given: gamma_u and gamma_f are replaced by 1.35 and 1.0, while psi0
    // keeps its 0.7.
    given.factors = std::array<float, 7>{1.35f, 1.0f, -1, -1, -1, -1, -1};
    EXPECT_EQ(INIT_QDB_ACT(chars_word("Q_B"), record, given), 51);
    int status = 0;
    const ActionRecord again = info(chars_word("Q_B"), status);
    EXPECT_EQ(status, action_status::own_record);
    EXPECT_FLOAT_EQ(again.gamma_u, 1.35f);
    EXPECT_FLOAT_EQ(again.gamma_f, 1.0f);
    EXPECT_FLOAT_EQ(again.psi0, 0.7f);
    // Defining the action a second time must replace its record, not append another one behind it.
    EXPECT_EQ(q::databases().work().record_count({14, chars_word("Q_B")}), 1u);
}

TEST_F(Definitions, StoreNothingForAnUnknownActionWithoutFactors) {
    q::databases().work().erase({10, 1});  // no standard entry: an unknown code stays unknown
    reset_design_code_state();
    // The erase above also removed the design record, which shares the key (10, 1), so it is
    // stored again, this time without a list behind it.
    use_code(0, 44);
    ActionRecord record{};
    // An action that cannot be resolved is answered by its negated code, which the caller can tell
    // from a table index by the sign.
    EXPECT_EQ(INIT_QDB_ACT(chars_word("XY_Z"), record), -chars_word("XY_Z"));
    EXPECT_TRUE(q::databases().work().keys(14).empty());
}

TEST_F(Definitions, DeriveSnowFactorsFromAGivenHeight) {
    ActionRecord record{};
    ActionDefinition given;
    // The third value is psi0. At 1500 it is no factor but a site height in metres, and the action
    // gets the factors of a high site. The limit is 1000 m in the European rules; a low site would
    // give 0.5, 0.2 and 0.
    given.factors = std::array<float, 7>{-1, -1, 1500, -1, -1, -1, -1};
    INIT_QDB_ACT(chars_word("S"), record, given);
    const std::array<float, 4> psi{record.psi0, record.psi1, record.psi2, record.psi1s};
    EXPECT_THAT(psi, ElementsAre(0.7f, 0.5f, 0.2f, 0.5f));
}

TEST_F(Definitions, ReportDoubtfulActionFactorsAndStoreThemAllTheSame) {
    ActionRecord record{};
    ActionDefinition given;
    // The check wants psi0, psi1s, psi1 and psi2 not to rise in this order. Here psi1 0.8 lies
    // above psi1s 0.6, and the message carries the four values in that same order.
    given.factors = std::array<float, 7>{1.5f, 0, 0.7f, 0.8f, 0.3f, 0.6f, 1};
    INIT_QDB_ACT(chars_word("Q_A"), record, given);
    ASSERT_EQ(message_numbers(), std::vector<int>{12283});
    const q::Message& message = process_.messages()[0];
    EXPECT_EQ(message.routine, "INIT_ACT");
    EXPECT_THAT(message.reals, ElementsAre(testing::DoubleNear(0.7f, 1e-6), testing::DoubleNear(0.6f, 1e-6), testing::DoubleNear(0.8f, 1e-6),
                                           testing::DoubleNear(0.3f, 1e-6)));
    EXPECT_FLOAT_EQ(stored_action("Q_A").psi1, 0.8f);
    // The main action Q now has a blank part code.
    EXPECT_EQ(stored_action("Q").part_code, 0);
    // With a main action stored under its own key, defining the part action once more rewrites
    // that record too and sets its part code to blank_code.
    store_action("Q", action_record("Q", {1.5f, 0, 0.7f, 0.5f, 0.3f, 0.7f, 1}));
    INIT_QDB_ACT(chars_word("Q_A"), record, given);
    EXPECT_EQ(stored_action("Q").part_code, blank_code);
}

TEST_F(Definitions, APartActionWhoseMainActionCannotBeReadIsReported) {
    // Storing Q_A gives the stored main action Q a blank part code; a read failing at each point in turn:
    // Q is marked, or message 10910 tells that it is not.
    const std::array<float, 7> factors{1.5f, 0, 0.7f, 0.5f, 0.3f, 0.7f, 1};
    ActionDefinition given;
    given.factors = factors;
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        // Ends the test if the routine never gets through without a fault, which would otherwise
        // loop forever.
        ASSERT_LT(reads_before_failure, 100);
        // Both records are removed so that each round starts from a main action not yet marked by
        // the round before.
        for (const char* code : {"Q", "Q_A"}) {
            q::databases().work().erase({14, chars_word(code)});
        }
        store_action("Q", action_record("Q", factors));
        // Flushed, the main action is read from the file.
        q::databases().work().flush();
        const std::size_t messages_before = process_.messages().size();
        int failures = 0;
        {
            // The faults live only in this block. The checks after it read the database themselves
            // and would otherwise use up the injected failure.
            const q::testkit::InjectedFaults faults(q::databases().work(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            ActionRecord record{};
            INIT_QDB_ACT(chars_word("Q_A"), record, given);
            failures = faults.failures();
        }
        if (stored_action("Q").part_code != blank_code) {
            ASSERT_GT(process_.messages().size(), messages_before);
            EXPECT_EQ(process_.messages().back().number, q::message_number::storage_failed);
        }
        // No fault was met, so the routine needs no more reads than were let through and every
        // failure point has been tried. This undisturbed run must mark the main action.
        if (failures == 0) {
            EXPECT_EQ(stored_action("Q").part_code, blank_code);
            break;
        }
    }
}

// A main action whose record holds not a single word cannot be read; marked, it became an action of zeros that
// answered as the project's own record, so every load case of the action took factors 0.
TEST_F(Definitions, APartActionLeavesAMainActionWithoutASingleWordUnread) {
    q::databases().work().replace({14, chars_word("Q")}, std::vector<q::Record>{q::Record{}});
    ActionDefinition given;
    given.factors = std::array<float, 7>{1.5f, 0, 0.7f, 0.5f, 0.3f, 0.7f, 1};
    ActionRecord record{};
    INIT_QDB_ACT(chars_word("Q_A"), record, given);
    EXPECT_THAT(message_numbers(), testing::Contains(q::message_number::storage_failed));
    EXPECT_THAT(q::databases().work().records({14, chars_word("Q")}), ElementsAre(q::Record{}));
    int read_failed = 0;
    ActionRecord main{};
    qvx_dlib_lcact_info_reads(chars_word("Q"), &main, &read_failed);
    EXPECT_EQ(read_failed, 1) << "still an action that cannot be read";
}

TEST_F(Definitions, ReportAFailedActionWrite) {
    q::testkit::InjectedFaults faults(q::databases().work(), {.writes_before_failure = 0});
    ActionRecord record{};
    // The table index of Q_C is still returned when nothing could be stored; only the message
    // tells of the failure.
    EXPECT_EQ(INIT_QDB_ACT(chars_word("Q_C"), record), 52);
    ASSERT_EQ(message_numbers(), std::vector<int>{10910});
    EXPECT_EQ(process_.messages()[0].routine, "INIT_ACT");
    EXPECT_EQ(process_.messages()[0].integers, std::vector<std::int32_t>{4});
}

TEST_F(Definitions, WriteANewLoadCaseWithItsActionAndCreator) {
    // Name and version are set before the load case is defined because they go into its creator
    // words. Version 2312 shows up as 23-12 in the text, which fills six words of four characters,
    // and as a plain number in the seventh.
    q::set_program_text(q::program_value::name, "QVXTEST");
    q::settings().set_value(q::program_value::version, 2312);
    LoadcaseDefinition given;
    given.kind = 1;
    given.action = chars_word("Q_A");
    EXPECT_EQ(INIT_QDB_LF(5, given), 50);
    const auto stored = q::databases().work().records({12, 5});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].size(), 47u);
    const LoadcaseRecord record = stored_loadcase(5);
    EXPECT_FLOAT_EQ(record.fact, 1.0f);
    const std::array<float, 5> fields{record.psi0, record.psi1, record.psi2, record.gam1, record.gam2};
    // Factors the caller leaves out are stored as not given rather than copied from the action.
    // Reading the load case back further down then yields the action's own values, such as 1.5 for
    // gamma_u.
    EXPECT_THAT(fields, ElementsAre(not_given, not_given, not_given, not_given, not_given));
    EXPECT_EQ(q::unpack_text(std::span<const std::int32_t>(record.name, 6), 24), "QVXTEST  0.23-12        ");
    EXPECT_EQ(record.name[6], 2312);
    // Defining the load case stored its action as well and handed the kind on to it.
    EXPECT_EQ(stored_action("Q_A").kind, 1);

    // Read back through the C face: the action's factors.
    std::array<float, 7> psi{};
    qvx_dlib_lf_info_psi(5, psi.data());
    EXPECT_THAT(psi, ElementsAre(1.5f, 0, 0.7f, 0.5f, FloatNear(0.3f, 1e-6), 0.7f, 1.0f));
}

TEST_F(Definitions, ReadBackTheFactorsOfAnImposedLoadCategory) {
    LoadcaseDefinition given;
    given.kind = 1;
    given.action = chars_word("Q_C");
    INIT_QDB_LF(6, given);
    // The seven values come as gamma_u, gamma_f, psi0, psi1, psi2, psi1s and gamma_a, so the two
    // 0.7 after psi0 are psi1 and psi1s.
    std::array<float, 7> psi{};
    qvx_dlib_lf_info_psi(6, psi.data());
    EXPECT_THAT(psi, ElementsAre(1.5f, 0, 0.7f, 0.7f, FloatNear(0.6f, 1e-6), 0.7f, 1.0f));
}

TEST_F(Definitions, PackGivenFactorsWithTheActionsAndCheckThem) {
    LoadcaseDefinition given;
    given.kind = 1;
    given.action = chars_word("Q_A");
    // Given are psi0 (0.5) and psi1s (0.9). As psi1 and psi1s share one field of the record, the
    // missing psi1 has to be filled in from the action, whose value is 0.5.
    given.factors = std::array<float, 7>{not_given, not_given, 0.5f, not_given, not_given, 0.9f, not_given};
    INIT_QDB_LF(5, given);
    const LoadcaseRecord record = stored_loadcase(5);
    EXPECT_FLOAT_EQ(record.psi0, 0.5f);
    const FactorPair psi1 = unpack_factors(record.psi1);
    EXPECT_NEAR(psi1.first, 0.5f, 1e-6);
    // The wider tolerance allows for the coarser value that the second factor of a pair comes back
    // with.
    EXPECT_NEAR(psi1.second, 0.9f, 0.002);
    EXPECT_TRUE(message_numbers().empty());
}

TEST_F(Definitions, KeepTheLoadsBehindARewrittenControlRecord) {
    LoadcaseDefinition given;
    given.kind = 1;
    given.action = 7;
    INIT_QDB_LF(5, given);
    // Appended behind the control record under the same key; the rewrite below must replace the
    // first record alone.
    put(12, 5, {20, 0, 0, 5});
    put(12, 5, {300, 1});
    LoadcaseDefinition rewritten;
    rewritten.fact = 2.0f;
    rewritten.dead_load = std::array<float, 3>{0, 0, -1};
    rewritten.title = "Imposed load";
    INIT_QDB_LF(5, rewritten);
    const auto stored = q::databases().work().records({12, 5});
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], (q::Record{20, 0, 0, 5}));
    EXPECT_EQ(stored[2], (q::Record{300, 1}));
    LoadcaseRecord record = stored_loadcase(5);
    // The dead load factor is stored relative to the load factor: -1 / 2 = -0.5, so that fact
    // times facz gives the -1 asked for.
    EXPECT_FLOAT_EQ(record.facz, -0.5f);
    EXPECT_EQ(std::string(record.rtex, 12), "Imposed load");
    LoadcaseDefinition keep_title;
    // A title of a single dash keeps the stored title instead of replacing it.
    keep_title.title = "-";
    INIT_QDB_LF(5, keep_title);
    record = stored_loadcase(5);
    EXPECT_EQ(std::string(record.rtex, 12), "Imposed load");
}

TEST_F(Definitions, ReportAFailedLoadCaseWrite) {
    LoadcaseDefinition given;
    given.kind = 1;
    given.action = 7;
    q::testkit::InjectedFaults faults(q::databases().work(), {.writes_before_failure = 0});
    // The action's index comes back although the write failed. Only the last message is compared
    // below, so messages about storing the action may come before it.
    EXPECT_EQ(INIT_QDB_LF(5, given), 7);
    ASSERT_FALSE(process_.messages().empty());
    EXPECT_EQ(process_.messages().back().number, 10910);
    EXPECT_EQ(process_.messages().back().routine, "INIT_QDB_LF");
    EXPECT_TRUE(q::databases().work().records({12, 5}).empty());
}

TEST_F(Definitions, ALoadCaseThatCannotBeReadIsNotRewrittenAsANewOne) {
    // Two reads failing from each point in turn (here the work database is the current one, which is read
    // second) while a title is given: the stored load case keeps its kind, action and load factor, with the new
    // title or with the old one and message 10910; it never becomes a new load case that has only the title.
    LoadcaseDefinition given;
    given.kind = 1;
    given.action = 7;
    given.fact = 1.5f;
    given.title = "Old title";
    INIT_QDB_LF(5, given);
    const LoadcaseRecord before = stored_loadcase(5);
    LoadcaseDefinition retitled;
    retitled.title = "New title";
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 20);
        const std::size_t messages_before = process_.messages().size();
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(q::databases().work(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 2});
            INIT_QDB_LF(5, retitled);
            failures = faults.failures();
        }
        const LoadcaseRecord after = stored_loadcase(5);
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.ityp, before.ityp);
        EXPECT_FLOAT_EQ(after.fact, before.fact);
        // Both titles have nine characters, so comparing that many needs no end mark in the title
        // field.
        const std::string title(after.rtex, 9);
        if (title != "New title") {
            EXPECT_EQ(title, "Old title");
            ASSERT_GT(process_.messages().size(), messages_before);
            EXPECT_EQ(process_.messages().back().number, 10910);
        }
        if (failures == 0) {
            EXPECT_EQ(title, "New title");
            break;
        }
        // Puts the old title back. After a round that succeeded, the new title would already be
        // stored, and a later round that failed without a message would pass unnoticed.
        INIT_QDB_LF(5, given);
    }
}

// A control record without a single word holds no kind, action or factor: taken as one of zeros, a new title
// made it a load case of kind 0 without a creator, which read back as sound although nothing of it was known.
TEST_F(Definitions, AControlRecordWithoutASingleWordIsNotRewrittenAsALoadCaseOfZeros) {
    const q::Record load{201, 0, 0, 0};
    q::databases().work().replace({12, 6}, std::vector<q::Record>{q::Record{}, load});
    LoadcaseDefinition retitled;
    retitled.title = "New title";
    INIT_QDB_LF(6, retitled);
    EXPECT_THAT(message_numbers(), testing::Contains(10910));
    EXPECT_THAT(q::databases().work().records({12, 6}), ElementsAre(q::Record{}, load));
    int kind = 0, ityp = 0, theo = 0, plc = 0;
    qvx_dlib_lf_info_kind(6, &kind, &ityp, &theo, &plc);
    // A kind of -1 is the answer for a record that cannot be read, whereas a record of zeros would
    // give kind 0.
    EXPECT_EQ(kind, -1) << "still a load case that cannot be read";
}

TEST_F(Definitions, ARetitledLoadCaseKeepsTheRecordsBehindItWhateverReadFails) {
    // A train head and an item stored behind the control record; a read failing at each point in turn while a
    // title is given: both stay behind the first record, under the new title or the old one with message 10910.
    LoadcaseDefinition given;
    given.kind = 1;
    given.action = 7;
    given.title = "Old title";
    LoadcaseDefinition retitled;
    retitled.title = "New title";
    const q::Record behind[] = {{300, 1, 2}, {301, 4, 5}};
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 20);
        // The key is emptied first because put appends: without it the records of earlier rounds
        // would stay and the count of three below would not hold.
        q::databases().work().erase({12, 5});
        INIT_QDB_LF(5, given);
        for (const q::Record& record : behind) {
            put(12, 5, record);
        }
        const std::size_t messages_before = process_.messages().size();
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(q::databases().work(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            INIT_QDB_LF(5, retitled);
            failures = faults.failures();
        }
        const auto records = q::databases().work().records({12, 5});
        // Stops here on a wrong count, since the lines below index the second and third record.
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[1], behind[0]);
        EXPECT_EQ(records[2], behind[1]);
        const std::string title(stored_loadcase(5).rtex, 9);
        if (title != "New title") {
            EXPECT_EQ(title, "Old title");
            ASSERT_GT(process_.messages().size(), messages_before);
            EXPECT_EQ(process_.messages().back().number, q::message_number::storage_failed);
        }
        if (failures == 0) {
            EXPECT_EQ(title, "New title");
            break;
        }
    }
}

TEST_F(Definitions, ClearTheFamiliesOfALoadCase) {
    for (const int high : {12, 23, 24, 240}) {
        put(high, 5, {1});
    }
    // Mode 2 empties family 24 and leaves 23 and 12 alone. Mode -1 afterwards empties 23 and 240
    // as well, but the control record in family 12 outlives both calls.
    INIT_QDB_LFX(5, 2, 0);
    EXPECT_EQ(q::databases().work().keys(24), std::vector<std::int32_t>{});
    EXPECT_EQ(q::databases().work().keys(23), std::vector<std::int32_t>{5});
    EXPECT_EQ(q::databases().work().keys(12), std::vector<std::int32_t>{5});
    INIT_QDB_LFX(5, -1, 0);
    EXPECT_TRUE(q::databases().work().keys(23).empty());
    EXPECT_TRUE(q::databases().work().keys(240).empty());
    EXPECT_EQ(q::databases().work().keys(12), std::vector<std::int32_t>{5});
}

TEST_F(Definitions, ReportFactorsThatAreNoFiniteNumbers) {
    int status = 0;
    // Asking for action 0 sets up the combination state, which the fixture left blank and the
    // checks rely on.
    info(0, status);
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sound ψ factors beside an infinite γu, then a NaN γf and NaN ψ factors under a finite γu.
    INIT_QDB_LFPSICHK(3, 7, infinity, 0, 0.7f, 0.3f, 0.2f, 0.7f);
    EXPECT_EQ(message_numbers(), std::vector<int>{12272});
    INIT_QDB_LFPSICHK(3, 7, 1.5f, nan, nan, 0.3f, nan, 0.7f);
    // The first 12272 is left from the call before. The second call adds one for the NaN gamma_f
    // and two 12274 for the NaN psi factors.
    EXPECT_EQ(message_numbers(), (std::vector<int>{12272, 12272, 12274, 12274}));
    ActionRecord record{};
    ActionDefinition given;
    given.factors = std::array<float, 7>{infinity, 0, 0.7f, 0.5f, 0.3f, 0.7f, 1};
    INIT_QDB_ACT(chars_word("Q_A"), record, given);
    ASSERT_EQ(message_numbers().size(), 5u);
    EXPECT_EQ(message_numbers().back(), 12271) << "an infinite partial safety factor is doubtful";
}

TEST_F(Definitions, ClearTheElementLoadsOfALoadCaseOnlyUnderAKeyThatAnIntHolds) {
    constexpr int largest = std::numeric_limits<int>::max();
    // Adding 1000 to largest - 500 goes 500 past the largest int. The first step lands on the
    // lowest int and the other 499 lead to this key, which belongs to no load case here and must
    // survive.
    const q::Key wrapped{18, std::numeric_limits<int>::min() + 499};  // where 1000 above largest - 500 wraps
    put(18, wrapped.low, {1});
    put(18, largest, {1});
    INIT_QDB_LFX(largest - 500, 1, 0);
    EXPECT_EQ(q::databases().work().keys(18), (std::vector<std::int32_t>{wrapped.low, largest}))
        << "the element loads of largest - 500 would lie beyond an int: no key is theirs";
    // The highest load case whose key still fits: largest - 1000 + 1000 is exactly largest, and
    // that key alone is cleared.
    INIT_QDB_LFX(largest - 1000, 1, 0);
    EXPECT_EQ(q::databases().work().keys(18), std::vector<std::int32_t>{wrapped.low});
}

TEST_F(Definitions, AnUnknownActionOfTheLowestIntegerAnswersNegativeAndStoresNothing) {
    ActionRecord record{};
    // Unknown codes are answered by their negation, but the lowest int has no positive
    // counterpart, so only the sign of the answer is asked for.
    EXPECT_LT(INIT_QDB_ACT(std::numeric_limits<int>::min(), record), 0);
    EXPECT_TRUE(q::databases().work().keys(14).empty());
}

TEST_F(Definitions, ClearOnlyTheFurtherResultsForAModeBeyondTwoDownToTheLowestInteger) {
    for (const int mode : {-3, std::numeric_limits<int>::min(), 3, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(mode);
        for (const int high : {12, 23, 24, 240}) {
            // Replaces instead of appending, so that each mode starts with exactly one record in
            // each family.
            q::databases().work().replace({high, 5}, std::vector<q::Record>{{1}});
        }
        INIT_QDB_LFX(5, mode, 0);
        for (const int kept : {12, 23, 24}) {
            EXPECT_EQ(q::databases().work().keys(kept), std::vector<std::int32_t>{5}) << kept;
        }
        // The sign decides for modes out of range: -3 and the lowest int empty family 240, while 3
        // and the largest int leave it filled.
        EXPECT_EQ(q::databases().work().keys(240).empty(), mode < 0);
    }
}

TEST_F(Definitions, WriteNoLoadCaseForTheLowestInteger) {
    LoadcaseDefinition given;
    given.kind = 1;
    given.action = chars_word("Q_A");
    EXPECT_EQ(INIT_QDB_LF(std::numeric_limits<int>::min(), given), 50) << "the action is still resolved";
    EXPECT_TRUE(q::databases().work().keys(12).empty());
    // As an action, the lowest integer is unknown and stored as none.
    given.action = std::numeric_limits<int>::min();
    EXPECT_EQ(INIT_QDB_LF(5, given), action_status::unknown);
    EXPECT_LE(stored_loadcase(5).ityp, 0);
    // As a database, it is negative: nothing is written.
    given.action = 0;
    given.database = std::numeric_limits<int>::min();
    INIT_QDB_LF(6, given);
    // Load case 5 is left from the step before; number 6 must not have been added.
    EXPECT_EQ(q::databases().work().keys(12), std::vector<std::int32_t>{5});
}

TEST_F(Definitions, CheckLoadCaseFactorsAgainstThePeaks) {
    int status = 0;
    info(0, status);
    // Here psi2 0.5 exceeds psi1 0.3. The message lists psi0, psi1s, psi1 and psi2, so the rise
    // shows between its last two values.
    INIT_QDB_LFPSICHK(3, 7, 1.5f, 0, 0.7f, 0.3f, 0.5f, 0.7f);
    ASSERT_EQ(message_numbers(), std::vector<int>{12284});
    const q::Message& order = process_.messages()[0];
    EXPECT_EQ(order.routine, "LF_PSI_CHK: Q   ");
    EXPECT_EQ(order.integers, std::vector<std::int32_t>{3});
    EXPECT_THAT(order.reals, ElementsAre(testing::DoubleNear(0.7f, 1e-6), testing::DoubleNear(0.7f, 1e-6), testing::DoubleNear(0.3f, 1e-6),
                                         testing::DoubleNear(0.5f, 1e-6)));
    combination_state().flags &= ~16;
    INIT_QDB_LFGAMCHK(3, 7, 0, 0.5f);
    EXPECT_EQ(message_numbers(), (std::vector<int>{12284, 12272}));
}

}  // namespace
}  // namespace qvx::d
