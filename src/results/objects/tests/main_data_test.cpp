/*
 * Writes small result files through a fixture, opens them by index and compares the main data
 * reader's answers with worked values. Most tests store one system record of 88 words under key
 * (10, 0); others store version or design records, or nothing, to show which defaults apply. A
 * test obtains the reader from a handle that the fixture class keeps, so the reference stays
 * usable until the next handle replaces it. The last two tests change the stored record under an
 * open handle or make single reads fail, and check what the reader gives afterwards.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/program.h>
#include <qvx/q/testkit/faults.h>

#include "dbo_test_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// A system record of 88 words: kind, axis code, box (minimum x, y, z, maximum x, y, z).
Record system_record(int kind, int axis, std::array<float, 6> box, int nodes = 0, int bound = 0, int groups = 0,
                     int dofs = 0) {
    // Starting from zeros means that a word the caller doesn't set reads as 0, the default of the
    // last four parameters; words 12 to 87 are zero in every record made here.
    Record words(88, 0);
    words[0] = kind;
    words[1] = axis;
    words[2] = nodes;
    words[3] = bound;
    words[4] = groups;
    words[5] = dofs;
    for (std::size_t i = 0; i < box.size(); ++i) {
        // The box takes words 6 to 11, so the maximum z, box[5], goes to word 11.
        words[6 + i] = real_word(box[i]);
    }
    return words;
}

class MainData : public DboTest {
  protected:
    // The new handle is built before the assignment destroys the previous one. A reference from an
    // earlier call must not be used after the next call, which is why each loop below takes a new
    // one per case.
    QVX_DBO_ElemMain& main_of(const QdbFixture& fixture) {
        db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        return *db->getElemMain();
    }
    // Keeps the handle alive after main_of returns, and gives the tests access to the handle's own
    // answers, its index and update().
    std::unique_ptr<QVX_DBO_Qdb> db;
};

TEST_F(MainData, KindOfSystemAndAxisOrder) {
    struct Case {
        int kind;
        int axis;
        std::array<float, 6> box;
        int iprob, group, subtype, axisCode;
        std::array<int, 3> order;
    };
    // The stored kind loses its sign and thousands: -1325 gives 325, then group 325 / 10 = 32 and
    // subtype 325 % 10 = 5. Stored axis codes 1, 2 and -1 are returned as they are. With a stored
    // 0 the code depends on the kind: 3 for kind 0, -3 for kind 4 and 2 for kind 10. An unknown
    // code 9 with kind 0 also gives 3, but the cube keeps the order {1, 2, 3} where the flat box
    // gives {3, 1, 2}.
    const Case cases[] = {
        {-1325, 1, {0, 0, 0, 1, 1, 1}, 325, 32, 5, 1, {1, 2, 3}},
        {13, 2, {0, 0, 0, 1, 1, 1}, 13, 1, 3, 2, {2, 1, -3}},
        {0, 0, {0, 0, 0, 10, 10, 2}, 0, 0, 0, 3, {3, 1, 2}},
        {0, -1, {0, 0, 0, 10, 10, 2}, 0, 0, 0, -1, {0, 1, 2}},
        {4, 0, {0, 0, 0, 10, 10, 2}, 4, 0, 4, -3, {3, 1, 2}},
        {10, 0, {0, 0, 0, 1, 1, 1}, 10, 1, 0, 2, {2, 1, -3}},
        {0, 9, {0, 0, 0, 1, 1, 1}, 0, 0, 0, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Kind 0 occurs three times, so the axis code is mixed in to tell the cases apart: kind 13
        // with axis 2 is traced as 132, kind 0 with axis -1 as -1.
        SCOPED_TRACE(c.kind * 10 + c.axis);
        QdbFixture fixture;
        fixture.record(10, 0, system_record(c.kind, c.axis, c.box));
        QVX_DBO_ElemMain& main = main_of(fixture);
        EXPECT_EQ(main.getIprob(), c.iprob);
        // The handle answers for the kind of system too and must agree with the reader.
        EXPECT_EQ(db->getIprob(), c.iprob);
        EXPECT_EQ(main.problemGroup(), c.group);
        EXPECT_EQ(main.problemSubtype(), c.subtype);
        EXPECT_EQ(main.axisCode(), c.axisCode);
        EXPECT_EQ(main.axisOrder(), c.order);
    }
}

TEST_F(MainData, BoxOfTheModel) {
    struct Case {
        std::optional<std::array<float, 6>> stored;
        std::array<float, 6> box;
        float extent;
    };
    // An all-zero box becomes a cube of side 40. In the second case the x limits 4 and -1 are
    // exchanged and the minimum z of 3e10 is replaced by 0, which leaves sides of 5, 2 and 1; the
    // extent is the longest, 5. Without a record the box is flat in x and the extent is 2.
    const Case cases[] = {
        {std::array<float, 6>{0, 0, 0, 0, 0, 0}, {0, 0, 0, 40, 40, 40}, 40},
        {std::array<float, 6>{4, 0, 3e10F, -1, 2, 1}, {-1, 0, 0, 4, 2, 1}, 5},
        {std::nullopt, {0, -1, -1, 0, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        QdbFixture fixture;
        // A missing record and a record with a zero box are different cases, so nothing at all is
        // written for the empty optional.
        if (c.stored) {
            fixture.record(10, 0, system_record(0, 3, *c.stored));
        }
        QVX_DBO_ElemMain& main = main_of(fixture);
        EXPECT_THAT(main.box(), ElementsAreArray(c.box));
        EXPECT_FLOAT_EQ(main.extent(), c.extent);
    }
}

TEST_F(MainData, MasksCountsAndGroups) {
    struct Case {
        int kind;
        int dofs;
        int translations, rotations;
    };
    // Translations use bits 1, 2 and 4, rotations bits 8 to 64. A dofs word of 0 leaves the masks
    // to the kind: kind 20 gives 4 and 8 + 16 = 24. A dofs word other than 0 decides instead: 0x0F
    // splits into 7 and 8 although kind 0 alone would give 7 and 120. Kinds 8 and 19 have neither.
    for (const Case& c : {Case{0, 0, 7, 120}, Case{10, 0, 3, 32}, Case{20, 0, 4, 24}, Case{0, 0x0F, 7, 8},
                          Case{8, 0, 0, 0}, Case{19, 0, 0, 0}}) {
        QdbFixture fixture;
        fixture.record(10, 0, system_record(c.kind, 3, {0, 0, 0, 1, 1, 1}, 5, 17, 0, c.dofs));
        QVX_DBO_ElemMain& main = main_of(fixture);
        EXPECT_EQ(main.translationMask(), c.translations);
        EXPECT_EQ(main.rotationMask(), c.rotations);
        EXPECT_EQ(main.nodeCount(), 5);
        EXPECT_EQ(main.nodeNumberBound(), 17);
        // The group word is returned as stored, while the divisor made from it falls back to 1000
        // when the word is 0.
        EXPECT_EQ(main.groupWord(), 0);
        EXPECT_EQ(main.groupDivisor(), 1000);
    }
    // The other side of that rule: a group word of 100 is itself the divisor.
    QdbFixture fixture;
    fixture.record(10, 0, system_record(0, 3, {0, 0, 0, 1, 1, 1}, 0, 0, 100));
    EXPECT_EQ(main_of(fixture).groupDivisor(), 100);
}

TEST_F(MainData, ReleaseAndLanguageOfTheWriter) {
    // The release number of the running program is what the reader must give when the version
    // record is too short to hold one.
    const int own = q::program_number(q::program_value::version);
    struct Case {
        std::size_t words;
        int langua, release, second;
    };
    // Each length drops one more value: 17 words lose the second number, which becomes 0, 16 also
    // lose the release, and 5 lose the language as well.
    for (const Case& c : {Case{18, 1, 2512, 3}, Case{17, 1, 2512, 0}, Case{16, 1, own, 0}, Case{5, 0, own, 0}}) {
        SCOPED_TRACE(c.words);
        Record version(c.words, 0);
        version[0] = 2;
        // The guards keep the writes inside the record, since word 5 exists only from six words
        // on, word 16 from 17 and word 17 from 18.
        if (c.words > 5) {
            version[5] = 1;
        }
        if (c.words > 16) {
            version[16] = 2512;
        }
        if (c.words > 17) {
            version[17] = 3;
        }
        QdbFixture fixture;
        // All three records share key (0, 99), and only the one starting with 2 counts. The other
        // two carry 9 in word 5, so a reader that took the wrong record would report language 9.
        fixture.record(0, 99, {0, 5, 0, 0, 0, 9}).record(0, 99, {3, 1, 0, 0, 0, 9}).record(0, 99, version);
        QVX_DBO_ElemMain& main = main_of(fixture);
        // Starting at -1 shows that the call writes the second number even where the expected
        // value is 0.
        int second = -1;
        EXPECT_EQ(main.getRel_vers(&second), c.release);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(main.getLangua(), c.langua);
    }
}

TEST_F(MainData, ADatabaseWithoutRecordsKeepsTheDefaultsAndCountsAsRead) {
    QVX_DBO_ElemMain& main = main_of(QdbFixture());
    EXPECT_EQ(main.isValid(QVX_DBO_ElemMain::read_bit), 0);
    // Finding no record is not an error: the read bit is set and the status stays 0, so the
    // defaults below are valid answers.
    EXPECT_EQ(main.getIsRead(), QVX_DBO_ElemMain::read_bit);
    EXPECT_EQ(db->getStatus(), 0);
    EXPECT_EQ(main.getIprob(), 0);
    EXPECT_EQ(main.getStringGamu(), QString::fromUtf8("γ-u"));
    EXPECT_EQ(main.getStringPsi1s(), QString::fromUtf8("ψ-1'"));
}

TEST_F(MainData, FactorLabelsComeFromTheDesignCodeSettings) {
    results::records::DesignCodeRecord design{};
    design.country = 49;
    results::testkit::put_text(design.code_name, "DIN");
    QdbFixture fixture;
    fixture.design_record(design);
    QVX_DBO_ElemMain& main = main_of(fixture);
    // With country 49 and the code name DIN the labels lose their hyphen, "γu" instead of the
    // default "γ-u", while the psi label is the same as without a design record.
    EXPECT_EQ(main.getStringGamf(), QString::fromUtf8("γf"));
    EXPECT_EQ(main.getStringGamu(), QString::fromUtf8("γu"));
    EXPECT_EQ(main.getStringPsi1s(), QString::fromUtf8("ψ-1'"));
    // Fetching the labels must leave the number of the current database at 0.
    EXPECT_EQ(q::databases().current(), 0);
}

TEST_F(MainData, ANewSystemRecordShowsAfterUpdate) {
    QdbFixture fixture;
    fixture.record(10, 0, system_record(0, 3, {0, 0, 0, 1, 1, 1}));
    QVX_DBO_ElemMain& main = main_of(fixture);
    EXPECT_EQ(main.getIprob(), 0);
    // Writes to the file behind the reader's back, through the index and not through the handle;
    // the reader goes on answering from what it has read until update() is called.
    database(db->getIndex()).write({10, 0}, system_record(20, 3, {0, 0, 0, 1, 1, 1}), q::WriteMode::replace);
    EXPECT_EQ(main.getIprob(), 0);
    db->update();
    EXPECT_EQ(main.getIprob(), 20);
}

TEST_F(MainData, MainDataThatCouldNotBeReadIsReadAgain) {
    // One read failing at each point in turn, on the first read and on the read after an update: once the file
    // reads again, the main data and the group ranges made from its group word are those stored, never the
    // defaults that a failed read left.
    results::records::GroupRecord group{};
    // First and last element stay 0, so the range has to come from the group word: 3 * 100 = 300
    // up to 399. With the default divisor of 1000 it could not start at 300.
    group.group = 3;
    for (const bool afterUpdate : {false, true}) {
        // The failure point moves back by one read per run, and the loop ends with the first run
        // that finishes before reaching it.
        for (int reads_before_failure = 0;; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << (afterUpdate ? "after an update, " : "first read, ")
                                              << "reads before the failure " << reads_before_failure);
            // Ends the test if the failure point is still being reached after 100 runs, as the
            // loop has no other bound.
            ASSERT_LT(reads_before_failure, 100);
            QdbFixture fixture;
            // In the runs after an update the file starts with kind 0, so a stale answer shows as
            // 0 and not as the 20 written later.
            fixture.record(10, 0, system_record(afterUpdate ? 0 : 20, 3, {0, 0, 0, 1, 1, 1}, 5, 17, 100)).group(group);
            const int index = open(fixture);
            int failures = 0;
            {
                // The handle lives in an inner block so that it is destroyed before its index is
                // closed below.
                QVX_DBO_Qdb handle(QString(), index);
                QVX_DBO_ElemMain& main = *handle.getElemMain();
                if (afterUpdate) {
                    ASSERT_EQ(main.isValid(QVX_DBO_ElemMain::read_bit), 0);
                    database(index).write({10, 0}, system_record(20, 3, {0, 0, 0, 1, 1, 1}, 5, 17, 100),
                                          q::WriteMode::replace);
                }
                {
                    // The faults end with this block, so the checks after it read a working file.
                    // The failure count is copied out first because it goes away with the object.
                    const q::testkit::InjectedFaults faults(
                        database(index), {.reads_before_failure = reads_before_failure, .read_failures = 1});
                    if (afterUpdate) {
                        handle.update();
                    }
                    // The result is ignored on purpose: this read may fail, and what matters is
                    // that the getters below recover from it.
                    main.isValid(QVX_DBO_ElemMain::read_bit);
                    failures = faults.failures();
                }
                EXPECT_EQ(main.getIprob(), 20);
                EXPECT_EQ(main.nodeCount(), 5);
                EXPECT_EQ(main.groupDivisor(), 100);
                QVX_DBO_ElemGrup& groups = *handle.getElemGrup();
                ASSERT_TRUE(groups.initInformation(QVX_DBO_ElemGrup::range_bit));
                EXPECT_EQ(groups.getFirstElement(3, 0), 300);
                EXPECT_EQ(groups.getLastElement(3, 0), 399);
            }
            // Every run opens a file of its own, so it is closed here rather than left open for
            // the rest of the loop.
            q::databases().close(index);
            if (failures == 0) {
                break;
            }
        }
    }
}

}  // namespace
}  // namespace qvx::dbo::test
