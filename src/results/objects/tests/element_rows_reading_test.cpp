// Reading the rows of an element table into an item list's reading view: one line per element, the cell
// rules of the items' answers, and the pair filters judged once the line is written.

#include <gmock/gmock.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/read_cur_val.h>
#include <qvx/dbo/result_read.h>

#include "dbo_test_support.h"
#include "elements/elem_data.h"

#include <list>
#include <memory>
#include <vector>

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using results::testkit::cantilever;

constexpr int node_kind = -10000013;
constexpr int number_bit = 0x1;
// An item with this bit that answers -2 or -3 costs the element its line, where without it the
// cell is just marked.
constexpr int drops_line = 0x8000;
// An item with this bit may still answer 0, but its cell does not count as delivered, so a line
// holding nothing else is not kept.
constexpr int not_counted = 0x4000;
constexpr int width = 3;

strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

/// An element item that answers what it is told, writing 1000 + the element row into its cell.
class ScriptedItem : public QVX_DBO_ItemElem {
  public:
    ScriptedItem(int answer, int slot, int bits)
        : QVX_DBO_ItemElem(id_of("node.s" + QString::number(slot)), QString(), "S", QString(), "S", 0, 0, 0, 143,
                           node_kind, 1, nullptr, strcItemId{}),
          answer_(answer) {
        setCurResultPos(slot);
        setBits(bits);
    }
    // The cell is written whatever the answer is, so a case that expects undefined or 0 there
    // shows that the reader replaced 1000 + row after the call.
    int read(int object, dboReadVal* row, int) override {
        row[getCurResultPos()] = dboReadVal::of_integer(1000 + object);
        return answer_;
    }

  private:
    int answer_;
};

/// A pair filter that keeps lines whose first two cells are equal.
class EqualCells : public QVX_DBO_Filter {
  public:
    explicit EqualCells(const strcItemId& id) : QVX_DBO_Filter(id, int_pair_set_class) {}
    QVX_DBO_Filter* copy() const override { return new EqualCells(*this); }
    int check(const void* values, int count) const override {
        const auto* cells = static_cast<const dboReadVal*>(values);
        return count > 1 && cells[0].i == cells[1].i ? filter_answer::pass : filter_answer::reject;
    }
};

// Couples the node table to a view through context_: a test fills items_, calls readRow() and
// inspects the outcome with lines(). The context holds addresses, which is why changes to items_
// or elementIndex made after setCurValues() reach the next reading.
class ElementRowsReading : public DboTest {
  protected:
    ElementRowsReading() : db_(QString(), open(cantilever())), list_(&db_), view_(&list_) {
        QVX_DBO_Qdb::scanRecordKinds(*db_.getUpPt(), db_.getIndex(), {});
        nodes_ = db_.getElemNode();
        view_.setRowWidth(width);
        view_.selectKeyLines(0);
        context_.view = &view_;
        context_.items = &items_;
        nodes_->setCurValues(&context_);
    }

    /// Reads element row `row` of the nodes.
    int readRow(int row) {
        context_.elementIndex = row;
        // Gives 0 for a kept line, -1 when the element yields none, 1 when reading has to stop or
        // the view cannot take a line, and 2 without a context.
        return nodes_->readValues(1, nullptr);
    }

    /// The cells of every line read so far, as ints.
    std::vector<std::vector<int>> lines() {
        view_.invalidateLines();
        std::vector<std::vector<int>> cells;
        for (int line = 0; line < view_.sizeLines(); ++line) {
            std::vector<int>& of = cells.emplace_back();
            for (int slot = 0; slot < width; ++slot) {
                of.push_back(view_.getValuePt(line, QVX_DBO_ColumnProp({id_of("node.s"), &view_}, slot))->i);
            }
        }
        return cells;
    }

    // The order matters: list_ is constructed from db_ and view_ from list_, and C++ destroys
    // members in reverse, so each goes before the object it was built on.
    QVX_DBO_Qdb db_;
    QVX_DBO_ItemList list_;
    QVX_DBO_ResultRead view_;
    QVX_DBO_ElemNode* nodes_ = nullptr;
    strcReadCurVal context_;
    std::list<QVX_DBO_ItemBasic*> items_;
};

TEST_F(ElementRowsReading, ReadsTheNumberAndRowOfEveryNode) {
    auto head = std::make_unique<QVX_DBO_ItemHead>(id_of("node"), QString(), "Node", QString(), "Node", 0, 511,
                                                   node_kind, 12, 100, node_kind, "NODE", 0, 0, nullptr, nullptr,
                                                   nullptr, 3);
    QVX_DBO_ItemElem number(id_of("node.nr"), QString(), "Nr", QString(), "Nr", 0, 0, 0, 143, node_kind, 1,
                            head.get(), strcItemId{});
    number.setMode(number_bit, 0, 0, 0);
    number.setNewInputLevel(143);
    number.setPtList(&list_);
    ASSERT_TRUE(number.generalScan(0));
    QVX_DBO_ItemElemInr row(id_of("node.___inr"));
    row.setCurResultPos(1);
    items_ = {&number, &row};
    ASSERT_TRUE(nodes_->initEnr());
    for (int i = 0; i < nodes_->getAnz(); ++i) {
        EXPECT_EQ(readRow(i), 0);
    }
    EXPECT_THAT(lines(), ElementsAre(ElementsAre(1, 0, 0), ElementsAre(2, 1, 0), ElementsAre(3, 2, 0),
                                     ElementsAre(4, 3, 0), ElementsAre(5, 4, 0)));
}

