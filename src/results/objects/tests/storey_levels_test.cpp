/*
 * Checks the table of storey levels that is built from the records under key 87/0. level() makes a
 * record of a chosen length whose floats count upwards, so an expected value tells which word was
 * read. levels_of() opens the fixture, keeps the database in db and returns a table taken from it,
 * so db has to stay open while the table is used. Accessors that take a level number read a
 * negative one as a row, and a float that is not there comes back as -99999.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_slvl.h>
#include <qvx/dbo/qdb.h>

#include "dbo_test_support.h"
#include "elements/elem_data.h"

namespace qvx::dbo::test {
namespace {

/// A level record of `words` words: number, nodes 11 and 12, points 7 (Cor) and 8 (Com), the creator, and
/// floats 1.0, 2.0 ... from word 6 on; the title "Ground floor" when the record reaches it.
Record level(int number, std::size_t words = 40, int creator = 0) {
    Record record(words, 0);
    const Record head = {number, 11, 12, 7, 8, creator};
    std::copy_n(head.begin(), std::min(words, head.size()), record.begin());
    // Word w holds w - 5: word 6 is 1.0 and word 22 is 17.0. A record of 20 words stops at 14.0 in
    // word 19.
    for (std::size_t w = 6; w < std::min<std::size_t>(words, 23); ++w) {
        record[w] = real_word(static_cast<float>(w - 5));
    }
    if (words > 23) {
        q::pack_text("Ground floor", (words - 23) * 4, std::span<Word>(record).subspan(23));
    }
    return record;
}

class StoreyLevels : public DboTest {
  protected:
    QVX_DBO_ElemSlvl& levels_of(const QdbFixture& fixture) {
        db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        auto* levels = static_cast<QVX_DBO_ElemSlvl*>(db->getElem(-10000078));
        EXPECT_TRUE(levels->initInformation(0));
        return *levels;
    }
    std::unique_ptr<QVX_DBO_Qdb> db;
};

TEST_F(StoreyLevels, LevelsAreKeptInNumberOrder) {
    QdbFixture fixture;
    // Level 0 is dropped and the others are sorted, so rows 0 to 2 hold levels 1, 2 and 3. The
    // argument -2 is row 2 and finds level 3, while -3 lies behind the last row.
    fixture.record(87, 0, level(3)).record(87, 0, level(0)).record(87, 0, level(1)).record(87, 0, level(2));
    QVX_DBO_ElemSlvl& levels = levels_of(fixture);
    EXPECT_EQ(levels.getAnz(), 3);
    EXPECT_EQ(levels.getInr(2, nullptr), 1);
    EXPECT_EQ(levels.getNr(-2), 3);
    EXPECT_EQ(levels.getNr(2), -1);
    EXPECT_EQ(levels.getNr(-3), -1);
    EXPECT_EQ(levels.getNr("floor", 0, Qt::CaseSensitive), 1);
}

TEST_F(StoreyLevels, AnExtentWithAnUndefinedEndIsUndefined) {
    Record one = level(1);
    one[8] = real_word(-99999.0F);  // x minimum
    Record two = level(2);
    two[11] = real_word(-99999.0F);  // y maximum
    QdbFixture fixture;
    fixture.record(87, 0, one).record(87, 0, two);
    QVX_DBO_ElemSlvl& levels = levels_of(fixture);
    // An extent is maximum minus minimum, words 9 and 8 for x, 11 and 10 for y. Plain subtraction
    // of the marker would give 4 + 99999 = 100003 here, a number that looks like a real extent.
    EXPECT_EQ(levels.getDimensionX(1), -99999.0F);
    EXPECT_EQ(levels.getDimensionY(1), 1.0F);  // 6.0 - 5.0
    EXPECT_EQ(levels.getDimensionX(2), 1.0F);
    EXPECT_EQ(levels.getDimensionY(2), -99999.0F);
    dboReadVal out{};
    EXPECT_EQ(levels.getVal(0, 5, 989, &out, 1), 256);
    EXPECT_EQ(out.f, -99999.0F);
    EXPECT_EQ(levels.getVal(1, 6, 989, &out, 1), 256);
}

TEST_F(StoreyLevels, GapsInTheNumbersFindNothing) {
    QdbFixture fixture;
    fixture.record(87, 0, level(10)).record(87, 0, level(20));
    QVX_DBO_ElemSlvl& levels = levels_of(fixture);
    // The numbers 10 to 20 take 20 - 10 + 1 = 11 entries, and a number inside a gap, such as 15,
    // still finds no level.
    EXPECT_EQ(levels.data()->directIndex.size(), 11U);
    EXPECT_EQ(levels.getInr(15, nullptr), -1);
    EXPECT_EQ(levels.getInr(20, nullptr), 1);
    EXPECT_EQ(levels.getInr(21, nullptr), -1);
    // A table on which initInformation() was not called answers -3, distinct from the -1 for an
    // unknown number.
    EXPECT_EQ(QVX_DBO_ElemSlvl(db.get()).getInr(10, nullptr), -3);
}

TEST_F(StoreyLevels, AnswersOnlyWhatTheRecordHolds) {
    QdbFixture fixture;
    fixture.record(87, 0, level(1)).record(87, 0, level(2, 6, 1)).record(87, 0, level(3, 6, 2));
    // Four words end before the Com number and the creator, so level 4 has no creator name. Level
    // 3 has none either, because its creator value 2 stands for no name.
    fixture.record(87, 0, level(4, 4));
    QVX_DBO_ElemSlvl& levels = levels_of(fixture);
    // The full record: floats k from word 5 + k.
    EXPECT_FLOAT_EQ(levels.getZlevel(1), 1);
    EXPECT_FLOAT_EQ(levels.getHeight(1), 2);
    EXPECT_FLOAT_EQ(levels.getDimensionX(1), 4 - 3);
    EXPECT_FLOAT_EQ(levels.getDimensionY(1), 6 - 5);
    EXPECT_FLOAT_EQ(levels.getMass(1), 7);
    EXPECT_FLOAT_EQ(levels.getXyzCom(1, 2), 10);
    EXPECT_FLOAT_EQ(levels.getStiffnessY(1), 12);
    EXPECT_FLOAT_EQ(levels.getXyzCor(1, 0), 13);
    EXPECT_FLOAT_EQ(levels.getCapacityY(1), 17);
    EXPECT_FLOAT_EQ(levels.getXyzCor(1, 3), -99999);
    EXPECT_EQ(levels.getTitle(1, 0), "Ground floor");
    EXPECT_EQ(levels.getCreator(1), "Trelkc");
    EXPECT_EQ(levels.getCreator(2), "Zudo");
    EXPECT_EQ(levels.getCreator(3), "");
    EXPECT_EQ(levels.getNrCor(1), 7);
    EXPECT_EQ(levels.getNrCom(1), 8);
    EXPECT_EQ(levels.getNrCom(5), -1);
    // Six words (24 bytes) answer the z level, which lies behind them, as 0, but not the height.
    EXPECT_FLOAT_EQ(levels.getZlevel(2), 0);
    EXPECT_FLOAT_EQ(levels.getHeight(2), -99999);
    EXPECT_EQ(levels.getCreator(4), "");
    EXPECT_EQ(levels.getTitle(2, 0), "");
    EXPECT_EQ(levels.getNode(2, 1), 12);
    // The failures are told apart: -2 for a third node, -1 for an unknown level number and -3 for
    // a row behind the end.
    EXPECT_EQ(levels.getNode(2, 2), -2);
    EXPECT_EQ(levels.getNode(9, 0), -1);
    EXPECT_EQ(levels.getNode(-5, 0), -3);
}

TEST_F(StoreyLevels, ARecordOfEightyBytesHasNoCapacities) {
    QdbFixture fixture;
    // Word 17 with the y stiffness is still inside the 20 words, word 22 with the y capacity is
    // not.
    fixture.record(87, 0, level(1, 20));
    QVX_DBO_ElemSlvl& levels = levels_of(fixture);
    EXPECT_FLOAT_EQ(levels.getStiffnessY(1), 12);
    EXPECT_FLOAT_EQ(levels.getCapacityX(1), -99999);
    EXPECT_FLOAT_EQ(levels.getCapacityY(1), -99999);
}

TEST_F(StoreyLevels, ValuesForItems) {
    QdbFixture fixture;
    fixture.record(87, 0, level(1)).record(87, 0, level(2, 8));
    QVX_DBO_ElemSlvl& levels = levels_of(fixture);
    struct Case {
        int row, position, type;
        // The expected return value of getVal(): 2 when there is a value, 256 when there is none.
        int cls;
        Word word;
    };
    // Text positions contain a multiple of 1024, and the first four bytes of the text are
    // compared. Row 1 has 8 words, so the height in word 7 is present, while position 7 and the
    // title are not.
    const Case cases[] = {
        {0, 0, 1, 2, 1},
        {0, 0, 989, 2, 7},
        {0, 1, 989, 2, 8},
        {0, 3, 989, 2, real_word(1)},
        {0, 17, 989, 2, real_word(17)},
        {0, 18, 989, 256, 0},
        {1, 7, 989, 256, real_word(-99999)},
        {1, 4, 989, 2, real_word(2)},
        {0, 1, 1000, 2, 12},
        {0, 2, 1000, 256, 0},
        {0, 0, 5, 256, 0},
        {2, 0, 1, 256, 0},
        {0, 2 + 1024, 989, 2, text_word("Trel")},
        {0, 2 * 1024, 999, 2, text_word("Grou")},
        {1, 0, 999, 256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position * 10000 + c.type);
        // Filled with 5 so that a call which leaves the output alone fails: the cases with 256
        // must write 0 or -99999 as well.
        std::array<Word, 4> out{5, 5, 5, 5};
        EXPECT_EQ(levels.getVal(c.row, c.position, c.type, reinterpret_cast<dboReadVal*>(out.data()), 1), c.cls);
        EXPECT_EQ(out[0], c.word);
    }
}

TEST_F(StoreyLevels, DamagedRecordsGiveSoundAnswers) {
    Record overlong(300, text_word("ABCD"));
    overlong[0] = 12;
    QdbFixture fixture;
    // The records numbered -3 and 0 are dropped, which leaves 1, 5, 12 and 2000000000 in rows 0 to
    // 3.
    fixture.record(87, 0, Record{5}).record(87, 0, overlong).record(87, 0, Record{-3, 1, 2});
    fixture.record(87, 0, level(1)).record(87, 0, level(2'000'000'000)).record(87, 0, Record{0});
    QVX_DBO_ElemSlvl& levels = levels_of(fixture);
    ASSERT_EQ(levels.getAnz(), 4);
    EXPECT_TRUE(levels.data()->directIndex.empty()) << "numbers spanning more than a million";
    EXPECT_EQ(levels.getInr(2'000'000'000, nullptr), 3);
    EXPECT_EQ(levels.getInr(12, nullptr), 2);
    EXPECT_EQ(levels.getInr(6, nullptr), -1);
    EXPECT_FLOAT_EQ(levels.getZlevel(5), -99999) << "a record of the number alone";
    EXPECT_EQ(levels.getNode(5, 1), 0);
    EXPECT_EQ(levels.getTitle(5, 0), "");
    EXPECT_EQ(levels.getNode(12, 1), text_word("ABCD"));
    // The title starts at word 23, so 40 - 23 = 17 words of four characters remain, with no
    // terminator to end the text earlier.
    EXPECT_EQ(levels.getTitle(12, 0), QString("ABCD").repeated(17)) << "an overlong record is cut to its 40 words";
    EXPECT_EQ(levels.getTitle(2'000'000'000, 0), "Ground floor");
}

TEST_F(StoreyLevels, RewrittenLevelsShowAfterUpdate) {
    QdbFixture fixture;
    fixture.record(87, 0, level(1));
    QVX_DBO_ElemSlvl& levels = levels_of(fixture);
    // The record is appended to the open file behind the table. After update() level 4 follows
    // level 1 as row 1.
    database(db->getIndex()).write({87, 0}, level(4), q::WriteMode::append);
    EXPECT_EQ(levels.isValid(1), -1);
    db->update();
    EXPECT_EQ(levels.isValid(1), -2);
    EXPECT_EQ(levels.getNr(-1), 4);
}

}  // namespace
}  // namespace qvx::dbo::test
