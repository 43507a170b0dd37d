// The reading view: row blocks, lines by key low, cells and the key cell, the columns of a reading, and the
// change check against the database.

#include <gmock/gmock.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result_read.h>

#include "dbo_test_support.h"
#include "item_list_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// Commits one row per value under its key low, the value in cell 0.
void commitRows(QVX_DBO_ResultRead& view, const std::vector<std::pair<int, int>>& rows) {
    for (const auto& [kwl, value] : rows) {
        view.selectKeyLines(kwl);
        dboReadVal* row = view.nextRowBuffer();
        ASSERT_NE(row, nullptr);
        row[0].i = value;
        view.commitRow();
    }
    view.invalidateLines();
}

std::vector<int> cellsOf(QVX_DBO_ResultRead& view, const QVX_DBO_ColumnProp& column) {
    std::vector<int> values;
    for (int line = 0; line < view.sizeLines(); ++line) {
        values.push_back(view.getValuePt(line, column)->i);
    }
    return values;
}

TEST(ReadingView, SizesBlocksByTheRowWidth) {
    struct Case {
        int width;
        int stored;
        int rowsPerBlock;
    };
    for (const Case& c : {Case{200000, 200000, 1}, Case{10, 10, 128}, Case{0, 1, 128}, Case{1000, 1000, 125}}) {
        SCOPED_TRACE(c.width);
        QVX_DBO_ResultRead view(nullptr);
        view.setRowWidth(c.width);
        EXPECT_EQ(view.getRowWidth(), c.stored);
        EXPECT_EQ(view.getRowsPerBlock(), c.rowsPerBlock);
    }
    QVX_DBO_ResultRead unset(nullptr);
    EXPECT_EQ(unset.nextRowBuffer(), nullptr);
}

TEST(ReadingView, NumbersLinesKeyLowByKeyLow) {
    QVX_DBO_ResultRead view(nullptr);
    view.setRowWidth(2);
    view.selectKeyLines(7);  // stays empty: no segment, no line
    commitRows(view, {{5, 50}, {1, 10}, {3, 30}, {1, 11}, {5, 51}});
    const QVX_DBO_ColumnProp first({strcItemId::of("tnode", "a"), &view}, 0);
    EXPECT_EQ(view.sizeLines(), 5);
    EXPECT_THAT(cellsOf(view, first), ElementsAre(10, 11, 30, 50, 51));

    QVX_DBO_ColumnProp key({strcItemId::of("tnode", "__kwl"), &view}, 0, 1, -1, 0, -10000000, -10000000, 3);
    const dboReadVal* atFirst = view.getValuePt(0, key);
    EXPECT_EQ(atFirst->i, 1);
    EXPECT_EQ(view.getValuePt(4, key), atFirst);
    EXPECT_EQ(atFirst->i, 5);

    // Lines outside the view, and cells outside the row, also through another view's property.
    QVX_DBO_ResultRead other(nullptr);
    for (const QVX_DBO_ColumnProp& column :
         {QVX_DBO_ColumnProp({strcItemId::of("tnode", "a"), &view}, 2), QVX_DBO_ColumnProp({}, -1)}) {
        EXPECT_EQ(view.getValuePt(0, column), nullptr);
    }
    EXPECT_EQ(view.getValuePt(0, QVX_DBO_ColumnProp({strcItemId::of("tnode", "a"), &other}, 0))->i, 10);
    EXPECT_EQ(view.getValuePt(5, first), nullptr);
    EXPECT_EQ(view.getValuePt(-1, first), nullptr);

    // Rows added later count once the lines are invalidated.
    commitRows(view, {{3, 31}});
    EXPECT_THAT(cellsOf(view, first), ElementsAre(10, 11, 30, 31, 50, 51));
}

TEST(ReadingView, HandsOutTheRowsOfAKeyLowInOneBlockAsOneRun) {
    QVX_DBO_ResultRead view(nullptr);
    view.setRowWidth(2);  // 128 rows a block
    std::vector<std::pair<int, int>> rows{{4, -1}};
    for (int value = 0; value < 200; ++value) {
        rows.emplace_back(9, value);
    }
    rows.emplace_back(4, -2);
    commitRows(view, rows);
    const QVX_DBO_ColumnProp column({strcItemId::of("tnode", "a"), &view}, 0);
    std::vector<int> counts;
    for (int line = 0; line < view.sizeLines();) {
        const dboCellRun run = view.getCellRun(line, column);
        ASSERT_GE(run.count, 1);
        for (int k = 0; k < run.count; ++k) {
            ASSERT_EQ(run.cells + k * run.stride, view.getValuePt(line + k, column)) << line + k;
        }
        counts.push_back(run.count);
        line += run.count;
    }
    EXPECT_THAT(counts, ElementsAre(1, 1, 127, 73));  // key low 4 in two blocks, 9 across the end of the first

    const QVX_DBO_ColumnProp key({strcItemId::of("tnode", "__kwl"), &view}, 0, 1, -1, 0, -10000000, -10000000, 3);
    EXPECT_EQ(view.getCellRun(5, key).count, 1);
    EXPECT_EQ(view.getCellRun(5, key).cells->i, 9);
    EXPECT_TRUE(view.getCellRun(202, column).cells->is_undefined());
}

