/*
 * Writes cross-section records into a test database, opens it and checks what the cross-section
 * reader answers for member codes, channels, texts and areas. The SectionValues fixture holds a
 * probe and an iterator: read() sets both up, place() moves the iterator to a member, and value()
 * and text() ask for a code there, so their answers depend on the last placement. SectionItems
 * adds an item list and a section head on the same database, so that items can be scanned, read
 * and analysed. In the value checks the answer 2 goes with a defined value and 256 with an
 * undefined one.
 */
#include <gmock/gmock.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/iter_cros.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/read_cur_val.h>
#include <qvx/dbo/result_read.h>
#include <qvx/dbo/result_values.h>
#include <qvx/q/qt_text.h>

#include <bit>
#include <limits>
#include <numbers>
#include <vector>

#include "elements/elem_data.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

using Elem = QVX_DBO_ElemCros;
using records::Word;

/// The cross-section reader with its item value function reachable.
class SectionProbe : public QVX_DBO_ElemCros {
  public:
    using QVX_DBO_ElemCros::QVX_DBO_ElemCros;
    using QVX_DBO_ElemCros::readVal;
};

// Keeps the bits of the float, so that 1.0F becomes the word 0x3F800000. A plain conversion would
// store the integer 1, which reads back as a tiny real.
Word real_word(float v) {
    return std::bit_cast<Word>(v);
}

// The temperature gets -99999, the real that the tests expect beside the answer 256. The 0.7 in
// w13 comes back through code -40 in the text test, so changing it here changes the expectation
// there.
records::SectionBarRecord point_bar(float y, float area, int layerIndex) {
    auto b = section_element<records::SectionBarRecord>(4, layerIndex, y, 0);
    b.area = area;
    b.temperature = -99999.0F;
    b.w13 = 0.7F;
    return b;
}

/// Bars along the line from (y, 0) to (y, 1).
std::vector<Word> bar_line(float y, float area, Word flags, float spacing) {
    // The words not set below stay 0, among them word 5, the z of the line's start. The line is 1
    // long, so the number of bars on it depends on the spacing alone: 1 / 0.3 = 3.33 leaves room
    // for 3 whole bars.
    std::vector<Word> w(15, 0);
    w[0] = 211;
    w[1] = 4;
    w[2] = flags;
    w[4] = real_word(y);
    w[6] = real_word(y);
    w[7] = real_word(1.0F);
    w[8] = real_word(area);
    w[14] = real_word(spacing);
    return w;
}

// The probe and the iterator are members of the derived class, so they are destroyed before the
// database handle of the base class to which the probe points.
class SectionValues : public MeshTest {
  protected:
    /// Section 5: the rectangle with a minimum layer 3, an extra layer 4 and a minimum layer 5, a point bar
    /// in layers 3 and 4 (y 0.1, 0.2) and three bar lines in layer 5 (y 0.3, 0.4, 0.5).
    SectionProbe& read() {
        QdbFixture fixture;
        add_rectangle(fixture, 5)
            .section_block(5, layer(1, 3, 8, 4, 2, text_word("BOT")))
            .section_block(5, layer(2, 4, 6, 3, 3))
            .section_block(5, layer(1, 5, 1, 0.5F, 0.5F))
            .section_block(5, point_bar(0.1F, 2.0F, 3))
            .section_block(5, point_bar(0.2F, 2.0F, 4));
        // The three lines share the area 0.5 and differ in flags and spacing, which lets the area
        // test tell the two influences apart. Each has a y of its own because place() finds a
        // member by kind and y.
        fixture.record(records::key_high::cross_section, 5, bar_line(0.3F, 0.5F, 1025, 0.3F));
        fixture.record(records::key_high::cross_section, 5, bar_line(0.4F, 0.5F, 25, 0.3F));
        fixture.record(records::key_high::cross_section, 5, bar_line(0.5F, 0.5F, 25, 0.0F));
        return read(fixture);
    }
    // Replaces the probe, so a reference returned by an earlier read() dangles after the next one.
    // The detail information is loaded before the iterator is set up, and the iterator stands on
    // no chosen member until begin() or place() is called.
    SectionProbe& read(const QdbFixture& fixture) {
        handle(fixture);
        probe = std::make_unique<SectionProbe>(db.get());
        EXPECT_TRUE(probe->initInformation(Elem::detail_bit));
        probe->initIterator(&iterator, 0);
        return *probe;
    }
    /// Places the iterator on the member of kind `kind` at y.
    bool place(int kind, float y) {
        // Walks section 5 from its first member until next() gives a negative kind, and stops at
        // the first match. The exact comparison of reals works because the record was written from
        // the same float. After a failed search the iterator is at its end, which is why callers
        // assert the result before reading values.
        for (int k = iterator.begin(5); k >= 0; k = iterator.next()) {
            if (k == kind && value(-11).real() == y) {
                return true;
            }
        }
        return false;
    }
    // Returns the first cell even when the answer is 256, so that a test can also check what an
    // undefined value looks like. Pass `answer` to tell the two apart, since -99999 or 0 alone
    // does not fail anything here.
    dboReadVal value(int code, int* answer = nullptr, int language = 1) {
        dboReadVal out[4]{};
        const int a = probe->readVal(nullptr, &iterator, 0, 0, code, nullptr, 0, out, 0, 8, language);
        if (answer) {
            *answer = a;
        }
        return out[0];
    }
    // The cells are read as packed text words and converted to a string. Language 1 gives the
    // English text and 0 the German one; an answer other than 2 is reported together with the
    // code.
    QString text(int code, int language) {
        dboReadVal out[4]{};
        EXPECT_EQ(probe->readVal(nullptr, &iterator, 0, 0, code, nullptr, 0, out, 0, 8, language), 2) << code;
        QString t;
        qvx_lib_ps2qs(reinterpret_cast<const int*>(out), &t, 8);
        return t;
    }
    std::unique_ptr<SectionProbe> probe;
    QVX_DBO_IterCros iterator;
};

