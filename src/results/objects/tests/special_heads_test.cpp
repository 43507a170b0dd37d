// Record heads with special reading: result-set heads made from the database, the section-result acceptance,
// the storey-level and spring completions.

#include <gmock/gmock.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/elem_rset.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head_special.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result.h>
#include <qvx/q/messages.h>
#include <qvx/q/text.h>

#include <bit>
#include <memory>
#include <vector>

#include "dbo_test_support.h"
#include "result_set_records.h"

namespace qvx::dbo::test {
namespace {

// Takes a full dotted name such as "rst_5.vx" as well as a bare head name such as "rst_5". argsOf
// uses strcItemId::of instead, because it is given plain record names.
strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

// Arguments shared by the heads built here; id and kwh vary from test to test. Heads that a
// result-set head makes take over kwh and kwlId from these values but not kwLen: rst_7 reports a
// length of 1, not the 3 set here.
QVX_DBO_HeadArgs argsOf(const char* record, int kwh) {
    QVX_DBO_HeadArgs args;
    args.id = strcItemId::of(record);
    args.kwLen = 3;
    args.kwh = kwh;
    args.kwlId = -10000072;
    args.kwlStr = "LC";
    return args;
}

// The request points straight into the vector's storage, so the vector must outlive the request
// and must not be resized while it is in use. recordWords counts 32-bit words and length counts
// bytes: three words give a length of 12.
strcDBO_Qdb_Get requestOf(std::vector<std::int32_t>& record) {
    strcDBO_Qdb_Get request;
    request.buffer = record.data();
    request.recordWords = static_cast<int>(record.size());
    request.length = request.recordWords * 4;
    return request;
}

/// The answer of a section head's reference made from a head with selection bits `bits`.
template <class Head>
int sectionAnswer(int bits, std::int32_t word1, std::int32_t word2) {
    Head head(argsOf("sect__xx", 9));
    // The bits are set before the reference is made, so the answer does not depend on whether a
    // reference copies them or looks them up in its head.
    head.setBits(bits);
    std::unique_ptr<QVX_DBO_Item> reference(head.newRef());
    std::vector<std::int32_t> record{1, word1, word2};
    strcDBO_Qdb_Get request = requestOf(record);
    // The same request goes through scan and then read. Both must give the same answer, otherwise
    // a record counted while scanning could be missing while reading, or the other way round.
    const int scanned = reference->scan(request);
    EXPECT_EQ(reference->read(request), scanned);
    return scanned;
}

// An answer of 0 accepts the record and -2 skips it. Which word decides depends on the bits. For
// family -19 with bits 256, the words 1, -5 are skipped because of the second word; with bits 0
// the same words are accepted, and 0, -5 is skipped because of the first.
TEST(SectionHeads, AcceptRecordsBySignsAndFlagsOfTheirSelection) {
    struct Case {
        int family;
        int bits;
        std::int32_t word1;
        std::int32_t word2;
        int answer;
    };
    // Columns are family, bits, word1, word2 and expected answer. Rows come in near pairs that
    // differ in one value, so a failure points at one rule: family -6 with bits 256 accepts a
    // second word of 32 but skips 64, while bits 512 accept 64.
    const Case cases[] = {
        {-19, 256, 1, 5, 0},  {-19, 256, 1, -5, -2}, {-19, 0, 1, -5, 0},    {-19, 0, 0, -5, -2}, {-6, 0, 1, 0, 0},
        {-6, 0, 1, 32, -2},   {-6, 256, 1, 32, 0},   {-6, 256, 1, 64, -2},  {-6, 512, 1, 64, 0}, {-6, 1024, 0, 0, 0},
        {-6, 1024, 1, 0, -2}, {-6, 768, 1, 96, -2},  {-6, 768, 0, 0, -2},   {-5, 0, 1, 0, 0},    {-5, 0, 1, 128, -2},
        {-5, 256, -1, 0, 0},  {-5, 512, 1, 128, 0},  {-5, 768, 1, 128, -2},
    };
    for (const Case& c : cases) {
        // The read and scan comparison inside sectionAnswer knows nothing of the table row, so the
        // trace is what names the row when that expectation fails.
        SCOPED_TRACE(testing::Message() << c.family << " bits " << c.bits << " words " << c.word1 << ", " << c.word2);
        // The head class is a template argument, so the run-time family number has to be mapped to
        // an instantiation by hand. Whatever is neither -19 nor -6 falls through to the SP head; a
        // further family in the table needs its own branch here.
        const int answer = c.family == -19  ? sectionAnswer<QVX_DBO_ItemHeadSECT__AK>(c.bits, c.word1, c.word2)
                           : c.family == -6 ? sectionAnswer<QVX_DBO_ItemHeadSECT__PT>(c.bits, c.word1, c.word2)
                                            : sectionAnswer<QVX_DBO_ItemHeadSECT__SP>(c.bits, c.word1, c.word2);
        EXPECT_EQ(answer, c.answer);
    }
}

// With 256 and 512 set together no record can satisfy both selections. The words include 32 and
// 64, which one of the two bits accepts on its own, and negative and zero first words, so no
// combination slips through.
TEST(SectionHeads, BothPointSelectionsSkipEveryRecord) {
    for (const std::int32_t word1 : {-3, 0, 4}) {
        for (const std::int32_t word2 : {0, 32, 64, 96, -1}) {
            EXPECT_EQ(sectionAnswer<QVX_DBO_ItemHeadSECT__PT>(256 | 512, word1, word2), -2);
        }
    }
}

// A record of five words is widened to 21 on reading: words 0 to 4 come from the database and the
// 16 words from 5 to 20 are filled in.
TEST(CompletingHeads, StoreyLevelsReadTwentyOneWords) {
    QVX_DBO_ItemHeadSLVL__RS head(argsOf("slvl__rs", 87));
    std::unique_ptr<QVX_DBO_Item> reference(head.newRef());
    std::vector<std::int32_t> record{1, 2, 3, 4, 5};
    strcDBO_Qdb_Get request = requestOf(record);
    EXPECT_EQ(reference->read(request), 0);
    EXPECT_EQ(request.recordWords, 21);
    // read has redirected request.buffer to the completed words, so the result must be taken from
    // the request and not from the vector it was built on.
    const auto* completed = static_cast<const std::int32_t*>(request.buffer);
    for (int at = 5; at <= 20; ++at) {  // words the record lacks, and the lengths of its missing vectors
        // The words carry raw float bits, so bit_cast reinterprets them; an ordinary conversion
        // would turn the bit pattern into a different number.
        EXPECT_EQ(std::bit_cast<float>(completed[at]), -99999.0f) << at;
    }
    EXPECT_THAT(record, testing::ElementsAre(1, 2, 3, 4, 5));  // the fetched record stays as it was
    EXPECT_EQ(reference->getClassId(), -20);
}

TEST(CompletingHeads, SpringsReadFiftyThreeWordsAlsoWithoutSprings) {
    QVX_DBO_ItemHeadSPRI_RES head(argsOf("spri_res", 172));
    // Without an item list there is nothing to define, and the call reports false. The head still
    // has to complete records after that, which the scan below relies on: six words go in and 53
    // come out.
    EXPECT_FALSE(head.define(nullptr));
    std::vector<std::int32_t> record{1, real_word(10.0f), 0, real_word(1.0f), real_word(2.0f), real_word(3.0f)};
    strcDBO_Qdb_Get request = requestOf(record);
    EXPECT_EQ(head.scan(request), 0);
    EXPECT_EQ(request.recordWords, 53);
    EXPECT_EQ(head.getClassId(), -16);
}

TEST(SpecialHeads, DefaultHeadsHaveNoIdAndTheHighestCheckLevel) {
    const QVX_DBO_ItemHeadQUAD_REI elements;
    const QVX_DBO_ItemHeadQUAD_NRI nodes;
    const QVX_DBO_ItemHeadQUAD__LA layers;
    const QVX_DBO_ItemHeadRSET sets;
    const QVX_DBO_ItemHeadSECT__PT points;
    // The loop goes through base pointers, so the same expectations hold for heads of different
    // classes; the class ids, which differ, are checked separately below.
    for (const QVX_DBO_ItemHead* head :
         std::initializer_list<const QVX_DBO_ItemHead*>{&elements, &nodes, &layers, &sets, &points}) {
        EXPECT_EQ(head->getItemId(), strcItemId{});
        EXPECT_EQ(head->getMinChkLevel(), 511);
        EXPECT_EQ(head->getBitsDef(), 0);
        EXPECT_EQ(head->getKwLen(), 0);
        EXPECT_EQ(head->getAnzSel(), 0);
    }
    EXPECT_EQ(elements.getClassId(), -2);
    EXPECT_EQ(layers.getClassId(), -4);
    EXPECT_EQ(sets.getClassId(), -18);
}

TEST(SpecialHeads, CopiesKeepTheirOwnStateAndShareTheDefinition) {
    auto original = std::make_unique<QVX_DBO_ItemHeadSPRI_RES>(argsOf("spri_res", 172));
    QVX_DBO_ItemHeadSPRI_RES copy(*original);
    QVX_DBO_ItemHeadSLVL__RS storeys(argsOf("slvl__rs", 87));
    QVX_DBO_ItemHeadSLVL__RS assigned;
    assigned = storeys;
    // The original is destroyed before its copy is used, so a copy that merely pointed into the
    // original would fail here. The definition they share must stay alive through the copy.
    original.reset();
    std::vector<std::int32_t> record{1, 2, 3, 4, 5, 6};
    strcDBO_Qdb_Get request = requestOf(record);
    EXPECT_EQ(copy.read(request), 0);
    EXPECT_EQ(copy.getItemId(), strcItemId::of("spri_res"));
    // A new request is needed because the first read changed its buffer and word count; reusing it
    // would hand over an already completed record.
    strcDBO_Qdb_Get second = requestOf(record);
    EXPECT_EQ(assigned.read(second), 0);
    EXPECT_EQ(second.recordWords, 21);
    EXPECT_NE(second.buffer, request.buffer);  // each head completes a copy of its own
}

class ResultSetHeads : public DboTest {
  protected:
    // Column records belong to the set head recorded before them, so their order matters: set 5
    // gets VX and NN, and set 7 has no columns.
    ResultSetHeads() {
        QdbFixture fixture;
        fixture.record(188, 0, setHeadRecord(5, "Forces"))
            .record(188, 0, setColumnRecord("VX", "beam_for", "vy"))
            .record(188, 0, setColumnRecord("NN", "beam_for", "n"))
            .record(188, 0, setHeadRecord(7, "Empty"));
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
    }

