#include <gmock/gmock.h>

#include <qvx/q/testkit/faults.h>
#include <qvx/results/record_layouts.h>

#include <cstring>

#include "dbo_test_support.h"
#include "qvx/d/c_api.h"
#include "qvx/dbo/loadcases.h"

namespace qvx::dbo::test {
namespace {

using results::records::DesignCodeRecord;
using results::records::LoadcaseRecord;
using results::testkit::words_of;
using ::testing::ElementsAre;
using ::testing::Pair;

/// A control record of `kind` and action type `ityp`, with `title`; `named` writes a program name.
LoadcaseRecord control(int kind, int ityp, const std::string& title = {}, bool named = false) {
    LoadcaseRecord record{};
    record.kind = kind;
    record.ityp = ityp;
    results::testkit::put_text(record.rtex, title);
    if (named) {
        q::pack_text("QVXSOLVE 2026", 24, std::span<Word>(record.name, 6));
    }
    return record;
}

class LoadcaseTest : public DboTest {
  protected:
    static std::vector<int> listed(int db, const QVX_DBO_LCPara& para) {
        std::vector<int> lcs{99};
        const int count = qvx_dbo_listLC(db, lcs, para);
        EXPECT_EQ(count, static_cast<int>(lcs.size()));
        return lcs;
    }
};

TEST_F(LoadcaseTest, ADefaultSelectionListsEveryLoadCaseAscending) {
    QdbFixture fixture;
    fixture.loadcase(3, control(1, 1)).loadcase(1, control(1, 1)).loadcase(2, control(0, 3));
    fixture.record(102, 7, {1});
    const int db = open(fixture);
    EXPECT_THAT(listed(db, {}), ElementsAre(1, 2, 3));
    EXPECT_FALSE(qvx_dbo_testLC(db, 7, {}));

    QVX_DBO_LCPara with_results;
    with_results.keyHighs = {102};
    EXPECT_TRUE(listed(db, with_results).empty());  // 7 has results but no control record
    with_results.flags = lc_flags::key_highs_suffice;
    EXPECT_THAT(listed(db, with_results), ElementsAre(7));
}

// A walk over the load-case keys that cannot read the file answers -1, not the cases before the failure.
TEST_F(LoadcaseTest, AnswersMinusOneWhenTheLoadCaseKeysCannotBeRead) {
    QdbFixture fixture;
    for (int lc = 1; lc <= 5; ++lc) {
        fixture.loadcase(lc, control(1, 1));
    }
    const int db = open(fixture);
    // The first reads are the walk: one for each of the five load cases and one past the last.
    for (int reads_before_failure = 0; reads_before_failure < 6; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        std::vector<int> lcs{99};
        const q::testkit::InjectedFaults faults(database(db),
                                                {.reads_before_failure = reads_before_failure, .read_failures = 1});
        EXPECT_EQ(qvx_dbo_listLC(db, lcs, {}), -1);
        EXPECT_TRUE(lcs.empty());
        EXPECT_EQ(faults.failures(), 1);
    }
    EXPECT_THAT(listed(db, {}), ElementsAre(1, 2, 3, 4, 5));
}

// A read that fails while the load cases are tested fails the list, unless the cases read whole: a case whose
// control record, results or loads cannot be read is never left out as if it did not pass.
TEST_F(LoadcaseTest, AnswersMinusOneWhenALoadCaseCannotBeTested) {
    QdbFixture fixture;
    for (int lc = 1; lc <= 3; ++lc) {
        fixture.loadcase(lc, control(1, 1, "Wind"));
        fixture.record(24, lc, {1});
        fixture.record(101, lc, {1, 0});
    }
    const int db = open(fixture);
    struct Selection {
        const char* what;
        QVX_DBO_LCPara para;
    };
    std::vector<Selection> selections(3);
    selections[0].what = "every load case";
    selections[1].what = "with node results";
    selections[1].para.keyHighs = {24};
    selections[2].what = "with loads";
    selections[2].para.flags = lc_flags::with_loads;
    for (const Selection& selection : selections) {
        SCOPED_TRACE(selection.what);
        each_read_failing(db, [&](auto failures) {
            std::vector<int> lcs{99};
            if (qvx_dbo_listLC(db, lcs, selection.para) == -1) {
                EXPECT_GT(failures(), 0);
                EXPECT_TRUE(lcs.empty());
            } else {
                EXPECT_THAT(lcs, ElementsAre(1, 2, 3));
            }
        });
    }
}

// The types of a selection in which a case cannot be tested are not answered as the whole: -1 with none, whether
// the cases come from the list of the database or from the caller.
TEST_F(LoadcaseTest, ListsNoTypesWhenALoadCaseCannotBeTested) {
    QdbFixture fixture;
    fixture.loadcase(1, control(1, text_word("Q1"), {}, true))
        .loadcase(2, control(1, text_word("Q3"), {}, true))
        .loadcase(3, control(1, text_word("Q5"), {}, true));
    const int db = open(fixture);
    QVX_DBO_LCPara by_type;
    by_type.types = {text_word("Q1"), text_word("Q3"), text_word("Q5")};
    const std::vector<int> given{3, 2, 1};
    for (const std::vector<int>* lcs : {static_cast<const std::vector<int>*>(nullptr), &given}) {
        SCOPED_TRACE(lcs ? "given cases" : "every case");
        each_read_failing(db, [&](auto failures) {
            std::vector<int> types{99};
            const int answer = qvx_dbo_listTYPE(db, types, by_type, lcs);
            if (answer == -1) {
                EXPECT_GT(failures(), 0);
                EXPECT_TRUE(types.empty());
            } else {
                EXPECT_EQ(answer, 3);
                EXPECT_THAT(types, ElementsAre(text_word("Q1"), text_word("Q3"), text_word("Q5")));
            }
        });
    }
}

// Where the selection passes a case without reading its control record, a read of that record for its type that
// fails is no type -1 among the others: the list answers -1 with none. A case with no control record at all still
// gives the type -1.
TEST_F(LoadcaseTest, ListsNoTypesWhenAControlRecordCannotBeReadForItsType) {
    QdbFixture fixture;
    fixture.loadcase(1, control(1, text_word("Q1"), {}, true))
        .loadcase(2, control(1, text_word("Q3"), {}, true))
        .loadcase(3, control(1, text_word("Q5"), {}, true));
    for (const int lc : {1, 2, 3, 7}) {
        fixture.record(102, lc, {1});
    }
    const int db = open(fixture);
    QVX_DBO_LCPara with_results;
    with_results.keyHighs = {102};
    with_results.flags = lc_flags::key_highs_suffice;
    const std::vector<int> given{3, 7, 1};
    struct Case {
        const std::vector<int>* lcs;
        std::vector<int> types;
    };
    const std::vector<Case> cases{
        {nullptr, {-1, text_word("Q1"), text_word("Q3"), text_word("Q5")}},
        {&given, {-1, text_word("Q1"), text_word("Q5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lcs ? "given cases" : "every case");
        each_read_failing(db, [&](auto failures) {
            std::vector<int> types{99};
            const int answer = qvx_dbo_listTYPE(db, types, with_results, c.lcs);
            if (answer == -1) {
                EXPECT_GT(failures(), 0);
                EXPECT_TRUE(types.empty());
            } else {
                EXPECT_EQ(answer, static_cast<int>(c.types.size()));
                EXPECT_EQ(types, c.types);
            }
        });
        each_read_failing(db, [&](auto failures) {
            std::map<int, QString> named{{99, "x"}};
            const int answer = qvx_dbo_listTYPE(db, named, with_results, c.lcs);
            if (answer == -1) {
                EXPECT_GT(failures(), 0);
                EXPECT_TRUE(named.empty());
            } else {
                EXPECT_EQ(answer, static_cast<int>(c.types.size()));
                ASSERT_EQ(named.size(), c.types.size());
                EXPECT_EQ(named.at(-1), QString());
                EXPECT_EQ(named.at(text_word("Q1")), "Q1");
            }
        });
    }
}

// The name of a type rests on the action's records and on the design code's set-up: a read among them that fails
// is no "no action" with an empty name, but a list of types that cannot be read, in both forms.
TEST_F(LoadcaseTest, ListsNoTypesWhenAnActionCannotBeReadForItsName) {
    constexpr int q = 7;  // the action table's entry of "Q", which the project does not store
    QdbFixture fixture;
    add_stored_actions(fixture);
    fixture.loadcase(1, control(1, stored_actions::q_a)).loadcase(2, control(1, stored_actions::g));
    fixture.loadcase(3, control(1, q));
    const int db = open(fixture);
    each_read_failing(db, [&](auto failures) {
        std::map<int, QString> named{{99, "x"}};
        const int answer = qvx_dbo_listTYPE(db, named, {}, nullptr);
        if (answer == -1) {
            EXPECT_GT(failures(), 0);
            EXPECT_TRUE(named.empty());
        } else {
            EXPECT_EQ(answer, 3);
            // Q is not stored: it has no action of its own and so no name.
            EXPECT_THAT(named, ElementsAre(Pair(stored_actions::g, QString("G")), Pair(q, QString()),
                                           Pair(stored_actions::q_a, QString("Q_A"))));
        }
    });
    each_read_failing(db, [&](auto failures) {
        std::vector<int> types{99};
        const int answer = qvx_dbo_listTYPE(db, types, {}, nullptr);
        if (answer == -1) {
            EXPECT_GT(failures(), 0);
            EXPECT_TRUE(types.empty());
        } else {
            EXPECT_EQ(answer, 3);
            EXPECT_THAT(types, ElementsAre(stored_actions::g, q, stored_actions::q_a));
        }
    });
}

// A control record without a single word holds no kind and no type: it is a record that cannot be read, not a
// combination of type 0, while a short record reads its missing words as 0.
TEST_F(LoadcaseTest, AnEmptyControlRecordCannotBeRead) {
    QdbFixture fixture;
    fixture.loadcase(1, control(1, 5, "dead load"));
    fixture.record(12, 2, {});
    fixture.record(12, 3, {1});
    fixture.record(102, 2, {1});
    const int db = open(fixture);
    int ityp = 99;
    structLcFacs facs;
    EXPECT_EQ(qvx_dbo_LCType(db, 2, &facs, &ityp), QString());
    EXPECT_EQ(ityp, -1);
    EXPECT_EQ(facs.count, static_cast<int>(sizeof(structLcFacs)));
    EXPECT_FALSE(qvx_dbo_testLC(db, 2, {}));
    std::vector<int> types{99};
    EXPECT_EQ(qvx_dbo_listTYPE(db, types, {}, nullptr), -1);
    EXPECT_TRUE(types.empty());
    std::map<int, QString> named{{99, "x"}};
    const std::vector<int> given{2};
    QVX_DBO_LCPara with_results;
    with_results.keyHighs = {102};
    with_results.flags = lc_flags::key_highs_suffice;
    EXPECT_EQ(qvx_dbo_listTYPE(db, named, with_results, &given), -1);
    EXPECT_TRUE(named.empty());
    std::vector<int> lcs{99};
    EXPECT_EQ(qvx_dbo_listLC(db, lcs, {}), -1);
    EXPECT_TRUE(lcs.empty());
    // One word: kind 1, type 0.
    EXPECT_TRUE(qvx_dbo_testLC(db, 3, {}));
    ityp = 99;
    qvx_dbo_LCType(db, 3, nullptr, &ityp);
    EXPECT_EQ(ityp, 0);
}

// An action's own record without a single word holds none of its factors: the load case whose factors it is to
// complete, and the type it names, cannot be read, rather than taking zeros for the factors.
TEST_F(LoadcaseTest, AnEmptyRecordOfAnActionCannotBeRead) {
    LoadcaseRecord offices = control(1, stored_actions::q_a, "offices", true);
    offices.gam2 = 1.35f;
    offices.psi0 = -99999.0f;  // not given: the action's
    QdbFixture fixture;
    add_design_code(fixture);
    fixture.record(results::records::action_key_high, results::testkit::code_word("Q_A"), {});
    fixture.loadcase(4, offices);
    const int db = open(fixture);
    structLcFacs facs;
    int ityp = 0;
    EXPECT_EQ(qvx_dbo_LCType(db, 4, &facs, &ityp), QString());
    EXPECT_EQ(ityp, -1);
    EXPECT_THAT(facs.factors, ::testing::Each(0.0f));
    std::map<int, QString> named{{99, "x"}};
    EXPECT_EQ(qvx_dbo_listTYPE(db, named, {}, nullptr), -1);
    EXPECT_TRUE(named.empty());
}

TEST_F(LoadcaseTest, SelectsByKindAndType) {
    QdbFixture fixture;
    fixture.loadcase(1, control(1, 91, "design", true))
        .loadcase(2, control(1, 92, "accidental", true))
        .loadcase(3, control(1, 91, "old writer"))
        .loadcase(4, control(5, 91, "other kind", true))
        .loadcase(5, control(2, 3, "dead load", true));
    const int db = open(fixture);
    struct Case {
        const char* name;
        int flags;
        std::vector<int> kinds;
        std::vector<int> types;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"type 91", 0, {}, {91}, {1}},
        {"not type 91", lc_flags::reject_types, {}, {91}, {2, 5}},
        {"kind 1", 0, {1}, {}, {1, 2, 3}},
        {"not kind 1", lc_flags::reject_kinds, {1}, {}, {4, 5}},
        {"combinations", lc_flags::only_combinations, {}, {}, {1, 2}},
        {"no combinations", lc_flags::no_combinations, {}, {}, {4, 5}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QVX_DBO_LCPara para;
        para.flags = row.flags;
        para.kinds = row.kinds;
        para.types = row.types;
        EXPECT_EQ(listed(db, para), row.expected);
    }
}

TEST_F(LoadcaseTest, SelectsByTitle) {
    QdbFixture fixture;
    fixture.loadcase(1, control(1, 1, "Dead load")).loadcase(2, control(1, 1, "dead"));
    fixture.loadcase(3, control(2, 1, "Max-My beams")).loadcase(4, control(2, 1, "all beams"));
    fixture.record(210, 3, {1});
    const int db = open(fixture);
    QVX_DBO_LCPara para;
    para.titles = {"dead"};
    EXPECT_THAT(listed(db, para), ElementsAre(1, 2));
    para.flags = lc_flags::exact_titles;
    EXPECT_THAT(listed(db, para), ElementsAre(2));

    QVX_DBO_LCPara components;
    components.flags = lc_flags::superposition_component;
    EXPECT_THAT(listed(db, components), ElementsAre(1, 2, 3));  // kinds other than 2 need no component
    components.keyHighs = {210};
    EXPECT_TRUE(listed(db, components).empty());  // "MY" is no component of the quads
}

TEST_F(LoadcaseTest, SelectsByLoads) {
    LoadcaseRecord dead = control(1, 1);
    dead.facz = -1.0f;
    QdbFixture fixture;
    fixture.loadcase(1, control(1, 1)).loadcase(2, control(1, 1)).loadcase(3, dead).loadcase(4, control(1, 1));
    fixture.loadcase(5, control(1, 70));
    fixture.record(12, 2, RecordBuilder(6).integer(0, 110).record());           // a load behind the control record
    fixture.record(101, 4, {1, 1200});                                          // a beam load, no imperfection
    fixture.record(101, 5, {0, 0}).record(101, 5, {1, 2051});                   // an imperfection
    const int db = open(fixture);
    QVX_DBO_LCPara para;
    para.flags = lc_flags::with_loads;
    EXPECT_THAT(listed(db, para), ElementsAre(2, 3, 4, 5));
    para.flags = lc_flags::only_imperfection_loads;
    EXPECT_THAT(listed(db, para), ElementsAre(5));
    para.flags = lc_flags::no_dead_load;
    EXPECT_THAT(listed(db, para), ElementsAre(1, 2, 4, 5));
}

TEST_F(LoadcaseTest, TitlesFallBackToTheNumberedTitle) {
    QdbFixture fixture;
    fixture.loadcase(1, control(1, 1, "Wind from west"));
    fixture.record(12, 2, words_of(control(1, 1, "cut"), 120));
    fixture.loadcase(3, control(1, 1, "   "));
    const int db = open(fixture);
    EXPECT_EQ(qvx_dbo_getLCTitle(db, 1, 1), "Wind from west");
    EXPECT_EQ(qvx_dbo_getLCTitle(db, 2, 1), "Load case 2");
    EXPECT_EQ(qvx_dbo_getLCTitle(db, 3, 0), "Lastfall 3");
    EXPECT_EQ(qvx_dbo_getLCTitle(db, 9, 1), "Load case 9");
    EXPECT_EQ(qvx_dbo_getLCNumAndTitle(db, 1, 1), "1: Wind from west");

    LoadcaseRecord full = control(1, 1, std::string(68, 'x'));
    EXPECT_EQ(qvx_dbo_getLCTitleOld(full, 188), QString(68, 'x'));  // a full title has no terminator
    EXPECT_EQ(qvx_dbo_getLCTitleOld(full, 130), QString(8, 'x'));
    EXPECT_EQ(qvx_dbo_getLCTitleOld(full, 123), "");
}

TEST_F(LoadcaseTest, ProgramNamesOfOldAndNewRecords) {
    const LoadcaseRecord named = control(1, 1, {}, true);
    EXPECT_EQ(qvx_dbo_ProgNameLC(named, 188), "QVXSOLVE 2026           ");
    EXPECT_EQ(qvx_dbo_ProgNameLC(named, 119), " ");
    LoadcaseRecord old = control(1, 1);
    old.name[0] = 1;
    EXPECT_EQ(qvx_dbo_ProgNameLC(old, 188), QString(QChar(1)));
}

TEST_F(LoadcaseTest, TypeTextsOfPackedTypesAndLoadCaseTypes) {
    QString text = "unset";
    EXPECT_EQ(qvx_dbo_LCLcTypeName(70, &text, 1), "IMP");
    EXPECT_EQ(text, "Imperfection");
    EXPECT_EQ(qvx_dbo_LCLcTypeName(71, &text, 1), "");
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(qvx_dbo_LCTypeText(-1, 188, 0x2000000, text_word("wi")), "WI");
    EXPECT_EQ(qvx_dbo_LCTypeText(-1, 100, 0x2000000, 70), "IMP");
}

TEST_F(LoadcaseTest, ListsTheDistinctTypes) {
    QdbFixture fixture;
    fixture.loadcase(1, control(1, text_word("Q3"), {}, true))
        .loadcase(2, control(1, text_word("Q1"), {}, true))
        .loadcase(3, control(1, text_word("Q3"), {}, true));
    const int db = open(fixture);
    std::vector<int> types;
    EXPECT_EQ(qvx_dbo_listTYPE(db, types, {}, nullptr), 2);
    EXPECT_THAT(types, ElementsAre(text_word("Q1"), text_word("Q3")));
    std::map<int, QString> named;
    const std::vector<int> some{3, 8};
    EXPECT_EQ(qvx_dbo_listTYPE(db, named, {}, &some), 1);
    EXPECT_THAT(named, ElementsAre(Pair(text_word("Q3"), QString("Q3"))));

    structLcFacs facs;
    facs.factors[0] = 5.0f;
    int ityp = 0;
    EXPECT_EQ(qvx_dbo_LCType(db, 8, &facs, &ityp), "");
    EXPECT_EQ(ityp, -1);
    EXPECT_EQ(facs.count, 32);
    EXPECT_EQ(facs.factors[0], 0.0f);
    EXPECT_EQ(qvx_dbo_LCType(db, 2, nullptr, &ityp), "Q1");
    EXPECT_EQ(ityp, text_word("Q1"));
}

TEST_F(LoadcaseTest, ActionNamesComeFromTheDesignCode) {
    DesignCodeRecord design{};
    design.country = 44;
    design.identifier_code = -1;
    results::records::ActionRecord standard{};
    standard.code = text_word("STD");
    QdbFixture fixture;
    fixture.design_record(design).listed_action(standard);
    fixture.action("Q_A", results::testkit::action_record("Q_A", {1.5f, 0.0f, 0.7f, 0.5f, 0.3f, 0.0f, 1.0f}));
    const int db = open(fixture);
    int action = 0;
    QString text = "unset";
    EXPECT_EQ(qvx_dbo_LCTypeName(db, text_word("Q_A"), &action, &text), "Q_A");
    EXPECT_EQ(action, text_word("Q"));
    EXPECT_TRUE(text.isNull());
    // An action the project does not store has no name of its own.
    EXPECT_EQ(qvx_dbo_LCTypeName(db, text_word("Q_B"), &action, nullptr), "");
    EXPECT_EQ(action, 0);
    EXPECT_EQ(q::databases().current(), 0);  // the context goes back to the database before
}

TEST_F(LoadcaseTest, CombinationFactorsAsManyAsTheCountHolds) {
    LoadcaseRecord traffic = control(1, 3, "traffic", true);
    traffic.gam2 = 1.35f;
    traffic.psi0 = 0.7f;
    traffic.psi2 = 0.3f;
    QdbFixture fixture;
    fixture.loadcase(4, traffic);
    const int db = open(fixture);
    structLcFacs all;
    std::fill(std::begin(all.factors), std::end(all.factors), 9.0f);
    qvx_dbo_LCType(db, 4, &all, nullptr);
    EXPECT_EQ(all.factors[1], 1.35f);
    EXPECT_EQ(all.factors[2], 0.7f);
    EXPECT_EQ(all.factors[4], 0.3f);
    structLcFacs two;
    two.count = 12;
    std::fill(std::begin(two.factors), std::end(two.factors), 9.0f);
    qvx_dbo_LCType(db, 4, &two, nullptr);
    EXPECT_THAT(two.factors, ElementsAre(all.factors[0], 1.35f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(LoadcaseTest, FactorsThatCannotBeReadAreAnsweredAsACaseThatCannotBeRead) {
    // One read failing at each point in turn: a type answered as read comes with the stored factors, never with
    // the zeros of a load case without a record.
    LoadcaseRecord traffic = control(1, text_word("Q1"), "traffic", true);
    traffic.gam2 = 1.35f;
    traffic.psi0 = 0.7f;
    QdbFixture fixture;
    fixture.loadcase(4, traffic);
    const int db = open(fixture);
    int ityp_stored = 0;
    const QString name = qvx_dbo_LCType(db, 4, nullptr, &ityp_stored);
    ASSERT_FALSE(name.isEmpty());
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 20);
        structLcFacs facs;
        int ityp = 0;
        QString answer;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(db),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            answer = qvx_dbo_LCType(db, 4, &facs, &ityp);
            failures = faults.failures();
        }
        if (answer.isEmpty()) {
            EXPECT_EQ(ityp, -1);
            EXPECT_THAT(facs.factors, ::testing::Each(0.0f));
        } else {
            EXPECT_EQ(answer, name);
            EXPECT_EQ(ityp, ityp_stored);
            EXPECT_EQ(facs.factors[1], 1.35f);
            EXPECT_EQ(facs.factors[2], 0.7f);
        }
        if (failures == 0) {
            EXPECT_EQ(answer, name);
            break;
        }
    }
}

// Factors a load case leaves to its action come from the action's own record: where that cannot be read, the case
// is answered as one that cannot be read, never with the action table's factors in their place.
TEST_F(LoadcaseTest, FactorsLeftToAnActionThatCannotBeReadAreAnsweredAsACaseThatCannotBeRead) {
    LoadcaseRecord offices = control(1, stored_actions::q_a, "offices", true);
    offices.gam2 = 1.35f;
    offices.psi0 = -99999.0f;  // not given: the action's
    QdbFixture fixture;
    add_design_code(fixture);
    // The table's "Q_A" has psi0 0.7.
    fixture.action("Q_A", results::testkit::action_record("Q_A", {1.5f, 0.0f, 0.65f, 0.5f, 0.3f, 0.0f, 1.0f}));
    fixture.loadcase(4, offices);
    const int db = open(fixture);
    each_read_failing(db, [&](auto failures) {
        structLcFacs facs;
        int ityp = 0;
        const QString answer = qvx_dbo_LCType(db, 4, &facs, &ityp);
        if (answer.isEmpty()) {
            EXPECT_GT(failures(), 0);
            EXPECT_EQ(ityp, -1);
            EXPECT_THAT(facs.factors, ::testing::Each(0.0f));
            return;
        }
        EXPECT_EQ(answer, "Q_A");
        EXPECT_EQ(facs.factors[1], 1.35f);
        EXPECT_EQ(facs.factors[2], 0.65f);
    });
}

// The type text rests on the action's records as the factors do: a read among them that fails answers the case as
// one that cannot be read, never as a type without an action, whether or not the factors are asked.
TEST_F(LoadcaseTest, ATypeWhoseActionCannotBeReadIsAnsweredAsACaseThatCannotBeRead) {
    LoadcaseRecord offices = control(1, stored_actions::q_a, "offices", true);
    for (float* factor : {&offices.gam1, &offices.gam2, &offices.psi0, &offices.psi1, &offices.psi2}) {
        *factor = 0.5f;  // all given: the factors need no action
    }
    QdbFixture fixture;
    add_stored_actions(fixture);
    fixture.loadcase(4, offices);
    const int db = open(fixture);
    for (const bool with_factors : {false, true}) {
        SCOPED_TRACE(with_factors ? "with factors" : "without factors");
        each_read_failing(db, [&](auto failures) {
            structLcFacs facs;
            int ityp = 0;
            const QString answer = qvx_dbo_LCType(db, 4, with_factors ? &facs : nullptr, &ityp);
            if (answer.isEmpty()) {
                EXPECT_GT(failures(), 0);
                EXPECT_EQ(ityp, -1);
                return;
            }
            EXPECT_EQ(answer, "Q_A");
            EXPECT_EQ(ityp, stored_actions::q_a);
        });
    }
}

// A results file open for reading while the program that wrote it defines its actions anew: the factors that
// a load case leaves to its action follow the file, not what the first lookup of the action found.
TEST_F(LoadcaseTest, FactorsLeftToAnActionFollowAnotherProgramsChangeOfTheAction) {
    LoadcaseRecord offices = control(1, stored_actions::q_a, "offices", true);
    offices.psi0 = -99999.0f;  // not given: the action's
    QdbFixture fixture;
    add_design_code(fixture);
    fixture.action("Q_A", results::testkit::action_record("Q_A", {1.5f, 0.0f, 0.65f, 0.5f, 0.3f, 0.0f, 1.0f}));
    fixture.loadcase(4, offices);
    const auto path = next_path();
    fixture.write(path);
    const auto opened = q::databases().open(path, q::Access::read_only);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int db = std::get<int>(opened);
    qvx_dlib_ini_switch(db);  // the design library works on it from now on
    const auto psi0 = [&] {
        structLcFacs facs;
        qvx_dbo_LCType(db, 4, &facs, nullptr);
        return facs.factors[2];
    };
    EXPECT_EQ(psi0(), 0.65f);
    run_sql(path, "DELETE FROM qdb_record WHERE key_high = 14 AND key_low = " + std::to_string(text_word("Q_A")));
    EXPECT_EQ(psi0(), 0.7f) << "the table's, as the action is no longer stored";
}

}  // namespace
}  // namespace qvx::dbo::test
