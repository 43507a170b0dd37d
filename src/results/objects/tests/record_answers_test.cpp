// The record loops of reading and scanning: what the answers of heads and columns do to the record, the row
// and the key low, shown with heads and columns whose answers for chosen node records are scripted.

#include <gmock/gmock.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dbo_test_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;

/// Node number → the answer given for that node's records instead of the usual one.
using Script = std::map<int, int>;

// The fixture writes the node number as the first word of a record; the buffer must already hold
// that record.
int nodeOf(const strcDBO_Qdb_Get& request) {
    return static_cast<const std::int32_t*>(request.buffer)[0];
}

// The caller works out the usual answer before the script is looked up. For columns the base read
// or scan has therefore run on the record even when its answer is replaced; ScriptedHead passes a
// plain 0 and does not run its base read.
int scripted(const Script& script, const strcDBO_Qdb_Get& request, int usual) {
    const auto found = script.find(nodeOf(request));
    return found == script.end() ? usual : found->second;
}

/// A head of node records that takes every record, unless its script says otherwise.
class ScriptedHead : public QVX_DBO_ItemHead {
  public:
    ScriptedHead(const char* record, const std::vector<std::string>& selectors)
        : QVX_DBO_ItemHead(strcItemId::of(record), QString(), record, QString(), record, 0, 511, -10000013, 20, 100,
                           -10000072, "LC", 0, static_cast<int>(selectors.size()), nullptr,
                           selectors.empty() ? nullptr : selectors.data(), nullptr, 1) {}
    int read(strcDBO_Qdb_Get& request) override { return scripted(script, request, 0); }
    Script script;
};

/// A column of one float word that reads and scans as usual, unless its scripts say otherwise.
class ScriptedColumn : public QVX_DBO_ItemBasic {
  public:
    // pos is the word of the record that the column reads: 1 finds 11, 21, 31 and 13, while 2
    // finds 0.5.
    ScriptedColumn(const strcItemId& id, int pos, const strcItemId& reference = {})
        : QVX_DBO_ItemBasic(id, QString(), id.getFullName(), QString(), id.getFullName(), 1, 0, 0, 511, -10000000, 1,
                            nullptr, reference, pos) {}
    int read(strcDBO_Qdb_Get& request) override { return scripted(script, request, QVX_DBO_ItemBasic::read(request)); }
    int scan(strcDBO_Qdb_Get& request) override {
        ++scans;
        return scripted(scanScript, request, QVX_DBO_ItemBasic::scan(request));
    }
    Script script;
    Script scanScript;
    int scans = 0;
};

/// Nodes 1, 2 and 3 in load case 1 and node 1 in load case 3; word 1 is 10 × node + case, word 2 is 0.5.
class RecordAnswers : public DboTest {
  protected:
    RecordAnswers() {
        QdbFixture fixture;
        fixture.node(1, {0, 0, 0}).node(2, {1, 0, 0}).node(3, {2, 0, 0});
        for (const int lc : {1, 3}) {
            fixture.loadcase(lc, "LC " + std::to_string(lc));
            for (int node = 1; node <= (lc == 1 ? 3 : 1); ++node) {
                // A value names its own record: 21 is node 2 in case 1, 13 is node 1 in case 3.
                // Expected cells can be read as the list of records kept.
                fixture.record(100, lc, {node, real_word(static_cast<float>(10 * node + lc)), real_word(0.5f)});
            }
        }
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
    }

    ScriptedHead* head(const char* record, const std::vector<std::string>& selectors = {}) {
        auto* made = new ScriptedHead(record, selectors);
        list_->addItem(made);
        return made;
    }
    ScriptedColumn* column(ScriptedHead* head, const char* key, int pos, const strcItemId& reference = {}) {
        strcItemId id = head->getItemId();
        id.setItemKey(key);
        auto* made = new ScriptedColumn(id, pos, reference);
        made->setHead(head);
        list_->addItem(made);
        // read() asks for what is in items_, so a column deleted from the list has to leave items_
        // as well.
        items_.push_back(made);
        return made;
    }
    // A failed ASSERT leaves just this method; the calling test goes on to its expectations.
    void read() { ASSERT_EQ(list_->read(&items_, false), static_cast<int>(items_.size())); }

