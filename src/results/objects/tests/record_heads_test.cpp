// Record heads: selectors, record tests, columns, references and copies, the database check, kind names.

#include <gmock/gmock.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>

#include <string>
#include <vector>

#include "dbo_test_support.h"

namespace qvx::dbo::test {
namespace {

strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

// Builds a head with kwh 100. kwlId comes before etypId here, while the constructor takes etypId
// first, so swapped ids would compile unnoticed. The selectors come by value because the
// constructor gets a pointer to their strings; an empty list goes in as null with count 0.
std::unique_ptr<QVX_DBO_ItemHead> head_with(std::vector<std::string> selectors, int maxRec = 0, int kwlId = -10000013,
                                            int etypId = -10000013) {
    return std::make_unique<QVX_DBO_ItemHead>(id_of("node"), QString(), "Node", QString(), "Node", 0, 511, etypId, 12,
                                              100, kwlId, "NODE", maxRec, static_cast<int>(selectors.size()), nullptr,
                                              selectors.empty() ? nullptr : selectors.data(), nullptr, 3);
}

std::unique_ptr<QVX_DBO_ItemHead> reference(QVX_DBO_ItemHead& origin) {
    return std::unique_ptr<QVX_DBO_ItemHead>(static_cast<QVX_DBO_ItemHead*>(origin.newRef()));
}

// Answers the code of read(): 0 when the record is accepted, -2 when it is skipped, 4 when the key
// has ended. The record is a by-value copy, so request.buffer stays valid until read() returns.
// position is what the head compares with maxRec.
int test_record(QVX_DBO_ItemHead& head, std::vector<std::int32_t> record, int position = 0) {
    strcDBO_Qdb_Get request;
    request.buffer = record.data();
    request.recordWords = static_cast<int>(record.size());
    request.started = position;
    return head.read(request);
}

TEST(HeadSelectors, ParseTheSelectorTexts) {
    struct Case {
        const char* text;
        int code;
        int extra;
    };
    // A plain number is its own code, and blanks around it are dropped. Other texts map to codes
    // near -99999900; that value itself answers text that cannot be parsed, such as abc or &x. In
    // &4 the digit is not part of the code but comes back as the extra value.
    const Case cases[] = {
        {"12", 12, 0},           {"&4", -99999907, 4},    {"Z!", -99999906, 0},         {"0-", -99999904, 0},
        {"Z+", -99999903, 0},    {"-", -99999905, 0},     {"+", -99999902, 0},          {"*", -99999901, 0},
        {"1??", -99999917, 2},   {"+?2?", -99999917, 1},  {"-??", -99999928, -1},       {"*?5", -99999938, 0},
        {"?3?4", -99999936, -2}, {"-1?4", -99999927, -3}, {"?????????", -99999908, -1}, {"abc", -99999900, 0},
        {"&x", -99999900, 0},    {" -7 ", -7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int extra = 99;
        EXPECT_EQ(QVX_DBO_ItemHead::getIdOfSelStr(c.text, &extra), c.code);
        if (c.code != -99999908) {
            EXPECT_EQ(extra, c.extra);
        }
    }
    // Blank text gives the same code as unreadable text but does not write the extra value: abc
    // sets it to 0, two blanks leave the 99.
    int untouched = 99;
    EXPECT_EQ(QVX_DBO_ItemHead::getIdOfSelStr("  ", &untouched), -99999900);
    EXPECT_EQ(untouched, 99);
}

TEST(HeadSelectors, AnswerByNumberFromOne) {
    auto head = head_with({"5", "&6"});
    EXPECT_EQ(head->getAnzSel(), 2);
    // Number 0 is answered like number 1. Past the last selector, as with 3 of 2, the code is
    // -99999900 and the text is empty.
    EXPECT_EQ(head->getSel(0), 5);
    EXPECT_EQ(head->getSel(1), 5);
    EXPECT_EQ(head->getSel(2), -99999907);
    EXPECT_EQ(head->getSelZus(2), 6);
    EXPECT_EQ(head->getSel(3), -99999900);
    EXPECT_EQ(head->getSelStr(2), "&6");
    EXPECT_EQ(head->getSelStr(3), "");
    int count = 0;
    const int* extras = nullptr;
    ASSERT_NE(head->getSelList(&count, &extras), nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(extras[1], 6);
    auto none = head_with({});
    EXPECT_EQ(none->getSel(1), -99999900);
    EXPECT_EQ(none->getSelList(&count, &extras), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(HeadSelectors, SevenSelectorsStartUnset) {
    auto head = head_with({});
    const int codes[] = {1, 2, 3, 4, 5, 6, 7};
    // The count grows from 0 to 7 although no codes are given; the codes that come into being hold
    // -99999900 and so read as unset.
    head->setSel(7, nullptr, nullptr, codes + 0);  // extra values only
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(head->getSel(i), -99999900);
        EXPECT_EQ(head->getSelZus(i), i);
    }
    head->setSel(7, nullptr, codes, nullptr);
    EXPECT_EQ(head->getSel(7), 7);
    EXPECT_EQ(head->getSelZus(7), 7);
    head->setSel(3, nullptr, nullptr, nullptr);  // nothing given: nothing changes
    EXPECT_EQ(head->getAnzSel(), 7);
    // Names are cut to eight characters and the code follows the cut text: 123456789 becomes
    // 12345678.
    const std::string names[] = {"123456789", "*"};
    head->setSel(2, names, nullptr, nullptr);
    EXPECT_EQ(head->getSelStr(1), "12345678");
    EXPECT_EQ(head->getSel(1), 12345678);
    EXPECT_EQ(head->getSel(2), -99999901);
}

TEST(HeadRecords, TestTheLeadingWordsWithTheSelectors) {
    // Selector 1 tests word 0 and selector 2 tests word 1. In {5, 3, 0} the last word has no
    // selector, so its 0 does not matter; in {5, -1, 0} the plus sign rejects the -1.
    auto head = head_with({"5", "+"});
    EXPECT_EQ(test_record(*head, {5, 3, 0}), 0);
    EXPECT_EQ(test_record(*head, {5, -1, 0}), -2);
    EXPECT_EQ(test_record(*head, {6, 3}), -2);
    EXPECT_EQ(test_record(*head, {5}), -2);  // fewer words than selectors
    auto pattern = head_with({"1??"});
    EXPECT_EQ(test_record(*pattern, {153}), 0);
    EXPECT_EQ(test_record(*pattern, {1534}), -2);
}

TEST(HeadRecords, EndTheKeyBeyondMaxRec) {
    // A maxRec of 1 switches the limit on from construction. Positions 0 and 1 pass, since the
    // limit itself is still allowed; 2 is the first to exceed it.
    auto head = head_with({}, 1);
    EXPECT_TRUE(head->getMaxRecScan());
    EXPECT_EQ(test_record(*head, {1}, 0), 0);
    EXPECT_EQ(test_record(*head, {1}, 1), 0);
    EXPECT_EQ(test_record(*head, {1}, 2), 4);
}

TEST(HeadRecords, ScanEndsAtTheFirstRecordWithAWordZeroWhenAsked) {
    auto head = head_with({"+"});
    head->setMaxRecScan(true);
    head->setScanStatus(false);
    std::vector<std::int32_t> record{0};
    strcDBO_Qdb_Get request;
    request.buffer = record.data();
    request.recordWords = 1;
    EXPECT_EQ(head->scan(request), -2);  // word 0 is 0: the selector decides
    record[0] = 4;
    // The 4 returned is the code that ends the key, not the word read, which happens to be 4 too.
    // With the option off, the same record is accepted.
    EXPECT_EQ(head->scan(request), 4);
    head->setMaxRecScan(false);
    EXPECT_EQ(head->scan(request), 0);
    EXPECT_EQ(head->getErrorScan(), 2);
}

TEST(HeadKeying, KeepsAKeyWordListIdOnlyWithItsString) {
    auto head = head_with({});
    EXPECT_STREQ(head->getKwlStr(), "NODE");
    head->setKwlId(-10000015, "BEAMS");
    EXPECT_EQ(head->getKwlId(), -10000015);
    EXPECT_STREQ(head->getKwlStr(), "BEAM");
    // Without a string the new id is not stored, and the old one does not survive either: the head
    // falls back to -10000000, as in a default-constructed head.
    head->setKwlId(-10000015, nullptr);
    EXPECT_EQ(head->getKwlId(), -10000000);
    QVX_DBO_ItemHead empty;
    EXPECT_EQ(empty.getKwlId(), -10000000);
    EXPECT_EQ(empty.getMinChkLevel(), 511);
    EXPECT_EQ(empty.getDim(), -99999);
}

TEST(HeadKeying, SetKwDefReplacesOnlyWhatTheHeadAlreadyHas) {
    QVX_DBO_ItemHead empty;  // kwLen 0, version 0, kwh 0, kwlId -10000000
    const std::string names[] = {"7"};
    // Length and version stay 0 because the head has none to replace, while kwh and the selector
    // are taken. The list id stays unset: the head has none, and no string comes with the new one.
    empty.setKwDef(20, 150, -10000015, nullptr, 1, names, 4);
    EXPECT_EQ(empty.getKwLen(), 0);
    EXPECT_EQ(empty.getVersion(), 0);
    EXPECT_EQ(empty.getKwh(), 150);  // kwh 0 is not -10000000
    EXPECT_EQ(empty.getKwlId(), -10000000);
    EXPECT_EQ(empty.getSel(1), 7);
    auto head = head_with({});
    head->setKwDef(20, 150, -10000015, "BEAM", 0, nullptr, 4);
    // nSel starts at -1 and codes at a valid address, so the 0 and the null expected below can
    // only come from getKwDef() writing them.
    int kwLen = 0, kwh = 0, kwlId = 0, nSel = -1, version = 0;
    const int* codes = &kwLen;
    EXPECT_STREQ(head->getKwDef(&kwLen, &kwh, &kwlId, &nSel, &codes, &version), "BEAM");
    EXPECT_EQ(kwLen, 20);
    EXPECT_EQ(kwh, 150);
    EXPECT_EQ(kwlId, -10000015);
    EXPECT_EQ(nSel, 0);
    EXPECT_EQ(codes, nullptr);
    EXPECT_EQ(version, 4);
}

TEST(HeadColumns, EnterEachItemOnceInTheOrderGiven) {
    auto head = head_with({});
    // The constructor already enters the item in its head, so addItem() below finds it there and
    // answers false. z is built before a, which tells the order of entry apart from an order by
    // name.
    auto first = std::make_unique<QVX_DBO_ItemBasic>(id_of("node.z"), QString(), "z", QString(), "z", 1001, 0, 0, 143,
                                                     0, 1, head.get(), strcItemId{}, 3);
    auto second = std::make_unique<QVX_DBO_ItemBasic>(id_of("node.a"), QString(), "a", QString(), "a", 1001, 0, 0, 143,
                                                      0, 1, head.get(), strcItemId{}, 2);
    EXPECT_FALSE(head->addItem(first.get()));
    EXPECT_TRUE(head->mapBasicItemIsChanged());
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator begin, end;
    ASSERT_TRUE(head->getMapBasicItemIterators(&begin, &end));
    // Fetching the iterators clears the changed flag that the entries had set, so a caller can
    // tell whether columns changed since the last fetch.
    EXPECT_FALSE(head->mapBasicItemIsChanged());
    ASSERT_EQ(std::distance(begin, end), 2);
    EXPECT_EQ(begin[0], std::make_pair(first.get(), 0));
    EXPECT_EQ(begin[1], std::make_pair(second.get(), 1));
    EXPECT_TRUE(head->delItem(first.get()));
    EXPECT_FALSE(head->delItem(first.get()));
    EXPECT_EQ(head->delAllItems(), 1u);
    EXPECT_EQ(head->delAllItems(), 0u);
    EXPECT_FALSE(head->getMapBasicItemIterators(&begin, &end));
}

TEST(HeadReferences, ChangeOnlyTheirOwnCopy) {
    auto head = head_with({"5"});
    auto item = std::make_unique<QVX_DBO_ItemBasic>(id_of("node.x"), QString(), "x", QString(), "x", 1001, 0, 0, 143, 0,
                                                    1, head.get(), strcItemId{}, 1);
    auto ref = reference(*head);
    EXPECT_EQ(ref->getHead(), ref.get());
    EXPECT_EQ(ref->getKwh(), 100);
    EXPECT_TRUE(ref->checkLink(item.get()));
    // Each of these three changes would reach the origin if the definition were still shared: kwh
    // 101 instead of 100, selector 6 instead of 5, and the item gone.
    ref->setKwh(101);
    const std::string names[] = {"6"};
    ref->setSel(1, names, nullptr, nullptr);
    ref->delAllItems();
    EXPECT_EQ(head->getKwh(), 100);
    EXPECT_EQ(head->getSel(1), 5);
    EXPECT_TRUE(head->checkLink(item.get()));
    EXPECT_EQ(ref->getSel(1), 6);
    EXPECT_FALSE(ref->checkLink(item.get()));
}

TEST(HeadCopies, HaveTheirOwnStateAndShareTheDefinition) {
    auto head = head_with({"5"});
    head->setSelKwlList(std::vector<int>{1, 3});
    head->setNewInputLevel(600);
    // One copy is constructed, the other is assigned to a default head and then to itself, so the
    // loop covers both paths and shows that self-assignment loses nothing.
    std::vector<std::unique_ptr<QVX_DBO_ItemHead>> copies;
    copies.push_back(std::make_unique<QVX_DBO_ItemHead>(*head));
    copies.push_back(std::make_unique<QVX_DBO_ItemHead>());
    *copies.back() = *copies.front();
    *copies.back() = *copies.back();
    for (const auto& copy : copies) {
        EXPECT_EQ(copy->getKwh(), 100);
        EXPECT_EQ(copy->getNewInputLevel(), 600);
        ASSERT_NE(copy->getSelKwlList(), nullptr);
        EXPECT_NE(copy->getSelKwlList(), head->getSelKwlList());
        EXPECT_EQ(*copy->getSelKwlList(), (std::vector<int>{1, 3}));
    }
    copies.front()->setKwh(7);
    copies.front()->setNewInputLevel(700);
    EXPECT_EQ(head->getKwh(), 100);
    EXPECT_EQ(head->getNewInputLevel(), 600);
    head.reset();  // the copies outlive the original
    EXPECT_EQ(copies.back()->getKwh(), 100);
    // An empty list counts as no list, so the getter answers null rather than an empty vector.
    copies.back()->setSelKwlList(std::vector<int>{});
    EXPECT_EQ(copies.back()->getSelKwlList(), nullptr);
}

TEST(HeadCopies, ColumnsForgetTheirHeadWhenItGoesWhileACopyRemains) {
    auto head = head_with({});
    auto column = std::make_unique<QVX_DBO_ItemBasic>(id_of("node.nr"), QString(), "x", QString(), "x", 0, 0, 0, 143,
                                                      -10000013, 1, head.get(), strcItemId{}, 0);
    column->setHead(head.get());
    // The copy keeps the shared definition alive after the original is gone. The column must
    // therefore be released when its head ends, not when the definition does, or it would keep a
    // pointer to a deleted head.
    QVX_DBO_ItemHead copy(*head);
    head.reset();
    EXPECT_EQ(column->getHeadDef(), nullptr);
    EXPECT_EQ(column->getHead(), nullptr);

    auto other = head_with({});
    auto own = std::make_unique<QVX_DBO_ItemBasic>(id_of("node.x"), QString(), "x", QString(), "x", 0, 0, 0, 143,
                                                   -10000013, 1, other.get(), strcItemId{}, 1);
    *other = copy;  // `own` no longer stands in `other`
    EXPECT_EQ(own->getHeadDef(), nullptr);
    other.reset();
    EXPECT_EQ(own->getKwh(), -99999);
}

class HeadDatabaseCheck : public DboTest {};

TEST_F(HeadDatabaseCheck, NamesWhatTheDatabaseLacks) {
    QVX_DBO_Qdb db(QString(), open(QdbFixture()));
    QVX_DBO_ItemList list(&db);
    QVX_DBO_ItemList without(nullptr);
    StrcUpdate& presence = *db.getUpPt();
    // Leaves -10000013 as the only kind marked present; the slot function turns the negative id
    // into an array index.
    presence.found.fill(0);
    presence.found[static_cast<std::size_t>(qvx_dbo_kwl_slot(-10000013))] = 1;
    struct Case {
        QVX_DBO_ItemList* list;
        int kwlId;
        int etypId;
        int level;
        int error;  ///< 0: the head passes
    };
    // The first row passes. In the second, -10000000 names no list, so nothing has to be present
    // for it. A list id that is not marked gives 1224, an element kind that is not marked 1223,
    // and level 1300 fails a head that is otherwise complete.
    const Case cases[] = {
        {&list, -10000013, -10000013, 511, 0},      {&list, -10000000, 0, 511, 0},
        {nullptr, -10000013, -10000013, 511, 1227}, {&without, -10000013, -10000013, 511, 1225},
        {&list, -10000015, -10000013, 511, 1224},   {&list, -10000013, -10000023, 511, 1223},
        {&list, -10000013, -10000013, 1300, 1300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        auto head = head_with({}, 0, c.kwlId, c.etypId);
        head->setNewInputLevel(c.level);
        head->setPtList(c.list);
        EXPECT_EQ(head->generalScan(0), c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(head->getErrorScan(), c.error);
            EXPECT_EQ(head->getChkLevelScan(), c.level);
        }
    }
}

TEST(HeadKindNames, NameTheKindsInBothLanguages) {
    struct Case {
        int id;
        const char* longName;
        const char* shortName;
        int dim;
    };
    // Names come back undivided, with both languages in one string behind the marks |0: and |1:; a
    // name without marks serves both. Long and short names are independent: -10000025 has only a
    // short one. A number that is no kind, such as 15, is answered as its own digits.
    const Case cases[] = {
        {-10000013, "|0:Knoten|1:Node", "|0:Knot|1:Node", 0},
        {-10000023, "|0:Flächenelement|1:Quadtrilateral Element", "Quad", 0},
        {-10000025, "unknown", "Rset", -21},
        {-10000028, "unknown", "unknown", -20},
        {-10000073, "|0:Lastfall|1:Load Case", "|0:LF|1:LC", 0},
        {-10000074, "|0:Bemessungsfall|1:Design Case", "|0:BF|1:DC", 0},
        {-10000083, "unknown", "unknown", 0},
        {-10000000, "|0:keine Id|1:no id", "|0:NR|1:ID", 0},
        {15, "15", "15", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(QVX_DBO_ItemHead::longNameOfKwlId(c.id), QString::fromUtf8(c.longName));
        EXPECT_EQ(QVX_DBO_ItemHead::shortNameOfKwlId(c.id), QString::fromUtf8(c.shortName));
        EXPECT_EQ(QVX_DBO_ItemHead::dimOfKwlId(c.id), c.dim);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
