#include <gmock/gmock.h>

#include <climits>

#include <qvx/results/record_layouts.h>

#include <qvx/d/c_api.h>
#include <qvx/q/testkit/faults.h>

#include "dbo_test_support.h"
#include "qvx/dbo/combinations.h"
#include "qvx/dbo/superpositions.h"

namespace qvx::dbo::test {
namespace {

using results::records::CombinationRecord;
using results::records::SuperpositionRecordNew;
using results::records::SuperpositionRecordOld;
using results::testkit::put_text;
using results::testkit::words_of;
using ::testing::ElementsAre;
using ::testing::Field;

struct Component {
    int code;
    const char* name;
};

template <class Layout>
void set_components(Layout& record, std::initializer_list<Component> components) {
    std::size_t at = 0;
    for (const Component& component : components) {
        record.entries[at].code = component.code;
        record.entries[at].name = text_word(component.name);
        ++at;
    }
    if (at < std::size(record.entries)) {
        record.entries[at].code = -1;
    }
}

Record old_superposition(int number, int combination, int first_max, int first_min,
                         std::initializer_list<Component> components, int link = 0) {
    SuperpositionRecordOld record{};
    record.number = number;
    record.combination = combination;
    record.first_max = first_max;
    record.first_min = first_min;
    record.link = link;
    set_components(record, components);
    return words_of(record);
}

/// A record of the newer layout; marker 0 makes it a continuation.
Record new_superposition(int marker, int number, int combination, int first_max, int first_min,
                         std::initializer_list<Component> components, int link = 0) {
    SuperpositionRecordNew record{};
    record.marker = marker;
    record.number = number;
    record.combination = combination;
    record.first_max = first_max;
    record.first_min = first_min;
    record.link = link;
    set_components(record, components);
    return words_of(record);
}

Record first_words(const Record& record, std::size_t count) {
    return Record(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(count));
}

Record combination_header(int mode, int type, const std::string& title = {}, int loadcase_type = 0) {
    CombinationRecord record{};
    record.value = mode;
    record.type = type;
    record.loadcase_type = loadcase_type;
    put_text(record.title, title);
    return words_of(record);
}

Record member(int kind, int value) {
    CombinationRecord record{};
    record.kind = kind;
    record.value = value;
    return words_of(record);
}

constexpr int marker = results::records::superposition_marker;

class SuperpositionTest : public DboTest {};

TEST_F(SuperpositionTest, ResultLoadCasesFollowTheDefaultBaseOfEachCombination) {
    QdbFixture fixture;
    fixture.record(14, 0, old_superposition(1, 0, 1001, 1002, {{1, "MY"}, {2, "VZ"}}));
    fixture.record(14, 1, combination_header(-1, 91)).record(14, 2, combination_header(-1, 91));
    const int db = open(fixture);
    std::vector<strcLCfromSUPP> results;
    EXPECT_EQ(qvx_dbo_listLCfromSUPP(db, std::vector<int>{1}, &results), 8);
    std::vector<int> lcs;
    std::vector<QString> names;
    std::vector<Strc2Int> pairs;
    qvx_dbo_listLCfromSUPP(db, {1}, lcs, &names, &pairs, nullptr);
    EXPECT_THAT(lcs, ElementsAre(2101, 2102, 2103, 2104, 2101, 2102, 2103, 2104));
    EXPECT_THAT(names, ElementsAre("MAX_MY", "MIN_MY", "MAX_VZ", "MIN_VZ", "MAX_MY", "MIN_MY", "MAX_VZ", "MIN_VZ"));
    EXPECT_EQ(pairs.front(), (Strc2Int{1, 1}));
    EXPECT_EQ(pairs.back(), (Strc2Int{1, 2}));
    EXPECT_EQ(results.front().type, 91);
}

TEST_F(SuperpositionTest, ComponentCodesAndOwnBasesNumberTheResults) {
    QdbFixture fixture;
    fixture.record(14, 0, old_superposition(4, 3, 1, 0, {{305, "N"}, {0, "VY"}}));
    fixture.record(14, 0, old_superposition(5, -1, 1, 2, {{0, "N"}}));
    fixture.record(14, 3, combination_header(2250, 95));
    const int db = open(fixture);
    std::vector<int> lcs;
    qvx_dbo_listLCfromSUPP(db, {4, 5, 6}, lcs, nullptr);
    // Code 305 takes the maximum 3 after the base, code 0 the next first maximum (1 + 2); without a first
    // minimum there are no minima. Superposition 5 uses no combination.
    EXPECT_THAT(lcs, ElementsAre(2203, 2203));
    std::vector<strcLCfromSUPP> all;
    EXPECT_EQ(qvx_dbo_listLCfromSUPP(db, nullptr, &all), 2);
}

TEST_F(SuperpositionTest, AShortRecordHasOnlyTheComponentsItHolds) {
    QdbFixture fixture;
    // Old layout: the components start at word 10, three words each.
    fixture.record(14, 0, first_words(old_superposition(1, 1, 1001, 1002, {{0, "N"}, {0, "VY"}}), 13));
    fixture.record(14, 0, first_words(old_superposition(2, 1, 1001, 1002, {{0, "N"}}), 10));
    fixture.record(14, 1, combination_header(-1, 91));
    const int db = open(fixture);
    std::vector<int> lcs;
    std::vector<QString> names;
    EXPECT_EQ(qvx_dbo_listLCfromSUPP(db, {1, 2}, lcs, &names), 2);
    EXPECT_THAT(lcs, ElementsAre(2101, 2102));
    EXPECT_THAT(names, ElementsAre("MAX_N", "MIN_N"));
}

TEST_F(SuperpositionTest, AContinuationKeepsTheLayoutOfTheRecordBefore) {
    QdbFixture fixture;
    fixture.record(14, 0, new_superposition(marker, 3, 2, 1, 2, {{0, "N"}}, 7));
    fixture.record(14, 0, new_superposition(0, 3, 1, 101, 102, {{0, "MY"}}, 7));
    fixture.record(14, 0, old_superposition(5, 4, 1, 2, {{0, "N"}}));
    fixture.record(14, 1, combination_header(3100, 91)).record(14, 1, member(2, 2201));
    fixture.record(14, 2, combination_header(3000, 91)).record(14, 2, member(2, 8));
    fixture.record(14, 4, combination_header(2200, 91)).record(14, 4, member(2, 7));
    const int db = open(fixture);
    std::vector<int> lcs;
    std::vector<Strc2Int> pairs;
    qvx_dbo_listLCfromSUPP(db, {3}, lcs, nullptr, &pairs, nullptr);
    EXPECT_THAT(lcs, ElementsAre(3001, 3002, 3101, 3102));
    EXPECT_THAT(pairs, ElementsAre(Strc2Int{3, 2}, Strc2Int{3, 2}, Strc2Int{3, 1}, Strc2Int{3, 1}));
    // The continuation's combination 1 draws on superposition 5's first maximum.
    std::vector<Strc2Int> levels;
    EXPECT_EQ(qvx_dbo_priorityListSUPP(db, nullptr, supp_priority::sort, &levels), 0);
    EXPECT_THAT(levels, ElementsAre(Strc2Int{0, 5}, Strc2Int{1, 3}));
}

TEST_F(SuperpositionTest, PriorityFollowsDependenciesAndFindsCycles) {
    QdbFixture fixture;
    fixture.record(14, 0, old_superposition(1, 1, 1, 2, {{0, "N"}}));
    fixture.record(14, 0, old_superposition(2, 2, 1, 2, {{0, "N"}}));
    fixture.record(14, 1, combination_header(2100, 91)).record(14, 1, member(2, 7));
    fixture.record(14, 2, combination_header(2200, 91)).record(14, 2, member(2, 2101));
    const int db = open(fixture);
    std::vector<Strc2Int> levels;
    EXPECT_EQ(qvx_dbo_priorityListSUPP(db, nullptr, 0, &levels), 0);
    EXPECT_THAT(levels, ElementsAre(Strc2Int{0, 1}, Strc2Int{1, 2}));
    std::vector<int> empty;
    EXPECT_EQ(qvx_dbo_priorityListSUPP(db, &empty, 0, &levels), 2);

    QdbFixture mutual = fixture;
    mutual.record(14, 1, member(2, 2201));
    const int cyclic = open(mutual);
    const int status = qvx_dbo_priorityListSUPP(cyclic, nullptr, 0, &levels);
    EXPECT_LT(status, 0);
    EXPECT_NE(-status & 4, 0);

    EXPECT_EQ(qvx_dbo_priorityListSUPP(open(QdbFixture{}), nullptr, 0, &levels), 1);
}

TEST_F(SuperpositionTest, PriorityReportsSuperpositionsWithoutCombinationRecordsAndOutsideTheList) {
    QdbFixture fixture;
    fixture.record(14, 0, old_superposition(1, 1, 1, 2, {{0, "N"}}, 9));
    fixture.record(14, 0, old_superposition(2, 2, 1, 2, {{0, "N"}}, 9));
    fixture.record(14, 1, combination_header(2100, 91));
    fixture.record(14, 2, combination_header(2200, 91)).record(14, 2, member(2, 2101));
    const int db = open(fixture);
    std::vector<Strc2Int> levels;
    EXPECT_EQ(qvx_dbo_priorityListSUPP(db, nullptr, 0, &levels), -(10000 * 1 + 101));
    std::vector<int> only_two{2};
    // 2 draws on 1, with the same link word: 1 joins the list; the first finding's code stands.
    EXPECT_EQ(qvx_dbo_priorityListSUPP(db, &only_two, 0, &levels), -(10000 * 1 + 102));
    EXPECT_THAT(levels, ElementsAre(Strc2Int{1, 2}, Strc2Int{0, 1}));
    EXPECT_EQ(qvx_dbo_priorityListSUPP(db, &only_two, supp_priority::keep_outside, &levels), -(10000 * 1 + 102));
    EXPECT_THAT(levels, ElementsAre(Strc2Int{1, 2}));
}

// A superposition or combination record that cannot be read makes the answer -1, never a shorter list or a
// level found without that record.
TEST_F(SuperpositionTest, ARecordThatCannotBeReadIsAnsweredAsAFailureNotAsFewerResults) {
    QdbFixture fixture;
    fixture.record(14, 0, old_superposition(1, 0, 1001, 1002, {{1, "MY"}, {2, "VZ"}}));
    fixture.record(14, 0, old_superposition(2, 2, 1, 2, {{0, "N"}}));
    fixture.record(14, 1, combination_header(-1, 91)).record(14, 1, member(2, 7));
    fixture.record(14, 2, combination_header(2200, 91)).record(14, 2, member(2, 2101));
    const int db = open(fixture);
    // The order of this fixture, read whole, is what a run that met no failure answers.
    std::vector<Strc2Int> whole_levels;
    const int whole_order = qvx_dbo_priorityListSUPP(db, nullptr, supp_priority::sort, &whole_levels);
    ASSERT_NE(whole_order, -1);
    int whole_runs = 0;
    for (int reads_before_failure = 0; whole_runs == 0; ++reads_before_failure) {
        SCOPED_TRACE(::testing::Message() << "reads before the failure " << reads_before_failure);
        ASSERT_LT(reads_before_failure, 200);
        std::vector<strcLCfromSUPP> results{strcLCfromSUPP{}};
        std::vector<int> lcs{99};
        std::vector<Strc2Int> levels{{7, 7}};
        int all = 0;
        int flattened = 0;
        int order = 0;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(db),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            all = qvx_dbo_listLCfromSUPP(db, nullptr, &results);
            flattened = qvx_dbo_listLCfromSUPP(db, std::vector<int>{1, 2}, lcs, nullptr);
            order = qvx_dbo_priorityListSUPP(db, nullptr, supp_priority::sort, &levels);
            failures = faults.failures();
        }
        if (failures == 0) {
            ++whole_runs;
        }
        // Each call makes reads of its own: only the call that met the failure answers -1.
        const int listed = static_cast<int>(results.size());
        EXPECT_TRUE((all == 8 + 2 && listed == all) || (all == -1 && listed == 0)) << all << " with " << listed;
        EXPECT_TRUE(flattened == 10 || (flattened == -1 && lcs.empty())) << flattened;
        if (order != -1) {
            EXPECT_EQ(order, whole_order);
            EXPECT_EQ(levels, whole_levels);
        } else {
            EXPECT_TRUE(levels.empty());
        }
        EXPECT_EQ(failures > 0, all == -1 || flattened == -1 || order == -1) << "a failure met is answered";
    }
    EXPECT_EQ(qvx_dbo_listLCfromSUPP(db, nullptr, nullptr), 10);
}

// A failed read anywhere on the way to a result load case's action, its own record and the design code's
// set-up included, makes the list answer -1 with nothing listed; a list answered is the one read whole.
TEST_F(SuperpositionTest, AnActionThatCannotBeReadIsAnsweredAsAFailureNotAsNoAction) {
    QdbFixture fixture;
    add_stored_actions(fixture);
    fixture.record(14, 0, old_superposition(1, 0, 1001, 1002, {{1, "MY"}}));
    fixture.record(14, 1, combination_header(-1, stored_actions::q_a));
    fixture.record(14, 2, combination_header(-1, stored_actions::g));
    const int db = open(fixture);
    each_read_failing(db, [&](auto failures) {
        std::vector<strcLCfromSUPP> results{strcLCfromSUPP{}};
        const int answer = qvx_dbo_listLCfromSUPP(db, nullptr, &results);
        if (answer == -1) {
            EXPECT_GT(failures(), 0);
            EXPECT_TRUE(results.empty());
            return;
        }
        // The action words of "Q_A" and "G", the two results of each combination.
        EXPECT_THAT(
            results,
            ElementsAre(Field(&strcLCfromSUPP::type, text_word("Q")), Field(&strcLCfromSUPP::type, text_word("Q")),
                        Field(&strcLCfromSUPP::type, text_word("G")), Field(&strcLCfromSUPP::type, text_word("G"))));
        EXPECT_EQ(answer, 4);
    });
}

// Damaged words at the ends of the integer range: the lowest number stands for the highest, and a result load
// case that would lie beyond the greatest integer is none.
TEST_F(SuperpositionTest, NumbersAtTheEndsOfTheIntegerRangeGiveNoResultLoadCaseBeyondThem) {
    QdbFixture fixture;
    fixture.record(14, 0, old_superposition(INT_MIN, 1, 1, 2, {{0, "N"}}));
    fixture.record(14, 0, new_superposition(marker, 7, 2, INT_MAX - 1, INT_MAX, {{0, "A"}, {0, "B"}}));
    fixture.record(14, 0, new_superposition(marker, 8, 3, 99, 98, {{0, "N"}, {4700, "X"}}));
    fixture.record(14, 1, combination_header(-1, 91));
    fixture.record(14, 2, combination_header(0, 91));
    fixture.record(14, 3, combination_header(INT_MAX, 91));
    const int db = open(fixture);
    struct Case {
        int asked;
        std::vector<int> lcs;
    };
    const Case cases[] = {
        {INT_MIN, {2101, 2102}},
        {INT_MAX, {2101, 2102}},
        {7, {INT_MAX - 1, INT_MAX}},
        // From the base 2147483600 only the maximum of code 4700 stays within the integers.
        {8, {INT_MAX}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.asked);
        std::vector<int> lcs;
        EXPECT_EQ(qvx_dbo_listLCfromSUPP(db, {row.asked}, lcs, nullptr), static_cast<int>(row.lcs.size()));
        EXPECT_EQ(lcs, row.lcs);
    }
    std::vector<strcLCfromSUPP> all;
    EXPECT_EQ(qvx_dbo_listLCfromSUPP(db, nullptr, &all), 5);
    EXPECT_EQ(all.front().supp, INT_MAX);
}

// A finding's code holds its superposition times 10000 as far as an int can; beyond, the nearest that fits
// stands in, and further findings lower the code no further than the lowest integer allows.
TEST_F(SuperpositionTest, FindingsOnSuperpositionsBeyondTheCodesRangeKeepTheirLastDigits) {
    QdbFixture fixture;
    fixture.record(14, 0, new_superposition(marker, 300000, -1, 1, 2, {{0, "N"}}));
    fixture.record(14, 0, old_superposition(1, 1, 1, 2, {{0, "N"}}));
    fixture.record(14, 1, combination_header(-1, 91)).record(14, 1, member(2, 7));
    const int db = open(fixture);
    struct Case {
        std::vector<int> supps;
        int status;
    };
    const Case cases[] = {
        {{300000, 1}, -2147480101},
        {{-300000, 1}, 2147479899},
        {{INT_MIN, 1}, 2147479899},
        {std::vector<int>(41, 300000), -2147483601},
    };
    for (Case row : cases) {
        SCOPED_TRACE(row.supps.front());
        EXPECT_EQ(qvx_dbo_priorityListSUPP(db, &row.supps, 0, nullptr), row.status);
    }
}

// A key step or a header or action record that cannot be read makes the lists answer -1 with nothing listed,
// never fewer combinations or actions.
TEST_F(SuperpositionTest, CombinationAndActionListsAnswerAFailedReadAsAFailureNotAsFewerEntries) {
    results::records::ActionRecord titled{};
    q::pack_text("Wind", 68, std::span<Word>(titled.title, 17));
    QdbFixture fixture;
    fixture.record(14, 3, combination_header(2300, 93, "Quake"));
    fixture.record(14, 7, combination_header(0, 91));
    fixture.record(14, 12, member(2, 4));
    fixture.record(14, text_word("W"), words_of(titled));
    fixture.record(14, text_word("Q_B"), words_of(results::records::ActionRecord{}));
    const int db = open(fixture);
    int whole_runs = 0;
    for (int reads_before_failure = 0; whole_runs == 0; ++reads_before_failure) {
        SCOPED_TRACE(::testing::Message() << "reads before the failure " << reads_before_failure);
        ASSERT_LT(reads_before_failure, 200);
        structCombination table;
        table.entries.resize(1);
        std::map<int, QString> actions{{1, "kept"}};
        int counted = 0;
        int listed = 0;
        int acted = 0;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(db),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            counted = qvx_dbo_getKOMBList(db, nullptr, 1);
            listed = qvx_dbo_getKOMBList(db, &table, 1);
            acted = qvx_dbo_listAction(db, actions, 1);
            failures = faults.failures();
        }
        whole_runs += failures == 0 ? 1 : 0;
        EXPECT_TRUE(counted == 3 || counted == -1) << counted;
        if (listed == -1) {
            EXPECT_EQ(table.entries.size(), 1U) << "the entries there before stay, and none is added";
        } else {
            ASSERT_EQ(listed, 4);
            EXPECT_EQ(table.entries[1][0], std::pair(3, QString("Quake")));
            EXPECT_EQ(table.entries[1][1].first, 93);
            EXPECT_EQ(table.entries[2][3], std::pair(0, QString("manually")));
            EXPECT_EQ(table.entries[3][1], std::pair(0, QString()));
        }
        if (acted == -1) {
            EXPECT_TRUE(actions.empty());
        } else {
            EXPECT_EQ(acted, 2);
            EXPECT_EQ(actions[text_word("W")], "W    : Wind");
            EXPECT_EQ(actions[text_word("Q_B")], "Q_B  : Action Q_B ");
        }
        EXPECT_EQ(failures > 0, counted == -1 || listed == -1 || acted == -1) << "a failure met is answered";
    }
}

