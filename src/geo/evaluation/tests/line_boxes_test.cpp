// The box of a line.

#include "qvx/geo/evaluation/line_boxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "line_fixtures.h"
#include "query_fixture.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/tolerances.h"

namespace qvx::geo {
namespace {

using std::numbers::pi;

class LineBoxes : public QueryTest {};

/// Whether `box` holds every point of `line` at 1,000 stations in its domain.
void expect_holds(const ItemBox& box, const LineView& line) {
    for (int step = 0; step <= 1000; ++step) {
        const double station = line.given->smin + (line.given->smax - line.given->smin) * step / 1000;
        LinePoint point;
        ASSERT_EQ(QDB_GEO_GAXIS8(line, Options(), station, {}, point), 0);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_LE(std::fabs(point.point[axis] - box.centre[axis]), box.half_extents[axis]) << station;
        }
    }
}

TEST_F(LineBoxes, WidenTheBoxOfAStraightLineByTheTolerance) {
    const double tolerance = QDB_GEOX_GET_DLTOL();
    const LineHandle straight = straight_axis(1000002, {0, 0, 0}, {10, 0, 0});
    const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(straight.get()));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->centre, (Vec3{5, 0, 0}));
    EXPECT_EQ(box->half_extents, (Vec3{5 + tolerance, tolerance, tolerance}));

    // A window in either order; part of the line evaluated at its ends.
    for (const std::array<double, 2> window : {std::array<double, 2>{2, 6}, std::array<double, 2>{6, 2}}) {
        const std::optional<ItemBox> part = QDB_GEO_BBOX8(view_line(straight.get()), window);
        ASSERT_TRUE(part);
        EXPECT_NEAR(part->centre.x, 4, 1e-12);
        EXPECT_NEAR(part->half_extents.x, 2 + tolerance, 1e-12);
    }

    // A window that no segment reaches.
    const std::optional<ItemBox> none = QDB_GEO_BBOX8(view_line(straight.get()), std::array<double, 2>{-5, -2});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->centre, Vec3{});
    EXPECT_EQ(none->half_extents.y, static_cast<double>(1.0e20f) + tolerance);

    Line empty(0, 3, 1000009);
    EXPECT_FALSE(QDB_GEO_BBOX8(view_line(&empty)));
    EXPECT_FALSE(QDB_GEO_BBOX8(LineView{}));
}

TEST_F(LineBoxes, HoldAWindowShorterThanTheToleranceAtASegmentEnd) {
    // Such a window was passed over by both segments beside it and answered as one no segment reaches: a box
    // about the origin of half extents 1e20.
    const double tolerance = QDB_GEOX_GET_DLTOL();
    const LineHandle bent = testing_lines::line_of(1, {testing_lines::straight({0, 0, 0}, {10, 0, 0}, 0, 10),
                                                       testing_lines::straight({10, 0, 0}, {10, 10, 0}, 10, 20)});
    const struct {
        std::array<double, 2> window;
        Vec3 point;
    } cases[] = {
        {{10, 10}, {10, 0, 0}},
        {{10 - tolerance / 2, 10 + tolerance / 2}, {10, 0, 0}},
        {{0, 0}, {0, 0, 0}},
        {{20, 20}, {10, 10, 0}},
        {{20, 20 + tolerance / 2}, {10, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window[0] << " to " << c.window[1]);
        const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(bent.get()), c.window);
        ASSERT_TRUE(box);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(box->centre[axis], c.point[axis], tolerance);
            EXPECT_LE(box->half_extents[axis], 2 * tolerance);
            EXPECT_LE(std::fabs(c.point[axis] - box->centre[axis]), box->half_extents[axis]);
        }
    }
    // Beyond the ends by more than the tolerance it is still one no segment reaches.
    const std::optional<ItemBox> beyond = QDB_GEO_BBOX8(view_line(bent.get()), std::array<double, 2>{20.5, 21});
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->centre, Vec3{});
}

