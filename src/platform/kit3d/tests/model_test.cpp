#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "model/model_data.h"
#include "model/resolved.h"
#include "qvx/kit3d/events.h"
#include "qvx/kit3d/model.h"
#include "render/batch.h"

namespace qvx::kit3d {
namespace {

struct WarningCollector : EventHandler {
    std::vector<std::string> warnings;
    WarningCollector() { subscribe(*this, EventType::Warning); }
    HandleResult handle_warning(const WarningEvent& event) override {
        warnings.push_back(event.message);
        return HandleResult::Handled;
    }
};

TEST(Kit3dModel, ErasesGeometryBySegmentAndByKey) {
    Model model = Model::create();
    SegmentKey root = model.segment();
    SegmentKey lines = root.subsegment("lines");
    const Key line = lines.insert_line(Point{0, 0, 0}, Point{1, 0, 0});
    const Key polygon = lines.insert_polygon(std::vector<Point>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(line.type(), KeyType::Line);
    EXPECT_EQ(polygon.type(), KeyType::Polygon);
    EXPECT_EQ(lines.geometry().size(), 2u);

    Key copy = line;
    copy.erase();
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(lines.geometry().size(), 1u);
    WarningCollector collector;
    Key(line).erase();
    EXPECT_EQ(collector.warnings.size(), 1u) << "a key erased through another copy is reported";

    const Key circle = lines.insert_circle(Point{}, 1, Vector{0, 0, 1});
    lines.erase();
    EXPECT_TRUE(circle.empty());
    EXPECT_TRUE(polygon.empty());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(lines.insert_line(Point{}, Point{1, 1, 1}).empty()) << "inserting into a removed segment";
    EXPECT_FALSE(root.empty());

    const Key text = root.insert_text(Point{1, 2, 3}, "a");
    model.erase();
    EXPECT_TRUE(model.empty());
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(root.empty());
}

TEST(Kit3dModel, FindsNamedSubsegmentsAgainAndMakesUnnamedOnesAnew) {
    Model model = Model::create();
    SegmentKey root = model.segment();
    const SegmentKey text = root.subsegment("text");
    EXPECT_EQ(root.subsegment("text"), text);
    EXPECT_EQ(root.subsegment("text").name(), "text");
    EXPECT_NE(root.subsegment(), root.subsegment());
    EXPECT_TRUE(root.subsegment("missing", false).empty());
    EXPECT_EQ(root.subsegments().size(), 3u);
}

TEST(Kit3dModel, InheritsAttributesDownTheTree) {
    Model model = Model::create();
    SegmentKey parent = model.segment().subsegment("parent");
    SegmentKey child = parent.subsegment("child");
    parent.set_line_pattern("dashed");
    parent.set_line_weight({3, SizeUnit::ScaleFactor});
    parent.set_visibility(Visibility::Faces, false);
    parent.set_modelling_matrix(Matrix::translation({1, 0, 0}));
    child.set_line_weight({2, SizeUnit::Pixels});
    child.set_modelling_matrix(Matrix::rotation({0, 0, 1}, 90));
    TextAttributes size;
    size.size = Size{9, SizeUnit::Pixels};
    child.set_text_attributes(size);

    std::map<std::string, detail::Resolved> seen;
    detail::walk(*model.data()->root, [&](const detail::Segment& segment, const detail::Resolved& in) {
        seen.emplace(segment.name, in);
    });
    const detail::Resolved& in = seen.at("child");
    EXPECT_EQ(in.line_pattern, "dashed");
    EXPECT_EQ(in.line_weight, (Size{2, SizeUnit::Pixels}));
    EXPECT_FALSE(in.shows(Visibility::Faces));
    EXPECT_TRUE(in.shows(Visibility::Lines));
    EXPECT_EQ(in.text.size, (Size{9, SizeUnit::Pixels}));
    EXPECT_EQ(in.text.font, "sans-serif");
    // The child's turn happens inside the parent's shift: (1, 0) turns to (0, 1), then moves to (1, 1).
    const Point p = in.modelling.transform(Point{1, 0, 0});
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    EXPECT_EQ(seen.at("parent").line_weight, (Size{3, SizeUnit::ScaleFactor}));
}

// A turn of any number of degrees turns (1, 0) to the cosine and sine of its degrees within one revolution.
TEST(Kit3dMatrix, TurnsByDegreesOfAnySizeAsWithinOneRevolution) {
    const struct {
        float degrees;
        float cos, sin;
    } cases[] = {
        {90, 0, 1},
        {-180, -1, 0},
        {-0.0f, 1, 0},
        {10000090, 0.98480775f, 0.17364818f},  // 10 degrees on
        {-3.6e9f, 1, 0},                       // ten million revolutions back
        {1e20f, 0.03489950f, -0.99939083f},    // 272 degrees on
        {3e38f, -0.88294759f, 0.46947156f},    // 152 degrees on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Point p = Matrix::rotation({0, 0, 1}, c.degrees).transform(Point{1, 0, 0});
        EXPECT_NEAR(p.x, c.cos, 1e-6);
        EXPECT_NEAR(p.y, c.sin, 1e-6);
    }
}

TEST(Kit3dModel, DrawsSubsegmentsByPriorityThenAge) {
    Model model = Model::create();
    SegmentKey root = model.segment();
    root.subsegment("late").set_priority(3);
    root.subsegment("first");
    root.subsegment("second");
    root.subsegment("early").set_priority(-1);
    std::vector<std::string> order;
    detail::walk(*model.data()->root,
                 [&](const detail::Segment& segment, const detail::Resolved&) { order.push_back(segment.name); });
    EXPECT_THAT(order, testing::ElementsAre("", "early", "first", "second", "late"));
}

TEST(Kit3dModel, BoundsHoldVisibleGeometryAsTransformed) {
    Model model = Model::create();
    SegmentKey shown = model.segment().subsegment("shown");
    shown.set_modelling_matrix(Matrix::translation({10, 0, 0}));
    shown.insert_line(Point{0, 0, 0}, Point{1, 2, 0});
    shown.insert_circle(Point{0, 0, 0}, 1, Vector{0, 0, 1});
    SegmentKey hidden = model.segment().subsegment("hidden");
    hidden.set_visibility(Visibility::Lines, false);
    hidden.insert_line(Point{-100, 0, 0}, Point{-50, 0, 0});
    const Bounds bounds = model.bounds();
    EXPECT_FLOAT_EQ(bounds.min.x, 9);
    EXPECT_FLOAT_EQ(bounds.max.x, 11);
    EXPECT_FLOAT_EQ(bounds.min.y, -1);
    EXPECT_FLOAT_EQ(bounds.max.y, 2);
    EXPECT_FLOAT_EQ(bounds.max.z, 0);
}

// Transforms down the tree whose product lies within the floats hold their geometry, though a product of the
// segments above it does not: composed in floats, 1e20 times 1e20 was endless and the geometry below it was
// left out of the box, so that a fit answered that no point of the world lay within the floats.
TEST(Kit3dModel, BoundsHoldGeometryUnderTransformsThatOverflowOnlyOnTheWay) {
    const struct {
        const char* name;
        std::vector<Matrix> down;
        Point far_corner;
    } cases[] = {
        {"1e20, 1e20, 1e-20",
         {Matrix::scaling(1e20f, 1e20f, 1e20f), Matrix::scaling(1e20f, 1e20f, 1e20f),
          Matrix::scaling(1e-20f, 1e-20f, 1e-20f)},
         {1e20f, 2e20f, 0}},
        {"along x, then back",
         {Matrix::translation({1, 0, 0}), Matrix::scaling(1e30f, 1, 1), Matrix::scaling(1e30f, 1, 1),
          Matrix::scaling(1e-35f, 1, 1)},
         {1e25f, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model model = Model::create();
        SegmentKey segment = model.segment();
        for (const Matrix& m : c.down) {
            segment = segment.subsegment();
            segment.set_modelling_matrix(m);
        }
        segment.insert_line(Point{0, 0, 0}, Point{1, 2, 0});
        const Bounds bounds = model.bounds();
        ASSERT_FALSE(bounds.empty());
        EXPECT_EQ(bounds.left_out, 0);
        EXPECT_FLOAT_EQ(bounds.max.x, c.far_corner.x);
        EXPECT_FLOAT_EQ(bounds.max.y, c.far_corner.y);
    }
}

// A point whose transformed place lies within the floats has it in the box, though the products that make it up
// do not: summed in floats they came out endless or NaN, and the point was left out.
TEST(Kit3dModel, BoundsHoldPointsWhoseProductsLeaveTheFloatsOnTheWay) {
    const struct {
        const char* name;
        std::array<float, 16> elements;
        Point point;
        Point placed;
    } cases[] = {
        {"x - y, sheared", {2, 0, 0, 0, -2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {2e38f, 2e38f, 0}, {0, 2e38f, 0}},
        {"scaled, then moved back", {4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3e38f, 0, 0, 1}, {1e38f, 1, 0}, {1e38f, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model model = Model::create();
        SegmentKey segment = model.segment().subsegment();
        segment.set_modelling_matrix(Matrix::from_elements(c.elements));
        segment.insert_line(Point{0, 0, 0}, c.point);
        const Bounds bounds = model.bounds();
        EXPECT_EQ(bounds.left_out, 0);
        EXPECT_FLOAT_EQ(bounds.max.x, c.placed.x);
        EXPECT_FLOAT_EQ(bounds.max.y, c.placed.y);
    }
}

// A tree of some tens of thousands of levels overflowed the stack: its box, its subsegments' removal and the
// model's end all went down it by recursion.
TEST(Kit3dModel, HoldsSegmentTreesOfAnyDepth) {
    constexpr int levels = 200000;
    Model model = Model::create();
    SegmentKey top = model.segment().subsegment();
    SegmentKey segment = top;
    for (int i = 0; i < levels; ++i) {
        segment = segment.subsegment();
        segment.set_modelling_matrix(Matrix::translation({1, 0, 0}));
    }
    segment.insert_line(Point{0, 0, 0}, Point{0, 1, 0});
    const Bounds bounds = model.bounds();
    EXPECT_FLOAT_EQ(bounds.min.x, levels);
    EXPECT_FLOAT_EQ(bounds.max.y, 1);
    top.erase();
    EXPECT_TRUE(model.bounds().empty());
    SegmentKey again = model.segment();
    for (int i = 0; i < levels; ++i)
        again = again.subsegment();
}

TEST(Kit3dModel, KnowsBuiltInAndDefinedLinePatternNames) {
    Model model = Model::create();
    EXPECT_EQ(model.line_pattern("solid"), BuiltInLinePattern::Solid);
    EXPECT_EQ(model.line_pattern("dashed"), BuiltInLinePattern::Dashed);
    EXPECT_EQ(model.line_pattern("hidden line"), std::nullopt);
    model.define_line_pattern("hidden line", BuiltInLinePattern::Dotted);
    EXPECT_EQ(model.line_pattern("hidden line"), BuiltInLinePattern::Dotted);
}

double area_of(const std::vector<Point>& points, const std::vector<std::uint32_t>& triangles) {
    double area = 0;
    for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const Vector n = cross(points[triangles[k + 1]] - points[triangles[k]],
                               points[triangles[k + 2]] - points[triangles[k]]);
        area += length(n) / 2;
    }
    return area;
}

TEST(Kit3dBatch, TriangulatesConvexAndConcavePolygonsInAnyPlane) {
    const std::vector<Point> ell{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    EXPECT_NEAR(area_of(ell, detail::triangulate(ell)), 3, 1e-6);
    std::vector<Point> reversed(ell.rbegin(), ell.rend());
    EXPECT_NEAR(area_of(reversed, detail::triangulate(reversed)), 3, 1e-6);
    const std::vector<Point> upright{{0, 0, 0}, {0, 0, 3}, {0, 2, 3}, {0, 2, 0}};
    EXPECT_NEAR(area_of(upright, detail::triangulate(upright)), 6, 1e-6);
    EXPECT_TRUE(detail::triangulate(std::vector<Point>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}).empty());
    EXPECT_TRUE(detail::triangulate(std::vector<Point>{{0, 0, 0}, {1, 1, 1}}).empty());
}

// A polygon is cut into triangles whatever its size, also where the floats cannot square its area.
TEST(Kit3dBatch, TriangulatesPolygonsOfAnySize) {
    const std::vector<Point> ell{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    for (const float scale : {1e-12f, 1e-15f, 1e-20f, 1e15f, 1e19f, 1e-19f}) {
        SCOPED_TRACE(scale);
        for (const bool upright : {false, true}) {
            std::vector<Point> points;
            for (const Point& p : ell)
                points.push_back(upright ? Point{0, p.y * scale, p.x * scale} : Point{p.x * scale, p.y * scale, 0});
            const std::vector<std::uint32_t> triangles = detail::triangulate(points);
            double area = 0;
            for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
                const Point& a = points[triangles[k]];
                const Point& b = points[triangles[k + 1]];
                const Point& c = points[triangles[k + 2]];
                const double u = double(b.y) - a.y, v = double(b.z) - a.z, w = double(b.x) - a.x;
                const double x = double(c.y) - a.y, y = double(c.z) - a.z, z = double(c.x) - a.x;
                area += std::hypot(u * y - v * x, v * z - w * y, w * x - u * z) / 2;
            }
            EXPECT_NEAR(area / (double(scale) * scale), 3, 1e-5);
        }
    }
}

/// How many points of a grid over the outline's box are covered otherwise than the outline winds round them: by
/// no triangle inside it, by one outside it, or by two anywhere. The points lie off every grid line of a tenth.
int points_covered_wrongly(const std::vector<Point>& outline, const std::vector<std::uint32_t>& triangles) {
    float low_x = outline[0].x, high_x = low_x, low_y = outline[0].y, high_y = low_y;
    for (const Point& p : outline) {
        low_x = std::min(low_x, p.x), high_x = std::max(high_x, p.x);
        low_y = std::min(low_y, p.y), high_y = std::max(high_y, p.y);
    }
    const auto side = [](double x0, double y0, double x1, double y1, double x, double y) {
        return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    int wrong = 0;
    constexpr int steps = 60;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            const double x = low_x + (high_x - low_x) * (i + 0.4142) / steps;
            const double y = low_y + (high_y - low_y) * (j + 0.7321) / steps;
            int winding = 0;
            for (std::size_t k = 0; k < outline.size(); ++k) {
                const Point& a = outline[k];
                const Point& b = outline[(k + 1) % outline.size()];
                const double at = side(a.x, a.y, b.x, b.y, x, y);
                winding += a.y <= y && b.y > y && at > 0 ? 1 : b.y <= y && a.y > y && at < 0 ? -1 : 0;
            }
            int covered = 0;
            for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
                const Point& a = outline[triangles[k]];
                const Point& b = outline[triangles[k + 1]];
                const Point& c = outline[triangles[k + 2]];
                const double ab = side(a.x, a.y, b.x, b.y, x, y), bc = side(b.x, b.y, c.x, c.y, x, y),
                             ca = side(c.x, c.y, a.x, a.y, x, y);
                covered += (ab > 0 && bc > 0 && ca > 0) || (ab < 0 && bc < 0 && ca < 0) ? 1 : 0;
            }
            wrong += covered != (winding != 0 ? 1 : 0) ? 1 : 0;
        }
    }
    return wrong;
}

// Outlines that come back to themselves along a cut (a hole joined to the outline, a notch, a spike), that meet
// themselves at a corner (two squares, a bow-tie, a hole touching the outline, rings round one point), runs of
// corners on one line and corners given again, at once or first and last, are filled over their own area and no
// more: the triangles do not overlap, nor cover the hole, nor the space between the parts.
TEST(Kit3dBatch, FillsOutlinesThatTouchThemselvesOverTheirOwnArea) {
    const struct {
        const char* name;
        std::vector<Point> outline;
        double area;
    } cases[] = {
        {"hole joined by a cut",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 2, 0}, {1, 2, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0},
          {1, 1, 0}, {1, 2, 0}, {0, 2, 0}},
         12},
        {"runs on one line",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 0}},
         5},
        {"corners given twice",
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}},
         3},
        {"a notch back to the outline",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}, {2, 1, 0}, {2, 4, 0}, {0, 4, 0}},
         16},
        {"a spike out and back",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {3, 3, 0}, {2, 2, 0}, {0, 2, 0}},
         4},
        {"a spike of two pieces out and back, one corner given twice",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {4, 4, 0}, {3, 3, 0}, {2, 2, 0}, {0, 2, 0}},
         4},
        {"a corner given three times and the first twice more at the end",
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}, {0, 0, 0}},
         4},
        {"two squares meeting at a corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}, {1, 1, 0}, {0, 1, 0}},
         5},
        {"a bow-tie of two triangles meeting at a corner",
         {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}},
         2},
        {"three triangles round one point",
         {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 0, 0}, {-1, 2, 0}, {-2, 2, 0}, {0, 0, 0}, {-1, -2, 0}, {0, -2, 0}},
         3},
        {"a hole touching the outline at its corner",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}},
         14},
        {"a hole touching the outline at two corners, parting it in two",
         {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 1, 0}, {0, 2, 0}, {2, 3, 0}, {4, 2, 0}, {4, 4, 0}, {0, 4, 0}, {0, 2, 0}},
         12},
        {"a hole along the outline's edge and a square at its corner",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {5, 4, 0}, {5, 5, 0}, {4, 5, 0}, {4, 4, 0}, {0, 4, 0}, {0, 1, 0}, {0, 2, 0},
          {1, 2, 0}, {1, 1, 0}, {0, 1, 0}},
         16},
        // Going round the holes in this order, the outline crosses itself at the end of the cut, though it only
        // touches itself there.
        {"two holes round the end of a cut, the outline crossing itself there",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}, {2, 2, 0}, {2, 3, 0},
          {3, 3, 0}, {2, 2, 0}, {0, 2, 0}},
         15},
        {"three holes round the end of a cut, one along it, the outline crossing itself there",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}, {2, 2, 0}, {1, 3, 0}, {2, 3, 0}, {2, 2, 0}, {3, 2, 0},
          {3, 1, 0}, {2, 2, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}},
         14.5},
        {"parts round one point, some joined elsewhere, the outline crossing itself there",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 2, 0}, {1, 3, 0}, {2, 2, 0}, {1, 2, 0}, {1, 3, 0}, {0, 3, 0}, {0, 2, 0},
          {1, 2, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 0, 0}, {3, 1, 0}, {3, 2, 0}, {2, 2, 0}, {2, 3, 0},
          {1, 3, 0}, {0, 2, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}, {2, 1, 0}, {3, 2, 0}, {2, 1, 0}, {1, 1, 0}},
         5.5},
        // Cut in some orders, the squares leave runs of the outline to and fro along one line between them.
        {"a staircase of squares meeting at corners",
         {{5, 4, 0}, {5, 5, 0}, {4, 5, 0}, {4, 4, 0}, {4, 3, 0}, {3, 3, 0}, {3, 2, 0}, {2, 2, 0}, {2, 3, 0}, {1, 3, 0},
          {0, 3, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}, {3, 1, 0}, {3, 2, 0}, {4, 2, 0}, {4, 3, 0}, {5, 3, 0}},
         6},
        {"a chain of triangles meeting tip to tip",
         {{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {3, 0.5f, 0}, {4, 0, 0}, {4, 1, 0}, {3, 0.5f, 0}, {2, 1, 0}, {1, 0.5f, 0},
          {0, 1, 0}},
         2},
        // Turned by 45 degrees, the pieces of the spike no longer lie on one line in floats: the spike is a sliver
        // meeting the square at its base.
        {"a spike out in pieces and back in one, turned",
         {{0, 0, 0}, {1.41421354f, 1.41421354f, 0}, {2.22044605e-16f, 2.82842708f, 0}, {4.4408921e-16f, 4.2426405f, 0},
          {4.4408921e-16f, 7.07106781f, 0}, {2.22044605e-16f, 2.82842708f, 0}, {-1.41421354f, 1.41421354f, 0}},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool reversed : {false, true}) {
            std::vector<Point> outline = c.outline;
            if (reversed)
                std::reverse(outline.begin(), outline.end());
            for (std::size_t start = 0; start < outline.size(); ++start) {
                SCOPED_TRACE(start);
                std::rotate(outline.begin(), outline.begin() + 1, outline.end());
                const std::vector<std::uint32_t> triangles = detail::triangulate(outline);
                EXPECT_NEAR(area_of(outline, triangles), c.area, 1e-6);
                EXPECT_EQ(points_covered_wrongly(outline, triangles), 0);
            }
        }
    }
}