// A combination's load-case type named by an action: an action that cannot be read makes the list answer -1
// with nothing appended, never an entry that names no action.
TEST_F(SuperpositionTest, CombinationsListNoEntryWhoseActionCannotBeRead) {
    QdbFixture fixture;
    add_stored_actions(fixture);
    fixture.record(14, 4, combination_header(0, 91, "Offices", stored_actions::q_a));
    const int db = open(fixture);
    // The names come from the current design-code context: made afresh for each run, as a program makes it
    // when it turns to a database.
    const auto turn_to_database = [db] { qvx_dlib_ini_switch(db); };
    each_read_failing(
        db,
        [&](auto failures) {
            structCombination table;
            table.entries.resize(1);
            const int listed = qvx_dbo_getKOMBList(db, &table, 1);
            if (listed == -1) {
                EXPECT_GT(failures(), 0);
                EXPECT_EQ(table.entries.size(), 1U);
                return;
            }
            ASSERT_EQ(listed, 2);
            EXPECT_EQ(table.entries[1][2], std::pair(text_word("Q"), QString("Q_A")));
        },
        turn_to_database);
}

// A first record of no words holds no header: the combination cannot be read, and is no manual combination of
// type 0.
TEST_F(SuperpositionTest, ACombinationWhoseFirstRecordIsEmptyCannotBeRead) {
    QdbFixture fixture;
    fixture.record(14, 0, old_superposition(1, 0, 1001, 1002, {{1, "MY"}}));
    fixture.record(14, 1, {}).record(14, 2, combination_header(-1, 91));
    const int db = open(fixture);
    structCombination table;
    table.entries.resize(1);
    EXPECT_EQ(qvx_dbo_getKOMBList(db, &table, 1), -1);
    EXPECT_EQ(table.entries.size(), 1U);
    EXPECT_EQ(qvx_dbo_getKOMBList(db, nullptr, 1), 2);
    // The superposition over every combination draws on combination 1 as well.
    std::vector<strcLCfromSUPP> results{strcLCfromSUPP{}};
    EXPECT_EQ(qvx_dbo_listLCfromSUPP(db, nullptr, &results), -1);
    EXPECT_TRUE(results.empty());
}

