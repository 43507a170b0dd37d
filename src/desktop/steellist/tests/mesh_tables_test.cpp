#include <gtest/gtest.h>

#include <algorithm>

#include "dxf_reading.h"
#include "export/dxf_context.h"
#include "print/list_columns.h"
#include "print/mark_keys.h"
#include "print_fixture.h"
#include "reader/numbers.h"
#include "text_output.h"

namespace {

using MeshTables = PrintedListTest;

const QString twoMeshes = QStringLiteral("M A 2 Q188A 6.00 2.30\nM B 1 Q257A 5.00 2.00\n");

enum class Form { perType, columns, single };

double printForm(CKoltDoc& document, Form form) {
    bool remarks = false, bent = false, twiceBent = false;
    const QString grade = document.m_SteelGrades.at(0).name;
    document.SortMeshTypes();
    switch (form) {
    case Form::perType: document.PrintMeshTablesPerType(grade, 1.0, 0, remarks, bent, twiceBent); break;
    case Form::columns: document.PrintMeshTableByTypeColumns(grade, 1.0, 0, remarks, bent, twiceBent); break;
    case Form::single: document.PrintMeshTableSingle(grade, 1.0, 0, remarks, bent, twiceBent); break;
    }
    return document.m_SteelGrades[0].weight;
}

// Makes the list print in inches.
void inInches(CKoltDoc& document) {
    document.m_Options.m_Inch = 1;
    document.m_Options.m_Einheitenfaktor = 39.37;
}

TEST_F(MeshTables, EveryFormWeighsThePrintedAreas) {
    ASSERT_TRUE(readList(twoMeshes));
    const double perSquareMetre = document.m_MeshTypes.at(1).m_Gewicht;
    const QString total = kolt::printedText(3.02f * 27.6 + perSquareMetre * 10.0, "%.3f");
    for (const Form form : {Form::perType, Form::columns, Form::single}) {
        lines.clear();
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_FALSE(linesWith("27.60").isEmpty());
        ASSERT_EQ(linesWith("Total weight").size(), 1);
        EXPECT_TRUE(linesWith("Total weight").front().endsWith(total));
        EXPECT_EQ(kolt::printedText(document.m_SteelGrades[0].weight, "%.3f"), total);
    }
}

TEST_F(MeshTables, TheNumberLineMultipliesByThePlanCopies) {
    ASSERT_TRUE(readList(twoMeshes));
    document.m_PlanMultiplier = 3;
    for (const Form form : {Form::perType, Form::columns, Form::single}) {
        lines.clear();
        const double weight = printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        ASSERT_EQ(linesWith("Number").size(), 1);
        EXPECT_TRUE(linesWith("Number").front().endsWith(kolt::printedText(weight * 3, "%.3f")));
        EXPECT_TRUE(linesWith("Number").front().contains("   3"));
    }
}

TEST_F(MeshTables, InchListsWeighInKilograms) {
    ASSERT_TRUE(readList(twoMeshes));
    std::vector<double> metric;
    for (const Form form : {Form::perType, Form::columns, Form::single}) metric.push_back(printForm(document, form));
    inInches(document);
    for (const Form form : {Form::perType, Form::columns, Form::single})
        EXPECT_NEAR(printForm(document, form), metric[std::size_t(form)], 0.01) << int(form);
}

// Where `word` ends in `line`, or -1.
qsizetype endOf(const QString& line, const QString& word) {
    const qsizetype at = line.indexOf(word);
    return at < 0 ? -1 : at + word.size();
}

// An inch list prints its mesh areas in square inches, 42779.44 for two meshes of 90.55 × 236.22 inches. Their
// captions said "m2", and in the type summary "g/inch2" ran into the caption before it ("Area(m2)g/inch2"). A
// caption naming square metres names square inches, and each caption stands apart, over its numbers.
TEST_F(MeshTables, AnInchListCaptionsItsAreasInSquareInches) {
    ASSERT_TRUE(readList(twoMeshes));
    // A language file may give the area column a unit line of its own, right-aligned as its default is.
    ColumnGroup& meshList = document.m_Columns[int(ColumnTable::meshList)];
    CKoltDoc::SetColumnCaption(meshList.records.at(int(MeshColumn::area)), QStringLiteral("       Area|         m2"),
                               meshList.twoLines, QStringLiteral("%"), QStringLiteral(".3f"), 0);
    inInches(document);
    const QString area = QStringLiteral("42779.44");
    for (const Form form : {Form::perType, Form::single}) {
        lines.clear();
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_TRUE(lines.filter(QStringLiteral("m2")).isEmpty());
        const QStringList units = linesWith(QStringLiteral(" inch2"));
        ASSERT_FALSE(units.isEmpty());
        for (const QString& unit : units)
            EXPECT_EQ(endOf(unit, QStringLiteral("inch2")), endOf(linesWith(area).front(), area));
    }
    const QStringList summary = linesWith(QStringLiteral("Area(inch2)"));
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary.front().split(QLatin1Char(' '), Qt::SkipEmptyParts),
              QStringList({"Type", "Area(inch2)", "g/inch2", "Weight(kg)"}));
    const QString row = linesWith(QStringLiteral("Q188A")).back();
    EXPECT_EQ(endOf(summary.front(), QStringLiteral("Area(inch2)")), endOf(row, area));
    EXPECT_EQ(endOf(summary.front(), QStringLiteral("g/inch2")), endOf(row, QStringLiteral("1.95")));
}

