// The extreme-value view over result records read from a QDB file: cells that take no part, whole texts, many
// kept lines, and the label column once the user removed the extremes.

#include <gmock/gmock.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result_mami.h>
#include <qvx/dbo/result_read.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "dbo_test_support.h"
#include "item_list_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int key_high = 120;
constexpr int load_case = 1;

/// A record head "tmami" under key high 120: a number "nr", a float "v" (short name V), an integer "i" (CS) and
/// a text "t" (T) of one word, and a text "g" of two words; "s" and "l" read the word of "v" under names that
/// are not ASCII.
QVX_DBO_ItemList& extreme_catalogue() {
    static QVX_DBO_ItemList* list = [] {
        QVX_DBO_ItemList& statics = test_catalogue();
        QVX_DBO_ItemHead* head = catalogue_head(strcItemId::of("tmami"), key_high, 8, -10000013);
        statics.addItem(head);
        struct Column {
            const char* key;
            const char* name;
            int dim;
            int lenVal;
            int pos;
        };
        for (const Column& c : {Column{"nr", "Nr", 0, 1, 0}, Column{"v", "V", -3, 1, 1}, Column{"i", "CS", 0, 1, 2},
                                Column{"t", "T", -22, 1, 3}, Column{"g", "G", -22, 2, 4},
                                Column{"s", "σ", -3, 1, 1}, Column{"l", "äöüäöüä", -3, 1, 1}}) {
            statics.addItem(new QVX_DBO_ItemBasic(strcItemId::of("tmami", c.key), QString(), c.name, QString(), c.name,
                                                  c.dim, 0, 0, 511, -10000000, c.lenVal, head, strcItemId{}, c.pos));
        }
        return &statics;
    }();
    return *list;
}

/// The cells of one record.
struct Row {
    float v = 0;
    int i = 0;
    std::string t{"    "};
    std::string g{"        "};
};

class ExtremesOfRecords : public DboTest {
  protected:
    /// Reads the rows, written as records of load case 1, and stacks the extreme-value view on them.
    void read(const std::vector<Row>& rows, const char* columns = "tmami.nr,tmami.v,tmami.i,tmami.t,tmami.g") {
        view_.reset();  // the views go with their list, the list with its database
        list_.reset();
        db_.reset();
        QdbFixture fixture;
        fixture.node(1, {0, 0, 0}).loadcase(load_case, "LC 1");
        for (std::size_t at = 0; at < rows.size(); ++at) {
            const Row& row = rows[at];
            fixture.record(key_high, load_case,
                           {static_cast<Word>(at + 1), real_word(row.v), row.i, text_word(row.t),
                            text_word(row.g.substr(0, 4)), text_word(row.g.substr(4))});
        }
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        db_->setStaticPtList(&extreme_catalogue());
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
        const std::list<int> selection{load_case};
        std::list<QVX_DBO_Result*> views;
        ASSERT_EQ(list_->read(1, columns, &selection, nullptr, &views, false, 0), 1);
        reading_ = views.front();
        ASSERT_EQ(reading_->sizeLines(), static_cast<int>(rows.size()));
        view_ = std::make_unique<QVX_DBO_ResultMami>(reading_);
    }

    strcColumnId column(const char* key) const { return {strcItemId::of("tmami", key), reading_}; }

    /// The record lines the view shows.
    std::vector<int> shown() {
        std::vector<int> lines;
        for (int line = 0; line < view_->sizeLines(); ++line) {
            lines.push_back(view_->lineToRef(line));
        }
        return lines;
    }

    /// The texts of the label column, as a table shows them.
    std::vector<std::string> labels() {
        std::vector<std::string> texts;
        const int lines = view_->sizeLines();
        const int label = label_index();
        for (int line = 0; line < lines && label >= 0; ++line) {
            char text[64] = {};
            view_->getValueText(text, sizeof text - 1, line, label);
            texts.push_back(QString::fromUtf8(text).trimmed().toStdString());
        }
        return texts;
    }

    /// The output index of the label column, -1 when there is none.
    int label_index() {
        const int outputs = std::abs(view_->initOutput());
        for (int index = 0; index < outputs; ++index) {
            if (view_->getOutputProp(index)->getItemId().getItemName() == "__extr") {
                return index;
            }
        }
        return -1;
    }

    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_ItemList> list_;
    QVX_DBO_Result* reading_ = nullptr;
    std::unique_ptr<QVX_DBO_ResultMami> view_;
};

constexpr int min_max = QVX_DBO_ResultMami::smallest | QVX_DBO_ResultMami::largest;
constexpr int magnitudes = QVX_DBO_ResultMami::smallest_magnitude | QVX_DBO_ResultMami::largest_magnitude;

