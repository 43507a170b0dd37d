#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "qvx/g/arrow.h"
#include "qvx/g/testkit/recording_draw.h"
#include "symbol_test_support.h"

using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;
using namespace qvx::g::symbols::test;

namespace {

const QVX_Trans identity{};
/// A view that looks along world x: the screen's z axis is world x.
const QVX_Trans looking_along_x{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {}};

std::vector<std::string> names(const std::vector<DrawCall>& calls)
{
    std::vector<std::string> result;
    for (const DrawCall& call : calls)
        result.push_back(call.name);
    return result;
}

std::vector<std::string> names(const RecordingDraw& drawer) { return names(drawer.calls()); }

std::vector<DrawCall> only(const std::vector<DrawCall>& calls, const std::string& name)
{
    std::vector<DrawCall> result;
    for (const DrawCall& call : calls)
        if (call.name == name)
            result.push_back(call);
    return result;
}

/// The calls of a copy of an arrow from the origin to `to` with the given head.
std::vector<DrawCall> drawn(int type, int position, int selection = QVX_G_Arrow::FlatHeads, float headLength = 1,
                            const QVX_Point3d& to = {10, 0, 0})
{
    QVX_G_Arrow arrow(headLength, 0.4f, QVX_G_Arrow::HeadType(type));
    arrow.setHeadPos(QVX_G_Arrow::Position(position));
    arrow.setHeadSelection(QVX_G_Arrow::HeadSelection(selection));
    RecordingDraw drawer;
    QVX_G_Arrow(arrow).draw(&drawer, {0, 0, 0}, to, nullptr, identity);
    return drawer.calls();
}

TEST(Arrow, DrawsAFilledFlatHeadAndTheRestOfTheShaft) {
    const auto drawer = drawn(QVX_G_Arrow::Filled, QVX_G_Arrow::FirstPoint);
    EXPECT_THAT(names(drawer), testing::ElementsAre("Fillarea", "Polyline"));
    EXPECT_TRUE(points_near(drawer[0].points, {{1, 0.2f, 0}, {0, 0, 0}, {1, -0.2f, 0}, {1, 0.2f, 0}}));
    EXPECT_TRUE(points_near(drawer[1].points, {{1, 0, 0}, {10, 0, 0}}));
}

TEST(Arrow, SizesTheHeadFromTheShaft) {
    struct Row {
        float headLength;
        float shaftStart;
    };
    for (const Row row : {Row{-20, 2}, Row{8, 5}, Row{1, 1}}) {
        SCOPED_TRACE(row.headLength);
        const auto drawer = drawn(QVX_G_Arrow::Filled, QVX_G_Arrow::FirstPoint, 1, row.headLength);
        EXPECT_NEAR(only(drawer, "Polyline")[0].points[0].x, row.shaftStart, 1e-5);
        EXPECT_NEAR(only(drawer, "Fillarea")[0].points[0].y, 0.2 * row.shaftStart, 1e-5);
    }
}

TEST(Arrow, PlacesHeadsByTypeAndPosition) {
    struct Row {
        const char* what;
        int type;
        int position;
        std::vector<std::string> calls;
        QVX_Point3d shaftStart, shaftEnd;
    };
    const Row rows[] = {
        {"doubled open head", QVX_G_Arrow::OpenDouble, 1,
         {"Polyline", "Polyline", "Polyline", "Polyline", "Polyline"}, {1.5f, 0, 0}, {10, 0, 0}},
        {"bars at both ends keep the full shaft", QVX_G_Arrow::Bar, 3, {"Polyline", "Polyline", "Polyline"},
         {0, 0, 0}, {10, 0, 0}},
        {"no head position: the shaft alone", QVX_G_Arrow::Filled, 0, {"Polyline"}, {0, 0, 0}, {10, 0, 0}},
        {"outline at the second point", QVX_G_Arrow::Outline, 2, {"Polyline", "Polyline"}, {0, 0, 0},
         {9, 0, 0}},
        {"doubled fill at both ends", QVX_G_Arrow::FilledDouble, 3,
         {"Fillarea", "Fillarea", "Fillarea", "Fillarea", "Polyline"}, {1.5f, 0, 0}, {8.5f, 0, 0}},
        {"type 17 is no head", 17, 1, {"Polyline"}, {0, 0, 0}, {10, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto drawer = drawn(row.type, row.position);
        EXPECT_EQ(names(drawer), row.calls);
        EXPECT_TRUE(points_near(drawer.back().points, {row.shaftStart, row.shaftEnd}));
    }
    const auto doubled = drawn(QVX_G_Arrow::OpenDouble, 1);
    EXPECT_TRUE(points_near(doubled[0].points, {{0.5f, 0, 0}, {1.5f, 0, 0}}));
    EXPECT_TRUE(points_near(doubled[2].points, {{0, 0, 0}, {1, 0, 0}}));
    const auto reversed = drawn(QVX_G_Arrow::OpenReversed, 1);
    EXPECT_TRUE(points_near(reversed[1].points, {{0, 0.2f, 0}, {1, 0, 0}, {0, -0.2f, 0}}));
}

TEST(Arrow, DrawsA3dHeadAsAClosedPyramidAroundTheShaft) {
    const auto drawer = drawn(QVX_G_Arrow::Filled, 1, QVX_G_Arrow::Heads3d);
    const auto shells = only(drawer, "Shell");
    ASSERT_EQ(shells.size(), 1u);
    const std::vector<int> faces(shells[0].numbers.begin() + 2, shells[0].numbers.end());
    const ShellCounts counts = shell_counts(faces);
    EXPECT_EQ(counts.vertices, 5);
    EXPECT_EQ(counts.edges, 8);
    EXPECT_EQ(counts.faces, 5);
    EXPECT_TRUE(counts.closed);
    const auto& p = shells[0].points;
    EXPECT_TRUE(points_near({p[0], p[1]}, {{1, 0, 0}, {0, 0, 0}}));
    for (int corner = 2; corner < 6; ++corner)
        EXPECT_NEAR(std::hypot(p[corner].y, p[corner].z), 0.2 * std::sqrt(2.0), 1e-5);

    const auto open = drawn(QVX_G_Arrow::Open, 1, QVX_G_Arrow::Heads3d);
    EXPECT_EQ(names(open), (std::vector<std::string>{"Polyline", "Polyline", "Polyline", "Polyline"}));
}

TEST(Arrow, ShowsArrowsAlongTheViewingAxisAsTheCircleSymbol) {
    QVX_G_Arrow arrow({0, 0, 0}, {10, 0, 0}, 1, 0.4f, QVX_G_Arrow::Filled, "P", QVX_G_Arrow::SecondPoint,
                      QVX_G_Arrow::AlongArrow);
    RecordingDraw drawer;
    arrow.draw(&drawer, looking_along_x);
    EXPECT_THAT(names(drawer), testing::ElementsAre("setTextDirection", "Text"));
    EXPECT_TRUE(points_near(drawer.calls()[0].points, {{1, 0, 0}}));
    EXPECT_TRUE(points_near(drawer.calls()[1].points, {{0, 0, 0}}));

    arrow.setHeadTypeUp(QVX_G_Arrow::HeadTypeUp(1));
    drawer.clear();
    arrow.draw(&drawer, looking_along_x);
    EXPECT_THAT(names(drawer), testing::ElementsAre("Fillarea", "Polyline", "Polyline", "Polyline",
                                                    "setTextDirection", "Text"));
    EXPECT_EQ(drawer.calls()[0].points.size(), 20u);
    EXPECT_EQ(drawer.calls()[1].points.size(), 21u);
    // Toward the viewer: a cross of two strokes through the centre, 0.95 of the radius 0.2 long each way.
    EXPECT_NEAR(std::hypot(drawer.calls()[2].points[0].y, drawer.calls()[2].points[0].z), 0.19, 1e-5);

    arrow.setHeadSelection(QVX_G_Arrow::AlwaysSymbol);
    drawer.clear();
    arrow.draw(&drawer, identity);
    EXPECT_THAT(names(drawer), testing::ElementsAre("Fillarea", "Polyline", "Polyline", "setTextDirection", "Text"));
    EXPECT_EQ(drawer.calls()[2].points.size(), 5u);  // away: the small square
}

TEST(Arrow, ChoosesFlatOr3dHeadsBySelection) {
    struct Row {
        const char* what;
        int selection;
        QVX_Point3d to;
        const char* head;
    };
    const Row rows[] = {
        {"3D heads", QVX_G_Arrow::Heads3d, {10, 0, 0}, "Shell"},
        {"flat heads", QVX_G_Arrow::FlatHeads, {10, 0, 0}, "Fillarea"},
        {"3D heads off the viewing axis", QVX_G_Arrow::SymbolOr3d, {10, 0, 0}, "Shell"},
        {"flat in the drawing plane", QVX_G_Arrow::SymbolOrFlatInPlane, {10, 0, 0}, "Fillarea"},
        {"3D out of the drawing plane", QVX_G_Arrow::SymbolOrFlatInPlane, {10, 0, 1}, "Shell"},
        {"an unknown selection: flat", 99, {10, 0, 1}, "Fillarea"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto calls = drawn(QVX_G_Arrow::Filled, 1, row.selection, 1, row.to);
        EXPECT_EQ(names(calls), (std::vector<std::string>{row.head, "Polyline"}));
    }
}

TEST(Arrow, DrawsTheCircleSymbolInTheScreensPlaneOfAnyView) {
    // The linear part (2, 0, 0), (1, 1, 0), (0, 0, 1) has the inverse (0.5, 0, 0), (-0.5, 1, 0), (0, 0, 1):
    // the screen's x and y axes are (0.5, 0, 0) and (-0.5, 1, 0) in the world.
    const QVX_Trans sheared{{2, 0, 0}, {1, 1, 0}, {0, 0, 1}, {7, 7, 7}};
    QVX_G_Arrow arrow({0, 0, 0}, {0, 0, 10}, 1, 0.4f, QVX_G_Arrow::Filled, nullptr, QVX_G_Arrow::Middle,
                      QVX_G_Arrow::AlongArrow);
    arrow.setHeadTypeUp(QVX_G_Arrow::HeadTypeUp(1));
    RecordingDraw drawer;
    arrow.draw(&drawer, sheared);
    const auto fills = drawer.calls("Fillarea");
    ASSERT_EQ(fills.size(), 1u);
    // Radius 0.2, a hundredth of the screen's z axis behind the arrow's point.
    EXPECT_TRUE(points_near({fills[0].points[0], fills[0].points[5]}, {{0.1f, 0, -0.01f}, {-0.1f, 0.2f, -0.01f}}));
}

// A view that scales by s has the inverse 1/s, which the floats hold for every s here, though s³ does not: the
// circle symbol was drawn too small from s = 1e-15 and left out from 1e-16 and from 1e13.
TEST(Arrow, DrawsTheCircleSymbolUnderAViewOfAnyScale) {
    for (const float scale : {1e-15f, 1e-16f, 1e-30f, 1e13f, 1e20f}) {
        SCOPED_TRACE(scale);
        const QVX_Trans view{{scale, 0, 0}, {0, scale, 0}, {0, 0, scale}, {0, 0, 0}};
        QVX_G_Arrow arrow({0, 0, 0}, {0, 0, 10}, 1, 0.4f, QVX_G_Arrow::Filled, nullptr, QVX_G_Arrow::Middle,
                          QVX_G_Arrow::AlongArrow);
        arrow.setHeadTypeUp(QVX_G_Arrow::HeadTypeUp(1));
        arrow.setHeadSelection(QVX_G_Arrow::AlwaysSymbol);
        RecordingDraw drawer;
        arrow.draw(&drawer, view);
        const auto fills = drawer.calls("Fillarea");
        ASSERT_EQ(fills.size(), 1u);
        // Radius 0.2 on the screen; on the screen's x axis, a hundredth of its z axis behind the arrow's point.
        const QVX_Point3d first = fills[0].points[0];
        EXPECT_NEAR(first.x * scale / 0.2, 1, 1e-5);
        EXPECT_NEAR(first.z * scale / -0.01, 1, 1e-5);
        EXPECT_EQ(first.y, 0);
    }
}

TEST(Arrow, DrawsNoCircleSymbolForASingularView) {
    QVX_Trans flat = identity;
    flat.r2 = {0, 0, 0};
    RecordingDraw drawer;
    QVX_G_Arrow arrow({0, 0, 0}, {0, 0, 5}, 1, 0.4f, QVX_G_Arrow::Filled, "M", QVX_G_Arrow::Middle,
                      QVX_G_Arrow::AlongArrow);
    arrow.setHeadTypeUp(QVX_G_Arrow::HeadTypeUp(1));
    arrow.setHeadSelection(QVX_G_Arrow::AlwaysSymbol);
    arrow.draw(&drawer, flat);
    EXPECT_THAT(names(drawer), testing::ElementsAre("setTextDirection", "Text"));
}

TEST(Arrow, PlacesAndTurnsTheText) {
    struct Row {
        int position;
        int direction;
        QVX_Point3d at;
        std::vector<QVX_Point3d> turned;
    };
    const Row rows[] = {
        {QVX_G_Arrow::Middle, QVX_G_Arrow::AlongArrow, {0, 5, 0}, {{0, 1, 0}}},
        {QVX_G_Arrow::SecondPoint, QVX_G_Arrow::AcrossArrow, {0, 10, 0}, {{1, 0, 0}}},
        {QVX_G_Arrow::BothPoints, QVX_G_Arrow::Horizontal, {0, 0, 0}, {{1, 0, 0}}},
        {QVX_G_Arrow::FirstPoint, 7, {0, 0, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        QVX_G_Arrow arrow;
        arrow.setHeadType(QVX_G_Arrow::NoHead);
        arrow.setHeadSelection(QVX_G_Arrow::FlatHeads);
        arrow.textAttributes(QVX_G_Arrow::Position(row.position), QVX_G_Arrow::TextDirection(row.direction));
        RecordingDraw drawer;
        arrow.draw(&drawer, {0, 0, 0}, {0, 10, 0}, "T", identity);
        const auto texts = drawer.calls("Text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(points_near(texts[0].points, {row.at}));
        const auto turns = drawer.calls("setTextDirection");
        ASSERT_EQ(turns.size(), row.turned.size());
        if (!turns.empty()) {
            EXPECT_TRUE(points_near(turns[0].points, row.turned));
        }
    }
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        RecordingDraw drawer;
        QVX_G_Arrow().draw(&drawer, {0, 0, 0}, {1, 0, 0}, none, identity);
        EXPECT_TRUE(drawer.calls("Text").empty());
        EXPECT_TRUE(drawer.calls("setTextDirection").empty());
    }
}

TEST(Arrow, SizesItsHeadsAndPlacesItsMiddleAtAnyLength) {
    // Arrows longer than the largest float: the head of 10 % of the length was half of it or none, and the text
    // in the middle was left out. By hand: the shaft runs from A + L u to B - L u, L a tenth of |B - A|.
    struct Row {
        QVX_Point3d first, second;
        QVX_Point3d shaft_start;
    } rows[] = {{{-1, -1, 0}, {1, 1, 0}, {-0.8f, -0.8f, 0}},
                {{-3.4e38f, 0, 0}, {3.4e38f, 0, 0}, {-2.72e38f, 0, 0}},
                {{-3e38f, -3e38f, 0}, {3e38f, 3e38f, 0}, {-2.4e38f, -2.4e38f, 0}},
                {{-3e38f, -3e38f, -3e38f}, {3e38f, 3e38f, 3e38f}, {-2.4e38f, -2.4e38f, -2.4e38f}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.second.x);
        QVX_G_Arrow arrow(-10, 0.4f, QVX_G_Arrow::Filled, QVX_G_Arrow::Middle);
        arrow.setHeadSelection(QVX_G_Arrow::FlatHeads);
        arrow.setHeadPos(QVX_G_Arrow::BothPoints);
        RecordingDraw drawer;
        arrow.draw(&drawer, row.first, row.second, "T", identity);
        const float scale = std::fabs(row.second.x);
        const auto shrunk = [scale](const QVX_Point3d& p) { return QVX_Point3d{p.x / scale, p.y / scale, p.z / scale}; };
        const auto shafts = drawer.calls("Polyline");
        ASSERT_EQ(shafts.size(), 1u);
        ASSERT_EQ(shafts[0].points.size(), 2u);
        EXPECT_TRUE(points_near({shrunk(shafts[0].points[0]), shrunk(shafts[0].points[1])},
                                {shrunk(row.shaft_start), shrunk({-row.shaft_start.x, -row.shaft_start.y, -row.shaft_start.z})}));
        EXPECT_EQ(drawer.calls("Fillarea").size(), 2u);
        const auto texts = drawer.calls("Text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(points_near({shrunk(texts[0].points.at(0))}, {{0, 0, 0}}));
    }
}

/// The points of the lines, areas, shells and texts an arrow from `first` to `second` draws, in that order, each
/// divided by `scale`.
std::vector<QVX_Point3d> arrow_points(const QVX_G_Arrow& arrow, const QVX_Point3d& first, const QVX_Point3d& second,
                                      float scale)
{
    RecordingDraw drawer;
    arrow.draw(&drawer, first, second, "T", identity);
    std::vector<QVX_Point3d> points;
    for (const std::string name : {"Polyline", "Fillarea", "Shell", "Text"})
        for (const DrawCall& call : drawer.calls(name))
            for (const QVX_Point3d& p : call.points)
                points.push_back({p.x / scale, p.y / scale, p.z / scale});
    return points;
}

TEST(Arrow, IsTheSameArrowAtAnyScale)
{
    // Each arrow scaled by 1e38 (or by 1e-30) is the one near unit length scaled. Before, the heads' length was a
    // float: a doubled head of 40 % of an arrow longer than 4.5e38 put the shaft's end beyond the floats and the
    // shaft was left out; a head of more than the largest float (60 % of the 3D diagonal, clamped to half of it)
    // was dropped; and the text of an arrow too short for a direction stood at its first end.
    struct Row {
        const char* name;
        QVX_G_Arrow::HeadType type;
        QVX_G_Arrow::HeadSelection selection;
        float percent;
        QVX_Point3d first, second;
        float scale;
    } rows[] = {
        {"doubled flat heads", QVX_G_Arrow::OpenDouble, QVX_G_Arrow::FlatHeads, 40, {-3.4f, 0, 0}, {3.4f, 0, 0}, 1e38f},
        {"doubled 3D heads", QVX_G_Arrow::FilledDouble, QVX_G_Arrow::Heads3d, 45, {-3.4f, 0, 0}, {3.4f, 0, 0}, 1e38f},
        {"3D heads on the diagonal", QVX_G_Arrow::Filled, QVX_G_Arrow::Heads3d, 60, {-3, -3, -3}, {3, 3, 3}, 1e38f},
        {"flat heads on the diagonal", QVX_G_Arrow::Outline, QVX_G_Arrow::FlatHeads, 60, {-3, -3, 0}, {3, 3, 0}, 1e38f},
        {"an arrow of 1e-30", QVX_G_Arrow::Filled, QVX_G_Arrow::FlatHeads, 10, {1, 0, 0}, {2, 0, 0}, 1e-30f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVX_G_Arrow arrow(-row.percent, 0.4f, row.type, QVX_G_Arrow::Middle);
        arrow.setHeadSelection(row.selection);
        arrow.setHeadPos(QVX_G_Arrow::BothPoints);
        const auto far = [&row](const QVX_Point3d& p) {
            return QVX_Point3d{p.x * row.scale, p.y * row.scale, p.z * row.scale};
        };
        const auto expected = arrow_points(arrow, row.first, row.second, 1);
        // Arrows that short have no direction: their heads lie at their ends, the text still in the middle.
        if (row.scale < 1) {
            EXPECT_TRUE(points_near({arrow_points(arrow, far(row.first), far(row.second), row.scale).back()},
                                    {expected.back()}));
            continue;
        }
        EXPECT_TRUE(points_near(arrow_points(arrow, far(row.first), far(row.second), row.scale), expected, 1e-5));
    }
}

TEST(Arrow, HoldsVectorLengthsBetweenTheirBounds) {
    struct Row {
        float minimum, maximum;
        QVX_Point3d end;
    };
    for (const Row row : {Row{0, 2, {1.2f, 1.6f, 0}}, Row{10, 1e30f, {6, 8, 0}}, Row{0, 1e30f, {3, 4, 0}}}) {
        SCOPED_TRACE(row.minimum);
        RecordingDraw drawer;
        QVX_G_Arrow::draw(&drawer, {0, 0, 0}, 0.1f, {3, 4, 0}, row.minimum, row.maximum, 0.4f, QVX_G_Arrow::NoHead,
                          QVX_G_Arrow::FlatHeads, nullptr, QVX_G_Arrow::Middle, QVX_G_Arrow::AlongArrow, identity);
        EXPECT_TRUE(points_near(drawer.calls("Polyline")[0].points, {{0, 0, 0}, row.end}));
    }
    QVX_G_Arrow about({5, 0, 0}, 0.1f, 4, 0.25f, {1, 0, 0}, 0.4f, QVX_G_Arrow::NoHead, nullptr, QVX_G_Arrow::Middle,
                      QVX_G_Arrow::AlongArrow);
    about.setHeadSelection(QVX_G_Arrow::FlatHeads);
    RecordingDraw drawer;
    about.draw(&drawer, identity);
    EXPECT_TRUE(points_near(drawer.calls("Polyline")[0].points, {{4, 0, 0}, {8, 0, 0}}));
    drawer.clear();
    about.draw(&drawer, 8, {0, 0, 0}, {0, 1, 0}, nullptr, identity);
    EXPECT_TRUE(points_near(drawer.calls("Polyline")[0].points, {{0, -2, 0}, {0, 6, 0}}));
    // A vector starts at P itself; the length factor 0.25 only shortens its end: 0.75 × 5 along (0.6, 0.8).
    drawer.clear();
    about.drawVector(&drawer, {1, 0, 0}, {3, 4, 0}, nullptr, identity);
    EXPECT_TRUE(points_near(drawer.calls("Polyline")[0].points, {{1, 0, 0}, {3.25f, 3, 0}}));
}

// A vector whose squared length lies beyond the floats, or whose length does, ends along it all the same: its
// length was taken as infinite and the arrow collapsed onto its point.
TEST(Arrow, EndsAVectorOfAnyLengthAlongIt) {
    const float third = 1 / std::sqrt(3.0f);
    struct Row {
        QVX_Point3d d;
        QVX_Point3d end;  // with the bounds 0 and 2
    };
    for (const Row row : {Row{{3e19f, 4e19f, 0}, {1.2f, 1.6f, 0}}, Row{{0, -3e30f, 4e30f}, {0, -1.2f, 1.6f}},
                          Row{{2e38f, 2e38f, 2e38f}, {2 * third, 2 * third, 2 * third}}}) {
        SCOPED_TRACE(row.d.z);
        RecordingDraw drawer;
        QVX_G_Arrow::draw(&drawer, {1, 0, 0}, 0.1f, row.d, 0, 2, 0.4f, QVX_G_Arrow::NoHead, QVX_G_Arrow::FlatHeads,
                          nullptr, QVX_G_Arrow::Middle, QVX_G_Arrow::AlongArrow, identity);
        ASSERT_EQ(drawer.calls("Polyline").size(), 1u);
        const QVX_Point3d end{1 + row.end.x, row.end.y, row.end.z};
        EXPECT_TRUE(points_near(drawer.calls("Polyline")[0].points, {{1, 0, 0}, end}));
        QVX_G_Arrow vector(0.1f, 0.4f, QVX_G_Arrow::NoHead, QVX_G_Arrow::Middle, QVX_G_Arrow::AlongArrow, 0, 2);
        drawer.clear();
        vector.drawVector(&drawer, {1, 0, 0}, row.d, nullptr, identity);
        EXPECT_TRUE(points_near(drawer.calls("Polyline")[0].points, {{1, 0, 0}, end}));
    }
}

TEST(Arrow, CollapsesAZeroLengthArrowOntoItsPoint) {
    const auto drawer = drawn(QVX_G_Arrow::Filled, 1, QVX_G_Arrow::FlatHeads, 1, {0, 0, 0});
    for (const DrawCall& call : drawer)
        for (const QVX_Point3d& p : call.points)
            EXPECT_TRUE(std::isfinite(p.x) && p.x == 0 && p.y == 0);
}

}  // namespace

// No arrow hands the drawer a coordinate that is not finite: one without finite ends is not drawn, one whose
// ends lie further apart than a float holds keeps its head, a head whose length or width is no number is left
// off the whole shaft, and so is a head whose corners finite numbers put beyond the floats.
TEST(Arrow, DrawsOnlyFiniteCoordinates)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Row {
        const char* what;
        QVX_Point3d a, b;
        float headLength, widthFactor;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"a first point of no number", {nan, 0, 0}, {10, 0, 0}, 1, 0.4f, {}},
        {"a second point at infinity", {0, 0, 0}, {inf, 0, 0}, 1, 0.4f, {}},
        {"ends further apart than a float", {-3e38f, 0, 0}, {3e38f, 0, 0}, 1, 0.4f, {"Fillarea", "Polyline", "Text"}},
        {"a head length of no number", {0, 0, 0}, {10, 0, 0}, nan, 0.4f, {"Polyline", "Text"}},
        {"a head width of no number", {0, 0, 0}, {10, 0, 0}, 1, nan, {"Polyline", "Text"}},
        {"a head whose corners lie beyond the floats", {3e38f, 3e38f, 0}, {3.3e38f, 3.3e38f, 0}, -50, 10,
         {"Polyline", "Text"}},
    };
    for (const Row& row : rows) {
        for (const int selection : {QVX_G_Arrow::FlatHeads, QVX_G_Arrow::SymbolOr3d}) {
            SCOPED_TRACE(std::string(row.what) + " " + std::to_string(selection));
            RecordingDraw drawer;
            QVX_G_Arrow::draw(&drawer, row.a, row.b, row.headLength, row.widthFactor, QVX_G_Arrow::Filled,
                              QVX_G_Arrow::HeadSelection(selection), "t", QVX_G_Arrow::Middle, QVX_G_Arrow::Horizontal,
                              identity);
            EXPECT_TRUE(all_finite(drawer.calls()));
            if (selection == QVX_G_Arrow::FlatHeads) {
                std::vector<std::string> drawn;
                for (const DrawCall& call : drawer.calls())
                    if (call.name == "Fillarea" || call.name == "Polyline" || call.name == "Text")
                        drawn.push_back(call.name);
                EXPECT_EQ(drawn, row.expected);
            }
        }
    }
}
