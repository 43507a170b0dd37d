// Record heads of the families that skip records by their leading words, complete compact records or keep
// state across a key: beam, quad reinforcement, group summary and node load heads.

#include <gmock/gmock.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head_kinds.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result_read.h>
#include <qvx/q/text.h>

#include <bit>
#include <string>

#include "dbo_test_support.h"
#include "item_list_support.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

// Stands in a float word of a completed record where the head has no value to give; count words
// use the integer -99999 in the same way.
constexpr float undefined = -99999.0f;

// The name serves as identifier and as short name. kwLen is the full length of a record in words,
// to which the completing heads fill up a shorter one.
QVX_DBO_HeadArgs args_of(const char* record, int kwh, int kwLen) {
    QVX_DBO_HeadArgs args;
    args.id = strcItemId::of(record);
    args.defaultShortName = record;
    args.kwLen = kwLen;
    args.kwh = kwh;
    args.kwlId = -10000072;
    args.kwlStr = "LC";
    return args;
}

/// A request over `record`; `words` are the words read.
strcDBO_Qdb_Get request_over(std::vector<Word>& record, int kwl = 1) {
    // The request points into the vector and copies nothing, so the vector must outlive it. A
    // completing head puts a buffer of its own in its place.
    strcDBO_Qdb_Get request;
    request.kwl = kwl;
    request.buffer = record.data();
    request.recordWords = static_cast<int>(record.size());
    return request;
}

// Six heads share key high 102 and two have keys of their own. For every record read, a head
// answers 0 if it takes the record and -2 if it is to be skipped.
TEST(FamilyHeads, TakeTheRecordsOfTheirFamily) {
    QVX_DBO_ItemHeadBEAM_STR plain(args_of("beam_str", 102, 20));
    QVX_DBO_ItemHeadBEAM__SM sm(args_of("beam__sm", 102, 30));
    QVX_DBO_ItemHeadBEAM__ST st(args_of("beam__st", 102, 30));
    QVX_DBO_ItemHeadBEAM__SR sr(args_of("beam__sr", 102, 30));
    QVX_DBO_ItemHeadBEAM__SC sc(args_of("beam__sc", 102, 30));
    QVX_DBO_ItemHeadBEAM__SP sp(args_of("beam__sp", 102, 31));
    QVX_DBO_ItemHeadQUAD_REI rei(args_of("quad_rei", 220, 87));
    QVX_DBO_ItemHeadQUAD_NRI nri(args_of("quad_nri", 221, 88));
    std::vector<QVX_DBO_ItemHead*> heads{&plain, &sm, &st, &sr, &sc, &sp, &rei, &nri};
    struct Case {
        Word w0, w1;
        std::vector<int> answers;  // in the order of `heads`
    };
    // With word 0 set, exactly one of the six beam heads takes each record, by its word 1: a small
    // number goes to the plain head, 1030, 2100 and 4095 go to one head each, and for packed text
    // the place of the bar decides, first or last. A zero in word 0 turns away all but the last
    // head, and a zero in word 1 turns that one away.
    for (const Case& c : std::initializer_list<Case>{
             {5, 17, {0, -2, -2, -2, -2, -2, 0, 0}},
             {5, 1030, {-2, 0, -2, -2, -2, -2, 0, 0}},
             {5, 2100, {-2, -2, 0, -2, -2, -2, 0, 0}},
             {5, 4095, {-2, -2, -2, 0, -2, -2, 0, 0}},
             {5, text_word("|ABC"), {-2, -2, -2, -2, 0, -2, 0, 0}},
             {5, text_word("ABC|"), {-2, -2, -2, -2, -2, 0, 0, 0}},
             {0, 17, {-2, -2, -2, -2, -2, -2, -2, 0}},
             {5, 0, {0, -2, -2, -2, -2, -2, 0, -2}},
         }) {
        for (std::size_t at = 0; at < heads.size(); ++at) {
            SCOPED_TRACE(::testing::Message() << heads[at]->getName().toStdString() << " " << c.w0 << " " << c.w1);
            // Record and request are made anew for each head, since a read may change the buffer
            // and length in the request.
            std::vector<Word> record{c.w0, c.w1, real_word(1), real_word(2), real_word(3)};
            strcDBO_Qdb_Get request = request_over(record);
            EXPECT_EQ(heads[at]->read(request), c.answers[at]);
        }
    }
}

