// Element items: finding the reader and value position, reading and scanning through it, the internal
// number, the load-case status keys, references and copies.

#include <gmock/gmock.h>
#include <qvx/dbo/elem.h>
#include <qvx/dbo/elem_cases.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/testkit/faults.h>
#include <qvx/dbo/range_filters.h>

#include "dbo_test_support.h"

#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace qvx::dbo::test {
namespace {

using results::testkit::cantilever;

constexpr int node_kind = -10000013;
constexpr int quad_kind = -10000023;
constexpr int number_bit = 0x1;

strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

std::unique_ptr<QVX_DBO_ItemHead> head_of(int etypId) {
    return std::make_unique<QVX_DBO_ItemHead>(id_of("node"), QString(), "Node", QString(), "Node", 0, 511, etypId, 12,
                                              100, node_kind, "NODE", 0, 0, nullptr, nullptr, nullptr, 3);
}

/// A general element item under `head` reading the number of the record's node from the node reader.
std::unique_ptr<QVX_DBO_ItemElem> number_item(QVX_DBO_ItemHead* head, int lenVal = 1) {
    auto item = std::make_unique<QVX_DBO_ItemElem>(id_of("node.nr"), QString(), "Nr", QString(), "Nr", 0, 0, 0, 143,
                                                   node_kind, lenVal, head, strcItemId{});
    item->setMode(number_bit, 0, 0, 0);
    item->setNewInputLevel(143);
    return item;
}

/// A request over a node result record of node `node`, writing into `row`.
strcDBO_Qdb_Get request_for(std::vector<std::int32_t>& record, std::vector<dboReadVal>& row) {
    strcDBO_Qdb_Get request;
    request.buffer = record.data();
    request.recordWords = static_cast<int>(record.size());
    request.row = row.data();
    return request;
}

class ElementItems : public DboTest {
  protected:
    ElementItems() : db_(QString(), open(cantilever())), list_(&db_) {
        // What an item list's scan does first: note the element kinds the database holds.
        QVX_DBO_Qdb::scanRecordKinds(*db_.getUpPt(), db_.getIndex(), {});
    }

