/*
 * Drives QVX_G_LayoutStructure through its setters or a QVX_QT_PageLayout and reads the outcome in
 * two ways: written back by getPageLayout() into another layout, or as the calls drawBoundary()
 * makes on a drawer. Most drawing tests use RecordingDraw, whose text width is 0.5 per character
 * and unit of height, so expected positions and cuts can be worked out by hand. The last two use
 * KeptTextDraw, which paints on a QImage and measures with a real font. Texts and positions are
 * looked up in the recorded calls, so a test needs a new or cleared drawer for each drawing it
 * judges.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtEndian>
#include <string>
#include <utility>
#include <zlib.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "qvx/g/layout_structure.h"
#include "qvx/g/draw_qt.h"
#include <QPainter>
#include "qvx/g/testkit/recording_draw.h"
#include "qvx/q/c_api.h"
#include "qvx/qt/page_layout.h"

using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;

namespace {

std::vector<DrawCall> texts_of(const RecordingDraw& drawer) {
    return drawer.calls("Text");
}

// Returns a copy of the first Text call whose whole text equals `text`. A part of a text does not
// match, so a label such as "Datum: " has to be asked for with its trailing blank. Callers that
// read the position assert the result first, since a text that was not drawn gives nullopt.
std::optional<DrawCall> text_call(const RecordingDraw& drawer, const std::string& text) {
    for (const DrawCall& call : texts_of(drawer)) {
        if (call.text == text) {
            return call;
        }
    }
    return std::nullopt;
}

TEST(LayoutStructure, StartsWithTheDefaultsOfAnA4Page) {
    // Set before the structure is constructed, as in the two other tests that expect the German
    // page text without passing a format of their own.
    qvx_q_set_param(101, 0);
    QVX_G_LayoutStructure structure;
    QVX_QT_PageLayout layout;
    structure.getPageLayout(&layout);
    EXPECT_EQ(layout.getPaperWidth(), 210);
    EXPECT_EQ(layout.getPaperHeight(), 297);
    EXPECT_EQ(layout.getLeftMargin(), 20);
    EXPECT_EQ(layout.getTopMargin(), 8);
    EXPECT_EQ(layout.getRightMargin(), 10);
    EXPECT_EQ(layout.getBottomMargin(), 11);
    EXPECT_EQ(layout.getLeftInnerMargin(), 2);
    EXPECT_EQ(layout.getTopInnerMargin(), 4);
    EXPECT_EQ(layout.getRightInnerMargin(), 2);
    EXPECT_EQ(layout.getBottomInnerMargin(), 1);
    EXPECT_EQ(layout.getDateFlag(), 3);
    EXPECT_EQ(layout.getPageFlag(), 5);
    EXPECT_EQ(structure.getType(), QVX_G_LayoutStructure::HeadBox);
    EXPECT_EQ(structure.getFormattedPageString(3), "Seite 3");
}

// Flag 5 fills in the format, 3 takes the given text as it stands and 4 writes nothing. In the
// format "#" becomes the page and "##" the maximum; a format without "#" gets the page appended,
// so "Seite" on page 2 gives "Seite 2". Page 0 and maximum -1 count as unknown: their marks turn
// into as many blanks, which is why "Page # of ##" ends in three blanks, one from the format and
// two for "##".
TEST(LayoutStructure, FormatsPageTexts) {
    struct Case {
        int flag;
        const char* format;
        int page;
        int maximum;
        const char* text;
    };
    const Case cases[] = {
        {5, "Seite #", 4, -1, "Seite 4"},      {3, "Seite #", 4, -1, "given"},
        {4, "Seite #", 4, -1, ""},             {5, "Seite", 2, -1, "Seite 2"},
        {5, "Seite", 0, -1, "Seite"},          {5, "Page # of ##", 2, 7, "Page 2 of 7"},
        {5, "Page # of ##", 2, -1, "Page 2 of   "}, {5, "#", 0, -1, " "},
    };
    QVX_G_LayoutStructure structure;
    // One structure serves all rows, so each row sets flag, format and maximum again; without the
    // -1 the maximum 7 of the "Page 2 of 7" row would carry over into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        structure.pageNumberData(c.flag, c.format, "given");
        structure.pageNumberMaxPage(c.maximum);
        EXPECT_EQ(structure.getFormattedPageString(c.page), c.text);
    }
}

// Flag 3 shows the text handed to formatDate(), 9 the one typed into dateData(), and 0 and 8 show
// none. dateData() comes first in each round because formatDate() has to work with the flag of
// that round.
TEST(LayoutStructure, FormatsTheDateByItsFlag) {
    QVX_G_LayoutStructure structure;
    for (const auto& [flag, expected] : {std::pair{3, "computed"}, std::pair{9, "typed"}, std::pair{0, ""},
                                         std::pair{8, ""}}) {
        SCOPED_TRACE(flag);
        structure.dateData(flag, "typed");
        structure.formatDate("computed");
        EXPECT_EQ(structure.getFormattedDateString(), expected);
    }
    // For flag 5 only a non-empty result is required; which text it gives is left open here.
    structure.dateData(5, "typed");
    structure.formatDate("computed");
    EXPECT_FALSE(structure.getFormattedDateString().isEmpty());
}

TEST(LayoutStructure, KeepsHeadLinesButTheEmptyOnesAtTheEnd) {
    QVX_QT_PageLayout layout;
    layout.setFrameFlag(4);
    layout.setKopfZeile(0, "zero");
    layout.setKopfZeile(2, "two");
    layout.setKopfZeile(4, "");
    QVX_G_LayoutStructure structure(&layout);
    EXPECT_EQ(structure.getType(), QVX_G_LayoutStructure::ZtvIng);
    // The eight texts replace the head lines taken from the layout, so the lines written are
    // counted from this list alone.
    structure.additionalHeaderTexts({"a", "b", "c", "d", "e", "f", "g", "h"});
    QVX_QT_PageLayout written;
    structure.getPageLayout(&written);
    EXPECT_EQ(written.getAdditionalHeaders(), 8u);
    EXPECT_EQ(written.getKopfZeile(7), "h");

    QVX_QT_PageLayout back;
    QVX_G_LayoutStructure from_first(&layout);
    from_first.getPageLayout(&back);
    EXPECT_EQ(back.getAdditionalHeaders(), 3u) << "the empty last line is dropped";
    EXPECT_EQ(back.getKopfZeile(2), "two");
    EXPECT_EQ(back.getKopfZeile(1), "");
}

// The head lines are those the page layout holds below its line count: a count beyond the ints lost them, and
// reading a long count wrote an empty line for every number into the layout read.
TEST(LayoutStructure, ReadsTheHeadLinesHeldBelowTheCountOfAnyLength) {
    struct Row {
        std::uint64_t count;
        std::vector<QString> lines;
    } rows[] = {
        {(std::uint64_t{1} << 32) + 2, {"zero", "", "", "", "", "", "", "seven"}},
        {std::numeric_limits<std::uint64_t>::max(), {"zero", "", "", "", "", "", "", "seven"}},
        {1'000'000, {"zero", "", "", "", "", "", "", "seven"}},
        {5, {"zero"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        QVX_QT_PageLayout layout;
        layout.setKopfZeile(0, "zero");
        layout.setKopfZeile(7, "seven");
        layout.setAdditionalHeaders(row.count);
        QVX_G_LayoutStructure structure(&layout);
        EXPECT_EQ(layout.getKopfListe().size(), 2) << "the layout read is left as it was";
        QVX_QT_PageLayout back;
        structure.getPageLayout(&back);
        EXPECT_EQ(back.getAdditionalHeaders(), row.lines.size());
        for (std::size_t index = 0; index < row.lines.size(); ++index) {
            // value() gives an empty text for a line that is not held, so a gap compares equal
            // whether it was written as an empty line or left out.
            EXPECT_EQ(back.getKopfListe().value(static_cast<int>(index)).toStdString(), row.lines[index].toStdString())
                << index;
        }
    }
}

TEST(LayoutStructure, WritesWholeMillimetreMargins) {
    QVX_G_LayoutStructure structure;
    // 20.7 is cut to 20, not rounded to 21.
    structure.margins(20.7f, 8, 10, 11);
    QVX_QT_PageLayout layout;
    structure.getPageLayout(&layout);
    EXPECT_EQ(layout.getLeftMargin(), 20);
}

// The page layout holds margins in whole millimetres; a margin no int holds was written as -2147483648.
TEST(LayoutStructure, KeepsThePageLayoutsMarginWhereNoWholeMillimetreHoldsIt) {
    // Besides the values without a number or an end, 2147483648 is the edge case: it is one above
    // the largest int, so a range check that compares against that int turned into a float would
    // let it through.
    for (const float margin : {std::nanf(""), INFINITY, -INFINITY, 1e10f, -3e9f, 2147483648.0f}) {
        SCOPED_TRACE(margin);
        QVX_G_LayoutStructure structure;
        structure.margins(margin, 8.5f, margin, 11);
        QVX_QT_PageLayout layout;
        // The two setters order the sides differently: margins() takes left, top, right, bottom,
        // while setMargins() starts with left and right. So 25 and 15 must survive under the
        // unusable left and right values, and 3 and 4 give way to 8, cut from 8.5, and 11.
        layout.setMargins(25, 15, 3, 4);
        structure.getPageLayout(&layout);
        EXPECT_EQ(layout.getLeftMargin(), 25);
        EXPECT_EQ(layout.getRightMargin(), 15);
        EXPECT_EQ(layout.getTopMargin(), 8);
        EXPECT_EQ(layout.getBottomMargin(), 11);
    }
}

TEST(LayoutStructure, MapsFrameFlagsToBoundaryTypesAndBack) {
    using Type = QVX_G_LayoutStructure::BoundaryType;
    struct Case {
        int frame_flag;
        Type type;
        int written;
    };
    // Flags 0 to 4 survive the round trip. A flag outside them, here 7, is read as NoLines and
    // written back as 0, so the original number is not kept.
    for (const Case& c : {Case{0, Type::NoLines, 0}, Case{1, Type::HeadBox, 1}, Case{2, Type::Ztvk, 2},
                          Case{3, Type::FullFrame, 3}, Case{4, Type::ZtvIng, 4}, Case{7, Type::NoLines, 0}}) {
        SCOPED_TRACE(c.frame_flag);
        QVX_QT_PageLayout layout;
        layout.setFrameFlag(c.frame_flag);
        QVX_G_LayoutStructure structure(&layout);
        EXPECT_EQ(structure.getType(), c.type);
        QVX_QT_PageLayout written;
        structure.getPageLayout(&written);
        EXPECT_EQ(written.getFrameFlag(), c.written);
    }
}

TEST(LayoutStructure, WritesTheFooterBackWhole) {
    struct Case {
        const char* footer;
        bool shown;
    };
    // The footers with commas guard against the text being split or shortened at a comma on either
    // way. An empty footer also has to switch the footer line off in the layout.
    for (const Case& c : {Case{"A, B and C", true}, Case{"0,5 m spacing", true}, Case{"Footer", true},
                          Case{"", false}}) {
        SCOPED_TRACE(c.footer);
        QVX_G_LayoutStructure structure;
        structure.setFooter(c.footer);
        QVX_QT_PageLayout layout;
        structure.getPageLayout(&layout);
        EXPECT_EQ(layout.getFussZeile(), c.footer);
        EXPECT_EQ(layout.showFussZeile(), c.shown);
        // The layout just written is read into a second structure, so reading is tested as well as
        // writing.
        QVX_G_LayoutStructure back(&layout);
        QVX_QT_PageLayout again;
        back.getPageLayout(&again);
        EXPECT_EQ(again.getFussZeile(), c.footer);
    }
}

TEST(LayoutStructure, FindsTheLargestPictureArea) {
    QVX_G_LayoutStructure structure;
    // Starts at -1, which is no area's number, so an index that is not written fails the check for
    // 0.
    int index = -1;
    QRectF area0, area1, area2;
    structure.queryAvailableAreas(area0, area1, area2);
    EXPECT_EQ(structure.queryUsableArea(&index), area0);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(area1.isNull());
    structure.type(QVX_G_LayoutStructure::ZtvIng);
    // The second half uses a wide page and does not fix which area wins: the result has to be at
    // least as large as each of the three, and `index` has to name the one returned. The areas are
    // queried again because type and paper have changed.
    structure.paperExtents(420, 297);
    const QRectF largest = structure.queryUsableArea(&index);
    structure.queryAvailableAreas(area0, area1, area2);
    const QRectF areas[] = {area0, area1, area2};
    for (const QRectF& area : areas) {
        EXPECT_GE(largest.width() * largest.height(), area.width() * area.height());
    }
    EXPECT_EQ(areas[index], largest);
}

// A PNG of `width` by `height` black one-bit pixels: a file of kilobytes however many pixels it claims.
QByteArray black_png(quint32 width, quint32 height) {
    // Builds one PNG chunk: the length of the data alone, then type and data, then a CRC that
    // covers type and data but not the length. Both numbers are big-endian, whatever the machine's
    // own order.
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray length(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(data.size()), length.data());
        QByteArray sum(4, '\0');
        const QByteArray summed = type + data;
        qToBigEndian<quint32>(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(summed.constData()),
                                                         static_cast<uInt>(summed.size()))),
                              sum.data());
        return length + summed + sum;
    };
    QByteArray header(8, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    // The length 5 is given because the bytes contain zeros, at which a plain C string would end.
    // They complete the 13-byte header: one bit per pixel, greyscale, and the default methods
    // without interlacing.
    header += QByteArray("\x01\x00\x00\x00\x00", 5);
    // Each row is one filter byte and its pixels packed eight to a byte, rounded up: a width of
    // 9000 takes 1 + 1125 bytes, a width of 5 takes 2. Zero bits are black in greyscale, and such
    // a run of zeros compresses to very little.
    const QByteArray rows(static_cast<int>(height * (1 + (width + 7) / 8)), '\0');
    // qCompress() puts four bytes with the uncompressed size before the zlib stream. A PNG reader
    // expects the bare stream, so mid(4) takes them off.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(rows, 9).mid(4)) +
           chunk("IEND", {});
}

// A logo file that is no picture draws no logo; one claiming 81 million pixels was decoded whole, hundreds of
// megabytes for every page head. A sound one is drawn.
TEST(LayoutStructure, TakesNoLogoFromAFileThatDoesNotLoad) {
    QTemporaryDir folder;
    const std::pair<const char*, QByteArray> files[] = {
        {"broken.png", "not a picture"}, {"huge.png", black_png(9000, 9000)}, {"sound.png", black_png(5, 7)}};
    for (const auto& file : files) {
        const QString path = folder.filePath(file.first);
        SCOPED_TRACE(file.first);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(file.second);
        // Closing flushes the buffered bytes, so the structure reads the complete file. Without it
        // the sound picture could fail to load for want of its end.
        written.close();
        QVX_QT_PageLayout layout;
        layout.setLogoFile(path);
        QVX_G_LayoutStructure structure(&layout);
        // Gives the head a text of its own, so the last check can tell a head drawn without its
        // logo from one not drawn at all.
        structure.setProgram("Program");
        RecordingDraw drawer;
        structure.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
        // The name is compared as a std::string, since == on two char pointers would compare
        // addresses.
        EXPECT_EQ(drawer.calls("Image").size(), file.first == std::string("sound.png") ? 1u : 0u);
        EXPECT_FALSE(drawer.calls("Text").empty());
    }
}

TEST(LayoutStructure, CopiesItsSettingsAndLogo) {
    // Declared before both structures and so destroyed after them, which keeps the pixmap alive
    // for as long as either could refer to it.
    QPixmap lent(40, 20);
    QVX_G_LayoutStructure original;
    original.logo(&lent);
    original.setProgram("Program");
    QVX_G_LayoutStructure copy(original);
    // Changed after the copy was made: the copy has to draw "Program" still, so the two may not
    // share their texts.
    original.setProgram("Changed");
    RecordingDraw drawer;
    copy.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(drawer.calls("Image").size(), 1u);
    EXPECT_TRUE(text_call(drawer, "Program"));
}

TEST(LayoutStructure, LabelsTheHeadsFromTheCatalogue) {
    QVX_G_LayoutStructure structure;
    structure.type(QVX_G_LayoutStructure::ZtvIng);
    structure.ztvkStringsByLanguageId(0);
    // Each language gets its own recorder, as calls add up in a recorder and German labels would
    // otherwise still be found after the switch.
    RecordingDraw german;
    structure.drawBoundary(&german, 1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(text_call(german, "Verfasser:"));
    EXPECT_TRUE(text_call(german, "Datum: "));
    structure.ztvkStringsByLanguageId(1);
    RecordingDraw english;
    structure.drawBoundary(&english, 1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(text_call(english, "Archive no.:"));
}

TEST(DrawTextFitted, ShortensWithDotsUntilTheTextFits) {
    RecordingDraw drawer;  // 1.25 per character at the default height 2.5
    struct Case {
        float width;
        const char* drawn;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Ten characters are 12.5 wide and just fit 12.5. In 6.25 there is room for five, two letters
    // and three dots. The dots alone need 3.75, so 2.5 draws nothing, and neither does a negative
    // width or NaN. An infinite width leaves the text whole.
    for (const Case& c : {Case{12.5f, "ABCDEFGHIJ"}, Case{6.25f, "AB..."}, Case{2.5f, nullptr}, Case{-1, nullptr},
                          Case{inf, "ABCDEFGHIJ"}, Case{nan, nullptr}}) {
        SCOPED_TRACE(c.width);
        drawer.clear();
        QVX_G_LayoutStructure::drawTextFitted(&drawer, {}, "ABCDEFGHIJ", c.width);
        const auto texts = drawer.calls("Text");
        if (c.drawn) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, c.drawn);
        } else {
            EXPECT_TRUE(texts.empty());
        }
    }
}

TEST(RichTextMarkers, AreTakenOutInAnyCase) {
    EXPECT_EQ(QVX_G_LayoutStructure::stripRichTextMarkers("<B>Title</b> <i>x</I><u>y</U>"), "Title xy");
}

TEST(PageHead, WritesTheZtvIngCellsAndPage) {
    QVX_G_LayoutStructure structure;
    structure.type(QVX_G_LayoutStructure::ZtvIng);
    structure.margins(10, 8, 10, 11);
    structure.setASBNr("123");
    structure.pageNumberData(5, "Page # of ##", "");
    structure.pageNumberMaxPage(7);
    RecordingDraw drawer;
    structure.drawBoundary(&drawer, 2, nullptr, nullptr, nullptr);
    // The right edge is the paper width 210 less the right margin 10; the top is the top margin.
    const float R = 200, T = 8;
    struct Cell {
        const char* text;
        float x;
    };
    // The number is set from the right, one character to a cell 40/9 wide, each at the middle of
    // its cell. The last digit lies half a cell from the edge, at 200 - 20/9 = 197.78, and the
    // others one and two cells further left.
    for (const Cell& cell : {Cell{"1", R - 100.0f / 9}, Cell{"2", R - 60.0f / 9}, Cell{"3", R - 20.0f / 9}}) {
        SCOPED_TRACE(cell.text);
        const auto call = text_call(drawer, cell.text);
        ASSERT_TRUE(call);
        EXPECT_NEAR(call->points[0].x, cell.x, 1e-4);
        EXPECT_NEAR(call->points[0].y, T + 9, 1e-4);
    }
    // This head puts a colon before the page number that the format itself does not contain.
    EXPECT_TRUE(text_call(drawer, "Page: 2 of 7"));
    // Ten characters are more than the cells take; the leading "0" must not be drawn.
    structure.setASBNr("0123456789");
    RecordingDraw long_number;
    structure.drawBoundary(&long_number, 2, nullptr, nullptr, nullptr);
    EXPECT_FALSE(text_call(long_number, "0"));
}

TEST(PageHead, PlacesTheZtvkFields) {
    qvx_q_set_param(101, 0);
    QVX_G_LayoutStructure structure;
    structure.type(QVX_G_LayoutStructure::Ztvk);
    structure.setTexts({"Author"}, "Program", "not drawn");
    structure.setASBAndArchivNrs("123", "A-7");
    // The place in the list decides the field: the first text is the value beside "Bauwerk", and
    // the seventh goes below the head.
    structure.additionalHeaderTexts({"Structure", "", "", "", "", "", "Further"});
    RecordingDraw drawer;
    structure.drawBoundary(&drawer, 3, nullptr, nullptr, nullptr);
    // Frame 20 to 200 across, 8 to 286 down, head 20 high; values after the longest label, "Bearbeiter".
    const float x = 22, value = x + 10 * 1.25f + 2;
    struct Field {
        const char* text;
        float x;
        float y;
    };
    for (const Field& field : {Field{"Bearbeiter", x, 12}, Field{": Author", value, 12}, Field{": Program", value, 16},
                               Field{"Bauwerk", x, 22}, Field{": Structure", value, 22}, Field{"Datum: ", 180, 22},
                               Field{"ASB-Nr.: 123", 170, 22}, Field{"Archiv-Nr.:", 179, 271}, Field{"A-7", 179, 275},
                               Field{"Seite 3", 170, 274}, Field{"Further", x, 32}}) {
        SCOPED_TRACE(field.text);
        const auto call = text_call(drawer, field.text);
        ASSERT_TRUE(call);
        EXPECT_NEAR(call->points[0].x, field.x, 1e-4);
        EXPECT_NEAR(call->points[0].y, field.y, 1e-4);
    }
    EXPECT_FALSE(text_call(drawer, "not drawn")) << "the ZTV heads have no footer";
}

TEST(PageHead, PlacesTheZtvIngFields) {
    qvx_q_set_param(101, 0);
    QVX_G_LayoutStructure structure;
    structure.type(QVX_G_LayoutStructure::ZtvIng);
    structure.setASBAndArchivNrs("", "A-7");
    structure.additionalHeaderTexts({"Project", "", "Writer", "Component", "", "", "Further"});
    structure.dateData(3, "");
    // With flag 3 the date drawn is this text, so the expected field does not depend on the day
    // the test runs.
    structure.formatDate("1.2.2026");
    RecordingDraw drawer;
    structure.drawBoundary(&drawer, 3, nullptr, nullptr, nullptr);
    // Frame 20 to 200 across, 8 to 286 down, head 10 high; values after the longest label, "Verfasser:".
    const float x = 22, value = x + 10 * 1.25f + 2;
    struct Field {
        const char* text;
        float x;
        float y;
    };
    // Labels and values are separate texts here, and the colon belongs to the label, unlike the
    // Ztvk head, where it starts the value. "Behörde:" is compared byte by byte, so it matches
    // only if this source is compiled in the encoding the drawer receives.
    for (const Field& field : {Field{"Projekt:", x, 12}, Field{"Project", value, 12}, Field{"Behörde:", x, 17},
                               Field{"Verfasser:", x, 22}, Field{"Writer", value, 22}, Field{"Datum: ", 162, 22},
                               Field{"1.2.2026", 196, 22}, Field{"Bauwerksnummer:", 162, 12},
                               Field{"Bauteil:", x, 270}, Field{"Kapitel:", x, 280}, Field{"Archiv-Nr.:", 168, 280},
                               Field{"A-7", 168, 284}, Field{"Seite: 3", 168, 270}, Field{"Further", x, 27}}) {
        SCOPED_TRACE(field.text);
        const auto call = text_call(drawer, field.text);
        ASSERT_TRUE(call);
        EXPECT_NEAR(call->points[0].x, field.x, 1e-4);
        EXPECT_NEAR(call->points[0].y, field.y, 1e-4);
    }
}

TEST(PageHead, DrawsTheLeftEdgeOfAnA3ZtvIngFrameOnlyToItsHead) {
    for (const bool a3 : {true, false}) {
        SCOPED_TRACE(a3);
        QVX_G_LayoutStructure structure;
        structure.type(QVX_G_LayoutStructure::ZtvIng);
        // Both papers are 297 wide and differ only in height, 420 against 298, so the height alone
        // must bring about the shorter edge.
        structure.paperExtents(297, a3 ? 420 : 297 * 1.0f + 1);
        RecordingDraw drawer;
        structure.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
        const auto lines = drawer.calls("Polyline");
        ASSERT_GT(lines.size(), 13u);
        // Picked by its place in the drawing order: four lines and eight cell lines come before
        // it. Drawing a further line earlier in this head shifts the index.
        const DrawCall& left = lines[12];  // after the top, head line, divider, right edge and eight cells
        EXPECT_EQ(left.points[0].x, left.points[1].x);
        const float head = 10;
        // The shortened edge ends 1.5 head heights and 0.4 below its start, 15.4 in all. Comparing
        // the result with `a3` also requires that the other paper does not end there.
        EXPECT_EQ(std::fabs(left.points[1].y - (left.points[0].y + 1.5f * head + 0.4f)) < 1e-3, a3);
    }
}

TEST(PageHead, StopsAStandardHeadWithoutRoomForTexts) {
    QVX_G_LayoutStructure structure;
    // Of 38 across, the margins 20 and 10 leave a frame of 8, and the inner margins 2 and 2 leave
    // 4 for texts. The frame is still drawn, but program and footer are not.
    structure.paperExtents(38, 100);
    structure.setProgram("Program");
    structure.setFooter("Footer");
    RecordingDraw drawer;
    structure.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
    EXPECT_FALSE(drawer.calls("Polyline").empty());
    EXPECT_TRUE(drawer.calls("Text").empty());
}

TEST(PageHead, WritesAdditionalTextsBelowAHeadWithoutLines) {
    QVX_G_LayoutStructure structure;
    structure.type(QVX_G_LayoutStructure::NoLines);
    structure.additionalHeaderTexts({"first"});
    RecordingDraw drawer;
    QRectF area;
    structure.drawBoundary(&drawer, 1, &area, nullptr, nullptr);
    EXPECT_TRUE(drawer.calls("Polyline").empty());
    QVX_QT_PageLayout layout;
    structure.getPageLayout(&layout);
    QVX_Point3d head_line[2];
    // The expected place is taken from the layout the structure itself writes, so it follows the
    // default margins. The outputs not needed are passed as null.
    layout.calcStandardPict(nullptr, nullptr, head_line, nullptr, nullptr, 0);
    const auto first = text_call(drawer, "first");
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->points[0].y, head_line[0].y + 6, 1e-4);
    EXPECT_FALSE(area.isNull());
}

TEST(PageHead, ShrinksAndCutsAWideFooter) {
    QVX_G_LayoutStructure structure;
    const QString footer = QString("word ").repeated(64).trimmed();  // 319 characters, 398.75 wide at 2.5
    structure.setFooter(footer);
    RecordingDraw drawer;
    structure.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
    std::optional<DrawCall> drawn;
    for (const DrawCall& call : drawer.calls("Text")) {
        // rfind() from position 0 tests whether the text starts with "word"; the footer is drawn
        // cut, so the full text cannot be searched for.
        if (call.text.rfind("word", 0) == 0) {
            drawn = call;
        }
    }
    ASSERT_TRUE(drawn);
    std::vector<double> heights;
    for (const DrawCall& call : drawer.calls("setTextHeight")) {
        heights.push_back(call.numbers[0]);
    }
    // Text heights reach the drawer as negative numbers. The f matters: the recorded value came
    // from a float, and the double -1.8 would not equal it.
    EXPECT_NE(std::find(heights.begin(), heights.end(), -1.8f), heights.end()) << "1.8 mm at the least";
    // At 1.8 a character is 0.9 wide, so 200 fit in 180. The 200th character is a blank, and the
    // cut leaves 199, which are 179.1 wide and end in "d".
    EXPECT_LE(drawn->text.size() * 1.8 / 2, 180.0);
    EXPECT_EQ(drawn->text.back(), 'd') << "cut before a blank";
}

// A long footer, or one under a large head height, is cut where the cut of one word or character after the
// other, and the height one millimetre lower after the other, end, and measured a few times only: measuring
// every shorter footer in turn took 16 s for 20,000 characters, and a footer was measured at every height below
// the head height.
TEST(PageHead, CutsALongFooterInFewMeasurements) {
    struct Row {
        const char* what;
        QString footer;
        float head_height;
        QString drawn;  // 0.5 wide per character and millimetre of height, in 180 of frame
        float drawn_height;
    };
    const QString words = QString("word ").repeated(4000).trimmed();
    // In the first row 200 characters at 0.9 fill the 180 exactly. The second has its 200th
    // character on a blank and so keeps 199. Under the large head height the footer ends at 5,
    // where a character is 2.5 wide and 72 fill the frame.
    const Row rows[] = {
        {"a word of 20,000 characters", QString(20000, 'x'), 2.5f, QString(200, 'x'), 1.8f},
        {"4000 words", words, 2.5f, words.left(199), 1.8f},
        {"a large head height", QString(20000, 'x'), 1e4f, QString(72, 'x'), 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QVX_G_LayoutStructure structure;
        structure.setFontAndHeight(0, row.head_height, 0, 2.5f);
        structure.setFooter(row.footer);
        RecordingDraw drawer;
        structure.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
        // The limit covers the measurements of the whole head, not just those of the footer.
        EXPECT_LT(drawer.calls("getTextExtents").size(), 200u);
        const auto drawn = text_call(drawer, row.drawn.toStdString());
        ASSERT_TRUE(drawn);
        float height = 0;
        // Replays the calls in order up to the footer, so `height` ends as the one in force when
        // the footer was drawn, not one set for a trial measurement or a later text.
        for (const DrawCall& call : drawer.calls()) {
            if (call.name == "setTextHeight") {
                height = static_cast<float>(call.numbers[0]);
            } else if (call.name == "Text" && call.text == drawn->text) {
                break;
            }
        }
        EXPECT_FLOAT_EQ(height, -row.drawn_height);
    }
}

TEST(PageHead, MarksTheCornersForDebugging) {
    QVX_G_LayoutStructure structure;
    structure.showDebugInfo(true);
    RecordingDraw drawer;
    structure.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
    // The marks are read by index, which works only because they are drawn before the texts of the
    // head. The third one lies at the right edge of the paper, x = 210.
    const auto texts = drawer.calls("Text");
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[0].text, "0");
    EXPECT_EQ(texts[2].points[0].x, 210);
    EXPECT_EQ(texts[7].text, "3");
}

// A paper or margin that is no number, or a paper beyond the floats taken from a page layout, leaves no picture
// area and no head to draw, in every kind of head.
TEST(PageHead, DrawsNothingOnAPageWithoutEnd) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* what;
        std::function<void(QVX_G_LayoutStructure&)> set;
    };
    const Row rows[] = {
        {"a paper width that is no number", [&](auto& page) { page.paperExtents(nan, 297); }},
        {"an endless paper height", [&](auto& page) { page.paperExtents(210, inf); }},
        {"a paper beyond the floats from a page layout",
         [](auto& page) {
             QVX_QT_PageLayout layout;
             layout.setFrameFlag(QVX_QT_PageLayout::ZtvkFrame);
             // 1e300 is a valid double for the layout but beyond the range of a float, so it stops
             // being finite once the structure takes it over.
             layout.setPaperSize(1e300, 297);
             page.setPageLayout(&layout);
         }},
        {"a margin that is no number", [&](auto& page) { page.margins(20, nan, 10, 11); }},
        {"an endless inner margin", [&](auto& page) { page.innerMargins(2, 4, inf, 1); }},
    };
    for (const Row& row : rows) {
        for (const auto type : {QVX_G_LayoutStructure::HeadBox, QVX_G_LayoutStructure::Ztvk,
                                QVX_G_LayoutStructure::ZtvIng}) {
            SCOPED_TRACE(std::string(row.what) + ", type " + std::to_string(type));
            QVX_G_LayoutStructure page;
            page.type(type);
            page.setTexts({"Author"}, "Program", "Footer");
            row.set(page);
            // The type is set again because setPageLayout() also takes over the layout's frame
            // flag, which would make this row test Ztvk three times.
            page.type(type);
            // The areas start non-null, so finding them null proves that drawBoundary() cleared
            // them.
            QRectF areas[3] = {QRectF(1, 1, 1, 1), QRectF(1, 1, 1, 1), QRectF(1, 1, 1, 1)};
            RecordingDraw drawer;
            page.drawBoundary(&drawer, 1, &areas[0], &areas[1], &areas[2]);
            for (const QRectF& area : areas) {
                EXPECT_TRUE(area.isNull());
            }
            EXPECT_TRUE(page.queryUsableArea(nullptr).isNull());
            EXPECT_TRUE(drawer.calls().empty());
        }
    }
}

// A head text height that is no number or infinite is not taken: the head is drawn with the heights set before,
// in every kind of head, where it would hand numbers without end to the drawer.
TEST(PageHead, KeepsItsTextHeightsForHeightsWithoutEnd) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first two pairs the finite height equals the one set before, so the drawing is the
    // same whether that half is taken or the pair is refused as a whole.
    const std::pair<float, float> heights[] = {{nan, 2}, {3.5f, nan}, {inf, -inf}, {-inf, inf}};
    for (const auto type :
         {QVX_G_LayoutStructure::HeadBox, QVX_G_LayoutStructure::Ztvk, QVX_G_LayoutStructure::ZtvIng}) {
        // Draws one page from the same settings, with or without the second setFontAndHeight().
        // The calls drawn without it are what the others are measured against.
        const auto drawn = [type](std::optional<std::pair<float, float>> given) {
            QVX_G_LayoutStructure page;
            page.type(type);
            page.setTexts({"Author"}, "Program", "Footer");
            page.additionalHeaderTexts({"More"});
            page.setFontAndHeight(1, 3.5f, 2, 2);
            if (given) {
                page.setFontAndHeight(1, given->first, 2, given->second);
            }
            RecordingDraw drawer;
            page.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
            return drawer.calls();
        };
        const std::vector<DrawCall> expected = drawn(std::nullopt);
        for (const auto& [head, additional] : heights) {
            SCOPED_TRACE("type " + std::to_string(type) + ", heights " + std::to_string(head) + " and " +
                         std::to_string(additional));
            const std::vector<DrawCall> calls = drawn(std::make_pair(head, additional));
            // Ends the test on a different count, as the loop below uses one index for both lists.
            ASSERT_EQ(calls.size(), expected.size());
            for (std::size_t i = 0; i < calls.size(); ++i) {
                EXPECT_EQ(calls[i].name, expected[i].name);
                // NaN is unequal even to itself, so a NaN passed to the drawer fails here even if
                // both drawings contained it.
                EXPECT_EQ(calls[i].numbers, expected[i].numbers) << calls[i].name;
            }
        }
    }
}

TEST(PageHead, DrawsATypeOutsideTheListAsTheStandardHeadOnNoPoints) {
    QVX_G_LayoutStructure structure;
    structure.type(static_cast<QVX_G_LayoutStructure::BoundaryType>(9));
    RecordingDraw drawer;
    QRectF area0(1, 1, 1, 1);
    structure.drawBoundary(&drawer, 1, &area0, nullptr, nullptr);
    // The type lies outside the named ones and has no frame points: the area given in as 1 by 1
    // comes back null, and lines that are still drawn stay at x = 0.
    EXPECT_TRUE(area0.isNull());
    for (const DrawCall& call : drawer.calls("Polyline")) {
        for (const QVX_Point3d& point : call.points) {
            EXPECT_EQ(point.x, 0);
        }
    }
}

}  // namespace

/// The painter's drawer, keeping the texts it was given as they reached it.
class KeptTextDraw : public QVX_G_DrawQT {
  public:
    using QVX_G_DrawQT::QVX_G_DrawQT;
    void setTextHeight(float height) override {
        last_height = height;
        QVX_G_DrawQT::setTextHeight(height);
    }
    // Adds to `texts` and `heights` together, so equal indices belong together. A test that clears
    // only `texts` loses this pairing; the one that reads `heights` makes a new drawer for each
    // round instead. The call is then passed on, so the text is painted as usual.
    void Text(QVX_Point3d position, const char* text) override {
        texts.emplace_back(text);
        heights.push_back(last_height);
        QVX_G_DrawQT::Text(position, text);
    }
    std::vector<std::string> texts;
    std::vector<float> heights;  // the text height last set before each text
    float last_height = 0;
};

// Texts are cut between the characters a reader sees, with the painter's own font measuring them: no half of
// a character written with two UTF-16 units, and no letter parted from its accent, reaches the page.
TEST(PageHead, CutsTextsBetweenWholeCharacters) {
    QImage page(840, 1188, QImage::Format_RGB32);
    QPainter painter(&page);
    // 840 by 1188 pixels at four to the unit are the default page of 210 by 297.
    painter.scale(4, 4);
    KeptTextDraw drawer(painter);
    const QString bold_a = QString::fromUtf8("\xF0\x9D\x90\x80");  // U+1D400
    const QString accented = QString::fromUtf8("e\xCC\x81");         // e and a combining acute
    // Half of a two-unit character cannot be written as UTF-8 and turns into a replacement
    // character or a question mark. None of the texts given contains either, so finding one means
    // a character was split.
    const auto whole = [](const std::string& drawn) {
        const QString text = QString::fromStdString(drawn);
        return text.toStdString() == drawn && !text.contains(QChar::ReplacementCharacter) && !text.contains('?');
    };
    for (const QString& text : {bold_a.repeated(30), ("a" + bold_a).repeated(20), ("Caf" + accented + " ").repeated(12)}) {
        // Small steps of width move the cut through the text, so it also falls on places inside a
        // character or just before an accent.
        for (float width = 4; width < 60; width += 0.5f) {
            drawer.texts.clear();
            QVX_G_LayoutStructure::drawTextFitted(&drawer, {}, text, width);
            for (const std::string& drawn : drawer.texts) {
                SCOPED_TRACE(drawn);
                EXPECT_TRUE(whole(drawn));
                QString kept = QString::fromStdString(drawn);
                // The dots are taken off only if the text was shortened; what is left has to be
                // the beginning of the original.
                if (kept != text && kept.endsWith("...")) {
                    kept.chop(3);
                }
                EXPECT_TRUE(text.startsWith(kept));
                // The only "e" in the three texts is the one carrying the accent, so a text ending
                // in a bare "e" has lost it.
                EXPECT_FALSE(kept.endsWith('e')) << "parted from its accent";
            }
        }
    }
    for (const auto type : {QVX_G_LayoutStructure::HeadBox, QVX_G_LayoutStructure::ZtvIng}) {
        QVX_G_LayoutStructure structure;
        structure.type(type);
        structure.setFooter(("Footer" + bold_a).repeated(60));
        // Four characters to a reader but six UTF-16 units: two for the bold letter, two for the
        // accented one and one for each digit. Filling the cells by unit would use six.
        structure.setASBAndArchivNrs(bold_a + accented + "12", "A-7");
        drawer.texts.clear();
        structure.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
        for (const std::string& drawn : drawer.texts) {
            SCOPED_TRACE(drawn);
            EXPECT_TRUE(whole(drawn));
        }
        if (type == QVX_G_LayoutStructure::ZtvIng) {
            const auto cell = [&](const QString& wanted) {
                return std::count(drawer.texts.begin(), drawer.texts.end(), wanted.toStdString());
            };
            EXPECT_EQ(cell(bold_a) + cell(accented) + cell("1") + cell("2"), 4) << "four characters in four cells";
        }
    }
}

// The painter's drawer measures a text of height 0 at the painter's font: a footer too wide under a head height of
// 0 or one near it is drawn at the least footer height, where it was given a height of no number or without end.
TEST(PageHead, DrawsAWideFooterUnderAHeadHeightOfNoneAtTheLeastHeight) {
    QImage page(840, 1188, QImage::Format_RGB32);
    QPainter painter(&page);
    painter.scale(4, 4);
    // Zero of either sign and the smallest positive float: dividing by such a height, or scaling
    // from it, gives NaN or infinity.
    for (const float head_height : {0.0f, -0.0f, std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(head_height);
        KeptTextDraw drawer(painter);
        QVX_G_LayoutStructure structure;
        structure.setFontAndHeight(0, head_height, 0, 2.5f);
        const QString footer = QString("word ").repeated(400).trimmed();
        structure.setFooter(footer);
        structure.drawBoundary(&drawer, 1, nullptr, nullptr, nullptr);
        // More than 20 bytes are required because a short or empty text of the head could also
        // pass as a beginning of the footer.
        const auto drawn = std::find_if(drawer.texts.begin(), drawer.texts.end(), [&](const std::string& text) {
            return text.size() > 20 && footer.startsWith(QString::fromStdString(text));
        });
        ASSERT_NE(drawn, drawer.texts.end());
        EXPECT_EQ(drawer.heights[static_cast<std::size_t>(drawn - drawer.texts.begin())], -1.8f);
        float width = 0, height = 0;
        // The height is set again because texts drawn after the footer may have left another one
        // in force, and the extents depend on it.
        drawer.setTextHeight(-1.8f);
        drawer.getTextExtents(drawn->c_str(), width, height);
        EXPECT_LE(width, 180);
        // One more word has to exceed the frame, 210 less the margins 20 and 10, so a footer cut
        // too early fails as well.
        drawer.getTextExtents((*drawn + " word").c_str(), width, height);
        EXPECT_GT(width, 180) << "cut at the last word that fits";
    }
}