// Holes along a cut, whose edges run along the cut or which the cut passes corner to corner, are left empty in
// every order of the rings along the outline and turned by any angle, where the corners on the cut's line round
// off it each on its own.
TEST(Kit3dBatch, FillsRoundHolesAlongACutTurnedByAnyAngle) {
    const struct {
        const char* name;
        std::vector<Point> outline;
    } cases[] = {
        {"three holes round the end of a cut, one along it, the cut given with a corner where that one's edge ends",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {1, 3, 0}, {2, 3, 0}, {2, 2, 0},
          {3, 2, 0}, {3, 1, 0}, {2, 2, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {1, 1, 0}}},
        {"a hole below the way back along a cut, then one above the way out",
         {{0, 0, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}, {0, 8, 0}, {9, 8, 0}, {9, 10, 0}, {13, 10, 0}, {13, 8, 0},
          {15, 8, 0}, {6, 8, 0}, {6, 5, 0}, {2, 5, 0}, {2, 8, 0}, {0, 8, 0}}},
        {"holes along a cut that comes back in one edge",
         {{0, 0, 0}, {20, 0, 0}, {20, 6, 0}, {0, 6, 0}, {0, 3, 0}, {2, 3, 0}, {2, 4, 0}, {4, 4, 0}, {4, 3, 0}, {6, 3, 0},
          {6, 4, 0}, {8, 4, 0}, {8, 3, 0}, {10, 3, 0}, {10, 4, 0}, {12, 4, 0}, {12, 3, 0}, {16, 3, 0}, {0, 3, 0}}},
        {"an island in a hole, joined along the cut to one of its edges",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 5, 0}, {2, 5, 0}, {2, 8, 0}, {8, 8, 0}, {8, 2, 0},
          {2, 2, 0}, {2, 5, 0}, {4, 5, 0}, {4, 4, 0}, {6, 4, 0}, {6, 5, 0}, {2, 5, 0}, {0, 5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const double degrees : {0.0, 90.0, 17.0, 45.0, 89.9, 0.1}) {
            SCOPED_TRACE(degrees);
            const double angle = degrees * std::numbers::pi / 180;
            std::vector<Point> outline;
            for (const Point& p : c.outline)
                outline.push_back({float(p.x * std::cos(angle) - p.y * std::sin(angle)),
                                   float(p.x * std::sin(angle) + p.y * std::cos(angle)), 0});
            for (const bool reversed : {false, true}) {
                if (reversed)
                    std::reverse(outline.begin(), outline.end());
                // The shoelace area of the corners as given, in double.
                double area = 0;
                for (std::size_t k = 0; k < outline.size(); ++k) {
                    const Point& a = outline[k];
                    const Point& b = outline[(k + 1) % outline.size()];
                    area += (double(a.x) * b.y - double(b.x) * a.y) / 2;
                }
                for (std::size_t start = 0; start < outline.size(); ++start) {
                    SCOPED_TRACE(start);
                    std::rotate(outline.begin(), outline.begin() + 1, outline.end());
                    const std::vector<std::uint32_t> triangles = detail::triangulate(outline);
                    EXPECT_NEAR(area_of(outline, triangles), std::abs(area), 1e-4);
                    EXPECT_EQ(points_covered_wrongly(outline, triangles), 0);
                }
            }
        }
    }
}

