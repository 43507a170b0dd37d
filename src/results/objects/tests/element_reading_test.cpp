// Reading element items by name through the shipped catalogue: one line for each element of the reader,
// element items beside record items, the record items of an element table, the items' filters, and the
// load-case walk of a case head.

#include <gmock/gmock.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result.h>
#include <qvx/dbo/set_filters.h>
#include <qvx/q/testkit/faults.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "dbo_test_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;

strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

using Line = std::vector<std::string>;

/// The texts of the columns `names` of `view`, line by line.
std::vector<Line> cells(QVX_DBO_Result& view, const std::vector<const char*>& names) {
    std::vector<Line> lines;
    view.initOutput();
    for (int line = 0; line < view.sizeLines(); ++line) {
        Line texts;
        for (const char* name : names) {
            const QVX_DBO_ColumnProp* prop = view.getProp({id_of(name), &view});
            const dboReadVal* cell = prop ? view.getValuePt(line, *prop) : nullptr;
            if (!cell) {
                texts.push_back("?");
                continue;
            }
            texts.push_back(prop->getItemId().getItemName().endsWith("nr") ? std::to_string(cell->i)
                                                                           : QString::number(cell->f).toStdString());
        }
        lines.push_back(texts);
    }
    return lines;
}

/// Nodes 5, 7 and 9 with their displacements in load case 1.
class ElementReading : public DboTest {
  protected:
    ElementReading() {
        QdbFixture fixture;
        fixture.node(5, {1.5, 0, 0}).node(7, {2.5, 4, 0}).node(9, {-3, 0.25, 0});
        fixture.loadcase(1, "LC 1");
        results::records::NodeResultRecord result{};
        for (const int node : {5, 7, 9}) {
            result.node = node;
            result.displacement[0] = 0.1F * static_cast<float>(node);
            fixture.node_result(1, result);
        }
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
    }

    QVX_DBO_Result* view(const char* head) {
        QVX_DBO_ItemHead* found = list_->findHead(id_of(head));
        return found ? found->getPtResults() : nullptr;
    }

    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_ItemList> list_;
};

TEST_F(ElementReading, EveryNodeGivesALineOfItsValues) {
    std::list<QVX_DBO_Item*> items;
    ASSERT_EQ(list_->read("node._eNr,node._eX,node._eY", nullptr, nullptr, &items, false, 0), 3);
    QVX_DBO_Result* nodes = view("node");
    ASSERT_NE(nodes, nullptr);
    EXPECT_THAT(cells(*nodes, {"node._eNr", "node._eX", "node._eY"}),
                ElementsAre(Line{"5", "1.5", "0"}, Line{"7", "2.5", "4"}, Line{"9", "-3", "0.25"}));
    for (QVX_DBO_Item* item : items) {
        EXPECT_TRUE(item->isValidRead()) << item->getName().toStdString();
    }
}

TEST_F(ElementReading, ElementAndRecordItemsReadInOneCall) {
    ASSERT_EQ(list_->read("node._eNr,node._eX,n_disp.nr,n_disp.ux", nullptr, nullptr, nullptr, false, 0), 4);
    QVX_DBO_Result* nodes = view("node");
    QVX_DBO_Result* results = view("n_disp");
    ASSERT_TRUE(nodes && results);
    EXPECT_EQ(nodes->sizeLines(), 3);
    EXPECT_EQ(results->sizeLines(), 3);
    QVX_DBO_ColumnProp const* ux = results->getProp({id_of("n_disp.ux"), results});
    ASSERT_NE(ux, nullptr);
    EXPECT_FLOAT_EQ(results->getValuePt(2, *ux)->f, 0.9F);
}

