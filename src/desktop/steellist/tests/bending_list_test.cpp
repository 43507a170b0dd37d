#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <map>

#include "bending/shape_labels.h"
#include "dxf_reading.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "print_fixture.h"
#include "text_output.h"

namespace {

BIEGEFORM shapeOf(int number, std::initializer_list<float> values) {
    BIEGEFORM shape;
    shape.shapeNumber = number;
    shape.code = QString::number(number);
    std::size_t i = 0;
    for (float value : values) {
        shape.values[i] = value;
        shape.flags[i++] = 0;
    }
    return shape;
}

class BendingList : public PictureListTest {
  protected:
    /// Reads `body` after `head` and switches the bending list of bars on, with pictures.
    void prepare(const QString& body, const char* head = currentList) {
        ASSERT_TRUE(readList(body, head)) << dialogs.messages.join('|').toStdString();
        document.ReadListLayouts();
        document.m_Options.m_Biegeliste = 1;
        document.m_Options.m_BendingshapeStab = 1;
    }

    /// Draws the bending list of `body` (read after `head`) alone, with coordinate tables: the positions, shapes,
    /// grades and coordinates of the list read before are dropped first.
    void drawAlone(const QString& body, const char* head = currentList) {
        document.m_BarPositions.clear();
        document.m_Shapes.clear();
        document.m_SteelGrades.clear();
        document.m_Sections.clear();
        prepare(body, head);
        document.m_Options.m_FormX1dxdyStab = 1;
        output->texts.clear();
        output->positions.clear();
        document.OutputBendingList();
    }

    /// Draws the list with the first bar's shape replaced by `shape`.
    void drawWith(const BIEGEFORM& shape) {
        document.m_Shapes[0] = shape;
        output->texts.clear();
        output->positions.clear();
        document.OutputBendingList();
    }

    /// The texts drawn right-aligned in the column of `kind`, as the row cells are.
    QStringList cellsOf(int kind) const {
        const BendingListState& state = document.m_BendingList;
        const int k = state.columnOf[std::size_t(kind)];
        const double x = state.x(k) - koltPage().g_CharHeight / 2;
        QStringList cells;
        for (std::size_t i = 0; i < output->positions.size(); ++i)
            if (output->positions[i].x() == x && !output->texts[int(i)].isEmpty())
                cells << output->texts[int(i)];
        return cells;
    }
    /// Where `text` was drawn first.
    QPointF placeOf(const QString& text) const {
        const int at = int(output->texts.indexOf(text));
        return at < 0 ? QPointF(-1, -1) : output->positions[std::size_t(at)];
    }

    /// The cells of the first coordinate table under `captions`, a row for each line, from the top; a row ends
    /// at its last cell.
    std::vector<QStringList> coordinateTable(const QStringList& captions) const {
        const int head = int(output->texts.indexOf(captions.front()));
        if (head < 0)
            return {};
        std::vector<double> columns;  // the x of each caption, where the cells below it stand
        for (const QString& caption : captions)
            columns.push_back(placeOf(caption).x());
        std::map<double, QStringList> rows;
        for (std::size_t at = std::size_t(head) + captions.size(); at < output->positions.size(); ++at) {
            if (output->texts[int(at)] == captions.front())
                break;  // the table of the next form
            const QPointF place = output->positions[at];
            const auto column = std::find(columns.begin(), columns.end(), place.x());
            if (column == columns.end())
                continue;
            QStringList& row = rows[-place.y()];
            while (row.size() <= column - columns.begin())
                row << QString();
            row[column - columns.begin()] = output->texts[int(at)];
        }
        std::vector<QStringList> table;
        for (const auto& row : rows)
            table.push_back(row.second);
        return table;
    }

    /// Fails for every vertical line drawn through the text at `at` (of the title's size), as it is printed.
    void expectNoLineThrough(int at) const {
        const PageGeometry& page = koltPage();
        const QPointF start = output->positions[std::size_t(at)];
        const double end = start.x() + double(output->texts[at].size()) * page.g_LineUnit;
        const double top = start.y(), bottom = start.y() - page.g_LineHeight;
        for (const std::vector<QPointF>& line : output->polylines)
            for (std::size_t i = 1; i < line.size(); ++i) {
                const QPointF a = line[i - 1], b = line[i];
                if (a.x() != b.x() || a.x() <= start.x() || a.x() >= end)
                    continue;
                EXPECT_FALSE(std::min(a.y(), b.y()) < bottom && std::max(a.y(), b.y()) > top)
                    << "a line at x " << a.x() << " from y " << a.y() << " to " << b.y() << " crosses "
                    << output->texts[at].toStdString();
            }
    }

    /// A text drawn in a table under a row, with the stretch it covers as it is printed.
    struct Cell {
        QString text;
        double left, right, y;
    };
    /// The cells of the table whose first caption was drawn at `head`, each line of it (captions, then `rows`
    /// rows) by its distance from the page top. The first cell of a line begins at its column's left edge, the
    /// others end at their right edges.
    std::map<double, std::vector<Cell>> tableLines(int head, int rows) const {
        const PageGeometry& page = koltPage();
        const double top = output->positions[std::size_t(head)].y();
        std::map<double, std::vector<Cell>> lines;
        for (std::size_t at = std::size_t(head); at < output->positions.size(); ++at) {
            const QPointF place = output->positions[at];
            const QString text = output->texts[int(at)];
            if (place.y() > top || place.y() < top - (rows + 0.5) * page.g_CharHeight || text.trimmed().isEmpty())
                continue;
            const double width = double(text.trimmed().size()) * printedCharWidth(page);
            std::vector<Cell>& line = lines[-place.y()];
            const bool left = line.empty();
            line.push_back({text, left ? place.x() : place.x() - width, left ? place.x() + width : place.x(), place.y()});
        }
        return lines;
    }
    /// Fails for two cells of a line less than a character apart, and for every vertical line through a cell.
    void expectApartAndUnstruck(std::map<double, std::vector<Cell>> lines) const {
        const PageGeometry& page = koltPage();
        for (auto& [y, cells] : lines) {
            std::ranges::sort(cells, {}, &Cell::left);
            for (std::size_t i = 1; i < cells.size(); ++i)
                EXPECT_GE(cells[i].left - cells[i - 1].right, printedCharWidth(page) - 0.5)
                    << cells[i - 1].text.toStdString() << " and " << cells[i].text.toStdString() << " touch";
            for (const Cell& cell : cells)
                for (const std::vector<QPointF>& line : output->polylines)
                    for (std::size_t i = 1; i < line.size(); ++i) {
                        const QPointF a = line[i - 1], b = line[i];
                        if (a.x() != b.x() || a.x() <= cell.left || a.x() >= cell.right)
                            continue;
                        EXPECT_FALSE(std::min(a.y(), b.y()) < cell.y - page.g_CharHeight && std::max(a.y(), b.y()) > cell.y)
                            << "a line at x " << a.x() << " strikes " << cell.text.toStdString();
                    }
        }
    }

