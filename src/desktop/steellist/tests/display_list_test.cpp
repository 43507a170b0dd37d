#include <gtest/gtest.h>

#include <QFile>

#include "print/dxf_state.h"
#include "print_fixture.h"

namespace {

/// The graphic calls of a picture, one text each.
class RecordingOutput final : public PictureOutput {
  public:
    void updateWorkstation(int) override { calls << "update"; }
    void clearWorkstation(int) override { calls << "clear"; }
    void selectTransformation(int) override { calls << "select"; }
    void setWindow(int, float xmin, float xmax, float ymin, float ymax) override {
        calls << QString("window %1 %2 %3 %4").arg(xmin).arg(xmax).arg(ymin).arg(ymax);
    }
    void setViewport(int, float, float xmax, float, float ymax) override {
        calls << QString("viewport %1 %2").arg(xmax).arg(ymax);
    }
    void setWorkstationWindow(int, float, float, float, float) override { calls << "ws window"; }
    void setWorkstationViewport(int, float, float, float, float) override { calls << "ws viewport"; }
    void setLineWidth(float factor) override { calls << QString("width %1").arg(factor); }
    void polyline(const std::vector<QPointF>& points) override {
        calls << QString("polyline %1").arg(points.size());
    }
    void text(QPointF at, const QString& text) override {
        calls << QString("text %1 %2 %3").arg(at.x()).arg(at.y()).arg(text);
    }
    void nameText(const QString& text) override { calls << "name " + text; }
    void setCharHeight(float height) override { calls << QString("height %1").arg(height); }
    void setCharUp(float, float) override { calls << "up"; }
    void setTextAlignment(int horizontal, int vertical) override {
        calls << QString("align %1 %2").arg(horizontal).arg(vertical);
    }
    QStringList calls;
};

class DisplayList : public PrintedListTest {
  protected:
    void SetUp() override {
        PrintedListTest::SetUp();
        document.m_Drawing.output = output;
        document.m_ReportOutput = 1;
        document.m_RecordingSwitch = 1;
        koltPage().g_CharWidth = 20;
        koltPage().g_LineHeight = 42;
        koltPage().g_UsableWidth = 1800;
        koltPage().g_PictureY = 0;
        document.m_Drawing.resetExtents(koltPage().g_UsableWidth);
    }
    std::shared_ptr<RecordingOutput> output = std::make_shared<RecordingOutput>();
};

TEST(PageGeometry, FollowsTheLayoutAndTheTextFactors) {
    PageGeometry page;
    // A4 less the margins with DejaVu Sans Mono 10: 101 columns, 60 lines of 4.23 mm.
    applyPageMeasures(page, {101, 60, 4.23, QRectF(20, 10, 180, 260), 10}, 1.2f, 0.8f);
    EXPECT_EQ(page.g_CharsPerLine, 100);
    EXPECT_EQ(page.g_LinesPerPage, 60);
    EXPECT_EQ(page.g_LineHeight, 42);
    EXPECT_EQ(page.g_LineUnit, 32);  // 42 / (260 / 200)
    EXPECT_EQ(page.g_CharHeight, 33);
    EXPECT_EQ(page.g_CharWidth, 25);
    EXPECT_FLOAT_EQ(page.g_ColumnScale, 1.2f * 10 * 0.125f * 0.8f);
    EXPECT_EQ(page.g_UsableWidth, 1800);
    EXPECT_EQ(page.g_UsableHeight, 2600);
}

TEST_F(DisplayList, TextsWidenTheExtentsByTheirAlignment) {
    const struct {
        int horizontal;
        float xmin, xmax;
    } cases[] = {{1, 1000, 1100}, {2, 1000, 1050}, {3, 900, 1000}};
    for (const auto& c : cases) {
        document.m_Drawing.xmin = 1e20f;
        document.m_Drawing.xmax = -1e20f;
        document.SetTextAlignment(c.horizontal, 1);
        document.m_TextBuffer = "12345";
        document.DrawText(1000, -50);
        EXPECT_EQ(document.m_Drawing.xmin, c.xmin) << c.horizontal;
        EXPECT_EQ(document.m_Drawing.xmax, c.xmax) << c.horizontal;
    }
}

TEST_F(DisplayList, APictureReplaysItsEntriesOnce) {
    document.SetLineWidth(true);
    document.PlotTo(0, 0, 0);
    document.PlotTo(1, 100, 0);
    document.PlotTo(1, 100, -80);
    document.SetTextSize(1);
    document.m_TextBuffer = "Pos. 1";
    document.DrawText(10, -40);
    document.m_TextBuffer = "Pos. 2";
    document.DrawText(10, -60);
    document.OutputPicture();
    // The polyline goes out when the next one starts, the line width changes or the picture ends.
    const QStringList expected{"update", "clear", "select", "window 0 1798 -82 2", "viewport 1 0.0467186",
                               "ws window", "ws viewport", "select", "width 3", "width 3", "height 42",
                               "text 10 -40 Pos. 1", "name Pos. 1", "text 10 -60 Pos. 2", "polyline 3", "update"};
    EXPECT_EQ(output->calls, expected);
    EXPECT_EQ(koltPage().g_PictureY, -84 - 42);
    EXPECT_TRUE(document.m_Drawing.entries.empty());
    EXPECT_TRUE(document.m_Drawing.texts.empty());

    output->calls.clear();
    document.OutputPicture();
    EXPECT_TRUE(output->calls.isEmpty());
    EXPECT_EQ(document.m_Drawing.xmax, 1798);
    EXPECT_EQ(document.m_Drawing.ymin, 1e20f);
}

TEST_F(DisplayList, NothingIsRecordedWhileRecordingIsOff) {
    document.m_RecordingSwitch = 0;
    document.PlotTo(0, 0, 0);
    document.PlotTo(1, 10, 10);
    EXPECT_TRUE(document.m_Drawing.entries.empty());
    EXPECT_EQ(document.m_Drawing.current.type, 1);
    document.m_AlignRecording = 1;
    document.SetTextAlignment(3, 5);
    ASSERT_EQ(document.m_Drawing.entries.size(), 1u);  // alignments follow their own switch
    EXPECT_EQ(document.m_Drawing.entries[0].type, PictureEntry::alignment);
}

TEST_F(DisplayList, DxfExportWritesEntitiesAtTheScaledPoints) {
    DxfState& dxf = koltDxf();
    QStringList written;
    dxf = DxfState{};
    dxf.g_DxfMode = 1;
    dxf.g_DxfScale = 0.5;
    dxf.g_DxfOffsetX = 100;
    dxf.writeText = [&](const DxfState& state, const QString& text) {
        written << QString("TEXT %1 %2 %3 layer %4").arg(state.g_DxfPointX).arg(state.g_DxfPointY).arg(text).arg(state.g_DxfLayer);
    };
    dxf.writeLine = [&](const DxfState& state, double x1, double y1, double x2, double y2) {
        written << QString("LINE %1 %2 %3 %4 layer %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(state.g_DxfLayer);
    };
    document.m_TextBuffer = "A";
    document.DrawText(0, -20);
    koltPage().g_TableWidth = 300;
    document.DrawHorizontalLine(-40);
    document.SetTextAlignment(3, 5);
    EXPECT_EQ(written, (QStringList{"TEXT 50 -10 A layer 0", "LINE 50 -20 200 -20 layer 17"}));
    EXPECT_EQ(dxf.g_DxfLayer, 0);
    EXPECT_EQ(dxf.g_DxfHJust, 2);
    EXPECT_EQ(dxf.g_DxfVJust, 1);
    dxf = DxfState{};
}

TEST_F(PrintedListTest, NumbersAndTextsTakeTheirFormats) {
    STAB_TYP whole, half;
    whole.m_Durchmesser = 12;
    half.m_Durchmesser = 12.5;
    const struct {
        int mode;
        const char* whole;
        const char* half;
    } diameters[] = {{0, "  12", "12.5"}, {1, "12  ", "12.5"}, {2, "12", "12.5"}};
    for (const auto& c : diameters) {
        EXPECT_EQ(document.FormatDiameter(c.mode, whole), c.whole);
        EXPECT_EQ(document.FormatDiameter(c.mode, half), c.half);
    }
    document.m_Options.m_NachkommaStelle = 2;
    EXPECT_EQ(document.FormatLength(4, 2.3456), "2.35");
    document.m_Options.m_Millimeter = 1;
    EXPECT_EQ(document.FormatLength(4, 2.3456), "2346");
    EXPECT_EQ(document.FormatText(-5, "ab"), "ab   ");
    EXPECT_EQ(document.FormatText(5, "ab"), "   ab");
    EXPECT_EQ(document.FormatAngle(4, 45), QString("  45") + QChar(0x00B0));

    document.m_Options.m_TextBearbeiteteMatten = "(processed)";
    QString title = "Meshes @V more words";
    EXPECT_TRUE(document.ExpandVersionPlaceholder(title));
    EXPECT_EQ(title, "Meshes (processed)");
    QString plain = "Meshes";
    EXPECT_FALSE(document.ExpandVersionPlaceholder(plain));
    EXPECT_EQ(plain, "Meshes");
}

TEST_F(PrintedListTest, TextFilesEndWithOneEmptyLine) {
    const struct {
        const char* text;
        QStringList printed;
    } cases[] = {{"Head\nline 2\n", {"Head", "line 2", ""}}, {"Head\n\n", {"Head", ""}}, {"", {""}}};
    for (const auto& c : cases) {
        write("head.txt", QByteArray("\xFF\xFE", 2) + utf16le(QString::fromUtf8(c.text)));
        lines.clear();
        document.PrintTextFile(false, "head.txt");
        EXPECT_EQ(lines, c.printed) << c.text;
    }
    lines.clear();
    document.PrintTextFile(false, "-");
    document.PrintTextFile(false, "");
    EXPECT_TRUE(lines.isEmpty());
    document.PrintTextFile(false, "missing.txt");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].endsWith("missing.txt not found")) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(lines.isEmpty());
}

}  // namespace