TEST_F(LineBoxes, GiveNoBoxForAWindowOfNaN) {
    // A NaN start was taken as the line's start, so the box of (NaN, 5) was that of 0 to 5.
    const LineHandle straight = straight_axis(1000002, {0, 0, 0}, {10, 0, 0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::array<double, 2> window : {std::array{nan, 5.0}, std::array{5.0, nan}, std::array{nan, nan}}) {
        EXPECT_FALSE(QDB_GEO_BBOX8(view_line(straight.get()), window));
    }
    const float nan_float = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(QDB_GEO_BBOX(view_line(straight.get()), std::array{nan_float, 5.0f})) << "in single precision";
}

TEST_F(LineBoxes, HoldArcsOfAnyTurning) {
    // A quarter circle, and circles of one segment over 270 degrees and the full turn.
    const LineHandle lines[] = {
        quarter_circle(),
        axis_from_points(1000003, 1, {3, 0, 0}, {0, -3, 0}),
        axis_from_points(1000004, 1, {3, 0, 0}, {3, 0, 0}),
    };
    for (const LineHandle& line : lines) {
        SCOPED_TRACE(line->nr);
        ASSERT_EQ(line->geo.size(), 1u);
        const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(line.get()));
        ASSERT_TRUE(box);
        expect_holds(*box, view_line(line.get()));
    }
    // Pieces of a quarter turn end on the axes, and their Bezier points lie within the circle's square: the
    // box of 270 degrees and of the full turn is that square. Halves of 180 degrees would reach out to pi.
    const double tolerance = QDB_GEOX_GET_DLTOL();
    for (const LineHandle& line : {lines[1], lines[2]}) {
        SCOPED_TRACE(line->nr);
        const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(line.get()));
        EXPECT_NEAR(length(box->centre), 0, 1e-12);
        EXPECT_NEAR(box->half_extents.x, 3 + tolerance, 1e-12);
        EXPECT_NEAR(box->half_extents.y, 3 + tolerance, 1e-12);
    }

    // The full turn as the circular element of an alignment is the same arc.
    lines[2]->geo[0].type = 2;
    lines[2]->type = 2;
    const std::optional<ItemBox> element = QDB_GEO_BBOX8(view_line(lines[2].get()));
    ASSERT_TRUE(element);
    expect_holds(*element, view_line(lines[2].get()));
    EXPECT_NEAR(element->centre.x, 0, 0.1);
}

TEST_F(LineBoxes, HoldAnArcStoredTurningManyTimesInTheSquareOfItsCircle) {
    // An arc of radius 2 about the origin from the x axis, stored turning far beyond a whole turn, passes round its
    // whole circle, so that its box is the circle's square, as that of a full circle is. In 64 pieces, each turning
    // several times, the Bezier points of each piece lay near its ends: at 128 pi every piece ended where it began and
    // the box shrank to a point.
    const double radius = 2;
    const double tolerance = QDB_GEOX_GET_DLTOL();
    for (const double turning : {128 * pi, 300.0, 1000.5, 1e6}) {
        SCOPED_TRACE(turning);
        const LineHandle arc = testing_lines::line_of(line_type::arcs, {testing_lines::arc(radius, 0, turning, 0)});
        const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(arc.get()));
        ASSERT_TRUE(box);
        EXPECT_NEAR(length(box->centre), 0, 1e-9);
        EXPECT_NEAR(box->half_extents.x, radius + tolerance, 1e-9);
        EXPECT_NEAR(box->half_extents.y, radius + tolerance, 1e-9);
    }
}

TEST_F(LineBoxes, HoldARisingCircularElementStoredTurningManyTimesUpToItsEnd) {
    // The circular element of an alignment rises along its length, so that its later turns lie above its first:
    // its box reaches from the start height to the end height, 10 up, and holds its whole circle in plan, whatever
    // it turns. Cut to its first turn, the box stayed at the start height; in 64 pieces of whole turns it shrank to
    // a point in plan.
    for (const double turning : {3 * pi, 128 * pi, 300.0, 1000.5}) {
        SCOPED_TRACE(turning);
        LineSegment element = testing_lines::arc(2, 0, turning, 0);
        element.type = 2;
        element.p1.z = 10;
        const LineHandle line = testing_lines::line_of(2, {element});
        const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(line.get()));
        ASSERT_TRUE(box);
        EXPECT_GE(box->centre.z + box->half_extents.z, 10);
        EXPECT_LE(box->centre.z - box->half_extents.z, 0);
        expect_holds(*box, view_line(line.get()));
    }
}