TEST_F(ElementRowsReading, TheItemsAnswersDecideTheLineAndItsCells) {
    const dboReadVal undefined = dboReadVal::undefined();
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> items;  ///< answer and bits of the items in slots 0, 1, ...
        int result;
        std::vector<int> cells;  ///< the line kept; none when empty
    };
    // The cases read row 2, so a taken cell holds 1002. Answer -2 turns the cell into undefined
    // and -3 into 0, but neither counts as a delivered value, so two of them alone keep no line.
    // In the stop case the first item has already written its cell, and the line is dropped all
    // the same.
    const Case cases[] = {
        {"taken", {{0, 0}}, 0, {1002, 0, 0}},
        {"taken but not counted", {{0, not_counted}}, -1, {}},
        {"undefined marked", {{-2, 0}, {0, 0}}, 0, {undefined.i, 1002, 0}},
        {"zero marked", {{-3, 0}, {0, 0}}, 0, {0, 1002, 0}},
        {"nothing delivered", {{-2, 0}, {-3, 0}}, -1, {}},
        {"undefined drops the line", {{-2, drops_line}, {0, 0}}, -1, {}},
        {"zero drops the line", {{-3, drops_line}, {0, 0}}, -1, {}},
        {"filtered out", {{3, 0}, {0, 0}}, -1, {}},
        {"stop", {{0, 0}, {4, 0}}, 1, {}},
        {"abort", {{6, 0}}, 1, {}},
        {"last record", {{-4, 0}}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_.clear();
        view_.setRowWidth(width);
        view_.selectKeyLines(0);
        std::vector<std::unique_ptr<ScriptedItem>> owned;
        items_.clear();
        for (const auto& [answer, bits] : c.items) {
            owned.push_back(std::make_unique<ScriptedItem>(answer, static_cast<int>(owned.size()), bits));
            items_.push_back(owned.back().get());
        }
        EXPECT_EQ(readRow(2), c.result);
        if (c.cells.empty()) {
            EXPECT_THAT(lines(), ElementsAre());
        } else {
            EXPECT_THAT(lines(), ElementsAre(c.cells));
        }
    }
}

TEST_F(ElementRowsReading, PairFiltersJudgeTheWrittenLine) {
    ScriptedItem first(0, 0, 0);
    ScriptedItem second(0, 1, 0);
    EqualCells equal(first.getItemId());
    QVX_DBO_FilterSet filters(&equal, 0);
    // The filter hangs on the first item, yet it has to wait until the second has written. Judged
    // right after the first, it would compare 1001 with a 0 not yet replaced and reject row 1.
    first.setFilter(&filters, 0);
    items_ = {&first, &second};
    EXPECT_EQ(readRow(1), 0) << "both cells hold 1001 once the second is written";

    ScriptedItem other(0, 1, 0);
    // With slot 1 left empty the filter compares 1003 with 0, and the rejected line must not show
    // up in lines() below.
    other.setCurResultPos(2);
    items_ = {&first, &other};
    EXPECT_EQ(readRow(3), -1) << "the second cell was never written";
    EXPECT_THAT(lines(), ElementsAre(ElementsAre(1001, 1001, 0)));
}

TEST_F(ElementRowsReading, ANameFillsAllItsWordsWhateverTheRowsLength) {
    ASSERT_TRUE(nodes_->initEnr());
    constexpr int words = 17;
    ASSERT_GT(nodes_->getPosition(number_bit, 0) + words, nodes_->data()->rowLength) << "the name runs past the row";
    dboReadVal filled;
    filled.raw = -1;
    // Nine values of two words make 18, one more than the name takes; prefilled with -1, the spare
    // word shows whether getVal() writes too far.
    std::vector<dboReadVal> name(9, filled);
    // Multiples of 1024 added to a position ask for that many further words, so 16 * 1024 here
    // means 17 words in total.
    const int position = nodes_->getPosition(number_bit, 0) + (words - 1) * 1024;
    // Row 2 is node 3. The 999 asks for the name, which fills the full word count even though the
    // row is shorter; with 0, as in the last check, the same position means row words and gives
    // 256.
    EXPECT_EQ(nodes_->getVal(2, position, 999, name.data(), 1), 2);
    EXPECT_EQ(name[0].words[0], text_word("3"));
    EXPECT_EQ(name[8].words[0], text_word("")) << "the last of the 17 words is blank";
    EXPECT_EQ(name[8].words[1], -1) << "nothing past the 17 words";
    EXPECT_EQ(nodes_->getVal(2, position, 0, name.data(), 1), 256) << "17 row words are more than the row holds";
}

TEST_F(ElementRowsReading, NeedsAContextAViewWithRoomAndItems) {
    items_.clear();
    EXPECT_EQ(readRow(0), -1);
    // No row width was set on this view, so it has no room for a line and ends the reading with 1,
    // just as a missing view does.
    QVX_DBO_ResultRead unsized(&list_);
    context_.view = &unsized;
    EXPECT_EQ(readRow(0), 1);
    context_.view = nullptr;
    EXPECT_EQ(readRow(0), 1);
    nodes_->setCurValues(nullptr);
    EXPECT_EQ(readRow(0), 2);
}

}  // namespace
}  // namespace qvx::dbo::test
