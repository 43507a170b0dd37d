/*
 * Checks the functions that read, convert, format and replace the fields written as
 * <EDIT:name,options>value</EDIT> within a line of text. A field is found either by a column
 * inside it or by its number in the line, and a result of 0, false or -1 says that there is none.
 * Enumeration values can be stored as indexes and shown as items, so several tests go back and
 * forth between the two forms.
 */
#include "qvx/t/edit_fields.h"

#include <gtest/gtest.h>

namespace {

// The first tag starts at column 4, after "T = ". The second field stores index 1, which counts
// from 0 and so means C_30. Tests that change the text work on a copy.
const QString line = QStringLiteral("T = <EDIT:THICK,UPDATE=Y>0.30</EDIT> m, <EDIT:MAT,ENUM=C_20,C_30,C_40>1</EDIT>");

TEST(EditFields, DescribeTheFieldAroundAColumn) {
    struct Case {
        int column;
        int mode;
        const char* description;
        const char* value;
        int flags;
    };
    const int thick = line.indexOf(QLatin1String("0.30"));
    // The search finds the ">" that ends the tag, so one is added to reach the value itself.
    const int mat = line.indexOf(QLatin1String(">1<")) + 1;
    // Column 4, the tag's first character, gives the same field as a column in its value. For the
    // enumeration, mode 1 lists the items and shows index 1 as "C 30", with the underscore turned
    // into a space, while mode 4 gives the bare name and the stored index.
    for (const Case& c : {Case{thick, 1, "THICK", "0.30", EditFieldFlag::freeValue | EditFieldFlag::update},
                          Case{4, 1, "THICK", "0.30", EditFieldFlag::freeValue | EditFieldFlag::update},
                          Case{mat, 1, "MAT,C_20,C_30,C_40", "C 30", EditFieldFlag::enumeration},
                          Case{mat, 4, "MAT", "1", EditFieldFlag::enumeration},
                          Case{0, 1, "", "", 0}}) {
        SCOPED_TRACE(c.column);
        QString description, value;
        EXPECT_EQ(qvx_t_editTag(line, c.column, description, value, c.mode), c.flags);
        // Without a field only the flags matter; what the two strings hold then is left open.
        if (!c.flags) continue;
        EXPECT_EQ(description, QString::fromLatin1(c.description));
        EXPECT_EQ(value, QString::fromLatin1(c.value));
    }
}

TEST(EditFields, ReadTheOptionsOfATag) {
    struct Case {
        const char* tag;
        const char* description;
        int flags;
    };
    // Items may follow LIST= or stand alone after the name, with the same result. UPDATE=N and
    // UPDATE=0 both leave the update flag off, and the word after QDBLIST= selects the flag for
    // materials or cross sections.
    for (const Case& c : {Case{"<EDIT:A,LIST=x,y>", "A,x,y", EditFieldFlag::list},
                          Case{"<EDIT:A,x,y>", "A,x,y", EditFieldFlag::list},
                          Case{"<EDIT:A,UPDATE=N>", "A", EditFieldFlag::freeValue},
                          Case{"<EDIT:A,UPDATE=0>", "A", EditFieldFlag::freeValue},
                          Case{"<EDIT:M,QDBLIST=MATE>", "M,MATE", EditFieldFlag::materials},
                          Case{"<EDIT:Q,QDBLIST=QUER>", "Q,QUER", EditFieldFlag::crossSections}}) {
        SCOPED_TRACE(c.tag);
        QString description, value;
        EXPECT_EQ(qvx_t_editTag(QString::fromLatin1(c.tag) + "v</EDIT>", 0, description, value, 1), c.flags);
        EXPECT_EQ(description, QString::fromLatin1(c.description));
    }
}

TEST(EditFields, StoreEnumItemsAsIndexesAndShowThemAsItems) {
    QString edited = QStringLiteral("<EDIT:K,ENUM=A,B,C>B</EDIT> <EDIT:L,ENUM=A,B,C>c</EDIT> <EDIT:X>B</EDIT>");
    // "B" becomes 1 and "c" becomes 2, so case does not matter in the search. The field X has no
    // enumeration and stays, which makes the count 2.
    EXPECT_EQ(qvx_t_setEnumValues(edited), 2);
    EXPECT_EQ(edited, QStringLiteral("<EDIT:K,ENUM=A,B,C>1</EDIT> <EDIT:L,ENUM=A,B,C>2</EDIT> <EDIT:X>B</EDIT>"));
    // Index 2 comes back as "C", spelt as in the tag's list and not as the user typed it.
    EXPECT_EQ(qvx_t_formatEditTags(edited), QStringLiteral("<EDIT:K,ENUM=A,B,C>B</EDIT> <EDIT:L,ENUM=A,B,C>C</EDIT> "
                                                           "<EDIT:X>B</EDIT>"));
    QString name, value;
    // With enumIndex added to mode 4, the item "B" is reported as its index 1 without the text
    // having been converted first.
    qvx_t_editTag(QStringLiteral("<EDIT:K,ENUM=A,B,C>B</EDIT>"), 0, name, value, EditFieldMode::enumIndex | 4);
    EXPECT_EQ(name, QStringLiteral("K"));
    EXPECT_EQ(value, QStringLiteral("1"));
}

TEST(EditFields, ApplyAFormatToNumbersOnly) {
    EXPECT_EQ(qvx_t_formatEditTags(QStringLiteral("<EDIT:T,FORMAT=%.2f>0.3</EDIT>")),
              QStringLiteral("<EDIT:T,FORMAT=%.2f>0.30</EDIT>"));
    // The value is no number, so it stays instead of becoming 0.00.
    EXPECT_EQ(qvx_t_formatEditTags(QStringLiteral("<EDIT:T,FORMAT=%.2f>abc</EDIT>")),
              QStringLiteral("<EDIT:T,FORMAT=%.2f>abc</EDIT>"));
    // Handed to a printf function, %s would take the number for an address and %n would write
    // through one.
    EXPECT_EQ(qvx_t_formatEditTags(QStringLiteral("<EDIT:T,FORMAT=%s%n>1</EDIT>")),
              QStringLiteral("<EDIT:T,FORMAT=%s%n>1</EDIT>"))
        << "a format that is not one number conversion is not applied";
}

// The text around the number keeps every letter, where "m²" read "m" and a replacement character, and "€" "?".
TEST(EditFields, KeepTheLettersOfAFormatsText) {
    // The units go from a letter within Latin-1 to one that needs two UTF-16 units, so a detour
    // through any 8-bit character set would lose some of them.
    for (const QString& unit : {QString::fromUtf8("m²"), QString::fromUtf8("Träger"), QString::fromUtf8("€"),
                                QString::fromUtf8("σ≤1"), QString::fromUtf8("😀")}) {
        SCOPED_TRACE(unit.toStdString());
        const QString tag = QStringLiteral("<EDIT:T,FORMAT=%.2f") + unit + QStringLiteral(">");
        EXPECT_EQ(qvx_t_formatEditTags(tag + QStringLiteral("0.3</EDIT>")),
                  tag + QStringLiteral("0.30") + unit + QStringLiteral("</EDIT>"));
    }
}

TEST(EditFields, ReplaceTheValueAndFindTheFields) {
    QString edited = line;
    EXPECT_TRUE(qvx_t_replaceEditValue(edited, edited.indexOf(QLatin1String("0.30")), QStringLiteral("0.35")));
    EXPECT_TRUE(edited.startsWith(QLatin1String("T = <EDIT:THICK,UPDATE=Y>0.35</EDIT> m")));
    // Column 1 lies in the plain text before the first field, so there is nothing to replace.
    EXPECT_FALSE(qvx_t_replaceEditValue(edited, 1, QStringLiteral("x")));
    // Fields are counted from 1, so with two fields in the line both 3 and 0 give -1.
    EXPECT_EQ(qvx_t_editPos(line, 1), 4);
    EXPECT_EQ(qvx_t_editPos(line, 2), line.indexOf(QLatin1String("<EDIT:MAT")));
    EXPECT_EQ(qvx_t_editPos(line, 3), -1);
    EXPECT_EQ(qvx_t_editPos(line, 0), -1);
}

}  // namespace
