// Reading plans: items grouped by key and head, reading lists and their record length, cell positions and
// the views handed out.

#include <gmock/gmock.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/result_read.h>

#include <string>

#include "item_list_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;

// The null database pointer lets these tests work on plans, positions and views without any
// records. The using declarations make two base methods callable here.
class PlanningList : public QVX_DBO_ItemList {
  public:
    PlanningList() : QVX_DBO_ItemList(static_cast<QVX_DBO_Qdb*>(nullptr)) {}
    using QVX_DBO_ItemList::checkResultPointers;
    using QVX_DBO_ItemList::copyList;
};

// The selectors come in by value, so data() points into a vector that ends when this function
// returns: the pointer is good for the constructor call alone. An empty list becomes count 0 with
// a null pointer.
QVX_DBO_ItemHead* head_selecting(const char* record, std::vector<std::string> selectors, int words) {
    return new QVX_DBO_ItemHead(strcItemId::of(record), QString(), record, QString(), record, 0, 511, -10000013, words,
                                100, -10000072, "LC", 0, static_cast<int>(selectors.size()), nullptr,
                                selectors.empty() ? nullptr : selectors.data(), nullptr, 1);
}

QVX_DBO_ItemBasic* column_of(PlanningList& list, QVX_DBO_ItemHead* head, const char* key, int lenVal = 1,
                             strcItemId reference = {}) {
    // The column takes its head's id and swaps in its own key; the rest of the id stays shared
    // with the head.
    strcItemId id = head->getItemId();
    id.setItemKey(key);
    auto* item = new QVX_DBO_ItemBasic(id, QString(), key, QString(), key, 1, 0, 0, 511, -10000000, lenVal, nullptr,
                                       reference, 1);
    item->setHead(head);
    list.addItem(item);
    return item;
}

