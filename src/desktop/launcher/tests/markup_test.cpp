/*
 * Checks the functions that measure, identify and strip inline tags such as <b> in a line, and
 * that map a visible column to its index in the raw text. A tag's length is measured first and
 * passed on to find its id. Lengths and stripping are checked on both QString and raw UTF-16
 * pointers, which must agree.
 */
#include "qvx/t/markup.h"

#include <gtest/gtest.h>

namespace {

TEST(Markup, MeasuresTagsUpToTheClosingBracket) {
    struct Case {
        const char* text;
        int position;
        int length;
    };
    // A blank or tab before the bracket, or no closing bracket, gives 0, while a position not on
    // "<" gives -1. "<EDIT:T,UPDATE=1>" counts 17 with both brackets.
    for (const Case& c : {Case{"a<b>c", 1, 3}, Case{"a<b c>", 1, 0}, Case{"<b", 0, 0}, Case{"ab", 0, -1},
                          Case{"<x\t>", 0, 0}, Case{"<EDIT:T,UPDATE=1>0.30</EDIT>", 0, 17}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qvx_t_tagLen(QString::fromLatin1(c.text), c.position), c.length);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(qvx_t_tagLen(reinterpret_cast<const unsigned short*>(text.utf16()) + c.position), c.length);
    }
}

TEST(Markup, KnowsItsTagsWithoutRegardToCase) {
    struct Case {
        const char* tag;
        int id;
    };
    // A closing tag has the negated id of its opening tag; 0 means unknown, as for "</EDIT:X>",
    // since the closing form takes no name.
    for (const Case& c : {Case{"<b>", 1}, Case{"</B>", -1}, Case{"<i>", 2}, Case{"</u>", -3},
                          Case{"<EDIT:THICK>", 6}, Case{"</edit>", -6}, Case{"<Red>", 7}, Case{"</green>", -8},
                          Case{"<blue>", 9}, Case{"<bold>", 0}, Case{"</EDIT:X>", 0}, Case{"<>", 0}}) {
        SCOPED_TRACE(c.tag);
        const QString text = QString::fromLatin1(c.tag);
        EXPECT_EQ(qvx_t_tagId(text, 0, qvx_t_tagLen(text, 0)), c.id);
    }
}

TEST(Markup, RemovesKnownTagsAndUndoublesBrackets) {
    const QString line = QStringLiteral("<b>T</b> = <EDIT:T>0.30</EDIT> <<m>> <x> a<b");
    EXPECT_EQ(qvx_t_removeTags(line), QStringLiteral("T = 0.30 <m> <x> a<b"));
    EXPECT_EQ(qvx_t_cleanedLen(line), 20);
    QString raw = line;
    auto* units = reinterpret_cast<unsigned short*>(raw.data());
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(qvx_t_removeTags(units))),
              QStringLiteral("T = 0.30 <m> <x> a<b"));
}

TEST(Markup, FindsTheRawIndexOfAVisibleColumn) {
    const QString line = QStringLiteral("<b>ab</b><<c");
    EXPECT_EQ(qvx_t_nativePos(line, 0), 3);
    // The raw line has "ab" at 3 and 4, "</b>" at 5 to 8, "<<" at 9 and "c" at 11, so column 2
    // skips the closing tag.
    EXPECT_EQ(qvx_t_nativePos(line, 2), 9);
    EXPECT_EQ(qvx_t_nativePos(line, 3), 11);
    EXPECT_EQ(qvx_t_nativePos(line, 9), line.size());
}

TEST(Markup, NeverFindsAColumnInsideACharacter) {
    // "a", an emoji of two units, then "b".
    const QString line = QString::fromUtf8("<b>a\xF0\x9F\x98\x80</b>b");
    // Column 2 falls between the emoji's two units at 4 and 5, and goes back to 4.
    for (const auto& [visible, index] : {std::pair{1, 4}, {2, 4}, {3, 10}, {4, 11}}) {
        SCOPED_TRACE(visible);
        EXPECT_EQ(qvx_t_nativePos(line, visible), index);
    }
}

}  // namespace
