#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "dxf_reading.h"
#include "export/dxf_context.h"
#include "plugin/kolt_globals.h"
#include "print_fixture.h"
#include "text_output.h"

namespace {

class MeshSketch : public PictureListTest {
  protected:
    void draw(const QString& body) {
        ASSERT_TRUE(readList(body)) << dialogs.messages.join('|').toStdString();
        document.SortMeshTypes();
        document.m_Options.m_RecomputeSketch = 1;
        document.OutputMeshCutSketch();
    }

    /// The closed rectangles drawn, as their widths and heights.
    std::vector<QSizeF> rectangles() const {
        std::vector<QSizeF> found;
        for (const auto& line : output->polylines)
            if (line.size() == 5 && line.front() == line.back())
                found.push_back({std::abs(line[2].x() - line[0].x()), std::abs(line[2].y() - line[0].y())});
        return found;
    }
};

TEST_F(MeshSketch, DrawsEachMeshWithItsPiecesDimensionedAndMarked) {
    draw(QStringLiteral("M A 6 Q188A 2.30 3.00\n"));
    const QStringList& texts = output->texts;
    EXPECT_EQ(texts.filter(QRegularExpression("^3 +$")).size(), 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts.count("Q188A"), 2);  // above the mesh, and in the gross steel table
    EXPECT_EQ(texts.count("A"), 2);
    EXPECT_EQ(texts.filter(QRegularExpression("^230 *$")).size(), 2);
    EXPECT_EQ(texts.filter(QRegularExpression("^300 *$")).size(), 2);
    EXPECT_FALSE(texts.filter("Total weight gross").isEmpty());
    // At 1:100 a centimetre of mesh is a page unit: the mesh and its two halves.
    const std::vector<QSizeF> drawn = rectangles();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), QSizeF(230, 600)), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), QSizeF(230, 300)), 2);
}

// The heading names the grade only after a title; the drawing text and the plan copies stand without one.
TEST_F(MeshSketch, AnUntitledHeadingKeepsTheComponentAndTheCopies) {
    ASSERT_TRUE(readList(QStringLiteral("M A 6 Q188A 2.30 3.00\n"))) << dialogs.messages.join('|').toStdString();
    document.SortMeshTypes();
    document.m_ComponentTexts[0] = QStringLiteral("Wall W3");
    document.m_PlanMultiplier = 2;
    for (const bool titled : {true, false}) {
        SCOPED_TRACE(titled);
        if (!titled)
            document.m_aMeshCutTexts.at(0).clear();
        *output = TextOutput{};
        document.m_Options.m_RecomputeSketch = 1;
        document.OutputMeshCutSketch();
        const QString heading = output->texts.filter("Wall W3").value(0);
        EXPECT_TRUE(heading.endsWith(QStringLiteral(": Wall W3   Number   2"))) << heading.toStdString();
        EXPECT_EQ(heading.startsWith(QStringLiteral("M E S H")), titled) << heading.toStdString();
        EXPECT_EQ(heading.contains(QStringLiteral("Q188A")) || heading.contains(QStringLiteral("BST")), titled)
            << heading.toStdString();
    }
}

TEST_F(MeshSketch, ScalesWithTheMeshScale) {
    document.m_Options.m_Mattenmasstab = 2.0f;  // 1:50
    draw(QStringLiteral("M A 1 Q188A 2.30 6.00\n"));
    const std::vector<QSizeF> drawn = rectangles();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().width(), 460);
}

// A 6 m mesh needs 600 units at 1:100; 600 are left below the sketch's start, less its heading. At every scale
// the mesh ends above the page bottom, and it is compressed only where it must be, never across.
TEST_F(MeshSketch, TheTallestMeshFitsTheRoomLeftAtAnyScale) {
    ASSERT_TRUE(readList(QStringLiteral("M A 1 Q188A 2.30 6.00\n")));
    document.SortMeshTypes();
    document.m_Options.m_NeueSeiteGrafik = 0;
    document.m_Options.m_MattenBruttoGewicht = 0;
    for (const float scale : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        *output = TextOutput{};
        document.m_Options.m_Mattenmasstab = scale;
        document.m_Options.m_RecomputeSketch = 1;
        koltPage().g_CurrentY = 0;
        koltPage().g_PageBottom = -600;
        document.OutputMeshCutSketch();
        const std::vector<QSizeF> drawn = rectangles();
        ASSERT_EQ(drawn.size(), 2u);  // the mesh and its one piece, of one size
        EXPECT_EQ(drawn[0].width(), 230 * scale);
        double lowest = 0;
        for (const auto& line : output->polylines)
            for (const QPointF& point : line) lowest = std::min(lowest, point.y());
        EXPECT_GE(lowest, -600);
        if (scale < 1)
            EXPECT_EQ(drawn[0].height(), 300) << "fits unscaled";
        else
            EXPECT_GT(lowest, -600 - koltPage().g_LineHeight) << "fills the room";
    }
}

