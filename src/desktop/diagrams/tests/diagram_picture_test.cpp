#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "qvx/g/diagram.h"
#include "qvx/g/draw_qt.h"
#include "qvx/g/gks_draw.h"
#include "qvx/g/gks_painter.h"
#include "qvx/q/gks_items.h"
#include "qvx/q/testkit/gks_recorder.h"
#include "qvx/qt/painter.h"

namespace gks = qvx::q::gks;

namespace {

constexpr int width = 300;
constexpr int height = 200;
constexpr int scale = 3;

/// A diagram of a moment line and a shear line with grid lines and a legend row.
QVX_G_Diagram sampleDiagram()
{
    QVX_G_Diagram diagram(width, height, {});
    diagram.setMargin(5, 5, 5, 5);
    diagram.getXAxis()->setDimText(QStringLiteral("x [m]"));
    diagram.getYAxis()->setDimText(QStringLiteral("M [kNm]"));
    diagram.setGridLines({2, 4, 6, 8}, {-10, 10, 20});
    QVX_G_SplineGraph moment(std::vector<QVX_Point3d>{{0, 0, 0}, {2, 18, 0}, {5, 25, 0}, {8, 6, 0}, {10, -12, 0}}, 8);
    moment.setColor(2);
    moment.setColorNegative(4);
    moment.setFillColorPositive(1, 0.6f, 0.6f, 0.5f);
    moment.setLegendMode(1);
    moment.setLegendText(QStringLiteral("Moment"));
    diagram.addGraph(moment);
    QVX_G_SplineGraph shear(std::vector<QVX_Point3d>{{0, 12, 0}, {5, 0, 0}, {10, -12, 0}}, 4);
    shear.setColor(3);
    shear.setMarkerMode(1);
    shear.setLegendMode(1);
    shear.setLegendText(QStringLiteral("Shear"));
    diagram.addGraph(shear);
    return diagram;
}

QString picturePath(const char* name) { return QDir::current().absoluteFilePath(QString::fromLatin1(name)); }

/// The items `diagram` hands to the drawing layer through the GKS drawer.
std::vector<gks::Item> layerItemsOf(QVX_G_Diagram& diagram)
{
    // The layer sends marker sizes as shares of its window, which a program sets to its world.
    gks::layer().set_window({0, float(width), 0, float(height)});
    qvx::q::testkit::GksRecorder recorder;
    CQvxGksDraw drawer;
    diagram.draw(&drawer);
    std::vector<gks::Item> items = recorder.items();
    gks::layer().reset();
    return items;
}

/// `items` replayed by the painter device onto a white image `scale` times the diagram's size.
QImage replayed(const std::vector<gks::Item>& items)
{
    QImage image(width * scale, height * scale, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QVX_QT_Painter painter(&image);
    QVX_G_GksPainter device;
    device.Attach(&painter, 1);
    device.SetViewport(QPoint(0, 0), QPoint(image.width(), image.height()));
    device.SetWindow(0, width, 0, height);
    for (gks::Item item : items) {
        auto head = gks::head_of(item);
        device.InterpreteItem(head.data(), item.values.data(), item.points.data());
    }
    device.Detach();
    painter.end();
    return image;
}

TEST(DiagramPicture, GoesThroughTheDrawingLayerAndItsPainterDevice) {
    QVX_G_Diagram diagram = sampleDiagram();
    const std::vector<gks::Item> items = layerItemsOf(diagram);
    std::vector<std::uint8_t> block;
    for (const gks::Item& item : items)
        ASSERT_TRUE(gks::append_packed(item, block));
    const gks::ReadBlock read = gks::read_block(block);
    ASSERT_TRUE(read.complete);
    ASSERT_EQ(read.items.size(), items.size());

    // The shear line reaches the layer as two polyline items that meet on the x axis; the first runs from
    // (0, 12) to (5, 0).
    std::vector<QVX_Point3d> expected;
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0, 12}, {5, 0}})
        expected.push_back(diagram.mapToDevice(x, y));
    bool found = false;
    for (const gks::Item& item : read.items) {
        if (item.code != gks::item_code::polyline || item.points.size() != 2)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < 2; ++i)
            same = same && std::fabs(item.points[i].x - expected[i].x) < 1e-2 &&
                   std::fabs(item.points[i].y - expected[i].y) < 1e-2;
        found = found || same;
    }
    EXPECT_TRUE(found);

    const QImage image = replayed(read.items);
    EXPECT_TRUE(image.save(picturePath("diagram_gks.png")));
    int inked = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 500);
}