TEST_F(SectionValues, ChannelsAndMemberCodesAtTheFirstPosition) {
    QVX_DBO_ElemCros& cros = read();
    const int row = cros.getInr(5, nullptr);
    struct Case {
        int code;
        int channel;
        int answer;
        float real;
    };
    dboReadVal out[2]{};
    // A rectangle of 0.3 by 0.5 has the area 0.3 * 0.5 = 0.15 and the second moment 0.3 * 0.5^3 /
    // 12 = 0.003125, the first two reals expected. Channels 19, 29 and 39 give 4, 2 and 8, numbers
    // handed to the record of layer 3 in read().
    for (const Case& c : {Case{-1, 6, 2, 0.15F}, Case{0, 10, 2, 0.003125F}, Case{-60, 46, 2, 25 * 0.15F},
                          Case{0, 19, 2, 4.0F}, Case{0, 29, 2, 2.0F}, Case{0, 39, 2, 8.0F}, Case{0, 16, 256, -99999.0F},
                          Case{-53, 0, 256, -99999.0F}, Case{-30, 0, 2, 0.0F}}) {
        EXPECT_EQ(cros.getVal(row, c.code, c.channel, out, 1), c.answer) << c.code << " " << c.channel;
        EXPECT_FLOAT_EQ(out[0].real(), c.real) << c.code << " " << c.channel;
    }
    EXPECT_EQ(cros.getVal(row, -403, 0, out, 1), 2);
    EXPECT_EQ(out[0].integer(), 101) << "the member's kind";
    EXPECT_EQ(cros.getVal(row, -1201, 0, out, 1), 2);
    EXPECT_EQ(out[0].integer(), 0) << "the point index";
    EXPECT_EQ(cros.getVal(row, -1, 0, nullptr, 1), 256);
}

