// Actions: the factors of the design codes' table of combination factors, the project's own actions, the
// combination state and the snow factors of the sites.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <qvx/q/testkit/faults.h>

#include "action_fixture.h"
#include "qvx/d/action_table.h"
#include "qvx/d/loadcase_exports.h"

namespace qvx::d {
namespace {

using results::testkit::action_record;
using testing::ElementsAre;
using testing::FloatEq;

class Actions : public test::ActionTest {};

TEST_F(Actions, GiveTheCombinationFactorsOfTheImposedLoadCategoriesWithTheStandardEntry) {
    use_code(0, 44);
    list_standard_entry();
    // psi0, psi1, psi2 of the categories A to H as the European standard's table of combination factors gives them.
    struct Row {
        const char* code;
        float psi0, psi1, psi2;
    };
    const Row rows[] = {{"Q_A", 0.7f, 0.5f, 0.3f}, {"Q_B", 0.7f, 0.5f, 0.3f}, {"Q_C", 0.7f, 0.7f, 0.6f},
                        {"Q_D", 0.7f, 0.7f, 0.6f}, {"Q_E", 1.0f, 0.9f, 0.8f}, {"Q_F", 0.7f, 0.7f, 0.6f},
                        {"Q_G", 0.7f, 0.5f, 0.3f}, {"Q_H", 0.0f, 0.0f, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        tagQDB_LC_ACT record{};
        EXPECT_EQ(qvx_dlib_lcact_info(chars_word(row.code), &record), action_status::from_table);
        EXPECT_FLOAT_EQ(record.psi0, row.psi0);
        EXPECT_FLOAT_EQ(record.psi1, row.psi1);
        EXPECT_FLOAT_EQ(record.psi2, row.psi2);
        EXPECT_FLOAT_EQ(record.gamma_u, 1.5f);
        EXPECT_EQ(q::word_text(record.code), "Q   ");
    }
    struct Gamma {
        const char* code;
        float unfavourable, favourable;
    };
    for (const Gamma& gamma : {Gamma{"G", 1.35f, 1.0f}, Gamma{"Q", 1.5f, 0.0f}, Gamma{"GA", 1.1f, 0.9f}}) {
        SCOPED_TRACE(gamma.code);
        tagQDB_LC_ACT record{};
        qvx_dlib_lcact_info(chars_word(gamma.code), &record);
        EXPECT_FLOAT_EQ(record.gamma_u, gamma.unfavourable);
        EXPECT_FLOAT_EQ(record.gamma_f, gamma.favourable);
    }
}

TEST_F(Actions, TakeSnowFactorsByTheSiteHeight) {
    struct Site {
        int country;
        float height;
        std::array<float, 3> psi;
    };
    // Low and high sites of the European rules; Switzerland by its formulas of the height.
    const Site sites[] = {{44, 500, {0.5f, 0.2f, 0.0f}}, {44, 1200, {0.7f, 0.5f, 0.2f}}, {47, 300, {0.7f, 0.5f, 0.2f}},
                          {41, 1000, {0.94f, 0.75f, 0.0f}}, {41, 80, {0.88f, 0.5f, 0.0f}}};
    for (const Site& site : sites) {
        SCOPED_TRACE(testing::Message() << site.country << " at " << site.height);
        q::databases().work().erase({10, 1});
        reset_design_code_state();
        use_code(0, site.country, site.height);
        list_standard_entry();
        int status = 0;
        const ActionRecord snow = info(action_entry::snow, status);
        EXPECT_EQ(status, action_status::from_table);
        EXPECT_NEAR(snow.psi0, site.psi[0], 1e-6);
        EXPECT_NEAR(snow.psi1, site.psi[1], 1e-6);
        EXPECT_NEAR(snow.psi2, site.psi[2], 1e-6);
    }
}

TEST_F(Actions, TakeAnUnstoredImposedLoadAsQWithoutTheStandardEntry) {
    use_code(0, 44);
    write_catalogue("1507 = Nutzlast 507\n");
    list_action(action_record("G", {1.35f, 1, 1, 1, 1, 1, 1}));
    int status = 0;
    const ActionRecord imposed = info(action_entry::imposed, status);
    EXPECT_EQ(status, action_status::taken_as_g_or_q);
    EXPECT_THAT(factors_of(imposed), ElementsAre(0, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(imposed.class_group, 48 + 1);  // class 1 in group 3
    EXPECT_EQ(imposed.part_code, 0);
    EXPECT_EQ(title_of(imposed), "Nutzlast 507");
}

TEST_F(Actions, RefuseMalformedCodes) {
    use_code(0, 44);
    for (const char* code : {"Q_AB", "ABC_"}) {
        SCOPED_TRACE(code);
        int status = 0;
        info(chars_word(code), status);
        EXPECT_EQ(status, action_status::malformed_code);
    }
}

TEST_F(Actions, ReadTheProjectsOwnActionsFirst) {
    use_code(0, 44);
    list_standard_entry();
    list_action(action_record("Q", {1.4f, 0, 0.6f, 0.5f, 0.3f, 0.6f, 1}));
    store_action("Q_A", action_record("Q_A", {1.45f, 0, 0.65f, 0.45f, 0.25f, 0.5f, 1}, "Offices"));
    int status = 0;
    const ActionRecord own = info(chars_word("Q_A"), status);
    EXPECT_EQ(status, action_status::own_record);
    EXPECT_FLOAT_EQ(own.gamma_u, 1.45f);
    EXPECT_EQ(title_of(own), "Offices");

    // By its code the listed action; by its table index the stored part action whose code begins with "Q_".
    const ActionRecord listed = info(chars_word("Q"), status);
    EXPECT_EQ(status, action_status::from_project);
    EXPECT_FLOAT_EQ(listed.psi0, 0.6f);
    const ActionRecord by_prefix = info(action_entry::imposed, status);
    EXPECT_EQ(status, action_status::from_project);
    EXPECT_FLOAT_EQ(by_prefix.psi0, 0.65f);
    // The first listed action, and the standard entry's table entry by position.
    EXPECT_FLOAT_EQ(info(-1, status).gamma_u, 1.4f);
    EXPECT_EQ(status, action_status::from_project);
}

TEST_F(Actions, FindAPartActionByItsPrefixAfreshOnceTheProjectsKeysCanBeReadAgain) {
    // A step to the next key that could not be read left the lookup as an exception.
    use_code(0, 44);
    list_standard_entry();
    list_action(action_record("Q", {1.4f, 0, 0.6f, 0.5f, 0.3f, 0.6f, 1}));
    store_action("Q_A", action_record("Q_A", {1.45f, 0, 0.65f, 0.45f, 0.25f, 0.5f, 1}));
    for (int reads_before_failure = 0; reads_before_failure < 6; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        int status = 0;
        info(0, status);
        {
            const q::testkit::InjectedFaults faults(q::databases().current_database(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            EXPECT_NO_THROW(info(action_entry::imposed, status));
        }
        // The answer given during the failure is not kept in place of the stored action.
        EXPECT_FLOAT_EQ(info(action_entry::imposed, status).psi0, 0.65f);
        EXPECT_EQ(status, action_status::from_project);
    }
}

// Beside the status an answer says whether a read it rests on failed, the set-up of the combination state
// included; a set-up that could not read its list is made again at the next call, which then answers whole.
TEST_F(Actions, AnswerWhetherAReadTheyRestOnFailedAndSetUpAgainAfterOne) {
    use_code(0, 44);
    list_standard_entry();
    store_action("Q_A", action_record("Q_A", {1.45f, 0, 0.65f, 0.45f, 0.25f, 0.5f, 1}));
    const std::int32_t q_a = chars_word("Q_A");
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 50);
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(q::databases().current_database(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            ActionRecord scratch{};
            int status = 0;
            const ActionReads set_up = action_info(0, scratch, status);
            ActionRecord own{};
            const ActionReads reads = action_info(q_a, own, status);
            failures = faults.failures();
            EXPECT_EQ(failures > 0, set_up == ActionReads::failed || reads == ActionReads::failed);
            if (reads == ActionReads::whole) {
                EXPECT_EQ(status, action_status::own_record);
                EXPECT_FLOAT_EQ(own.gamma_u, 1.45f);
            }
        }
        ActionRecord after{};
        int status = 0;
        EXPECT_EQ(action_info(q_a, after, status), ActionReads::whole);
        EXPECT_EQ(status, action_status::own_record);
        EXPECT_FALSE(combination_state().read_failed);
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(Actions, AnswerAnActionRewrittenInsideAnUpdateAfresh) {
    use_code(0, 44);
    list_standard_entry();
    const q::Key own_key{14, chars_word("Q_A")};
    store_action("Q_A", action_record("Q_A", {1.45f, 0, 0.65f, 0.45f, 0.25f, 0.5f, 1}));
    int status = 0;
    EXPECT_FLOAT_EQ(info(chars_word("Q_A"), status).gamma_u, 1.45f);

    // Inside an update the key's stamp waits for its end; the changed record must be read all the same.
    q::Database& project = q::databases().current_database();
    project.begin_update(own_key);
    const q::Record changed[] = {q::testkit::record_of(action_record("Q_A", {1.6f, 0, 0.6f, 0.4f, 0.2f, 0.5f, 1}))};
    project.replace(own_key, changed);
    EXPECT_FLOAT_EQ(info(chars_word("Q_A"), status).gamma_u, 1.6f);
    project.end_update(own_key);
}

TEST_F(Actions, SetUpTheCombinationStateFromTheList) {
    use_code(0, 44);
    write_code_file("en.ini", "[COMBINATIONS]\nKFI=1.1;0;\nTYPE=2;0;\n");
    list_action(action_record("G", {1.35f, 1, 1, 1, 1, 0, 1}));
    list_action(action_record("Q", {1.5f, 0, 0.7f, 0.5f, 0.3f, 0, 1}));
    int status = 0;
    const ActionRecord peaks = info(0, status);
    EXPECT_EQ(status, action_status::from_table);
    const CombinationState& state = combination_state();
    EXPECT_FLOAT_EQ(state.peak_psi0, 1.0f);
    EXPECT_FLOAT_EQ(state.peak_psi1s, 0.0f);
    EXPECT_FLOAT_EQ(state.kfi, 1.1f);
    EXPECT_EQ(state.flags, 1 + 2 + 4 + 16 + 256);
    EXPECT_EQ(state.extra_groups, 2);
    EXPECT_EQ(q::word_text(state.group_defaults[1]), "G   ");
    EXPECT_EQ(q::word_text(state.group_defaults[3]), "Q   ");
    EXPECT_EQ(q::word_text(state.group_defaults[2]), "P   ");
    EXPECT_FLOAT_EQ(peaks.gamma_u, 1.5f);
}

TEST_F(Actions, LetAStandardEntryWithOptionsNameTableEntriesByPosition) {
    use_code(0, 44);
    list_standard_entry(3);  // positive: -k names entry k; bit 2: no psi1' from the table
    int status = 0;
    const ActionRecord offices = info(-50, status);
    EXPECT_EQ(status, action_status::from_table);
    EXPECT_EQ(q::word_text(offices.code), "Q   ");
    EXPECT_EQ(q::word_text(offices.part_code), "A   ");
    EXPECT_FLOAT_EQ(offices.psi2, 0.3f);
    EXPECT_FLOAT_EQ(offices.psi1s, 0.0f);
    EXPECT_FLOAT_EQ(combination_state().peak_psi1s, 0.0f);
    std::int32_t code = 0;
    QDB_ACT_DEFAULT(1, code);
    EXPECT_EQ(q::word_text(code), "G   ");
    QDB_ACT_DEFAULT(15, code);
    EXPECT_EQ(code, -1);
    // Positions beyond the table, down to the lowest integer, name no entry.
    for (const int beyond : {-128, std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(beyond);
        info(beyond, status);
        EXPECT_EQ(status, action_status::unknown);
    }
}

TEST_F(Actions, ReportAMissingActionList) {
    use_code(0, 44);
    q::databases().work().erase({10, 1});
    int status = 5;
    // No design record at all: the design code is still set from the national default.
    const ActionRecord peaks = info(0, status);
    EXPECT_EQ(status, action_status::no_action_list);
    EXPECT_FLOAT_EQ(peaks.psi0, 0.0f);
    EXPECT_EQ(q::word_text(combination_state().group_defaults[2]), "P   ");
}

TEST_F(Actions, GiveTheTitlesOfThePAndCEntriesToVAndK) {
    use_code(1, 49, 0, 1995);
    list_standard_entry();
    int status = 0;
    ActionRecord record{};
    // The title number stays readable through the table entry: 505 for V.
    EXPECT_EQ(action_title_number(71), 505);
    EXPECT_EQ(action_title_number(72), 506);
    EXPECT_EQ(action_title_number(73), 560);
    QDB_ACT_INFO(chars_word("V"), record, status);
    EXPECT_EQ(status, action_status::from_table);
}

TEST_F(Actions, NameReservedEntriesByTheLetterTitles) {
    use_code(0, 44);
    write_catalogue("159A = Reserviert (PT)\n");
    int status = 0;
    const ActionRecord marker = info(100, status);
    EXPECT_EQ(status, action_status::unknown);
    EXPECT_FLOAT_EQ(marker.gamma_u, 1.0f);
    EXPECT_EQ(title_of(marker), "Reserviert (PT)");
}

TEST_F(Actions, EndAtOnceForAPositionWithoutActions) {
    use_code(0, 44);
    int status = 0;
    const ActionRecord record = info(-1, status);
    EXPECT_EQ(status, action_status::unknown);
    EXPECT_THAT(factors_of(record), ElementsAre(0, 0, 0, 0, 0, 0, 1));
}

}  // namespace
}  // namespace qvx::d
