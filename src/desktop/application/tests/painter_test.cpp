/*
 * Checks the suite's painter by drawing into images and a PDF and then reading back pixels, clip
 * rectangles or extracted text. The text cases reduce a picture to the bounding box of its ink and
 * compare that with a point, or compare whole images. The page cases share one path: a sample
 * layout is turned into lines and text on a page, and a sheet loop places several such pages
 * through the painter's transform and clip. Images for a look by eye and the PDF go to a
 * screenshots folder beside the run directory. The PDF case reads its file back with the external
 * program pdftotext.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/page_layout.h>
#include <qvx/qt/painter.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

namespace {

// Neither white nor black, so a pixel of this colour shows that nothing was painted there.
const QColor paper_grey(200, 200, 200);

QString screenshots() {
    // The macro must be a string literal, as it is joined to the rest at compile time. mkpath also
    // makes missing parents and succeeds where the folder is already there.
    const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
    QDir().mkpath(folder);
    return folder;
}

// The bounding box of every pixel that is not white.
QRect ink(const QImage& image) {
    // A null rectangle leaves the other one unchanged when united with it, so the first inked
    // pixel sets the box. An image that is all white returns the null box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != Qt::white) {
                // One pixel has equal left and right here, so the box's right and bottom are the
                // last inked column and row: ink in columns 200 to 205 gives left 200, right 205
                // and width 6.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QFont test_font() {
    // The size is in pixels, not points, so it does not change with a device's resolution. The
    // expected positions are computed from the metrics of this same font, so drawing and measuring
    // must both take it from here.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    return font;
}

template <typename Draw>
QImage text_image(Draw draw) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVX_QT_Painter painter(&image);
    painter.setFont(test_font());
    draw(painter);
    // Painting ends before the image is returned, so the caller gets a finished picture that no
    // painter is still open on.
    painter.end();
    return image;
}

bool near(const QRectF& actual, const QRectF& expected) {
    // Allows for a clip rounded to whole pixels on its way through the transform. QRectF counts
    // right as left plus width, so adjoining rectangles share an edge value.
    const double tolerance = 1.5;
    return std::abs(actual.left() - expected.left()) < tolerance &&
           std::abs(actual.top() - expected.top()) < tolerance &&
           std::abs(actual.right() - expected.right()) < tolerance &&
           std::abs(actual.bottom() - expected.bottom()) < tolerance;
}

// Where the painter's clip lies on the device.
QRectF clip_on_device(const QPainter& painter) {
    // The painter reports its clip in logical coordinates, so it has to go through the whole
    // transform. With four pages on a 300 x 400 sheet, the last page's clip reads (0, 0, 300, 400)
    // and maps to (150, 200, 150, 200).
    return painter.combinedTransform().mapRect(painter.clipBoundingRect());
}

// A page of a beam report as the suite's views draw one: the frame of the layout, its head line and mark, a
// centred title in the head, the head lines, text aligned at the frame's corners and the page number.
void draw_sample_page(QVX_QT_Painter& painter, QVX_QT_PageLayout& layout, int number) {
    const QRect page = painter.viewport();
    // Pixels per millimetre: 840 pixels across a 210 mm page give 4. The viewport is not changed
    // by the world transform, so a page is laid out at full sheet size even when the painter
    // shrinks it into a quarter.
    const double scale = page.width() / layout.getPaperWidth();
    QVX_Point3d sheet[4];
    QVX_Point3d frame[5];
    QVX_Point3d head[2];
    QVX_Point3d mark[2];
    // The rectangles start out null, so one that the layout does not fill is passed over by the
    // isEmpty check below.
    QRectF area[3];
    if (layout.getFrameFlag() == QVX_QT_PageLayout::ZtvkFrame) {
        layout.calcZtvkPict(sheet, frame, head, mark, area, 3);
    } else {
        layout.calcStandardPict(sheet, frame, head, mark, area, 1);
    }
    const auto at = [scale](const QVX_Point3d& point) { return QPointF(point.x * scale, point.y * scale); };
    // Indices 0 and 2 are opposite corners, which is what this QRectF constructor takes. The white
    // fill covers the grey the image was prepared with, and the tests look for it.
    painter.fillRect(QRectF(at(sheet[0]), at(sheet[2])), Qt::white);
    painter.setPen(QPen(Qt::black, 0.5 * scale));
    QPolygonF outline;
    for (const QVX_Point3d& point : frame) {
        outline << at(point);
    }
    // drawPolyline does not join the last point to the first, so the fifth point has to bring the
    // outline back to its start.
    painter.drawPolyline(outline);
    painter.drawLine(at(head[0]), at(head[1]));
    painter.drawRect(QRectF(at(mark[0]), at(mark[1])));
    painter.setPen(QPen(Qt::darkGray, 0.2 * scale, Qt::DashLine));
    for (const QRectF& place : area) {
        if (!place.isEmpty()) {
            // A QRectF has no multiplication by a number, so corner and size are scaled
            // separately.
            painter.drawRect(QRectF(place.topLeft() * scale, place.size() * scale));
        }
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixel sizes are whole numbers and the cast cuts off the fraction: 3.5 mm is 14 pixels at 4
    // pixels per millimetre.
    font.setPixelSize(static_cast<int>(3.5 * scale));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QPointF head_middle = (at(frame[0]) + at(head[1])) / 2;
    painter.drawText(head_middle, QStringLiteral("Beam 1 - Reinforcement"), Qt::AlignHCenter | Qt::AlignVCenter);
    const QMap<int, QString> lines = layout.getKopfListe();
    for (auto line = lines.cbegin(); line != lines.cend(); ++line) {
        // The line's key sets its height, not its turn in the loop, so a key left out leaves a
        // blank line: key 0 starts at the head line and key 1 one line height below it.
        const double y = head[0].y + QVX_QT_PageLayout::getLineHeight() * line.key();
        painter.drawText(QPointF(head[0].x + 2, y) * scale, line.value(), Qt::AlignTop);
    }
    // The foot line and the page number in the strip that the layout keeps below the frame.
    const QPointF below_right = at(frame[2]) + QPointF(0, 0.5) * scale;
    // arg applies to " %1" alone, before the joining, so a percent sign in the page text is not
    // replaced. The PDF test searches for the result, such as "Page 3".
    painter.drawText(below_right, layout.getPageText() + QString(" %1").arg(number), Qt::AlignRight | Qt::AlignTop);
    painter.drawText(QPointF(at(frame[3]).x(), below_right.y()), layout.getFussZeile(), Qt::AlignTop);
    // The painter holds its own copy of the font, so the new size takes effect only through
    // another setFont.
    font.setPixelSize(static_cast<int>(20 * scale));
    painter.setFont(font);
    painter.drawText(area[0].center() * scale, QString::number(number), Qt::AlignHCenter | Qt::AlignVCenter);
}

QVX_QT_PageLayout sample_layout() {
    QVX_QT_PageLayout layout;
    layout.setFussZeile("Project 7, Level 2");
    layout.setKopfZeile(0, "Position 12: main beam");
    layout.setKopfZeile(1, "C30/37, B500B");
    return layout;
}

// Paints `count` numbered pages, `per_sheet` on a sheet, as the print run does.
void paint_sheets(QPaintDevice& device, QPagedPaintDevice* paged, int count, int per_sheet) {
    // One painter serves the whole run and stays open across new pages. For a PDF, `paged` is the
    // same object as `device`; for an image it is null, and more than one sheet would be painted
    // over the first.
    QVX_QT_Painter painter(&device);
    painter.setPrinting(true);
    QVX_QT_PageLayout layout = sample_layout();
    for (int first = 0; first < count; first += per_sheet) {
        // The device starts with a page of its own, so a new one is asked for only before the
        // second and later sheets. Ten pages at four to a sheet begin sheets at 0, 4 and 8, which
        // makes two new pages.
        if (first > 0 && paged != nullptr) {
            paged->newPage();
        }
        // Undoes the last page's transform and clip, so each sheet starts from the plain state.
        painter.save();
        for (int index = 0; index < per_sheet && first + index < count; ++index) {
            // This call stands outside the inner save, so the previous page's placement is still
            // set when the next one is made. It therefore has to replace that placement, not add
            // to it. The inner pair only takes back the page's pen and font.
            painter.scalePagePerPages(index, per_sheet);
            painter.save();
            draw_sample_page(painter, layout, first + index + 1);
            painter.restore();
        }
        painter.restore();
    }
}

QImage sheet_image(int per_sheet, int count) {
    // An A4 sheet at 4 pixels per millimetre: 210 x 4 by 297 x 4.
    QImage image(840, 1188, QImage::Format_RGB32);
    image.fill(paper_grey);
    paint_sheets(image, nullptr, count, per_sheet);
    return image;
}

TEST(Painter, DrawsAnEmptySheetWithItsShadow) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(paper_grey);
    QVX_QT_Painter painter(&image);
    EXPECT_FALSE(painter.isPrinting());
    painter.setPrinting(true);
    EXPECT_TRUE(painter.isPrinting());
    painter.drawPage(QRect(10, 10, 100, 150));
    painter.end();
    // The sheet covers columns 10 to 109 and rows 10 to 159. Its shadow is the same rectangle
    // moved by 4 both ways, columns 14 to 113 and rows 14 to 163, seen only where it sticks out.
    // The pairs of neighbours, such as (14, 160) black and (13, 160) grey, pin its edges to the
    // pixel.
    const struct {
        QPoint pixel;
        QColor colour;
    } cases[] = {
        {{10, 10}, Qt::white},    {{109, 159}, Qt::white}, {{14, 160}, Qt::black},  {{113, 163}, Qt::black},
        {{110, 14}, Qt::black},   {{13, 160}, paper_grey}, {{14, 164}, paper_grey}, {{110, 13}, paper_grey},
        {{114, 100}, paper_grey}, {{9, 9}, paper_grey},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(image.pixelColor(row.pixel), row.colour) << row.pixel.x() << ", " << row.pixel.y();
    }
}

TEST(Painter, AlignsTextAtThePointByTheFontMetrics) {
    // An H has no part below the base line, so the last row of ink marks that line exactly: a base
    // line at 100 puts it in row 99. The small ranges at the sides leave room for the blank that
    // the font keeps beside a letter.
    const QString text = QStringLiteral("HHH");
    const QPointF point(200, 100);
    const int height = QFontMetrics(test_font()).height();
    struct Case {
        const char* name;
        Qt::Alignment flags;
        std::function<bool(const QRect&)> placed;
    };
    const Case cases[] = {
        {"left, base line", Qt::AlignLeft | Qt::AlignBaseline,
         [](const QRect& box) { return box.left() >= 200 && box.left() <= 206 && box.bottom() == 99; }},
        {"centred", Qt::AlignHCenter, [](const QRect& box) { return std::abs(box.center().x() - 200) <= 3; }},
        {"right", Qt::AlignRight, [](const QRect& box) { return box.right() <= 200 && box.right() >= 193; }},
        {"top", Qt::AlignTop, [height](const QRect& box) { return box.top() >= 100 && box.top() <= 100 + height / 4; }},
        {"bottom", Qt::AlignBottom,
         [height](const QRect& box) { return box.bottom() < 100 && box.bottom() >= 100 - height / 4; }},
        {"middle", Qt::AlignVCenter | Qt::AlignHCenter,
         [height](const QRect& box) {
             return std::abs(box.center().y() - 100) <= height / 6 && std::abs(box.center().x() - 200) <= 3;
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QRect box = ink(text_image([&](QVX_QT_Painter& painter) { painter.drawText(point, text, row.flags); }));
        EXPECT_TRUE(row.placed(box)) << box.x() << ", " << box.y() << ", " << box.width() << " x " << box.height();
    }

    const QFontMetrics metrics(test_font());
    // The expected picture comes from the base class, called by its qualified name to get round
    // the overloads under test. The text starts half its advance left of the point, and its base
    // line lies below the point by the strike-out height, so the strike-out line runs through the
    // point.
    const auto moved = text_image([&](QVX_QT_Painter& painter) {
        painter.QPainter::drawText(QPointF(200 - metrics.horizontalAdvance(text) / 2, 100 + metrics.strikeOutPos()),
                                   text);
    });
    const Qt::Alignment middle = Qt::AlignHCenter | Qt::AlignVCenter;
    // Each overload must match pixel for pixel, so a different rounding of the position in one of
    // them fails here.
    EXPECT_EQ(text_image([&](QVX_QT_Painter& painter) { painter.drawText(QPoint(200, 100), text, middle); }), moved);
    EXPECT_EQ(text_image([&](QVX_QT_Painter& painter) { painter.drawText(200, 100, text, middle); }), moved);
    EXPECT_EQ(text_image([&](QVX_QT_Painter& painter) { painter.drawText(200.0F, 100.0F, text, middle); }), moved);
    EXPECT_EQ(text_image([&](QVX_QT_Painter& painter) { painter.drawText(200.0, 100.0, text, middle); }), moved);
}

TEST(Painter, LeavesOnePageAloneAndClipsOtherCountsToTheViewport) {
    QImage image(300, 400, QImage::Format_RGB32);
    QVX_QT_Painter painter(&image);
    painter.scalePagePerPages(0, 1);
    EXPECT_TRUE(painter.combinedTransform().isIdentity());
    EXPECT_FALSE(painter.hasClipping());
    // Three pages to a sheet has no arrangement of its own: the transform stays as it was, and
    // only the clip is set.
    painter.scalePagePerPages(0, 3);
    EXPECT_TRUE(painter.combinedTransform().isIdentity());
    EXPECT_TRUE(painter.hasClipping());
    EXPECT_EQ(painter.clipBoundingRect(), QRectF(0, 0, 300, 400));
}

TEST(Painter, PlacesFourPagesInTheQuartersOfTheSheet) {
    QImage image(300, 400, QImage::Format_RGB32);
    QVX_QT_Painter painter(&image);
    // The places run left to right, then down. One painter takes all four calls without a restore,
    // so a call that built on the one before would miss its quarter.
    const QRectF quarters[] = {{0, 0, 150, 200}, {150, 0, 150, 200}, {0, 200, 150, 200}, {150, 200, 150, 200}};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        painter.scalePagePerPages(index, 4);
        EXPECT_EQ(painter.combinedTransform().map(QPointF(0, 0)), quarters[index].topLeft());
        EXPECT_EQ(painter.combinedTransform().map(QPointF(300, 400)), quarters[index].bottomRight());
        EXPECT_TRUE(near(clip_on_device(painter), quarters[index]));
    }
}

TEST(Painter, TurnsTwoPagesIntoTheHalvesOfTheSheet) {
    struct Case {
        QSize sheet;
        QRectF first;
        QRectF second;
    };
    // On an upright sheet the first page takes the lower half and the second the upper; on a wide
    // sheet they go left, then right.
    for (const Case& row : {Case{{420, 594}, {0, 297, 420, 297}, {0, 0, 420, 297}},
                            Case{{594, 420}, {0, 0, 297, 420}, {297, 0, 297, 420}}}) {
        SCOPED_TRACE(row.sheet.width());
        QImage image(row.sheet, QImage::Format_RGB32);
        QVX_QT_Painter painter(&image);
        painter.scalePagePerPages(0, 2);
        EXPECT_TRUE(near(clip_on_device(painter), row.first));
        painter.scalePagePerPages(1, 2);
        EXPECT_TRUE(near(clip_on_device(painter), row.second));
    }
}

TEST(Painter, PaintsFramedPagesOneTwoAndFourToASheet) {
    struct Case {
        int per_sheet;
        const char* file;
    };
    for (const Case& row :
         {Case{1, "printing_one_page.png"}, Case{2, "printing_two_pages.png"}, Case{4, "printing_four_pages.png"}}) {
        SCOPED_TRACE(row.file);
        // The page count equals the pages per sheet, so the one sheet is full and white must reach
        // both corners tested.
        const QImage image = sheet_image(row.per_sheet, row.per_sheet);
        EXPECT_TRUE(image.save(screenshots() + "/" + row.file));
        // Each page is white where it lies, and nothing spills over its place.
        EXPECT_EQ(image.pixelColor(5, 5), Qt::white);
        EXPECT_EQ(image.pixelColor(834, 1182), Qt::white);
    }
    const QImage four = sheet_image(4, 4);
    // The frame of the page at the bottom right starts at its left margin of 20 mm, at half scale.
    const int frame_left = 420 + 20 * 2;
    // Half scale leaves the frame's 2 pixel pen 1 pixel wide, so a dark pixel is accepted, not
    // pure black only. Three pixels further left is 1.5 mm outside the frame and must be blank.
    EXPECT_LT(four.pixelColor(frame_left, 594 + 200).lightness(), 128);
    EXPECT_EQ(four.pixelColor(frame_left - 3, 594 + 200), Qt::white);
}

TEST(Painter, DrawsTheZtvFrameAtTheRightOfAnA3Sheet) {
    QImage image(1680, 1188, QImage::Format_RGB32);
    image.fill(paper_grey);
    QVX_QT_PageLayout layout = sample_layout();
    layout.setFrameFlag(QVX_QT_PageLayout::ZtvkFrame);
    layout.setPaperSize(420, 297);
    QVX_QT_Painter painter(&image);
    draw_sample_page(painter, layout, 1);
    painter.end();
    EXPECT_TRUE(image.save(screenshots() + "/printing_ztv_a3.png"));
    // At 4 pixels per millimetre the frame's left edge lies 230 mm from the left of the 420 mm
    // sheet. The pixel 3 further right is already inside the frame and blank.
    const int frame_left = 230 * 4;
    EXPECT_LT(image.pixelColor(frame_left, 600).lightness(), 128);
    EXPECT_EQ(image.pixelColor(frame_left + 3, 600), Qt::white);
}

QString pdf_text(const QString& file, int page) {
    QProcess process;
    // First and last page are the same, so one sheet is read at a time; the final "-" sends the
    // text to standard output. With -layout the text keeps its arrangement on the sheet, on which
    // the order check below relies.
    process.start("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), file, "-"});
    // A page beyond the last is asked for on purpose: pdftotext refuses it and prints nothing.
    EXPECT_TRUE(qvx::testing::ends(process, "pdftotext"));
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(Painter, PrintsTenPagesFourToASheetIntoAPdf) {
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "pdftotext (poppler-utils) is needed";
    const QString file = screenshots() + "/printing_four_pages.pdf";
    {
        // The inner block ends the writer's life, which completes the file before pdftotext opens
        // it.
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the painter's viewport spans the whole paper, as the page drawing
        // assumes when it divides that width by the paper's width.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        paint_sheets(writer, &writer, 10, 4);
    }
    const QStringList sheets = {pdf_text(file, 1), pdf_text(file, 2), pdf_text(file, 3)};
    EXPECT_TRUE(pdf_text(file, 4).isEmpty());
    const QStringList order[] = {
        {"Page 1", "Page 2", "Page 3", "Page 4"}, {"Page 5", "Page 6", "Page 7", "Page 8"}, {"Page 9", "Page 10"}};
    for (int sheet = 0; sheet < 3; ++sheet) {
        SCOPED_TRACE(sheet);
        // indexOf gives -1 for a missing text, so starting from -1 makes a missing first page fail
        // as well as one out of order.
        int last = -1;
        for (const QString& page : order[sheet]) {
            const int at = sheets[sheet].indexOf(page);
            EXPECT_GT(at, last) << page.toStdString() << "\n" << sheets[sheet].toStdString();
            last = at;
        }
        EXPECT_TRUE(sheets[sheet].contains("Beam 1 - Reinforcement"));
        EXPECT_TRUE(sheets[sheet].contains("Position 12: main beam"));
    }
    // The last sheet has two places left over, and the page count must end the loop before they
    // are filled.
    EXPECT_FALSE(sheets[2].contains("Page 11"));
}

}  // namespace