    QVX_DBO_Qdb db_;
    QVX_DBO_ItemList list_;
};

TEST_F(ElementItems, GeneralScanNamesWhatIsMissing) {
    QVX_DBO_ItemList without_database;
    struct Case {
        QVX_DBO_ItemList* list;
        int etypId;
        int m0;
        bool passes;
        int code;
    };
    const Case cases[] = {
        {nullptr, node_kind, number_bit, false, 1227},
        {&without_database, node_kind, number_bit, false, 1225},
        {&list_, quad_kind, number_bit, false, 1223},  // the cantilever has no quads
        {&list_, node_kind, 0x40000000, false, 1201},                         // no such information
        {&list_, node_kind, number_bit, true, 2},
    };
    for (const Case& c : cases) {
        auto head = head_of(c.etypId);
        auto item = number_item(head.get());
        item->setMode(c.m0, 0, 0, 0);
        item->setPtList(c.list);
        EXPECT_EQ(item->generalScan(0), c.passes) << c.code;
        EXPECT_EQ(item->getErrorScan(), c.code);
        EXPECT_EQ(item->getPos() >= 0, c.passes) << c.code;
    }
}

TEST_F(ElementItems, ScanModeOneStoresTheDirectStatus) {
    auto head = head_of(node_kind);
    auto item = number_item(head.get());
    item->setPtList(&list_);
    ASSERT_TRUE(item->generalScan(1));
    EXPECT_EQ(item->getErrorScan(), 255);
    EXPECT_EQ(item->getErrUpScan().savedError, 255);
    EXPECT_EQ(item->getChkLevelScan(), 143);
}

TEST_F(ElementItems, ValuePositionWidensByTheValueLength) {
    auto head = head_of(node_kind);
    auto item = number_item(head.get(), 3);
    item->setPtList(&list_);
    ASSERT_TRUE(item->generalScan(0));
    const int x = db_.getElemNode()->getPosition(number_bit, 0);
    ASSERT_GE(x, 0);
    EXPECT_EQ(item->getPos(), x + 2 * 1024);
}

TEST_F(ElementItems, ReadTakesTheValueOfTheRecordsObject) {
    auto head = head_of(node_kind);
    auto item = number_item(head.get());
    item->setPtList(&list_);
    ASSERT_TRUE(item->generalScan(0));
    item->setCurResultPos(1);
    std::vector<std::int32_t> record{3, 0, 0};
    std::vector<dboReadVal> row(3);
    auto request = request_for(record, row);
    EXPECT_EQ(item->read(request), 0);
    EXPECT_EQ(row[1].integer(), 3);
    EXPECT_EQ(item->read(4, row.data(), 1), 0);
    EXPECT_EQ(row[1].integer(), 5);  // row 4 is node 5
    record[0] = 99;  // no such node: outside the table
    EXPECT_EQ(item->read(request), -2);
}

TEST_F(ElementItems, ReadRejectedByTheItemsFilterIsUndefinedNotThree) {
    auto head = head_of(node_kind);
    auto item = number_item(head.get());
    item->setPtList(&list_);
    ASSERT_TRUE(item->generalScan(0));
    QVX_DBO_FilterIntRange range(item->getItemId());
    range.set(strcDBO_IntRange{10, 20, 1});
    QVX_DBO_FilterSet ranges(&range, 0);
    item->setFilter(&ranges, 1);
    item->setPosLenForCheck();
    std::vector<std::int32_t> record{3};
    std::vector<dboReadVal> row(1);
    auto request = request_for(record, row);
    EXPECT_EQ(item->read(request), -2);
    range.set(strcDBO_IntRange{1, 5, 1});
    QVX_DBO_FilterSet accepting(&range, 0);
    item->setFilter(&accepting, 1);
    item->setPosLenForCheck();
    EXPECT_EQ(item->read(request), 0);
}

TEST_F(ElementItems, WithoutAReaderNothingIsRead) {
    auto head = head_of(node_kind);
    auto item = number_item(head.get());
    std::vector<std::int32_t> record{3};
    std::vector<dboReadVal> row(1);
    auto request = request_for(record, row);
    EXPECT_EQ(item->read(request), -2);
    EXPECT_EQ(item->getErrorRead(), 288);
    EXPECT_EQ(item->scan(request), 0);  // 288 is beyond every check level: nothing more to scan
    EXPECT_EQ(item->getErrorScan(), 288);
}

TEST_F(ElementItems, ScanWithoutARecordTriesTheRows) {
    auto head = head_of(node_kind);
    auto item = number_item(head.get());
    item->setPtList(&list_);
    ASSERT_TRUE(item->generalScan(0));
    strcDBO_Qdb_Get request;
    EXPECT_EQ(item->scan(request), 0);
    EXPECT_EQ(item->getErrorScan(), 2);
    EXPECT_FALSE(item->getIsToScan());
}

TEST_F(ElementItems, InternalNumberItemsWriteTheRecordsRow) {
    auto head = head_of(node_kind);
    QVX_DBO_ItemElemInr item(id_of("node.___inr"));
    item.setHead(head.get());
    item.setPtList(&list_);
    ASSERT_TRUE(item.generalScan(0));
    EXPECT_EQ(item.getPos(), 0);
    std::vector<std::int32_t> record{3};
    std::vector<dboReadVal> row(2);
    auto request = request_for(record, row);
    EXPECT_EQ(item.getErrorRead(), 9999);
    EXPECT_EQ(item.read(request), 0);
    EXPECT_EQ(item.getErrorRead(), 2);
    EXPECT_EQ(row[0].integer(), 2);  // node 3 is row 2
    item.setCurResultPos(1);
    EXPECT_EQ(item.read(7, row.data(), 1), 0);
    EXPECT_EQ(row[1].integer(), 7);
    EXPECT_EQ(item.scan(request), 0);
    EXPECT_EQ(item.getErrorScan(), 2);
    strcDBO_Qdb_Get empty;
    EXPECT_EQ(item.read(empty), 0);

    QVX_DBO_ItemList without_database;
    item.setPtList(&without_database);
    EXPECT_FALSE(item.generalScan(0));
    EXPECT_EQ(item.getErrorScan(), 1201);
}

TEST_F(ElementItems, LoadCaseStatusKeysAreDecidedOncePerReader) {
    QVX_DBO_ItemElemLc item(id_of("lc.x"));
    item.setMode(QVX_DBO_ElemLc::record_bit, 0, 1017, 0);
    item.setPtList(&list_);
    EXPECT_FALSE(item.generalScan(0));  // the cantilever has no key high 17
    EXPECT_EQ(item.getErrorScan(), 1201);
    QVX_DBO_Elem* cases = db_.getElem(-10000072);
    ASSERT_NE(cases, nullptr);
    EXPECT_EQ(cases->getStatusScan(1017), 1201);
    cases->setStatusScan(1017, 2);  // a decided status is not asked again
    EXPECT_TRUE(item.generalScan(0));

    for (const int key : {1012, 53, 0}) {  // load cases exist; psi0 has a label; no status key
        item.setMode(QVX_DBO_ElemLc::record_bit, 0, key, 0);
        EXPECT_TRUE(item.generalScan(0)) << key;
        EXPECT_EQ(item.getErrorScan(), 2) << key;
        EXPECT_GE(item.getPos(), 0) << key;
    }
}

TEST_F(ElementItems, ReferencesKeepTheirClassAndAnOwnDefinitionKeepsTheMode) {
    auto head = head_of(node_kind);
    auto general = number_item(head.get());
    general->setMode(number_bit, 1, 1000, 0);
    QVX_DBO_ItemElemInr inr;
    QVX_DBO_ItemElemLc lc;
    for (QVX_DBO_Item* origin : std::initializer_list<QVX_DBO_Item*>{general.get(), &inr, &lc}) {
        std::unique_ptr<QVX_DBO_Item> ref(origin->newRef());
        EXPECT_EQ(ref->getClassId(), origin->getClassId());
        EXPECT_EQ(ref->getClass_ItemElem(), ref.get());
        EXPECT_EQ(ref->getClass_ItemElemLc() != nullptr, origin == &lc);
        EXPECT_NE(ref->getBitsDef() & 0x10000, 0);
    }
    EXPECT_EQ(head->getClass_ItemElem(), nullptr);

    std::unique_ptr<QVX_DBO_Item> ref(general->newRef());
    auto* elem = ref->getClass_ItemElem();
    elem->setRefShortName("@3145");  // an own definition, which keeps the mode
    int m1 = 0;
    int m2 = 0;
    EXPECT_EQ(elem->getMode(&m1, &m2, nullptr), number_bit);
    EXPECT_EQ(m1, 1);
    EXPECT_EQ(m2, 1000);
    elem->setMode(1, 2, 3, 4);
    EXPECT_EQ(general->getMode(&m1, nullptr, nullptr), number_bit);
    EXPECT_EQ(general->getRefShortName(), QString(""));
}

TEST_F(ElementItems, CopiesHaveTheirOwnStatus) {
    auto head = head_of(node_kind);
    auto item = number_item(head.get());
    item->setPtList(&list_);
    ASSERT_TRUE(item->generalScan(0));
    std::unique_ptr<QVX_DBO_Item> copy(item->newRef());
    EXPECT_EQ(copy->getClass_ItemElem()->getElemPt(), nullptr);
    EXPECT_EQ(copy->getErrorScan(), 9999);
    copy.reset();
    EXPECT_EQ(item->getElemPt(), db_.getElemNode());
}

/// The key-low bits of an element item's scan, decided or not.
std::vector<bool> kwl_bits(const QVX_DBO_Item& item) {
    const kwlField& field = item.getKwlBitField();
    std::vector<bool> bits;
    for (int at = 0; at <= field.last; ++at) {
        bits.push_back((field.words[static_cast<std::size_t>(at / 32)] >> (at % 32)) & 1u);
    }
    return bits;
}

/// A node number item under a head of key high `kwh` and key-low id `kwlId`, set up as the list sets up the
/// items it makes, and the one-item list a key-low scan takes.
struct ListedItem {
    ListedItem(QVX_DBO_ItemList* list, int kwh, int kwlId)
        : head(id_of("tres"), QString(), "Res", QString(), "Res", 0, 511, node_kind, 12, kwh, kwlId, "LC", 0, 0,
               nullptr, nullptr, nullptr, 3),
          item(number_item(&head)) {
        item->setPtList(list);
        item->setHead(&head);
    }
    QVX_DBO_ItemHead head;
    std::unique_ptr<QVX_DBO_ItemElem> item;
    std::list<QVX_DBO_Item*> items{item.get()};
};

class ElementKeyLowScan : public DboTest {
  protected:
    /// The cantilever with results of key high 172 in cases 1 to 3, case 2 also under 175, and a table under
    /// (109, 0); beam results of cases 901 and 902 under 102, case 902 also under 115.
    ElementKeyLowScan() {
        QdbFixture fixture = cantilever();
        for (const int lc : {1, 2, 3}) {
            fixture.record(172, lc, {1, 0});
        }
        fixture.record(175, 2, {1, 0}).record(109, 0, {1, 0});
        fixture.record(102, 901, {1, 0}).record(102, 902, {1, 0}).record(115, 902, {1, 0});
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        QVX_DBO_Qdb::scanRecordKinds(*db_->getUpPt(), db_->getIndex(), {});
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
    }

