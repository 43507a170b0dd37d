// The item catalogue: reading catalogue records into heads and columns, the key-word-list ids, the builders
// of the axis, design and reinforcement heads, the system items, the table compiler, and the shipped catalogue.

#include <gmock/gmock.h>
#include <qvx/dbo/catalogue.h>
#include <qvx/dbo/catalogue_table.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/item_record.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/testkit/faults.h>
#include <qvx/q/text.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue_reader.h"
#include "catalogue/compiler/catalogue_check.h"
#include "catalogue/compiler/catalogue_file.h"
#include "catalogue/compiler/record_positions.h"
#include "dbo_test_support.h"

namespace qvx::dbo::test {
namespace {

namespace catalogue = qvx::dbo::catalogue;
using testing::ElementsAre;
using testing::Pair;

strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

/// The columns of `head` as "key" texts, in the order the head keeps them.
std::vector<std::string> itemKeys(QVX_DBO_ItemHead& head) {
    std::vector<std::string> keys;
    // The iterators are only walked when the head says it has filled them, so a head that hands
    // out none gives an empty vector.
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator column;
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator end;
    if (head.getMapBasicItemIterators(&column, &end)) {
        for (; column != end; ++column) {
            keys.push_back(column->first->getItemId().getItemName().toStdString());
        }
    }
    return keys;
}

/// A type-6 (or type-5 layout) item record by hand: key, value type, word 8, word 9, word 11.
Record itemRecord(const std::string& key, int valueType, int storage = 1, int values = 1, int repeat = 1) {
    // All 114 words start at 0, so each word not set below reads as absent: no unit of extreme
    // text in word 3, no sub-fields. The key takes words 5 and 6, eight characters in two words.
    Record record(114, 0);
    record[0] = 6;
    q::pack_text(key, 8, std::span<Word>(record).subspan(5, 2));
    record[7] = valueType;
    record[8] = storage;
    record[9] = values;
    record[11] = repeat;
    return record;
}

class Catalogue : public DboTest {
  protected:
    /// A list filled from a catalogue file of `records` keyed as given.
    QVX_DBO_ItemList& build(const std::vector<std::pair<q::Key, std::vector<Record>>>& keys) {
        // The records go into the file in the order given, and that order matters: an item belongs
        // to the head record before it under the same key.
        QdbFixture fixture;
        for (const auto& [key, records] : keys) {
            for (const Record& record : records) {
                fixture.record(key.high, key.low, record);
            }
        }
        // This is an EXPECT because an ASSERT returns without a value, which does not compile in a
        // function that returns a reference.
        EXPECT_EQ(buildItemCatalog(&list_, open(fixture)), 0);
        return list_;
    }
    // Runs the table text through the compiler and hands its records to the overload above, so a
    // test that builds from text exercises the compiler and the reader together.
    QVX_DBO_ItemList& build(const std::string& table) {
        return build(catalogue::catalogueRecords(catalogue::compileCatalogueTable(table)));
    }
    QVX_DBO_ItemHead& head(const char* name) {
        QVX_DBO_ItemHead* found = list_.findHead(id_of(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Answers null for an unknown name, which tests use to show that an item was not built. The
    // name is that of the head, a dot and the item key, as in "tres.ux".
    QVX_DBO_ItemBasic* item(const char* name) { return list_.findBasic(id_of(name)); }

    // The cast gives the null pointer its type, as the list here has no database of its own. The
    // test framework makes a new fixture object for each test, so the list starts empty every
    // time.
    QVX_DBO_ItemList list_{static_cast<QVX_DBO_Qdb*>(nullptr)};
};

// A catalogue file that cannot be read whole is no catalogue: the answer says so.
TEST_F(Catalogue, AnswersThreeWhenTheFileCannotBeReadWhole) {
    QdbFixture fixture;
    for (const auto& [key, records] : catalogue::catalogueRecords(catalogue::compileCatalogueTable(
             "head 24 -999 tsys LC\nitem ux real\nitem uy real\nhead 200 0 quad_x QUAD\nitem nr int\n"))) {
        for (const Record& record : records) {
            fixture.record(key.high, key.low, record);
        }
    }
    // Opened once and before any fault is set, so the reads made while opening do not count and
    // each pass below works on the same database.
    const int index = open(fixture);
    // Each pass lets one more read succeed before a single read fails, so the failure moves
    // through every read of the walk in turn. The loop ends at the first pass in which the walk
    // finishes before the failure is due.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        // Bounds the loop: if the failure were still met after 200 good reads, the test stops here
        // instead of running on.
        ASSERT_LT(reads_before_failure, 200);
        // A fresh list for each pass keeps what an aborted walk has already added out of the next
        // one.
        QVX_DBO_ItemList list{static_cast<QVX_DBO_Qdb*>(nullptr)};
        const q::testkit::InjectedFaults faults(database(index),
                                                {.reads_before_failure = reads_before_failure, .read_failures = 1});
        const int answer = buildItemCatalog(&list, index);
        // No failure was met, so this pass read the whole file and must answer 0. In all earlier
        // passes one failed read is enough for answer 3, even though the reads after it would
        // succeed again.
        if (faults.failures() == 0) {
            EXPECT_EQ(answer, 0);
            break;
        }
        EXPECT_EQ(answer, 3);
    }
}

TEST_F(Catalogue, RefusesAMissingListOrIndex) {
    // The two refusals have their own answers, 1 for the list and 2 for the index, and neither
    // adds a head.
    EXPECT_EQ(buildItemCatalog(nullptr, 0), 1);
    EXPECT_EQ(buildItemCatalog(&list_, -1), 2);
    EXPECT_EQ(list_.sizeHeadList(), 0);
}

TEST_F(Catalogue, HeadsTakeTheirItemsOneAfterAnother) {
    // Positions are running sums of the lengths: nr takes word 0, the unnamed item words 1 and 2,
    // ux word 3, pair words 4 and 5. The text of 5 characters takes 5 / 2 + 1 = 3 words from 6,
    // and rep takes 2 * 3 = 6 words from 9, which gives the head length 15.
    build(
        "head 24 -999 tres LC +\n"
        "text en Test results\n"
        "item nr int\n"
        "item - real n=2\n"
        "item ux real\n"
        "item pair real storage=2\n"
        "item name text n=5\n"
        "item rep real n=2 repeat=3\n");
    QVX_DBO_ItemHead& tres = head("tres");
    EXPECT_EQ(tres.getKwh(), 24);
    EXPECT_EQ(tres.getKwlId(), -10000072);
    EXPECT_EQ(tres.getEtypId(), -10000013);
    EXPECT_EQ(tres.getAnzSel(), 1);
    // The selector "+" of the head line becomes this one selection value.
    EXPECT_EQ(tres.getSel(1), -99999902);
    EXPECT_EQ(tres.getDefaultLongName(false), "|1:Test results");
    struct Expected {
        const char* name;
        int pos;
        int lenVal;
        int dim;
        int bits;
    };
    // The unnamed item has no row here since it only moves the following items on. Only pair, with
    // storage=2, carries the bit 0x80.
    for (const Expected& e :
         {Expected{"tres.nr", 0, 1, 0, 0}, Expected{"tres.ux", 3, 1, -3, 0}, Expected{"tres.pair", 4, 2, -3, 0x80},
          Expected{"tres.name", 6, 3, -22, 0}, Expected{"tres.rep", 9, 6, -3, 0}}) {
        SCOPED_TRACE(e.name);
        QVX_DBO_ItemBasic* column = item(e.name);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->getPos(), e.pos);
        EXPECT_EQ(column->getLenVal(), e.lenVal);
        EXPECT_EQ(column->getDim(), e.dim);
        EXPECT_EQ(column->getBitsDef(), e.bits);
        // Compares addresses: the item must point to the very head object that the list holds, not
        // to an equal one.
        EXPECT_EQ(column->getHeadDef(), &tres);
        EXPECT_EQ(column->getEtypId(), -10000013);
    }
    EXPECT_EQ(tres.getKwLen(), 15);
    EXPECT_EQ(item("tres.ux")->getRich(), 1);
    EXPECT_EQ(item("tres.ux")->getMinChkLevel(), 95);  // a load-case value without reference: 111 - 16
    EXPECT_EQ(item("tres.name")->getMinChkLevel(), 287);
}

TEST_F(Catalogue, DirectionsComeFromTheLettersOfTheKey) {
    // The last direction letter counts x, y, z as 1, 2, 3, and a pair of letters gives the
    // direction missing from it, so "mxy" is 3 and "mxz" is 2. Capital letters add 3: "MY" is 2 +
    // 3 = 5 and "PXY" is 3 + 3 = 6. Keys without a direction letter give 0.
    const std::pair<const char*, int> cases[] = {{"x", 1},   {"ZZ", 6}, {"nx", 1},  {"mxy", 3}, {"mxz", 2},
                                                 {"myz", 1}, {"MY", 5}, {"PXY", 6}, {"PXZ", 5}, {"PYZ", 4},
                                                 {"nr", 0},  {"n", 0},  {"PX", 4}};
    std::string table = "head 24 -999 tdir LC\n";
    for (const auto& [key, rich] : cases) {
        // All keys go into one head, and the compiler treats keys that differ only in case as the
        // same, so a new case must differ from the others in more than case.
        table += std::string("item ") + key + " real\n";
    }
    build(table);
    for (const auto& [key, rich] : cases) {
        EXPECT_EQ(item(("tdir." + std::string(key)).c_str())->getRich(), rich) << key;
    }
}

TEST_F(Catalogue, RecordsWithoutAHeadOrKeyBuildNothing) {
    Record headOnly(10, 0);
    headOnly[0] = 1;
    headOnly[1] = 30;
    q::pack_text("NR  ", 4, std::span<Word>(headOnly).subspan(2, 1));
    q::pack_text("tpoint", 8, std::span<Word>(headOnly).subspan(7, 2));
    Record noRecordKey = headOnly;
    // Words 7 and 8 hold the name of the head; with both at 0 the record opens no head, and the
    // item after it has nothing to belong to.
    std::fill(noRecordKey.begin() + 7, noRecordKey.begin() + 9, 0);
    // Three ways to build nothing: "early" stands before its head, "lost" follows a head without a
    // name, and 99 is a record type that the reader passes over. Only "tpoint" remains.
    build({{{30, 0}, {itemRecord("early", 1), headOnly}},
           {{31, 0}, {noRecordKey, itemRecord("lost", 1)}},
           {{32, 0}, {Record{99, 1, 2}}}});
    QVX_DBO_ItemHead& point = head("tpoint");
    // The length stays 0 although the system items are there: they take no words of the record.
    EXPECT_EQ(point.getKwLen(), 0);
    EXPECT_THAT(itemKeys(point), ElementsAre("__kwl", "___inr", "__extr"));
    EXPECT_EQ(item("tpoint.early"), nullptr);
    EXPECT_EQ(list_.sizeHeadList(), 1);
    EXPECT_EQ(point.getKwlId(), -10000001);  // other text under key high 30
}

TEST_F(Catalogue, OlderItemRecordsNeverStoreTwoWords) {
    Record head(10, 0);
    head[0] = 2;
    head[1] = 24;
    q::pack_text("LC", 4, std::span<Word>(head).subspan(2, 1));
    q::pack_text("told", 8, std::span<Word>(head).subspan(7, 2));
    Record older(93, 0);  // the older layout: four-word sub-fields from word 13
    older[0] = 5;
    q::pack_text("v", 8, std::span<Word>(older).subspan(5, 2));
    older[7] = 1;
    // In the type-6 layout a 2 in word 8 means two words of storage and sets 0x80, as for
    // "tres.pair". In this layout the same word counts values, so the length is 2 and no storage
    // bit may appear.
    older[8] = 2;  // becomes the number of values
    // Traced: v takes words 0 and 1, so w starts at 2. With 0 values w is one word long, but the
    // head still grows by the repeat factor 3, to 2 + 3 = 5.
    Record zero = itemRecord("w", 1, 1, 0, 3);
    build({{{24, -999}, {head, older, zero}}});
    EXPECT_EQ(item("told.v")->getBitsDef() & 0xC0, 0);
    EXPECT_EQ(item("told.v")->getLenVal(), 2);
    EXPECT_EQ(item("told.w")->getLenVal(), 1);  // no values: one word, the head grown by the repeat factor
    EXPECT_EQ(item("told.w")->getPos(), 2);
    // The local record named head hides the fixture's method, hence the this->.
    EXPECT_EQ(this->head("told").getKwLen(), 5);
    EXPECT_EQ(this->head("told").getBitsDef(), 4096);
}

TEST_F(Catalogue, OlderCompositeItemsCountTheirLastSubFields) {
    Record head(10, 0);
    head[0] = 1;
    head[1] = 24;
    q::pack_text("LC", 4, std::span<Word>(head).subspan(2, 1));
    q::pack_text("tcmp", 8, std::span<Word>(head).subspan(7, 2));
    // A composite item of the older layout, as long as that layout: its sub-fields 19 and 20 lie where the
    // converted layout reaches past the record.
    Record older(93, 0);
    older[0] = 5;
    q::pack_text("pair", 8, std::span<Word>(older).subspan(5, 2));
    older[10] = 20;  // last sub-field
    older[11] = 19;  // first sub-field
    // Sub-field k starts at word 13 + (k - 1) * 4, with its value type at offset 2 and its count
    // at offset 3. Sub-field 20 therefore ends at 13 + 76 + 3 = 92, the last of the 93 words.
    older[13 + 18 * 4 + 2] = 2;
    older[13 + 18 * 4 + 3] = 3;
    older[13 + 19 * 4 + 2] = -3;  // a text of 9 characters in 9 / 2 + 1 words
    older[13 + 19 * 4 + 3] = 9;
    build({{{24, -999}, {head, older}}});
    // Word 7 was left at 0, and value type 0 gives the dimension -80.
    EXPECT_EQ(item("tcmp.pair")->getDim(), -80);
    // Sub-field 19 adds 3 words for its 3 values and sub-field 20 adds 9 / 2 + 1 = 5, together 8.
    EXPECT_EQ(item("tcmp.pair")->getLenVal(), 8);
    EXPECT_EQ(this->head("tcmp").getKwLen(), 8);
}

TEST_F(Catalogue, TextRecordsFillTheNames) {
    build(
        "head 24 -999 ttxt LC\n"
        "item a real\n"
        "text en first\n"
        "text de erste\n"
        "text en second\n"
        "text short @3D30\n"
        "text codes Wert @3D31 und @12AB\n"
        "item b real\n"
        "text short @3D4x\n"
        "item c real\n"
        "text short it's \"b\"\n"
        "item d real\n"
        "text short @9Z\n"
        "text codes @abc@3D31 @4XYZ @3D32\n");
    QVX_DBO_ItemBasic* a = item("ttxt.a");
    // Each language keeps one text, so "second" replaces "first". The texts come out by language
    // number, German 0 before English 1, not in the order of the records.
    EXPECT_EQ(a->getDefaultLongName(false), "|0:erste|1:second");
    EXPECT_EQ(a->getRefShortName(), "@3D30");
    // Only the codes are kept and joined; the words "Wert" and "und" between them are dropped.
    EXPECT_EQ(a->getRefLongName(), "@3D31@12AB");
    EXPECT_EQ(item("ttxt.b")->getRefShortName(), "@3D4x");
    EXPECT_EQ(item("ttxt.b")->getDefaultShortName(false), "@3D4x");  // variant 3 is also the default text
    // The text is stored escaped, with a backslash before each quote of either kind.
    EXPECT_EQ(item("ttxt.c")->getDefaultShortName(false), "it\\'s \\\"b\\\"");
    // Short codes of three characters; collecting stops at a long code that does not begin with 1 to 3.
    EXPECT_EQ(item("ttxt.d")->getRefShortName(), "@9Z");
    // Here the short text is only a reference and gives no default text, so the key of the item
    // stands in for it.
    EXPECT_EQ(item("ttxt.d")->getDefaultShortName(false), "d");
    // "@3D32" is a valid code but comes after "@4XYZ", where collecting has already stopped.
    EXPECT_EQ(item("ttxt.d")->getRefLongName(), "@abc@3D31");
}

TEST(CatalogueText, EscapeTextMarksBackslashesAndQuotes) {
    for (const auto& [given, escaped, changed] :
         {std::tuple{"plain", "plain", false}, std::tuple{"a\\b", "a\\\\b", true},
          std::tuple{"'\"", "\\'\\\"", true}}) {
        QString text = QString::fromLatin1(given);
        // The text is changed in place, and the answer tells whether anything had to be escaped.
        EXPECT_EQ(catalogue::escapeText(text), changed);
        EXPECT_EQ(text, QString::fromLatin1(escaped));
    }
}

TEST(CatalogueKeys, ValueTypesGiveDimensions) {
    // Positive types are their own dimension, except 1, which gives -3; zero and the negative
    // types each have a value of their own.
    const std::pair<int, int> cases[] = {{13, 13},  {2, 2},    {1, -3},   {0, -80},    {-1, 0},
                                         {-2, -20}, {-3, -22}, {-4, -21}, {-5, -99999}};
    for (const auto& [type, dim] : cases) {
        EXPECT_EQ(dimOfValueType(type), dim) << type;
    }
}

TEST(CatalogueKeys, KeyHighsGiveElementKinds) {
    // High 102 stands twice because there the list id decides the kind as well as the key high.
    const std::tuple<int, int, int> cases[] = {
        {1, 0, -10000065},           {12, 0, -10000072},          {18, 0, -10000071},  {25, 0, -10000013},
        {102, -10000073, -10000000}, {102, -10000072, -10000041}, {172, 0, -10000013}, {188, 0, -10000025},
        {211, 0, -10000033},         {215, 0, -10000023},         {404, 0, -10000080}, {500, 0, -10000000},
    };
    for (const auto& [kwh, kwlId, kind] : cases) {
        EXPECT_EQ(kwlIdOfKwh(kwh, kwlId), kind) << kwh;
    }
}

TEST(CatalogueKeys, CaseKeyWordsRegisterTheirKinds) {
    // The set is shared by the whole process and entries stay in it. The checks rely on key highs
    // 77, 78 and 152 here; the absence check for 77 holds only while nothing else in the test
    // program registers that high.
    auto* cases = qvx_dbo_getStaticCases_LC_DC();
    // The text "0" depends on the key high: under 152 it gives a case kind and registers two
    // kinds, while under 24 it is read as the plain number 0.
    EXPECT_EQ(kwlIdOfKwlStr("0", 152, 1), -10000073);
    EXPECT_TRUE(cases->contains({-10000073, 152}));
    EXPECT_TRUE(cases->contains({-10000072, 152}));
    EXPECT_EQ(kwlIdOfKwlStr("0", 24, 1), 0);
    EXPECT_EQ(kwlIdOfKwlStr("17  ", 24, 1), 17);
    EXPECT_EQ(kwlIdOfKwlStr("LC  ", 77, 5), -10000072);
    // "LC" under 77 gives its kind but does not register this one, unlike "DC" under 78 below,
    // which also registers a second kind.
    EXPECT_FALSE(cases->contains({-10000073, 77}));
    EXPECT_EQ(kwlIdOfKwlStr("DC", 78, -999), -10000074);
    EXPECT_TRUE(cases->contains({-10000075, 78}));
    EXPECT_EQ(kwlIdOfKwlStr("LCD", 18, 0), -10000072);
    EXPECT_EQ(kwlIdOfKwlStr("NODE", 20, 0), -10000013);
}

TEST_F(Catalogue, MinMaxHeadersGiveTheDataItemsTheirReferences) {
    build(
        "head 106 -999 tmax DC 0\n"
        "item nr int\n"
        "item as real extreme=!mix\n"
        "item at real extreme=!max\n"
        "head 106 -999 tdat DC +\n"
        "item nr int\n"
        "item as real\n"
        "item at real\n"
        "item ax real\n");
    EXPECT_EQ(head("tmax").getMaxRec(), 1);  // set by the last reference made: "at" is !max, not !mix
    EXPECT_EQ(item("tmax.as")->getBitsDef(), 0x0C);
    // No reference: nr has no extreme in tmax and stands before the first item that has one.
    EXPECT_EQ(item("tdat.nr")->getReferenceItemId(), strcItemId{});
    EXPECT_EQ(item("tdat.as")->getReferenceItemId(), id_of("tmax.as"));
    EXPECT_EQ(item("tdat.at")->getReferenceItemId(), id_of("tmax.at"));
    EXPECT_EQ(item("tdat.ax")->getReferenceItemId(), id_of("tmax.at"));  // a reference stays for the key
    EXPECT_EQ(item("tdat.as")->getMinChkLevel(), 143);
    EXPECT_EQ(item("tmax.as")->getMinChkLevel(), 127);
}

TEST_F(Catalogue, ADataHeadUnderTheRecordKeyOfItsHeaderReplacesIt) {
    // The catalogue compiler refuses a record key given twice, so the records are written by hand.
    const auto headRecord = [](const char* selector) {
        Record head(10, 0);
        head[0] = 1;
        head[1] = 106;
        q::pack_text("DC", 4, std::span<Word>(head).subspan(2, 1));
        q::pack_text(selector, 8, std::span<Word>(head).subspan(3, 2));
        q::pack_text("tdup", 8, std::span<Word>(head).subspan(7, 2));
        return head;
    };
    Record extreme = itemRecord("as", 2);
    // The extreme text of an item record lies in word 3.
    q::pack_text("!mix", 4, std::span<Word>(extreme).subspan(3, 1));
    build({{{106, -999}, {headRecord("0"), extreme, headRecord("+"), itemRecord("as", 2), itemRecord("at", 2)}}});
    EXPECT_EQ(list_.sizeHeadList(), 1);
    // The selection is that of "+", so the head that came second is the one left in the list.
    EXPECT_EQ(head("tdup").getSel(1), -99999902);
    // The header's item "as" carried extreme bits, and none may survive in the item that replaced
    // it.
    EXPECT_EQ(item("tdup.as")->getBitsDef() & 0x1C, 0);
    // Unlike "tdat.ax" above, this item takes over no reference from the item before it.
    EXPECT_EQ(item("tdup.at")->getReferenceItemId(), strcItemId{});
}

TEST_F(Catalogue, SystemItemsCompleteEveryHead) {
    build("head 24 -999 tsys LC\nitem ux real\n");
    QVX_DBO_ItemHead& tsys = head("tsys");
    // The three system items follow the head's own columns, in this fixed order.
    EXPECT_THAT(itemKeys(tsys), ElementsAre("ux", "__kwl", "___inr", "__extr"));
    QVX_DBO_ItemBasic* kwl = item("tsys.__kwl");
    EXPECT_EQ(kwl->getClassId(), 3);
    EXPECT_EQ(kwl->getEtypId(), -10000072);
    EXPECT_EQ(kwl->getBitsDef(), 0x10000);
    EXPECT_EQ(kwl->getBits(), 0);
    QVX_DBO_ItemBasic* inr = item("tsys.___inr");
    EXPECT_EQ(inr->getClassId(), 4);
    EXPECT_EQ(inr->getRefLongName(), "@3D30");
    // The number item takes the kind of its head, while the key-word-list item has the kind that
    // belongs to "LC".
    EXPECT_EQ(inr->getEtypId(), tsys.getEtypId());
    QVX_DBO_ItemBasic* extr = item("tsys.__extr");
    EXPECT_EQ(extr->getLenVal(), 64);
    EXPECT_EQ(extr->getDim(), -22);
    EXPECT_EQ(extr->getMinChkLevel(), 511);
}

TEST_F(Catalogue, FixUpsMarkNumberItemsAndTheSectSelection) {
    // The item ng changes the kind of nr in the same head, and beamx shows that it may stand
    // before or after nr.
    build(
        "head 200 0 quad_x QUAD\nitem nr int\nitem ng int\n"
        "head 200 1 quad_y QUAD\nitem nr int\n"
        "head 20 1 node_kih NODE\nitem nr int\nitem ng int\n"
        "head 100 0 beamx BEAM\nitem ng int\nitem nr int\n"
        "head 9 0 sect SECT 0 5\nitem nr int\n");
    EXPECT_EQ(item("quad_x.ng")->getEtypId(), -10000071);
    EXPECT_EQ(item("quad_x.nr")->getEtypId(), -10000013);
    EXPECT_EQ(item("quad_y.nr")->getEtypId(), -10000023);  // no "ng": unchanged
    EXPECT_EQ(item("node_kih.ng")->getEtypId(), -10000071);
    EXPECT_EQ(item("node_kih.nr")->getEtypId(), -10000013);  // its own kind: left alone
    EXPECT_EQ(item("beamx.nr")->getEtypId(), -10000015);
    // The selector 0 of sect is replaced by a special selection value, while the second selector,
    // 5, is kept as given.
    EXPECT_EQ(head("sect").getSel(1), -99999904);
    EXPECT_EQ(head("sect").getSel(2), 5);
}

TEST_F(Catalogue, TheCompilerRefusesDuplicatesAndStrayLines) {
    const char* refused[] = {
        "head 24 -999 a LC\nhead 25 -999 A LC\n",        // a record key twice
        "head 24 -999 a LC\nitem u real\nitem U int\n",  // an item key twice
        "item u real\n",                                 // an item before any head
        "head 0 0 a LC\n",                               // the key that ends the reader's walk
        "head 24 -999 a LC\nitem u float\n",             // no such value type
        "head 24 -999 a LC\nsomething\n",
        // largest values without their data head: under another key, with a selector of values, or none at all
        "head 24 -999 m LC 0\nitem u real extreme=!max\nhead 25 -999 a LC +\nitem u real\n",
        "head 24 -999 m LC 0\nitem u real extreme=!max\nhead 24 -999 a LC 5\nitem u real\n",
        "head 24 -999 m LC 0\nitem u real extreme=!max\n",
    };
    for (const char* table : refused) {
        EXPECT_THROW(catalogue::compileCatalogueTable(table), catalogue::TableError) << table;
    }
    // The counterpart of the last three refusals: the same header is accepted once a data head
    // with a fitting selector follows under the same key.
    EXPECT_NO_THROW(catalogue::compileCatalogueTable(
        "head 24 -999 m LC 0\nitem u real extreme=!max\nhead 24 -999 a LC Z!\nitem u real\n"));
}

TEST(CatalogueCompiler, PositionsAreCheckedAgainstTheRecordLayouts) {
    std::string table = "head 24 -999 n_disp LC\nitem nr int\nitem ux real\n";
    std::vector<std::string> faults = catalogue::checkRecordPositions(catalogue::compileCatalogueTable(table));
    // The check finds the record layout by the name of the head. Here nr at word 0 and ux at word
    // 1 fit, and only the items missing from the table are reported.
    EXPECT_THAT(faults, testing::Contains(testing::HasSubstr("n_disp.uy: the table has no such item")));
    EXPECT_THAT(faults, testing::Not(testing::Contains(testing::HasSubstr("n_disp.ux"))));
    // The unnamed int takes word 1 and pushes ux to word 2, which the layout does not allow.
    table = "head 24 -999 n_disp LC\nitem nr int\nitem - int\nitem ux real\n";
    faults = catalogue::checkRecordPositions(catalogue::compileCatalogueTable(table));
    EXPECT_THAT(faults, testing::Contains("n_disp.ux: at word 2, its record layout has it at 1"));
}

// The catalogue file replaces only a file: a named pipe or folder under its name, also through a link, stays.
TEST_F(Catalogue, TheCompiledFileIsNeverPutInPlaceOfAPipeOrFolder) {
    namespace fs = std::filesystem;
    const catalogue::CompiledCatalogue compiled = catalogue::compileCatalogueTable("head 24 -999 n_disp LC\n");
    const fs::path folder = next_path().parent_path();
    // An ASSERT, as the pipe and the link to it are needed by everything below. Opening a pipe for
    // writing waits for a reader, so a writer that simply opened its target would hang here.
    ASSERT_EQ(mkfifo((folder / "pipe.qdb").c_str(), 0600), 0);
    fs::create_directories(folder / "folder.qdb" / "inside");
    fs::create_symlink("pipe.qdb", folder / "link.qdb");
    const std::pair<const char*, fs::file_type> targets[] = {
        {"pipe.qdb", fs::file_type::fifo}, {"folder.qdb", fs::file_type::directory}, {"link.qdb", fs::file_type::fifo}};
    for (const auto& [name, type] : targets) {
        SCOPED_TRACE(name);
        EXPECT_THROW(catalogue::writeCatalogueFile(compiled, folder / name), catalogue::TableError);
        // The status follows links, so for link.qdb this shows that the name still leads to the
        // pipe and was not replaced by a plain file.
        EXPECT_EQ(fs::status(folder / name).type(), type);
        EXPECT_FALSE(fs::exists(fs::path(folder / name) += ".partial"));
    }
    EXPECT_TRUE(fs::exists(folder / "folder.qdb" / "inside"));
    const fs::path written = folder / "catalogue.qdb";
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the catalogue is written. That text is no catalogue, so a good read below proves it was
    // replaced.
    std::ofstream(written) << "an older catalogue";
    catalogue::writeCatalogueFile(compiled, written);
    // If opening fails, the answer holds no index and std::get throws, which fails the test.
    EXPECT_EQ(buildItemCatalog(&list_, std::get<int>(q::databases().open(written, q::Access::read_only))), 0);
    EXPECT_NE(list_.findHead(id_of("n_disp")), nullptr);
}

// A catalogue named through a link is written into the file the link leads to; the link stays.
TEST_F(Catalogue, TheCompiledFileNamedThroughALinkKeepsTheLink) {
    namespace fs = std::filesystem;
    const catalogue::CompiledCatalogue compiled = catalogue::compileCatalogueTable("head 24 -999 n_disp LC\n");
    const fs::path folder = next_path().parent_path();
    fs::create_directories(folder / "shared");
    std::ofstream(folder / "shared" / "catalogue.qdb") << "an older catalogue";
    // The link is relative, so it is resolved from the folder the link lies in and not from the
    // working folder.
    fs::create_symlink("shared/catalogue.qdb", folder / "linked.qdb");
    catalogue::writeCatalogueFile(compiled, folder / "linked.qdb");
    EXPECT_TRUE(fs::is_symlink(folder / "linked.qdb"));
    EXPECT_FALSE(fs::exists(folder / "shared" / "catalogue.qdb.partial"));
    // Read through the target's own path, so the check does not depend on the link.
    const fs::path target = folder / "shared" / "catalogue.qdb";
    EXPECT_EQ(buildItemCatalog(&list_, std::get<int>(q::databases().open(target, q::Access::read_only))), 0);
    EXPECT_NE(list_.findHead(id_of("n_disp")), nullptr);
}

// Whatever stands beside the catalogue under a name someone might give it (a folder, another file) is no part
// of it: the catalogue is written under a name of its own, and the other stays as it was.
TEST_F(Catalogue, TheCompiledFileLeavesWhatStandsBesideItUnderAPartialName) {
    namespace fs = std::filesystem;
    const catalogue::CompiledCatalogue compiled = catalogue::compileCatalogueTable("head 24 -999 n_disp LC\n");
    // A folder of its own keeps the count of entries at the end exact.
    const fs::path folder = next_path().parent_path() / "beside";
    fs::create_directories(folder / "folder.qdb.partial" / "inside");
    std::ofstream(folder / "file.qdb.partial") << "kept";
    for (const char* name : {"folder.qdb", "file.qdb"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(catalogue::writeCatalogueFile(compiled, folder / name));
        EXPECT_EQ(buildItemCatalog(&list_, std::get<int>(q::databases().open(folder / name, q::Access::read_only))),
                  0);
        EXPECT_NE(list_.findHead(id_of("n_disp")), nullptr);
    }
    EXPECT_TRUE(fs::is_directory(folder / "folder.qdb.partial" / "inside"));
    std::ifstream kept(folder / "file.qdb.partial");
    // Reads the file character by character with blanks and line ends kept, so any change to it
    // shows.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    // The four are the two written catalogues and the two entries with partial names. The iterator
    // does not go into subfolders, so "inside" is not counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4) << "nothing left behind";
}

}  // namespace
}  // namespace qvx::dbo::test