    // Members are destroyed in reverse order of declaration, so the list goes before both
    // databases it may point to. Keep list_ below them.
    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_Qdb> other_;  // outlives the list bound to it
    std::unique_ptr<QVX_DBO_ItemList> list_;
    // One head serves a whole test, so what it remembers from one define call is still there for
    // the next; tests that need a head without memory build their own.
    QVX_DBO_ItemHeadRSET rset_{argsOf("RSET", 188)};
};

TEST_F(ResultSetHeads, MakeAHeadWithColumnsAndFixedItemsForEverySet) {
    EXPECT_FALSE(rset_.define(nullptr));
    ASSERT_TRUE(rset_.define(list_.get()));
    QVX_DBO_ItemHead* forces = list_->findHead(id_of("rst_5"));
    ASSERT_NE(forces, nullptr);
    // One word for the set number plus one for each column: 1 + 2 = 3 for set 5, and 1 for the
    // empty set 7.
    EXPECT_EQ(forces->getKwLen(), 3);
    EXPECT_EQ(forces->getKwh(), 188);
    EXPECT_EQ(forces->getKwlId(), -10000072);
    EXPECT_EQ(forces->getSel(1), 5);
    EXPECT_EQ(forces->getMinChkLevel(), 1150);
    EXPECT_EQ(forces->getDefaultLongName(false), "Forces");
    // The column recorded as "VX" is found under the lower-case name. Its position is 1 because
    // word 0 holds the set number.
    QVX_DBO_ItemBasic* vx = list_->findBasic(id_of("rst_5.vx"));
    ASSERT_NE(vx, nullptr);
    EXPECT_EQ(vx->getPos(), 1);
    // Just the first 15 characters are compared, up to and including the dash; the text after it
    // is left open.
    EXPECT_EQ(vx->getDefaultLongName(false).left(15), "beam_for : vy -");
    EXPECT_EQ(list_->findBasic(id_of("rst_5.nn"))->getPos(), 2);
    QVX_DBO_ItemHead* empty = list_->findHead(id_of("rst_7"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getKwLen(), 1);
    // These items do not come from column records, so they must exist even for a set without
    // columns.
    for (const char* fixed : {"rst_7.id", "rst_7.__kwl", "rst_7.___inr", "rst_7.__extr"}) {
        QVX_DBO_ItemBasic* item = list_->findBasic(id_of(fixed));
        ASSERT_NE(item, nullptr) << fixed;
        EXPECT_EQ(item->getErrorScan(), 2) << fixed;
        EXPECT_EQ(item->getBits(), 0x10000) << fixed;
    }
    EXPECT_EQ(list_->findBasic(id_of("rst_7.__kwl"))->getClassId(), 3);
    EXPECT_EQ(list_->findBasic(id_of("rst_7.__extr"))->getLenVal(), 64);
}

TEST_F(ResultSetHeads, ASecondDefinitionOfAnUnchangedDatabaseTouchesNothing) {
    ASSERT_TRUE(rset_.define(list_.get()));
    QVX_DBO_ItemBasic* vx = list_->findBasic(id_of("rst_5.vx"));
    // The changed name serves as a marker: if the second define wrote the items anew, "kept" would
    // be lost.
    vx->setDefaultShortName("kept");
    const int heads = list_->sizeHeadList();
    EXPECT_TRUE(rset_.define(list_.get()));
    EXPECT_EQ(vx->getDefaultShortName(false), "kept");
    EXPECT_EQ(list_->sizeHeadList(), heads);

    QVX_DBO_ItemHeadRSET copy(rset_);  // a copy keeps the stored update list
    EXPECT_TRUE(copy.define(list_.get()));
    EXPECT_EQ(vx->getDefaultShortName(false), "kept");
}

TEST_F(ResultSetHeads, WithoutResultSetsEveryResultSetItemIsUndefined) {
    ASSERT_TRUE(rset_.define(list_.get()));
    // This database holds no record 188 at all, so there is no result set to define.
    other_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(QdbFixture().record(20, 0, {1, 1, 0, 0, 0, 0, 0})));
    list_->setDatabase(other_.get());
    QVX_DBO_ItemHeadRSET fresh(argsOf("RSET", 188));
    EXPECT_FALSE(fresh.define(list_.get()));
    // Items of the earlier database stay in the list and can still be found; 1201 marks them as
    // undefined, where a defined item has 2.
    EXPECT_EQ(list_->findBasic(id_of("rst_5.vx"))->getErrorScan(), 1201);
    EXPECT_EQ(list_->findHead(id_of("rst_5"))->getErrorScan(), 1201);
    EXPECT_EQ(fresh.getErrorScan(), 1201);
}

// The update list alone cannot tell two databases apart, so the head must also notice that the
// list is bound to another one. Otherwise it would take the early way out for unchanged data and
// keep "Forces".
TEST_F(ResultSetHeads, AnotherDatabaseIsDefinedAgainThoughItsUpdatesAreTheSame) {
    ASSERT_TRUE(rset_.define(list_.get()));
    QdbFixture moments;
    moments.record(188, 0, setHeadRecord(5, "Moments"))
        .record(188, 0, setColumnRecord("MY", "beam_for", "my"))
        .record(188, 0, setHeadRecord(7, "Empty"));
    other_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(moments));
    list_->setDatabase(other_.get());
    ASSERT_TRUE(rset_.define(list_.get()));
    EXPECT_EQ(list_->findHead(id_of("rst_5"))->getDefaultLongName(false), "Moments");
    QVX_DBO_ItemBasic* my = list_->findBasic(id_of("rst_5.my"));
    ASSERT_NE(my, nullptr);
    EXPECT_EQ(my->getErrorScan(), 2);
    EXPECT_EQ(list_->findBasic(id_of("rst_5.vx"))->getErrorScan(), 1201);  // a column of the first database only
}

TEST_F(ResultSetHeads, SetsThatCouldNotBeReadAreDefinedAgainWhenTheyReturn) {
    ASSERT_TRUE(rset_.define(list_.get()));
    other_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(QdbFixture().record(20, 0, {1, 1, 0, 0, 0, 0, 0})));
    list_->setDatabase(other_.get());
    // The failed call must also drop what the head remembered of the first database. If it did
    // not, the return to db_ would look unchanged and the items would keep 1201.
    EXPECT_FALSE(rset_.define(list_.get()));
    list_->setDatabase(db_.get());
    EXPECT_TRUE(rset_.define(list_.get()));
    EXPECT_EQ(list_->findBasic(id_of("rst_5.vx"))->getErrorScan(), 2);
    EXPECT_EQ(list_->findHead(id_of("rst_5"))->getErrorScan(), 2);
}

