// Reading and scanning result items by name: the rows of the selected load cases in key-low order, the key
// column, undefined and missing values, the key lows an item has records in, and items up to date.

#include <gmock/gmock.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/range_filters.h>
#include <qvx/dbo/result_extr.h>
#include <qvx/dbo/result_mami.h>
#include <qvx/dbo/result_read.h>
#include <qvx/dbo/result_sort.h>
#include <qvx/q/testkit/faults.h>

#include <cstring>
#include <string>
#include <vector>

#include "dbo_test_support.h"
#include "item_list_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;

// Opens a small database and a list on it, with record names taken from the test catalogue. Both
// are held by pointer because they can be made only once the fixture is filled, and because a test
// drops the list early.
class ItemReading : public DboTest {
  protected:
    /// Node records (number, ux, uy) under key high 100 in load cases 1, 3 and 5; in case 3 uy is undefined.
    ItemReading() {
        QdbFixture fixture;
        fixture.node(1, {0, 0, 0}).node(2, {1, 0, 0});
        for (const int lc : {1, 3, 5}) {
            fixture.loadcase(lc, "LC " + std::to_string(lc));
            for (const int node : {1, 2}) {
                // The value -99999 stands for undefined. Otherwise uy is half the node number, 0.5
                // and 1.0, which single precision holds exactly.
                const float uy = lc == 3 ? -99999.0f : 0.5f * static_cast<float>(node);
                // ux encodes its origin: node 2 in case 5 holds 10 * 5 + 2 = 52, so an expected
                // value tells which record it came from.
                fixture.record(100, lc, {node, real_word(static_cast<float>(10 * lc + node)), real_word(uy)});
            }
        }
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        db_->setStaticPtList(&test_catalogue());
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
    }

    /// The texts of every output column, line by line.
    static std::vector<std::vector<std::string>> table(QVX_DBO_Result& view) {
        std::vector<std::vector<std::string>> lines;
        // initOutput sets up the columns and has to run before cells are asked for; its count can
        // be negative, hence the absolute value.
        const int columns = std::abs(view.initOutput());
        for (int line = 0; line < view.sizeLines(); ++line) {
            std::vector<std::string> cells;
            for (int column = 0; column < columns; ++column) {
                // Zero-filled and passed with one byte less than its size, so the text stays
                // terminated even when it fills the buffer.
                char text[64] = {};
                view.getValueText(text, sizeof(text) - 1, line, column);
                // Cells may be padded to their column width; trimming keeps the expected texts
                // independent of it.
                cells.push_back(QString::fromLatin1(text).trimmed().toStdString());
            }
            lines.push_back(cells);
        }
        return lines;
    }

    // Declared before the list, which points to it, so that the list is destroyed first.
    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_ItemList> list_;
};

using Line = std::vector<std::string>;

/// A pair filter of the first column that keeps rows whose second cell holds `value`.
class SecondCellIs : public QVX_DBO_Filter {
  public:
    SecondCellIs(const strcItemId& id, float value) : QVX_DBO_Filter(id, int_pair_set_class), value_(value) {}
    // Hands out a new object that the caller has to delete; the copy constructor carries `value_`
    // along.
    QVX_DBO_Filter* copy() const override { return new SecondCellIs(*this); }
    int check(const void* values, int count) const override {
        const auto* cells = static_cast<const dboReadVal*>(values);
        // The count is tested first, since a row with a single cell has no second one to look at.
        // Exact comparison is fine for values such as 1.0 that have no rounding error.
        return count > 1 && cells[1].f == value_ ? filter_answer::pass : filter_answer::reject;
    }

  private:
    float value_;
};