class FailingBlocks : public QVX_DBO_ResultRead {
  public:
    using QVX_DBO_ResultRead::QVX_DBO_ResultRead;
    bool fail = false;

  protected:
    std::unique_ptr<dboReadVal[]> allocateBlock(std::size_t cells) override {
        return fail ? nullptr : QVX_DBO_ResultRead::allocateBlock(cells);
    }
};

TEST(ReadingView, AnswersNoRowWithoutMemory) {
    FailingBlocks view(nullptr);
    view.setRowWidth(200000);
    view.selectKeyLines(1);
    ASSERT_NE(view.nextRowBuffer(), nullptr);
    view.commitRow();
    view.fail = true;
    EXPECT_EQ(view.nextRowBuffer(), nullptr);
    view.invalidateLines();
    EXPECT_EQ(view.sizeLines(), 1);
}

/// Reads `rows` rows of width `width` into the view again: cell 0 the row's number, cell 1 (where there is one)
/// `second`. Answers the rows written, fewer where no memory was to be had.
int readRowsAgain(QVX_DBO_ResultRead& view, int width, int rows, int second) {
    view.readResults(0, 100, -10000072, nullptr, nullptr, nullptr, nullptr);
    view.setRowWidth(width);
    view.selectKeyLines(1);
    int written = 0;
    for (; written < rows; ++written) {
        dboReadVal* row = view.nextRowBuffer();
        if (!row) {
            break;
        }
        row[0].i = written;
        if (second != 0) {
            row[1].i = second;
        }
        view.commitRow();
    }
    view.invalidateLines();
    return written;
}

TEST(ReadingView, ReadAgainFillsTheMemoryOfItsRowsZeroedAndHandsBackWhatItLeaves) {
    FailingBlocks view(nullptr);
    ASSERT_EQ(readRowsAgain(view, 2, 200, 7), 200);  // two blocks of 128 rows
    view.fail = true;
    // The rows read before take the new reading without new memory, their cells zeroed.
    ASSERT_EQ(readRowsAgain(view, 2, 100, 0), 100);
    const QVX_DBO_ColumnProp first({strcItemId::of("tnode", "a"), &view}, 0);
    const QVX_DBO_ColumnProp second({strcItemId::of("tnode", "b"), &view}, 1);
    EXPECT_EQ(view.sizeLines(), 100);
    EXPECT_EQ(cellsOf(view, first).back(), 99);
    EXPECT_THAT(cellsOf(view, second), ::testing::Each(0));
    // The block that reading left was handed back when it ended: the next one finds memory for one block only.
    EXPECT_EQ(readRowsAgain(view, 2, 200, 0), 128);
    // Rows of another width take new memory.
    EXPECT_EQ(readRowsAgain(view, 3, 1, 0), 0);
}

/// A head "tread" with columns of the given item keys, dims and value counts laid out one after the other.
struct ReadFixture {
    struct Column {
        const char* key;
        int dim;
        int lenVal;
    };
    explicit ReadFixture(int kwlId, const std::vector<Column>& columns) : list(nullptr) {
        head = catalogue_head(strcItemId::of("tread"), 100, 40, -10000013);
        head->setKwlId(kwlId, "LC");
        list.addItem(head);
        int pos = 0;
        for (const Column& c : columns) {
            auto* item = new QVX_DBO_ItemBasic(strcItemId::of("tread", c.key), QString(), c.key, QString(), c.key,
                                               c.dim, 0, 0, 511, -10000000, c.lenVal, nullptr, strcItemId{}, 1);
            item->setHead(head);
            item->setCurResultPos(pos);
            pos += c.lenVal;
            list.addItem(item);
            basics.push_back(item);
        }
    }
    QVX_DBO_ItemBasic* item(const char* key) { return list.findBasic(strcItemId::of("tread", key)); }
    /// The output columns' item keys and value lengths.
    std::vector<std::pair<QString, int>> output(const std::list<QVX_DBO_Item*>& asked) {
        QVX_DBO_ResultRead* view = head->newResult(&list);
        view->readResults(0, 100, head->getKwlId(), nullptr, nullptr, &basics, &asked);
        std::vector<std::pair<QString, int>> columns;
        const int count = std::abs(view->initOutput());
        for (int index = 0; index < count; ++index) {
            const QVX_DBO_ColumnProp* column = view->getOutputProp(index);
            columns.emplace_back(column->getItemId().getItemName(), column->getLenVal());
        }
        return columns;
    }
    QVX_DBO_ItemList list;
    QVX_DBO_ItemHead* head = nullptr;
    std::list<QVX_DBO_ItemBasic*> basics;
};

