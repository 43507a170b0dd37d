// Result sets: reading the heads and columns of key 188/0, numbering, names, ids and selection texts.

#include <gmock/gmock.h>
#include <qvx/dbo/elem_rset.h>
#include <qvx/dbo/qdb.h>

#include "dbo_test_support.h"

#include <qvx/q/text.h>

#include <set>

namespace qvx::dbo::test {
namespace {

/// A head record of set `number` titled `title`.
q::Record set_head(Word number, const std::string& title) {
    // Word 0 carries the set's number and word 1 is 0. A column record has 0 in word 0 instead, so
    // only its place after a head ties it to a set.
    q::Record words{number, 0};
    const q::Record packed = q::packed_text(title, 68);
    words.insert(words.end(), packed.begin(), packed.end());
    return words;
}

// The fields are filled by position, so their order matters: {"VX", "zzzz", "ux", -7} reaches dim,
// and everything after it keeps its default.
struct Column {
    std::string name;
    std::string record = "zzzz";
    std::string item = "ux";
    Word dim = 1001;
    Word flags = 0;
    Word number = 0;
    Word group = 0;
    float x = 0;
};

/// A column record of the set before it.
q::Record column(const Column& c) {
    // Eight blanks are appended before the cut to eight characters, so a name fills exactly two
    // words: "VX" gives "VX  " and four blanks. Anything past the eighth character is lost.
    const auto pair = [](const std::string& text) {
        const std::string padded = (text + std::string(8, ' ')).substr(0, 8);
        return std::pair{text_word(padded.substr(0, 4)), text_word(padded.substr(4, 4))};
    };
    const auto [n1, n2] = pair(c.name);
    const auto [r1, r2] = pair(c.record);
    const auto [i1, i2] = pair(c.item);
    // Counted from 0, the dimension is word 7, flags, number and group are words 10 to 12, the
    // selection values 11, 12 and 13 are words 13 to 15, and x is word 16.
    return {0, n1, n2, r1, r2, i1, i2, c.dim, 0, 0, c.flags, c.number, c.group, 11, 12, 13, real_word(c.x)};
}

// Read as an integer this is 538985025, so it sorts after sets 2 and 5.
constexpr Word text_number = 0x20204241;  // "AB  " in storage order

class ResultSets : public DboTest {
  protected:
    ResultSets() {
        // The order of the records is the test data, as a column belongs to the head last written
        // before it. Set 5 therefore has four columns, set 2 has one, the text-numbered set has
        // none, and "X" after the repeated head 5 is not counted.
        QdbFixture fixture;
        fixture.record(188, 0, column({"LOST"}))  // before every head: skipped
            .record(188, 0, set_head(5, "Forces"))
            .record(188, 0, column({"VX", "zzzz", "ux", 1001, 4 | 8 | 0x400, 3, 2, 1.5f}))
            .record(188, 0, column({"VX"}))
            .record(188, 0, column({"VX", "zzzz", "ux", -7}))
            .record(188, 0, column({"N"}))
            .record(188, 0, set_head(2, "Two"))
            .record(188, 0, column({"VX"}))
            .record(188, 0, set_head(5, "Again"))  // a repeated number: the first set stays
            .record(188, 0, column({"X"}))
            .record(188, 0, set_head(text_number, ""));
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        sets_ = static_cast<QVX_DBO_ElemRset*>(db_->getElem(-10000025));
    }