    /// The cells of `column` in its head's view, line by line.
    static std::vector<float> cells(ScriptedColumn* column) {
        QVX_DBO_Result* view = column->getHead()->getPtResults();
        view->initOutput();
        const QVX_DBO_ColumnProp* prop = view->getProp({column->getItemId(), view});
        std::vector<float> values;
        for (int line = 0; prop && line < view->sizeLines(); ++line) {
            values.push_back(view->getValuePt(line, *prop)->f);
        }
        return values;
    }

    // Members are destroyed in reverse order, so the list goes before the database whose pointer
    // it was built with.
    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_ItemList> list_;
    std::list<QVX_DBO_Item*> items_;
};

TEST_F(RecordAnswers, AHeadAlonePassingOverARecordEndsItsKeyLow) {
    ScriptedHead* alone = head("ta");
    ScriptedColumn* ux = column(alone, "ux", 1);
    // Answer 4 at node 2 ends case 1 for this head: node 3 with its 31 is not read either, and the
    // walk goes on with 13 from case 3.
    alone->script = {{2, 4}};
    read();
    EXPECT_THAT(cells(ux), ElementsAre(11, 13));
}

TEST_F(RecordAnswers, AHeadBesideAnotherPassesTheRecordOn) {
    ScriptedHead* first = head("ta");
    ScriptedHead* second = head("tb");
    ScriptedColumn* a = column(first, "ux", 1);
    ScriptedColumn* b = column(second, "ux", 1);
    // Beside a second head the same answer 4 costs the first one just the 21; 31 still follows,
    // and the second head gets all four records.
    first->script = {{2, 4}};
    read();
    EXPECT_THAT(cells(a), ElementsAre(11, 31, 13));
    EXPECT_THAT(cells(b), ElementsAre(11, 21, 31, 13));
}

TEST_F(RecordAnswers, HeadsOfOneKeyReadWithTheSameSelectedCasesShareOneWalk) {
    ScriptedHead* first = head("ta");
    ScriptedHead* second = head("tb");
    ScriptedColumn* a = column(first, "ux", 1);
    ScriptedColumn* b = column(second, "ux", 1);
    for (ScriptedHead* each : {first, second}) {
        // The cases are listed as 3, 1, yet case 1 is read first. The shared walk shows in the 31
        // of the first head: walking alone, it would end case 1 at node 2 and keep 11 and 13.
        each->setSelKwlList(std::vector<int>{3, 1});
    }
    first->script = {{2, 4}};
    read();
    EXPECT_THAT(cells(a), ElementsAre(11, 31, 13)) << "beside the other head, a head passes the record on";
    EXPECT_THAT(cells(b), ElementsAre(11, 21, 31, 13));
}

TEST_F(RecordAnswers, AColumnPassingOverARecordHandsItToTheNextHeadEvenWhereHeadsTakeRecordsApart) {
    // Heads of different selectors: a record one of them reads is not offered to the other.
    ScriptedHead* first = head("ta", {"5"});
    ScriptedHead* second = head("tb", {"7"});
    ScriptedColumn* a = column(first, "ux", 1);
    ScriptedColumn* b = column(second, "ux", 1);
    // The first head takes the records of nodes 1 and 3, so the second is not offered them. At
    // node 2 the column answers 4, the record moves on, and 21 becomes the second head's one cell.
    a->script = {{2, 4}};
    read();
    EXPECT_THAT(cells(a), ElementsAre(11, 31, 13));
    EXPECT_THAT(cells(b), ElementsAre(21));
}