TEST(FamilyHeads, CompleteACopyOfTheirOwn) {
    QVX_DBO_ItemHeadBEAM_DES design(args_of("beam_des", 107, 50));
    std::vector<Word> record(40, real_word(0));
    // Words 18 to 25 hold their own index as a float, so a value found elsewhere later tells which
    // word it came from.
    for (int at = 18; at <= 25; ++at) {
        record[static_cast<std::size_t>(at)] = real_word(static_cast<float>(at));
    }
    // Kept to prove at the end that completing a record does not write into the words that were
    // fetched.
    const std::vector<Word> fetched = record;
    strcDBO_Qdb_Get request = request_over(record);
    EXPECT_EQ(design.read(request), 0);
    EXPECT_EQ(request.recordWords, 50);
    EXPECT_NE(request.buffer, record.data());
    const auto* completed = static_cast<const Word*>(request.buffer);
    // The record grew from 40 to 50 words. The value of word 18 now stands in word 40, and its old
    // place is marked as undefined.
    EXPECT_EQ(std::bit_cast<float>(completed[40]), 18.0f);
    EXPECT_EQ(std::bit_cast<float>(completed[18]), undefined);
    EXPECT_EQ(record, fetched);

    QVX_DBO_ItemHeadQUAD_NRI nodes(args_of("quad_nri", 221, 88));
    // Four words are filled up to 88. Word 81 lies far behind the fetched ones, so its bits (480
    // in all) were set by the head.
    std::vector<Word> reinforcement{1, 7, real_word(1), real_word(2)};
    request = request_over(reinforcement);
    EXPECT_EQ(nodes.read(request), 0);
    EXPECT_EQ(request.recordWords, 88);
    EXPECT_EQ(static_cast<const Word*>(request.buffer)[81], 256 | 128 | 64 | 32);
}

TEST(FamilyHeads, ReferencesAndCopiesShareTheDefinition) {
    QVX_DBO_ItemHeadBEAM__SC heads(args_of("beam__sc", 102, 30));
    // newRef hands out a plain pointer that the caller must delete, which the unique_ptr does
    // here.
    std::unique_ptr<QVX_DBO_Item> reference(heads.newRef());
    EXPECT_EQ(reference->getClassId(), -14);
    EXPECT_EQ(reference->getItemId(), heads.getItemId());
    QVX_DBO_ItemHeadBEAM__SC copy(heads);
    // A record that the beam__sc head alone of its key takes. Reference and copy must both accept
    // it, which shows that the selection went along with them.
    std::vector<Word> record{5, text_word("|ABC")};
    strcDBO_Qdb_Get request = request_over(record);
    EXPECT_EQ(static_cast<QVX_DBO_ItemHead&>(*reference).read(request), 0);
    request = request_over(record);
    EXPECT_EQ(copy.read(request), 0);
}

TEST(ReinforcementHead, HeadersGiveTheVersionOfTheirKeyOnly) {
    QVX_DBO_ItemHeadBEAM_RFC head(args_of("beam_rfc", 106, 314));
    // A header has 0 in word 0. It is answered with -2 like a skipped record, but its word 1, the
    // 7, stays in the head and appears in word 79 of the records that follow.
    std::vector<Word> header{0, 7};
    std::vector<Word> record{3, 2, real_word(0.5f)};
    strcDBO_Qdb_Get request = request_over(header);
    EXPECT_EQ(head.read(request), -2);
    request = request_over(record);
    EXPECT_EQ(head.read(request), 0);
    EXPECT_EQ(request.recordWords, 314);
    EXPECT_EQ(static_cast<const Word*>(request.buffer)[79], 7);
    // The next key has no header yet: the version is none, and no section is bound.
    head.reinitNextKwl();
    // The read before left the request pointing at the completed record with 314 words, so it is
    // set up again over the short one.
    request = request_over(record);
    EXPECT_EQ(head.read(request), 0);
    EXPECT_EQ(static_cast<const Word*>(request.buffer)[79], 0);
}

class KeyedHeads : public DboTest {};

/// A reinforcement layer of `kind` (1 to 3) in slot `index`, named so that it is read in the current layout.
results::records::SectionLayerRecord reinforcement_layer(int kind, int index, float total, const std::string& name) {
    return layer(kind, index, total, 0, 0, text_word(name));
}