// A record key holds eight characters, so "rst_" leaves room for four: a set numbered 10000 or more has no
// key of its own, and taking the first four digits would give 12345 and 12346 the head of set 1234.
TEST_F(DboTest, ASetNumberedBeyondFourDigitsGetsNoHeadAndIsReported) {
    QdbFixture fixture;
    fixture.record(188, 0, setHeadRecord(1234, "Short"))
        .record(188, 0, setColumnRecord("VX", "beam_for", "vy"))
        .record(188, 0, setHeadRecord(9999, "Widest"))
        .record(188, 0, setHeadRecord(12345, "Long"))
        .record(188, 0, setColumnRecord("MY", "beam_for", "my"))
        .record(188, 0, setHeadRecord(538976287, "Longest"))
        .record(188, 0, setColumnRecord("MZ", "beam_for", "mz"));
    std::vector<q::Message> messages;
    // Installed before the database is opened, so reports from both initInformation and define are
    // collected.
    q::set_message_sink([&](const q::Message& message) { messages.push_back(message); });
    QVX_DBO_Qdb db(QString(), open(fixture));
    auto& sets = *static_cast<QVX_DBO_ElemRset*>(db.getElem(-10000025));
    ASSERT_TRUE(sets.initInformation(0x4001));
    EXPECT_EQ(sets.getHeadId(1234).getFullName(), "rst_1234");
    EXPECT_EQ(sets.getHeadId(9999).getFullName(), "rst_9999");
    EXPECT_EQ(sets.getHeadId(12345), strcItemId{});
    EXPECT_EQ(sets.getItemId(12345, 0), strcItemId{});
    EXPECT_EQ(sets.getHeadId(538976287), strcItemId{});

    QVX_DBO_ItemList list(&db);
    QVX_DBO_ItemHeadRSET heads(argsOf("RSET", 188));
    ASSERT_TRUE(heads.define(&list));
    q::set_message_sink({});
    QVX_DBO_ItemHead* shortSet = list.findHead(id_of("rst_1234"));
    ASSERT_NE(shortSet, nullptr);
    EXPECT_EQ(shortSet->getDefaultLongName(false), "Short");
    EXPECT_EQ(shortSet->getSel(1), 1234);
    // One column plus the set number. The MY column follows the head of set 12345 and is passed
    // over with it, instead of being added to a neighbouring set.
    EXPECT_EQ(shortSet->getKwLen(), 2);
    EXPECT_NE(list.findBasic(id_of("rst_1234.vx")), nullptr);
    EXPECT_EQ(list.findBasic(id_of("rst_1234.my")), nullptr);
    EXPECT_NE(list.findHead(id_of("rst_9999")), nullptr);
    // The sets without a key share the empty id, so filing them under it would make them collide;
    // no head may be found there.
    EXPECT_EQ(list.findHead(strcItemId{}), nullptr);
    // initInformation and define both ran with the sink in place, yet there is one message per set
    // passed over, in the order of the records.
    ASSERT_EQ(messages.size(), 2u);
    for (const q::Message& message : messages) {
        EXPECT_EQ(message.number, q::message_number::rows_passed_over);
    }
    EXPECT_THAT(messages[0].text, testing::HasSubstr("12345"));
    EXPECT_THAT(messages[1].text, testing::HasSubstr("538976287"));
}