TEST_F(ExtremesOfRecords, TheLabelColumnIsNoLongerHandedOutOnceTheExtremesAreRemoved) {
    read({{3}, {-7}, {5}});
    ASSERT_EQ(view_->addColumn(column("v"), min_max, 1), 0);
    ASSERT_THAT(labels(), ElementsAre("min V", "max V"));
    const int label = label_index();
    const int outputs = view_->initOutput();
    ASSERT_GE(label, 0);

    EXPECT_EQ(view_->clearColumn(-1), 3);  // two entries and the label column
    // A table repaints with the output indexes it laid out before it asks for the lines again.
    EXPECT_EQ(view_->getOutputProp(label), nullptr);
    char text[64] = "unchanged";
    view_->getValueText(text, sizeof text, 0, label);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(view_->getOutputIndex({strcItemId::of("tmami", "__extr"), view_.get()}), -1);

    EXPECT_EQ(view_->sizeLines(), 3);
    EXPECT_EQ(view_->initOutput(), outputs - 1);
    EXPECT_EQ(label_index(), -1);
}

TEST_F(ExtremesOfRecords, LabelsNameTheirColumnInUtf8CutAfterAWholeCharacter) {
    read({{3}, {-7}, {5}}, "tmami.nr,tmami.s,tmami.l");
    view_->addColumn(column("s"), min_max, 1);
    view_->addColumn(column("l"), QVX_DBO_ResultMami::largest_magnitude, 1);
    // The label holds 17 bytes: "|max| " and five and a half of the seven two-byte letters.
    EXPECT_THAT(labels(), ElementsAre("min σ", "max σ", "|max| äöüäö"));
}

TEST_F(ExtremesOfRecords, UndefinedAndNotANumberCellsTakeNoPart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Row> rows;
        const char* key;
        int kinds;
        int count;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"a NaN before the extremes", {{nan}, {3}, {9}, {-4}}, "v", min_max, 1, {3, 2}},
        {"a NaN between them", {{3}, {nan}, {9}, {-4}}, "v", min_max, 1, {3, 2}},
        {"NaN magnitudes", {{-nan}, {3}, {-9}, {nan}}, "v", magnitudes, 1, {1, 2}},
        {"NaN among several kept", {{nan}, {3}, {9}, {nan}, {-4}}, "v", QVX_DBO_ResultMami::largest, 3, {2, 1, 4}},
        {"the undefined float", {{-99999.0f}, {3}, {9}}, "v", magnitudes, 1, {1, 2}},
        {"the undefined integer", {{0, 3}, {0, -99999}, {0, 5}, {0, 1}}, "i", QVX_DBO_ResultMami::smallest, 1, {3}},
        {"its magnitude", {{0, 3}, {0, -99999}, {0, 5}, {0, 1}}, "i", magnitudes, 1, {3, 2}},
        {"the undefined float in an integer column", {{0, 3}, {0, std::bit_cast<int>(-99999.0f)}, {0, -2}}, "i",
         min_max, 1, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(c.rows);
        ASSERT_EQ(view_->addColumn(column(c.key), c.kinds, c.count), 0);
        EXPECT_EQ(shown(), c.lines);
    }
}

TEST_F(ExtremesOfRecords, NoLineOfAColumnWithoutValuesIsShown) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    read({{nan, -99999}, {-99999.0f, -99999}});
    view_->addColumn(column("v"), min_max | magnitudes, 2);
    view_->addColumn(column("i"), min_max, 1);
    EXPECT_EQ(view_->sizeLines(), 0);
    EXPECT_TRUE(view_->isMamiActive());
}

TEST_F(ExtremesOfRecords, TheUndefinedIntegerIsShownAsADashButNeverChosen) {
    read({{0, 3}, {0, -99999}, {0, 5}, {0, 1}});
    view_->addColumn(column("i"), QVX_DBO_ResultMami::smallest | QVX_DBO_ResultMami::largest_magnitude, 1);
    EXPECT_THAT(labels(), ElementsAre("min CS", "|max| CS"));
    const QVX_DBO_ColumnProp* cs = reading_->getProp(column("i"));
    ASSERT_NE(cs, nullptr);
    std::vector<std::string> shown_values;
    for (int line = 0; line < view_->sizeLines(); ++line) {
        char text[32] = {};
        view_->getValueText(text, sizeof text - 1, line, *cs);
        shown_values.push_back(QString::fromLatin1(text).trimmed().toStdString());
    }
    EXPECT_THAT(shown_values, ElementsAre("1", "5"));
}

TEST_F(ExtremesOfRecords, TextsAreComparedWhole) {
    read({{1, 0, "abcd", "abcdefgh"}, {2, 0, "abzz", "abcdefgz"}, {3, 0, "abaa", "abcdefga"}});
    view_->addColumn(column("t"), min_max, 1);
    view_->addColumn(column("g"), QVX_DBO_ResultMami::largest, 2);
    EXPECT_THAT(shown(), ElementsAre(2, 1, 1, 0));
    EXPECT_THAT(labels(), ElementsAre("min T", "max T", "max G", "max(1) G"));
}