    /// The bits of a node number item under a head of key high `kwh` and key-low id `kwlId`, after a key-low
    /// scan through the list.
    std::vector<bool> scanned(int kwh, int kwlId) {
        ListedItem listed(list_.get(), kwh, kwlId);
        EXPECT_EQ(list_->scanKwl(&listed.items, true), -10);  // element items only
        EXPECT_EQ(db_->getStatus(), 0);
        return kwl_bits(*listed.item);
    }

    /// The answer of a key-low scan of `listed` during which the read after the first `reads_before_failure`
    /// fails once, and the number of reads that failed (0 once the scan needs fewer reads).
    std::pair<int, int> scanned_failing_once(ListedItem& listed, int reads_before_failure) {
        const q::testkit::InjectedFaults faults(database(db_->getIndex()),
                                                {.reads_before_failure = reads_before_failure, .read_failures = 1});
        const int answer = list_->scanKwl(&listed.items, true);
        return {answer, faults.failures()};
    }

    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_ItemList> list_;
};

TEST_F(ElementKeyLowScan, AnItemOfTheHeadsElementKindTakesEveryRow) {
    EXPECT_EQ(scanned(172, node_kind), std::vector<bool>(5, true));
}

TEST_F(ElementKeyLowScan, CaseKeyLowsYieldToTheirOwnResultKeys) {
    // Key high 172: case 2 has results under 175.
    EXPECT_EQ(scanned(172, -10000072), (std::vector<bool>{true, false, true}));
    // Key high 102 yields to 115 too: case 902 has results there.
    const std::vector<bool> beams = scanned(102, -10000072);
    ASSERT_GE(beams.size(), 2U);
    EXPECT_EQ(std::vector<bool>(beams.end() - 2, beams.end()), (std::vector<bool>{true, false}));
}

// A key step that fails during the scan fails it: the key lows found before the failure are no answer.
TEST_F(ElementKeyLowScan, AFailedKeyStepFailsTheScan) {
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 200);
        ListedItem listed(list_.get(), 172, -10000072);
        const auto [answer, failures] = scanned_failing_once(listed, reads_before_failure);
        if (failures == 0) {
            EXPECT_EQ(answer, -10);
            break;
        }
        if (answer != 0) {
            EXPECT_EQ(kwl_bits(*listed.item), (std::vector<bool>{true, false, true})) << "answered " << answer;
        }
        db_->setStatus(0);
    }
}

// A scan that failed keeps none of the key lows it found: the same item, scanned again once the file reads
// again, finds cases 1 and 3 and yields case 2 to its own results.
TEST_F(ElementKeyLowScan, AScanThatFailedLeavesTheNextScanEveryKeyLow) {
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 200);
        ListedItem listed(list_.get(), 172, -10000072);
        const int failures = scanned_failing_once(listed, reads_before_failure).second;
        db_->update();
        db_->setStatus(0);
        EXPECT_EQ(list_->scanKwl(&listed.items, true), -10);
        EXPECT_EQ(kwl_bits(*listed.item), (std::vector<bool>{true, false, true}));
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(ElementKeyLowScan, TableKeysHoldOneKeyLow) {
    EXPECT_EQ(scanned(109, -10000075), std::vector<bool>{true});
    EXPECT_EQ(scanned(108, -10000073), std::vector<bool>{false});
}

}  // namespace
}  // namespace qvx::dbo::test