TEST_F(ElementReading, RecordItemsOfTheNodeTableReadEveryNodeRecord) {
    // The node records all lie under key low 0 of their key high, as do those of the other element tables.
    std::list<QVX_DBO_Item*> items;
    ASSERT_EQ(list_->read("node.nr,node.xyz[0],node.xyz[1]", nullptr, nullptr, &items, false, 0), 3);
    QVX_DBO_Result* nodes = view("node");
    ASSERT_NE(nodes, nullptr);
    EXPECT_THAT(cells(*nodes, {"node.nr", "node.xyz[0]", "node.xyz[1]"}),
                ElementsAre(Line{"5", "1.5", "0"}, Line{"7", "2.5", "4"}, Line{"9", "-3", "0.25"}));
    for (QVX_DBO_Item* item : items) {
        EXPECT_TRUE(item->isValidRead()) << item->getName().toStdString();
    }
}

TEST_F(ElementReading, AnElementTableWhoseUpdateNumberCannotBeAskedIsAFailedRead) {
    // One read failing at each point in turn: a read answered as done holds every node, never none.
    const std::vector<std::vector<const char*>> item_pairs = {{"node.nr", "node.xyz[0]"}, {"node._eNr", "node._eX"}};
    for (const std::vector<const char*>& names : item_pairs) {
        for (int reads_before_failure = 0;; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << names[0] << ", reads before the failure " << reads_before_failure);
            ASSERT_LT(reads_before_failure, 300);
            QVX_DBO_ItemList list(db_.get());
            db_->update();
            db_->setStatus(0);
            const QString asked = QString::fromUtf8(names[0]) + "," + QString::fromUtf8(names[1]);
            int answer = 0;
            int failures = 0;
            {
                const q::testkit::InjectedFaults faults(
                    database(db_->getIndex()), {.reads_before_failure = reads_before_failure, .read_failures = 1});
                answer = list.read(asked, nullptr, nullptr, nullptr, false, 0);
                failures = faults.failures();
            }
            if (answer > 0) {
                QVX_DBO_ItemHead* head = list.findHead(id_of("node"));
                ASSERT_TRUE(head && head->getPtResults());
                EXPECT_EQ(cells(*head->getPtResults(), names).size(), 3U);
            }
            if (failures == 0) {
                break;
            }
        }
    }
}

TEST_F(ElementReading, AReadThatFailedReadsWholeWhenTriedAgain) {
    // One read failing at each point in turn, on a fresh handle each time: the same list, tried again once the
    // status is cleared, reads every line, for record items of the node table and of a load case.
    const std::vector<std::vector<const char*>> item_pairs = {{"node.nr", "node.xyz[0]"}, {"n_disp.nr", "n_disp.ux"}};
    for (const std::vector<const char*>& names : item_pairs) {
        const QString asked = QString::fromUtf8(names[0]) + "," + QString::fromUtf8(names[1]);
        const strcItemId head_id = id_of(QString::fromUtf8(names[0]).section('.', 0, 0));
        for (int reads_before_failure = 0;; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << names[0] << ", reads before the failure " << reads_before_failure);
            ASSERT_LT(reads_before_failure, 300);
            QVX_DBO_Qdb db(QString(), db_->getIndex());
            QVX_DBO_ItemList list(&db);
            int failures = 0;
            {
                const q::testkit::InjectedFaults faults(
                    database(db.getIndex()), {.reads_before_failure = reads_before_failure, .read_failures = 1});
                list.read(asked, nullptr, nullptr, nullptr, false, 0);
                failures = faults.failures();
            }
            db.update();
            db.setStatus(0);
            ASSERT_EQ(list.read(asked, nullptr, nullptr, nullptr, false, 0), 2);
            QVX_DBO_ItemHead* head = list.findHead(head_id);
            ASSERT_TRUE(head && head->getPtResults());
            EXPECT_EQ(cells(*head->getPtResults(), names).size(), 3U);
            if (failures == 0) {
                break;
            }
        }
    }
}