// An inch list's areas are some 1550 times the metric ones: five meshes of 90.55 x 236.22 inches are 106948.61
// square inches, wider than the column a row's area had in the table with a column for each mesh type, so each such
// area stood a place or more to the right of its type's name and of the type's total below it.
TEST_F(MeshTables, LargeInchAreasStandUnderTheirMeshTypes) {
    ASSERT_TRUE(readList(QStringLiteral("M A 5 Q188A 6.00 2.30\nM B 60 Q257A 6.00 2.30\nM C 1 R188A 5.00 2.00\n")));
    inInches(document);
    printForm(document, Form::columns);
    SCOPED_TRACE(lines.join('\n').toStdString());
    const QString head = linesWith(QStringLiteral("Pos.")).front();
    const QString totals = linesWith(QStringLiteral("Total area")).front();
    const struct {
        const char* mark;
        const char* type;
        const char* area;
    } columns[] = {{"A ", "Q188A", "106948.61"}, {"B ", "Q257A", "1283383.26"}, {"C ", "R188A", "15499.97"}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.type);
        const qsizetype end = endOf(head, QString::fromLatin1(c.type));
        const auto row = std::find_if(lines.begin(), lines.end(),
                                      [&](const QString& line) { return line.startsWith(QLatin1String(c.mark)); });
        ASSERT_NE(row, lines.end());
        EXPECT_EQ(endOf(*row, QString::fromLatin1(c.area)), end);
        EXPECT_EQ(endOf(totals, QString::fromLatin1(c.area)), end);
    }
}

// 600 meshes of 90.55 x 236.22 inches are 12833832.60 square inches, wider than the area columns of the table for
// each type and of the single table, and than the ten places a language file may give the summary's areas: the
// numbers stood right of their caption and pushed the columns after them out of line.
TEST_F(MeshTables, LargeInchAreasStandUnderTheirCaptions) {
    ASSERT_TRUE(readList(QStringLiteral("M A 60 Q188A 6.00 2.30\nM B 600 Q257A 6.00 2.30\n")));
    ColumnGroup& meshList = document.m_Columns[int(ColumnTable::meshList)];
    CKoltDoc::SetColumnCaption(meshList.records.at(int(MeshColumn::areaSum)), QStringLiteral("      Area"),
                               meshList.twoLines, QStringLiteral("%"), QStringLiteral(".2f"), 0);
    inInches(document);
    for (const Form form : {Form::perType, Form::single}) {
        lines.clear();
        printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        qsizetype captionEnd = -1;
        int areas = 0;
        for (const QString& line : lines) {
            if (line.contains(QLatin1String("Area")))
                captionEnd = endOf(line, QStringLiteral("Area"));
            for (const char* area : {"1283383.26", "12833832.60"})
                if (line.contains(QLatin1String(area))) {
                    EXPECT_EQ(endOf(line, QString::fromLatin1(area)), captionEnd) << line.toStdString();
                    ++areas;
                }
        }
        EXPECT_EQ(areas, 4);
    }
    const QString summary = linesWith(QStringLiteral("g/inch2")).front();
    EXPECT_EQ(endOf(summary, QStringLiteral("g/inch2")), endOf(linesWith(QStringLiteral("Q257A")).back(), "2.66"));
}