// A record of the superposition list without a single word is no continuation of the superposition before it:
// read as one of zeros, it ended that superposition's results there, and the lists answered fewer as all.
TEST_F(SuperpositionTest, ASuperpositionListWithAnEmptyRecordCannotBeRead) {
    QdbFixture fixture;
    fixture.record(14, 0, new_superposition(marker, 1, 1, 1001, 1002, {{1, "MY"}}));
    fixture.record(14, 0, {});
    fixture.record(14, 0, new_superposition(0, 0, 2, 1003, 1004, {{2, "VZ"}}));
    fixture.record(14, 1, combination_header(0, 91)).record(14, 2, combination_header(0, 91));
    const int db = open(fixture);
    std::vector<strcLCfromSUPP> results{strcLCfromSUPP{}};
    EXPECT_EQ(qvx_dbo_listLCfromSUPP(db, std::vector<int>{1}, &results), -1);
    EXPECT_TRUE(results.empty());
    std::vector<Strc2Int> order;
    EXPECT_EQ(qvx_dbo_priorityListSUPP(db, nullptr, 0, &order), -1);
    // Without it the superposition gives the results of both records.
    const int whole = open(fixture, "DELETE FROM qdb_record WHERE key_high = 14 AND key_low = 0 AND length(words) = 0");
    EXPECT_EQ(qvx_dbo_listLCfromSUPP(whole, std::vector<int>{1}, &results), 4);
}