// A row below 0 names no member, the lowest integer too (whose negation the undefined-behaviour sanitizer
// stops at): its member values are undefined.
TEST_F(SectionValues, ARowBelowZeroHasNoMemberValues) {
    QVX_DBO_ElemCros& cros = read();
    // The lowest integer has no positive counterpart in an int, so negating it overflows; -1
    // covers the ordinary negative row beside it.
    for (const int row : {-1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(row);
        dboReadVal out[2]{};
        EXPECT_EQ(cros.getVal(row, -1, 6, out, 1), 256);
    }
    // Nor is the lowest integer a value's code.
    dboReadVal out[2]{};
    EXPECT_EQ(cros.getVal(cros.getInr(5, nullptr), std::numeric_limits<int>::min(), 0, out, 1), 256);
}

TEST_F(SectionValues, ValueWordsAreKeyedByTheirFirstWord) {
    read();
    // The first word must equal the key for the others to count. Code -6402 then gives the word at
    // index 2: key 5 with three words yields 9, key 6 does not match, and a count of 2 ends before
    // that word. Both refusals leave 0 in the cell.
    const int words[] = {5, 7, 9};
    dboReadVal out[1]{};
    struct Case {
        int key;
        int count;
        int answer;
        int value;
    };
    for (const Case& c : {Case{5, 3, 2, 9}, Case{6, 3, 256, 0}, Case{5, 2, 256, 0}}) {
        EXPECT_EQ(probe->readVal(nullptr, nullptr, 0, c.key, -6402, words, c.count, out, 0, 1, 1), c.answer);
        EXPECT_EQ(out[0].integer(), c.value);
    }
}

TEST_F(SectionValues, WithoutAnIteratorTheAnglesAndAreasHaveDefaults) {
    read();
    dboReadVal out[1]{};
    // Without an iterator code -53 answers a full circle, whereas the same code at the section's
    // first position is undefined. Code -3 has no default and leaves the integer -1.
    EXPECT_EQ(probe->readVal(nullptr, nullptr, 0, 0, -53, nullptr, 0, out, 0, 1, 1), 2);
    EXPECT_FLOAT_EQ(out[0].real(), 2 * std::numbers::pi_v<float>);
    EXPECT_EQ(probe->readVal(nullptr, nullptr, 0, 0, -30, nullptr, 0, out, 0, 1, 1), 2);
    EXPECT_FLOAT_EQ(out[0].real(), 0.0F);
    EXPECT_EQ(probe->readVal(nullptr, nullptr, 0, 0, -3, nullptr, 0, out, 0, 1, 1), 256);
    EXPECT_EQ(out[0].integer(), -1);
}

TEST_F(SectionValues, ReinforcementAreasFollowTheLayerKindAndTheBarRule) {
    read();
    struct Case {
        float y;
        int kind;
        int code;
        int answer;
        float area;
    };
    // The bar at 0.1 is in minimum layer 3 and expects 1, 0.5 and 0.25, the proportions of that
    // layer's 8, 4 and 2. The bar at 0.2 is in extra layer 4 and gives its own area 2. Of the
    // lines, flags 1025 give a single 0.5, flags 25 give 3 * 0.5 = 1.5, and a spacing of 0 gives
    // no area.
    for (const Case& c :
         {Case{0.1F, 200, -30, 2, 1.0F}, Case{0.1F, 200, -37, 2, 0.5F}, Case{0.1F, 200, -36, 2, 0.25F},
          Case{0.2F, 200, -30, 2, 0.0F}, Case{0.2F, 200, -31, 2, 2.0F}, Case{0.2F, 200, -35, 2, 2.0F},
          Case{0.3F, 211, -35, 2, 0.5F}, Case{0.4F, 211, -35, 2, 1.5F}, Case{0.5F, 211, -35, 256, -99999.0F}}) {
        ASSERT_TRUE(place(c.kind, c.y)) << c.y;
        int answer = 0;
        EXPECT_FLOAT_EQ(value(c.code, &answer).real(), c.area) << c.y << " " << c.code;
        EXPECT_EQ(answer, c.answer) << c.y << " " << c.code;
    }
}

TEST_F(SectionValues, BarsAtASpacingThatIsNoNumberOrBeyondCountingHaveNoArea) {
    QdbFixture fixture;
    add_rectangle(fixture, 5).section_block(5, layer(1, 5, 1, 0.5F, 0.5F));
    const float spacings[] = {std::numeric_limits<float>::quiet_NaN(), 1e-30F, 1e-9F};
    for (std::size_t at = 0; at < std::size(spacings); ++at) {
        // The lines lie at y 0.1, 0.2 and 0.3. place() compares exactly, so the products must
        // round to the literals used below; in float 0.1F * 3 does round to 0.3F.
        fixture.record(records::key_high::cross_section, 5, bar_line(0.1F * static_cast<float>(at + 1), 0.5F, 25, spacings[at]));
    }
    read(fixture);
    struct Case {
        float y;
        int answer;
        float area;
    };
    // A thousand million bars of 0.5 are still counted; 1e30 of them are beyond any count.
    for (const Case& c : {Case{0.1F, 256, -99999.0F}, Case{0.2F, 256, -99999.0F}, Case{0.3F, 2, 0.5e9F}}) {
        ASSERT_TRUE(place(211, c.y)) << c.y;
        int answer = 0;
        EXPECT_FLOAT_EQ(value(-35, &answer).real(), c.area) << c.y;
        EXPECT_EQ(answer, c.answer) << c.y;
    }
}

TEST_F(SectionValues, TextsOfKindsLayersAndProperties) {
    read();
    ASSERT_TRUE(place(200, 0.1F));
    EXPECT_EQ(text(-33, 1), "Minimum");
    EXPECT_EQ(text(-33, 0), "Mindest");
    EXPECT_EQ(text(-34, 1), "M3 BOT");
    EXPECT_EQ(text(-18, 1), "Point reinforcement");
    EXPECT_EQ(text(-18, 0), "Punktbewehrung");
    int words[2]{};
    // The full text is "M3 BOT". With room for two words only the layer's short form is written,
    // and the return value counts the words used.
    EXPECT_EQ(iterator.elemLayerDef(words, 2), 2) << "no name within two words";
    QString layerText;
    qvx_lib_ps2qs(words, &layerText, 2);
    EXPECT_EQ(layerText, "M3");
    EXPECT_EQ(value(-17).integer(), 3);
    int answer = 0;
    EXPECT_FLOAT_EQ(value(-40, &answer).real(), 0.7F) << "V5 of a point bar";
    EXPECT_EQ(answer, 2);
    value(-41, &answer);
    EXPECT_EQ(answer, 256) << "a point bar has no V6 of this code";
    EXPECT_EQ(text(-42, 1), "none") << "a shear value of 0";
    EXPECT_EQ(text(-42, 0), "keine");
    ASSERT_TRUE(place(200, 0.2F));
    EXPECT_EQ(text(-33, 0), "Zulage");
    // Puts the iterator back on the section's first member, the polygon; without this the next
    // texts would still describe the point bar at 0.2.
    iterator.begin(5);
    EXPECT_EQ(text(-20, 1), "outer");
    EXPECT_EQ(text(-20, 0), QString::fromUtf8("außen"));
    EXPECT_EQ(text(-19, 1), "PPT");
    EXPECT_EQ(text(-18, 1), "Polygon");
    EXPECT_EQ(text(-1218, 1), "Unnamed polygon point") << "the rectangle's points carry no names";
    EXPECT_EQ(text(-1218, 0), "Unbenannter Polygonpunkt");
}

TEST_F(SectionValues, PropertyTextsOfPanelsAndRectangleElementsNameTheirForces) {
    // The second argument of section_element carries the flags here, while point_bar passes the
    // layer in that place. Every member runs from (y, 0) to (y, 1) at a y of its own, so place()
    // can tell members of the same kind apart.
    const auto member = [](int kind, Word flags, float y) {
        auto s = section_element<records::SectionSegmentRecord>(3, flags, y, 0);
        s.kind = kind;
        s.y2 = y;
        s.z2 = 1;
        return s;
    };
    QdbFixture fixture;
    add_rectangle(fixture, 5)
        .section_block(5, member(103, 0x1000 | 0x400, 0.1F))
        .section_block(5, member(103, 0x20, 0.2F))
        .section_block(5, member(190, 4 | 1 | 8, 0.3F))
        .section_block(5, member(190, 0, 0.4F))
        .section_block(5, member(190, 2, 0.5F));
    read(fixture);
    for (const auto& [kind, y, expected] :
         {std::tuple(103, 0.1F, "NMY"), std::tuple(103, 0.2F, "MYMZ"), std::tuple(190, 0.3F, "NMZ V"),
          std::tuple(190, 0.4F, "SIG"), std::tuple(190, 0.5F, "MY")}) {
        SCOPED_TRACE(testing::Message() << kind << " at " << y);
        ASSERT_TRUE(place(kind, y));
        EXPECT_EQ(text(-20, 1), expected);
    }
}

TEST_F(SectionValues, TheSectionTypeIsAText) {
    QdbFixture fixture;
    fixture.section_block(6, rectangle_values(0.3F, 0.5F)).section_block(6, extent_about_centroid(0.3F, 0.5F, 3));
    fixture.section_block(7, rectangle_values(0.3F, 0.5F)).section_block(7, extent_about_centroid(0.3F, 0.5F, 7));
    QVX_DBO_ElemCros& cros = *handle(fixture).getElemCros();
    ASSERT_TRUE(cros.initInformation(Elem::type_bit));
    const int column = cros.data()->columnOf(Elem::type_bit, 0);
    ASSERT_GE(column, 0);
    dboReadVal out[4]{};
    const auto type_text = [&](int number, int language) {
        EXPECT_EQ(cros.data()->valueOf(cros.getInr(number, nullptr), column + 3 * 1024, 1, out, language), 2);
        QString t;
        qvx_lib_ps2qs(reinterpret_cast<const int*>(out), &t, 4);
        return t;
    };
    EXPECT_EQ(type_text(6, 1), "Thin walled");
    EXPECT_EQ(type_text(6, 0), QString::fromUtf8("Dünnwandig"));
    EXPECT_EQ(type_text(7, 1), "-");
    EXPECT_EQ(cros.data()->valueOf(99, column, 1, out, 1), 256);
}

TEST_F(SectionValues, TheMembersBlockIsReadAsARecordByTheItem) {
    read();
    ASSERT_TRUE(place(200, 0.1F));
    // A basic item reading word 8 of its record: the point bar's area.
    QVX_DBO_ItemBasic area(strcItemId{}, QString(), "A", QString(), "A", 1, 0, 0, 143, -10000069, 1, nullptr,
                           strcItemId{}, 8);
    area.setNewInputLevel(143);
    dboReadVal out[2]{};
    // The value goes to the cell whose index follows `out`, here 1, so the area is expected in
    // out[1]. Code -100 needs both the item, which names the word, and the iterator, which names
    // the record; leaving out either gives 256.
    EXPECT_EQ(probe->readVal(&area, &iterator, 0, 0, -100, nullptr, 0, out, 1, 1, 1), 2);
    EXPECT_FLOAT_EQ(out[1].real(), 2.0F);
    EXPECT_EQ(probe->readVal(nullptr, &iterator, 0, 0, -100, nullptr, 0, out, 1, 1, 1), 256) << "no item";
    EXPECT_EQ(probe->readVal(&area, nullptr, 0, 0, -100, nullptr, 0, out, 1, 1, 1), 256) << "no iterator";
}

constexpr int section_kind = -10000069;

strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

class SectionItems : public SectionValues {
  protected:
    void SetUp() override {
        // read() comes first because the lines below use the database that it opens. The list gets
        // the same database, and the head must exist before item() hands it to an item.
        read();
        QVX_DBO_Qdb::scanRecordKinds(*db->getUpPt(), db->getIndex(), {});
        list = std::make_unique<QVX_DBO_ItemList>(db.get());
        head = std::make_unique<QVX_DBO_ItemHead>(id_of("sect"), QString(), "Section", QString(), "Section", 0, 511,
                                                  section_kind, 12, 9, section_kind, "SECT", 0, 0, nullptr, nullptr,
                                                  nullptr, 3);
    }
    std::unique_ptr<QVX_DBO_ItemElemCros> item(int code, int bits) {
        auto made = std::make_unique<QVX_DBO_ItemElemCros>(id_of("sect.v"), QString(), "V", QString(), "V", 0, 0, 0,
                                                           143, section_kind, 1, head.get());
        // The mode carries the detail bit, the value's code and the property bits that the item
        // asks for. The item keeps plain pointers to the fixture's head and list, so it must not
        // outlive the fixture.
        made->setMode(Elem::detail_bit, code, bits, 0);
        made->setNewInputLevel(143);
        made->setPtList(list.get());
        return made;
    }
    std::unique_ptr<QVX_DBO_ItemList> list;
    std::unique_ptr<QVX_DBO_ItemHead> head;
};

TEST_F(SectionItems, ScanPassesOnlyForPropertiesTheSectionsHave) {
    struct Case {
        int bits;
        bool passes;
    };
    // The section holds a polygon, point bars and bars along lines, but no line reinforcement (8192).
    for (const Case& c : {Case{0, true}, Case{4096, true}, Case{0x10000, true}, Case{8192, false}}) {
        auto cros = item(-3209, c.bits);
        EXPECT_EQ(cros->generalScan(0), c.passes) << c.bits;
        EXPECT_EQ(cros->getErrorScan(), c.passes ? 2 : 1201) << c.bits;
        EXPECT_EQ(cros->getPos(), c.passes ? -3209 : 0) << c.bits;
    }
}

TEST_F(SectionItems, ReadTakesTheValueOfTheRecordsSection) {
    auto cros = item(-53, 0);
    ASSERT_TRUE(cros->generalScan(0));
    EXPECT_EQ(cros->getClass_ItemElemCros(), cros.get());
    EXPECT_EQ(cros->getClass_ItemElemLc(), nullptr);
    // Chooses the column of the row that read() fills, which is why the value is expected in
    // row[1]. The section number 5 is both the low key and the first word of the record.
    cros->setCurResultPos(1);
    std::vector<std::int32_t> record{5, 0, 0};
    std::vector<dboReadVal> row(3);
    strcDBO_Qdb_Get request;
    request.kwh = 9;
    request.kwl = 5;
    request.buffer = record.data();
    request.length = static_cast<int>(record.size() * sizeof(std::int32_t));
    request.row = row.data();
    EXPECT_EQ(cros->read(request), 0);
    EXPECT_FLOAT_EQ(row[1].real(), 2 * std::numbers::pi_v<float>) << "the full circle without a member";
    EXPECT_EQ(cros->scan(request), 0);
    std::unique_ptr<QVX_DBO_Item> reference(cros->newRef());
    auto* copy = reference->getClass_ItemElemCros();
    ASSERT_NE(copy, nullptr);
    int m1 = 0;
    copy->getMode(&m1, nullptr, nullptr);
    EXPECT_EQ(m1, -53);
    EXPECT_EQ(cros->validKwl(5), 0) << "a head without a selector asks for nothing";
}

TEST_F(SectionItems, WithoutTheSectionReaderNothingIsRead) {
    auto cros = item(-53, 0);
    std::vector<std::int32_t> record{5};
    std::vector<dboReadVal> row(1);
    strcDBO_Qdb_Get request;
    request.buffer = record.data();
    request.length = 4;
    request.row = row.data();
    // No generalScan has run on this item, unlike in the test above, so read() answers -2 and sets
    // the error 288 instead of filling the row.
    EXPECT_EQ(cros->read(request), -2);
    EXPECT_EQ(cros->getErrorRead(), 288);
}

TEST_F(SectionItems, AScanWritesALinePerPositionItsItemsAskFor) {
    auto kindItem = item(-3, 0);
    auto pointItem = item(-1203, 0);  // the kind again, asking for polygon points
    ASSERT_TRUE(kindItem->generalScan(0));
    ASSERT_TRUE(pointItem->generalScan(0));
    kindItem->setCurResultPos(0);
    pointItem->setCurResultPos(1);
    struct Case {
        std::list<QVX_DBO_ItemBasic*> items;
        int answer;
        int lines;
    };
    const Case cases[] = {
        {{}, 4, 0},
        {{kindItem.get()}, 0, 1},  // no mode bits: the first position only
        // every member of the default kinds: 2 point bars and 3 bar lines; the rectangle's points are
        // unnamed polygon points (0x4000000), which the default kind bits leave out
        {{kindItem.get(), pointItem.get()}, 0, 5},
    };
    for (const Case& c : cases) {
        QVX_DBO_ResultRead view(list.get());
        view.setRowWidth(2);
        view.selectKeyLines(5);
        strcReadCurVal context;
        context.view = &view;
        context.items = const_cast<std::list<QVX_DBO_ItemBasic*>*>(&c.items);
        context.sectionNumber = 5;
        context.beginArgument = 5;
        probe->setCurValues(&context);
        EXPECT_EQ(probe->readValues(1, nullptr), c.answer) << c.lines;
        EXPECT_EQ(view.sizeLines(), c.lines);
        // The context and its view live only for this pass of the loop, so the probe must let go
        // of them before they are destroyed.
        probe->setCurValues(nullptr);
    }
    EXPECT_EQ(probe->readValues(1, nullptr), 1) << "no current values";
    strcReadCurVal empty;
    probe->setCurValues(&empty);
    EXPECT_EQ(probe->readValues(1, nullptr), 3) << "no result view";
    probe->setCurValues(nullptr);
}

TEST_F(SectionItems, TheItemAnalysisCollectsKindBitsAndModes) {
    struct Case {
        int code;
        int m2;
        int bits;
        int mode;
    };
    // Without bits of its own an item gets default kinds that depend on its code; bits given in
    // the mode replace them, as 4096 does. The start values 0 and -1 below make sure that the
    // results were really written.
    for (const Case& c : {Case{-3, 0, 0x3FBFBFE, 0}, Case{-430, 0, 0x38F000, 1}, Case{-1203, 4096, 4096, 3},
                          Case{-2003, 0, 0x3FBFBFE, 6 | 1}, Case{-3603, 0, 0x3FBFBFE, 8 | 1}}) {
        auto analysed = item(c.code, c.m2);
        ASSERT_TRUE(analysed->generalScan(0)) << c.code;
        std::list<QVX_DBO_ItemBasic*> items{analysed.get()};
        int bits = 0;
        int kind = -1;
        int mode = -1;
        EXPECT_EQ(QVX_DBO_IterCros::getModePolyDefault(items, &bits, &kind, &mode), 1);
        EXPECT_EQ(bits, c.bits) << c.code;
        EXPECT_EQ(mode, c.mode) << c.code;
        EXPECT_EQ(kind, 0);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