// A disc, a star of spikes, or a ragged star of radii at random (which stays simple about its middle) of `corners`
// corners.
std::vector<Point> disc_or_star(int corners, double inner) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> ragged(0.2, 1.0);
    std::vector<Point> points;
    for (int k = 0; k < corners; ++k) {
        const double angle = 2 * std::numbers::pi * k / corners;
        const double radius = inner < 0 ? ragged(random) : k % 2 ? inner : 1.0;
        points.push_back({float(radius * std::cos(angle)), float(radius * std::sin(angle)), 0});
    }
    return points;
}

// A disc or a star of many corners is cut in time that grows with its corners, not with their square: a polygon
// of 100,000 corners took 9 s a frame that rebuilt its segment.
TEST(Kit3dBatch, TriangulatesManyCornersInTime) {
    for (const double inner : {1.0, 0.5, -1.0}) {
        SCOPED_TRACE(inner);
        const auto seconds_to_fill = [&](int corners, int runs) {
            const std::vector<Point> points = disc_or_star(corners, inner);
            // The shoelace area of the corners as given, in double.
            double expected = 0;
            for (int k = 0; k < corners; ++k) {
                const Point& a = points[k];
                const Point& b = points[(k + 1) % corners];
                expected += (double(a.x) * b.y - double(b.x) * a.y) / 2;
            }
            double best = std::numeric_limits<double>::infinity();
            std::vector<std::uint32_t> triangles;
            for (int run = 0; run < runs; ++run) {
                const auto started = std::chrono::steady_clock::now();
                triangles = detail::triangulate(points);
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
                best = std::min(best, spent.count());
            }
            // Fewer where three corners in a row lie on one line in the floats: the middle one adds nothing.
            EXPECT_LE(triangles.size(), std::size_t(corners - 2) * 3);
            EXPECT_NEAR(area_of(points, triangles), expected, 1e-4 * expected);
            return best;
        };
        // Each is cut more than once and the best taken, the small one more often, as a pause of the machine weighs
        // most there.
        const double small = seconds_to_fill(10000, 3), large = seconds_to_fill(100000, 2);
        // In proportion to the corners (or with their logarithm) ten to thirteen times as long; with their square a
        // hundred. Ears of stars span more of them as they are cut round by round, and each took 17 to 28 times as
        // long: the bound, halfway to the square's, leaves room for a busy machine slowing a large run.
        EXPECT_LT(large / small, 50.0) << small << " s, then " << large << " s";
    }
}