// An action's first record without a single word holds no kind and no title: the action list cannot list it, as
// the design library cannot read it, rather than list it under a title of its own making.
TEST_F(SuperpositionTest, AnActionWhoseFirstRecordIsEmptyCannotBeListed) {
    results::records::ActionRecord titled{};
    q::pack_text("Wind", 68, std::span<Word>(titled.title, 17));
    QdbFixture fixture;
    fixture.record(14, text_word("Q_B"), words_of(titled));
    fixture.record(14, text_word("W"), {}).record(14, text_word("W"), words_of(titled));
    const int db = open(fixture);
    std::map<int, QString> actions{{1, "kept"}};
    EXPECT_EQ(qvx_dbo_listAction(db, actions, 1), -1);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(qvx_dbo_getActionTitle(db, text_word("W"), 1), "Action W   ");
    EXPECT_EQ(qvx_dbo_getActionTitle(db, text_word("Q_B"), 1), "Wind");
}

TEST(CombinationTypes, TextsOfEachTypeCode) {
    qvx::q::testkit::FreshProcess process;
    struct Case {
        int type;
        const char* literal;
        const char* mark;
        const char* loadcase_literal;
        const char* title;
    };
    const Case cases[] = {
        {0x80 + 91, "DESI_V", "(D)", "DESI", "Simplified design combination"},
        {91, "DESI", "(D)", "DESI", "Design combination"},
        {98, "", "(H)", "H", "Main loads (H)"},
        {99, "EXPL", "(HZ)", "HZ", "Main and additional loads (HZ)"},
        {106, "106", "(AF)", "AF", "Situation with accidental fire (AF)"},
        {0, "0", "", "NONE", "Combination type 0"},
        {5, "5", "", "", "Combination type 5"},
        {0x85, "5_V", "", "", "Simplified Combination type 5"},
        {89, "NONL", "", "", "Combination of non-linear calculated load cases"},
        {-1, "", "", "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(qvx_dbo_getKOMBTypeLitViaType(row.type), row.literal);
        EXPECT_EQ(qvx_dbo_getKOMBTypeLcViaType(row.type), row.mark);
        int action = 1;
        EXPECT_EQ(qvx_dbo_getKOMBTypeLcLitViaType(row.type, &action), row.loadcase_literal);
        EXPECT_EQ(qvx_dbo_getKOMBTypeTitleViaType(row.type, 1), row.title);
    }
    EXPECT_EQ(qvx_dbo_getKOMBTypeTitleViaType(91, 0), "Bemessungskombination");
    EXPECT_EQ(qvx_dbo_getKOMBTypeLcTitleViaType(0, 1, nullptr), "Unspecified");
    EXPECT_EQ(qvx_dbo_getKOMBTypeLcTitleViaType(0x80 + 95, 1, nullptr), "Characteristic (rare) combination");
}

TEST_F(SuperpositionTest, CombinationsListWithTitlesTypesAndModes) {
    QdbFixture fixture;
    fixture.record(14, 3, combination_header(2300, 93, "Quake"));
    fixture.record(14, 7, combination_header(0, 91));
    fixture.record(14, 9, combination_header(-1, 0x80 + 95, {}, 0));
    fixture.record(14, 12, member(2, 4));
    fixture.record(14, 1000000, {1});
    const int db = open(fixture);
    EXPECT_EQ(qvx_dbo_getKOMBTitle(db, 7, 1), "Combination 7");
    EXPECT_EQ(qvx_dbo_getKOMBTitle(db, 7, 0), "Kombination 7");
    EXPECT_EQ(qvx_dbo_getKOMBNumAndTitle(db, 3, 1), "3: Quake");
    EXPECT_EQ(qvx_dbo_getKOMBType(db, 3), 93);
    EXPECT_EQ(qvx_dbo_getKOMBType(db, 12), -1);
    EXPECT_EQ(qvx_dbo_getKOMBTypeLit(db, 9), "RARE_V");

    EXPECT_EQ(qvx_dbo_getKOMBList(db, nullptr, 1), 4);
    structCombination table;
    table.entries.resize(1);
    EXPECT_EQ(qvx_dbo_getKOMBList(db, &table, 1), 5);  // appended behind what was there
    const auto& quake = table.entries[1];
    EXPECT_EQ(quake[0], std::pair(3, QString("Quake")));
    EXPECT_EQ(quake[1], std::pair(93, QString("Earthquake combination")));
    EXPECT_EQ(quake[2], std::pair(0, QString("NONE")));
    EXPECT_EQ(quake[3], std::pair(2300, QString("semi-automatic")));
    EXPECT_EQ(table.entries[2][3], std::pair(0, QString("manually")));
    EXPECT_EQ(table.entries[3][3], std::pair(-1100, QString("fully automatic")));
    EXPECT_EQ(table.entries[4][1], std::pair(0, QString()));  // 12 has no header
}

TEST_F(SuperpositionTest, ActionsListWithTheirTitles) {
    results::records::ActionRecord titled{};
    q::pack_text("Imposed offices", 68, std::span<Word>(titled.title, 17));
    QdbFixture fixture;
    fixture.record(14, text_word("Q_B"), words_of(titled));
    fixture.record(14, text_word("W"), words_of(results::records::ActionRecord{}));
    fixture.record(14, 5, combination_header(0, 91));
    const int db = open(fixture);
    std::map<int, QString> actions;
    EXPECT_EQ(qvx_dbo_listAction(db, actions, 1), 2);
    EXPECT_EQ(actions[text_word("Q_B")], "Q_B  : Imposed offices");
    EXPECT_EQ(actions[text_word("W")], "W    : Action W   ");
    EXPECT_EQ(qvx_dbo_getActionTitle(db, text_word("W"), 0), "Einwirkung W   ");
}

}  // namespace
}  // namespace qvx::dbo::test