// Two meshes of 5.25 x 2.15 m are 22.575 m2 and one of 4.10 x 2.05 m is 8.405 m2, both a hair below the half in
// binary: they printed as 22.57 and 8.40, and were weighed so, where the areas round half up to 22.58 and 8.41.
TEST_F(MeshTables, AreasRoundHalfUpAsWorkedOutByHand) {
    ASSERT_TRUE(readList(QStringLiteral("M A 2 Q188A 5.25 2.15\nM B 1 Q257A 4.10 2.05\n")));
    for (const Form form : {Form::perType, Form::columns, Form::single}) {
        lines.clear();
        const double weight = printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_FALSE(linesWith(QStringLiteral("22.58")).isEmpty());
        EXPECT_FALSE(linesWith(QStringLiteral("8.41")).isEmpty());
        // 3.02 kg/m2 x 22.58 m2 and 4.12 kg/m2 x 8.41 m2.
        EXPECT_EQ(kolt::printedText(weight, "%.3f"), QStringLiteral("102.841"));
    }
}

// An inch list's areas run to millions of square inches, where a double holding a whole number of quarters is also a
// single-precision number: 250 meshes of 78.74 x 84.65 inches are 1666335.25 square inches, and were printed as the
// shortest single-precision decimal of that, 1666335.20. 250 of 79.13 x 84.65 are 1674588.625, a half that rounds up.
TEST_F(MeshTables, MillionsOfSquareInchesPrintTheirHundredths) {
    ASSERT_TRUE(readList(QStringLiteral("M A 250 Q188A 2.00 2.15\nM B 250 Q257A 2.01 2.15\n")));
    inInches(document);
    for (const Form form : {Form::perType, Form::columns, Form::single}) {
        lines.clear();
        const double weight = printForm(document, form);
        SCOPED_TRACE(lines.join('\n').toStdString());
        // Each area stands in its row and in its type's sum.
        EXPECT_GE(linesWith(QStringLiteral("1666335.25")).size(), 2);
        EXPECT_GE(linesWith(QStringLiteral("1674588.63")).size(), 2);
        // 3.02 and 4.12 kg/m2 over 39.37 squared, as written: 3246.673 + 4451.174 kg, where single precision's
        // 4.12, a hair below, weighed 4451.173.
        EXPECT_EQ(kolt::printedText(weight, "%.3f"), QStringLiteral("7697.847"));
    }
}

// The seven stock types took narrow columns on a line of 80 characters, and their rows ran to 84: the page cut the
// last type's areas, caption and sums, while the total still weighed them. Every printed line fits.
TEST_F(MeshTables, TheColumnFormPrintsNoLineWiderThanThePage) {
    QString list;
    for (const char* type : {"Q188A", "Q257A", "Q335A", "Q424A", "Q524A", "R188A", "R257A"})
        list += QStringLiteral("M %1 1 %1 2.50 2.30\n").arg(QLatin1String(type));
    ASSERT_TRUE(readList(list));
    for (const int width : {80, 101}) {
        koltPage().g_CharsPerLine = width;
        lines.clear();
        bool remarks = false, bent = false, twiceBent = false;
        const QString grade = document.m_SteelGrades.at(0).name;
        document.SortMeshTypes();
        if (document.PrintMeshTableByTypeColumns(grade, 1.0, 0, remarks, bent, twiceBent) == 2)
            document.PrintMeshTableSingle(grade, 1.0, 0, remarks, bent, twiceBent);
        SCOPED_TRACE(lines.join('\n').toStdString());
        for (const QString& line : lines)
            EXPECT_LE(line.size(), width) << line.toStdString();
        // 5.75 m2 of each type, one area in each row, at 3.02 + 4.12 + 5.24 + 6.67 + 8.32 + 1.96 + 2.61 kg/m2, weigh
        // 183.656 kg.
        EXPECT_GE(linesWith("5.75").size(), 7);
        EXPECT_EQ(kolt::printedText(document.m_SteelGrades[0].weight, "%.3f"), QStringLiteral("183.656"));
    }
}