TEST_F(ElementReading, TheNodeTablesViewSeesOnlyARealChange) {
    ASSERT_EQ(list_->read("node.nr,node.xyz[0]", nullptr, nullptr, nullptr, false, 0), 2);
    QVX_DBO_Result* nodes = view("node");
    ASSERT_NE(nodes, nullptr);
    EXPECT_FALSE(nodes->checkForUpdate(false));

    results::records::NodeRecord moved{};
    moved.number = 7;
    moved.x = 8.5F;
    database(db_->getIndex()).replace({20, 0}, std::vector<Record>{results::testkit::words_of(moved)});
    EXPECT_TRUE(nodes->checkForUpdate(true));
    ASSERT_EQ(list_->read("node.nr,node.xyz[0]", nullptr, nullptr, nullptr, false, 0), 2);
    EXPECT_FALSE(nodes->checkForUpdate(false));
    EXPECT_THAT(cells(*nodes, {"node.nr", "node.xyz[0]"}), ElementsAre(Line{"7", "8.5"}));
}

TEST_F(ElementReading, AChangeCheckThatFailedLeavesTheNextReadEveryLoadCase) {
    // The file changes after a first read of load cases 1 to 3, then the view's change check fails at one point
    // after another: once the file reads again the list reads every load case the file holds, never the few key
    // lows the check could ask nor the key lows of the first read.
    struct Change {
        const char* what;
        q::Key written;
        std::vector<int> loadcases_after;
    };
    const std::vector<Change> changes = {
        {"load case 2 written again", {24, 2}, {1, 2, 3}},
        {"load case 4 added", {24, 4}, {1, 2, 3, 4}},
    };
    QdbFixture fixture;
    fixture.node(5, {1.5, 0, 0}).node(7, {2.5, 4, 0});
    results::records::NodeResultRecord result{};
    for (const int loadcase : {1, 2, 3, 4}) {
        fixture.loadcase(loadcase, "LC");
        for (const int node : {5, 7}) {
            result.node = node;
            result.displacement[0] = static_cast<float>(loadcase);
            fixture.node_result(loadcase, result);
        }
    }
    const int index = open(fixture);
    const std::vector<Record> load_case_4 = database(index).records({24, 4});
    const std::vector<const char*> names = {"n_disp.nr", "n_disp.ux"};
    for (const Change& change : changes) {
        std::vector<Line> expected;
        for (const int loadcase : change.loadcases_after) {
            for (const char* node : {"5", "7"}) {
                expected.push_back({node, std::to_string(loadcase)});
            }
        }
        for (int reads_before_failure = 0;; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << change.what << ", reads before the failure " << reads_before_failure);
            ASSERT_LT(reads_before_failure, 100);
            database(index).replace({24, 4}, {});
            QVX_DBO_Qdb db(QString(), index);
            QVX_DBO_ItemList list(&db);
            ASSERT_EQ(list.read("n_disp.nr,n_disp.ux", nullptr, nullptr, nullptr, false, 0), 2);
            QVX_DBO_Result* results = list.findHead(id_of("n_disp"))->getPtResults();
            database(index).replace(change.written, change.written.low == 4 ? load_case_4
                                                                             : database(index).records(change.written));
            int failures = 0;
            {
                const q::testkit::InjectedFaults faults(
                    database(index), {.reads_before_failure = reads_before_failure, .read_failures = 1});
                db.update();
                EXPECT_TRUE(results->checkForUpdate(true));
                failures = faults.failures();
            }
            db.update();
            db.setStatus(0);
            ASSERT_EQ(list.read("n_disp.nr,n_disp.ux", nullptr, nullptr, nullptr, false, 0), 2);
            EXPECT_EQ(cells(*list.findHead(id_of("n_disp"))->getPtResults(), names), expected);
            if (failures == 0) {
                break;
            }
        }
    }
}

// Another file opened under the list's index, after the first was closed, is news to its views even where its
// update numbers equal the first file's.
TEST_F(ElementReading, TheNodeTablesViewSeesAnotherFileOpenedUnderItsIndex) {
    ASSERT_EQ(list_->read("node.nr,node.xyz[0]", nullptr, nullptr, nullptr, false, 0), 2);
    QVX_DBO_Result* nodes = view("node");
    ASSERT_NE(nodes, nullptr);
    EXPECT_FALSE(nodes->checkForUpdate(false));

    const int index = db_->getIndex();
    ASSERT_TRUE(q::databases().close(index));
    QdbFixture other;
    other.node(5, {6.5, 0, 0}).node(7, {7.5, 4, 0}).node(9, {8, 0.25, 0});
    other.loadcase(1, "LC 1");
    ASSERT_EQ(open(other), index);
    db_->update();
    EXPECT_TRUE(nodes->checkForUpdate(true));
    ASSERT_EQ(list_->read("node.nr,node.xyz[0]", nullptr, nullptr, nullptr, false, 0), 2);
    EXPECT_THAT(cells(*nodes, {"node.nr", "node.xyz[0]"}),
                ElementsAre(Line{"5", "6.5"}, Line{"7", "7.5"}, Line{"9", "8"}));
}

