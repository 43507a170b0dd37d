#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <set>
#include <string_view>

#include "dxf_reading.h"
#include "export/diameter_summary.h"
#include "export/dxf_context.h"
#include "plugin/ini_access.h"
#include "print/page_geometry.h"
#include "print_fixture.h"
#include "recording_output.h"
#include "settings/module_settings.h"

namespace {

/// A text as drawn, in page units.
struct Drawn {
    QString text;
    int x = 0;
    int y = 0;
};

int pageUnits(const QString& dxfValue) {
    return int(std::lround(dxfValue.toDouble() / 0.005));
}

/// Draws with `draw` into a fresh DXF drawing; its groups.
template <typename Draw>
std::vector<DxfGroup> drawnGroups(Draw draw) {
    DxfContext& dxf = koltDxf();
    dxf = DxfContext{};
    dxf.g_DxfMode = 1;
    dxf.DxfWriteHeader();
    draw();
    dxf.DxfEndBlockAndInsert();
    dxf.g_DxfMode = 0;
    return dxfGroups(dxf.fileLines());
}

/// The texts that `draw` draws into a fresh DXF drawing.
template <typename Draw>
QStringList dxfTexts(Draw draw) {
    QStringList found;
    for (const DxfEntity& text : entitiesOf(drawnGroups(draw), "TEXT"))
        found << text.value(1);
    koltDxf() = DxfContext{};
    return found;
}

/// `lines` written 21,475 times, "%1" the time: lines of 100,000 pieces come to 2,147,500,000, just past an int.
QString linesPastAnInt(const char* lines) {
    QString list;
    for (int time = 1; time <= 21475; ++time)
        list += QString::fromLatin1(lines).arg(time);
    return list;
}

/// The tables are drawn into a DXF drawing, which gives back every text and line with its place.
class SummaryTables : public PrintedListTest {
  protected:
    void SetUp() override {
        PrintedListTest::SetUp();
        ASSERT_TRUE(readList("P 1 4 12 6.25\nP 2 10 16 2.35\nP 3 2 20 5.0\n"));
        {
            const KoltIniSession session;
            document.ReadListLayouts();
        }
        setLengths(12, 25.0, 0);
        setLengths(16, 0, 23.5);
        setLengths(20, 0, 0);
        koltPage().g_CharHeight = 30;
        koltPage().g_LineHeight = 45;
    }
    void TearDown() override {
        koltDxf() = DxfContext{};
        PrintedListTest::TearDown();
    }

    void setLengths(float diameter, double straight, double machined) {
        for (STAB_TYP& type : document.m_BarTypes)
            if (type.m_Durchmesser == diameter) {
                type.m_LaengeGerade = straight;
                type.m_LaengeGebogen = machined;
                type.m_AnzahlGerade = straight > 0 ? 4 : 0;
                type.m_AnzahlGebogen = machined > 0 ? 10 : 0;
                type.m_PositionenGerade = straight > 0 ? 1 : 0;
                type.m_PositionenGebogen = machined > 0 ? 1 : 0;
            }
    }