TEST_F(MeshSketch, WritesATooLongNameUpright) {
    const auto nameAt = [&] { return std::size_t(output->texts.indexOf("Q188A")); };
    draw(QStringLiteral("M A 1 Q188A 2.30 6.00\n"));
    const QPointF across = output->positions.at(nameAt());
    EXPECT_EQ(output->upsOfTexts.at(nameAt()).x(), 0);
    *output = TextOutput{};
    document.m_Options.m_Mattenmasstab = 0.1f;  // 1:1000, narrower than the name
    document.OutputMeshCutSketch();
    // Turned, the name rises from the mesh's top, which moves down by the length the name rises beyond a line.
    double top = -1e9;
    for (const auto& line : output->polylines)
        if (line.size() == 5 && line.front() == line.back())
            for (const QPointF& corner : line) top = std::max(top, corner.y());
    EXPECT_EQ(output->positions.at(nameAt()).y(), top);
    EXPECT_LT(top, across.y() - koltPage().g_LineHeight);
    EXPECT_NE(output->upsOfTexts.at(nameAt()).x(), 0) << "turned upright";
}

// Centimetres show the millimetre a piece is cut from where it is not a whole centimetre: 2.305 m is 230.5 cm.
TEST_F(MeshSketch, FormatsDimensionsInTheUnitOfTheOptions) {
    const struct {
        int inch, millimetre, metres;
        double side;
        const char* text;
    } cases[] = {{0, 0, 0, 2.305, "230.5"}, {0, 0, 0, 2.3, "230  "},  {0, 0, 0, 2.3049, "230.5"},
                 {0, 1, 0, 2.305, "2305 "}, {0, 0, 1, 2.305, "2.31"}, {1, 0, 0, 2.305, "90.7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        document.m_Options.m_Inch = c.inch;
        document.m_Options.m_Einheitenfaktor = c.inch ? inchesPerMetre : 1.0;
        document.m_Options.m_Millimeter = c.millimetre;
        document.m_Options.m_MattenmaszeInM = c.metres;
        document.m_Options.m_NachkommaStelle = 2;
        document.FormatMeshDimension(c.side);
        EXPECT_EQ(document.m_TextBuffer, c.text);
    }
}

// In metres a piece's dimensions round halves away from zero as the list's columns do: a mesh of 1.005 by 1.625 m
// is dimensioned "1.01" and "1.63" with two decimals, though 1.005 lies a hair below in binary and printf takes
// the even neighbour of 1.625.
TEST_F(MeshSketch, DimensionsInMetresRoundHalvesAsTheListDoes) {
    document.m_Options.m_MattenmaszeInM = 1;
    document.m_Options.m_NachkommaStelle = 2;
    draw(QStringLiteral("M A 1 Q188A 1.005 1.625\n"));
    const QStringList& texts = output->texts;
    for (const char* dimension : {"1.01", "1.63"})
        EXPECT_GE(texts.count(dimension), 1) << dimension << " in " << texts.join('|').toStdString();
    for (const char* below : {"1.00", "1.62"})
        EXPECT_EQ(texts.count(below), 0) << below << " in " << texts.join('|').toStdString();
}

TEST_F(MeshSketch, ListsTheListMeshesOfTheGrade) {
    draw(
        QStringLiteral("M A 1 Q188A 2.30 6.00\n"
                       "M L 2 LM1 2.00 5.00 '' 4.5\nLILR 0 12 150 8 -8 2 2 25 25\nLIQU 250 6 6 0 0 25 25\n"
                       "M K 1 LM2 2.00 5.00 '' 4.5\nLILR 0.5 12 150 8 8 2 2 25 25\n"));
    const QStringList& texts = output->texts;
    EXPECT_EQ(texts.filter(QRegularExpression("^L I S T")).size(), 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts.filter("ak=").size(), 1);
    EXPECT_TRUE(texts.contains("ak=0.50, lk=12.00"));
    EXPECT_TRUE(texts.contains("8.0d"));
    EXPECT_TRUE(texts.contains("90.000"));  // two meshes of 5.00 x 2.00 m at 4.5 kg/m2
}

// Bar diameters of a list mesh that the catalogue lacks print as written, not rounded to tenths, where their
// column holds them clear of its separators.
TEST_F(MeshSketch, ListsTheBarDiametersOfAListMeshAsWritten) {
    draw(
        QStringLiteral("M L 2 LM1 2.00 5.00 '' 4.5\nLILR 0 12 150 7.25 -6 2 2 25 25\n"
                       "LIQU 250 9.05 8 0 0 25 25\n"));
    const QStringList& texts = output->texts;
    for (const char* diameter : {"7.25", "6.0d", "9.05", "8.0"})
        EXPECT_TRUE(texts.contains(diameter)) << diameter << " in " << texts.join('|').toStdString();
}

// A list mesh's ak and lk print rounded as written, halves away from zero, as its diameters are: 0.105 and 12.105
// are "0.11" and "12.11", though both lie a hair below their halves in single precision.
TEST_F(MeshSketch, ListsAkAndLkOfAListMeshRoundedAsWritten) {
    draw(QStringLiteral("M L 2 LM1 2.00 5.00 '' 4.5\nLILR 0.105 12.105 150 8 -8 2 2 25 25\nLIQU 250 6 6 0 0 25 25\n"));
    EXPECT_TRUE(output->texts.contains("ak=0.11, lk=12.11")) << output->texts.join('|').toStdString();
}

// The captions of the list-mesh head are centred and hang from their depth; no rule of the head runs through one.
TEST_F(MeshSketch, NoRuleOfTheListMeshHeadCrossesACaption) {
    ASSERT_TRUE(readList(QStringLiteral("M L 2 LM1 2.00 5.00 '' 4.5\nLILR 0 12 150 8 -8 2 2 25 25\n")));
    *output = TextOutput{};
    document.DrawListMeshHead();
    document.OutputPicture();
    const PageGeometry& page = koltPage();
    ASSERT_FALSE(output->texts.isEmpty());
    for (std::size_t t = 0; t < output->positions.size(); ++t) {
        const QPointF at = output->positions[t];
        const double halfWidth = output->texts[int(t)].size() * page.g_CharWidth / 2.0;
        for (const auto& line : output->polylines) {
            if (line.size() != 2 || line[0].y() != line[1].y())
                continue;
            const double left = std::min(line[0].x(), line[1].x()), right = std::max(line[0].x(), line[1].x());
            const bool across = left < at.x() + halfWidth && right > at.x() - halfWidth;
            const bool through = line[0].y() < at.y() && line[0].y() > at.y() - page.g_CharHeight;
            EXPECT_FALSE(across && through) << output->texts[int(t)].toStdString() << " crossed at y " << line[0].y();
        }
    }
}

// A list mesh's length and width print in metres, or inches in an inch list, but the head captioned them "mm"
// as it does the bar spacings and diameters. The unit over them is the one they print in.
TEST_F(MeshSketch, TheListMeshHeadCaptionsTheMeshSizesInTheirUnit) {
    const struct {
        bool inch;
        const char* length;
        const char* unit;
    } cases[] = {{false, "5.00", "m"}, {true, "196.85", "inch"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        ASSERT_TRUE(readList(QStringLiteral("M L 2 LM1 2.00 5.00 '' 4.5\nLILR 0 12 150 8 -8 2 2 25 25\n")));
        document.SortMeshTypes();
        document.m_Options.m_Inch = c.inch ? 1 : 0;
        document.m_Options.m_Einheitenfaktor = c.inch ? 39.37 : 1.0;
        document.m_Options.m_Millimeter = 0;
        *output = TextOutput{};
        document.m_Options.m_RecomputeSketch = 1;
        document.OutputMeshCutSketch();
        const QStringList& texts = output->texts;
        SCOPED_TRACE(texts.join('|').toStdString());
        // The list-mesh table follows the sketch and its gross steel table, which print the sizes too.
        const qsizetype table = texts.indexOf(QRegularExpression("L I S T.*"));
        ASSERT_GE(table, 0);
        const qsizetype length = texts.indexOf(QString::fromLatin1(c.length), table);
        ASSERT_GE(length, 0);
        const double column = output->positions[std::size_t(length)].x();
        // The row's numbers stand right-aligned in their column, the head's units centred in it.
        const auto overTheSizes = [&](qsizetype t) {
            const double x = output->positions[std::size_t(t)].x();
            return x < column && x > column - 100;
        };
        for (qsizetype t = table; t < texts.size(); ++t)
            EXPECT_FALSE(texts[t] == QLatin1String("mm") && overTheSizes(t)) << "mm over the mesh sizes";
        const qsizetype unit = texts.indexOf(QString::fromLatin1(c.unit), table);
        ASSERT_GE(unit, 0);
        EXPECT_TRUE(overTheSizes(unit));
    }
}

TEST_F(MeshSketch, AGradeWithoutListMeshesHasNoListMeshTable) {
    draw(
        QStringLiteral("M A 1 Q188A 2.30 6.00\n"
                       "M L 2 LM1 2.00 5.00 'BST 500 MB' 4.5\nLILR 0 12 150 8 8 2 2 25 25\n"));
    EXPECT_EQ(output->texts.filter(QRegularExpression("^L I S T")).size(), 1);
    EXPECT_EQ(koltDxf().g_DxfBlockKind, DxfBlockKind::meshSketch);
    const int before = output->pictures;
    document.OutputListMeshTable(0);
    EXPECT_EQ(output->pictures, before);
    EXPECT_EQ(koltDxf().g_DxfBlockKind, DxfBlockKind::meshSketch);
}

// Forty meshes of one piece each, all of other widths, fill several pages; a bending list drawn before (as in a
// rebuilt report, or the drawing written after the report) leaves the continued pages their own heading.
TEST_F(MeshSketch, AContinuedPageRepeatsTheSketchHeadingAlsoAfterABendingList) {
    QString list = "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n";
    for (int piece = 0; piece < 40; ++piece)
        list += QString("M S%1 1 Q188A %2 6.00\n").arg(piece).arg(2.30 - 0.01 * piece, 0, 'f', 2);
    ASSERT_TRUE(readList(list)) << dialogs.messages.join('|').toStdString();
    document.ReadListLayouts();
    document.SortMeshTypes();
    for (const bool afterBendingList : {false, true}) {
        SCOPED_TRACE(afterBendingList);
        if (afterBendingList) {
            document.m_Options.m_Biegeliste = 1;
            document.OutputBendingList();
        }
        *output = TextOutput{};
        document.m_Options.m_RecomputeSketch = 1;
        document.OutputMeshCutSketch();
        const QStringList headings = output->texts.filter(QRegularExpression("^M E S H"));
        EXPECT_GE(headings.size(), 3) << output->texts.join('|').toStdString();
        EXPECT_TRUE(output->texts.filter(QRegularExpression("^B E N D")).isEmpty());
        EXPECT_EQ(headings.size(), output->pictures - 1);  // each sketch page, and the gross table's
    }
}

TEST_F(MeshSketch, GoesIntoTheDrawingAsBlocksOnTheSketchLayers) {
    ASSERT_TRUE(readList(QStringLiteral("M A 6 Q188A 2.30 3.00\nM B 1 Q188A 2.30 3.00 'BST 500 MB'\n")));
    document.SortMeshTypes();
    document.m_Options.m_Schneideskizze = 1;
    document.m_Options.m_RecomputeSketch = 1;
    document.m_SteelListBaseName = "meshes";
    document.ExportDxf();
    QFile file(folder.filePath("meshes.dxf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> split = file.readAll().split('\n');
    const std::vector<DxfGroup> groups = dxfGroups(std::vector<QByteArray>(split.begin(), split.end()));
    QStringList blocks;
    for (const DxfEntity& block : entitiesOf(groups, "BLOCK"))
        blocks << block.value(2);
    EXPECT_TRUE(blocks.contains("MATTENSKIZZE1")) << blocks.join(' ').toStdString();
    EXPECT_TRUE(blocks.contains("MATTENSKIZZE2")) << blocks.join(' ').toStdString();
    QStringList marks;
    for (const DxfEntity& text : entitiesOf(groups, "TEXT"))
        if (text.value(8) == "T__KOLT_Mattenposition")
            marks << text.value(1);
    EXPECT_EQ(marks, (QStringList{"A", "A", "B"}));
    int outlines = 0;
    for (const DxfEntity& line : entitiesOf(groups, "LINE"))
        outlines += line.value(8) == "T__KOLT_Mattenumriss";
    EXPECT_EQ(outlines, 8);  // two standard meshes, four sides each
    EXPECT_EQ(koltDxf().g_DxfMode, 0);
}

TEST_F(MeshSketch, TheTracedCuttingDrawsItsListsUnderItsOwnTitle) {
    ASSERT_TRUE(readList(QStringLiteral("M A 3 Q188A 2.30 3.00\n")));
    document.SortMeshTypes();
    document.m_Options.m_MattenBruttoGewicht = 3;
    const QString title = document.m_aMeshCutTexts.at(0);
    setKoltTestMode(2);
    document.createMattenSkizze();
    setKoltTestMode(0);
    EXPECT_FALSE(output->texts.filter(QRegularExpression("^Abschnitt")).isEmpty())
        << output->texts.join('|').toStdString();
    EXPECT_TRUE(output->texts.filter("Total weight gross").isEmpty());
    EXPECT_EQ(document.m_aMeshCutTexts.at(0), title);
    EXPECT_EQ(document.m_Options.m_MattenBruttoGewicht, 3);
    EXPECT_EQ(document.m_MattenB.size(), 7u);  // the list itself, kept: two meshes of two and of one piece
}

}  // namespace