// The set is the first thing read through a fresh handle: its columns come scanned from the definition.
TEST_F(ResultSetHeads, ASetOfThreeThousandColumnsReadsEveryWord) {
    constexpr int columns = 3000;
    QdbFixture fixture;
    fixture.loadcase(1, "LC 1").record(188, 0, setHeadRecord(9, "Wide"));
    // Word 0 is the set number and column n sits in word n with the value n, so a shifted or
    // cut-off record shows up as a wrong value. The full record has 3001 words.
    q::Record values{9};
    for (int column = 1; column <= columns; ++column) {
        fixture.record(188, 0, setColumnRecord("C" + std::to_string(column), "beam_for", "n"));
        values.push_back(real_word(static_cast<float>(column)));
    }
    // The definitions are filed under 0, the values under load case 1, which is the one read
    // below.
    fixture.record(188, 1, values);
    other_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
    QVX_DBO_ItemList list(other_.get());
    QVX_DBO_ItemHeadRSET sets(argsOf("RSET", 188));
    ASSERT_TRUE(sets.define(&list));
    QVX_DBO_ItemHead* wide = list.findHead(id_of("rst_9"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getKwLen(), columns + 1);
    std::list<QVX_DBO_Result*> views;
    ASSERT_EQ(list.read(1, "rst_9.c1,rst_9.c2048,rst_9.c3000", nullptr, nullptr, &views, false, 0), 1);
    ASSERT_EQ(views.size(), 1u);
    QVX_DBO_Result* view = views.front();
    ASSERT_EQ(view->sizeLines(), 1);
    // First, a middle and the last column: a record fetched only in part would still give the
    // right value for column 1.
    for (const int column : {1, 2048, 3000}) {
        const QVX_DBO_ColumnProp* prop = view->getProp({id_of(QString("rst_9.c%1").arg(column)), view});
        ASSERT_NE(prop, nullptr) << column;
        EXPECT_FLOAT_EQ(view->getValuePt(0, *prop)->f, static_cast<float>(column));
    }
    // Scanned again from the database, the set's records are fetched whole as well.
    list.reset();
    std::vector<int> kwls;
    EXPECT_EQ(list.scanKwl(id_of("rst_9.c3000"), &kwls, 0, nullptr), 1);
    EXPECT_THAT(kwls, testing::ElementsAre(1));
}

}  // namespace
}  // namespace qvx::dbo::test
