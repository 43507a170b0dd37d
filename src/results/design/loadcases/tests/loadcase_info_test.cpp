// A load case's control record read back: packed factors, the action's factors for those not given, load
// factors, the defining program; and the factor products, names and texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <variant>

#include <qvx/q/testkit/faults.h>

#include "action_fixture.h"
#include "qvx/d/factor_packing.h"
#include "qvx/d/factor_selection.h"
#include "qvx/d/loadcase_exports.h"
#include "qvx/d/loadcase_info.h"

namespace qvx::d {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

// Stores control records under key 12 and the load case number, and reads their seven factors back
// through QDB_LF_INFO_PSI. In the array psi0, psi1 and psi2 stand at indexes 2, 3 and 4.
class LoadcaseInfo : public test::ActionTest {
  protected:
    void store_loadcase(int number, const LoadcaseRecord& record) {
        put(12, number, q::testkit::record_of(record));
    }
    std::array<float, 7> psi_of(int loadcase) {
        std::array<float, 7> psi{};
        QDB_LF_INFO_PSI(loadcase, psi);
        return psi;
    }
};

TEST_F(LoadcaseInfo, UnpacksTheFactorPairsAndFillsInTheActionsFactors) {
    use_code(0, 44);
    list_standard_entry();
    LoadcaseRecord record{};
    record.kind = 1;
    record.ityp = 7;
    record.gam1 = 1.35f;
    record.gam2 = 1.0f;
    record.psi0 = 0.6f;
    // Holds two factors: 0.5 + 0.0001 * 0.8. The first comes back at index 3, the second at index
    // 5.
    record.psi1 = 0.50008f;
    record.psi2 = -99999.0f;
    store_loadcase(1, record);
    // psi2 is the action's; gamma-a, packed as 0 with gamma-u, is the action's too.
    EXPECT_THAT(psi_of(1), ElementsAre(FloatNear(1.35f, 1e-6), 1.0f, 0.6f, FloatNear(0.5f, 1e-6), FloatNear(0.3f, 1e-6),
                                       FloatNear(0.8f, 1e-6), 1.0f));

    // Only the kind changes, and all seven factors are expected as 0, even those the record gives.
    record.kind = 3;
    store_loadcase(2, record);
    EXPECT_THAT(psi_of(2), ElementsAre(0, 0, 0, 0, 0, 0, 0));

    record.kind = 7;
    record.ityp = 0;
    // A packed -1 means that both factors of the pair are not given. With ityp 0 there is no
    // action to supply them, so the marker -99999 stays at indexes 0 and 6.
    record.gam1 = -1.0f;
    store_loadcase(3, record);
    const auto kept = psi_of(3);
    EXPECT_FLOAT_EQ(kept[0], -99999.0f);
    EXPECT_FLOAT_EQ(kept[6], -99999.0f);
}

TEST_F(LoadcaseInfo, MultipliesTheDeadLoadFactorsByTheLoadFactor) {
    use_code(0, 44);
    LoadcaseRecord record{};
    // The load factor is not set here and is answered as 1, so the last value is 1 * -1 = -1.
    record.facz = -1.0f;
    store_loadcase(1, record);
    record.fact = 2.0f;
    // With the load factor 2 the last value is 2 * -0.5 = -1, the same as for load case 1, while
    // the first becomes 2.
    record.facz = -0.5f;
    store_loadcase(2, record);
    std::array<float, 4> factors{};
    QDB_LF_INFO_FAK(1, factors);
    EXPECT_THAT(factors, ElementsAre(1, 0, 0, -1));
    QDB_LF_INFO_FAK(2, factors);
    EXPECT_THAT(factors, ElementsAre(2, 0, 0, -1));
}

TEST_F(LoadcaseInfo, GivesTheDefaultsWithoutARecordOrWithAShortOne) {
    use_code(0, 44);
    std::array<char, 12> title{};
    std::array<char, 4> code{};
    QDB_LF_INFO_BEZ(9, title, code);
    // The span form fills the whole buffer with blanks and writes no terminator: 9 letters and 3
    // blanks.
    EXPECT_EQ(std::string(title.data(), title.size()), "UNDEFINED   ");
    EXPECT_EQ(std::string(code.data(), code.size()), "NONE");
    // plc starts at 5 so that the expected 0 can only come from the call.
    int kind = 0, ityp = 0, theo = 0, plc = 5;
    QDB_LF_INFO_KIND(9, kind, ityp, theo, plc);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(plc, 0);
    std::array<char, 8> creator{};
    int number = 0;
    QDB_LF_INFO_CREATOR(9, creator, number);
    EXPECT_EQ(std::string(creator.data(), creator.size()), "NONE    ");
    EXPECT_EQ(number, -1);

    // A truncated record: what it holds, its missing words read 0.
    put(12, 4, {1, 7, 0, 3, 4});
    std::array<int, 2> stages{};
    QDB_LF_INFO_IBA(4, stages);
    EXPECT_THAT(stages, ElementsAre(3, 4));
    QDB_LF_INFO_BEZ(4, title, code);
    // The code follows from the second word, 7, which LT_ENUM_TYP also names Q. The title is blank
    // and not UNDEFINED because a record does exist.
    EXPECT_EQ(std::string(code.data(), code.size()), "Q   ");
    EXPECT_EQ(std::string(title.data(), title.size()), std::string(12, ' '));
}

// A control record without a single word holds no kind, no action and no factors: read as zeros it would be a
// load case of kind 0 without an action, titled with blanks.
TEST_F(LoadcaseInfo, AControlRecordWithoutASingleWordCannotBeRead) {
    use_code(0, 44);
    put(12, 6, {});
    put(12, 6, {201, 0, 0, 0});  // a load behind it
    int kind = 0, ityp = 0, theo = 0, plc = 5;
    qvx_dlib_lf_info_kind(6, &kind, &ityp, &theo, &plc);
    EXPECT_THAT((std::array{kind, ityp, theo, plc}), ElementsAre(-1, -1, -1, 0));
    std::array<char, 12> title{};
    char code[5] = {};
    qvx_dlib_lf_info_bez(6, title.data(), static_cast<int>(title.size()), code);
    // The C form keeps the last of the 12 characters for the terminating zero, so one blank fewer
    // follows than in the span form.
    EXPECT_STREQ(title.data(), "UNDEFINED  ");
    EXPECT_STREQ(code, "NONE");
    std::array<char, 8> creator{};
    int number = 0;
    qvx_dlib_lf_info_creator(6, creator.data(), static_cast<int>(creator.size()), &number);
    EXPECT_STREQ(creator.data(), "NONE   ");
    EXPECT_EQ(number, -1);
    std::array<float, 4> factors{};
    int failure = 0;
    // The caller names just the outputs it wants. A failure above 3 reports that the record could
    // not be read, and the factors stay 0.
    QDB_LF_INFO(6, {.factors = factors, .failure = &failure});
    EXPECT_GT(failure, 3);
    EXPECT_THAT(factors, testing::Each(0.0f));
}

TEST_F(LoadcaseInfo, NamesTheOlderCreatorWithItsVersion) {
    use_code(0, 44);
    LoadcaseRecord record{};
    // 2312 is shown as 2.30-12: 23 gives 2.30, and the last two digits follow the dash.
    record.iba[0] = 2312;
    // The zero fourth byte is the highest byte of the word in little-endian order, which keeps the
    // word below 2^24.
    std::memcpy(record.name, "ABC\0", 4);  // an older name: its first word is below 2^24
    // This word comes back as the creator's number.
    record.name[7] = 17;
    store_loadcase(1, record);
    std::array<char, 20> creator{};
    int number = 0;
    QDB_LF_INFO_CREATOR(1, creator, number);
    EXPECT_EQ(std::string(creator.data(), creator.size()), "ABC  2.30-12        ");
    EXPECT_EQ(number, 17);
}

TEST_F(LoadcaseInfo, BlanksALongOlderCreatorNameBehindItsVersion) {
    use_code(0, 44);
    LoadcaseRecord record{};
    record.iba[0] = 2312;
    // An older name "ABC" (its first word below 2^24) with text left behind it in the name words.
    std::memcpy(record.name, "ABC\0            QRSTUVWXYZ012345", 32);
    store_loadcase(1, record);
    // At 40 characters the buffer is longer than the 32 bytes of the name, so any leftover text
    // would show. The name and version take 12 characters, and the other 28 must be blank.
    std::array<char, 40> creator{};
    int number = 0;
    QDB_LF_INFO_CREATOR(1, creator, number);
    EXPECT_EQ(std::string(creator.data(), creator.size()), "ABC  2.30-12" + std::string(28, ' '));
}

TEST_F(LoadcaseInfo, NamesActionCodes) {
    EXPECT_EQ(LT_ENUM_TYP(7), "Q   ");
    EXPECT_EQ(LT_ENUM_TYP(0), "    ");
    // The argument may be a number or the code's own characters packed in a word; both 50 and the
    // word Q_A give the same four blank-filled characters.
    EXPECT_EQ(LT_ENUM_TYP(chars_word("Q_A")), "Q_A ");
    EXPECT_EQ(qvx_dlib_lt_enum_typ(50), "Q_A ");
}

TEST_F(LoadcaseInfo, AControlRecordThatCannotBeReadFromTheWorkDatabaseIsNotTakenFromTheCurrentOne) {
    // The work database's record stands over the current database's; one read failing in the work database at
    // each point in turn answers that record or a failed read, never the other database's factors.
    LoadcaseRecord own{};
    own.kind = 7;
    own.psi0 = 0.6f;
    store_loadcase(5, own);
    const auto opened = q::databases().open(folder_ / "project.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int project = std::get<int>(opened);
    LoadcaseRecord other = own;
    // A different psi0 shows which database answered: 0.6 is from the work database, 0.3 from the
    // project.
    other.psi0 = 0.3f;
    const q::Record stored[] = {q::testkit::record_of(other)};
    q::databases().find(project)->replace({12, 5}, stored);
    // Makes the project the current database, while the first record stays in the work database.
    ASSERT_TRUE(q::databases().use(project));
    // Each round lets one more read succeed before the single failure. The loop has no condition
    // of its own: it ends once a round meets no failure, and the assertion below bounds it at ten
    // rounds.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 10);
        std::array<float, 7> psi{};
        int failure = 0;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(q::databases().work(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            QDB_LF_INFO(5, {.psi = psi, .failure = &failure});
            // The count must be taken inside the block, as the fault object is gone after it.
            failures = faults.failures();
        }
        // An injected failure need not fail the call; the call may still succeed, but then only
        // with the work database's 0.6. A failed call must leave the factors at 0.
        if (failure == 0) {
            EXPECT_FLOAT_EQ(psi[2], 0.6f);
        } else {
            EXPECT_GT(failure, 3);
            EXPECT_THAT(psi, testing::Each(0.0f));
        }
        // No failure was met, so the call needed no more reads than were let through, and each of
        // its reads has been failed once in the earlier rounds.
        if (failures == 0) {
            EXPECT_EQ(failure, 0);
            break;
        }
    }
    // Goes back to database 0 before the project is closed, so that the closed one is not left as
    // current.
    ASSERT_TRUE(q::databases().use(0));
    q::databases().close(project);
}

TEST(FactorPacking, KeepsTwoFactorsInOneWord) {
    struct Case {
        float a, b;
    };
    for (const Case c : {Case{1.35f, 1.0f}, Case{0.7f, 0.0f}, Case{0.5f, 0.8f}, Case{1.5f, 4.996f}}) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        float packed = 0;
        INIT_QDB_LFPSI_COMB(c.a, c.b, packed);
        // For 1.35 and 1.0 the word is 1.3501.
        EXPECT_NEAR(packed, c.a + 0.0001f * c.b, 1e-6);
        float a = 0, b = 0;
        INIT_QDB_LFPSI_SPLIT(a, b, packed);
        EXPECT_NEAR(a, c.a, 1e-6);
        // The second factor is much coarser than the first: floats between 1 and 2 lie about
        // 1.2e-7 apart, which becomes about 0.0012 once multiplied by 10000.
        EXPECT_NEAR(b, c.b, 0.002 + 1e-6);
    }
    float a = 1, b = 1;
    // Both variables start at 1, so the zeros show that the split writes them for this small value
    // too.
    INIT_QDB_LFPSI_SPLIT(a, b, 0.005f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_FLOAT_EQ(unpack_factors(-1.0f).first, factor_not_given);
}

class FactorSelection : public test::ActionTest {};

TEST_F(FactorSelection, MultipliesTheSelectedFactors) {
    combination_state().kfi = 1.1f;
    const std::array<float, 7> factors{1.35f, 1.0f, 0.7f, 0.5f, 0.3f, 0.8f, 1.0f};
    // Selector 129 is 128 + 1 and multiplies a load factor by psi0. The sign of the second
    // argument picks the load factor: -2 takes 1.0 and gives 0.7, 2 takes 1.35 and gives 0.945.
    EXPECT_FLOAT_EQ(QDB_LF_FAKT(129, -2, factors), 0.7f);
    EXPECT_FLOAT_EQ(QDB_LF_FAKT(129, 2, factors), 0.945f);
    // Adding 256 brings in kfi from the combination state: 1.5 * 1.1 = 1.65.
    EXPECT_FLOAT_EQ(QDB_LF_FAKT(16 + 256, 1, std::array<float, 7>{1.5f, 0, 0, 0, 0, 0, 1}), 1.65f);
    // With a first factor of 0 the last argument, 3, is used in its place.
    EXPECT_FLOAT_EQ(QDB_LF_FAKT(128, 1, std::array<float, 7>{0, 1, 1, 1, 1, 1, 1}, 3.0f), 3.0f);
    ActionRecord action{};
    action.gamma_u = 1.35f;
    action.gamma_f = 1.0f;
    action.psi0 = 0.7f;
    float unfavourable = 0, favourable = 0;
    // kfi enters the unfavourable product only: 0.7 * 1.35 * 1.1 = 1.0395, against 0.7 * 1.0 for
    // the favourable one.
    QDB_LF_FAKT2(129 + 256, unfavourable, favourable, action);
    EXPECT_FLOAT_EQ(unfavourable, 0.7f * 1.35f * 1.1f);
    EXPECT_FLOAT_EQ(favourable, 0.7f);
}

TEST_F(FactorSelection, NamesSelectorsByTheFactorsInUse) {
    struct Case {
        const char* name;
        int flags;
        int selector;
    };
    // The same name gives different selectors by the flags: "psi " is 129 with 1 and 16 set, but
    // -129 when 16 is missing. An unknown name such as ABCD gives 0.
    const Case cases[] = {{"psi ", 1 + 16, 129}, {"psi ", 1, -129},   {"XSIU", 16 + 512, 528}, {"KFG1", 2 + 16 + 256, 386},
                          {"ABCD", 0, 0},        {"GAMA", 16, 64},    {"PS1S", 8, 8},          {"P1SU", 8 + 16, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are shared state that the name lookup reads, so they must be set before each
        // call.
        combination_state().flags = c.flags;
        EXPECT_EQ(QDB_LF_FAKT_ENUM(chars_word(c.name)), c.selector);
    }
}

TEST_F(FactorSelection, WritesTheFactorNamesJoinedByAMiddleDot) {
    use_code(0, 44);
    std::array<char, 20> text{};
    QDB_LF_FAKT_TXT(129, text);
    // The middle dot takes two bytes in UTF-8, so the text fills 10 of the 20 bytes and 10 blanks
    // follow.
    EXPECT_EQ(std::string(text.data(), text.size()), "gam\xC2\xB7psi-0          ");
    // The buffer still holds the previous text, so the blanks show that selector 0 clears all of
    // it.
    QDB_LF_FAKT_TXT(0, text);
    EXPECT_EQ(std::string(text.data(), text.size()), std::string(20, ' '));
    QDB_LF_FAKT_TXT(1024, text);
    EXPECT_EQ(std::string(text.data(), 7), "unknown");
}

}  // namespace
}  // namespace qvx::d