/// Load case 1 with the displacements ux of nodes 5 and 7, half their numbers.
void addLoadCase1(QdbFixture& fixture) {
    fixture.loadcase(1, "LC 1");
    results::records::NodeResultRecord result{};
    for (const int node : {5, 7}) {
        result.node = node;
        result.displacement[0] = 0.5F * static_cast<float>(node);
        fixture.node_result(1, result);
    }
}

const char* const load_case_1_names = "n_disp.nr,n_disp.ux";

/// Whether a new list on `db` reads load case 1 as `addLoadCase1` wrote it.
void expectNewListReadsLoadCase1(QVX_DBO_Qdb& db) {
    QVX_DBO_ItemList list(&db);
    ASSERT_EQ(list.read(load_case_1_names, nullptr, nullptr, nullptr, false, 0), 2);
    QVX_DBO_ItemHead* head = list.findHead(id_of("n_disp"));
    ASSERT_TRUE(head && head->getPtResults());
    EXPECT_THAT(cells(*head->getPtResults(), {"n_disp.nr", "n_disp.ux"}),
                ElementsAre(Line{"5", "2.5"}, Line{"7", "3.5"}));
}

/// Updates `db` with the read after the first `reads_before_failure` failing; answers how many reads failed.
int updateFailingAt(QVX_DBO_Qdb& db, q::Database& file, int reads_before_failure) {
    const q::testkit::InjectedFaults faults(file, {.reads_before_failure = reads_before_failure, .read_failures = 1});
    db.update();
    return faults.failures();
}

// Another file opened under a handle's index stays news until an update could ask it: its update numbers may
// equal the first file's, so an update that failed part way must not make it look known.
TEST_F(ElementReading, AnotherFileStaysNewsUntilAnUpdateCouldAskIt) {
    QdbFixture first;
    first.node(5, {1.5, 0, 0}).node(7, {2.5, 4, 0});
    QdbFixture other = first;
    addLoadCase1(other);
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        const int index = open(first);
        QVX_DBO_Qdb db(QString(), index);
        QVX_DBO_ItemList before(&db);
        before.read(load_case_1_names, nullptr, nullptr, nullptr, false, 0);
        ASSERT_TRUE(q::databases().close(index));
        ASSERT_EQ(open(other), index);
        const int failures = updateFailingAt(db, database(index), reads_before_failure);
        if (failures > 0) {
            db.update();
            db.setStatus(0);
        }
        expectNewListReadsLoadCase1(db);
        ASSERT_TRUE(q::databases().close(index));
        if (failures == 0) {
            break;
        }
    }
}