/// Section 5 with layers 0 (4 cm²), 3 (8 cm²) and 5 (1 cm²); no reinforcement in the other groups.
QdbFixture& reinforced_section(QdbFixture& fixture) {
    // The slot of a layer is the number of its group: layer 3 with 8 cm² belongs to group 3.
    // Groups 1 and 2 get no layer. The fixture is returned by reference, so that the call can be
    // passed straight on to open().
    return add_rectangle(fixture, 5)
        .section_block(5, reinforcement_layer(1, 0, 4, "TOP "))
        .section_block(5, reinforcement_layer(1, 3, 8, "BOT "))
        .section_block(5, reinforcement_layer(2, 5, 1, "    "));
}

/// A reinforcement record of section 5: group values in words 5 to 14, layer pair warnings from word 17.
std::vector<Word> reinforcement_record() {
    std::vector<Word> record(45, real_word(0));
    // Word 1 names the section. The value of group g lies in word 5 + g, so group 3 is word 8, and
    // its sign tells tension from compression.
    record[0] = 7;
    record[1] = 5;
    record[5] = real_word(-0.5f);      // group 0: compression
    record[7] = real_word(2.0f);       // group 2: none in the section
    record[8] = real_word(2.0f);       // group 3: tension
    record[10] = real_word(0.0f);      // group 5: no stress
    record[17] = real_word(90002.0f);  // layer pair 1: warning 2
    return record;
}

/// The text packed into `words` words from word `at` of a completed record.
std::string text_at(const std::vector<Word>& completed, int at, int words) {
    // A word packs four characters, so twelve words give up to 48.
    return q::unpack_text(std::span(completed).subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(words)),
                          4 * static_cast<std::size_t>(words));
}

/// A reinforcement head over the database of the reinforced section.
class ReinforcedSectionHead : public DboTest {
  protected:
    // The members are complete when this body runs, so the list already exists and knows its
    // database.
    ReinforcedSectionHead() { head.setPtList(&list); }

    /// The reinforcement record as the head completes it after a header record with the value `header`.
    std::vector<Word> complete(Word header) {
        // The header has to be read first, by the same head: its value decides how the group
        // values of the next record are worked out.
        std::vector<Word> headerRecord{0, header};
        strcDBO_Qdb_Get request = request_over(headerRecord);
        EXPECT_EQ(head.read(request), -2);
        std::vector<Word> record = reinforcement_record();
        request = request_over(record);
        EXPECT_EQ(head.read(request), 0);
        const auto* completed = static_cast<const Word*>(request.buffer);
        // Returned as a copy, so the result does not depend on the buffer behind the request, and
        // a test can complete several records in turn.
        return {completed, completed + request.recordWords};
    }

    // The order of these members matters. The database opens what the fixture describes, the list
    // takes the address of the database, and the head is pointed at the list. As the head comes
    // last it is destroyed first, before the list it points to.
    QdbFixture fixture;
    QVX_DBO_Qdb db{QString(), open(reinforced_section(fixture))};
    QVX_DBO_ItemList list{&db};
    QVX_DBO_ItemHeadBEAM_RFC head{args_of("beam_rfc", 106, 314)};
};

TEST_F(ReinforcedSectionHead, RecordsTakeTheWarningsOfTheirSection) {
    const std::vector<Word> completed = complete(1);
    ASSERT_EQ(completed.size(), 314u);
    // Each layer pair has twelve words of text from word 134 on, so pair 1 starts at 146. The
    // stored 90002 has become the text of warning 2, and the summary at word 122 repeats it with
    // the pair in front: 3 + 32 characters.
    EXPECT_EQ(text_at(completed, 134 + 12, 12).substr(0, 32), "compression reinforcement needed");
    EXPECT_EQ(text_at(completed, 122, 12).substr(0, 35), "R1:compression reinforcement needed");
    EXPECT_EQ(completed[19], 0);
    EXPECT_EQ(completed[20], 0);
}