    static std::vector<Drawn> texts(const std::vector<DxfGroup>& groups) {
        std::vector<Drawn> found;
        for (const DxfEntity& text : entitiesOf(groups, "TEXT"))
            found.push_back({text.value(1), pageUnits(text.value(10)), pageUnits(text.value(20))});
        return found;
    }
    static QStringList textsOnly(const std::vector<DxfGroup>& groups) {
        QStringList found;
        for (const Drawn& text : texts(groups))
            found << text.text;
        return found;
    }
    /// The x of every vertical line, in page units.
    static std::set<int> verticals(const std::vector<DxfGroup>& groups) {
        std::set<int> found;
        for (const DxfEntity& line : entitiesOf(groups, "LINE"))
            if (line.value(10) == line.value(11))
                found.insert(pageUnits(line.value(10)));
        return found;
    }
    /// The weights drawn: texts with three decimals.
    static QStringList weights(const std::vector<DxfGroup>& groups) {
        static const QRegularExpression weight(QStringLiteral("^\\d+\\.\\d{3}$"));
        return textsOnly(groups).filter(weight);
    }
    const Drawn* find(const std::vector<Drawn>& all, const QString& text) {
        for (const Drawn& each : all)
            if (each.text == text)
                return &each;
        return nullptr;
    }
};

TEST_F(SummaryTables, TheSummaryBendingListWeighsTheLengthsItShowsInItsColumns) {
    const auto groups = drawnGroups([&] { document.OutputSummaryBendingList(QStringLiteral("Wall")); });
    EXPECT_EQ(verticals(groups), (std::set<int>{0, 150, 400, 650, 800, 900, 1050, 1300, 1550}));
    EXPECT_EQ(koltPage().g_TableWidth, 1550);
    const std::vector<Drawn> all = texts(groups);
    const int a = 10;
    const auto at = [&](const QString& text) {
        const Drawn* found = find(all, text);
        return found ? found->x : -1;
    };
    EXPECT_EQ(at("25.00"), 400 - a);
    EXPECT_EQ(at("22.200"), 650 - a);
    EXPECT_EQ(at("23.50"), 1300 - a);
    EXPECT_EQ(at("37.130"), 1550 - a);
    EXPECT_EQ(at("59.330"), 1550 - a);
    EXPECT_EQ(at("0.888"), 800 - a);
    EXPECT_EQ(at("  12"), 900 - a);
    EXPECT_NE(find(all, "Summary of the schedule BST 500 SA Wall"), nullptr);
    // A type without length is left out; its diameter shows only when every diameter is asked for.
    EXPECT_EQ(find(all, "  20"), nullptr);
    koltModuleOptions().g_alleDurchmesser = 1;
    const std::vector<Drawn> every = texts(drawnGroups([&] { document.OutputSummaryBendingList(QString()); }));
    ASSERT_NE(find(every, "  20"), nullptr);
    EXPECT_EQ(
        std::count_if(every.begin(), every.end(), [&](const Drawn& text) { return text.y == find(every, "  20")->y; }),
        2);  // its weight per metre and diameter
}

TEST_F(SummaryTables, ThePicturesOfAReportCarryTheirAlignments) {
    const auto output = std::make_shared<RecordingOutput>();
    document.m_Drawing.output = output;
    document.m_ReportOutput = 1;
    document.m_AlignRecording = 0;  // as a report starts
    document.OutputSummaryBendingList(QString());
    document.OutputWeightTable(QString());
    EXPECT_EQ(output->calls.filter("name ").size(), 2);
    EXPECT_TRUE(output->calls.contains("align 3 4")) << output->calls.join(" | ").toStdString();
    EXPECT_TRUE(output->calls.contains("align 2 4"));
    EXPECT_TRUE(output->calls.contains("align 3 1"));
}

TEST_F(SummaryTables, CountThePositionsOrTheBarsAndMultiplyByThePlanCopies) {
    document.m_PlanMultiplier = 3;
    QStringList shown = textsOnly(drawnGroups([&] { document.OutputSummaryBendingList(QString()); }));
    EXPECT_TRUE(shown.contains("1"));
    EXPECT_TRUE(shown.contains("Number   3"));
    EXPECT_TRUE(shown.contains("177.990"));
    document.m_aSumBendTexts[14].clear();
    shown = textsOnly(drawnGroups([&] { document.OutputSummaryBendingList(QString()); }));
    EXPECT_TRUE(shown.contains("4"));
    EXPECT_TRUE(shown.contains("10"));
}

TEST_F(SummaryTables, InchesWeighAsMetres) {
    const auto weighed = [&] {
        return weights(drawnGroups([&] {
            document.OutputSummaryBendingList(QString());
            document.OutputWeightTable(QString());
        }));
    };
    // 25.4 m of d12 and 22.86 m of d16, which the bar schedule of an inch list sums as 1000 and 900 in.
    setLengths(12, 25.4, 0);
    setLengths(16, 0, 22.86);
    const QStringList metric = weighed();
    EXPECT_TRUE(metric.contains("58.674")) << metric.join(' ').toStdString();
    document.m_Options.m_Inch = 1;
    document.m_Options.m_Einheitenfaktor = inchesPerMetre;
    setLengths(12, 1000, 0);
    setLengths(16, 0, 900);
    const QStringList inches = weighed();
    EXPECT_EQ(inches, metric);
}

TEST_F(SummaryTables, MillimetresWeighAThousandthAMillimetre) {
    setLengths(12, 12.5, 0);
    // The bar lists print in millimetres; the switch a list printed last does not count.
    document.m_Options.m_MillimeterStab = 1;
    document.m_Options.m_Millimeter = 0;
    const QStringList shown = textsOnly(drawnGroups([&] { document.OutputSummaryBendingList(QString()); }));
    EXPECT_TRUE(shown.contains("12500"));
    EXPECT_TRUE(shown.contains("11.100"));
    // The weight table's total length is in millimetres as its rows are: 12500 + 23500.
    const QStringList table = textsOnly(drawnGroups([&] { document.OutputWeightTable(QString()); }));
    EXPECT_TRUE(table.contains("23500"));
    EXPECT_TRUE(table.contains("36000")) << table.join(' ').toStdString();
}

TEST_F(SummaryTables, AGradeWithTheUnprocessedMarkListsItsSteelGradesBars) {
    const QString grade = document.m_SteelGrades.front().name;
    document.m_SteelGrades = {MATERIAL_TYP{grade + " (straight)", 1}};
    for (const auto& [mark, listed] : {std::pair{" (straight)", true}, {"", false}}) {
        document.m_Options.m_TextNichtBearbeiteteEisen = mark;
        const QStringList shown = textsOnly(drawnGroups([&] { document.OutputSummaryBendingList(QString()); }));
        EXPECT_EQ(shown.contains("22.200"), listed) << mark;
    }
}

TEST_F(SummaryTables, TheSpacerTableSetsSpacersBesideSupportStirrups) {
    document.m_SpacerTypes = {ABST_TYP{"DS25", 0.0125f, 7}, ABST_TYP{"DS30", 0.02f, 0}};
    document.m_SupportTypes = {STUETZ_TYP{3, 0.15f}, STUETZ_TYP{0, 0.2f}};
    const auto groups = drawnGroups([&] { document.OutputCountTable(); });
    const std::vector<Drawn> all = texts(groups);
    ASSERT_NE(find(all, "15.0"), nullptr);
    EXPECT_EQ(find(all, "15.0")->x, 200 + 300 + 250 - 10);
    EXPECT_EQ(find(all, "3")->x, 200 + 300 - 10);
    EXPECT_EQ(find(all, "7")->x, 350 - 10);
    EXPECT_EQ(find(all, "DS25")->y, find(all, "3")->y);
    EXPECT_EQ(find(all, "DS30"), nullptr);
    EXPECT_EQ(verticals(groups), (std::set<int>{0, 200, 350, 500, 750, 1050}));
    EXPECT_EQ(entitiesOf(groups, "INSERT").size(), 1u);

    document.m_SpacerTypes.clear();
    document.m_SupportTypes.clear();
    EXPECT_TRUE(entitiesOf(drawnGroups([&] { document.OutputCountTable(); }), "INSERT").empty());
}

// The spacers of a type were counted in an int: 21,475 lines of 100,000 came to a count below none, and the
// count table left the type out.
using CountTable = PrintedListTest;

TEST_F(CountTable, ShowsSpacersCountedPastAnInt) {
    ASSERT_TRUE(readList(linesPastAnInt("A S%1 100000 DS25 0.0125\n")));
    document.PrintSteelList();
    const QStringList shown = dxfTexts([&] { document.OutputCountTable(); });
    EXPECT_TRUE(shown.contains("2147500000")) << shown.join(' ').toStdString();
}

// The summary bending list shows the bars of each side where no position count is asked for. Their pieces were
// added up in an int, so 21,475 lines of 100,000 bars of a side showed a count below none.
using SummaryBendingList = PrintedListTest;

TEST_F(SummaryBendingList, CountsTheBarsOfEachSidePastAnInt) {
    ASSERT_TRUE(readList(linesPastAnInt("P S%1 100000 12 3.00\nP B%1 100000 16 2.00\nBGFM A3 - - 0.5 1.0 0.5\n")));
    document.PrintSteelList();
    document.m_aSumBendTexts[14].clear();  // the bars, not the positions
    const QStringList shown = dxfTexts([&] { document.OutputSummaryBendingList(QString()); });
    // Each side's row and total: 2,147,500,000 straight bars of 3 m at 0.888 kg/m, 5,720,940,000 kg, and as many
    // machined bars of 2 m at 1.58 kg/m, 6,786,100,000 kg.
    EXPECT_EQ(shown.count("2147500000"), 4) << shown.join(' ').toStdString();
    EXPECT_EQ(shown.count("5720940000.000"), 2);
    EXPECT_EQ(shown.count("6786100000.000"), 2);
    EXPECT_TRUE(shown.contains("12507040000.000"));
}

TEST_F(SummaryTables, TheWeightTableFollowsItsLayoutsColumnOrder) {
    auto& columns = document.m_Layouts[int(LayoutTable::summary2)].columns;
    ASSERT_EQ(columns.size(), 5u);
    // Diameter, weight per metre, length and weight, with the weight moved ahead of the length.
    columns[4].m_Nummer = 2;
    columns[2].m_Nummer = 3;
    columns[3].m_Nummer = 4;
    // Captions of the totals short enough to stand in the columns before their sums, which keep their widths so.
    document.m_aSumBend2Texts = {QStringLiteral("Weights"), QStringLiteral("L"), QStringLiteral("W")};
    const auto groups = drawnGroups([&] { document.OutputWeightTable(QStringLiteral("B500")); });
    const std::vector<Drawn> all = texts(groups);
    const int charHeight = koltPage().g_CharHeight;
    ASSERT_NE(find(all, "22.200"), nullptr);
    EXPECT_EQ(find(all, "22.200")->x, 200 + 300 - charHeight);
    EXPECT_EQ(find(all, "0.888")->x, 200 + 300 + 200 - charHeight);
    EXPECT_EQ(find(all, "25.00")->x, 900 - charHeight);
    EXPECT_NE(find(all, "48.50"), nullptr);   // the length sum
    EXPECT_NE(find(all, "59.330"), nullptr);  // the weight sum
    EXPECT_EQ(verticals(groups), (std::set<int>{0, 200, 500, 700, 900}));

    columns[3].m_Sichtbar = 0;
    const QStringList hidden = textsOnly(drawnGroups([&] { document.OutputWeightTable(QString()); }));
    EXPECT_FALSE(hidden.contains("25.00"));
    EXPECT_FALSE(hidden.contains("48.50"));
    EXPECT_TRUE(hidden.contains("59.330"));
}

// The settings take column numbers below none. Such a column was sorted ahead of the layout's head record and then
// passed over as the head: the diameters went missing, leaving a blank strip at the left.
TEST_F(SummaryTables, AColumnNumberedBelowNoneStandsFirstInTheWeightTable) {
    auto& columns = document.m_Layouts[int(LayoutTable::summary2)].columns;
    ASSERT_EQ(columns.size(), 5u);
    columns[1].m_Nummer = -1;  // the diameter
    columns[4].m_Nummer = -2;  // the weight
    const auto groups = drawnGroups([&] { document.OutputWeightTable(QString()); });
    const std::vector<Drawn> all = texts(groups);
    const int charHeight = koltPage().g_CharHeight;
    const auto at = [&](const char* text) {
        const Drawn* found = find(all, QString::fromLatin1(text));
        return found ? found->x : -1;
    };
    EXPECT_EQ(at("22.200"), 300 - charHeight);
    EXPECT_EQ(at("  12"), 300 + 200 - charHeight);
    EXPECT_EQ(at("0.888"), 700 - charHeight);
    EXPECT_EQ(at("25.00"), 900 - charHeight);
    EXPECT_EQ(verticals(groups), (std::set<int>{0, 300, 500, 700, 900}));
}

// A column the layout shows with a width of 0 kept it: its weights per metre were drawn right-aligned a character
// inside a border that had not moved, over the line before it and up to the diameters.
TEST_F(SummaryTables, AColumnShownWithoutAWidthTakesTheWidthOfItsTextsInTheWeightTable) {
    auto& columns = document.m_Layouts[int(LayoutTable::summary2)].columns;
    ASSERT_EQ(columns.size(), 5u);
    columns[2].m_Breite = 0;  // the weight per metre, shown
    // Captions of the totals too short to widen the column before the length's sum.
    document.m_aSumBend2Texts = {QStringLiteral("Weights"), QStringLiteral("L"), QStringLiteral("W")};
    const auto groups = drawnGroups([&] { document.OutputWeightTable(QString()); });
    const std::vector<Drawn> all = texts(groups);
    const std::set<int> lines = verticals(groups);
    const int charWidth = printedCharWidth(koltPage());
    for (const char* shown : {"0.888", "1.580"}) {
        SCOPED_TRACE(shown);
        const Drawn* metreWeight = find(all, QString::fromLatin1(shown));
        const Drawn* diameter = find(all, QString::fromLatin1(shown == std::string_view("0.888") ? "  12" : "  16"));
        ASSERT_TRUE(metreWeight && diameter);
        const int start = metreWeight->x - 5 * charWidth;
        const auto lineBefore = lines.lower_bound(metreWeight->x);
        ASSERT_NE(lineBefore, lines.begin());
        EXPECT_GE(start, *std::prev(lineBefore)) << "inside the column's own lines";
        EXPECT_LT(diameter->x, start) << "apart from the diameter before it";
    }
}

TEST_F(SummaryTables, TheProjectTotalSumsEachDiameterOverThePlans) {
    KoltDiameterSummary& settings = koltDiameterSummary();
    const KoltDiameterSummary kept = settings;
    settings.planWidth = 450;
    settings.diameterWidth = 175;
    settings.header = "Project";
    settings.diameterSign = QString::fromUtf8("Ø");
    settings.sumsCaption = "Sums";
    settings.totalCaption = "Total";
    document.m_ProjectSteelGrades = {MATERIAL_TYP{"B500", 1}, MATERIAL_TYP{"Q188", 2}};
    document.m_SumDimRows = {SUM_DIM{"Plan 2", "B500", {1.23456, 0, 2}}, SUM_DIM{"Plan 1", "B500", {1, 0.5}},
                             SUM_DIM{"Other", "B400", {9}}};
    // With no decimals Plan 1's 0.5 kg prints 1, its half rounded up.
    const struct {
        int decimals;
        QStringList sums;
    } cases[] = {{5, {"2.235", "0.500", "2.000", "4.735"}}, {-1, {"2", "1", "2", "5"}}, {1, {"2.2", "0.5", "2.0", "4.7"}}};
    for (const auto& c : cases) {
        settings.decimals = c.decimals;
        const auto groups = drawnGroups([&] { document.OutputProjectTotalByDiameter(); });
        const std::vector<Drawn> all = texts(groups);
        const Drawn* sums = find(all, "Sums");
        ASSERT_NE(sums, nullptr);
        QStringList sumLine;
        for (const Drawn& text : all)
            if (text.y == sums->y && text.text != "Sums")
                sumLine << text.text;
        const Drawn* total = find(all, "Total");
        ASSERT_NE(total, nullptr);
        for (const Drawn& text : all)
            if (text.y == total->y && text.text != "Total")
                sumLine << text.text;
        EXPECT_EQ(sumLine, c.sums) << c.decimals;
        EXPECT_EQ(find(all, "Other"), nullptr);
        // Sorted by label, each grade's first block empty.
        EXPECT_LT(find(all, "Plan 2")->y, find(all, "Plan 1")->y);
        EXPECT_EQ(entitiesOf(groups, "INSERT").size(), 2u);
        EXPECT_TRUE(textsOnly(groups).contains(QString::fromUtf8("Ø") + document.m_BarTypes[0].m_Text));
    }
    settings = kept;
}

}  // namespace
