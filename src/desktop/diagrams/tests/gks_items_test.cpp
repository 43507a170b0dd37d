/*
 * Feeds GKS items to two interpreters, QVX_G_GksPainter and the CGksDC family, and checks what
 * they make of them. An item is turned into a head, a value array and a point array, and
 * InterpreteItem answers whether it was taken. The effect is then read from getters, from the
 * pixels of an image, or from pages printed to PDF and rendered again. Many cases use damaged
 * input: values out of range, too few of them, cut blocks and vectors that are no numbers. A
 * device that draws on an image is detached before its painter ends.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <cfloat>
#include <functional>
#include <limits>
#include <memory>

#include "qvx/g/gks_dc.h"
#include "qvx/g/gks_draw.h"
#include "qvx/g/gks_painter.h"
#include "qvx/q/gks.h"
#include "qvx/q/gks_items.h"
#include "qvx/qt/painter.h"

using qvx::q::gks::Item;

namespace {

/// Hands `item` to the device in the devices' form.
bool interpret(QVX_G_GksPainter& device, Item item) {
    auto head = qvx::q::gks::head_of(item);
    return device.InterpreteItem(head.data(), item.values.data(), item.points.data());
}

// This device answers an int, which is compared with 0 so that both overloads read alike in the
// tests. A CGksDCX is passed through here as well.
bool interpret(CGksDC& device, Item item) {
    auto head = qvx::q::gks::head_of(item);
    return device.InterpreteItem(head.data(), item.values.data(), item.points.data()) != 0;
}

TEST(GksPainterItems, KeepLineAndMarkerTypesInRange) {
    QVX_G_GksPainter device;
    // The same number goes in as line type and as marker type. Line types out of range become 1,
    // except that 26 becomes 10, while marker types out of range become 3.
    struct Case {
        int value;
        int line_type;
        int marker_type;
    };
    // One device takes the cases in turn, so the fallback is seen to be a fixed type and not the
    // previous one: 26 leaves line type 10, and the 11 after it has to give 1.
    for (const Case& c : {Case{17, 1, 3}, Case{26, 10, 3}, Case{11, 1, 3}, Case{-3, 1, 3}, Case{0, 1, 3},
                          Case{6, 6, 3}, Case{4, 4, 4}}) {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(interpret(device, {22, 0, {c.value}, {}}));
        EXPECT_EQ(device.GetPolylineType(), c.line_type);
        EXPECT_TRUE(interpret(device, {26, 0, {c.value}, {}}));
        EXPECT_EQ(device.GetPolymarkerType(), c.marker_type);
    }
}

TEST(GksPainterItems, TakeColourWordsAndRepresentations) {
    QVX_G_GksPainter device;
    // The low byte of 0x4FF is 255, which ends as colour 1, whereas 0x3205 below answers 5, its
    // low byte.
    EXPECT_TRUE(interpret(device, {24, 0, {0x4FF}, {}}));
    EXPECT_EQ(device.GetPolylineColor(), 1);
    // An index and three components make an opaque colour. 500 thousandths of 255 are 127.5, cut
    // to 127; a fifth value, as in the next item, is the alpha.
    EXPECT_TRUE(interpret(device, {56, 2, {20, 1000, 0, 500}, {}}));
    EXPECT_EQ(device.GetColor(20), qRgba(255, 0, 127, 255));
    EXPECT_TRUE(interpret(device, {56, 2, {21, 0, 1000, 0, 500}, {}}));
    EXPECT_EQ(qAlpha(device.GetColor(21)), 127);
    EXPECT_TRUE(interpret(device, {33, 0, {0x3205}, {}}));
    EXPECT_EQ(device.GetTextColor(), 5);
}

// Components beyond 0 to 1000 thousandths come from damaged or overshooting writers: they count as the nearer
// end, where their low byte gave full red as none and a negative alpha as 70 % opaque.
TEST(GksItems, TakeColourComponentsBeyondTheirRangeAsTheNearerEnd) {
    QVX_G_GksPainter painter;
    CGksDC context;
    const struct {
        std::vector<std::int32_t> values;
        unsigned painted;
        // The context answers red in the low byte, green from bit 8 and blue from bit 16, with no
        // alpha, so the last two cases expect the same number here and differ only in `painted`.
        unsigned long drawn;
    } cases[] = {
        {{22, 1004, -500, 500}, qRgba(255, 0, 127, 255), 255 | 127 << 16},
        {{22, 2000, 3000, -1}, qRgba(255, 255, 0, 255), 255 | 255 << 8},
        {{22, 0, 1000, 0, 5000}, qRgba(0, 255, 0, 255), 255 << 8},
        {{22, 0, 1000, 0, -300}, qRgba(0, 255, 0, 0), 255 << 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        ASSERT_TRUE(interpret(painter, {56, 0, c.values, {}}));
        EXPECT_EQ(painter.GetColor(22), c.painted);
        ASSERT_TRUE(interpret(context, {56, 0, c.values, {}}));
        EXPECT_EQ(context.GetColor(22), c.drawn);
    }
}

TEST(GksPainterItems, ShowEveryByteOfAColourSetThroughTheDrawerAsItself) {
    // The drawer hands the layer byte / 255, which travels in thousandths; 254 read back as 253 before.
    std::vector<Item> items;
    auto& layer = qvx::q::gks::layer();
    // The layer outlives this test, while the sink writes into a local vector, so it has to be
    // detached before `items` goes away.
    const int sink = layer.attach([&items](const Item& item) { items.push_back(item); });
    {
        // The drawer is destroyed before the sink is detached, so items it writes on the way out
        // may be collected too; the loop below passes over whatever is not a colour definition.
        CQvxGksDraw drawer;
        for (int byte = 0; byte < 256; ++byte) {
            // The channels run differently so that a swap would show: at byte 40 green is 215 and
            // blue is 280 - 256 = 24. As 7 and 256 share no factor, blue also takes each value
            // once.
            drawer.setFillareaColor(byte, 255 - byte, (byte * 7) % 256, byte);
        }
    }
    layer.detach(sink);
    QVX_G_GksPainter painter;
    CGksDC context;
    int byte = 0;
    for (const Item& item : items) {
        if (item.code != 56) {
            continue;
        }
        SCOPED_TRACE(byte);
        const int green = 255 - byte;
        const int blue = (byte * 7) % 256;
        ASSERT_TRUE(interpret(painter, item));
        // 254 / 255 is 996.08 thousandths. Cut to 996, it would come back as 253.98 and be cut
        // again to 253, so the writer's rounding and the reader's have to fit together.
        EXPECT_EQ(painter.GetColor(15), qRgba(byte, green, blue, byte));
        ASSERT_TRUE(interpret(context, item));
        EXPECT_EQ(context.GetColor(15), static_cast<unsigned long>(byte | green << 8 | blue << 16));
        ++byte;
    }
    // Without this count the test would pass on a stream that holds no colour definition.
    EXPECT_EQ(byte, 256);
}

TEST(GksPainterItems, AcceptWhatChangesNothingAndRefuseUnknownCodes) {
    QVX_G_GksPainter device;
    // These are accepted even with no values and no points.
    for (const int code : {1, 2, 3, 4, 6, 10, 15, 21, 25, 29, 30, 37, 41, 42, 43, 61, 81, 82, 83, 84}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(interpret(device, {code, 0, {}, {}}));
    }
    EXPECT_TRUE(interpret(device, {35, 0, {2}, {}}));
    EXPECT_EQ(device.GetTextPath(), 0) << "the text path item changes nothing here";
    for (const int code : {0, 5, 7, 17, 45, 70, 85, 1000}) {
        SCOPED_TRACE(code);
        // Given plenty of values and points, so that the refusal can only come from the code.
        EXPECT_FALSE(interpret(device, {code, 0, {1, 2, 3, 4, 5}, {{1, 1, 0}, {2, 2, 0}}}));
    }
    // A head built by hand: the code, the number of points, the status and the number of values,
    // then two entries left at 0. The status starts at 7 so that its clearing can be seen.
    int head[6] = {22, 0, 7, 1, 0, 0};
    int value[1] = {3};
    device.InterpreteItem(head, value, nullptr);
    EXPECT_EQ(head[2], 0) << "the status is cleared";
}

TEST(GksPainterItems, WithTooFewValuesAnswerFalseAndChangeNothing) {
    QVX_G_GksPainter device;
    // Items that lack something they need: a text without its position, one character vector of
    // two, one alignment of two, a colour with two components of three, a window with one corner,
    // three picture bounds of four.
    const std::vector<Item> short_items = {
        {13, 0, {72}, {}},           {16, 1, {}, {{0, 0, 0}}},      {16, 2, {}, {{0, 0, 0}, {1, 0, 0}}},
        {22, 0, {}, {}},             {23, 0, {}, {}},               {24, 0, {}, {}},
        {26, 0, {}, {}},             {27, 0, {}, {}},               {28, 0, {}, {}},
        {31, 0, {}, {}},             {32, 0, {}, {}},               {33, 0, {}, {}},
        {34, 0, {}, {{0, 5, 0}}},    {36, 0, {2}, {}},              {38, 0, {}, {}},
        {39, 0, {}, {}},             {40, 0, {}, {}},               {44, 0, {}, {}},
        {56, 0, {1, 2, 3}, {}},      {71, 0, {}, {{0, 0, 0}}},      {72, 0, {1, 2, 3}, {}},
        {73, 0, {1, 2, 3}, {}},
    };
    // Taken beforehand because the short colour item names index 1.
    const unsigned colour_one = device.GetColor(1);
    for (const Item& item : short_items) {
        SCOPED_TRACE(item.code);
        // Exactly as long as the head says, so that the sanitizer sees any read past the end.
        auto values = std::make_unique<int[]>(item.values.size());
        std::copy(item.values.begin(), item.values.end(), values.get());
        // With no points this is an array of no elements and not a null pointer, so a device
        // cannot pass by testing for null alone.
        auto points = std::make_unique<VDI_Koord[]>(item.points.size());
        std::copy(item.points.begin(), item.points.end(), points.get());
        auto head = qvx::q::gks::head_of(item);
        EXPECT_FALSE(device.InterpreteItem(head.data(), values.get(), points.get()));
    }
    // All the items went to one device, so these getters still have to answer the values it was
    // constructed with.
    EXPECT_EQ(device.GetPolylineType(), 1);
    EXPECT_EQ(device.GetPolylineColor(), 1);
    EXPECT_EQ(device.GetPolymarkerType(), 1);
    EXPECT_FLOAT_EQ(device.GetCharacterHeight(), 0.01f);
    EXPECT_EQ(device.GetColor(1), colour_one);
    // The short alignment item carries a horizontal 2, which must not be taken over although it is
    // there.
    int horizontal = -1;
    int vertical = -1;
    device.GetTextAlignment(horizontal, vertical);
    EXPECT_EQ(horizontal, 0);
}

TEST(GksPainterItems, FromACutBlockStopBeforeTheCut) {
    std::vector<std::uint8_t> block;
    for (const Item& item : std::vector<Item>{{11, 0, {}, {{0, 0, 0}, {1, 1, 0}}}, {24, 0, {2}, {}},
                                              {13, 0, {72, 105}, {{0.5f, 0.5f, 0}}}, {56, 2, {3, 0, 0, 0, 0}, {}}}) {
        qvx::q::gks::append_packed(item, block);
    }
    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QVX_QT_Painter painter(&image);
    // One device takes the items of all the cuts and is detached once, after the last.
    QVX_G_GksPainter device(&painter, 1);
    // Runs up to and including the full size, so the whole block is read as well.
    for (std::size_t length = 0; length <= block.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<std::uint8_t> cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
        const auto read = qvx::q::gks::read_block(cut);
        for (auto item : read.items) {
            EXPECT_TRUE(interpret(device, item));
        }
        // An item takes 8 bytes, 4 more for each value and 12 for each point, so the four end at 8
        // + 24 = 32, then 32 + 12 = 44, 44 + 28 = 72 and 72 + 28 = 100. Only a cut at such an
        // edge, or an empty block, counts as complete.
        EXPECT_EQ(read.complete, length == 0 || length == 32 || length == 44 || length == 72 || length == 100);
    }
    device.Detach();
}

TEST(GksPainterItems, RefuseAWindowOfNoHeight) {
    QImage image(200, 100, QImage::Format_ARGB32);
    QVX_QT_Painter painter(&image);
    QVX_G_GksPainter device(&painter, 1);
    device.SetViewport(QPoint(0, 0), QPoint(200, 100));
    // A window of 2 by 1 has the shape of the viewport and fills it. The refused one after it must
    // leave this window in force, which the full 200 × 100 shows.
    EXPECT_TRUE(interpret(device, {71, 0, {}, {{0, 0, 0}, {2, 1, 0}}}));
    EXPECT_FALSE(interpret(device, {71, 0, {}, {{0, 0, 0}, {2, 0, 0}}}));
    QRect used;
    device.GetUsedViewport(&used);
    EXPECT_EQ(used, QRect(0, 0, 200, 100));
    device.Detach();
}

TEST(GksPainterItems, TakeViewportsAndPictureSizesOfAnyMillimetres) {
    // The extremes of a damaged file: differences and pixel counts beyond the integers.
    constexpr int low = std::numeric_limits<int>::min();
    constexpr int high = std::numeric_limits<int>::max();
    QImage image(200, 100, QImage::Format_ARGB32);
    QVX_QT_Painter painter(&image);
    QVX_G_GksPainter device(&painter, 1);
    QImage other_image(200, 100, QImage::Format_ARGB32);
    QPainter other(&other_image);
    CGksDCX context(&other, GksAnisotropic, 10000, 0);
    // The two size items come first, so that the marker and the line after them are computed from
    // the extreme sizes.
    const Item items[] = {{72, 0, {low, high, low, high}, {}}, {73, 0, {low, high, high, low}, {}},
                          {26, 0, {4}, {}},                    {12, 0, {}, {{0.5f, 0.5f, 0}}},
                          {11, 0, {}, {{0, 0, 0}, {1, 1, 0}}}};
    for (const Item& item : items) {
        SCOPED_TRACE(item.code);
        EXPECT_TRUE(interpret(device, item));
        auto head = qvx::q::gks::head_of(item);
        Item copy = item;
        // The context answers 0 for item 73 and 1 for the others, while the painter device accepts
        // all five.
        EXPECT_EQ(context.InterpreteItem(head.data(), copy.values.data(), copy.points.data()),
                  item.code == 73 ? 0 : 1);
    }
    context.Detach();
    device.Detach();
}

TEST(GksPainterItems, SetTheBackgroundModeForEveryBrush) {
    QImage image(100, 100, QImage::Format_ARGB32);
    QVX_QT_Painter painter(&image);
    QVX_G_GksPainter device(&painter, 1);
    device.SetViewport(QPoint(0, 0), QPoint(100, 100));
    tagKoord2D square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    device.SetFillareaStyle(3);
    device.SetFillareaStyleIndex(3);
    device.Fillarea(square, 4);
    EXPECT_EQ(painter.backgroundMode(), Qt::OpaqueMode);
    // The background mode stays in the painter between calls, so this fill has to set the
    // transparent mode itself or it would inherit the opaque one from the fill above.
    device.SetFillareaStyleIndex(35);
    device.Fillarea(square, 4);
    EXPECT_EQ(painter.backgroundMode(), Qt::TransparentMode);
    device.Detach();
}

TEST(GksPainterItems, DrawTheTextOfCodePoints) {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QVX_QT_Painter painter(&image);
    QVX_G_GksPainter device(&painter, 1);
    device.SetViewport(QPoint(0, 0), QPoint(100, 100));
    // The up vector, 0.2 long, gives the text height, about 20 of the 100 pixels; the second
    // vector gives the direction of writing. The code points 72 and 105 spell "Hi".
    EXPECT_TRUE(interpret(device, {34, 0, {}, {{0, 0.2f, 0}, {0.2f, 0, 0}}}));
    EXPECT_TRUE(interpret(device, {13, 0, {72, 105}, {{0.1f, 0.5f, 0}}}));
    device.Detach();
    painter.end();
    int ink = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    EXPECT_GT(ink, 20);
}

// A damaged vector would give every later text of the page no size or no direction: such an item is refused,
// and so is one whose height is too large for a number; the texts keep the height and direction they had.
TEST(GksItems, RefuseCharacterVectorsThatAreNoNumbers) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The first four hold a NaN or an infinity in one component. In the last all components are
    // finite, but its up vector is about 4.2e38 long, beyond the largest float of about 3.4e38.
    const std::vector<Item> damaged = {
        {34, 0, {}, {{0, nan, 0}, {0.2f, 0, 0}}},
        {34, 0, {}, {{0, 0.2f, 0}, {nan, 0, 0}}},
        {34, 0, {}, {{inf, 0.2f, 0}, {0.2f, 0, 0}}},
        {34, 0, {}, {{0, 0.2f, 0}, {0.2f, -inf, 0}}},
        {34, 0, {}, {{3e38f, 3e38f, 0}, {0.2f, 0, 0}}},
    };
    const auto ink_of = [](const QImage& image) {
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ink += image.pixel(x, y) != qRgb(255, 255, 255);
            }
        }
        return ink;
    };
    const Item good{34, 0, {}, {{0, 0.2f, 0}, {0.2f, 0, 0}}};
    const Item text{13, 0, {72, 105}, {{0.1f, 0.5f, 0}}};
    // Draws the text after the good vectors, with the damaged item in between if there is one.
    // Without it the image is the reference, so a damaged item that was taken even in part would
    // change the pixels.
    const auto on_painter = [&](const Item* bad) {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QVX_QT_Painter painter(&image);
        QVX_G_GksPainter device(&painter, 1);
        device.SetViewport(QPoint(0, 0), QPoint(100, 100));
        interpret(device, good);
        if (bad != nullptr) {
            EXPECT_FALSE(interpret(device, *bad));
            EXPECT_FLOAT_EQ(device.GetCharacterHeight(), 0.2f);
        }
        interpret(device, text);
        device.Detach();
        painter.end();
        return image;
    };
    const auto on_context = [&](const Item* bad) {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CGksDCX device(&painter, GksAnisotropic, 10000, 0);
        device.SetViewport(QPoint(0, 0), QSize(100, 100));
        // Here the window is set explicitly; the painter device above draws with the one it starts
        // with.
        device.SetWindow(0, 1, 0, 1);
        interpret(device, good);
        if (bad != nullptr) {
            EXPECT_FALSE(interpret(device, *bad));
        }
        interpret(device, text);
        device.Detach();
        painter.end();
        return image;
    };
    const QImage painted = on_painter(nullptr);
    const QImage drawn = on_context(nullptr);
    // Two blank images would compare equal, so both references must show ink before anything is
    // compared with them.
    ASSERT_GT(ink_of(painted), 20);
    ASSERT_GT(ink_of(drawn), 20);
    for (const Item& bad : damaged) {
        SCOPED_TRACE(testing::PrintToString(
            std::vector<float>{bad.points[0].x, bad.points[0].y, bad.points[1].x, bad.points[1].y}));
        EXPECT_TRUE(on_painter(&bad) == painted);
        EXPECT_TRUE(on_context(&bad) == drawn);
    }
}

/// Prints one page for each of `pages`, each drawing on a printer of PDF output, and answers each page as
/// pdftoppm reads it back.
std::vector<QImage> printed_pages(const std::vector<std::function<void(QPrinter&, QVX_QT_Painter&)>>& pages) {
    // The folder is deleted on return, so the pages are loaded into memory before that.
    const QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("pages.pdf"));
    {
        // The block ends the painter and then the printer, which completes the file before the
        // other process reads it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QVX_QT_Painter painter(&printer);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            // A printer starts on its first page, so a new page before that one would add an empty
            // page and shift the numbering the caller relies on.
            if (page > 0) {
                printer.newPage();
            }
            pages[page](printer, painter);
        }
    }
    QProcess reader;
    reader.start(QStringLiteral("pdftoppm"), {"-r", "50", "-gray", file, QDir(folder.path()).filePath("page")});
    EXPECT_TRUE(qvx::testing::finishes(reader, "pdftoppm"));
    std::vector<QImage> images;
    // Name order is page order here: the caller prints 2 + 3 × 2 = 8 pages, whose numbers all have
    // one digit.
    for (const QString& name : QDir(folder.path()).entryList({"page*.pgm"}, QDir::Files, QDir::Name)) {
        images.emplace_back(QDir(folder.path()).filePath(name));
    }
    return images;
}

// A text far larger than its picture shows nothing of itself; a font that large would be one of boxes, which
// a printed page shows as marks at the text.
TEST(GksItems, PrintNothingOfATextTooLargeForAnyFontAndTheLaterTextsAsWithoutIt) {
    // With this factor the second vector is turned by 45 degrees and its length stays just below
    // FLT_MAX, still a finite number.
    const float r = 0.7071f;
    const std::vector<Item> huge = {
        {34, 0, {}, {{0, 1e5f, 0}, {1e5f, 0, 0}}},
        {34, 0, {}, {{r * FLT_MAX, r * FLT_MAX, 0}, {r * FLT_MAX, -r * FLT_MAX, 0}}},
        {34, 0, {}, {{0, 1e38f, 0}, {1e38f, 0, 0}}},
    };
    const Item normal{34, 0, {}, {{0, 0.1f, 0}, {0.1f, 0, 0}}};
    const Item before{13, 0, {66, 101}, {{0.1f, 0.8f, 0}}};
    const Item middle{13, 0, {72, 85, 71, 69}, {{0.2f, 0.5f, 0}}};
    const Item after{13, 0, {65, 102}, {{0.1f, 0.2f, 0}}};
    // The normal vectors follow the huge text, so `after` is drawn with the same height on every
    // page and a page with the huge text can equal the one without it.
    const auto items_with = [&](const Item* big) {
        std::vector<Item> items{normal, before};
        if (big != nullptr) {
            items.insert(items.end(), {*big, middle, normal});
        }
        items.push_back(after);
        return items;
    };
    const auto on_painter = [](const std::vector<Item>& items) {
        // The items are captured by copy, because the function runs later, when the list it was
        // made from is gone.
        return [items](QPrinter& printer, QVX_QT_Painter& painter) {
            QVX_G_GksPainter device(&painter, 1);
            device.SetViewport(QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
            for (const Item& item : items) {
                interpret(device, item);
            }
        };
    };
    const auto on_context = [](const std::vector<Item>& items) {
        return [items](QPrinter& printer, QVX_QT_Painter& painter) {
            CGksDCX device(&painter, GksIsotropic, 10000, 0);
            device.SetViewport(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
            device.SetWindow(0, 1, 0, 1);
            for (const Item& item : items) {
                interpret(device, item);
            }
            device.Detach();
        };
    };
    // The two pages without a huge text come first as references. Pages with an even index come
    // from the painter device and odd ones from the context, which page % 2 relies on below.
    std::vector<std::function<void(QPrinter&, QVX_QT_Painter&)>> pages{on_painter(items_with(nullptr)),
                                                                       on_context(items_with(nullptr))};
    for (const Item& big : huge) {
        pages.push_back(on_painter(items_with(&big)));
        pages.push_back(on_context(items_with(&big)));
    }
    const std::vector<QImage> printed = printed_pages(pages);
    // If the reader fails, pages are missing; stopping here keeps the loop from comparing nothing.
    ASSERT_EQ(printed.size(), pages.size());
    for (std::size_t page = 2; page < printed.size(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(printed[page] == printed[page % 2]) << (page % 2 == 0 ? "painter device" : "context device");
    }
}

}  // namespace

// Report files give the window as four values in thousandths, drawing items as two corners.
TEST(GksPainterItems, TakeTheWindowAsCornersOrAsThousandths) {
    QImage image(200, 100, QImage::Format_ARGB32);
    QVX_QT_Painter painter(&image);
    const auto usedViewport = [&](const Item& window) {
        QVX_G_GksPainter device;
        // Each window gets a new device on the shared painter, so no window is left over from the
        // call before.
        device.Attach(&painter, 1);
        device.SetViewport(QPoint(0, 0), QPoint(200, 100));
        EXPECT_TRUE(interpret(device, window));
        QRect used;
        device.GetUsedViewport(&used);
        device.Detach();
        return used;
    };
    // A window of 600 by 20 keeps its shape of 30 to 1 in the viewport: 200 pixels wide and
    // between 6 and 7 high.
    const QRect corners = usedViewport({71, 0, {}, {{0, -10, 0}, {600, 10, 0}}});
    // The four values are ordered left, right, bottom, top, unlike the corners, which pair x with
    // y; 600000 thousandths are 600.
    EXPECT_EQ(usedViewport({71, 0, {0, 600000, -10000, 10000}, {}}), corners);
    EXPECT_EQ(corners.width(), 200);
    EXPECT_LT(corners.height(), 10);
    QVX_G_GksPainter device;
    EXPECT_FALSE(interpret(device, {71, 0, {0, 600000, -10000}, {}}));
}
