/*
 * Checks how element tables are read from a QDB and queried, using a small family defined here.
 * RodData turns fixture records into table rows, Rods wraps that table, and the tests load columns
 * by bit through Rods before they ask by number, title, node, position or iterator. The
 * ElementTable tests share four records numbered 30, 10, 20 and 20, which loading sorts into rows
 * 0 to 3 as 10, 20, 20, 30. In queries such as getNr() and getGroup() a zero or negative argument
 * means a row, so -3 is row 3, while a positive one is an element number.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem.h>
#include <qvx/dbo/iter.h>
#include <qvx/dbo/qdb.h>

#include "database/qdb_calls.h"
#include "dbo_test_support.h"
#include "elements/elem_data.h"
#include "elements/transformations.h"

#include <array>

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

/// A small family over the records of (20, 0): number, two nodes, group, a rotation flag (1 turns the element
/// a quarter about z), a title of two words.
class RodData : public QVX_DBO_ElemData {
  public:
    explicit RodData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000015) {
        allowedBits = 0x1 | 0x4 | 0x8 | 0x80 | 0x4000;
        defaultBits = 0x1;
        inUseBit = 0x4;
        nodesPerRow = 2;
        titleLength = 2;
        watched = {{20, 0, -100000}};
        resetTable();
    }

    // A full pass appends a row per record. A later pass for further columns looks up the existing
    // row by number instead, because the rows are sorted and the records need not come in that
    // order. With 20 stored twice, nextRowOf() has to hand out rows 1 and 2 in turn, or the second
    // record would overwrite the columns of the first.
    int readTable(unsigned bits) override {
        return readWith(bits, [this](Pass& pass) {
            pass.request.kwh = 20;
            std::array<Word, 8> record{};
            // Position 0 fetches the first record and 1 the following ones; the first fetch that
            // delivers nothing ends the pass, also when the family is empty.
            for (int position = 0;; position = 1) {
                const qdb::Fetch fetch = qdb::get(db->getIndex(), {20, 0}, record, position);
                ++pass.request.accessCount;
                pass.lastCode = fetch.code;
                if (!fetch.read()) {
                    return 0;
                }
                const int at = pass.full ? -1 : pass.nextRowOf(record[0]);
                if (!pass.full && at < 0) {
                    continue;
                }
                fill(pass.full ? pass.appendRow() : row(at), pass.bits, record);
            }
        });
    }

  private:
    void fill(std::span<Word> target, unsigned bits, const std::array<Word, 8>& record) {
        const auto put = [&](unsigned bit, int k, Word value) { target[std::size_t(columnOf(bit, 0) + k)] = value; };
        if (bits & 0x1) put(0x1, 0, record[0]);
        if (bits & 0x4) put(0x4, 0, record[1]), put(0x4, 1, record[2]);
        if (bits & 0x8) put(0x8, 0, record[3]);
        // The column stores an index into the shared transformations, not the matrix itself; an
        // unturned element gets 0, the index of the identity.
        if (bits & 0x80) put(0x80, 0, transformation_index(record[4] ? quarter_turn() : QVX_Trans{}));
        if (bits & 0x4000) put(0x4000, 0, record[5]), put(0x4000, 1, record[6]);
    }

    static QVX_Trans quarter_turn() { return QVX_Trans{{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}}; }
};

class Rods : public QVX_DBO_Elem {
  public:
    explicit Rods(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<RodData>(db)) {}
};

Record rod(int number, int a, int b, int group, bool turned, const std::string& title) {
    Record words = {number, a, b, group, turned ? 1 : 0, 0, 0};
    // Packs the title into words 5 and 6, which the two trailing zeros reserve. They have room for
    // eight characters, so "A long" fits.
    q::pack_text(title, 8, std::span<Word>(words).subspan(5, 2));
    return words;
}

class ElementTable : public DboTest {
  protected:
    void SetUp() override {
        QdbFixture fixture;
        fixture.record(20, 0, rod(30, 5, 6, 2, false, "C"))
            .record(20, 0, rod(10, 1, 2, 1, true, "A long"))
            .record(20, 0, rod(20, 2, 3, 1, false, "B"))
            .record(20, 0, rod(20, 3, 4, 3, false, "B2"));
        index = open(fixture);
        db = std::make_unique<QVX_DBO_Qdb>(QString(), index);
        rods = std::make_unique<Rods>(db.get());
    }

    int index = 0;
    std::unique_ptr<QVX_DBO_Qdb> db;
    std::unique_ptr<Rods> rods;
};

TEST_F(ElementTable, SortsRowsByNumberAndFindsRepeatedNumbers) {
    ASSERT_TRUE(rods->initInformation(0x4));
    EXPECT_EQ(rods->getAnz(), 4);
    EXPECT_EQ(rods->getNr(0), 10);
    EXPECT_EQ(rods->getNr(-3), 30);
    int count = 0;
    EXPECT_EQ(rods->getInr(20, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rods->getInr(25, &count), -1);
    EXPECT_EQ(count, 0);
    std::vector<std::pair<int, int>> matches;
    // With a list the answer is the number of matches. Row 1 joins nodes 2 and 3, so node 3 is at
    // place 1; row 2 joins 3 and 4, so there it is at place 0.
    EXPECT_EQ(rods->indxOfNode(3, 20, &matches), 2);
    EXPECT_THAT(matches, ElementsAre(Pair(1, 1), Pair(2, 0)));
    EXPECT_EQ(rods->indxOfNode(3, 20, nullptr), 1);
    EXPECT_EQ(rods->indxOfNode(9, 1), -1);
    EXPECT_EQ(rods->indxOfNode(3, -1), -3);
    EXPECT_EQ(rods->getNode(30, 1), 6);
    EXPECT_EQ(rods->getNode(30, 2), -1);
    EXPECT_EQ(rods->getNodesNumber(-2), 2);
}

TEST_F(ElementTable, NumbersOutsideTheTableAreUndefined) {
    ASSERT_TRUE(rods->initEnr());
    EXPECT_EQ(rods->getNr(1), -99999);
    EXPECT_EQ(rods->getNr(-4), -99999);
    EXPECT_EQ(rods->getGroup(10), -1);  // the group column was not read
    EXPECT_EQ(rods->getNrAsString(-0), "10");
    EXPECT_EQ(rods->getNrAsString(text_word("AB  ")), "AB");
    EXPECT_EQ(rods->getStatusScan(3), 9999);
    rods->setStatusScan(3, 7);
    EXPECT_EQ(rods->getStatusScan(3), 7);
}

TEST_F(ElementTable, ReadsOnlyWhatIsMissingAndKeepsWhatWasRead) {
    ASSERT_TRUE(rods->initInformation(0x8));
    EXPECT_EQ(rods->getIsRead(), 0x9);
    ASSERT_TRUE(rods->initInformation(0x4000));
    EXPECT_EQ(rods->getIsRead(), 0x4009);
    EXPECT_EQ(rods->getGroup(30), 2);
    EXPECT_EQ(rods->getTitle(10, 1), "A long");
    EXPECT_EQ(rods->getNr("B", 1, Qt::CaseSensitive), 20);
    EXPECT_EQ(rods->getNr("b2", 1, Qt::CaseInsensitive), 20);
    EXPECT_EQ(rods->getNr("lon", 0, Qt::CaseSensitive), 10);
    EXPECT_EQ(rods->getNr("x", 0, Qt::CaseSensitive), -1);

    // Reads the same columns in one pass. Comparing row by row shows that the reading in two steps
    // kept groups 1 and 3 and titles B and B2 on the right rows of number 20.
    Rods all(db.get());
    ASSERT_TRUE(all.initInformation(0x4009 | 0x4000));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(all.getGroup(-row), rods->getGroup(-row));
        EXPECT_EQ(all.getTitle(-row, 1), rods->getTitle(-row, 1));
        EXPECT_EQ(all.getNr(-row), rods->getNr(-row));
    }
}

TEST_F(ElementTable, TitlesUnreadGiveMinusTwo) {
    ASSERT_TRUE(rods->initEnr());
    EXPECT_EQ(rods->getNr("A", 0, Qt::CaseSensitive), -2);
    EXPECT_EQ(rods->getName(10, 1), "10");
}

TEST_F(ElementTable, ValuesAndTheirClasses) {
    ASSERT_TRUE(rods->initInformation(0x4 | 0x8));
    const int nodes = rods->getPosition(0x4, 0);
    std::array<Word, 4> out{};
    auto* value = reinterpret_cast<dboReadVal*>(out.data());
    // The two extra units of 1024 ask for three words in total, starting at the number and running
    // on into the node columns: 10, 1, 2.
    EXPECT_EQ(rods->getVal(0, rods->getPosition(0x1, 0) + 1024 * 2, 0, value, 1), 2);
    EXPECT_THAT(std::vector<Word>(out.begin(), out.begin() + 3), ElementsAre(10, 1, 2));
    EXPECT_EQ(rods->getVal(4, 0, 0, value, 1), 256);
    EXPECT_EQ(out[0], 0);
    out[0] = 5;
    // Three words from the last node word run past the row.
    EXPECT_EQ(rods->getVal(0, nodes + 1 + 1024 * 2, 0, value, 1), 256);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(rods->getVal(0, 0, 0, nullptr, 1), 2);
    EXPECT_EQ(rods->getVal(4, 0, 0, nullptr, 1), 256);

    struct Case {
        std::array<Word, 3> words;
        int cls;
    };
    RodData& table = *static_cast<RodData*>(rods->data());
    // The class sums up the three words: 160 when all are undefined, as integer or float, 96 when
    // all are 0, 128 when one is undefined, 64 when one is 0, and 2 for plain values. The words
    // are written straight into row 0, so no record has to hold them.
    for (const Case& c : {Case{{-99999, real_word(-99999.0F), -99999}, 160}, Case{{0, 0, 0}, 96},
                          Case{{4, -99999, 5}, 128}, Case{{4, 0, 5}, 64}, Case{{4, 6, 5}, 2}}) {
        std::copy(c.words.begin(), c.words.end(), table.row(0).begin() + nodes);
        EXPECT_EQ(rods->getVal(0, nodes + 1024 * 2, 0, value, 1), c.cls);
    }
    EXPECT_EQ(rods->getVal(0, 0, 998, value, 1), 160);  // no transformation column
}

TEST_F(ElementTable, RotationEntriesOfTheTransformationColumn) {
    ASSERT_TRUE(rods->initTran());
    dboReadVal value{};
    // The third argument counts down from 998 through the rotation entries: 998 is m[0], 997 is
    // m[1] and 990 is m[8].
    EXPECT_EQ(rods->getVal(0, 0, 998 - 1, &value, 1), 2);  // entry (0, 1) of the quarter turn
    EXPECT_FLOAT_EQ(value.f, 1.0F);
    EXPECT_EQ(rods->getVal(1, 0, 998, &value, 1), 2);
    EXPECT_FLOAT_EQ(value.f, 1.0F);
    EXPECT_EQ(rods->getVal(1, 0, 990, &value, 1), 2);
    EXPECT_FLOAT_EQ(value.f, 1.0F);
    EXPECT_EQ(rods->getTranIndex(20), 0);
    EXPECT_GT(rods->getTranIndex(10), 0);
    EXPECT_FLOAT_EQ(rods->getTran(10).m[3], -1.0F);
    EXPECT_FLOAT_EQ(rods->getTranViaIndex(100000).m[0], 1.0F);
}

TEST(Transformations, RotationsWithinTheToleranceShareAnIndex) {
    EXPECT_EQ(transformation_index(QVX_Trans{}), 0);
    // Differences of 0.0004 and 0.0009 fall within the tolerance and the last three values are not
    // compared, so this counts as the identity; the 0.01 below is too much.
    QVX_Trans moved{{1.0004F, 0, 0, 0, 1, 0, 0, 0.0009F, 1, 5, 6, 7}};
    EXPECT_EQ(transformation_index(moved), 0);
    QVX_Trans other{{1, 0.01F, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
    const int index = transformation_index(other);
    EXPECT_GT(index, 0);
    EXPECT_EQ(transformation_index(QVX_Trans{}), 0);
    EXPECT_EQ(transformation_index(other), index);
}

TEST_F(ElementTable, ChangesShowAfterUpdate) {
    ASSERT_TRUE(rods->initInformation(0x8));
    database(index).write({20, 0}, rod(10, 1, 2, 8, false, "A"), q::WriteMode::replace);
    EXPECT_TRUE(rods->initInformation(0x8));
    EXPECT_EQ(rods->getAnz(), 4);
    // From here the table is outdated, which isValid() reports as -1, and getGroup() gives the new
    // 8 without a separate load.
    db->update();
    EXPECT_EQ(rods->isValid(0x8), -1);
    EXPECT_EQ(rods->getGroup(10), 8);
}

TEST_F(ElementTable, AReadInProgressIsNotStartedAgain) {
    // 0x4 is the family's inUseBit. While it is set, set() answers 1 and loading fails; clearing
    // it makes loading possible again.
    db->setInUse(0x4);
    EXPECT_EQ(rods->set(0x1), 1);
    EXPECT_FALSE(rods->initEnr());
    db->setInUse(0);
    EXPECT_TRUE(rods->initEnr());
    EXPECT_FALSE(Rods(nullptr).initEnr());
}

TEST_F(DboTest, NumbersSpreadWideAreFoundByBinarySearch) {
    QdbFixture fixture;
    fixture.record(20, 0, rod(3, 1, 2, 1, false, ""))
        .record(20, 0, rod(2'000'000, 1, 2, 1, false, ""))
        .record(20, 0, rod(1'500'000, 1, 2, 1, false, ""));
    QVX_DBO_Qdb db(QString(), open(fixture));
    Rods rods(&db);
    ASSERT_TRUE(rods.initEnr());
    // From 3 to 2,000,000 the numbers are too far apart for a direct index, so the lookups below
    // have to search the sorted rows.
    EXPECT_TRUE(rods.data()->directIndex.empty());
    EXPECT_EQ(rods.getInr(1'500'000, nullptr), 1);
    EXPECT_EQ(rods.getInr(2'000'000, nullptr), 2);
    EXPECT_EQ(rods.getInr(4, nullptr), -1);
}

TEST_F(DboTest, AnEmptyFamilyIsNotReadInformation) {
    QVX_DBO_Qdb db(QString(), open(QdbFixture()));
    Rods rods(&db);
    EXPECT_FALSE(rods.initEnr());
    EXPECT_EQ(rods.isValid(0x1), 0);
    QVX_DBO_Iter iter;
    rods.initIterator(&iter, 0);
    EXPECT_EQ(iter.begin(0), -1);
    EXPECT_EQ(iter.valid(), 1);
}

TEST_F(ElementTable, IteratorWalksTheRows) {
    ASSERT_TRUE(rods->initEnr());
    QVX_DBO_Iter iter;
    EXPECT_EQ(iter.nextNr(), 2);
    EXPECT_EQ(iter.setIter(1), 2);
    EXPECT_EQ(rods->initIterator(nullptr, 0), 1);
    EXPECT_EQ(rods->initIterator(&iter, 0), 0);
    EXPECT_EQ(iter.begin(20), 20);
    EXPECT_EQ(iter.getInr(), 1);
    EXPECT_EQ(iter.begin(-1), 20);
    EXPECT_EQ(iter.begin(-4), -1);
    EXPECT_EQ(iter.begin(0), 10);
    // The copy keeps a position of its own: it stays at 10 while the original walks on to the end.
    QVX_DBO_Iter copy(iter);
    EXPECT_EQ(iter.next(), 20);
    EXPECT_EQ(iter.next(), 20);
    EXPECT_EQ(iter.next(), 30);
    EXPECT_EQ(iter.next(), -1);
    EXPECT_EQ(iter.valid(), 9);
    EXPECT_EQ(iter.nextNr(), 9);
    EXPECT_EQ(iter.getNr(), -1);
    // After next() has run off the end, setIter() answers 2 even for 10, which is in the table. A
    // failed setIter(99) on the copy is different, as setIter(30) works again afterwards.
    EXPECT_EQ(iter.setIter(10), 2);
    EXPECT_EQ(copy.getNr(), 10);
    EXPECT_EQ(copy.next(), 20);
    EXPECT_EQ(copy.setIter(99), 9);
    EXPECT_EQ(copy.getNr(), -99999);
    EXPECT_EQ(copy.setIter(30), 0);
    EXPECT_EQ(copy.getNr(), 30);
}

TEST_F(ElementTable, AnIteratorWhoseReaderWentIsUnbound) {
    ASSERT_TRUE(rods->initEnr());
    QVX_DBO_Iter iter;
    ASSERT_EQ(rods->initIterator(&iter, 0), 0);
    ASSERT_EQ(iter.begin(0), 10);
    QVX_DBO_Iter copy(iter);
    rods.reset();  // the reader and its table go, as with the database handle
    // Each answers as an iterator bound to nothing, not from the freed table.
    for (QVX_DBO_Iter* walk : {&iter, &copy}) {
        EXPECT_EQ(walk->getNr(), -1);
        EXPECT_EQ(walk->next(), -1);
        EXPECT_EQ(walk->setIter(20), 2);
        EXPECT_EQ(walk->begin(0), -1);
        EXPECT_EQ(walk->valid(), 1);
    }
}

TEST_F(ElementTable, KeySearchFindsTheFirstOfARun) {
    ASSERT_TRUE(rods->initEnr());
    int count = 0;
    EXPECT_EQ(find_record_by_key(*rods->data(), 20, &count), 1);
    EXPECT_EQ(count, 2);
    // The missing keys lie between, below and above the stored numbers, so the search has to give
    // up inside the table and at both ends.
    for (const int missing : {25, 5, 35}) {
        EXPECT_EQ(find_record_by_key(*rods->data(), missing, &count), -1);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