TEST_F(ItemReading, ReadsTheSelectedCasesInKeyLowOrder) {
    // Given as 5, 1 on purpose: the rows must come in key-low order, not in the order of the
    // selection.
    const std::list<int> selection{5, 1};
    std::list<QVX_DBO_Item*> items;
    EXPECT_EQ(list_->read("tnode.ux,uy", &selection, nullptr, &items, false, 0), 2);
    // This way of reading returns items, and the rows are found through the head the two columns
    // share.
    QVX_DBO_Result* view = list_->findHead(catalogue_ids::node_head)->getPtResults();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sizeLines(), 4);
    EXPECT_EQ(view->initOutput(), 3);  // the key column first
    const QVX_DBO_ColumnProp* ux = view->getOutputProp(1);
    ASSERT_NE(ux, nullptr);
    EXPECT_EQ(ux->getItemId(), catalogue_ids::node_ux);
    std::vector<float> values;
    std::vector<int> keys;
    for (int line = 0; line < view->sizeLines(); ++line) {
        values.push_back(view->getValuePt(line, *ux)->f);
        keys.push_back(view->getValuePt(line, *view->getOutputProp(0))->i);
    }
    // Two nodes in each of the cases 1 and 5: 11 and 12 come from case 1, 51 and 52 from case 5.
    EXPECT_THAT(values, ElementsAre(11, 12, 51, 52));
    EXPECT_THAT(keys, ElementsAre(1, 1, 5, 5));
}

TEST_F(ItemReading, ChecksPairFiltersOnceTheRowIsWritten) {
    const std::list<int> selection{1};
    // The filter is tied to ux but judges uy, the second cell, so it can answer only when both are
    // in the row. Just node 2 has uy = 0.5 * 2 = 1.0.
    SecondCellIs filter(catalogue_ids::node_ux, 1.0f);
    QVX_DBO_FilterSet filters;
    filters.add(&filter);
    std::list<QVX_DBO_Result*> views;
    EXPECT_EQ(list_->read(1, "tnode.ux,uy", &selection, &filters, &views, false, 0), 1);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_THAT(table(*views.front()), ElementsAre(Line{"1", "12.000", "1.000"}));
}

TEST_F(ItemReading, ReadsARewrittenKeyAgainUnderStackedViews) {
    const std::list<int> selection{1};
    std::list<QVX_DBO_Result*> views;
    // With mode 1 the view stays with the list, so it is not deleted here and can be filled again
    // by a later reading.
    ASSERT_EQ(list_->read(1, "tnode.ux", &selection, nullptr, &views, false, 0), 1);
    QVX_DBO_Result* reading = views.front();
    // The views form a chain: `top` and `extremes` draw on `sorted`, which draws on `reading`.
    // Being declared after it, they are destroyed before the view they rest on.
    QVX_DBO_ResultSort sorted(reading);
    EXPECT_EQ(sorted.addColumn({catalogue_ids::node_ux, reading}, 0), 0);
    QVX_DBO_ResultExtr top(&sorted);
    QVX_DBO_ResultMami extremes(&sorted);
    ASSERT_EQ(extremes.addColumn({catalogue_ids::node_ux, reading},
                                 QVX_DBO_ResultMami::largest | QVX_DBO_ResultMami::smallest, 1),
              0);
    const auto values = [&](QVX_DBO_Result& view) {
        std::vector<float> shown;
        // The column description comes from the reading at the bottom and serves the views stacked
        // on it too.
        const QVX_DBO_ColumnProp* ux = reading->getProp({catalogue_ids::node_ux, reading});
        for (int line = 0; line < view.sizeLines(); ++line) {
            shown.push_back(view.getValuePt(line, *ux)->f);
        }
        return shown;
    };
    // The sort with 0 puts the largest value first, while `extremes` shows its rows the other way
    // round.
    EXPECT_THAT(values(top), ElementsAre(12, 11));
    EXPECT_THAT(values(extremes), ElementsAre(11, 12));  // the smallest, then the largest
    EXPECT_FALSE(top.checkForUpdate(false));
    EXPECT_FALSE(extremes.checkForUpdate(false));

    // Rewrites load case 1 with new values and one record more, so both the contents and the
    // number of rows must be renewed.
    database(db_->getIndex())
        .replace({100, 1}, std::vector<Record>{{1, real_word(40)}, {2, real_word(30)}, {3, real_word(50)}});
    // The call with true discovers the rewrite. After that the answer stays true with false as
    // well, since asking does not renew the rows.
    EXPECT_TRUE(top.checkForUpdate(true));
    EXPECT_TRUE(extremes.checkForUpdate(true));
    EXPECT_TRUE(top.checkForUpdate(false));  // until read again
    ASSERT_EQ(list_->read(1, "tnode.ux", &selection, nullptr, &views, false, 0), 1);
    // The same view must be filled again, not a new one: the sorted view and those above it still
    // point to it.
    EXPECT_EQ(views.front(), reading);
    EXPECT_FALSE(top.checkForUpdate(false));
    EXPECT_FALSE(extremes.checkForUpdate(false));
    // All three views follow from the one reading: sorted from 50 down to 30, with 30 and 50 as
    // the new extremes.
    EXPECT_THAT(values(top), ElementsAre(50, 40, 30));
    EXPECT_THAT(values(extremes), ElementsAre(30, 50));
}

