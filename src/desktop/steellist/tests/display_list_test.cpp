/*
 * Checks what the drawing calls of a steel-list document leave behind, in a recorded picture or in
 * a DXF export. Calls such as PlotTo and DrawText add entries to m_Drawing and widen its extents;
 * OutputPicture then replays them to a RecordingOutput, which keeps each call as a string, and
 * empties the drawing. While the DXF mode is on, the same calls write DXF entities at scaled
 * points and the picture stays empty. The last tests need no picture: they compare formatted
 * numbers and printed text files, whose lines gather in `lines` and whose messages gather in
 * `dialogs`.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "dxf_reading.h"
#include "export/dxf_context.h"
#include "print_fixture.h"
#include "recording_output.h"

namespace {

class DisplayList : public PrintedListTest {
  protected:
    // The measures are set after the base class has set up, so nothing done there can replace
    // them. They are round numbers, so that expected extents can be worked out by hand.
    void SetUp() override {
        PrintedListTest::SetUp();
        document.m_Drawing.output = output;
        document.m_ReportOutput = 1;
        document.m_RecordingSwitch = 1;
        koltPage().g_CharWidth = 20;
        koltPage().g_LineHeight = 42;
        koltPage().g_UsableWidth = 1800;
        koltPage().g_PictureY = 0;
        // The extents take their right edge from the usable width, so this call has to follow the
        // line that sets it.
        document.m_Drawing.resetExtents(koltPage().g_UsableWidth);
    }
    // The fixture shares ownership with the drawing, so a test can read the recorded calls after
    // the picture is out.
    std::shared_ptr<RecordingOutput> output = std::make_shared<RecordingOutput>();
};

TEST(PageGeometry, FollowsTheLayoutAndTheTextFactors) {
    PageGeometry page;
    // A4 less the margins with DejaVu Sans Mono 10: 101 columns, 60 lines of 4.23 mm.
    applyPageMeasures(page, {101, 60, 4.23, QRectF(20, 10, 180, 260), 10}, 1.2f, 0.8f);
    EXPECT_EQ(page.g_CharsPerLine, 100);
    EXPECT_EQ(page.g_LinesPerPage, 60);
    // Lengths on the page are whole tenths of a millimetre: 4.23 mm are 42.3, cut to 42.
    EXPECT_EQ(page.g_LineHeight, 42);
    EXPECT_EQ(page.g_LineUnit, 32);  // 42 / (260 / 200)
    EXPECT_EQ(page.g_CharHeight, 33);
    EXPECT_EQ(page.g_CharWidth, 25);
    EXPECT_FLOAT_EQ(page.g_ColumnScale, 1.2f * 10 * 0.125f * 0.8f);
    // The layout's rectangle is 180 by 260 mm, which makes 1800 by 2600 tenths.
    EXPECT_EQ(page.g_UsableWidth, 1800);
    EXPECT_EQ(page.g_UsableHeight, 2600);
}

TEST_F(DisplayList, TextsWidenTheExtentsByTheirAlignment) {
    // Five characters of width 20 are 100 wide: alignment 1 runs from x 1000 right to 1100,
    // alignment 3 runs left to 900.
    const struct {
        int horizontal;
        float xmin, xmax;
    } cases[] = {{1, 1000, 1100}, {2, 1000, 1050}, {3, 900, 1000}};
    for (const auto& c : cases) {
        // A minimum above the maximum marks an empty range, which the first text replaces on both
        // sides. Without this each case would keep the extents of the one before.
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
    // A first argument of 0 starts a line at the point and 1 draws on to it, so these three calls
    // make a single polyline of three points.
    document.PlotTo(0, 0, 0);
    document.PlotTo(1, 100, 0);
    document.PlotTo(1, 100, -80);
    document.SetTextSize(1);
    document.m_TextBuffer = "Pos. 1";
    document.DrawText(10, -40);
    document.m_TextBuffer = "Pos. 2";
    document.DrawText(10, -60);
    document.OutputPicture();
    // The polyline goes out when the next one starts, the line width changes or the picture ends. The second text
    // hangs from -60 with its descenders, 1.2 x 42 = 51 deep, past the line's lowest point: the window reaches -111
    // and the margin of 2 below.
    const QStringList expected{"update", "clear", "select", "window 0 1798 -113 2", "viewport 1 0.06396",
                               "ws window", "ws viewport", "select", "width 3", "width 3", "height 42",
                               "text 10 -40 Pos. 1", "name Pos. 1", "text 10 -60 Pos. 2", "polyline 3", "update"};
    // The window is 1798 wide and 115 high, from -113 to 2, and the viewport's 0.06396 is 115 /
    // 1798.
    EXPECT_EQ(output->calls, expected);
    // The next picture starts below this one: from 0 down by the window's height of 115 and one
    // line height of 42.
    EXPECT_EQ(koltPage().g_PictureY, -115 - 42);
    EXPECT_TRUE(document.m_Drawing.entries.empty());
    EXPECT_TRUE(document.m_Drawing.texts.empty());

    // A second output without new drawing calls must send nothing at all, not even an "update".
    output->calls.clear();
    document.OutputPicture();
    EXPECT_TRUE(output->calls.isEmpty());
    // The extents are back at their starting values: the right edge at 1800 less the margin of 2,
    // and a ymin of 1e20 that the first point drawn will replace.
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

TEST_F(DisplayList, ADxfExportTakesTheEntitiesAtTheScaledPointsAndThePictureNone) {
    DxfContext& dxf = koltDxf();
    // koltDxf() hands out one shared context. It starts fresh here and is reset at the end, so
    // that no mode, scale or entity passes from one test to another.
    dxf = DxfContext{};
    dxf.g_DxfMode = 1;
    // Points are shifted first and scaled after: x 0 becomes (0 + 100) x 0.5 = 50, and the table's
    // right end at 300 becomes (300 + 100) x 0.5 = 200. The y values are only scaled, so -40 gives
    // -20.
    dxf.g_DxfScale = 0.5;
    dxf.g_DxfOffsetX = 100;
    dxf.g_DxfLayer = DxfLayer::text;
    document.m_TextBuffer = "A";
    document.DrawText(0, -20);
    koltPage().g_TableWidth = 300;
    document.DrawHorizontalLine(-40);
    document.SetTextAlignment(3, 5);
    const std::vector<DxfGroup> groups = dxfGroups(dxf.fileLines());
    const auto text = entityAt(groups, "TEXT");
    EXPECT_EQ(text.value(8), "T__KOLT_Text");
    EXPECT_EQ(text.value(10), "50.000000");
    EXPECT_EQ(text.value(20), "-10.000000");
    EXPECT_EQ(text.value(1), "A");
    const auto line = entityAt(groups, "LINE");
    // The line goes to the table's layer although the text layer is set; the check further down
    // shows that the text layer is in force again afterwards.
    EXPECT_EQ(line.value(8), "T__KOLT_Tabelle");
    EXPECT_EQ(line.values({10, 20, 11, 21}), (QStringList{"50.000000", "-20.000000", "200.000000", "-20.000000"}));
    EXPECT_EQ(dxf.g_DxfLayer, DxfLayer::text);
    // DXF counts justification differently: 2 is right-aligned and 1 is bottom, which is what the
    // document's 3 and 5 turn into.
    EXPECT_EQ(dxf.g_DxfHJust, 2);
    EXPECT_EQ(dxf.g_DxfVJust, 1);
    EXPECT_TRUE(document.m_Drawing.entries.empty());
    EXPECT_TRUE(document.m_Drawing.texts.empty());
    dxf = DxfContext{};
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
    // Mode 0 fills up to four characters on the left, mode 1 on the right, and mode 2 adds
    // nothing. 12.5 has four characters already, so it reads the same in each mode.
    for (const auto& c : diameters) {
        EXPECT_EQ(document.FormatDiameter(c.mode, whole), c.whole);
        EXPECT_EQ(document.FormatDiameter(c.mode, half), c.half);
    }
    document.m_Options.m_NachkommaStelle = 2;
    EXPECT_EQ(document.FormatLength(4, 2.3456), "2.35");
    // Lengths are held in metres; with this option they are printed as whole millimetres, rounded,
    // whatever number of decimals is set: 2.3456 m is 2345.6 mm and gives 2346.
    document.m_Options.m_Millimeter = 1;
    EXPECT_EQ(document.FormatLength(4, 2.3456), "2346");
    // Half millimetres that lie a hair below themselves, in the list's single precision and in double.
    EXPECT_EQ(document.FormatLength(4, 0.1255f), " 126");
    EXPECT_EQ(document.FormatLength(4, 1.0005), "1001");
    // The sign of the width chooses the side: negative puts the text left and fills after it,
    // positive puts it right.
    EXPECT_EQ(document.FormatText(-5, "ab"), "ab   ");
    EXPECT_EQ(document.FormatText(5, "ab"), "   ab");
    // The degree sign comes on top of the width, so a width of 4 yields five characters.
    EXPECT_EQ(document.FormatAngle(4, 45), QString("  45") + QChar(0x00B0));

    document.m_Options.m_TextBearbeiteteMatten = "(processed)";
    QString title = "Meshes @V more words";
    // The placeholder is replaced and the words after it are dropped. The result tells whether
    // there was one; a title without it stays as it is.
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
        // The file is UTF-16 in little-endian order behind its byte order mark FF FE.
        write("head.txt", QByteArray("\xFF\xFE", 2) + utf16le(QString::fromUtf8(c.text)));
        lines.clear();
        document.PrintTextFile(false, "head.txt");
        EXPECT_EQ(lines, c.printed) << c.text;
    }
    lines.clear();
    // A dash or an empty name stands for no file: nothing is printed and no message appears,
    // unlike for a name that is missing on the disk.
    document.PrintTextFile(false, "-");
    document.PrintTextFile(false, "");
    EXPECT_TRUE(lines.isEmpty());
    document.PrintTextFile(false, "missing.txt");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].endsWith("missing.txt not found")) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(lines.isEmpty());
}

// A head or tail text file whose name held a folder or a pipe, or a file too large to be read, was told as not found,
// though it stood there; one that failed as it was read was then told as too large.
TEST_F(PrintedListTest, ATextFileNameHoldingNoFileToReadIsNamedAsWhatItHolds) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.txt"));
    // Opening a pipe for reading waits for a writer, and there is none here, so the kind of file
    // has to be found out without such an open or the test would hang.
    ASSERT_EQ(mkfifo(folder.filePath("pipe.txt").toLocal8Bit().constData(), 0600), 0);
    // Sparse: the disk holds none of it.
    QFile large(folder.filePath("large.txt"));
    // 256 << 20 is 268435456 bytes; the file is one byte longer than the limit that the message
    // names.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize((qint64(256) << 20) + 1));
    large.close();
    // A file that opens and fails as it is read, as on a failing disk: the memory of this process, at its address 0.
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.filePath("failing.txt")));
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"folder.txt", "The name is a folder, not a file to be read."},
        {"pipe.txt", "The name is no regular file (a pipe or a device): it is not read."},
        {"large.txt", "The file is larger than the 256 MiB that a list or text file is read from: it is not read."},
        {"failing.txt", "The file could not be read to its end: it is not read."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        lines.clear();
        document.PrintTextFile(false, c.name);
        ASSERT_EQ(dialogs.messages.size(), 1);
        // The message gives the full path on its first line and the reason on its second, and no
        // line of the file is printed before the refusal.
        EXPECT_EQ(dialogs.messages[0], folder.filePath(c.name) + "\n" + c.said);
        EXPECT_TRUE(lines.isEmpty());
    }
}

}  // namespace