    // The plain pointer sets_ is obtained from this database and is not deleted here.
    std::unique_ptr<QVX_DBO_Qdb> db_;
    QVX_DBO_ElemRset* sets_ = nullptr;
};

TEST_F(ResultSets, ReadsEverySetInNumberOrder) {
    ASSERT_NE(sets_, nullptr);
    ASSERT_TRUE(sets_->initInformation(0x4001));
    EXPECT_EQ(sets_->getAnz(), 3);
    struct Case {
        int nr;
        int number;
        int position;
    };
    // Zero and negative arguments count through the sorted sets: 0 is the first (2), -1 the second
    // (5), -2 the third, and -3 is past the end. Positive arguments are set numbers. getInr finds
    // a position for 0 and for an existing number, but answers -1 for negative arguments.
    const Case cases[] = {{0, 2, 0}, {-1, 5, -1}, {-2, text_number, -1}, {-3, -1, -1}, {5, 5, 1}, {7, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(sets_->getNr(c.nr), c.number) << c.nr;
        // The odd start value shows that getInr writes the count on failure too, setting it to 0.
        int count = -5;
        EXPECT_EQ(sets_->getInr(c.nr, &count), c.position) << c.nr;
        EXPECT_EQ(count, c.position >= 0 ? 1 : 0) << c.nr;
    }
    EXPECT_EQ(sets_->getTitle(5, 1), "Forces");
    EXPECT_EQ(sets_->getTitle(-1, 1), "Forces");
    EXPECT_EQ(sets_->getTitle(9, 1), "");
    // The request's buffer holds set number 5, and the answer 1 is the position getInr gives for
    // that set.
    std::vector<std::int32_t> record{5};
    strcDBO_Qdb_Get request;
    request.buffer = record.data();
    int count = 0;
    float x = 0;
    EXPECT_EQ(sets_->getErgInr(request, count, x), 1);
    EXPECT_FLOAT_EQ(x, -0.0001f);
}

TEST_F(ResultSets, RepeatedNamesAreNumberedWithinTheirSet) {
    ASSERT_TRUE(sets_->initInformation(0x4001));
    ASSERT_EQ(sets_->getNumberOfItems(5), 4);
    // The first use of a name stays plain and repeats count from 1. Counting starts afresh in each
    // set, so the "VX" of set 2 has no suffix.
    const QStringList expected{"VX", "VX[1]", "VX[2]", "N"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sets_->getItemShortName(5, i), expected[i]);
    }
    EXPECT_EQ(sets_->getItemShortName(2, 0), "VX");
    EXPECT_EQ(sets_->getItemShortName(5, 4), "");
    EXPECT_EQ(sets_->getItemShortName(5, -1), "");
    EXPECT_EQ(sets_->getNumberOfItems(text_number), 0);
    EXPECT_EQ(sets_->getItemDim(5, 2), -7);
    EXPECT_EQ(sets_->getItemDim(5, 9), -99999);
}

TEST_F(DboTest, ANumberedNameNeverRepeatsAGivenOne) {
    QdbFixture fixture;
    fixture.record(188, 0, set_head(1, "One"))
        .record(188, 0, column({"A"}))
        .record(188, 0, column({"A[1]"}))
        .record(188, 0, column({"A"}))
        .record(188, 0, column({"A[2]"}));
    QVX_DBO_Qdb db(QString(), open(fixture));
    auto& sets = *static_cast<QVX_DBO_ElemRset*>(db.getElem(-10000025));
    ASSERT_TRUE(sets.initInformation(0x4001));
    QStringList names;
    std::set<strcItemId> ids;
    for (int i = 0; i < sets.getNumberOfItems(1); ++i) {
        names << sets.getItemShortName(1, i);
        ids.insert(sets.getItemId(1, i));
    }
    // The third column, a second "A", finds "A[1]" taken and becomes "A[2]". The fourth was given
    // "A[2]", which is now in use, so it gets a suffix of its own.
    EXPECT_EQ(names, QStringList({"A", "A[1]", "A[2]", "A[2][1]"}));
    EXPECT_EQ(ids.size(), 4u) << "one item id a column";
}

TEST_F(ResultSets, NumbersTextsAndIds) {
    ASSERT_TRUE(sets_->initInformation(0x4001));
    EXPECT_EQ(sets_->getNrAsString(12), "12");  // no set 12 needed
    EXPECT_EQ(sets_->getNrAsString(-2), "AB");
    EXPECT_EQ(sets_->getNrAsString(-3), "");
    EXPECT_EQ(sets_->getHeadId(5).getFullName(), "rst_5");
    EXPECT_EQ(sets_->getItemId(5, 3).getFullName(), "rst_5.n");
    EXPECT_EQ(sets_->getItemId(5, 9), strcItemId{});
    EXPECT_EQ(sets_->getItemReferenceId(5, 0).getRecordName().trimmed(), "zzzz");
    EXPECT_EQ(sets_->getItemReferenceId(5, 0).getItemName().trimmed(), "ux");
    EXPECT_EQ(sets_->getItemReferenceId(5, 9), strcItemId{});
}

TEST_F(ResultSets, SelectionsAndTheirText) {
    ASSERT_TRUE(sets_->initInformation(0x4001));
    int flags = 0;
    int group = 0;
    float x = 0;
    int selection[3] = {0, 0, 0};
    // On entry count is the capacity, on return the number of values present: with room for 2 of
    // the 3 values, two are written and count becomes 3.
    int count = 2;
    EXPECT_EQ(sets_->getItemSelection(5, 0, &flags, &group, &x, selection, &count), 3);
    EXPECT_EQ(flags, 4 | 8 | 0x400);
    EXPECT_EQ(group, 2);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(selection[0], 11);
    EXPECT_EQ(selection[1], 12);
    EXPECT_EQ(selection[2], 0);  // beyond the capacity
    count = 0;
    selection[0] = 0;
    sets_->getItemSelection(5, 0, nullptr, nullptr, nullptr, selection, &count);
    EXPECT_EQ(count, 0);
    // Even with capacity 0 the first element is overwritten, so a caller that passes an array
    // needs room for one value.
    EXPECT_EQ(selection[0], -99999);
    EXPECT_EQ(sets_->getItemSelection(5, 9, &flags, &group, &x, nullptr, nullptr), -99999);
    EXPECT_EQ(group, -99999);

    EXPECT_EQ(sets_->getItemSelectionAsString(5, 0, 1), "NG: 2 , NR: 3 , NG: 2 , X: 1.5");
    // With flags, group and x all 0, the text of column 1 is down to its number.
    EXPECT_EQ(sets_->getItemSelectionAsString(5, 1, 1), "NR: 0");
    EXPECT_EQ(sets_->getItemSelectionAsString(5, 9, 1), "");
}

TEST_F(ResultSets, ADatabaseWithoutSetsHasNone) {
    QVX_DBO_Qdb db(QString(), open(QdbFixture()));
    auto* sets = static_cast<QVX_DBO_ElemRset*>(db.getElem(-10000025));
    sets->initInformation(0x4001);
    EXPECT_EQ(sets->getAnz(), 0);
    // Zero asks for the first set in order, and here there is none. The next call shows that
    // getInr accepts a null count.
    EXPECT_EQ(sets->getNr(0), -1);
    EXPECT_EQ(sets->getInr(0, nullptr), -1);
}

}  // namespace
}  // namespace qvx::dbo::test
