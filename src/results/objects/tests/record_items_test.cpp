// Key-low, internal-number and iteration items: the key low's class at each level, the internal number of
// the record's element, filters on the whole line, copies and references.

#include <gmock/gmock.h>
#include <qvx/dbo/elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/item_record.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/range_filters.h>
#include <qvx/dbo/result_values.h>

#include <memory>
#include <vector>

#include "dbo_test_support.h"

namespace qvx::dbo::test {
namespace {

using results::testkit::cantilever;

constexpr int node_kind = -10000013;
constexpr int quad_kind = -10000023;

std::unique_ptr<QVX_DBO_ItemHead> node_head(int etypId = node_kind) {
    return std::make_unique<QVX_DBO_ItemHead>(strcItemId::of("node"), QString(), "Node", QString(), "Node", 0, 511,
                                              etypId, 12, 100, -10000072, "LC", 0, 0, nullptr, nullptr, nullptr, 3);
}

std::unique_ptr<QVX_DBO_ItemKwl> kwl_item(QVX_DBO_ItemHead* head, int dim) {
    return std::make_unique<QVX_DBO_ItemKwl>(strcItemId::of("node", "__kwl"), QString(), "LC", QString(), "Load case",
                                             dim, 0, 0, 143, -10000072, 1, head, strcItemId{});
}

std::unique_ptr<QVX_DBO_ItemInr> inr_item(QVX_DBO_ItemHead* head) {
    return std::make_unique<QVX_DBO_ItemInr>(strcItemId::of("node", "___inr"), QString(), "INR", "@3D30",
                                             "Internal number", 0, 0, 0, 143, node_kind, 1, head, strcItemId{});
}

// request points into record and row, so a Line must be used where it was built: the request of a
// copy would still read and write the vectors of its source.
struct Line {
    std::vector<std::int32_t> record;
    std::vector<dboReadVal> row = std::vector<dboReadVal>(2);
    strcDBO_Qdb_Get request;

    Line(std::vector<std::int32_t> words, int kwl) : record(std::move(words)) {
        request.buffer = record.data();
        request.recordWords = static_cast<int>(record.size());
        request.row = row.data();
        request.kwl = kwl;
    }
};

TEST(KeyLowItem, StoresTheKeyLowWhereItsClassPassesTheLevel) {
    struct Case {
        int kwl;
        int level;
        int dim;
        int stored;
    };
    // Key low 7 passes even level 2. Key low 0 has a worse class that depends on dim: with dim 1
    // it passes at 63 but not at 2, with dim 0 it fails at 63 and passes at 143. Key low -99999 is
    // stored as undefined even at 511.
    const Case cases[] = {
        {0, 143, 0, 0},
        {0, 2, 1, qvx_dbo_undefined},
        {0, 63, 1, 0},
        {0, 63, 0, qvx_dbo_undefined},
        {0, 63, -24, qvx_dbo_undefined},
        {7, 2, 0, 7},
        {-99999, 511, 0, qvx_dbo_undefined},
    };
    auto head = node_head();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kwl << " at " << c.level << " dim " << c.dim);
        auto item = kwl_item(head.get(), c.dim);
        item->setNewInputLevel(c.level);
        ASSERT_EQ(item->getNewInputLevel(), c.level);
        Line line({1}, c.kwl);
        // A value beyond the level leaves the cell undefined but does not skip the line, so read()
        // answers 0 for all rows.
        EXPECT_EQ(item->read(line.request), 0);
        EXPECT_EQ(line.row[0].integer(), c.stored);
    }
}

TEST(KeyLowItem, AnUndefinedKeyLowGivesClass160) {
    auto head = node_head();
    auto item = kwl_item(head.get(), 0);
    Line line({1}, -99999);
    // 9999 is the status before any reading. The reads then lower it: the undefined key low gives
    // 160, key low 4 gives 2.
    EXPECT_EQ(item->getErrorRead(), 9999);
    item->read(line.request);
    EXPECT_EQ(item->getErrorRead(), 160);
    Line present({1}, 4);
    item->read(present.request);
    EXPECT_EQ(item->getErrorRead(), 2);  // the better class is kept
}