using Out = std::pair<QString, int>;

TEST(ReadingView, LaysOutColumnsInTheCallersOrder) {
    ReadFixture loop(
        -10000072,
        {{"__kwl", 0, 1}, {"ux", 1, 1}, {"___inr", 0, 1}, {"name", -22, 100}, {"long", -22, 200}, {"code", -20, 80}});
    EXPECT_THAT(loop.output({loop.item("name"), loop.item("ux")}),
                ElementsAre(Out{"__kwl", 1}, Out{"name", 198}, Out{"ux", 1}, Out{"long", 256}, Out{"code", 64}));
    EXPECT_THAT(loop.output({loop.item("ux"), loop.item("__kwl"), loop.item("code")}),
                ElementsAre(Out{"ux", 1}, Out{"__kwl", 1}, Out{"code", 64}, Out{"name", 198}, Out{"long", 256}));
    const QVX_DBO_ColumnProp* hidden =
        loop.head->getPtResults()->getProp({strcItemId::of("tread", "___inr"), loop.head->getPtResults()});
    ASSERT_NE(hidden, nullptr);
    EXPECT_LT(hidden->getOutputOrder(), 0);

    ReadFixture single(4, {{"ux", 1, 1}, {"uy", 1, 1}});
    EXPECT_THAT(single.output({single.item("uy")}), ElementsAre(Out{"uy", 1}, Out{"ux", 1}));
    ReadFixture numbered(-10000013, {{"nr", 0, 1}, {"ux", 1, 1}});
    numbered.item("nr")->setEtypId(-10000013);
    EXPECT_THAT(numbered.output({numbered.item("nr")}), ElementsAre(Out{"nr", 1}, Out{"ux", 1}));
}

TEST(ReadingView, ElementColumnsCarryTheirItemsMode) {
    ReadFixture loop(-10000072, {{"ux", 1, 1}});
    auto* element = new QVX_DBO_ItemElem(strcItemId::of("tread", "_eX"), QString(), "X", QString(), "X", 1001, 0, 0,
                                         511, -10000013, 1, nullptr, strcItemId{});
    element->setHead(loop.head);
    element->setCurResultPos(1);
    element->setMode(4, 5, 6, 7);
    loop.list.addItem(element);
    loop.basics.push_back(element);
    QVX_DBO_ResultRead* view = loop.head->newResult(&loop.list);
    view->readResults(0, 100, loop.head->getKwlId(), nullptr, nullptr, &loop.basics, nullptr);
    int par[3] = {};
    const QVX_DBO_ColumnProp* column = view->getProp({element->getItemId(), view});
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->getElemItemProp(&par[0], &par[1], &par[2]), 4);
    EXPECT_THAT(par, ElementsAre(5, 6, 7));
    EXPECT_EQ(view->getProp({loop.item("ux")->getItemId(), view})->getElemItemProp(nullptr, nullptr, nullptr), 0);
}

class ReadingViewUpdates : public DboTest {};

TEST_F(ReadingViewUpdates, TellsAChangedKeyUntilReadAgain) {
    QdbFixture fixture;
    fixture.record(100, 1, {1, 2}).record(100, 3, {3, 4});
    const int index = open(fixture);
    QVX_DBO_Qdb db(QString(), index);
    QVX_DBO_ItemList list(&db);
    QVX_DBO_ResultRead view(&list);
    EXPECT_FALSE(view.checkForUpdate(false));  // never read with a key

    std::map<int, int> kwls;
    db.getUpdateNo(100, -10000072, &kwls);
    ASSERT_EQ(kwls.size(), 2u);
    view.readResults(0, 100, -10000072, nullptr, &kwls, nullptr, nullptr);
    EXPECT_FALSE(view.checkForUpdate(true));

    database(index).replace({100, 5}, std::vector<Record>{{5, 6}});
    EXPECT_TRUE(view.checkForUpdate(false));
    EXPECT_TRUE(view.checkForUpdate(true));
    EXPECT_EQ(list.getKwUpdateNo(100, -10000072), 2);  // the key took the new key lows
    EXPECT_TRUE(view.checkForUpdate(false));

    // A selection of key lows that the change does not touch.
    const std::vector<int> selected{1};
    db.getUpdateNo(100, -10000072, &kwls);
    std::map<int, int> first{*kwls.begin()};
    view.readResults(0, 100, -10000072, &selected, &first, nullptr, nullptr);
    database(index).replace({100, 5}, std::vector<Record>{{7, 8}});
    EXPECT_FALSE(view.checkForUpdate(false));
    list.reset();
    EXPECT_TRUE(view.checkForUpdate(false));

    // Emptied after a keyed reading: true once without asking, then the database decides again.
    view.readResults(0, 100, -10000072, &selected, &first, nullptr, nullptr);
    view.clear();
    EXPECT_TRUE(view.checkForUpdate(false));
}

}  // namespace
}  // namespace qvx::dbo::test
