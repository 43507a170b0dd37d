/*
 * Reads the sample lists in the data folder from disk and compares what ends up in the document
 * with values written out here. The first test flattens each result with `tables`, so that one
 * string comparison covers head lines, bars and meshes for several encodings of the same list. The
 * second reads one larger list into the fixture's document, looks at its tables entry by entry and
 * then sums the weights by grade. Refusals and warnings arrive in `dialogs.messages`, which must
 * stay empty.
 */
#include <gtest/gtest.h>

#include "reader/numbers.h"
#include "steel_list_fixture.h"

namespace {

const QString data = QStringLiteral(QVX_TEST_SOURCE_DIR "/data/");

/// What a list read into `document` holds, as text.
QString tables(const CKoltDoc& document) {
    // A copy, so that appending the other texts leaves the document's own head lines alone.
    QStringList lines = document.m_HeadLines;
    lines << document.m_ProjectTexts[0] << document.m_ComponentTexts[0] << document.m_PlanNumber;
    // Bars come before meshes; the loop takes pointers, so neither table is copied.
    for (const auto* table : {&document.m_BarPositions, &document.m_MeshPositions})
        for (const SM_POS& position : *table)
            lines << QString("%1 %2 %3 %4 %5 %6")
                         .arg(position.mark)
                         .arg(position.count)
                         .arg(position.length)
                         .arg(kolt::printedText(position.weight, "%.3f"), position.gradeText, position.typeText);
    return lines.join("\n");
}

using SteelListFixtures = SteelListTest;

TEST_F(SteelListFixtures, ReadAlikeInEveryEncodingAlsoInBatchRuns) {
    // The first weight is 4 x 6.25 m x 0.888 = 22.200.
    const QString expected = QStringLiteral(
        "Stahlliste Stütze S1\nBürohaus Nord\nStütze Achse 3, Ø 40 cm\n4711-S1\n"
        "1 4 6.25 22.200 BST 500 SA 12\n2 10 2.3456 37.060 BST 500 SA 16");
    for (const char* name : {"two-bars-utf16le-bom.klt", "two-bars-utf16le.klt", "two-bars-utf8-bom.klt"}) {
        for (const int batch : {0, 1}) {
            SCOPED_TRACE(std::string(name) + (batch ? " in a batch run" : ""));
            QVX_KoltGlobals::instance()->batchFlag = batch;
            // A new list for each of the six runs, so nothing read in one encoding can hide a loss
            // in the next.
            CKoltDoc list;
            list.LoadCatalogueTables();
            ASSERT_TRUE(list.ReadKltFile(data + name));
            EXPECT_EQ(tables(list), expected);
        }
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SteelListFixtures, ReadAListOfEveryKind) {
    ASSERT_TRUE(document.ReadKltFile(data + "full-list.klt"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(document.m_HeadLines, (QStringList{"Stahlliste Decke über EG", "Bauteil D1  mit Unterzug U1"}));
    EXPECT_EQ(document.m_DimensionTexts, QStringList{"Maße in m"});
    // Asserted, because the lines below index up to entry 3.
    ASSERT_EQ(document.m_BarPositions.size(), 4u);
    EXPECT_EQ(document.m_BarPositions[1].gradeText, QString("BST 500 SA@V"));
    EXPECT_EQ(document.m_BarPositions[2].grade, QString("BST 500 SB"));
    EXPECT_EQ(document.m_BarPositions[3].lengthMode, 2);
    EXPECT_EQ(document.m_Connectors.size(), 2u);
    EXPECT_EQ(document.m_MeshPositions.size(), 3u);
    EXPECT_EQ(document.m_Spacers.size(), 2u);
    EXPECT_EQ(document.m_Spacers[1].remarkCount, 1);
    ASSERT_EQ(document.m_MountParts.size(), 2u);
    EXPECT_EQ(document.m_MountParts[0].description, QStringLiteral("Anker Ø16"));
    EXPECT_EQ(document.m_MountParts[0].handle, QString("E1-H"));
    EXPECT_EQ(document.m_Texts.size(), 2u);
    EXPECT_EQ(document.m_Shapes.size(), 2u);
    EXPECT_EQ(document.m_Options.m_Biegeliste, 1);
    document.SumWeightsBySteelGrade();
    QStringList grades;
    for (const MATERIAL_TYP& grade : document.m_SteelGrades) grades << QString("%1 %2").arg(grade.kind).arg(grade.name);
    // Four bar positions give three bar rows, kind 1, since two share a grade text; the "@V" text
    // gets a row of its own. The mesh row, kind 2, comes last.
    EXPECT_EQ(grades, (QStringList{"1 BST 500 SA", "1 BST 500 SA@V", "1 BST 500 SB", "2 BST 500 MA"}));
}

}  // namespace