TEST_F(ReinforcedSectionHead, GroupSumsTakeTheAreasOfTheSectionsLayers) {
    struct Group {
        int number;
        float sum;         // with the header value 1: the group's value times the layer's area
        float value;       // with the header value 2: the group's value alone
        const char* text;  // none: the text words stay 0
    };
    // Group 0 has -0.5 and 4 cm²: the sum takes the size alone, 0.5 * 4 = 2, and the sign goes
    // into the text. Group 3 gives 2 * 8 = 16. Group 2 has a value in the record but no layer in
    // the section, so it stays undefined just like group 1. Group 5 has a layer and a value of 0,
    // which is a real 0 and not undefined.
    const Group groups[] = {{0, 2.0f, 0.5f, "compression "},
                            {1, undefined, undefined, nullptr},
                            {2, undefined, undefined, nullptr},
                            {3, 16.0f, 2.0f, "tension     "},
                            {5, 0.0f, 0.0f, "no stress   "}};
    for (const Word header : {1, 2}) {
        const std::vector<Word> completed = complete(header);
        ASSERT_EQ(completed.size(), 314u);
        for (const Group& g : groups) {
            // The result of group g lies in word 82 + g. Header 1 multiplies by the area, header 2
            // does not.
            EXPECT_FLOAT_EQ(std::bit_cast<float>(completed[82 + g.number]), header == 1 ? g.sum : g.value)
                << "group " << g.number << ", header " << header;
            // Three words of text per group from word 92 on, twelve characters padded with blanks:
            // group 3 starts at 101.
            const auto text = static_cast<std::size_t>(92 + 3 * g.number);
            if (g.text) {
                EXPECT_EQ(text_at(completed, static_cast<int>(text), 3), g.text) << "group " << g.number;
            } else {
                EXPECT_THAT(std::span(completed).subspan(text, 3), ::testing::Each(0)) << "group " << g.number;
            }
        }
    }
}

TEST_F(KeyedHeads, AReinforcementKeyWithoutHeaderReadsAfterItsDatabaseClosed) {
    QVX_DBO_ItemHeadBEAM_RFC head(args_of("beam_rfc", 106, 314));
    {
        QVX_DBO_Qdb db(QString(), open(QdbFixture().loadcase(1, "LC 1")));
        QVX_DBO_ItemList list(&db);
        head.setPtList(&list);
        std::vector<Word> header{0, 2};
        strcDBO_Qdb_Get request = request_over(header);
        EXPECT_EQ(head.read(request), -2);
        // The list and the database end with this block, so the head must let go of them before
        // that; otherwise it would keep a pointer to a destroyed list.
        head.setPtList(nullptr);
    }
    // Starting a new key drops the header value 2, as word 79 shows below.
    head.reinitNextKwl();
    std::vector<Word> record{3, 2, real_word(0.5f)};
    strcDBO_Qdb_Get request = request_over(record);
    EXPECT_EQ(head.read(request), 0);
    EXPECT_EQ(static_cast<const Word*>(request.buffer)[79], 0);
    // Word 92 starts the text of group 0. It stays empty, because without a list there is no
    // section to take layers from.
    EXPECT_EQ(static_cast<const Word*>(request.buffer)[92], 0);
}

TEST_F(KeyedHeads, GroupSummariesCountTheRecordsOfTheirGroup) {
    QdbFixture fixture;
    // Group 1 holds a beam and a quad; the summary records name a record kind (word 1) and a count (word 2).
    fixture.node(1, {0, 0, 0}).node(2, {1, 0, 0}).node(3, {1, 1, 0}).node(4, {0, 1, 0});
    fixture.beam(1, 1, 2, 0, 1).quad(1, {1, 2, 3, 4}, 1).loadcase(1, "LC 1");
    // Kind 100 appears twice for group 1, so its counts add up to 4 + 2 = 6, and kind 200 gives 3.
    // The 9 belongs to group 2 and must not turn up in any count below.
    fixture.record(57, 1, {1, 100, 4, 0, 0, 0, 0, 2})
        .record(57, 1, {1, 200, 3, 0, 0, 0, 0, 2})
        .record(57, 1, {1, 100, 2, 0, 0, 0, 0, 2})
        .record(57, 1, {2, 170, 9, 0, 0, 0, 0, 2});
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_ItemList list(&db);
    QVX_DBO_ItemHeadGRP_LC_0 head(args_of("grp_lc_0", 57, 53));
    head.setPtList(&list);
    // Both calls come before the first read and after the list is set: the scan of the database,
    // then the start of a key.
    head.generalScan(0);
    head.reinitNextKwl();
    const auto counts_of = [&](Word group) {
        // The record handed in carries the count 4 alone, yet 6 is expected for group 1: the head
        // sums over the records of the key in the file. That is why the request also needs the
        // database index and the key high.
        std::vector<Word> record{group, 100, 4, 0, 0, 0, 0, 2};
        strcDBO_Qdb_Get request = request_over(record);
        request.index = db.getIndex();
        request.kwh = 57;
        EXPECT_EQ(head.read(request), 0);
        EXPECT_EQ(request.recordWords, 53);
        const auto* completed = static_cast<const Word*>(request.buffer);
        return std::vector<Word>(completed + 39, completed + 48);
    };
    // Beams (word 39) and quads (43) exist; the other kinds are undefined.
    constexpr Word none = -99999;
    EXPECT_THAT(counts_of(1), ::testing::ElementsAre(6, none, none, none, 3, none, none, none, none));
    // Group 3 has no summary record. Kinds that exist in the system then count 0, while those that
    // do not exist stay undefined.
    EXPECT_THAT(counts_of(3), ::testing::ElementsAre(0, none, none, none, 0, none, none, none, none));
}