// A staircase of parts meeting corner to corner, some of them dominoes, walked as one outline: up along the lower
// right of every part and back down along the upper left.
std::vector<Point> staircase_of_parts(int parts) {
    std::vector<Point> up, down;
    float x = 0, y = 0;
    for (int i = 0; i < parts; ++i) {
        const float width = i % 3 == 0 ? 2 : 1;
        up.insert(up.end(), {{x, y, 0}, {x + width, y, 0}});
        down.insert(down.end(), {{x, y, 0}, {x, y + 1, 0}});
        x += width, y += 1;
    }
    up.push_back({x, y, 0});
    up.insert(up.end(), down.rbegin(), down.rend() - 1);
    return up;
}

// Where the outline meets itself at many corners, whether an ear lies inside is asked of what is left of the
// outline near it, not of all of it: a chain of 80,000 corners took 7 s.
TEST(Kit3dBatch, FillsLongChainsOfPartsMeetingAtCornersInTime) {
    const auto seconds_to_fill = [](int parts) {
        const std::vector<Point> outline = staircase_of_parts(parts);
        double best = std::numeric_limits<double>::infinity();
        for (int run = 0; run < 3; ++run) {
            const auto started = std::chrono::steady_clock::now();
            const std::vector<std::uint32_t> triangles = detail::triangulate(outline);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
            best = std::min(best, spent.count());
            EXPECT_NEAR(area_of(outline, triangles), parts + (parts + 2) / 3, 1e-6 * parts);
        }
        return best;
    };
    const double small = seconds_to_fill(8000), large = seconds_to_fill(32000);
    // In proportion to the corners four times as long, with room for a busy machine; with their square sixteen.
    EXPECT_LT(large / small, 9.0) << small << " s, then " << large << " s";
}