TEST_F(ExtremesOfRecords, TextGroupKeysAreWholeTexts) {
    // Group keys beyond the characters once compared: abcd and abzz are two groups, both of them before abzz.
    read({{1, 0, "abzz"}, {4, 0, "abcd"}, {2, 0, "abzz"}, {3, 0, "abcd"}, {5, 0, "abcz"}});
    EXPECT_EQ(view_->addColRef(column("t"), 0.0f), 0);
    view_->addColumn(column("v"), QVX_DBO_ResultMami::largest, 1);
    EXPECT_THAT(shown(), ElementsAre(1, 4, 2));
}

TEST_F(ExtremesOfRecords, ANaNGroupKeyBesideATextKeyIsAGroupOfItsOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    read({{nan, 1, "ab"}, {1, 2, "ab"}, {2, 3, "ab"}, {1, 4, "ab"}});
    view_->addColRef(column("t"), 0.0f);
    view_->addColRef(column("v"), 0.0f);
    view_->addColumn(column("i"), QVX_DBO_ResultMami::largest, 1);
    EXPECT_THAT(shown(), ElementsAre(3, 2, 0));  // the groups by value, the NaN last
}

TEST_F(ExtremesOfRecords, ManyKeptLinesAreTheBestInOrder) {
    // Rising values make every line a better one than all kept before it; ties and a few NaN cells among them.
    std::vector<Row> rows;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(0, 3);
    float value = -50.0f;
    for (int line = 0; line < 3000; ++line) {
        value += static_cast<float>(step(random)) * 0.25f;
        rows.push_back({line % 97 == 5 ? std::numeric_limits<float>::quiet_NaN() : value});
    }
    read(rows);
    std::vector<int> defined;
    for (int line = 0; line < static_cast<int>(rows.size()); ++line) {
        if (!std::isnan(rows[static_cast<std::size_t>(line)].v)) {
            defined.push_back(line);
        }
    }
    struct Case {
        int kind;
        std::size_t count;
        bool (*precedes)(float, float);
    };
    for (const Case& c : {Case{QVX_DBO_ResultMami::largest, 700, [](float a, float b) { return a > b; }},
                          Case{QVX_DBO_ResultMami::smallest, 1, [](float a, float b) { return a < b; }},
                          Case{QVX_DBO_ResultMami::largest_magnitude, 1500,
                               [](float a, float b) { return std::fabs(a) > std::fabs(b); }},
                          Case{QVX_DBO_ResultMami::smallest_magnitude, 5000,
                               [](float a, float b) { return std::fabs(a) < std::fabs(b); }}}) {
        SCOPED_TRACE(c.kind);
        std::vector<int> expected = defined;
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return c.precedes(rows[static_cast<std::size_t>(a)].v, rows[static_cast<std::size_t>(b)].v);
        });
        expected.resize(std::min(c.count, expected.size()));
        view_->clearColumn(-1);
        view_->addColumn(column("v"), c.kind, static_cast<int>(c.count));
        EXPECT_THAT(shown(), ElementsAreArray(expected));
    }
}

TEST_F(ExtremesOfRecords, GroupKeysWithNaNNegativeZeroOrTheUndefinedInteger) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<const char*> keys;
        std::vector<int> lines;  // the largest "nr" of each group, the groups by their keys
    };
    const Case cases[] = {
        {"the undefined integer after the numbers",
         {{0, 3}, {0, -99999}, {0, 1}, {0, -99999}, {0, 2}},
         {"i"},
         {2, 4, 0, 3}},
        {"-0.0 with 0.0", {{-0.0f, 1}, {0.0f, 2}, {-0.0f, 3}, {1.0f, 4}}, {"v"}, {2, 3}},
        {"-0.0 with 0.0 among three keys", {{-0.0f, 1}, {0.0f, 1}, {-0.0f, 1}, {1.0f, 1}}, {"t", "v", "i"}, {2, 3}},
        {"NaN in the second of three keys", {{nan, 1}, {1, 1}, {nan, 1}, {1, 1}, {2, 1}}, {"t", "v", "i"}, {3, 4, 2}},
        {"NaN in two keys", {{nan, 1, "ab"}, {1, 1, "ab"}, {nan, 1, "ab"}, {nan, 1, "cd"}}, {"t", "v"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(c.rows);
        for (const char* key : c.keys) {
            view_->addColRef(column(key), 0.0f);
        }
        ASSERT_EQ(view_->addColumn(column("nr"), QVX_DBO_ResultMami::largest, 1), 0);
        EXPECT_EQ(shown(), c.lines);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