TEST_F(KeyedHeads, NodeLoadsTakeTheFactorOfTheirLoadCase) {
    QdbFixture fixture;
    results::records::LoadcaseRecord control{};
    control.fact = 1.5f;
    fixture.loadcase(1, control).loadcase(2, "LC 2");
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_ItemList list(&db);
    QVX_DBO_ItemHeadNODE_L_V head(args_of("node_l_v", 25, 9));
    head.setPtList(&list);
    ASSERT_TRUE(head.define(&list));
    // The load case has the factor 1.5, so the 2.0 in word 2 becomes 3.0.
    std::vector<Word> record{4, 0, real_word(2.0f), real_word(3.0f)};
    strcDBO_Qdb_Get request = request_over(record, 1);
    ASSERT_EQ(head.read(request), 0);
    const auto* completed = static_cast<const Word*>(request.buffer);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(completed[2]), 3.0f);
    // Word 1 came in as 0 and is replaced in the completed record.
    EXPECT_EQ(completed[1], 1000000);
    // The value 20001 in word 1 makes the head skip the record instead of completing it.
    std::vector<Word> damaged{4, 20001, real_word(2.0f)};
    request = request_over(damaged, 1);
    EXPECT_EQ(head.read(request), -2);
}

/// Two beam design heads without selectors under one key high, with a column at word 40 each.
QVX_DBO_ItemList& design_catalogue() {
    // The function-local static runs the lambda once in the process, so calling this again does
    // not add the heads and columns a second time.
    static QVX_DBO_ItemList& list = [] () -> QVX_DBO_ItemList& {
        QVX_DBO_ItemList& statics = test_catalogue();
        for (const char* name : {"tdes1", "tdes2"}) {
            // The head is handed to the catalogue and also referred to by its column, so it has to
            // live as long as both; nothing here deletes it.
            auto* head = new QVX_DBO_ItemHeadBEAM_DES(args_of(name, 107, 50));
            statics.addItem(head);
            statics.addItem(new QVX_DBO_ItemBasic(strcItemId::of(name, "x40"), QString(), "x40", QString(), "x40", 1, 0,
                                                  0, 511, -10000000, 1, head, strcItemId{}, 40));
        }
        return statics;
    }();
    return list;
}

// Both heads move word 18 to word 40 and mark word 18 as undefined. If the first did so in the
// shared record instead of in its own copy, the second would find the mark in word 18 and give
// that instead of 18.
TEST_F(KeyedHeads, TwoCompletingHeadsOfOneKeyReadTheSameWords) {
    QdbFixture fixture;
    fixture.loadcase(1, "LC 1");
    std::vector<Word> design(40, real_word(0));
    design[0] = 1;
    design[18] = real_word(18.0f);
    fixture.record(107, 1, design);
    QVX_DBO_Qdb db(QString(), open(fixture));
    // The static catalogue must be known before the read, which finds the names tdes1 and tdes2 in
    // it.
    db.setStaticPtList(&design_catalogue());
    QVX_DBO_ItemList list(&db);
    std::list<QVX_DBO_Result*> views;
    ASSERT_EQ(list.read(1, "tdes1.x40,tdes2.x40", nullptr, nullptr, &views, false, 0), 2);
    ASSERT_EQ(views.size(), 2u);
    const char* heads[] = {"tdes1", "tdes2"};
    int at = 0;
    for (QVX_DBO_Result* view : views) {
        ASSERT_EQ(view->sizeLines(), 1);
        // The views are expected in the order of the names in the request, so the counter moves on
        // with each view.
        const QVX_DBO_ColumnProp* column = view->getProp({strcItemId::of(heads[at++], "x40"), view});
        ASSERT_NE(column, nullptr);
        EXPECT_FLOAT_EQ(view->getValuePt(0, *column)->f, 18.0f);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