TEST(ReadingPlans, SignTheRecordLengthByTheHeadsSelectors) {
    struct Case {
        std::vector<std::vector<std::string>> selectors;
        int answer;
    };
    // Heads are 12 words long, and 12 × 4 bytes gives 48. The sign is positive where two heads
    // select differently, "5" against "7"; it is negative for equal selectors, for a head without
    // selectors beside one with "5", and for a single head.
    const Case cases[] = {
        {{}, -24},
        {{{"5"}, {"7"}}, 48},
        {{{"5"}, {"5"}}, -48},
        {{{}, {"5"}}, -48},
        {{{"7"}}, -48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PlanningList list;
        std::list<QVX_DBO_Item*> heads;
        for (std::size_t at = 0; at < c.selectors.size(); ++at) {
            const std::string record = "th" + std::to_string(at);
            QVX_DBO_ItemHead* head = head_selecting(record.c_str(), c.selectors[at], 12);
            list.addItem(head);
            heads.push_back(head);
        }
        ReadingPlan plan;
        list.fillReadingPlan(plan, heads, false, false, false, nullptr, nullptr);
        // The list starts with a stale entry under a null head. The size expected below is the
        // number of heads, 0 in the first case, so copyList has to drop that entry and not append
        // to it.
        ReadingList readingList{{nullptr, {}}};
        EXPECT_EQ(list.copyList(0, 1, plan.empty() ? nullptr : &plan.begin()->second, readingList, ListPurpose::scan),
                  c.answer);
        EXPECT_EQ(readingList.size(), c.selectors.size());
    }
}

TEST(ReadingPlans, ReadColumnsButNeverTheKeyOrExtremeItems) {
    PlanningList list;
    QVX_DBO_ItemHead* head = head_selecting("tplan", {}, 10);
    list.addItem(head);
    // uy stands before ux, so the expected order ux, uy cannot come from the order of asking.
    const std::list<QVX_DBO_Item*> asked{column_of(list, head, "__kwl"), column_of(list, head, "uy"),
                                         column_of(list, head, "__extr"), column_of(list, head, "ux"), head};
    std::pair<ReadingPlan, ReadingPlan> plans;
    list.fillReadingPlanForRead(plans, asked);
    ASSERT_EQ(plans.first.size(), 1u);
    EXPECT_TRUE(plans.second.empty());
    const PlanHeads& heads = plans.first.begin()->second;
    ASSERT_EQ(heads.size(), 1u);
    std::vector<QString> names;
    for (const QVX_DBO_ItemBasic* item : heads.begin()->second) {
        names.push_back(item->getItemId().getItemName());
    }
    EXPECT_THAT(names, ElementsAre("ux", "uy"));  // by item id
    // No newResult was called on this head: planning for reading itself gives it a read view and
    // marks it to be read.
    EXPECT_NE(dynamic_cast<QVX_DBO_ResultRead*>(head->getPtResults()), nullptr);
    EXPECT_TRUE(head->getIsToRead());
}

TEST(ReadingPlans, MarkAHeadToBeReadOnlyForColumnsThatNeedIt) {
    for (const bool scanned : {false, true}) {
        SCOPED_TRACE(scanned);
        PlanningList list;
        QVX_DBO_ItemHead* head = head_selecting("tplan", {}, 10);
        list.addItem(head);
        QVX_DBO_ItemBasic* column = column_of(list, head, "ux");
        if (scanned) {
            column->setErrUpScan(strcErrUp{2, 2, 0, 0, 9999});
        }
        ASSERT_EQ(column->isToScan(nullptr), !scanned);

        ReadingPlan plan;
        // The last flag forces the column into the plan even when it needs no scan. The answer
        // counts such forced entries, 1 for the scanned column and 0 for the other, while the plan
        // has one entry either way.
        EXPECT_EQ(list.fillReadingPlan(plan, {column}, false, false, true, nullptr, nullptr), scanned ? 1 : 0);
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(head->getIsToRead(), !scanned) << "a column entered only because it was forced reads nothing";
    }
}

TEST(ReadingPlans, ReadThroughAReference) {
    PlanningList list;
    QVX_DBO_ItemHead* head = head_selecting("tplan", {}, 10);
    list.addItem(head);
    QVX_DBO_ItemBasic* target = column_of(list, head, "ux");
    QVX_DBO_ItemBasic* reader = column_of(list, head, "alias", 1, target->getItemId());
    reader->setNewInputLevel(15);  // bit 16 of the level + 1 asks for references
    ASSERT_TRUE(reader->useReference());

    ReadingPlan plan;
    std::list<QVX_DBO_Item*> referencing;
    std::list<QVX_DBO_Item*> elements;
    // The first flag lets a column be planned through its reference. The reader is reported in
    // referencing and remembers the target, while the plan holds the target in its place.
    list.fillReadingPlan(plan, {reader}, true, false, false, &elements, &referencing);
    EXPECT_THAT(referencing, ElementsAre(reader));
    EXPECT_EQ(reader->getReferenceItem(), target);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_THAT(plan.begin()->second.begin()->second, ElementsAre(target));

    // Deleting the target clears the reader's reference.
    list.delBasic(target->getItemId(), 1);
    EXPECT_EQ(reader->getReferenceItem(), nullptr);
}

TEST(ReadingPlans, LayCellsOutAndPrepareTheViews) {
    PlanningList list;
    QVX_DBO_ItemHead* head = head_selecting("tplan", {}, 10);
    QVX_DBO_ItemHead* viewless = head_selecting("tplao", {}, 10);
    list.addItem(head);
    list.addItem(viewless);
    QVX_DBO_ItemBasic* ux = column_of(list, head, "ux", 1);
    QVX_DBO_ItemBasic* name = column_of(list, head, "name", 3);
    QVX_DBO_ItemBasic* uz = column_of(list, head, "uz", 2);
    // Two direction words for ux, one for uz: they follow all values, in column order.
    ux->setRich(13);
    uz->setRich(7);
    for (QVX_DBO_ItemBasic* directed : {ux, uz}) {
        ASSERT_TRUE(directed->setWithDirection(true));
    }
    // The other head gets no view, so its entry in the reading list yields no ReadEntry.
    head->newResult(&list);
    const ReadingList readingList{{head, {ux, name, uz}}, {viewless, {column_of(list, viewless, "a")}}};
    std::vector<ReadEntry> entries;
    list.prepareResultPositions(0, 100, -10000072, nullptr, nullptr, readingList, nullptr, &entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].head, head);
    // Values come first: ux takes cell 0, name cells 1 to 3, uz cells 4 and 5. The directions
    // follow in cells 6 and 7 for ux and 8 for uz, which makes the row 9 cells wide.
    EXPECT_EQ(ux->getCurResultPos(), 0);
    EXPECT_EQ(name->getCurResultPos(), 1);
    EXPECT_EQ(uz->getCurResultPos(), 4);
    EXPECT_EQ(ux->getCurDirectionPos(nullptr), 6);
    EXPECT_EQ(uz->getCurDirectionPos(nullptr), 8);
    EXPECT_EQ(entries[0].view->getRowWidth(), 9);
    EXPECT_EQ(entries[0].view->sizeColumns(false, nullptr), 4);  // three columns and the key
    EXPECT_NE(entries[0].view->nextRowBuffer(), nullptr);
}

TEST(ReadingPlans, HandOutEachHeadsViewOnce) {
    PlanningList list;
    QVX_DBO_ItemHead* head = head_selecting("tplan", {}, 10);
    list.addItem(head);
    QVX_DBO_ItemBasic* ux = column_of(list, head, "ux");
    QVX_DBO_ItemBasic* uy = column_of(list, head, "uy");
    QVX_DBO_ItemBasic* unread = column_of(list, head, "uz");
    head->newResult(&list);
    for (QVX_DBO_ItemBasic* item : {ux, uy}) {
        item->setErrUpRead(strcErrUp{2, 2, 143, 0, 2});
    }
    // Two read columns of one head, a column without a read status and a null entry still give the
    // answer 1: views are counted, not items.
    const std::list<QVX_DBO_Item*> items{ux, uy, unread, nullptr};
    std::list<QVX_DBO_Result*> views;
    // With 1 as the first argument the head keeps its view, so the next call can hand it out
    // again. With 0 the head gives it up and its own pointer becomes null.
    EXPECT_EQ(list.checkResultPointers(1, &items, &views), 1);
    EXPECT_THAT(views, ElementsAre(head->getPtResults()));
    views.clear();
    EXPECT_EQ(list.checkResultPointers(0, &items, &views), 1);
    EXPECT_EQ(head->getPtResults(), nullptr);
    // The head no longer holds the view, so the test has to delete it.
    std::unique_ptr<QVX_DBO_Result> taken(views.front());
}

}  // namespace
}  // namespace qvx::dbo::test