// On small paper the single table ran past the page's line, which cut its weight caption to "Wei" and each row's
// weight away. Its rows go without weights there, as the type summary gives them: 2 x 6.00 x 2.30 m of Q188A at
// 3.02 kg/m2 are 83.352 kg.
TEST_F(MeshTables, TheSingleTablePrintsNoLineWiderThanThePage) {
    ASSERT_TRUE(readList(twoMeshes));
    const struct {
        int width;
        int weightLines;  ///< of the rows and of the type summary
    } cases[] = {{62, 2}, {55, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        koltPage().g_CharsPerLine = c.width;
        lines.clear();
        EXPECT_EQ(kolt::printedText(printForm(document, Form::single), "%.3f"), QStringLiteral("124.552"));
        SCOPED_TRACE(lines.join('\n').toStdString());
        for (const QString& line : lines)
            EXPECT_LE(line.size(), c.width) << line.toStdString();
        EXPECT_EQ(linesWith("83.352").size(), c.weightLines);
        EXPECT_EQ(linesWith("Weight(kg)").size(), c.weightLines);
        EXPECT_EQ(linesWith("27.60").size(), 2) << "the row and the type summary keep their areas";
    }
}

// The shipped English captions of the table for each mesh type put "Length " right after "   No.", which read
// "No.Length"; the length caption stands apart, over its numbers.
TEST_F(MeshTables, TheTableForEachTypeCaptionsItsCountAndLengthApart) {
    ASSERT_TRUE(readList(twoMeshes));
    printForm(document, Form::perType);
    SCOPED_TRACE(lines.join('\n').toStdString());
    const QStringList heads = linesWith(QStringLiteral("Mesh:"));
    ASSERT_EQ(heads.size(), 2);
    for (const QString& head : heads)
        EXPECT_EQ(head.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 5),
                  QStringList({"Pos.", "No.", "Length", "Width", "Area"}));
    // Two meshes 6.00 m wide and 2.30 m long.
    EXPECT_EQ(endOf(heads.front(), QStringLiteral("Length")), endOf(linesWith(QStringLiteral("27.60")).front(), "2.30"));
}

TEST_F(MeshTables, BentMeshesShowTheirMarkWithoutANote) {
    ASSERT_TRUE(readList(QStringLiteral("M A 1 Q188A 6 2.3\n")));
    ASSERT_EQ(document.m_MeshPositions.size(), 1u);
    document.m_MeshPositions[0].lengthMode = 1;
    SM_POS noted = document.m_MeshPositions[0];
    noted.mark = "B";
    document.m_MeshPositions.push_back(noted);
    document.m_MeshPositions[1].note = " top";
    printForm(document, Form::single);
    EXPECT_EQ(linesWith("Q188A-B").size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(linesWith("Q188A top").size(), 1) << lines.join('\n').toStdString();
}

TEST(MarkKeys, LayTheMarkPartsOutInTheirPlaces) {
    const struct {
        PositionMarkLayout layout;
        const char* mark;
        const char* key;
    } cases[] = {
        {{{"1", 3, 2}, {"1", 1, 1}, {}}, "2.15", "2015"},
        {{{"1", 3, 2}, {"1", 1, 1}, {}}, "2.9", "2009"},
        {{{"1", 4, 1}, {}, {"", 2, 2}}, "12a", "0012a "},
        {{{"1", 4, 1}, {}, {"", 2, 2}}, "12.xy", "0012xy"},
        {{{"", 4, 2}, {"", 2, 1}, {}}, "AB12", "AB12  "},
        {{{"1", 2, 1}, {}, {}}, "12345", "12"},
    };
    for (const auto& c : cases) {
        const MarkKeyLayout layout = ComputeColumnGroupWidth(c.layout);
        EXPECT_EQ(formatColumnValue(c.mark, layout), c.key) << c.mark;
    }
}

TEST_F(PrintedListTest, MountPartsSortByTheirMarks) {
    for (const char* mark : {"P10", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "P2", "", "P2", "A1"}) {
        EINBAUTEIL part;
        part.position = mark;
        part.handle = QString::number(document.m_MountParts.size());
        document.m_MountParts.push_back(part);
    }
    document.SortMountParts();
    QStringList order;
    for (const EINBAUTEIL& part : document.m_MountParts) order << part.position + "#" + part.handle;
    EXPECT_EQ(order, (QStringList{"#3", "A1#5", "P2#2", "P2#4", "P10#0",
                                  "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ#1"}));
}

TEST_F(PrintedListTest, SpacersSortByTheirKeys) {
    koltModuleSettings().positionMarks[2] = {{"1", 3, 2}, {"", 1, 1}, {}};
    for (const char* name : {"S10", "S2", "A1"}) {
        ABSTANDHALTER spacer;
        spacer.name = name;
        document.m_Spacers.push_back(spacer);
    }
    document.SortSpacersByMark();
    EXPECT_EQ(document.m_Spacers[0].sortKey, "A001");
    EXPECT_EQ(document.m_Spacers[1].name, "S2");
    EXPECT_EQ(document.m_Spacers[2].name, "S10");
}

}  // namespace