TEST_F(RecordAnswers, AColumnReadingThroughAReferenceScansItselfOnlyWhereTheReferenceFoundNoRecord) {
    for (const bool referenceFound : {true, false}) {
        SCOPED_TRACE(referenceFound);
        // The list and items_ are emptied together, since items_ holds plain pointers to the
        // columns of the previous round.
        list_->deleteItemList();
        items_.clear();
        ScriptedHead* nodes = head("ta");
        ScriptedColumn* target = column(nodes, "ux", 1);
        ScriptedColumn* reader = column(nodes, "alias", 2, target->getItemId());
        reader->setNewInputLevel(15);  // reads through its reference
        std::list<QVX_DBO_Item*> asked{target};
        ASSERT_EQ(list_->scan(&asked, false, false, 0), 1);
        if (!referenceFound) {
            // The scan above did find records, so the other outcome is written into the target's
            // status by hand, keeping the update number of that scan.
            target->setErrUpScan(strcErrUp{2, 512, 143, target->getErrUpScan().updateNo, 9999});
        }
        asked = {reader};
        ASSERT_EQ(list_->scan(&asked, false, true, 0), 1);
        EXPECT_TRUE(reader->isValidScan());
        EXPECT_EQ(reader->scans > 0, !referenceFound);
    }
}

TEST_F(RecordAnswers, AColumnWhoseReferenceIsDeletedGoesOnWithoutIt) {
    ScriptedHead* nodes = head("ta");
    ScriptedColumn* target = column(nodes, "ux", 1);
    ScriptedColumn* reader = column(nodes, "alias", 2, target->getItemId());
    reader->setNewInputLevel(15);  // reads through its reference
    std::list<QVX_DBO_Item*> asked{reader};
    ASSERT_EQ(list_->scan(&asked, false, true, 0), 1);
    ASSERT_EQ(reader->getReferenceItem(), target);

    // The target leaves items_ first, because read() below passes items_ on and must not meet a
    // deleted column.
    items_.remove(target);
    list_->delBasic(target->getItemId(), 1);
    EXPECT_EQ(reader->getReferenceItem(), nullptr);
    // The next plans find no item to read through, and the column scans and reads its own words.
    reader->resetScan();
    ASSERT_EQ(list_->scan(&asked, false, true, 0), 1);
    EXPECT_GT(reader->scans, 0);
    EXPECT_TRUE(reader->isValidScan());
    read();
    // Word 2 is 0.5 in each of the four records; the target's word 1 would have given 11, 21, 31
    // and 13.
    EXPECT_THAT(cells(reader), ElementsAre(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(RecordAnswers, UndefinedAndEmptyCellsKeepTheirRowOnlyBesideAValue) {
    struct Case {
        const char* what;
        int answer;
        int bits;
        bool withSecondColumn;
        std::vector<float> ux;
    };
    const float undefined = dboReadVal::undefined_value;
    // Node 2 is the scripted record, and its usual cell is 21. With a second column holding the
    // row, -2 leaves undefined there and -3 leaves 0; 3 drops the row even beside a value. 4 ends
    // the key low without the row, and -4 ends it after keeping 21.
    const Case cases[] = {
        {"undefined beside a value", -2, 0, true, {11, undefined, 31, 13}},
        {"undefined alone", -2, 0, false, {11, 31, 13}},
        {"undefined that drops the record", -2, 0x8000, true, {11, 31, 13}},
        {"empty beside a value", -3, 0, true, {11, 0, 31, 13}},
        {"empty that drops the record", -3, 0x8000, true, {11, 31, 13}},
        {"values that do not count, alone", 0, 0x4000, false, {}},
        {"a record done", 3, 0, true, {11, 31, 13}},
        {"a column alone passing over the record", 4, 0, false, {11, 13}},
        {"the last record of its key low", -4, 0, false, {11, 21, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list_->deleteItemList();
        items_.clear();
        ScriptedHead* alone = head("ta");
        ScriptedColumn* ux = column(alone, "ux", 1);
        if (c.withSecondColumn) {
            column(alone, "uy", 2);
        }
        ux->script = {{2, c.answer}};
        // The bits are added to those the column already has, and they hold beyond node 2: 0x4000
        // empties the whole result, while 0x8000 changes just the row whose cell is undefined or
        // empty.
        ux->setBits(ux->getBits() | c.bits);
        read();
        EXPECT_THAT(cells(ux), ::testing::ElementsAreArray(c.ux));
    }
}

}  // namespace
}  // namespace qvx::dbo::test