// A side divided into many pieces on one line is cut in time that grows with its corners: each corner there stood
// in the way of every ear about it, and a strip of 64,000 corners took 5.5 s.
TEST(Kit3dBatch, FillsSidesDividedIntoManyPiecesInTime) {
    const auto seconds_to_fill = [](int length) {
        std::vector<Point> strip;
        for (int x = 0; x <= length; ++x)
            strip.push_back({float(x), 0, 0});
        for (int x = length; x >= 0; --x)
            strip.push_back({float(x), 1, 0});
        double best = std::numeric_limits<double>::infinity();
        std::vector<std::uint32_t> triangles;
        for (int run = 0; run < 3; ++run) {
            const auto started = std::chrono::steady_clock::now();
            triangles = detail::triangulate(strip);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
            best = std::min(best, spent.count());
        }
        EXPECT_NEAR(area_of(strip, triangles), length, 1e-9 * length);
        EXPECT_EQ(points_covered_wrongly(strip, triangles), 0);
        return best;
    };
    const double small = seconds_to_fill(2000), large = seconds_to_fill(16000);
    // In proportion to the corners eight times as long, with room for a busy machine; with their square 64 times.
    EXPECT_LT(large / small, 24.0) << small << " s, then " << large << " s";
}

TEST(Kit3dBatch, MakesLinesFacesAndEdgesOfASegment) {
    Model model = Model::create();
    SegmentKey segment = model.segment();
    segment.insert_line(Point{0, 0, 0}, Point{0, 1, 0});
    segment.insert_line(std::vector<Point>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    segment.insert_line(std::vector<Point>{{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
    segment.insert_circle(Point{0, 0, 0}, 2, Vector{0, 0, 1});
    segment.insert_text(Point{}, "label");
    const detail::Batch batch = detail::make_batch(*model.data()->root);
    EXPECT_EQ(batch.lines.size(), 2u * 3) << "a line of two points as a pair";
    // Longer polylines as strips, so that a line pattern runs on over their corners.
    EXPECT_EQ(batch.strips.size(), 7u * 3);
    EXPECT_EQ(batch.strip_firsts, (std::vector<int>{0, 3}));
    EXPECT_EQ(batch.strip_counts, (std::vector<int>{3, 4}));
    EXPECT_EQ(batch.edges.size(), std::size_t(detail::circle_corners) * 2 * 3);
    EXPECT_EQ(batch.faces.size(), std::size_t(detail::circle_corners - 2) * 3 * 3);
    EXPECT_EQ(batch.texts.size(), 1u);
    const auto outline = detail::circle_outline({{1, 1, 0}, 2, {0, 0, 1}});
    for (const Point& p : outline)
        EXPECT_NEAR(length(p - Point{1, 1, 0}), 2, 1e-5);
}

}  // namespace
}  // namespace qvx::kit3d