TEST_F(LineBoxes, HoldARisingCircularElementUnderATiltedReferenceNormalUpToItsEnd) {
    // Its heights run along a reference normal tilted from z, and it ends level in z with a level start tangent:
    // taken as one whose turns repeat, its box held only its first turn and missed most of its rise.
    for (const double turning : {20.5, 298.5, 5000.5}) {
        SCOPED_TRACE(turning);
        const testing_lines::TiltedRisingElement rising = testing_lines::tilted_rising_element(10, turning, 1.2);
        const LineHandle line = testing_lines::line_of(rising);
        const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(line.get()));
        ASSERT_TRUE(box);
        Vec3 lower = rising.point(0);
        Vec3 upper = lower;
        for (int step = 0; step <= 100000; ++step) {
            const Vec3 point = rising.point(step / 100000.0);
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_LE(std::fabs(point[axis] - box->centre[axis]), box->half_extents[axis] + 1e-9) << step;
                lower[axis] = std::min(lower[axis], point[axis]);
                upper[axis] = std::max(upper[axis], point[axis]);
            }
        }
        // No wider than the curve by more than a quarter of its radius.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(box->half_extents[axis], (upper[axis] - lower[axis]) / 2 + 2.5) << axis;
        }
    }
}

TEST_F(LineBoxes, HoldARisingCircularElementStoredTurningManyTimesInTheSquareOfItsCircleInPlan) {
    // Rising from no grade to ten radii along a parabola: walked whole in pieces of many turns for its heights,
    // the Bezier points of those pieces strayed from its circle, and the box of a circle turning 1e4 rad was 52
    // radii wide.
    for (const double r : {1e-3, 10.0, 1e6}) {
        for (const double turning : {300.0, 1000.5, 1e4}) {
            SCOPED_TRACE(testing::Message() << "r " << r << ", " << turning << " rad");
            LineSegment element = testing_lines::arc(r, 0, turning, 0);
            element.type = 2;
            element.p1.z = 10 * r;
            const LineHandle line = testing_lines::line_of(2, {element});
            const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(line.get()));
            ASSERT_TRUE(box);
            const double tolerance = QDB_GEOX_GET_DLTOL();
            for (int step = 0; step <= 10000; ++step) {
                const double share = step / 10000.0;
                const double angle = share * turning;
                const Vec3 point{r * std::cos(angle), r * std::sin(angle), element.p1.z * share * share};
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_LE(std::fabs(point[axis] - box->centre[axis]), box->half_extents[axis] + 1e-9 * r) << step;
                }
            }
            EXPECT_LE(box->half_extents.x, 1.25 * r + tolerance);
            EXPECT_LE(box->half_extents.y, 1.25 * r + tolerance);
            EXPECT_LE(box->half_extents.z, 5.25 * r + tolerance);
        }
    }
}

TEST_F(LineBoxes, HoldTransitionsOfAnyTurning) {
    // A clothoid from curvature 0 to 1/12.5 over 100 turns by 4 rad: the cubic through its ends with their
    // tangents no longer holds it, and its box missed the curve by 10 % of its length. End point and extent
    // by SciPy quadrature of the direction angle s² / 2500: x up to 48.8726, y up to 44.7416.
    constexpr double length = 100;
    constexpr double radius = 12.5;
    const LineSegment clothoid = testing_lines::clothoid(radius, length, {23.073073121660816, 40.2388244671878, 0});
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
    line->type = 2;
    line->nseg = 1;
    line->tnorm = {0, 0, 1};
    line->smax = length;
    line->geo = {clothoid};
    const LineView view = view_line(line.get());
    LinePoint end;
    ASSERT_EQ(QDB_GEO_GAXIS8(view, Options(), length, {}, end), 0);
    EXPECT_NEAR(end.point.x, clothoid.p1.x, 1e-3);
    EXPECT_NEAR(end.point.y, clothoid.p1.y, 1e-3);
    const std::optional<ItemBox> box = QDB_GEO_BBOX8(view);
    ASSERT_TRUE(box);
    EXPECT_GE(box->centre.x + box->half_extents.x, 48.8725);
    EXPECT_GE(box->centre.y + box->half_extents.y, 44.7415);
    expect_holds(*box, view);
    for (const std::array<double, 2> window : {std::array{10.0, 90.0}, std::array{60.0, 100.0}}) {
        SCOPED_TRACE(window[0]);
        const std::optional<ItemBox> part = QDB_GEO_BBOX8(view, window);
        ASSERT_TRUE(part);
        for (int step = 0; step <= 100; ++step) {
            LinePoint point;
            ASSERT_EQ(QDB_GEO_GAXIS8(view, Options(), window[0] + (window[1] - window[0]) * step / 100, {}, point), 0);
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_LE(std::fabs(point.point[axis] - part->centre[axis]), part->half_extents[axis]) << step;
            }
        }
    }
}