namespace {

TEST_F(MeshTables, TheGrossTableWeighsTheCutMeshes) {
    ASSERT_TRUE(readList(twoMeshes));
    document.SortMeshTypes();
    MATTEN_TYP& stock = document.m_MeshTypes.at(0);
    stock.m_AnzahlMatten = 3;
    stock.m_Laenge = 6.0f;
    stock.m_Breite = 2.3f;
    document.m_PlanMultiplier = 2;
    document.DrawListTable(false, 0);
    const QString shown = lines.join('\n');
    ASSERT_EQ(linesWith("Q188A").size(), 1) << shown.toStdString();
    // 3 meshes of 6.00 x 2.30 m at 3.02 kg/m2.
    EXPECT_TRUE(linesWith("Q188A").front().contains("125.028")) << shown.toStdString();
    EXPECT_TRUE(linesWith("Q257A").isEmpty());
    EXPECT_DOUBLE_EQ(document.m_SteelGrades[0].grossWeight, 125.028);
    ASSERT_EQ(linesWith("Number").size(), 1) << shown.toStdString();
    EXPECT_TRUE(linesWith("Number").front().endsWith("250.056"));
    EXPECT_EQ(document.m_Drawing.printSwitch, 1);
}

TEST_F(MeshTables, TheGrossTableAsAPictureIsFramed) {
    ASSERT_TRUE(readList(twoMeshes));
    document.SortMeshTypes();
    document.m_MeshTypes.at(0).m_AnzahlMatten = 3;
    document.m_MeshTypes.at(0).m_Breite = 2.3f;
    document.m_RecordingSwitch = 1;
    document.m_ReportOutput = 0;  // recorded, not sent
    document.DrawListTable(true, 0);
    EXPECT_TRUE(document.m_Drawing.entries.empty());  // the picture is done with its entries
    EXPECT_GT(document.m_SteelGrades[0].grossWeight, 0);
    EXPECT_LT(koltPage().g_CurrentY, 0);
}


using GrossTablePicture = PictureListTest;

TEST_F(GrossTablePicture, AFullPageSendsTheTableAndRepeatsItsHeadOnTheNext) {
    ASSERT_TRUE(readList(twoMeshes));
    document.SortMeshTypes();
    for (MATTEN_TYP& type : document.m_MeshTypes) {
        type.m_AnzahlMatten = 3;
        type.m_Laenge = 6.0f;
        type.m_Breite = 2.3f;
    }
    // Room for the head and one row.
    koltPage().g_PageBottom = -7 * koltPage().g_LineHeight;
    document.DrawListTable(true, 0);
    const QStringList& texts = output->texts;
    SCOPED_TRACE(texts.join('|').toStdString());
    EXPECT_EQ(output->pictures, 2);
    EXPECT_EQ(texts.count("Total steel amount gross"), 2);
    EXPECT_EQ(texts.filter("Q188A").size(), 1);
    EXPECT_EQ(texts.filter("Q257A").size(), 1);
    // The second page's head stands above its row.
    const int secondHead = int(texts.lastIndexOf("Total steel amount gross"));
    EXPECT_LT(secondHead, int(texts.indexOf("Q257A")));
    EXPECT_GT(output->positions[std::size_t(secondHead)].y(), output->positions[std::size_t(texts.indexOf("Q257A"))].y());
}

TEST_F(GrossTablePicture, InADrawingEachPageOfTheTableIsABlockOfItsOwnWithItsHead) {
    ASSERT_TRUE(readList(twoMeshes));
    document.SortMeshTypes();
    for (MATTEN_TYP& type : document.m_MeshTypes) type.m_AnzahlMatten = 3;
    DxfContext& dxf = koltDxf();
    dxf = DxfContext{};
    dxf.g_DxfMode = 1;
    dxf.DxfWriteHeader();
    document.DxfBeginBlock(0);
    koltPage().g_PageBottom = koltPage().g_CurrentY - 7 * koltPage().g_LineHeight;
    document.DrawListTable(true, 0);
    dxf.g_DxfMode = 0;
    const std::vector<DxfGroup> groups = dxfGroups(dxf.fileLines());
    EXPECT_EQ(entitiesOf(groups, "BLOCK").size(), 2u);
    EXPECT_EQ(entitiesOf(groups, "ENDBLK").size(), 2u);
    int titles = 0;
    for (const DxfEntity& text : entitiesOf(groups, "TEXT")) titles += text.value(1) == "Total steel amount gross";
    EXPECT_EQ(titles, 2);
    EXPECT_TRUE(output->texts.isEmpty()) << "a drawing sends no picture";
}

// An inch list's gross steel table printed its mesh sizes in inches, 236.2 and 90.6 for a mesh of 6.00 × 2.30 m,
// under the captions "m". The unit line of the length and width columns names the inches, in the picture beside the
// cutting sketch and in the text lines under the mesh list; a metric list keeps its "m".
TEST_F(GrossTablePicture, AnInchListCaptionsItsMeshSizesInInches) {
    const struct {
        bool inch;
        const char* length;
        const char* width;
        const char* unit;
    } cases[] = {{false, "6.00", "2.30", "m"}, {true, "236.2", "90.6", "inch"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        ASSERT_TRUE(readList(QStringLiteral("M A 1 Q188A 6.00 2.30\n")));
        document.SortMeshTypes();
        MATTEN_TYP& type = document.m_MeshTypes.at(0);
        type.m_AnzahlMatten = 1;
        type.m_Laenge = 6.0f;
        type.m_Breite = 2.3f;
        // As the options read an inch list: one decimal.
        document.m_Options.m_Inch = c.inch ? 1 : 0;
        document.m_Options.m_Einheitenfaktor = c.inch ? 39.37 : 1.0;
        document.m_Options.m_NachkommaStelle = c.inch ? 1 : 2;
        koltPage().g_PageBottom = -40 * koltPage().g_LineHeight;
        output->texts.clear();
        document.DrawListTable(true, 0);
        const QStringList& texts = output->texts;
        SCOPED_TRACE(texts.join('|').toStdString());
        EXPECT_EQ(texts.count(QString::fromLatin1(c.unit)), 2) << "the length's and the width's unit";
        EXPECT_EQ(texts.count(QStringLiteral("m")), c.inch ? 0 : 2);
        EXPECT_EQ(texts.count(QString::fromLatin1(c.length)), 1);
        EXPECT_EQ(texts.count(QString::fromLatin1(c.width)), 1);

        lines.clear();
        document.DrawListTable(false, 0);
        SCOPED_TRACE(lines.join('\n').toStdString());
        const QStringList units = linesWith(QStringLiteral("Width"));
        ASSERT_EQ(units.size(), 1);
        const int captionLine = int(lines.indexOf(units.front()));
        ASSERT_LT(captionLine + 1, lines.size());
        const QStringList unitWords = lines[captionLine + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_EQ(unitWords.count(QString::fromLatin1(c.unit)), 2) << lines[captionLine + 1].toStdString();
        EXPECT_EQ(linesWith(QString::fromLatin1(c.length)).size(), 1);
    }
}
}  // namespace