    QStringList textsMatching(const QString& pattern) const {
        return output->texts.filter(QRegularExpression(pattern));
    }

};

const QString oneBar = QStringLiteral("P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n");

void expectNoCrossing(const std::vector<kolt::GEOMBEM>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(kolt::labelsCross(labels[i], labels[j]))
                << labels[i].text.toStdString() << " crosses " << labels[j].text.toStdString();
}

TEST_F(BendingList, NoTwoLabelsOfAnyShapeCross) {
    prepare(oneBar);
    for (int number = 1; number <= 33; ++number) {
        for (int hook = 0; hook <= 4; ++hook) {
            for (int side = 1; side <= 2; ++side) {
                SCOPED_TRACE(QString("shape %1 hook %2 side %3").arg(number).arg(hook).arg(side).toStdString());
                BIEGEFORM shape = shapeOf(number, {1.0f, 0.6f, 0.8f, 0.5f, 0.4f, 0.3f, 0.2f});
                shape.startHookType = shape.endHookType = hook;
                shape.startHookSide = shape.endHookSide = hook ? side : 0;
                shape.startHookLength = shape.endHookLength = hook ? 0.15f : 0.0f;
                drawWith(shape);
                const auto& labels = document.m_ShapeLabels.labels();
                // The helices and the round stirrup give their values in a note beside the picture.
                if (number != 30 && number != 31 && number != 33) {
                    EXPECT_FALSE(labels.empty());
                }
                expectNoCrossing(labels);
            }
        }
    }
}

TEST_F(BendingList, AFreeFormOfManyPointsIsDrawnWithEveryLabel) {
    prepare(oneBar);
    document.m_Options.m_XEisenLaengeWinkel = 1;
    document.m_Sections.clear();
    for (int k = 0; k < 120; ++k) {
        XABSCHN point;
        point.x = 0.3f * float(k / 2);
        point.y = k % 2 ? 0.4f : 0.0f;
        document.m_Sections.push_back(point);
    }
    BIEGEFORM shape = shapeOf(34, {0.0f, 120.0f});
    shape.freeForm = 1;
    drawWith(shape);
    const auto& labels = document.m_ShapeLabels.labels();
    // 119 legs and 118 bend angles, more than the old table of 100 held.
    EXPECT_GE(labels.size(), 119u + 118u);
    expectNoCrossing(labels);
    EXPECT_EQ(textsMatching("^50$").size(), 119 - 59);  // the rising and falling legs of 0.5 m
    EXPECT_FALSE(output->texts.filter("Total weight").isEmpty());
}

TEST_F(BendingList, TheTableHeadNamesTheGradeAndTheRowShowsThePositionsValues) {
    prepare(oneBar);
    document.OutputBendingList();
    const QStringList& texts = output->texts;
    EXPECT_EQ(texts.first(), "B E N D I N G  S C H E D U L E  Steelgrade: BST 500 SA");
    // Mark, count, diameter, length, shape code, total length and weight; the values in the dimension columns.
    for (const char* cell : {"1", "4", "  12", "3.00", "A3", "12.00", "50", "2.00"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(cell))) << cell << ": " << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("10.656")) << texts.join('|').toStdString();  // 12 m of d12 at 0.888 kg/m
}

// The settings take column numbers below none; each such column is to stand first, not take the head record's
// place and go missing.
TEST_F(BendingList, AColumnNumberedBelowNoneStandsFirst) {
    prepare(oneBar);
    std::vector<SPALTE>& columns = document.m_Layouts[int(LayoutTable::barList)].columns;
    ASSERT_GT(columns.size(), 3u);
    for (std::size_t at = 1; at + 2 < columns.size(); ++at)
        if (columns[at].m_Nummer > 0)
            columns[at].m_Nummer = -columns[at].m_Nummer;  // the order turned round
    document.OutputBendingList();
    const QStringList& texts = output->texts;
    for (const char* cell : {"1", "4", "  12", "3.00", "A3", "12.00", "10.656"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(cell))) << cell << ": " << texts.join('|').toStdString();
}

TEST_F(BendingList, TheMandrelCellShowsTheFactorOrWhatTheBarsDiameterAsks) {
    const struct {
        float mandrel, extra;
        int option;
        float diameter;
        int shape, startHook;
        const char* shown;  ///< nullptr: no cell
    } cases[] = {{0, 0, 1, 16, 7, 0, "4"},       {0, 0, 1, 20, 7, 0, "7"},     {0, 0, 1, 16, 1, 0, "0"},
                 {0, 0, 1, 25, 1, 1, "7"},       {4.5f, 0, 1, 12, 7, 0, "4.5"}, {0, 5, 1, 12, 7, 0, "5"},
                 {6, 4, 0, 12, 7, 0, "6"},       {5, 5, 0, 12, 7, 0, nullptr}, {5, 0, 0, 12, 7, 0, nullptr}};
    prepare(oneBar);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mandrel << " " << c.extra << " " << c.option << " d" << c.diameter);
        document.m_Options.m_BiegeRollenDurchmesser = c.option;
        document.m_BarPositions[0].diameter = c.diameter;
        BIEGEFORM shape = shapeOf(c.shape, {0.5f, 2.0f, 0.5f});
        shape.mandrel = c.mandrel;
        shape.extra1 = c.extra;
        shape.startHookType = c.startHook;
        shape.startHookSide = c.startHook;
        drawWith(shape);
        EXPECT_EQ(cellsOf(BendingColumn::mandrel), c.shown ? QStringList{c.shown} : QStringList{});
    }
}

TEST_F(BendingList, AGradeWithAdditionsAndSeveralPlansShowTheirTitleAndTotals) {
    prepare(oneBar);
    for (MATERIAL_TYP& grade : document.m_SteelGrades) grade.name += "@V";
    for (SM_POS& position : document.m_BarPositions) position.gradeText += "@V";
    document.m_PlanMultiplier = 3;
    document.OutputBendingList();
    const QStringList& texts = output->texts;
    EXPECT_EQ(texts.first(), "B E N D I N G  S C H E D U L E  Steelgrade: BST 500 SA with additions   Number   3");
    const int number = int(texts.lastIndexOf("Number"));
    ASSERT_GE(number, 0) << texts.join('|').toStdString();
    EXPECT_EQ(texts.mid(number - 2), (QStringList{"Total weight (kg)", "10.656", "Number", "   3",
                                                  "Total weight (kg)", "       31.968"}));
}

TEST_F(BendingList, GraduatedLengthsSpreadOverBlocksOnlyWhenEachGetsMoreThanFourRows) {
    for (const int rows : {10, 9}) {
        SCOPED_TRACE(rows);
        QString list = "P W1 30 12 3.00\nBGFM C1 - - 1 2 3\nVAX 2\n";
        for (int row = 1; row <= rows; ++row) list += QString("VAXL 3 %1 %2\n").arg(3 + 0.1 * row).arg(2 + 0.1 * row);
        prepare(list);
        document.m_Options.m_VariableAnzahlSpalten = 3;
        output->texts.clear();
        output->positions.clear();
        document.OutputBendingList();
        const QPointF first = placeOf("1"), sixth = placeOf("6");
        if (rows == 10) {
            EXPECT_EQ(sixth.y(), first.y());
            EXPECT_GT(sixth.x(), first.x());
        } else {
            EXPECT_EQ(sixth.x(), first.x());
            EXPECT_LT(sixth.y(), first.y());
        }
        document.m_BarPositions.clear();
        document.m_Shapes.clear();
        document.m_Variants.clear();
    }
}

// 200 graduated rows in one block run over pages: each row once and in order, above the page bottom, and every
// continued page repeats the position's mark and the captions.
TEST_F(BendingList, GraduatedLengthsGoOnOverPagesUnderTheirMarkAndCaptions) {
    QString list = "P W1 600 12 3.00\nBGFM C1 - - 1 2 3\nVAX 2\n";
    for (int row = 1; row <= 200; ++row) list += QString("VAXA 3 R%1 3.5 2.5\n").arg(row);
    prepare(list);
    document.m_Options.m_VariableAnzahlSpalten = 1;
    output->texts.clear();
    output->positions.clear();
    document.OutputBendingList();
    const QStringList rows = textsMatching("^R[0-9]+$");
    ASSERT_EQ(rows.size(), 200) << output->texts.join('|').toStdString();
    for (int row = 0; row < rows.size(); ++row) EXPECT_EQ(rows[row], QString("R%1").arg(row + 1));
    for (std::size_t t = 0; t < output->positions.size(); ++t)
        EXPECT_GE(output->positions[t].y(), koltPage().g_PageBottom) << output->texts[int(t)].toStdString();
    const int pages = output->pictures;
    ASSERT_GE(pages, 3);
    EXPECT_EQ(textsMatching("^   -b-$").size(), pages);
    EXPECT_EQ(output->texts.count("W1"), pages);
}