// Another writer adds a load case and an entry in the access log, leaving the system record as it was. An
// update that saw the log change and then failed, tried again, still has the element kinds scanned again.
TEST_F(ElementReading, AChangeSeenByAnUpdateThatFailedIsSeenByTheUpdateAfterIt) {
    QdbFixture first;
    first.node(5, {1.5, 0, 0}).node(7, {2.5, 4, 0});
    QdbFixture added;
    addLoadCase1(added);
    added.access_info({});
    namespace keys = results::records::key_high;
    const std::vector<q::Key> added_keys = {
        {keys::loadcase, 1}, {keys::node_results, 1}, {keys::access_log, results::records::access_log_low}};
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        const auto path = next_path();
        first.write(path);
        const int index = std::get<int>(q::databases().open(path, q::Access::read_only));
        QVX_DBO_Qdb db(QString(), index);
        QVX_DBO_ItemList before(&db);
        before.read(load_case_1_names, nullptr, nullptr, nullptr, false, 0);
        {
            auto writer = std::get<std::unique_ptr<q::Database>>(q::Database::open(path, q::Access::read_write));
            for (const q::Key key : added_keys) {
                ASSERT_FALSE(added.records(key.high, key.low).empty()) << key.high << "/" << key.low;
                writer->replace(key, added.records(key.high, key.low));
            }
            writer->flush();
        }
        const int failures = updateFailingAt(db, database(index), reads_before_failure);
        if (failures > 0) {
            db.setStatus(0);
            db.update();
        }
        expectNewListReadsLoadCase1(db);
        ASSERT_TRUE(q::databases().close(index));
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(ElementReading, AValueAnItemsFilterRejectsBecomesUndefined) {
    QVX_DBO_FilterFloatRangeSet positive(id_of("node._eX"));
    positive.set({{0.0F, 10.0F}});
    QVX_DBO_FilterSet filters;
    filters.add(&positive);
    ASSERT_EQ(list_->read("node._eNr,node._eX", nullptr, &filters, nullptr, false, 0), 2);
    EXPECT_THAT(cells(*view("node"), {"node._eNr", "node._eX"}),
                ElementsAre(Line{"5", "1.5"}, Line{"7", "2.5"}, Line{"9", "-99999"}));
}

/// Nodes 5, 7 and 9, load cases 1, 3 and 5, and a list holding a head of their control records with an element
/// item of the case number.
class CaseReading : public DboTest {
  protected:
    static constexpr int cases = -10000072;

    CaseReading() {
        QdbFixture fixture;
        fixture.node(5, {0, 0, 0}).node(7, {1, 0, 0}).node(9, {2, 0, 0});
        for (const int lc : {1, 3, 5}) {
            fixture.loadcase(lc, "LC " + std::to_string(lc));
        }
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
        head_ = new QVX_DBO_ItemHead(strcItemId::of("lc_test"), QString(), "lc", QString(), "cases", 0, 511, cases, 10,
                                     12, cases, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
        list_->addItem(head_);
        number_ = new QVX_DBO_ItemElem(strcItemId::of("lc_test", "_eNr"), QString(), "Nr", QString(), "number", 0, 0, 0,
                                       143, cases, 1, head_, strcItemId{});
        number_->setMode(1, 0, 0, 0);
        list_->addItem(number_);
        number_->setHead(head_);
    }

    /// The case numbers of the head's view, line by line.
    std::vector<int> numbers() {
        std::list<QVX_DBO_Item*> items{number_};
        EXPECT_EQ(list_->read(&items, false), 1);
        QVX_DBO_Result* view = head_->getPtResults();
        std::vector<int> read;
        if (!view) {
            ADD_FAILURE() << "no view";
            return read;
        }
        view->initOutput();
        const QVX_DBO_ColumnProp* prop = view->getProp({number_->getItemId(), view});
        for (int line = 0; prop && line < view->sizeLines(); ++line) {
            read.push_back(view->getValuePt(line, *prop)->i);
        }
        return read;
    }

    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_ItemList> list_;
    QVX_DBO_ItemHead* head_ = nullptr;
    QVX_DBO_ItemElem* number_ = nullptr;
};

TEST_F(CaseReading, EveryCaseGivesALineUnderItsOwnKeyLow) {
    EXPECT_THAT(numbers(), ElementsAre(1, 3, 5));
    EXPECT_TRUE(number_->isValidRead());
}

TEST_F(CaseReading, ASelectionReadsOnlyTheSelectedCases) {
    head_->setSelKwlList(std::vector<int>{5, 1});
    EXPECT_THAT(numbers(), ElementsAre(1, 5));
}

TEST_F(CaseReading, ANodeReadCaseByCaseIsTheFirstNumberOfTheListsNodeFilter) {
    constexpr int nodes = -10000013;
    auto* head = new QVX_DBO_ItemHead(strcItemId::of("ln_test"), QString(), "ln", QString(), "nodes by case", 0, 511,
                                      nodes, 10, 12, cases, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
    list_->addItem(head);
    auto* number = new QVX_DBO_ItemElem(strcItemId::of("ln_test", "_eNr"), QString(), "Nr", QString(), "node", 0, 0, 0,
                                        143, nodes, 1, head, strcItemId{});
    number->setMode(1, 0, 0, 0);
    list_->addItem(number);
    number->setHead(head);
    head->setSelKwlList(std::vector<int>{5, 1});

    QVX_DBO_FilterNumber other(-10000023, strcItemId{});
    other.set({1});
    QVX_DBO_FilterNumber chosen(nodes, strcItemId{});
    chosen.set({9, 7});
    QVX_DBO_FilterSet filters;
    filters.add(&other);
    filters.add(&chosen);
    list_->setFilter(&filters);
    std::list<QVX_DBO_Item*> items{number};
    ASSERT_EQ(list_->read(&items, false), 1);
    QVX_DBO_Result* view = head->getPtResults();
    ASSERT_NE(view, nullptr);
    view->initOutput();
    const QVX_DBO_ColumnProp* key = view->getProp({strcItemId::of("ln_test", "__kwl"), view});
    const QVX_DBO_ColumnProp* prop = view->getProp({number->getItemId(), view});
    ASSERT_TRUE(key && prop);
    std::vector<std::pair<int, int>> lines;
    for (int line = 0; line < view->sizeLines(); ++line) {
        lines.emplace_back(view->getValuePt(line, *key)->i, view->getValuePt(line, *prop)->i);
    }
    EXPECT_THAT(lines, ElementsAre(std::pair{1, 7}, std::pair{5, 7}));
}

// A walk over the case keys that cannot read the file fails the read: a read answered holds every case.
TEST_F(CaseReading, AFailedStepOverTheCaseKeysFailsTheRead) {
    constexpr int nodes = -10000013;
    auto* head = new QVX_DBO_ItemHead(strcItemId::of("ln_test"), QString(), "ln", QString(), "nodes by case", 0, 511,
                                      nodes, 10, 12, cases, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
    list_->addItem(head);
    auto* number = new QVX_DBO_ItemElem(strcItemId::of("ln_test", "_eNr"), QString(), "Nr", QString(), "node", 0, 0, 0,
                                        143, nodes, 1, head, strcItemId{});
    number->setMode(1, 0, 0, 0);
    list_->addItem(number);
    number->setHead(head);
    const auto case_keys = [&] {
        std::set<int> read;
        QVX_DBO_Result* view = head->getPtResults();
        if (!view) {
            return read;
        }
        view->initOutput();
        if (const QVX_DBO_ColumnProp* key = view->getProp({strcItemId::of("ln_test", "__kwl"), view})) {
            for (int line = 0; line < view->sizeLines(); ++line) {
                read.insert(view->getValuePt(line, *key)->i);
            }
        }
        return read;
    };
    std::list<QVX_DBO_Item*> items{number};
    ASSERT_EQ(list_->read(&items, false), 1);
    ASSERT_THAT(case_keys(), ElementsAre(1, 3, 5));
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 300);
        db_->update();
        db_->setStatus(0);
        int answer = 0;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(db_->getIndex()),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            answer = list_->read(&items, false);
            failures = faults.failures();
        }
        if (failures == 0) {
            EXPECT_EQ(answer, 1);
            EXPECT_THAT(case_keys(), ElementsAre(1, 3, 5));
            break;
        }
        if (answer > 0) {
            EXPECT_THAT(case_keys(), ElementsAre(1, 3, 5)) << "a read answered holds every case";
        }
    }
}

TEST_F(ElementReading, WithoutADatabaseNothingIsRead) {
    QVX_DBO_ItemList unbound(static_cast<QVX_DBO_Qdb*>(nullptr));
    EXPECT_EQ(unbound.read("node._eNr", nullptr, nullptr, nullptr, false, 0), 0);
}

}  // namespace
}  // namespace qvx::dbo::test