/// Whether every point that `items` carry is finite.
bool allFinite(const std::vector<gks::Item>& items)
{
    for (const gks::Item& item : items)
        for (const VDI_Koord& point : item.points)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                return false;
    return true;
}

/// Whether the image has red (colour 2) within `reach` pixels of the device point `at` of the diagram, where
/// the axes, drawn in black, cannot stand in for it.
bool redNear(const QImage& image, const QVX_Point3d& at, int reach = 4)
{
    const auto red = [](QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100; };
    const int cx = int(std::lround(at.x * scale));
    const int cy = image.height() - 1 - int(std::lround(at.y * scale));
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x)
            if (image.valid(x, y) && red(image.pixel(x, y)))
                return true;
    return false;
}

// Graphs with values that are no numbers, infinite or across the whole float range, drawn through the drawing
// layer and replayed by its painter device as a report shows them: their finite points are drawn.
TEST(DiagramPicture, ShowsTheFinitePointsOfGraphsWithValuesThatAreNoNumbersOrBeyondAnyRange) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        int mode;
        std::vector<QVX_Point3d> points;
    };
    const Row rows[] = {
        {"diagram_nan", 8, {{0, 1, 0}, {1, 2, 0}, {2, NAN, 0}, {3, 1, 0}, {4, 3, 0}}},
        {"diagram_infinite", 4, {{0, 1, 0}, {1, inf, 0}, {-inf, 2, 0}, {2, 3, 0}, {3, -inf, 0}, {4, 0, 0}}},
        {"diagram_float_range", 4, {{0, -3e38f, 0}, {1, 3e38f, 0}, {2, 0, 0}, {3, 1e38f, 0}}},
        {"diagram_float_range_smoothed", 8, {{0, -3e38f, 0}, {1, 3e38f, 0}, {2, 0, 0}, {3, 1e38f, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVX_G_Diagram diagram(width, height, {});
        diagram.setMargin(5, 5, 5, 5);
        QVX_G_SplineGraph graph(row.points, row.mode);
        graph.setColor(2);  // red
        diagram.addGraph(graph);
        const std::vector<gks::Item> items = layerItemsOf(diagram);
        ASSERT_TRUE(std::any_of(items.begin(), items.end(),
                                [](const gks::Item& item) { return item.code == gks::item_code::polyline; }))
            << "the diagram is laid out and drawn";
        EXPECT_TRUE(allFinite(items));
        const QImage image = replayed(items);
        EXPECT_TRUE(image.save(picturePath(row.name) + QStringLiteral(".png")));
        for (const QVX_Point3d& point : row.points) {
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                continue;
            SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
            EXPECT_TRUE(redNear(image, diagram.mapToDevice(point.x, point.y)));
        }
    }
}

/// A picture of points joined straight, its y axis on a scale.
struct ScaledRow {
    const char* name;
    QVX_G_Axis::ScaleMode scale;
    std::vector<QVX_Point3d> points;
};

/// The diagram of `row`: its points joined straight in red.
QVX_G_Diagram redLineDiagram(const ScaledRow& row) {
    QVX_G_Diagram diagram(width, height, {});
    diagram.setMargin(5, 5, 5, 5);
    diagram.getYAxis()->setScaleMode(row.scale);
    QVX_G_SplineGraph graph(row.points, 4);
    graph.setColor(2);  // red
    diagram.addGraph(graph);
    return diagram;
}

// Values that all lie closer together than the diagrams' tolerance, but far apart for their own size, are a range
// of their own on every scale: the graph spans the plot rather than lying on the axis as one value.
TEST(DiagramPicture, SpreadsGraphsOfValuesSmallerThanTheToleranceOverThePlot) {
    const ScaledRow rows[] = {
        {"diagram_small_linear", QVX_G_Axis::Linear, {{0, 1e-10f, 0}, {1, 6e-9f, 0}, {2, 1e-8f, 0}}},
        {"diagram_small_logarithmic", QVX_G_Axis::Logarithmic, {{0, 1e-10f, 0}, {1, 1e-9f, 0}, {2, 1e-8f, 0}}},
        {"diagram_small_square", QVX_G_Axis::Square, {{0, 1e-10f, 0}, {1, 6e-9f, 0}, {2, 1e-8f, 0}}},
        {"diagram_small_both", QVX_G_Axis::Linear, {{1e-9f, -2e-8f, 0}, {2e-9f, 3e-8f, 0}, {4e-9f, -1e-8f, 0}}},
    };
    for (const ScaledRow& row : rows) {
        SCOPED_TRACE(row.name);
        QVX_G_Diagram diagram = redLineDiagram(row);
        const QImage image = replayed(layerItemsOf(diagram));
        EXPECT_TRUE(image.save(picturePath(row.name) + QStringLiteral(".png")));
        float lowest = std::numeric_limits<float>::max();
        float highest = std::numeric_limits<float>::lowest();
        float left = lowest;
        float right = highest;
        for (const QVX_Point3d& point : row.points) {
            const QVX_Point3d device = diagram.mapToDevice(point.x, point.y);
            SCOPED_TRACE(testing::Message() << point.x << ", " << point.y << " at " << device.x << ", " << device.y);
            EXPECT_TRUE(redNear(image, device));
            lowest = std::min(lowest, float(device.y));
            highest = std::max(highest, float(device.y));
            left = std::min(left, float(device.x));
            right = std::max(right, float(device.x));
        }
        EXPECT_GT(highest - lowest, height / 2) << "the values span the plot's height";
        EXPECT_GT(right - left, width / 2) << "and its width";
    }
}

// The x axis of values all above or all below 0, however narrow their range, lies at the end nearest 0, within
// the plot: a range of 1e-20 to 3e-20 is not taken to hold 0 for being within the tolerance of it.
TEST(DiagramPicture, CrossesANarrowRangeBesideZeroAtItsEnd) {
    const std::vector<QVX_Point3d> rows[] = {
        {{0, -3e-20f, 0}, {1, -2e-20f, 0}, {2, -1e-20f, 0}},
        {{0, 1e-20f, 0}, {1, 2e-20f, 0}, {2, 3e-20f, 0}},
    };
    for (const std::vector<QVX_Point3d>& points : rows) {
        SCOPED_TRACE(points.front().y);
        QVX_G_Diagram diagram(width, height, {});
        diagram.setMargin(5, 5, 5, 5);
        QVX_G_SplineGraph graph(points, 4);
        diagram.addGraph(graph);
        const QImage image = replayed(layerItemsOf(diagram));
        // The axis line is the image row with the most dark pixels.
        int axisRow = 0;
        int mostDark = 0;
        for (int y = 0; y < image.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            if (dark > mostDark) {
                mostDark = dark;
                axisRow = y;
            }
        }
        const float nearestZero = points.front().y < 0 ? points.back().y : points.front().y;
        const int expected = image.height() - 1 - int(std::lround(diagram.mapToDevice(0, nearestZero).y * scale));
        EXPECT_NEAR(axisRow, expected, 4);
    }
}

/// The tick texts of each axis in `items`: the texts drawn before each axis's dimension text "[-]".
std::vector<std::vector<std::string>> tickTextsOf(const std::vector<gks::Item>& items) {
    std::vector<std::vector<std::string>> axes(1);
    for (const gks::Item& item : items) {
        if (item.code != gks::item_code::text)
            continue;
        const std::string text = gks::utf8_of(gks::text_of(item.values));
        if (text == "[-]")
            axes.emplace_back();
        else
            axes.back().push_back(text);
    }
    axes.pop_back();
    return axes;
}

// Ranges narrower than the two decimals of a tick text, and ranges too wide for a float's digits written out, on a
// linear and a logarithmic y axis: each text of an axis reads differently from its neighbours and stays short. They
// all read "1.00" or "0.00" before, or ran to 40 digits.
TEST(DiagramPicture, TellsTheTicksOfNarrowAndWideRangesApart) {
    const ScaledRow rows[] = {
        {"ticks_narrow_one", QVX_G_Axis::Linear, {{1.0001f, 1.0001f, 0}, {1.0009f, 1.0009f, 0}}},
        {"ticks_narrow_thousandths", QVX_G_Axis::Linear, {{0.001f, 0.001f, 0}, {0.002f, 0.002f, 0}}},
        {"ticks_narrow_large", QVX_G_Axis::Linear, {{3.0e38f, 3.0e38f, 0}, {3.2e38f, 3.2e38f, 0}}},
        {"ticks_logarithmic_wide", QVX_G_Axis::Logarithmic, {{1e-30f, 1e-30f, 0}, {1e30f, 1e30f, 0}}},
    };
    constexpr std::size_t longest = 8;  // "1.00e-30"
    for (const ScaledRow& row : rows) {
        SCOPED_TRACE(row.name);
        QVX_G_Diagram diagram = redLineDiagram(row);
        const std::vector<gks::Item> items = layerItemsOf(diagram);
        EXPECT_TRUE(replayed(items).save(picturePath(row.name) + QStringLiteral(".png")));
        const auto axes = tickTextsOf(items);
        ASSERT_EQ(axes.size(), 2u);
        for (const std::vector<std::string>& texts : axes) {
            ASSERT_GE(texts.size(), 2u);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_LE(texts[i].size(), longest) << texts[i];
                if (i > 0) {
                    EXPECT_NE(texts[i], texts[i - 1]);
                }
            }
        }
    }
}

/// The texts "%.2f" of the values from `first` to `last` by `step`, but zero.
std::vector<std::string> textsButZero(double first, double last, double step) {
    std::vector<std::string> texts;
    for (int i = 0; first + i * step <= last + step / 2; ++i) {
        const double value = first + i * step;
        if (std::fabs(value) < step / 2)
            continue;
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.2f", value);
        texts.emplace_back(text.data());
    }
    return texts;
}

// Where the axes cross at a tick of each, the x axis's "0.00" and the y axis's were drawn over one another. One of
// them is left out, its tick kept, and every other text of both axes stays.
TEST(DiagramPicture, ShowsOneTextWhereTheTicksOfBothAxesMeet) {
    const struct {
        ScaledRow row;
        std::vector<std::string> x_texts;
        std::vector<std::string> y_texts;
    } cases[] = {
        {{"crossing_at_corner", QVX_G_Axis::Linear, {{0, 0, 0}, {10, 10, 0}}},
         textsButZero(0, 10, 0.5),
         textsButZero(0, 10, 1)},
        {{"crossing_inside", QVX_G_Axis::Linear, {{0, -12, 0}, {10, 25, 0}}},
         textsButZero(0, 10, 0.5),
         textsButZero(-12, 24, 4)},
        {{"crossing_at_top", QVX_G_Axis::Linear, {{-10, -10, 0}, {0, 0, 0}}},
         textsButZero(-10, 0, 0.5),
         textsButZero(-10, 0, 1)},
    };
    for (const auto& [row, x_texts, y_texts] : cases) {
        SCOPED_TRACE(row.name);
        QVX_G_Diagram diagram = redLineDiagram(row);
        const std::vector<gks::Item> items = layerItemsOf(diagram);
        EXPECT_TRUE(replayed(items).save(picturePath(row.name) + QStringLiteral(".png")));
        auto axes = tickTextsOf(items);
        ASSERT_EQ(axes.size(), 2u);
        int zeros = 0;
        for (std::vector<std::string>& texts : axes)
            zeros += static_cast<int>(std::erase(texts, "0.00"));
        EXPECT_EQ(zeros, 1);
        EXPECT_EQ(axes[0], x_texts);
        EXPECT_EQ(axes[1], y_texts);
    }
}

TEST(DiagramPicture, GoesThroughTheQtDrawer) {
    QVX_G_Diagram diagram = sampleDiagram();
    QImage image(width * scale, height * scale, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, image.height());
    painter.scale(scale, -scale);
    {
        QVX_G_DrawQT drawer(painter);
        diagram.draw(&drawer);
    }
    painter.end();
    EXPECT_TRUE(image.save(picturePath("diagram_qt.png")));
    EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), 0u);
}

}  // namespace