TEST(KeyLowItem, SkipsRecordsUntilItsScanStatusIsSettled) {
    auto head = node_head();
    auto item = kwl_item(head.get(), 0);
    Line line({1}, 3);
    EXPECT_EQ(item->getErrorScan(), 9999);
    EXPECT_EQ(item->scan(line.request), 0);  // class 2 is within the level of the status
    EXPECT_EQ(item->getErrorScan(), 2);

    // A fresh item is needed because the first has settled at 2. The status is changed in a local
    // copy, so the new level takes effect only through setErrUpScan().
    auto unscanned = kwl_item(head.get(), 0);
    Line undefined({1}, -99999);
    strcErrUp status = unscanned->getErrUpScan();
    status.chkLevel = 143;
    unscanned->setErrUpScan(status);
    EXPECT_EQ(unscanned->scan(undefined.request), -2);  // 160 lies beyond level 143
}

TEST(KeyLowItem, AddsItsOwnBitAndEntersItsHead) {
    auto head = node_head();
    auto item = kwl_item(head.get(), 0);
    EXPECT_EQ(item->getBitsDef(), 0x10000);
    EXPECT_EQ(item->getClassId(), 3);
    EXPECT_TRUE(head->checkLink(item.get()));
    std::unique_ptr<QVX_DBO_Item> reference(item->newRef());
    EXPECT_EQ(reference->getClassId(), 3);
    EXPECT_EQ(reference->getItemId(), item->getItemId());
    // The reference names the head through its definition, but the head does not list it, so the
    // same column is not entered twice.
    EXPECT_FALSE(head->checkLink(static_cast<QVX_DBO_ItemBasic*>(reference.get())));
    // A renamed reference takes a definition of its own, still without entering the head it names.
    reference->setDefaultShortName("Case");
    EXPECT_EQ(reference->getDefaultShortName(false), "Case");
    EXPECT_EQ(item->getDefaultShortName(false), "LC");
    EXPECT_FALSE(head->checkLink(static_cast<QVX_DBO_ItemBasic*>(reference.get())));
    EXPECT_EQ(static_cast<QVX_DBO_ItemBasic&>(*reference).getHeadDef(), head.get());
}

class InternalNumberItems : public DboTest {
  protected:
    InternalNumberItems() : db_(QString(), open(cantilever())), list_(&db_) {
        QVX_DBO_Qdb::scanRecordKinds(*db_.getUpPt(), db_.getIndex(), {});
    }

    // list_ takes the address of db_, so db_ must stay declared first: members are built in this
    // order and destroyed in reverse.
    QVX_DBO_Qdb db_;
    QVX_DBO_ItemList list_;
};

TEST_F(InternalNumberItems, FindTheFamilyOfTheHeadsElementKind) {
    auto nodes = node_head();
    auto quads = node_head(quad_kind);
    struct Case {
        QVX_DBO_ItemHead* head;
        bool passes;
        int code;
    };
    // The two heads differ only in their element kind. The cantilever yields a family for nodes
    // but none for quads, so the second scan fails with 1201, and the saved error carries the same
    // code.
    for (const Case& c : {Case{nodes.get(), true, 2}, Case{quads.get(), false, 1201}}) {
        auto item = inr_item(c.head);
        item->setPtList(&list_);
        EXPECT_EQ(item->generalScan(0), c.passes);
        EXPECT_EQ(item->getErrorScan(), c.code);
        EXPECT_EQ(item->getErrUpScan().savedError, c.code);
    }
}

TEST_F(InternalNumberItems, ReadTheRecordElementsRow) {
    auto head = node_head();
    auto item = inr_item(head.get());
    item->setPtList(&list_);
    ASSERT_TRUE(item->generalScan(0));
    Line line({3, 0}, 1);
    EXPECT_EQ(item->read(line.request), 0);
    EXPECT_EQ(line.row[0].integer(), 2);  // node 3 is row 2
    EXPECT_EQ(item->getErrorRead(), 2);
    // An element number that the family does not have gives -1, and the line is still accepted.
    // The undefined value below is a different answer: it stands for an item without a family.
    Line unknown({99, 0}, 1);
    EXPECT_EQ(item->read(unknown.request), 0);
    EXPECT_EQ(unknown.row[0].integer(), -1);

    auto without = inr_item(head.get());  // never scanned: no family
    // The cell still holds 2 from the first read, so finding it undefined shows that this read
    // overwrote it.
    EXPECT_EQ(without->read(line.request), 0);
    EXPECT_EQ(line.row[0].integer(), qvx_dbo_undefined);
}