TEST_F(LineBoxes, HoldASecondaryAxisAndGrowItsBox) {
    // A circle of radius 5 in seven arcs with a secondary axis 2 outwards (its local y axis points to the
    // centre): each arc's box comes from its own ends.
    LineHandle arc = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, 1 | 4, {5, 0, 0}, {5, 0, 0}, {}, Vec3{0, 0, 1}), GeoStatus::ok);
    ASSERT_EQ(arc->geo.size(), 7u);
    SecondaryAxis offset;
    offset.id = 1;
    offset.dy = -2;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*arc, offset);
    const LineView main_axis = view_line(arc.get());
    const LineView secondary = view_line(arc.get(), 1);
    LinePoint start;
    ASSERT_EQ(QDB_GEO_GAXIS8(secondary, Options(), 0, {}, start), 0);
    ASSERT_NEAR(length(start.point), 7, 1e-9);

    const std::optional<ItemBox> plain = QDB_GEO_BBOX8(main_axis);
    const std::optional<ItemBox> grown = QDB_GEO_BBOX8(secondary, std::array<double, 2>{0, 10 * pi});
    ASSERT_TRUE(plain && grown);
    expect_holds(*plain, main_axis);
    expect_holds(*grown, secondary);
    // The Bezier points of a 51 degree arc lie up to 2.3 % outside it.
    EXPECT_GT(grown->half_extents.y, 1.5 * 7);
    EXPECT_LT(grown->half_extents.y, 1.5 * 7 * 1.03);
}

TEST_F(LineBoxes, HoldASecondaryAxisWhoseOffsetVariesAlongAStraight) {
    // A straight along x over 100 with its secondary axis offset along y by a table: a bump 0.2 s - 0.002 s²
    // that reaches 5 at 50, a spike to 4 between 50 and 52, or a plateau at 10 from 10 to 90. The segment's ends
    // lie on the x axis, which alone made the box.
    using testing_lines::variable_segment;
    struct Case {
        const char* shape;
        std::vector<AxisVariableEntry> table;
        double top;
    };
    const Case cases[] = {
        {"bump", {variable_segment(0, 0, 0.2, -0.002)}, 5},
        {"spike", testing_lines::spike_offset(), 4},
        {"plateau", {variable_segment(0, 0, 1), variable_segment(10, 10, 0), variable_segment(90, 10, -1)}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const LineHandle line =
            testing_lines::line_of(line_type::arcs, {testing_lines::straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
        testing_lines::offset_secondary_axis_by(*line, c.table);
        const LineView secondary = view_line(line.get(), 1);
        const std::optional<ItemBox> box = QDB_GEO_BBOX8(secondary);
        ASSERT_TRUE(box);
        EXPECT_GE(box->centre.y + box->half_extents.y, c.top);
        expect_holds(*box, secondary);
    }
}

TEST_F(LineBoxes, NarrowTheBoxToSinglePrecision) {
    const LineHandle straight = straight_axis(1000002, {0, 0, 0}, {10, 0, 0});
    const std::optional<ItemBoxf> box = QDB_GEO_BBOX(view_line(straight.get()), std::array<float, 2>{2, 6});
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->centre.x, 4);
}

}  // namespace
}  // namespace qvx::geo
