#include "pgrview/text_export.h"

#include <gtest/gtest.h>

#include "pgrview/rpq_node.h"

namespace {

TEST(TextExport, ListsAPicturesPrimitivesNumberedWithTheirNumbers) {
    RpqNode picture;
    picture.setDisplayText("Beam 1");
    picture.primitives = {
        {6, 4, {1, -2}, {}},
        {2, 0, {}, {1.5f, -0.25f, 2.0f}},
        {11, 0, {}, {0, 0, 0, 10.5f, 20, 0}},
        {13, 0, {72, 105}, {3, 4, 0}},
        {7, 0, {}, {123456789.0f, 0, 0}},
    };
    EXPECT_EQ(pictureExportLine(picture), "Picture: Beam 1");
    const QStringList expected = {
        "1: 6(4) 1 -2",
        "2: 2 xyz  1.5 -0.25 2",
        "3: 11 xyz  0 0 0 10.5 20 0",
        "4: 13 72 105 xyz  3 4 0",
        "        \"Hi\"",
        "5: 7 xyz   1.23457E+08 0 0",
    };
    EXPECT_EQ(primitiveExportLines(picture), expected);
}

// A text item holds one code point a value: those beyond the 16-bit plane are listed whole, where their low 16 bits
// gave another character, and a value that is no character is listed as the replacement character.
TEST(TextExport, ListsTheTextOfATextItemByItsCodePoints) {
    RpqNode picture;
    picture.primitives = {{13, 0, {0xD8, 0x1F600, 0x10348, -5, 0xD800, 0x110000}, {0, 0, 0}}};
    const QStringList lines = primitiveExportLines(picture);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QString::fromUtf8("        \"\u00D8\U0001F600\U00010348\uFFFD\uFFFD\uFFFD\""));
}

TEST(TextExport, OnlyTheProgramsDateAndJobHeadLinesAreLeftOut) {
    struct Case {
        int kind;
        const char* text;
        bool left;
    };
    const Case cases[] = {
        {36, "     $ Dat : 01.02.2026", true}, {36, "ABCDE$ Job : 17", true},
        {36, "$ Dat : 01.02.2026", false},      {35, "     $ Dat : 01.02.2026", false},
        {36, "     $ Page: 3", false},          {36, "12345", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPageHeadStamp(c.kind, c.text), c.left) << c.text;
}

}  // namespace