TEST_F(ItemReading, AViewHandedOverOutlivesItsList) {
    const std::list<int> selection{1, 5};
    std::list<QVX_DBO_Result*> views;
    // Mode 0 hands the view to the caller, who must delete it; the unique_ptr below takes that
    // over. With mode 1 the tests leave the view to the list.
    ASSERT_EQ(list_->read(0, "tnode.ux", &selection, nullptr, &views, false, 0), 1);
    ASSERT_EQ(views.size(), 1u);
    const std::unique_ptr<QVX_DBO_Result> view(views.front());
    EXPECT_EQ(list_->findHead(catalogue_ids::node_head)->getPtResults(), nullptr) << "taken from the head";
    // Taken while the list still exists, to compare with the table after it is gone.
    const auto lines = table(*view);

    // Destroys the items the columns came from; the view must still be able to lay out and print
    // its cells.
    list_.reset();
    EXPECT_EQ(table(*view), lines);
    EXPECT_THAT(lines, ElementsAre(Line{"1", "11.000"}, Line{"1", "12.000"}, Line{"5", "51.000"}, Line{"5", "52.000"}));
    // Without its list the view has nobody to tell of a change, nor a database to ask.
    database(db_->getIndex()).replace({100, 1}, std::vector<Record>{{1, real_word(40)}});
    EXPECT_FALSE(view->checkForUpdate(true));
    EXPECT_FALSE(view->checkForUpdate(false));
}

TEST_F(ItemReading, ShowsUndefinedValuesAsADash) {
    const std::list<int> selection{3};
    std::list<QVX_DBO_Result*> views;
    // The cells follow the order of the names. As the key column is listed, it stands second and
    // is not put in front as well.
    EXPECT_EQ(list_->read(1, "tnode.uy,tnode.__kwl,tnode.ux", &selection, nullptr, &views, false, 0), 1);
    ASSERT_EQ(views.size(), 1u);
    const auto lines = table(*views.front());
    ASSERT_EQ(lines.size(), 2u);
    // Node 1 in case 3: uy is undefined, the key low is 3 and ux is 10 * 3 + 1 = 31.
    EXPECT_THAT(lines[0], ElementsAre("-", "3", "31.000"));
}

TEST_F(ItemReading, JudgesTheValueOfEveryRecordWhereItChangesFromRecordToRecord) {
    QdbFixture fixture;
    fixture.node(1, {0, 0, 0}).loadcase(7, "LC 7");
    // Zeros and other values alternate and a zero comes first, so a verdict taken from the first
    // record and reused for the rest would lose 0.5 and 0.25.
    const float uys[] = {0, 0.5f, 0, 0.25f};
    for (int node = 1; node <= 4; ++node) {
        fixture.record(100, 7, {node, real_word(1), real_word(uys[node - 1])});
    }
    QVX_DBO_Qdb db(QString(), open(fixture));
    db.setStaticPtList(&test_catalogue());
    struct Case {
        int level;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {2, {{"7", "0.500"}, {"7", "0.250"}}},                                  // present values only
        {95, {{"7", "0.000"}, {"7", "0.500"}, {"7", "0.000"}, {"7", "0.250"}}},  // zeros as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A new list for each level, so no item carries the level or the rows of the case before.
        QVX_DBO_ItemList list(&db);
        const std::list<int> selection{7};
        std::list<QVX_DBO_Result*> views;
        EXPECT_EQ(list.read(1, "tnode.uy", &selection, nullptr, &views, false, c.level), 1);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(table(*views.front()), c.lines);
    }
}