TEST_F(InternalNumberItems, NeverSkipOnTheirOwnStatus) {
    auto head = node_head();
    auto item = inr_item(head.get());
    Line line({3, 0}, 1);
    EXPECT_EQ(item->scan(line.request), 0);
    EXPECT_EQ(item->getErrorScan(), 2);
}

TEST_F(InternalNumberItems, AFilterRejectingTheLineSkipsItAfterTheValueIsStored) {
    auto head = node_head();
    auto item = inr_item(head.get());
    item->setPtList(&list_);
    ASSERT_TRUE(item->generalScan(0));
    QVX_DBO_FilterIntRange range(item->getItemId());
    // The internal number of node 3 is 2, outside 10 to 20, so read() answers -2. The value is
    // stored before the filter decides, so a caller must go by the return code and not by the
    // cell.
    range.set(strcDBO_IntRange{10, 20, 1});
    QVX_DBO_FilterSet ranges(&range, 0);
    item->setFilter(&ranges, 1);
    item->setPosLenForCheck();
    Line line({3, 0}, 1);
    EXPECT_EQ(item->read(line.request), -2);
    EXPECT_EQ(line.row[0].integer(), 2);
}

TEST_F(InternalNumberItems, IterationItemsHoldAFamilyAndNeverFilter) {
    auto head = node_head();
    QVX_DBO_ItemIter item(strcItemId::of("node", "__iter"), QString(), "IT", QString(), "Iteration", 0, 0, 0, 143,
                          node_kind, 1, head.get(), strcItemId{});
    item.setPtList(&list_);
    ASSERT_TRUE(item.generalScan(0));
    QVX_DBO_FilterIntRange range(item.getItemId());
    // The same range skips the line for an internal-number item. Here 2 lies outside 10 to 20 as
    // well, and read() still answers 0.
    range.set(strcDBO_IntRange{10, 20, 1});
    QVX_DBO_FilterSet ranges(&range, 0);
    item.setFilter(&ranges, 1);
    item.setPosLenForCheck();
    Line line({3, 0}, 1);
    EXPECT_EQ(item.read(line.request), 0);
    EXPECT_EQ(line.row[0].integer(), 2);
    EXPECT_EQ(item.scan(line.request), 0);
    EXPECT_EQ(item.getClassId(), 5);

    const QVX_DBO_ItemIter empty;
    EXPECT_EQ(empty.getBitsDef(), 0x10000);
    EXPECT_EQ(empty.getMinChkLevel(), 143);
    EXPECT_EQ(empty.getDim(), -99999);
    EXPECT_EQ(empty.getLenVal(), 0);
}

TEST_F(InternalNumberItems, CopiesAndAssignmentsKeepTheirOwnStateAndDieInAnyOrder) {
    auto head = node_head();
    auto original = inr_item(head.get());
    original->setPtList(&list_);
    ASSERT_TRUE(original->generalScan(0));
    // Both copies are taken after generalScan(), so they carry the family it found and read
    // without a scan of their own. assigned starts without a head and gets its definition from the
    // assignment.
    auto copy = std::make_unique<QVX_DBO_ItemInr>(*original);
    auto assigned = inr_item(nullptr);
    *assigned = *original;
    original.reset();  // the copies keep their own data and the shared definition
    Line line({3, 0}, 1);
    EXPECT_EQ(copy->read(line.request), 0);
    EXPECT_EQ(line.row[0].integer(), 2);
    // Renaming gives assigned a definition of its own; a write to the shared one would have
    // changed the short name of the copy too.
    assigned->setDefaultShortName("renamed");
    EXPECT_EQ(copy->getDefaultShortName(false), "INR");
    EXPECT_EQ(assigned->read(line.request), 0);
    EXPECT_EQ(line.row[0].integer(), 2);
}

}  // namespace
}  // namespace qvx::dbo::test