// Segment b is graduated with a radius, c without. Whichever rows give b a radius, every value stands in its
// own column: c under c, each radius under the radius caption, and no value is lost past the last column.
TEST_F(BendingList, GraduatedValuesKeepTheirColumnsWhateverRadiiTheRowsGive) {
    const struct {
        const char* name;
        float firstRadius, secondRadius;
    } cases[] = {{"radius in the first row only", 0.25f, 0}, {"radius in a later row only", 0, 0.35f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(QString("P W1 6 12 3.00\nBGFM C1 - - 1 2 3\nVAX 2 r 3\nVAXL 3 3.1 2.1 %1 1.1\nVAXL 3 3.2 2.2 %2 1.2\n")
                    .arg(c.firstRadius)
                    .arg(c.secondRadius));
        output->texts.clear();
        output->positions.clear();
        document.OutputBendingList();
        const QStringList captions = textsMatching("^   -(c|r2)-$");
        EXPECT_EQ(captions, (QStringList{"   -r2-", "   -c-"})) << output->texts.join('|').toStdString();
        const QPointF radiusCaption = placeOf("   -r2-"), cCaption = placeOf("   -c-");
        EXPECT_EQ(placeOf("1.10").x(), cCaption.x()) << output->texts.join('|').toStdString();
        EXPECT_EQ(placeOf("1.20").x(), cCaption.x());
        const QString radius = textsMatching("^ *0\\.[23]5$").value(0);
        EXPECT_EQ(placeOf(radius).x(), radiusCaption.x()) << radius.toStdString();
        document.m_BarPositions.clear();
        document.m_Shapes.clear();
        document.m_Variants.clear();
    }
}

// Three straights and a quarter circle: legs of 1.00, 0.50 and 1.00 m with bends of 90 and -90 degrees and none
// into the arc, then an arc from (2, 0.5) to (2.5, 1.0) turning 90 degrees (bulge tan 22.5 degrees). Its chord
// is 0.5 * sqrt 2 = 0.71, so r = chord / (2 sin 45) = 0.50, the arc 0.5 * pi / 2 = 0.79 and the rise
// (1 - cos 45) * 0.5 = 0.15. Each row shows what ends at its point; the start ends nothing and has no row.
const QString threeStraightsAndAnArc = QStringLiteral(
    "P 1 2 12 3.285 '' 'BST 500 SA'\nBGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 1 0.5 0\nBGKO 2 0.5 0.41421356\n"
    "BGKO 2.5 1.0 0\n");
const QStringList coordinateCaptions = {"Nr.", "dx", "dy", "dz", "l", ">°", "r", "chord", "from", "Angle"};
const QStringList coordinateRows[] = {
    {"1", "1.00", "0.00", "0.00", "1.00", "90"},
    {"2", "0.00", "0.50", "0.00", "0.50", "-90"},
    {"3", "1.00", "0.00", "0.00", "1.00", "0"},
    {"4", "0.50", "0.50", "0.00", "0.79", "", "0.50", "0.71", "0.15", "90"},
};

TEST_F(BendingList, EachRowOfTheCoordinatesShowsTheSegmentEndingAtItsPoint) {
    prepare(threeStraightsAndAnArc);
    document.m_Options.m_FormX1dxdyStab = 1;
    document.OutputBendingList();
    EXPECT_EQ(coordinateTable(coordinateCaptions), std::vector(std::begin(coordinateRows), std::end(coordinateRows)));

    // The DXF drawing writes the same texts in the same order.
    document.m_SteelListBaseName = "free";
    document.ExportDxf();
    QFile dxf(folder.filePath("free.dxf"));
    ASSERT_TRUE(dxf.open(QIODevice::ReadOnly));
    std::vector<QByteArray> lines;
    for (const QByteArray& line : dxf.readAll().split('\n'))
        lines.push_back(line);
    QStringList texts;
    for (const DxfEntity& text : entitiesOf(dxfGroups(lines), "TEXT"))
        texts << text.value(1);
    QStringList expected = coordinateCaptions;
    for (const QStringList& cells : coordinateRows)
        for (const QString& cell : cells)
            if (!cell.isEmpty())
                expected << cell;
    EXPECT_TRUE(texts.join('|').contains(expected.join('|'))) << texts.join('|').toStdString();
}

// A free form is laid along its longest leg (the first of equal ones) when its ends lie close, and its table
// gives the offsets of the bar as it is drawn: turned as a whole, the bar keeps every length and bend. The form
// above run backwards, each coordinate negated, is laid turned by 180 degrees and prints the rows above. Legs of
// 1.00, 0.30 and 1.00 m going down, right and down, from (0, 0) over (0, -1) and (0.3, -1) to (0.3, -2), are laid
// along the first leg, turned by 90 degrees: 1.00 to the right, 0.30 up, 1.00 to the right, bent by 90 and -90.
TEST_F(BendingList, TheCoordinatesOfAFreeFormAreTheOffsetsOfItsPicture) {
    const struct {
        const char* name;
        QString coordinates;
        QStringList captions;
        std::vector<QStringList> rows;
    } cases[] = {
        {"backwards", "BGKO 0 0 0\nBGKO -1 0 0\nBGKO -1 -0.5 0\nBGKO -2 -0.5 0.41421356\nBGKO -2.5 -1.0 0\n",
         coordinateCaptions, std::vector(std::begin(coordinateRows), std::end(coordinateRows))},
        {"down",
         "BGKO 0 0 0\nBGKO 0 -1 0\nBGKO 0.3 -1 0\nBGKO 0.3 -2 0\n",
         {"Nr.", "dx", "dy", "dz", "l", ">°"},
         {{"1", "1.00", "0.00", "0.00", "1.00", "90"},
          {"2", "0.00", "0.30", "0.00", "0.30", "-90"},
          {"3", "1.00", "0.00", "0.00", "1.00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawAlone("P 1 2 12 3.285 '' 'BST 500 SA'\nBGFM X1 - -\n" + c.coordinates);
        EXPECT_EQ(coordinateTable(c.captions), c.rows);
    }
}

// A form from coordinates whose last leg also drops 0.40 m: from (-1, -0.3, 0) to (-2, -0.3, -0.4) the leg is
// sqrt(1 + 0.16) = 1.08 m long, not the 1.00 m it covers in plan, in its table as in its record for the bending
// shop. Its table gives the coordinates as the list does.
TEST_F(BendingList, ALegOfAFormFromCoordinatesIsAsLongAsItRunsInSpace) {
    document.m_Options.m_BewehrungsdatenBVBS = 1;
    document.m_aBvbsLines.clear();
    drawAlone(
        "P 1 2 12 2.5 '' 'BST 500 SA'\nBGFM X3 - -\nBGKO 0 0 0 0\nBGKO -1 0 0 0\nBGKO -1 -0.3 0 0\n"
        "BGKO -2 -0.3 0 -0.4\n");
    const std::vector<QStringList> rows = {{"1", "0.00", "0.00", "0.00"},
                                           {"1", "-1.00", "0.00", "0.00", "1.00", "90"},
                                           {"2", "-1.00", "-0.30", "0.00", "0.30", "-90"},
                                           {"3", "-2.00", "-0.30", "-0.40", "1.08"}};
    EXPECT_EQ(coordinateTable({"Nr.", "dx", "dy", "dz", "l", ">°"}), rows);
    ASSERT_EQ(document.m_aBvbsLines.size(), 1u);
    EXPECT_TRUE(document.m_aBvbsLines[0].contains("@l1077@")) << document.m_aBvbsLines[0].toStdString();
}

// The form above turned by 30 degrees: the straight into the arc bends by nothing, which computed comes out a
// hair below zero. The coordinate table and the picture print it as 0, without a sign, with any decimals.
TEST_F(BendingList, ABendOfNothingPrintsAsZeroWithoutASign) {
    prepare(QStringLiteral("P 1 2 12 3.285 '' 'BST 500 SA'\nBGFM X1 - -\nBGKO 0 0 0\nBGKO 0.866025404 0.5 0\n"
                           "BGKO 0.616025404 0.933012702 0\nBGKO 1.48205081 1.4330127 0.41421356\n"
                           "BGKO 1.66506351 2.1160254 0\n"));
    document.m_Options.m_FormX1dxdyStab = 1;
    document.m_Options.m_XEisenLaengeWinkel = 1;
    for (const int decimals : {0, 2}) {
        SCOPED_TRACE(decimals);
        document.m_AngleDecimals = decimals;
        output->texts.clear();
        document.OutputBendingList();
        const QString zero = decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.00");
        const QString texts = output->texts.join('|');
        EXPECT_TRUE(output->texts.contains(zero)) << texts.toStdString();
        EXPECT_TRUE(output->texts.contains(zero + QChar(0x00B0))) << texts.toStdString();
        EXPECT_TRUE(textsMatching("^-0(\\.0*)?°?$").isEmpty()) << texts.toStdString();
    }
}

/// A free form of legs 1.00, 0.50 and 1.00 m with hooks of 0.20 m as `hooks` gives them.
QString hookedForm(const QString& hooks) {
    return QString("KLT-FILE-FORMAT 33.1-1\nP 1 2 12 2.9 '' 'BST 500 SA'\nBGFM X1 %1 - 1 0.5 1 0 0 0.2 0.2\n"
                   "BGKO 0 0 0\nBGKO 1 0 0\nBGKO 1 0.5 0\nBGKO 2 0.5 0\n")
        .arg(hooks);
}

const QStringList hookCaptions = {"Nr.", "dx", "dy", "dz", "l", ">°"};

/// The rows of a coordinate table of a form of `legs` with the rows of a hook at its start before them and, when
/// `endHook` is not empty, the bend into an end hook on the last leg and the hook's row after it.
std::vector<QStringList> hookedRows(std::vector<QStringList> startHook, const std::vector<QStringList>& legs,
                                    const QStringList& endHook) {
    std::vector<QStringList> rows = std::move(startHook);
    rows.insert(rows.end(), legs.begin(), legs.end());
    if (!endHook.isEmpty()) {
        rows.back() << "90";
        rows.push_back(endHook);
    }
    return rows;
}

// The form above with hooks of the two-leg kind at either end or both. Each leg of such a hook shows the hook
// length, but the two together are that length (a leg of two thirds and one of a third, as its bending record
// folds one leg of it back): the table gives the hook once, as 0.20, on the row of its outer leg and leaves its
// inner leg's row empty; the legs of the form keep their own lengths. The hook rows have no number.
TEST_F(BendingList, ATwoLegHookStandsOnceInTheCoordinatesAndTheLegsKeepTheirLengths) {
    const QStringList start[] = {{"", "", "", "", "0.20", "90"}, {"", "", "", "", "", "90"}};
    const QStringList legs[] = {{"1", "1.00", "0.00", "0.00", "1.00", "90"},
                                {"2", "0.00", "0.50", "0.00", "0.50", "-90"},
                                {"3", "1.00", "0.00", "0.00", "1.00"}};
    const QStringList end = {"", "", "", "", "0.20"};
    const struct {
        const char* hooks;
        bool atStart, atEnd;
    } cases[] = {{"SLSL", true, true}, {"SL--", true, false}, {"--SL", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hooks);
        drawAlone(hookedForm(c.hooks));
        EXPECT_EQ(coordinateTable(hookCaptions),
                  hookedRows(c.atStart ? std::vector(std::begin(start), std::end(start)) : std::vector<QStringList>{},
                             {std::begin(legs), std::end(legs)}, c.atEnd ? end : QStringList{}));
    }
}

// A list without a format version, as a batch reads it, gives no hook lengths: the reader works out hooks of
// 0.20 m from the bar's length and its legs of 1.00, 0.50 and 1.00 m, each given with the coordinate it leaves.
// Its form keeps every coordinate, hooked or not: a hook at the start makes a leg down to the first point, which
// turns by 90 degrees into the first leg, and the legs keep their lengths and bends. The same form with the
// hook's own coordinate before its first one, the lengths given for the bar's legs only, drops that coordinate
// and gives each length to the leg it belongs to, whether or not the end's hook has a coordinate of its own.
TEST_F(BendingList, AHookedFormOfAListWithoutAFormatVersionKeepsEveryCoordinateOfItsBar) {
    QVX_KoltGlobals::instance()->batchFlag = 1;
    const QStringList bar[] = {{"1", "1.00", "0.00", "0.00", "1.00", "90"},
                               {"2", "0.00", "0.50", "0.00", "0.50", "-90"},
                               {"3", "1.00", "0.00", "0.00", "1.00"}};
    const QStringList startHook = {"", "", "", "", "0.20", "90"}, endHook = {"", "", "", "", "0.20"};
    const struct {
        const char* name;
        const char* hooks;
        const char* startCoordinate;
        const char* endCoordinate;
        bool atStart, atEnd;
    } cases[] = {{"no hook", "-", "", "", false, false},
                 {"a hook at the start", "L", "", "", true, false},
                 {"a hook at the end", "--LL", "", "", false, true},
                 {"hooks at both ends", "LLLL", "", "", true, true},
                 {"hooks with their own coordinates", "LLLL", "BGKO 0 0.2 0\n", "BGKO 2 0.7 0\n", true, true},
                 {"hooks, the start's with its own coordinate", "LLLL", "BGKO 0 0.2 0\n", "", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawAlone(QString("P 1 2 12 %1 '' 'BST 500 SA'\nBGFM X1 %2 - 1 0.5 1\n%3BGKO 0 0 0\nBGKO 1 0 0\n"
                          "BGKO 1 0.5 0\nBGKO 2 0.5 0\n%4")
                      .arg(2.5 + 0.2 * (int(c.atStart) + int(c.atEnd)))
                      .arg(c.hooks, c.startCoordinate, c.endCoordinate),
                  "PROG KOLT\n");
        ASSERT_FALSE(document.m_VersionSeen);
        EXPECT_EQ(coordinateTable(hookCaptions),
                  hookedRows(c.atStart ? std::vector{startHook} : std::vector<QStringList>{},
                             {std::begin(bar), std::end(bar)}, c.atEnd ? endHook : QStringList{}));
    }
}

// Whatever its hooks, the lengths of the coordinate table add up to the bar: its legs of 2.50 m and a hook of
// 0.20 m at each hooked end, as the bar's bending record has them.
TEST_F(BendingList, TheLengthsOfTheCoordinatesAddUpToTheBarWithItsHooks) {
    const struct {
        const char* hooks;
        int hookedEnds;
    } cases[] = {{"LLLL", 2}, {"LL--", 1}, {"--LL", 1}, {"ULUL", 2}, {"UL--", 1}, {"--UL", 1}, {"SLSL", 2},
                 {"SRSR", 2}, {"SL--", 1}, {"--SL", 1}, {"LLSL", 2}, {"SLLL", 2}, {"2", 2},    {"L", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hooks);
        drawAlone(hookedForm(c.hooks));
        double total = 0;
        for (const QStringList& row : coordinateTable(hookCaptions))
            total += row.value(4).toDouble();
        EXPECT_NEAR(total, 2.5 + 0.2 * c.hookedEnds, 1e-9);
    }
}

// The captions of the tables under a row each stand within their column: the first begins at its column's
// left edge, the others end at their right edges, and none reaches into the column before it.
TEST_F(BendingList, EveryCaptionOfTheTablesUnderARowFitsItsColumn) {
    prepare(threeStraightsAndAnArc + "P W1 6 12 3.00\nBGFM C1 - - 1 2 3\nVAX 2 r 3\nVAXL 3 3.1 2.1 0.25 1.1\n");
    document.m_Options.m_FormX1dxdyStab = 1;
    document.OutputBendingList();
    const double characterWidth = printedCharWidth(koltPage());
    const auto expectApart = [&](int first, int count) {
        double reached = -1e9;
        for (int at = first; at < first + count; ++at) {
            const QString caption = output->texts.value(at);
            SCOPED_TRACE(caption.toStdString());
            const double x = output->positions[std::size_t(at)].x();
            const double length = double(caption.trimmed().size()) * characterWidth;
            EXPECT_GE(at == first ? x : x - length, reached);
            reached = at == first ? x + length : x;
        }
    };
    const int coordinates = int(output->texts.indexOf("Nr."));
    ASSERT_GE(coordinates, 0);
    EXPECT_EQ(output->texts.mid(coordinates, int(coordinateCaptions.size())), coordinateCaptions);
    expectApart(coordinates, int(coordinateCaptions.size()));
    const int segments = int(output->texts.indexOf("   -b-"));
    ASSERT_GE(segments, 3);
    EXPECT_EQ(output->texts.mid(segments - 3, 6),
              (QStringList{"Pos.", "No.", "Length", "   -b-", "   -r2-", "   -c-"}));
    expectApart(segments - 3, 6);
}

// The captions of the bending lists of bars and of meshes each stand within their column with a blank to spare,
// and the table keeps the width its layout gives it: what a narrow column needs comes off the picture column.
TEST_F(BendingList, EveryCaptionOfTheBendingListFitsItsColumn) {
    prepare(oneBar + "M M1 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\n");
    document.m_Options.m_BendingshapeMatte = 1;
    const struct {
        int list;
        LayoutTable layout;
    } cases[] = {{1, LayoutTable::barList}, {2, LayoutTable::meshList}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const std::vector<SPALTE>& layout = document.m_Layouts[int(c.layout)].columns;
        int width = 0;  // of the border and the columns, without the two factor records behind them
        for (std::size_t k = 0; k + 2 < layout.size(); ++k) width += layout[k].m_Breite;
        document.m_Options.m_Biegeliste = c.list;
        output->texts.clear();
        document.OutputBendingList();
        const BendingListState& state = document.m_BendingList;
        EXPECT_EQ(state.columnsWidth, width);
        for (int k = 1; k <= state.list.last(); ++k) {
            const SPALTE& column = state.list.columns[std::size_t(k)];
            for (int line = 0; column.m_Sichtbar != 0 && line < std::min(column.m_Zeilen, 6); ++line) {
                const QString caption = column.m_Titel[std::size_t(line)];
                if (caption.isEmpty())
                    continue;  // the picture column's line over the dimension columns
                SCOPED_TRACE(caption.toStdString());
                EXPECT_TRUE(output->texts.contains(caption));
                EXPECT_GE(state.x(k) - state.x(k - 1), int(caption.trimmed().size() + 1) * printedCharWidth(koltPage()));
            }
        }
    }
}

// A free form laid along its first leg that then runs down and back: its offsets are negative, the widest values
// of its coordinate table, and its arc columns make the table wider than the picture column, so that it moves
// left over the list's columns. Each value keeps at least a blank to the one beside it, and no column line
// strikes a value or a caption.
TEST_F(BendingList, TheCoordinateTableKeepsItsValuesApartAndNoColumnLineStrikesThem) {
    prepare(
        QStringLiteral("P 1 2 12 3.285 '' 'BST 500 SA'\nBGFM X1 - -\nBGKO 0 0 0\nBGKO 2 0 0\n"
                       "BGKO 2 -0.5 0\nBGKO 1 -0.5 0.41421356\nBGKO 0.5 -1.0 0\n"));
    document.m_Options.m_FormX1dxdyStab = 1;
    document.OutputBendingList();
    const int head = int(output->texts.indexOf("Nr."));
    ASSERT_GE(head, 0);
    const auto lines = tableLines(head, 4);
    ASSERT_EQ(lines.size(), 5u) << "the captions and a line for each point but the first";
    EXPECT_TRUE(output->texts.contains("-1.00") && output->texts.contains("-0.50"))
        << output->texts.join('|').toStdString();
    EXPECT_EQ(lines.begin()->second.size(), 10u) << "the arc columns are shown";
    expectApartAndUnstruck(lines);
}

// Graduated values far apart in size, negative ones among them, with a radius: each value of the table keeps at
// least a blank to the one beside it, and no column line strikes a value or a caption.
TEST_F(BendingList, TheVariableLengthTableKeepsItsValuesApartAndNoColumnLineStrikesThem) {
    prepare("P W1 6 12 13.00\nBGFM C1 - - 1 2 3\nVAX 2 r 3\nVAXL 3 13.1 -12.1 10.25 -11.1\n"
            "VAXL 3 3.2 2.2 0.35 1.2\n");
    document.OutputBendingList();
    const int head = int(output->texts.indexOf("   -b-")) - 3;
    ASSERT_GE(head, 0);
    ASSERT_EQ(output->texts.value(head), "Pos.");
    const auto lines = tableLines(head, 2);
    ASSERT_EQ(lines.size(), 3u) << "the captions and a line for each variant";
    EXPECT_EQ(std::prev(lines.end())->second.size(), 7u) << "name, count, length, b, its radius, c and f";
    expectApartAndUnstruck(lines);
}

// A grade whose bars are all straight has nothing to bend: it printed a table head without rows and a total of
// 0.000, beside the table of the grade that has a bent bar.
TEST_F(BendingList, AGradeWithoutABentBarHasNoTable) {
    prepare("P 1 2 12 3.00 '' 'BST 500 SA'\nBGFM A3 - - 0.5 2.0 0.5\n"
            "P 2 5 16 4.00 '' 'B500B'\nP 3 1 20 6.00 '' 'B500B'\n");
    document.OutputBendingList();
    const QString texts = output->texts.join('|');
    EXPECT_TRUE(texts.contains("Steelgrade: BST 500 SA")) << texts.toStdString();
    EXPECT_FALSE(texts.contains("Steelgrade: B500B")) << texts.toStdString();
    EXPECT_FALSE(texts.contains("0.000")) << texts.toStdString();
}

// A mesh of a shape line without a code is flat, and has no row: a grade whose meshes are all such printed a table
// head without a row and a total of 0.000, beside the table of the grade that has a bent mesh.
TEST_F(BendingList, AMeshGradeWithoutABentMeshHasNoTable) {
    prepare("ECHO BGFM JA\nM M1 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\n"
            "BSTM B500A\nM M2 1 Q257A 2.30 4.50\nBGFM - - -\n");
    document.m_Options.m_Biegeliste = 2;
    document.OutputBendingList();
    const QString texts = output->texts.join('|');
    EXPECT_TRUE(texts.contains("Steelgrade: BST 500 MA")) << texts.toStdString();
    EXPECT_FALSE(texts.contains("Steelgrade: B500A")) << texts.toStdString();
    EXPECT_FALSE(texts.contains("0.000")) << texts.toStdString();
}

// Each bar of coordinates shows its own points, also where the tables come in another order than the list.
TEST_F(BendingList, TheCoordinatesOfEveryBarAreItsOwn) {
    prepare("P 1 2 12 3.00 '' 'BST 500 SA'\nBGFM X3 - -\nBGKO 0 0 0 0\nBGKO 1.11 0 0 0\nBGKO 1.11 0.22 0 0.33\n"
            "P 2 2 12 3.00 '' 'B500B'\nBGFM X3 - -\nBGKO 0 0 0 0\nBGKO 2.44 0 0 0\nBGKO 2.44 0.55 0 0.66\n");
    document.m_Options.m_FormX1dxdyStab = 1;
    document.OutputBendingList();
    const QString texts = output->texts.join('|');
    EXPECT_TRUE(texts.contains("|2|1.11|0.22|0.33|")) << texts.toStdString();
    EXPECT_TRUE(texts.contains("|2|2.44|0.55|0.66|")) << texts.toStdString();
}

// A hook at the start of a form from coordinates is a point of the table that stands for no coordinate: its row
// shows none, and neither the list's first form nor the next one takes a coordinate that is not its own.
TEST_F(BendingList, TheHookRowOfAFormFromCoordinatesShowsNoCoordinate) {
    prepare("KLT-FILE-FORMAT 33.1-1\nP 1 2 12 3.00 '' 'BST 500 SA'\nBGFM X3 L - - - - - - 0.1 0\nBGKO 0 0 0 0\n"
            "BGKO 1.11 0 0 0\nBGKO 1.11 0.22 0 0.33\nP 2 2 12 3.00 '' 'B500B'\nBGFM X3 L - - - - - - 0.1 0\n"
            "BGKO 0 0 0 0\nBGKO 2.44 0 0 0\nBGKO 2.44 0.55 0 0.66\n");
    document.m_Options.m_FormX1dxdyStab = 1;
    document.OutputBendingList();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    const QStringList captions = {"Nr.", "dx", "dy", "dz"};
    const std::vector<QStringList> first = {
        {"1"}, {"2", "0.00", "0.00", "0.00"}, {"1", "1.11", "0.00", "0.00"}, {"2", "1.11", "0.22", "0.33"}};
    EXPECT_EQ(coordinateTable(captions), first);
    const QString texts = output->texts.join('|');
    EXPECT_EQ(texts.count("|1.11|0.22|0.33|"), 1) << texts.toStdString();
    EXPECT_TRUE(texts.contains("|2|2.44|0.55|0.66|")) << texts.toStdString();
}

// The record of a bent bar does not depend on its picture: a hidden picture column, or a norm that draws no
// pictures by default, writes the same bends.
TEST_F(BendingList, EveryBentBarGetsItsRecordWhetherOrNotItsPictureIsDrawn) {
    const struct {
        const char* norm;
        int pictures;
        bool columnShown;
    } cases[] = {{"DIN", 1, true}, {"BS", 0, true}, {"DIN", 1, false}, {"ISO", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.norm << " " << c.pictures << " " << c.columnShown);
        CKoltDoc& doc = document;
        doc.m_BarPositions.clear();
        doc.m_Shapes.clear();
        doc.m_SteelGrades.clear();
        prepare(QString("N4S %1\nPLNR 7\nP 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n").arg(c.norm));
        SM_POS& bar = doc.m_BarPositions.front();
        bar.weightPerMetre = doc.m_BarTypes.at(std::size_t(bar.typeIndex)).m_Gewicht;
        doc.m_Options.m_BendingshapeStab = c.pictures;
        for (SPALTE& column : doc.m_Layouts[int(LayoutTable::barList)].columns)
            if (column.m_Id == BendingColumn::picture)
                column.m_Sichtbar = c.columnShown ? 1 : 0;
        doc.m_Options.m_BewehrungsdatenBVBS = 1;
        doc.m_aBvbsLines.clear();
        doc.OutputBendingList();
        EXPECT_EQ(doc.m_aBvbsLines, std::vector<QByteArray>{
                                        "BF2D@Hr7@p1@l3000@n4@e2.664@d12@gB500A@s48@v@Gl500@w90@l2000@w90@l500@w0@C94@"});
        EXPECT_EQ(doc.m_Options.m_BewehrungsdatenBVBS, 2);
    }
}

// A title longer than its table, as a component text makes it, leaves its box open at the end: no line of the box
// or of the table runs through it. A word longer than a line of the page goes on in the lines under it.
TEST_F(BendingList, ATitleLongerThanItsTableHasNoLineThroughIt) {
    prepare(oneBar);
    for (const int length : {8, 120}) {
        SCOPED_TRACE(length);
        const QString component(length, QLatin1Char('x'));
        document.m_ComponentTexts[0] = component;
        output->texts.clear();
        output->positions.clear();
        output->polylines.clear();
        document.OutputBendingList();
        const auto title = std::find_if(output->texts.begin(), output->texts.end(),
                                        [](const QString& text) { return text.contains("Component: x"); });
        const int at = int(title - output->texts.begin());
        ASSERT_LT(at, output->texts.size()) << output->texts.join('|').toStdString();
        QString printed = title->mid(title->indexOf(u'x'));
        for (int next = at + 1; next < output->texts.size() && output->texts[next].startsWith(u'x'); ++next) {
            printed += output->texts[next];
            expectNoLineThrough(next);
        }
        EXPECT_EQ(printed, component) << output->texts.join('|').toStdString();
        expectNoLineThrough(at);
    }
}

// A title that a component text makes wider than the page is broken between its parts, each line within the
// page, one under the other in a box that holds them all, above the captions; a picture wider than its page
// would be printed turned, too tall for what is left of the page.
TEST_F(BendingList, ATitleWiderThanThePageIsBrokenBetweenItsParts) {
    prepare(oneBar);
    document.m_ComponentTexts[0] = "Decke ueber dem Erdgeschoss, Achsen 1 bis 7, Unterzuege U1 bis U4";
    document.m_PlanMultiplier = 2;
    document.OutputBendingList();
    const PageGeometry& page = koltPage();
    const QStringList expected = {"B E N D I N G  S C H E D U L E  Steelgrade: BST 500 SA",
                                  "Component: " + document.m_ComponentTexts[0], "Number   2"};
    ASSERT_GE(output->texts.size(), 3);
    EXPECT_EQ(output->texts.mid(0, 3), expected);
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_LE(page.g_LineHeight / 2 + output->texts[line].size() * page.g_CharWidth, page.g_UsableWidth);
        EXPECT_EQ(output->positions[std::size_t(line)].y(), output->positions[0].y() - line * page.g_LineHeight);
    }
    EXPECT_LT(placeOf("Pos.").y(), output->positions[2].y() - page.g_LineHeight) << "the captions stand below the box";
    EXPECT_EQ(document.m_BendingList.titleBottom, output->positions[0].y() + page.g_LineHeight / 2 - 4 * page.g_LineHeight);
}

// A component text longer than a line of its own is broken between its words: every line of the title stays
// within the page, and together they give the title's words in their order.
TEST_F(BendingList, AComponentLongerThanALineIsBrokenBetweenItsWords) {
    prepare(oneBar);
    document.m_ComponentTexts[0] = "Decke ueber dem Erdgeschoss und dem Untergeschoss, Achsen 1 bis 17, "
                                   "Bauabschnitt Nord-Ost, zweiter Teil";
    document.OutputBendingList();
    const PageGeometry& page = koltPage();
    QStringList title;
    for (int at = 0; at < output->texts.size() && output->positions[std::size_t(at)].y() > document.m_BendingList.titleBottom;
         ++at) {
        SCOPED_TRACE(output->texts[at].toStdString());
        EXPECT_LE(page.g_LineHeight / 2 + output->texts[at].size() * page.g_CharWidth, page.g_UsableWidth);
        title << output->texts[at];
    }
    EXPECT_GT(title.size(), 2);
    EXPECT_EQ(title.join(' ').simplified(), QStringLiteral("B E N D I N G S C H E D U L E Steelgrade: BST 500 SA "
                                                           "Component: ") + document.m_ComponentTexts[0]);
}

TEST_F(BendingList, StirrupsShowTheirAngleAndHelicesTheRowsOfTheirPitches) {
    prepare(oneBar);
    const std::vector<QString>& bend = document.m_aBendTexts;
    const QString angle = bend[14] + " %1 " + bend[15];
    for (const float closing : {5.0f, 12.0f}) {
        SCOPED_TRACE(closing);
        drawWith(shapeOf(12, {0.3f, 0.5f, closing, 0.1f}));
        EXPECT_TRUE(output->texts.contains(angle.arg(int(closing)))) << output->texts.join('|').toStdString();
        EXPECT_EQ(output->texts.contains(bend[16]), closing <= 10);
    }
    drawWith(shapeOf(31, {0.2f, 3.0f, 0.1f, 0.0f, 0.1f, 0.5f, 0.0f, 0.5f}));
    EXPECT_TRUE(output->texts.contains(bend[8]) && output->texts.contains(bend[10])) << output->texts.join('|').toStdString();
    EXPECT_FALSE(output->texts.contains(bend[9]));
    EXPECT_TRUE(output->texts.contains(bend[12])) << "the round helix gives its diameter";
}

TEST_F(BendingList, AFreeFormShowsPointNumbersOrLengthsAndBendAngles) {
    prepare("P 1 2 12 3.00\nBGFM X1 - - 1.0 1.0\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.0 1.0 0\n");
    for (const int lengths : {0, 1}) {
        SCOPED_TRACE(lengths);
        document.m_Options.m_XEisenLaengeWinkel = lengths;
        output->texts.clear();
        document.OutputBendingList();
        const QStringList& texts = output->texts;
        EXPECT_EQ(texts.contains("-1-") && texts.contains("-2-"), lengths == 0) << texts.join('|').toStdString();
        QStringList labels;
        for (const kolt::GEOMBEM& label : document.m_ShapeLabels.labels()) labels << label.text;
        EXPECT_EQ(labels.contains("1.00"), lengths == 1) << labels.join('|').toStdString();
        EXPECT_EQ(!textsMatching("^-?90°$").isEmpty(), lengths == 1);
    }
}

TEST_F(BendingList, ALegRunningBackwardsReadsUpright) {
    prepare(oneBar);
    // A hook-shaped bar whose last leg runs from right to left: its label turns half round.
    drawWith(shapeOf(7, {0.5f, 2.0f, 0.5f}));
    for (const kolt::GEOMBEM& label : document.m_ShapeLabels.labels()) {
        SCOPED_TRACE(label.text.toStdString());
        EXPECT_FALSE(label.angle > 1.8325958 && label.angle <= 4.7139599);
    }
}

// Legs of a closed stirrup that lie on one another are drawn side by side.
TEST_F(BendingList, OverlappingLegsOfStirrupsAreMovedApart) {
    prepare(oneBar);
    for (const int number : {9, 10, 12, 14}) {
        SCOPED_TRACE(number);
        BIEGEFORM shape = shapeOf(number, {0.3f, 0.5f, 0.3f, 0.5f, 0.3f});
        shape.shapeFlag = 1;
        drawWith(shape);
        const kolt::Outline& outline = document.m_Geometry.outline;
        const auto& v = outline.vertices();
        for (std::size_t i = 1; i < v.size(); ++i) {
            for (std::size_t j = i + 2; j < v.size(); ++j) {
                if (v[i].direction == kolt::notSet || std::abs(v[i].direction - v[j].direction) > 1e-5f)
                    continue;
                const float apart = std::abs(outline.DistanceToOutlineLine(v[i].x, v[i].y, j));
                const float along = outline.OutlinePointDistance(j - 1, j);
                const bool overlapping = std::abs(along - outline.OutlinePointDistance(i, j - 1) -
                                                  outline.OutlinePointDistance(i, j)) < 5;
                EXPECT_FALSE(apart < 4.99f && overlapping) << "edges " << i << " and " << j;
            }
        }
    }
}

TEST_F(BendingList, BentMeshesHaveTheirOwnListAndFlatOnesNoRow) {
    prepare("M M1 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\nM M2 1 Q257A 2.30 4.50\n");
    document.m_Options.m_Biegeliste = 2;
    document.m_Options.m_BendingshapeMatte = 1;
    document.OutputBendingList();
    const QStringList& texts = output->texts;
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.first().startsWith(document.m_aBendTexts[2])) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("M1") && texts.contains("Q188A")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("M2"));
    // The note is broken into lines to fit the picture column.
    EXPECT_EQ(texts.join(u' ').count(document.m_aMeshListTexts[21]), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("27.60")) << "2 meshes of 6.00 by 2.30";
}

// Two bent meshes of 5.25 by 2.15 m are 22.575 m2, a hair below the half in binary: the row showed 22.57 where the
// mesh list, and a hand, round it to 22.58.
TEST_F(BendingList, ABentMeshsAreaRoundsHalfUpAsTheMeshListRoundsIt) {
    prepare("M M1 2 Q188A 2.15 5.25\nBGFM A3 - - 0.5 4.25 0.5\n");
    document.m_Options.m_Biegeliste = 2;
    document.OutputBendingList();
    const QStringList& texts = output->texts;
    EXPECT_TRUE(texts.contains("22.58")) << texts.join('|').toStdString();
}

TEST_F(BendingList, ALongListGoesOnOverPagesWithItsHeadRepeated) {
    QString list;
    for (int mark = 1; mark <= 40; ++mark) list += QString("P W%1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n").arg(mark);
    prepare(list);
    document.OutputBendingList();
    const QStringList& texts = output->texts;
    EXPECT_GT(output->pictures, 2);
    EXPECT_EQ(texts.count("Pos."), output->pictures) << "every page repeats the head";
    for (int mark = 1; mark <= 40; ++mark) EXPECT_EQ(texts.count(QString("W%1").arg(mark)), 1) << mark;
    EXPECT_TRUE(texts.contains("426.240")) << "40 times 10.656 kg";
}

// A variable inclined leg names its variable on one projection and marks the other with dashes.
TEST_F(BendingList, TheProjectionsOfAVariableInclinedLegShowItsLetter) {
    prepare(oneBar);
    for (const int number : {20, 22}) {
        SCOPED_TRACE(number);
        BIEGEFORM shape = shapeOf(number, {1.0f, 0.6f, 0.8f, 0.5f, 0.4f});
        const int variable = number == 20 ? 2 : 3;
        shape.flags[std::size_t(variable)] = 1;
        drawWith(shape);
        QStringList labels;
        for (const kolt::GEOMBEM& label : document.m_ShapeLabels.labels()) labels << label.text;
        EXPECT_TRUE(labels.contains(QString("-%1-").arg(QChar(u'a' + variable)))) << labels.join('|').toStdString();
        EXPECT_TRUE(labels.contains("---")) << labels.join('|').toStdString();
    }
}

// The values of a shape stand in their own dimension columns, the first value in the first.
TEST_F(BendingList, TheShapesValuesStandInTheirDimensionColumns) {
    prepare(oneBar);
    document.m_Options.m_BLZusatzStab = 1;
    document.OutputBendingList();
    const BendingListState& state = document.m_BendingList;
    const int H = koltPage().g_CharHeight;
    const std::vector<QPointF>& at = output->positions;
    const double row = placeOf("A3").y();  // the row's first line
    QStringList values;
    for (int column = 1; column <= 3; ++column) {
        for (std::size_t i = 0; i < at.size(); ++i)
            if (at[i].x() == document.dimensionRight(column) - H / 4 && at[i].y() == row)
                values << output->texts[int(i)];
        EXPECT_GT(state.dimensionLeft[std::size_t(column) + 1], state.dimensionLeft[std::size_t(column)]);
    }
    EXPECT_EQ(values, (QStringList{"0.50", "2.00", "0.50"}));
}

// A straight bar hooked at both ends: its last dimension column shows the two hook lengths, one in each half,
// each within its half with a blank before the line between them, and no line strikes either; the other
// columns keep their values, and hold those of a long bar too, the widest of the list.
TEST_F(BendingList, TheTwoHookLengthsStandApartInTheirDimensionColumn) {
    prepare("N4S ISO\nP 2 6 16 2.90\nBGFM A1 2 - 2.50 0 0 0 0 0.20 0.25\n"
            "P 3 2 16 12.50\nBGFM A3 - - 0.25 12.00 10.25\n");
    document.m_Options.m_BLZusatzStab = 1;
    document.OutputBendingList();
    const double row = placeOf("A1").y();
    std::map<double, std::vector<Cell>> lines;
    for (const QString text : {"2.50", "0.20", "0.25"}) {
        const int at = int(output->texts.indexOf(text));
        ASSERT_GE(at, 0) << text.toStdString() << " in " << output->texts.join('|').toStdString();
        const QPointF place = output->positions[std::size_t(at)];
        EXPECT_EQ(place.y(), row) << text.toStdString();
        const double width = double(text.size()) * printedCharWidth(koltPage());
        const bool left = text == "0.20";  // the start's length begins at the column's left edge
        lines[-row].push_back({text, left ? place.x() : place.x() - width, left ? place.x() + width : place.x(), row});
    }
    const int last = document.m_BendingList.dimensions.last();
    const double middle = (document.m_BendingList.dimensionLeft[std::size_t(last)] + document.dimensionRight(last)) / 2.0;
    EXPECT_LE(lines[-row][1].right + printedCharWidth(koltPage()), middle);
    EXPECT_GE(lines[-row][2].left - printedCharWidth(koltPage()), middle);
    // The values of the long bar in the row below, which its own columns hold whole beside the lines.
    const double below = placeOf("A3").y();
    for (const QString text : {"0.25", "12.00", "10.25"}) {
        std::size_t at = 0;
        while (at < output->positions.size() && (output->texts[int(at)] != text || output->positions[at].y() != below))
            ++at;
        ASSERT_LT(at, output->positions.size()) << text.toStdString() << " on the long bar's row";
        const double x = output->positions[at].x();
        lines[-below].push_back({text, x - double(text.size()) * printedCharWidth(koltPage()), x, below});
    }
    expectApartAndUnstruck(lines);
}

// The round bend shows its radius where the reader stored it: e under BS, f otherwise.
TEST_F(BendingList, TheRoundBendIsLabelledWithItsRadius) {
    prepare(oneBar);
    for (const int norm : {0, 2}) {
        SCOPED_TRACE(norm);
        document.m_Norm = norm;
        BIEGEFORM shape = shapeOf(5, {1.0f, 0.8f, 0.6f, 0.0f, 0.0f, 0.0f});
        shape.values[std::size_t(norm == 2 ? 4 : 5)] = 0.35f;
        drawWith(shape);
        QStringList labels;
        for (const kolt::GEOMBEM& label : document.m_ShapeLabels.labels()) labels << label.text;
        EXPECT_TRUE(labels.contains("35")) << labels.join('|').toStdString();
    }
}

// Labels are drawn after all are placed; each keeps the layer it was placed on, so the radius of the round bend
// and the middle leg of the double hairpin stand with the auxiliary lines, the others with the dimensions.
TEST_F(BendingList, TheLabelsOfTheRoundBendAndTheDoubleHairpinStandOnTheAuxiliaryLayer) {
    prepare(oneBar);
    const struct {
        BIEGEFORM shape;
        QString auxiliary;
    } cases[] = {{shapeOf(5, {1.0f, 0.8f, 0.6f, 0.0f, 0.0f, 0.35f}), "35"},
                 {shapeOf(17, {0.5f, 0.3f, 0.4f, 0.6f, 0.0f, 0.0f}), "30"}};
    for (const auto& [shape, auxiliary] : cases) {
        SCOPED_TRACE(shape.shapeNumber);
        drawWith(shape);
        QStringList onAuxiliary, onMeasure;
        for (const kolt::GEOMBEM& label : document.m_ShapeLabels.labels()) {
            if (label.layer == DxfLayer::helpLine)
                onAuxiliary << label.text;
            else if (label.layer == DxfLayer::measure)
                onMeasure << label.text;
        }
        EXPECT_EQ(onAuxiliary, QStringList{auxiliary});
        EXPECT_FALSE(onMeasure.empty());
        EXPECT_EQ(onAuxiliary.size() + onMeasure.size(), document.m_ShapeLabels.labels().size());
    }
}

TEST_F(BendingList, ARemarkStandsUnderItsPositionAfterTheHeading) {
    prepare(oneBar + "BEM nur oben biegen\n");
    document.OutputBendingList();
    const QStringList& texts = output->texts;
    const int heading = int(texts.indexOf("Comment:"));
    ASSERT_GE(heading, 0) << texts.join('|').toStdString();
    EXPECT_EQ(texts.value(heading + 1), "nur oben biegen");
    EXPECT_LT(placeOf("nur oben biegen").y(), placeOf("Comment:").y());
}

TEST_F(BendingList, AConnectingElementNamesItsTextInTheTextColumnsWidth) {
    prepare(oneBar + "VERB A G Muffe_M16 B500B ON-1\n");
    document.OutputBendingList();
    const QStringList lines = textsMatching("Muffe_M16");
    ASSERT_EQ(lines.size(), 1) << output->texts.join('|').toStdString();
    // The text column is two wider than the longest element text.
    EXPECT_TRUE(lines[0].endsWith("G_12 Muffe_M16  B500B; ON-1")) << lines[0].toStdString();
}

// A connecting element of a long description and order number: its line under the picture reaches past the
// picture column, and no column line strikes it.
TEST_F(BendingList, NoColumnLineStrikesTheLineOfAConnectingElement) {
    prepare(oneBar + "VERB A G Muffe_M16_mit_Gewinde_und_Kontermutter B500B ON-1234567890\n");
    document.OutputBendingList();
    const QString line = textsMatching("Kontermutter").value(0);
    const QPointF at = placeOf(line);
    const double end = at.x() + double(line.size()) * printedCharWidth(koltPage());
    EXPECT_GT(end, document.m_BendingList.x(document.m_BendingList.columnOf[BendingColumn::picture]));
    expectApartAndUnstruck({{-at.y(), {{line, at.x(), end, at.y()}}}});
}

/// Whether `text` holds no half of a character without the other.
bool holdsWholeCharacters(const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// Letters taken from the front of a grade and of the language's connection texts, each a character beyond the
// basic plane: the whole character is printed, in the bar's size cell, the connecting element's line and the
// connection symbol of the picture, never one half of it.
TEST_F(BendingList, AFirstLetterOfTwoHalvesIsPrintedWhole) {
    const QString grade = QStringLiteral("\U0001D505"), thread = QStringLiteral("\U0001D50A"),
                  start = QStringLiteral("\U0001D504");
    prepare("P 1 4 12 3.00 - " + grade + "ST500\nBGFM A3 - - 0.5 2.0 0.5\nVERB A G Muffe_M16 B500B\n",
            "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S BS\n");
    document.m_aConnElemTexts[6] = thread + "ewinde";
    document.m_aBendTexts[19] = start + "nfang";
    document.OutputBendingList();
    const QString all = output->texts.join(u'|');
    for (const QString& text : output->texts)
        EXPECT_TRUE(holdsWholeCharacters(text)) << all.toStdString();
    EXPECT_TRUE(output->texts.contains(grade + "12")) << all.toStdString();
    EXPECT_FALSE(textsMatching(thread + "_12").isEmpty()) << all.toStdString();
    EXPECT_TRUE(output->texts.contains(start)) << all.toStdString();
}

}  // namespace