TEST_F(ItemReading, ScansTheKeyLowsWithRecords) {
    std::list<QVX_DBO_Item*> items;
    EXPECT_EQ(list_->scan("tnode.ux", &items, 0, 0), 1);
    ASSERT_EQ(items.size(), 1u);
    QVX_DBO_Item* ux = items.front();
    // The scan has settled the item: nothing is left to do and its result counts as valid.
    EXPECT_FALSE(ux->isToScan(nullptr));
    EXPECT_TRUE(ux->isValidScan());
    std::vector<int> kwls{99};
    // A plain scan need not know every key low, so the test asks only that the count fits the list
    // and that no foreign key low is in it. The full list comes from scanKwl.
    EXPECT_EQ(list_->getScanKwlList(ux, &kwls, nullptr), static_cast<int>(kwls.size()));
    for (const int kwl : kwls) {
        EXPECT_THAT(kwl, ::testing::AnyOf(1, 3, 5));
    }

    // Up to date: answered without the database.
    int error = 0;
    EXPECT_TRUE(list_->scan(catalogue_ids::node_ux, 0, 0, &error));
    EXPECT_EQ(error, ux->getErrorScan());
    // A name the catalogue does not have answers false and sets the error, overwriting the value
    // of the call before.
    EXPECT_FALSE(list_->scan(strcItemId::of("tnode", "nothere"), 0, 0, &error));
    EXPECT_EQ(error, 1301);
    std::vector<int> none{7};
    QVX_DBO_ItemBasic* fresh = list_->addBasic(catalogue_ids::node_uy, false);
    // After the reset the item has no scan result, so its list of key lows is empty and the 7 must
    // be cleared away.
    fresh->resetScan();
    EXPECT_EQ(list_->getScanKwlList(fresh, &none, nullptr), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(ItemReading, ListsTheKeyLowsOfAnItem) {
    std::vector<int> kwls{99};
    int error = 0;
    // The first round has to look into the database, the second answers from what the item keeps;
    // both must replace the old contents of `kwls`.
    for (int asked = 0; asked < 2; ++asked) {
        SCOPED_TRACE(asked);  // the second time the item is up to date
        EXPECT_EQ(list_->scanKwl(catalogue_ids::node_ux, &kwls, 0, &error), 3);
        EXPECT_THAT(kwls, ElementsAre(1, 3, 5));
    }
    QVX_DBO_ItemBasic* ux = list_->findBasic(catalogue_ids::node_ux);
    bool complete = false;
    EXPECT_EQ(list_->getScanKwlList(ux, &kwls, &complete), 3);
    EXPECT_THAT(kwls, ElementsAre(1, 3, 5));
    // After scanKwl the key lows are known in full, which the flag reports beside the count.
    EXPECT_TRUE(complete);

    // Everything up to date: -10, and the pairs still list the key lows.
    std::list<QVX_DBO_Item*> items{ux};
    EXPECT_EQ(list_->scanKwl(&items, true), -10);
    // Unlike the call before, this one returns the number of pairs, although nothing had to be
    // scanned.
    std::list<std::pair<QVX_DBO_Item*, std::vector<int>*>> pairs;
    EXPECT_EQ(list_->scanKwl(&pairs, &items, true), 1);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().first, ux);
    EXPECT_THAT(*pairs.front().second, ElementsAre(1, 3, 5));
    // The vector in each pair is made for the caller, who has to delete it.
    delete pairs.front().second;

    // A known column whose key has no records: the answer is 0 and the three key lows from before
    // are cleared.
    EXPECT_EQ(list_->scanKwl(strcItemId::of("tnodx", "v"), &kwls, 0, &error), 0);
    EXPECT_TRUE(kwls.empty());
}

// A scan whose key could not be asked answers nothing and keeps nothing: tried again once the file reads again,
// on the same list, it finds every key low, never "no key found".
TEST_F(ItemReading, AKeyLowScanThatCouldNotAskItsKeyFindsItsKeyLowsWhenTriedAgain) {
    const int index = db_->getIndex();
    // Each round lets one more read succeed before a single one fails, so the failure strikes
    // every read of the scan in turn. The first round in which no failure occurs has passed the
    // last read and ends the loop.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        // Bounds the loop in case the scan keeps meeting the failure.
        ASSERT_LT(reads_before_failure, 300);
        // Database and list are new in each round; otherwise key lows found earlier would answer
        // and no read would be left to fail.
        QVX_DBO_Qdb db(QString(), index);
        db.setStaticPtList(&test_catalogue());
        QVX_DBO_ItemList list(&db);
        std::vector<int> kwls;
        int error = 0;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(index),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            // The result is not checked, because it depends on which read failed; only the second
            // attempt has a fixed answer.
            list.scanKwl(catalogue_ids::node_ux, &kwls, 0, &error);
            // Must be read inside the block, as `faults` ends with it and the file reads normally
            // again.
            failures = faults.failures();
        }
        // Brings the database back from the failed read before the same list tries again.
        db.update();
        db.setStatus(0);
        EXPECT_EQ(list.scanKwl(catalogue_ids::node_ux, &kwls, 0, &error), 3);
        EXPECT_THAT(kwls, ElementsAre(1, 3, 5));
        // Tested after the expectations, so the round without a failure is checked as well.
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(ItemReading, ReadsRecordsLongerThanTheDefaultBuffer) {
    constexpr int words = 3001;
    std::vector<Word> record(words, 0);
    // The only value that is not zero sits in the last word, index 3000, so a record cut short
    // cannot yield 7.5.
    record[words - 1] = real_word(7.5f);
    QdbFixture fixture;
    fixture.node(1, {0, 0, 0}).loadcase(1, "LC 1").record(100, 1, record);
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_ItemList list(&db);
    // Head and column are made by hand, as this database gets no test catalogue. The head carries
    // the record length and the column the index of its word.
    QVX_DBO_ItemHead* head = catalogue_head(strcItemId::of("tset"), 100, words, -10000013);
    list.addItem(head);
    QVX_DBO_ItemBasic* last = catalogue_column(strcItemId::of("tset", "last"), nullptr, words - 1);
    // Ties the column to its head, through which the rows are reached after reading.
    last->setHead(head);
    list.addItem(last);
    std::list<QVX_DBO_Item*> items{last};
    EXPECT_EQ(list.read(&items, false), 1);
    QVX_DBO_Result* view = head->getPtResults();
    ASSERT_EQ(view->sizeLines(), 1);
    view->initOutput();
    // Output column 0 is the key, so the value is in column 1.
    EXPECT_EQ(view->getValuePt(0, *view->getOutputProp(1))->f, 7.5f);
}

TEST_F(ItemReading, MarksAKeyWithoutRecords) {
    std::list<QVX_DBO_Item*> items;
    // The item still counts although its key has no records; only its scan error tells the
    // difference.
    EXPECT_EQ(list_->scan("tnodx.v", &items, 0, 0), 1);
    ASSERT_EQ(items.size(), 1u);
    // Compared without its sign, so the test does not depend on whether the code is kept as
    // positive or negative.
    EXPECT_EQ(std::abs(items.front()->getErrorScan()), 1222);
    EXPECT_EQ(list_->read("tnodx.v", nullptr, nullptr, nullptr, false, 0), 1);
    // Reading succeeds and leaves a view with no lines rather than no view.
    EXPECT_EQ(list_->findHead(catalogue_ids::empty_head)->getPtResults()->sizeLines(), 0);
}

TEST_F(ItemReading, AKeyThatGainsRecordsScansValidOnceItsKeyLowsAreRenewed) {
    QVX_DBO_ItemBasic* v = list_->addBasic(catalogue_ids::empty_v, false);
    list_->reset();
    std::list<QVX_DBO_Item*> items{v};
    // This scan must come first: it stores the verdict "no records" that the later steps have to
    // overturn.
    ASSERT_EQ(list_->scan(&items, false, false, 0), 1);
    EXPECT_EQ(std::abs(v->getErrorScan()), 1222);
    EXPECT_FALSE(v->isValidScan());

    // Adds a record to key high 101, key low 3, behind the back of the list, with v = 2.5 in its
    // second word.
    database(db_->getIndex()).replace({101, 3}, std::vector<Record>{{1, real_word(2.5f), 0, 0}});
    std::map<int, int> kwls{{3, 1}};
    // Tells the list that key low 3 of key high 101 has changed; the scan after it then looks
    // again instead of repeating the stored error.
    EXPECT_TRUE(list_->resetKwlUpdateList(101, -10000072, &kwls));
    ASSERT_EQ(list_->scan(&items, false, false, 0), 1);
    EXPECT_TRUE(v->isValidScan());
    EXPECT_EQ(list_->read(&items, false), 1);
    QVX_DBO_Result* view = v->getHead()->getPtResults();
    ASSERT_EQ(view->sizeLines(), 1);
    view->initOutput();
    EXPECT_EQ(view->getValuePt(0, *view->getOutputProp(1))->f, 2.5f);
}

/// Node displacements of nodes 1, 2 and 3 in load cases 1, 3 and 5, named through the shipped catalogue:
/// ux = case + node / 10, uy = 2 node - case, uy of node 2 in case 3 undefined.
class NodeResultsByName : public DboTest {
  protected:
    NodeResultsByName() {
        QdbFixture fixture;
        fixture.node(1, {0, 0, 0}).node(2, {1, 0, 0}).node(3, {2, 0, 0});
        for (const int lc : {1, 3, 5}) {
            fixture.loadcase(lc, "LC " + std::to_string(lc));
            for (const int node : {1, 2, 3}) {
                // The braces set all remaining fields to zero, so only the three assigned below
                // differ.
                results::records::NodeResultRecord result{};
                result.node = node;
                result.displacement[0] = ux_of(lc, node);
                result.displacement[1] = uy_of(lc, node);
                fixture.node_result(lc, result);
            }
        }
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
    }

    static float ux_of(int lc, int node) { return static_cast<float>(lc) + 0.1f * static_cast<float>(node); }
    // Gives negative values too: node 1 in case 5 has 2 * 1 - 5 = -3.
    static float uy_of(int lc, int node) {
        return lc == 3 && node == 2 ? -99999.0f : static_cast<float>(2 * node - lc);
    }

    /// Each line as (key, nr, ux, uy), read from the cells, whose words must be those written; an undefined uy
    /// as its shown text.
    std::vector<std::vector<std::string>> lines(const std::list<int>* selection, const QVX_DBO_FilterSet* filter) {
        std::list<QVX_DBO_Result*> views;
        EXPECT_EQ(list_->read(1, "n_disp.nr,n_disp.ux,n_disp.uy", selection, filter, &views, false, 0), 1);
        std::vector<std::vector<std::string>> shown;
        // Stops before front() on an empty list; the expectation above has already reported the
        // wrong count.
        if (views.size() != 1) {
            return shown;
        }
        QVX_DBO_Result& view = *views.front();
        // Three columns were named and the key column is put in front: key, nr, ux, uy at 0 to 3.
        EXPECT_EQ(view.initOutput(), 4);
        for (int line = 0; line < view.sizeLines(); ++line) {
            const auto cell = [&](int column) { return view.getValuePt(line, *view.getOutputProp(column)); };
            char uy[32] = {};
            view.getValueText(uy, sizeof(uy) - 1, line, 3);
            // The expected word is worked out by the function that wrote it, from the case and
            // node found in the line itself. Exact comparison therefore holds, and a value in the
            // wrong line is noticed.
            EXPECT_EQ(cell(2)->f, ux_of(cell(0)->i, cell(1)->i)) << "line " << line;
            EXPECT_EQ(cell(3)->f, uy_of(cell(0)->i, cell(1)->i)) << "line " << line;
            // QString::number gives six significant digits, so the single-precision 1.1 reads
            // "1.1" in spite of its rounding error.
            shown.push_back({std::to_string(cell(0)->i), std::to_string(cell(1)->i),
                             QString::number(cell(2)->f).toStdString(),
                             cell(3)->f == -99999.0f ? QString::fromLatin1(uy).trimmed().toStdString()
                                                     : QString::number(cell(3)->f).toStdString()});
        }
        return shown;
    }

    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_ItemList> list_;
};

TEST_F(NodeResultsByName, TheSelectedCasesComeInCaseOrderBehindTheKeyColumn) {
    const std::list<int> selection{5, 1};
    // The selection 5, 1 is answered with case 1 first. In the first line ux is 1 + 0.1 and uy is
    // 2 * 1 - 1 = 1.
    EXPECT_THAT(lines(&selection, nullptr),
                ElementsAre(Line{"1", "1", "1.1", "1"}, Line{"1", "2", "1.2", "3"}, Line{"1", "3", "1.3", "5"},
                            Line{"5", "1", "5.1", "-3"}, Line{"5", "2", "5.2", "-1"}, Line{"5", "3", "5.3", "1"}));
    const std::list<int> undefined{3};
    EXPECT_THAT(lines(&undefined, nullptr)[1], ElementsAre("3", "2", "3.2", "-"));
    std::vector<int> kwls;
    // The error pointer may be null.
    EXPECT_EQ(list_->scanKwl(strcItemId::of("n_disp", "ux"), &kwls, 0, nullptr), 3);
    EXPECT_THAT(kwls, ElementsAre(1, 3, 5));
    std::vector<int> listed;
    EXPECT_EQ(list_->getScanKwlList(list_->findBasic(strcItemId::of("n_disp", "ux")), &listed, nullptr), 3);
    EXPECT_THAT(listed, ElementsAre(1, 3, 5));

    // A key column the caller lists stands where it was listed.
    std::list<QVX_DBO_Result*> views;
    ASSERT_EQ(list_->read(1, "n_disp.ux,n_disp.__kwl", &selection, nullptr, &views, false, 0), 1);
    QVX_DBO_Result& view = *views.front();
    ASSERT_GE(view.initOutput(), 2);
    EXPECT_EQ(view.getOutputProp(0)->getItemId(), strcItemId::of("n_disp", "ux"));
    ASSERT_EQ(view.getOutputProp(1)->getItemId(), strcItemId::of("n_disp", "__kwl"));
    std::vector<int> keys;
    for (int line = 0; line < view.sizeLines(); ++line) {
        keys.push_back(view.getValuePt(line, *view.getOutputProp(1))->i);
    }
    // Three nodes per case, so each key low appears three times, now in the second column.
    EXPECT_THAT(keys, ElementsAre(1, 1, 1, 5, 5, 5));
}

TEST_F(NodeResultsByName, ARangeFilterKeepsTheLinesWhoseWordsLieInTheRangeForThatReadingOnly) {
    QVX_DBO_FilterFloatRange range(strcItemId::of("n_disp", "ux"));
    // The bounds lie between written values: 1.1 falls out and 1.2 stays, 5.1 stays and 5.2 falls
    // out. Neither rounding nor whether a bound itself belongs to the range can change the result.
    range.set({1.15f, 5.15f});
    QVX_DBO_FilterSet filters;
    filters.add(&range);
    // The (case, node) pairs a plain filter of the written single-precision words keeps.
    const std::vector<std::pair<int, int>> kept{{1, 2}, {1, 3}, {3, 1}, {3, 2}, {3, 3}, {5, 1}};
    std::vector<std::pair<int, int>> read;
    // Without a selection all three cases are read; the first two texts of a line are the case and
    // the node.
    for (const auto& line : lines(nullptr, &filters)) {
        read.emplace_back(std::stoi(line[0]), std::stoi(line[1]));
    }
    EXPECT_EQ(read, kept);
    // Read again with the list's own copy of the filters, handed back.
    EXPECT_EQ(lines(nullptr, list_->getFilter()).size(), kept.size());

    // The next reading without a filter shows every line again, also of a single item.
    EXPECT_EQ(lines(nullptr, nullptr).size(), 9u);
    // Named and typed because the braces of the loop need elements of one type, which a bare
    // nullptr beside a pointer would not give.
    const QVX_DBO_FilterSet* const none = nullptr;
    const QVX_DBO_FilterSet* const range_only = &filters;
    // The filtered reading comes first, so the second shows that its filter is not kept: 6 lines,
    // then all 3 * 3 = 9.
    for (const QVX_DBO_FilterSet* filter : {range_only, none}) {
        QVX_DBO_Result* view = list_->readItem(1, strcItemId::of("n_disp", "ux"), nullptr, filter, false, 0);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->sizeLines(), filter ? 6 : 9);
    }
}

TEST_F(ItemReading, AnswersNothingWithoutNamesOrDatabase) {
    // Selection, filter and output may all be null; with no known name the count is 0.
    EXPECT_EQ(list_->read("nothere.x", nullptr, nullptr, nullptr, false, 0), 0);
    QVX_DBO_ItemList without(static_cast<QVX_DBO_Qdb*>(nullptr));
    std::list<QVX_DBO_Item*> items{list_->addBasic(catalogue_ids::node_ux, false)};
    // The item is a valid one, so the 0 is due to the list having no database.
    EXPECT_EQ(without.read(&items, true), 0);
    EXPECT_EQ(list_->readItem(strcItemId::of("tnode", "nothere"), nullptr, nullptr, false, 0), nullptr);
    // Without the leading mode readItem answers the item, not a view, and it is the one already in
    // the list.
    EXPECT_EQ(list_->readItem(catalogue_ids::node_ux, nullptr, nullptr, false, 0), items.front());
}

}  // namespace
}  // namespace qvx::dbo::test
