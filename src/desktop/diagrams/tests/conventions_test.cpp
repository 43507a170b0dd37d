/*
 * Checks drawing conventions with small tables of inputs: markup in texts, colour words, default
 * colours, line types and fill styles. The functions under test take plain values and are judged
 * by what they return, so no drawing device is set up and the tests share no state. Markup goes
 * through a UTF-8 and a UTF-16 entry, which have to agree on text and flags and which both cut a
 * long text after 1023 units, bytes in the one and UTF-16 units in the other.
 */
#include <gtest/gtest.h>

#include "gks/conventions.h"

using namespace qvx::g::gks;

namespace {

// A tag starts at the last '<' before a '>', so "<<u>x" keeps its first '<' and "<ab<i>x" keeps
// "<ab". A '<' without a '>' and the empty "<>" stay as text. Unknown tags such as <q> vanish
// without setting a flag, case does not matter, and </sub> vanishes without taking the subscript
// flag back.
TEST(MarkupTags, BecomeFlagsAndLeaveTheirText) {
    struct Case {
        const char* text;
        const char* drawn;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"<b>Word", "Word", colour_flag::bold},
        {"<>x", "<>x", 0},
        {"<<u>x", "<x", colour_flag::underline},
        {"a<b", "a<b", 0},
        {"<I>x<U>", "x", colour_flag::italic | colour_flag::underline},
        {"H<sub>2</sub>O", "H2O", colour_flag::subscript},
        {"x<SUPER>", "x", colour_flag::superscript},
        {"<q>x<long>", "x", 0},
        {"<ab<i>x", "<abx", colour_flag::italic},
        {"<", "<", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MarkedUpText utf8 = strip_markup_utf8(c.text);
        EXPECT_EQ(utf8.text, QString::fromUtf8(c.drawn));
        EXPECT_EQ(utf8.flags, c.flags);
        const MarkedUpText utf16 = strip_markup_utf16(QString::fromUtf8(c.text));
        // Compared with the UTF-8 result, not the table, so a failure here means that the two
        // entries disagree.
        EXPECT_EQ(utf16.text, utf8.text);
        EXPECT_EQ(utf16.flags, c.flags);
    }
}

// 1022 letters and the two bytes of the umlaut make 1024, so a cut after 1023 would halve the
// umlaut and it is dropped whole. The <b> lies behind the cut and still sets its flag.
TEST(MarkupTags, CutLongTextsAtAWholeCharacter) {
    const QByteArray text = QByteArray(1022, 'a') + "\xC3\xA4" + "<b>tail";
    const MarkedUpText utf8 = strip_markup_utf8(text);
    EXPECT_EQ(utf8.text, QString(1022, 'a'));
    EXPECT_EQ(utf8.flags, colour_flag::bold);
    // The emoji takes two UTF-16 units, the 1023rd and the 1024th, so the cut would part them.
    const QString wide = QString(1022, 'a') + QString::fromUcs4(U"\U0001F600") + "z";
    EXPECT_EQ(strip_markup_utf16(wide).text, QString(1022, 'a'));
}

TEST(MarkupTags, KeepTheWholeCharacterBeforeStrayBytesWhereTheCutFallsAmongThem) {
    // The cut went back over every byte that looks like a continuation, and so dropped the whole character
    // before them too. The stray bytes before the cut stay, each drawn as a replacement character.
    const QByteArray text = QByteArray(1021, 'a') + "b\x80\x80\x80\x80";
    // Of the 1026 bytes the first 1023 hold the 1021 letters, the b and one stray byte, hence a
    // single U+FFFD.
    EXPECT_EQ(strip_markup_utf8(text).text, QString(1021, 'a') + "b\uFFFD");
    const QByteArray umlaut = QByteArray(1020, 'a') + "\xC3\xA4\x80\x80\x80";
    EXPECT_EQ(strip_markup_utf8(umlaut).text, QString(1020, 'a') + QString::fromUtf8("\xC3\xA4") + "\uFFFD");
}

TEST(MarkupTags, KeepTheWholeCharacterBeforeAStrayHalfOfAPairWhereTheCutFallsOnIt) {
    // A second half of a pair at the cut took the unit before it along, though that was a whole character.
    const QChar second_half(char16_t{0xDC00});
    const QChar first_half(char16_t{0xD800});
    // A first half goes only if the cut parts it from its second half: in the third row it is unit
    // 1023 and its partner unit 1024. In the last row the same happens to the second of two first
    // halves, and the one before it stays.
    const struct {
        QString text;
        QString drawn;
    } cases[] = {
        {QString(1022, 'a') + "b" + second_half + "z", QString(1022, 'a') + "b"},
        {QString(1021, 'a') + "b" + second_half + second_half + "z", QString(1021, 'a') + "b" + second_half},
        {QString(1022, 'a') + first_half + second_half, QString(1022, 'a')},
        {QString(1021, 'a') + first_half + "b" + second_half, QString(1021, 'a') + first_half + "b"},
        // A lone first half before the cut is no pair parted: it stays as the stray half it is.
        {QString(1022, 'a') + first_half + "b", QString(1022, 'a') + first_half},
        {QString(1021, 'a') + first_half + first_half + second_half, QString(1021, 'a') + first_half},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(strip_markup_utf16(c.text).text, c.drawn);
    }
}

// The low byte counts: 0x205 gives 5 on both devices. The low byte of 0x4FF is 255, which becomes
// 1 for the painter but 0 for the context, while 70, also beyond the last index 63, becomes 1 for
// both.
TEST(ColourWords, GiveTheIndexByEachDevicesRule) {
    struct Case {
        std::int32_t word;
        int painter;
        int context;
    };
    for (const Case& c : {Case{0x4FF, 1, 0}, Case{70, 1, 1}, Case{0x205, 5, 5}, Case{63, 63, 63}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(painter_colour_index(c.word), c.painter);
        EXPECT_EQ(context_colour_index(c.word), c.context);
    }
    EXPECT_EQ(table_index(64), 1);
    EXPECT_EQ(table_index(-1), 1);
}

TEST(DefaultColours, DifferWhereTheDevicesDo) {
    const auto painter = default_colours(Device::painter);
    const auto context = default_colours(Device::context);
    for (int index = 0; index < colour_count; ++index) {
        SCOPED_TRACE(index);
        const bool differs = painter[index].red != context[index].red || painter[index].green != context[index].green ||
                             painter[index].blue != context[index].blue;
        // Checks both directions: entries 3 and 5 have to differ, and the others have to be equal.
        EXPECT_EQ(differs, index == 3 || index == 5);
    }
    EXPECT_EQ(painter[3].green, 206);
    EXPECT_EQ(painter[40].red + painter[40].green + painter[40].blue, 0);
    EXPECT_EQ(painter[63].red, 192);
}

// The remainder is by 16: 26 leaves 10 and 21 leaves 5. Remainders outside 1 to 10 fall back to 1,
// as 11, 0 and the negative types do.
TEST(LineTypes, KeepOneToTenOfTheRemainder) {
    struct Case {
        int type;
        int kept;
    };
    for (const Case& c : {Case{17, 1}, Case{26, 10}, Case{11, 1}, Case{-3, 1}, Case{-5, 1}, Case{21, 5}, Case{0, 1}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(normalised_line_type(c.type), c.kept);
    }
    EXPECT_TRUE(painter_dashes(1).isEmpty());
    // Dash and gap lengths take turns: 4 drawn, 6 left out, 2 drawn, 6 left out. Type 1 is solid
    // and so has no lengths.
    EXPECT_EQ(painter_dashes(4), (QVector<qreal>{4, 6, 2, 6}));
}

// Above 32 the style is transparent and 32 is taken off: pattern 35 draws 3. Hatch 60 leaves 28,
// which is out of range and becomes 1, but stays transparent. Index 0 is valid for a hatch and not
// for a pattern, where it becomes 1. Solid keeps its index and is transparent even at 5.
TEST(FillStyles, DrawTheIndexInRangeAndAboveThirtyTwoTransparent) {
    struct Case {
        int style;
        int index;
        int drawn;
        bool transparent;
    };
    const Case cases[] = {
        {fill_style::pattern, 11, 1, false}, {fill_style::pattern, 35, 3, true}, {fill_style::pattern, 0, 1, false},
        {fill_style::hatch, 7, 7, false},    {fill_style::hatch, 30, 1, false},  {fill_style::hatch, 0, 0, false},
        {fill_style::hatch, -2, 1, false},   {fill_style::hatch, 25, 25, false}, {fill_style::hatch, 60, 1, true},
        {fill_style::solid, 5, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.index);
        const DrawnStyleIndex drawn = drawn_style_index(c.style, c.index);
        EXPECT_EQ(drawn.index, c.drawn);
        EXPECT_EQ(drawn.transparent, c.transparent);
    }
    EXPECT_EQ(hatch_brush_style(7), Qt::VerPattern);
    EXPECT_EQ(hatch_brush_style(0), Qt::DiagCrossPattern);
    EXPECT_EQ(hatch_brush_style(5), Qt::BDiagPattern);
}

}  // namespace
