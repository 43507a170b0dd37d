#include "qvx/geo/evaluation/axis_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "line_fixtures.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

using namespace testing_lines;

constexpr AxisRequest every_output{true, true, true, true};

class AxisFrames : public testing::Test {
  protected:
    AxisFrames() { geometry_store().reset(); }
    ~AxisFrames() override { geometry_store().reset(); }

    /// Enters `line` into slot 0's axes, where secondary axes find their replacing lines.
    static void keep(const LineHandle& line) {
        Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
        EXPECT_TRUE(slot.enter(slot.axes, line, line_kind::axis, line->nr, octree_cube(*line)))
            << "axis " << line->nr << " is taken";
    }

    q::testkit::FreshProcess process_;
};

TEST_F(AxisFrames, GiveTheCurvatureAndFrenetFrameOfACircle) {
    const LineHandle circle = line_of(line_type::arcs, {arc(5, 0, std::numbers::pi, 0)});
    for (const double angle : {0.3, 1.0, 2.5}) {
        SCOPED_TRACE(angle);
        AxisPoint result;
        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(circle.get()), Options(), 5 * angle, every_output, result), 0);
        EXPECT_NEAR(result.curvature, 0.2, 1e-12);
        EXPECT_NEAR(result.length, 5 * angle, 1e-12);
        const Vec3 inwards{-std::cos(angle), -std::sin(angle), 0};
        expect_near(result.frenet.column(0), {-std::sin(angle), std::cos(angle), 0}, 1e-12);
        expect_near(result.frenet.column(1), inwards, 1e-12);
        expect_near(result.frenet.column(2), {0, 0, 1}, 1e-12);
        expect_near(result.point, -5.0 * inwards, 1e-12);
    }
}

TEST_F(AxisFrames, GiveAStraightNoNormal) {
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {3, 4, 0}, 0, 5)});
    AxisPoint result;
    result.curvature = 1;
    ASSERT_EQ(QDB_GEO_GAXISX8(view_line(line.get()), Options(), 2, every_output, result), 0);
    EXPECT_EQ(result.curvature, 0);
    expect_near(result.frenet.column(0), {0.6, 0.8, 0}, 1e-15);
    EXPECT_EQ(result.frenet.column(1), Vec3{});
    EXPECT_EQ(result.frenet.column(2), Vec3{});
}

TEST_F(AxisFrames, RefuseATangentTooShortForAFrenetFrame) {
    // A straight whose tangent was stored as zero: the point is written, the Frenet frame is not.
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {10, 0, 0}, 0, 10)});
    line->geo[0].t0 = {};
    AxisPoint result;
    result.curvature = 3;
    EXPECT_EQ(QDB_GEO_GAXISX8(view_line(line.get()), Options(), 4, every_output, result), 128);
    EXPECT_EQ(result.point, (Vec3{4, 0, 0}));
    EXPECT_EQ(result.curvature, 3);
    EXPECT_EQ(QDB_GEO_GAXISX8(view_line(line.get()), Options(), 4, {.length = true}, result), 0);

    AxisPointf narrow;
    narrow.curvature = 3;
    narrow.frenet.column(0) = {9, 9, 9};
    EXPECT_EQ(QDB_GEO_GAXISX2(line.get(), Options(), 4, every_output, narrow), 128);
    EXPECT_EQ(narrow.point, (Vec3f{4, 0, 0}));
    EXPECT_EQ(narrow.curvature, 0);
    EXPECT_EQ(narrow.frenet.column(0), (Vec3f{9, 9, 9}));
}

TEST_F(AxisFrames, RefuseALineOfNoLengthAFrenetFrame) {
    // A straight from a point to itself: its domain has no length, so no share of it can tell a tangent too
    // short; the zero tangent gave zero axes and curvature as though found.
    LineSegment point_segment;
    point_segment.type = 1;
    point_segment.s0 = point_segment.s1 = 2;
    point_segment.p0 = point_segment.p1 = {1, 2, 3};
    const LineHandle line = line_of(line_type::straight, {point_segment});
    AxisPoint result;
    result.curvature = 3;
    EXPECT_EQ(QDB_GEO_GAXISX8(view_line(line.get()), Options(), 2, every_output, result), 128);
    EXPECT_EQ(result.point, (Vec3{1, 2, 3}));
    EXPECT_EQ(result.curvature, 3);
    AxisPointf narrow;
    EXPECT_EQ(QDB_GEO_GAXISX2(line.get(), Options(), 2, every_output, narrow), 128);
}

/// A NURBS line of `type` and `degree` with the control values `cpt` (3 rows a point, 4 for a rational line) on
/// the stored `knots`, its domain theirs.
LineHandle nurbs_item(int type, int degree, std::vector<double> cpt, std::vector<double> knots) {
    LineHandle line = line_of(type, {});
    line->degree = degree;
    line->cpt_rows = type == line_type::nurbs ? 3 : 4;
    line->nseg = static_cast<int>(cpt.size()) / line->cpt_rows;
    line->cpt = std::move(cpt);
    line->smin = knots.front();
    line->smax = knots.back();
    line->knot = std::move(knots);
    return line;
}

/// A NURBS line of degree 2 through `points`, its knots 0, 0, `end`, `end`.
LineHandle nurbs_line(const std::array<Vec3, 3>& points, double end) {
    LineHandle line = line_of(line_type::nurbs, {});
    line->degree = 2;
    line->nseg = 3;
    line->cpt_rows = 3;
    line->cpt.clear();
    for (const Vec3& point : points) {
        line->cpt.insert(line->cpt.end(), {point.x, point.y, point.z});
    }
    line->knot = {0, 0, end, end};
    line->smin = 0;
    line->smax = end;
    return line;
}

TEST_F(AxisFrames, TellATangentTooShortByTheLinesOwnSpeed) {
    // Lines whose stations are their length run at 1 however long: a share of a station range of more than
    // 1e8 took their tangents for too short to turn. A circle of radius 2e7 turns by 5e-8 all along.
    AxisPoint result;
    const double sweep = 1.8 * std::numbers::pi;
    const LineHandle circle = line_of(line_type::arcs, {arc(2e7, 0, sweep, 0)});
    for (const double station : {0.0, 1e8, 2e7 * sweep}) {
        SCOPED_TRACE(station);
        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(circle.get()), Options(), station, every_output, result), 0);
        EXPECT_NEAR(result.curvature, 5e-8, 1e-20);
        expect_near(result.frenet.column(1), -result.point / 2e7, 1e-9);
    }
    const LineHandle straight_line = line_of(line_type::straight, {straight({0, 0, 0}, {3e8, 4e8, 0}, 0, 5e8)});
    ASSERT_EQ(QDB_GEO_GAXISX8(view_line(straight_line.get()), Options(), 2e8, every_output, result), 0);
    expect_near(result.frenet.column(0), {0.6, 0.8, 0}, 1e-15);

    // A parabola and the same drawn 1e8 times as large, knots and all: the large one heads the same way.
    const LineHandle parabola = nurbs_line({Vec3{0, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 0, 0}}, 2);
    const LineHandle large = nurbs_line({Vec3{0, 0, 0}, Vec3{1e8, 1e8, 0}, Vec3{2e8, 0, 0}}, 2e8);
    for (const double t : {0.0, 0.3, 1.0}) {
        SCOPED_TRACE(t);
        AxisPoint small_point;
        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(parabola.get()), Options(), 2 * t, every_output, small_point), 0);
        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(large.get()), Options(), 2e8 * t, every_output, result), 0);
        expect_near(result.frenet.column(0), small_point.frenet.column(0), 1e-15);
    }

    // Out along x and back to 1e-12 short of where it began: it stands nearly still halfway, drawn small or
    // large, and has no direction to turn there.
    for (const double scale : {1.0, 1e8}) {
        SCOPED_TRACE(scale);
        const LineHandle back = nurbs_line({Vec3{0, 0, 0}, Vec3{scale, 0, 0}, Vec3{1e-12 * scale, 0, 0}}, scale);
        EXPECT_EQ(QDB_GEO_GAXISX8(view_line(back.get()), Options(), scale / 2, every_output, result), 128);
        EXPECT_EQ(QDB_GEO_GAXISX8(view_line(back.get()), Options(), scale / 4, every_output, result), 0);
    }
    // A line whose points all lie within 1e-12 of one another stands all but still everywhere.
    const LineHandle dot = nurbs_line({Vec3{0, 0, 0}, Vec3{1e-12, 0, 0}, Vec3{1e-12, 1e-12, 0}}, 1);
    EXPECT_EQ(QDB_GEO_GAXISX8(view_line(dot.get()), Options(), 0.5, every_output, result), 128);
}

/// A rational NURBS of degree 2 of `radius` about the origin in the XY plane through the corners of the square
/// about the circle, on `knots`, from (radius, 0, 0) on; the weights w of its points are 1 and sqrt(1/2) by turns,
/// times `pace` to the power of the point's index (which runs along the same circle at another pace).
LineHandle rational_circle(double radius, std::vector<double> knots, double pace = 1) {
    const std::array<Vec3, 5> corners{Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 1, 0}, Vec3{-1, 1, 0}, Vec3{-1, 0, 0}};
    const int points = static_cast<int>(knots.size()) - 1;
    LineHandle line = line_of(line_type::rational_nurbs, {});
    line->degree = 2;
    line->nseg = points;
    line->cpt_rows = 4;
    line->cpt.clear();
    for (int i = 0; i < points; ++i) {
        const double w = (i % 2 == 0 ? 1 : std::numbers::sqrt2 / 2) * std::pow(pace, i);
        const Vec3 at = radius * corners.at(i);
        line->cpt.insert(line->cpt.end(), {at.x * w, at.y * w, 0, w});
    }
    line->smin = knots.front();
    line->smax = knots.back();
    line->knot = std::move(knots);
    return line;
}

TEST_F(AxisFrames, GiveTheCurvatureOfArcsOfLargeRadiusHoweverTheyAreDrawn) {
    // An arc of radius 1e8 (100 km in millimetres) turns its unit tangent by 1e-8 per unit: by a fixed bound on
    // |r' x r''| it was answered straight, though it turns by a radian every 100 km.
    AxisPoint result;
    for (const double radius : {1e8, 3e9, 1e12}) {
        SCOPED_TRACE(radius);
        const LineHandle circle = line_of(line_type::arcs, {arc(radius, 0.1, 0.1 + 2e5 / radius, 0)});
        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(circle.get()), Options(), 1e5, every_output, result), 0);
        EXPECT_NEAR(result.curvature * radius, 1, 1e-9);
        expect_near(result.frenet.column(2), {0, 0, 1}, 1e-9);

        // A clothoid's end, where it reaches the radius, and its middle at half the curvature.
        const double length = 1e-3 * radius;
        const double y = length * length / (6 * radius);
        const LineHandle spiral = line_of(line_type::arcs, {clothoid(radius, length, {length, y, 0})});
        for (const double share : {0.5, 1.0}) {
            ASSERT_EQ(QDB_GEO_GAXISX8(view_line(spiral.get()), Options(), share * length, every_output, result), 0);
            EXPECT_NEAR(result.curvature * radius, share, 1e-6);
        }

        // Rational NURBS quarters of the circle on domains slower and faster than their length, one running
        // at a pace that changes a hundredfold, and a half circle of two quarters on uneven knots.
        for (const double end : {1e-3, 1.0, radius, 1e3 * radius}) {
            SCOPED_TRACE(end);
            const LineHandle pieces[] = {rational_circle(radius, {0, 0, end, end}),
                                         rational_circle(radius, {0, 0, end, end}, 10),
                                         rational_circle(radius, {0, 0, 0.1 * end, 0.1 * end, end, end})};
            for (const LineHandle& piece : pieces) {
                for (const double share : {0.0, 0.05, 0.3, 1.0}) {
                    ASSERT_EQ(
                        QDB_GEO_GAXISX8(view_line(piece.get()), Options(), share * end, every_output, result), 0);
                    EXPECT_NEAR(result.curvature * radius, 1, 1e-9);
                    expect_near(result.frenet.column(1), -result.point / radius, 1e-9);
                }
            }
        }
    }

    // Straights stay straight: a long one of lengths, and NURBS lines along a line far from the origin running
    // at an uneven pace, short and long, one of them all but standing still at its start, where the rounding of
    // its points off their line turns it most for its speed.
    const LineHandle long_straight = line_of(line_type::straight, {straight({1e9, 2e9, 0}, {4e12, 3e12, 0}, 0, 5e12)});
    ASSERT_EQ(QDB_GEO_GAXISX8(view_line(long_straight.get()), Options(), 3e12, every_output, result), 0);
    EXPECT_EQ(result.curvature, 0);
    EXPECT_EQ(result.frenet.column(1), Vec3{});
    for (const double size : {1.0, 1e3, 1e6, 1e10}) {
        for (const double first_share : {0.1, 1e-3, 1e-6}) {
            SCOPED_TRACE(testing::Message() << size << " long, first point at " << first_share);
            const Vec3 start{1e6, -2e6, 3e6};
            const Vec3 heading = Vec3{2, -1, 2} / 3.0;
            const LineHandle uneven =
                nurbs_line({start, start + first_share * size * heading, start + size * heading}, 7 * size);
            for (const double share : {0.0, 1e-7, 0.1, 0.5, 0.9}) {
                ASSERT_EQ(
                    QDB_GEO_GAXISX8(view_line(uneven.get()), Options(), share * 7 * size, every_output, result), 0);
                EXPECT_LT(result.curvature * size, 1e-8);
            }
        }
    }
}

TEST_F(AxisFrames, KeepAStraightFarFromTheOriginStraightWhateverItsLengthOrPace) {
    // NURBS lines whose points lie exactly on one straight, 1e8 to 1e11 from the origin: the rounding of the
    // evaluation there, not the line, turned them by more than 1e-8 rad over their length.
    AxisPoint result;
    const Vec3 heading{2, -1, 2};
    for (const double from : {1e8, 5e9, 1e11}) {
        for (const double size : {3.0, 30.0, 300.0, 3e3, 3e5}) {
            for (const double first_share : {0.5, 1.0 / 1024}) {
                for (const double pace : {1.0, 10.0}) {
                    SCOPED_TRACE(testing::Message() << size << " long from " << from << ", first point at "
                                                    << first_share << ", pace " << pace);
                    const Vec3 start{from, -0.75 * from, 0.25 * from};
                    const Vec3 middle = start + first_share * size / 3 * heading;
                    const Vec3 end = start + size / 3 * heading;
                    ASSERT_EQ(cross(middle - start, end - start), Vec3{});
                    const LineHandle plain = nurbs_line({start, middle, end}, size);
                    LineHandle line = line_of(line_type::rational_nurbs, {});
                    line->degree = 2;
                    line->nseg = 3;
                    line->cpt_rows = 4;
                    line->cpt.clear();
                    double weight = 1;
                    for (const Vec3& point : {start, middle, end}) {
                        line->cpt.insert(line->cpt.end(),
                                         {point.x * weight, point.y * weight, point.z * weight, weight});
                        weight *= pace;
                    }
                    line->knot = {0, 0, size, size};
                    line->smin = 0;
                    line->smax = size;
                    for (const LineHandle* drawn : std::array<const LineHandle*, 2>{&plain, &line}) {
                        for (const double share : {0.0, 1e-7, 1e-3, 0.1, 0.5, 1.0}) {
                            ASSERT_EQ(QDB_GEO_GAXISX8(view_line(drawn->get()), Options(), share * size, every_output,
                                                      result),
                                      0);
                            EXPECT_EQ(result.curvature, 0) << share;
                            EXPECT_EQ(result.frenet.column(1), Vec3{}) << share;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(AxisFrames, KeepAStraightOfAnyDegreeStraight) {
    // Points exactly on one straight: the rounding of the derivatives grows with the degree, and a cubic to a
    // quintic was answered a curvature of noise, turning a line 3 long 1e6 from the origin by 3e-6 rad, and one
    // 3e-3 long 7e10 out by several.
    AxisPoint result;
    const Vec3 heading{2, -1, 2};
    for (const double from : {1024.0, 1048576.0, 0x1p33, 0x1p36}) {
        for (const double unit : {0x1p-10, 1.0, 1024.0}) {
            for (const int degree : {3, 4, 5}) {
                SCOPED_TRACE(testing::Message() << "degree " << degree << ", " << 3 * unit << " long from " << from);
                const Vec3 start{from, -0.75 * from, 0.25 * from};
                std::vector<double> cpt;
                // Uneven shares of 64ths, so that every point lies exactly on the straight.
                for (const int share : std::array{0, 1, 9, 30, 41, 64}) {
                    if (share == 64 || static_cast<int>(cpt.size()) < 3 * degree) {
                        const Vec3 point = start + (share / 64.0 * unit) * heading;
                        cpt.insert(cpt.end(), {point.x, point.y, point.z});
                    }
                }
                const double size = 3 * unit;
                std::vector<double> knots(static_cast<std::size_t>(degree), 0);
                knots.insert(knots.end(), static_cast<std::size_t>(degree), size);
                const LineHandle line = nurbs_item(line_type::nurbs, degree, std::move(cpt), std::move(knots));
                for (const double share : {1e-7, 0.1, 0.5, 0.999}) {
                    ASSERT_EQ(QDB_GEO_GAXISX8(view_line(line.get()), Options(), share * size, every_output, result), 0);
                    EXPECT_EQ(result.curvature, 0) << share;
                }
            }
        }
    }
}

TEST_F(AxisFrames, KeepAStraightOfEveryDegreeStraightFarOutWhereAnArcKeepsItsCurvature) {
    // Points exactly on one straight, spaced in 1024ths on uneven knots, weighted by powers of two or not: the
    // sums that make the derivatives round to several times what the points' own rounding gives, and straights
    // of degrees 2 to 9 were answered a curvature of noise, some 1e-8 rad over 4e-3 from 1024 out, 1e-5 over 1.5
    // from 1e9 and 1e-2 from 1e12.
    AxisPoint result;
    const Vec3 heading{4, 2, 1};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> share(1, 1023);
    for (const double from : {1024.0, 0x1p20, 0x1p30, 1e12}) {
        for (const double unit : {0x1p-10, 1.0, 1024.0}) {
            if (unit / 1024 < std::ldexp(1.0, std::ilogb(from) - 50)) {
                continue;  // the steps would not lie on the line there
            }
            for (int degree = 1; degree <= 9; ++degree) {
                for (const bool weighted : {false, true}) {
                    const int spans = degree % 3 + 1;
                    const int count = degree + spans;
                    std::vector<int> shares(static_cast<std::size_t>(count));
                    std::generate(shares.begin(), shares.end(), [&] { return share(random); });
                    std::sort(shares.begin(), shares.end());
                    LineHandle line = line_of(weighted ? line_type::rational_nurbs : line_type::nurbs, {});
                    line->degree = degree;
                    line->nseg = count;
                    line->cpt_rows = weighted ? 4 : 3;
                    line->cpt.clear();
                    for (int k = 0; k < count; ++k) {
                        const Vec3 point = Vec3{from, from, from} + (shares[k] / 1024.0 * unit) * heading;
                        const double weight = weighted ? std::ldexp(1.0, k % 5 - 2) : 1;
                        line->cpt.insert(line->cpt.end(), {point.x * weight, point.y * weight, point.z * weight});
                        if (weighted) {
                            line->cpt.push_back(weight);
                        }
                    }
                    const double size = 4.5 * unit * (shares.back() - shares.front()) / 1024;
                    line->knot.assign(static_cast<std::size_t>(degree), 0);
                    for (int k = 1; k < spans; ++k) {
                        line->knot.push_back(size * k * k / (spans * spans));
                    }
                    line->knot.insert(line->knot.end(), static_cast<std::size_t>(degree), size);
                    line->smin = 0;
                    line->smax = size;
                    for (int station = 1; station < 21; ++station) {
                        SCOPED_TRACE(testing::Message() << "degree " << degree << (weighted ? " weighted, " : ", ")
                                                        << size << " long from " << from << " at " << station);
                        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(line.get()), Options(), station / 21.0 * size,
                                                  every_output, result),
                                  0);
                        EXPECT_EQ(result.curvature, 0);
                    }
                }
            }
        }
    }

    // An arc of radius 1e8, a rational quarter circle moved as far out, keeps its curvature within the
    // rounding of its points there.
    for (const double from : {0.0, 1e9, 1e12}) {
        SCOPED_TRACE(from);
        LineHandle circle = rational_circle(1e8, {0, 0, 1, 1});
        const Vec3 centre{from, 0.5 * from, 0.25 * from};
        for (int column = 0; column < circle->cpt_columns(); ++column) {
            const double weight = circle->cpt_at(3, column);
            for (int row = 0; row < 3; ++row) {
                circle->cpt_at(row, column) += weight * centre[row];
            }
        }
        for (const double at : {0.0, 0.3, 0.5, 1.0}) {
            ASSERT_EQ(QDB_GEO_GAXISX8(view_line(circle.get()), Options(), at, every_output, result), 0);
            EXPECT_NEAR(result.curvature * 1e8, 1, 1e-6) << at;
        }
    }
}

TEST_F(AxisFrames, GiveAGentlyCurvedLineFarOutTheCurvatureItHasAtTheOrigin) {
    // One span of degree 2 to 9 bulging by a hundred units in the last place of its coordinates or more, moved out
    // exactly: its curvature is the same wherever it lies. The evaluator's sums of products of the large
    // coordinates made its derivatives carry several times their points' rounding: the curvature came out up
    // to 20 % wrong, and lines of degree 6 and more bulging by a hundred units were answered straight.
    AxisPoint result;
    AxisPoint near_origin;
    for (int degree = 2; degree <= 9; ++degree) {
        for (const bool weighted : {false, true}) {
            for (const double bulge : {64.0, 1024.0}) {
                const auto line_at = [&](double from) {
                    LineHandle line = line_of(weighted ? line_type::rational_nurbs : line_type::nurbs, {});
                    line->degree = degree;
                    line->nseg = degree + 1;
                    line->cpt_rows = weighted ? 4 : 3;
                    line->cpt.clear();
                    for (int i = 0; i <= degree; ++i) {
                        // Every coordinate a multiple of 2^-12, exact also at 2^40 from the origin.
                        const Vec3 point = Vec3{from, from / 2, from / 4} +
                                           Vec3{i * 0x1p-3, i * (degree - i) * bulge * 0x1p-12, i * 0x1p-4};
                        const double weight = weighted ? std::ldexp(1.0, i % 3 - 1) : 1;
                        line->cpt.insert(line->cpt.end(), {point.x * weight, point.y * weight, point.z * weight});
                        if (weighted) {
                            line->cpt.push_back(weight);
                        }
                    }
                    line->knot.assign(static_cast<std::size_t>(degree), 0);
                    line->knot.insert(line->knot.end(), static_cast<std::size_t>(degree), 1);
                    line->smin = 0;
                    line->smax = 1;
                    return line;
                };
                const LineHandle origin_line = line_at(0);
                for (const double from : {0x1p20, 0x1p30, 0x1p40}) {
                    const LineHandle far_line = line_at(from);
                    for (const double station : {0.1, 0.5, 0.9}) {
                        SCOPED_TRACE(testing::Message()
                                     << "degree " << degree << (weighted ? " weighted" : "") << ", bulge " << bulge
                                     << " from " << from << " at " << station);
                        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(origin_line.get()), Options(), station, every_output,
                                                  near_origin),
                                  0);
                        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(far_line.get()), Options(), station, every_output, result),
                                  0);
                        ASSERT_GT(near_origin.curvature, 0);
                        EXPECT_NEAR(result.curvature / near_origin.curvature, 1, 1e-9);
                        expect_near(result.frenet.column(1), near_origin.frenet.column(1), 1e-9);
                    }
                }
            }
        }
    }
}

TEST_F(AxisFrames, GiveTheCurvatureOfALineRunningSlowlyOverALongDomain) {
    // A NURBS line running far slower than 1 on the whole: its tangents were taken for standing still, replaced
    // by the mean of two a tenth of the domain away (the quarter circle answered 0.92 to 1.08 of its curvature
    // on a domain of 1e6), or refused at every station from a domain of 1e12 on.
    AxisPoint result;
    for (const double domain : {1e3, 1e6, 1e12, 1e15}) {
        SCOPED_TRACE(domain);
        const double w = std::numbers::sqrt2 / 2;
        const LineHandle circle = nurbs_item(line_type::rational_nurbs, 2,
                                             {10, 0, 0, 1, 10 * w, 10 * w, 0, w, 0, 10, 0, 1}, {0, 0, domain, domain});
        for (const double share : {0.0, 1.0 / 3, 1.0}) {
            SCOPED_TRACE(share);
            ASSERT_EQ(QDB_GEO_GAXISX8(view_line(circle.get()), Options(), share * domain, every_output, result), 0);
            EXPECT_NEAR(result.curvature, 0.1, 1e-12);
            expect_near(result.frenet.column(0), Vec3{-result.point.y, result.point.x, 0} / 10.0, 1e-12);
            expect_near(result.frenet.column(1), -result.point / 10.0, 1e-12);
        }
        const LineHandle straight_line = nurbs_line({Vec3{0, 0, 0}, Vec3{300, 400, 0}, Vec3{600, 800, 0}}, domain);
        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(straight_line.get()), Options(), domain / 7, every_output, result), 0);
        EXPECT_EQ(result.curvature, 0);
        expect_near(result.frenet.column(0), {0.6, 0.8, 0}, 1e-15);
        // Points all but one stand still, however long the domain they are drawn over.
        const LineHandle still = nurbs_line({Vec3{5, 0, 0}, Vec3{5, 1e-10, 0}, Vec3{5 + 1e-10, 0, 0}}, domain);
        EXPECT_EQ(QDB_GEO_GAXISX8(view_line(still.get()), Options(), domain / 7, every_output, result), 128);
    }
}

TEST_F(AxisFrames, GiveTheCurvatureOfASmallNurbsArcWhateverItsDomain) {
    // A line shorter than 1 was held to the fixed bound alone: a quarter circle of radius 0.49 drawn over a
    // domain of 1000 answered straight, one of radius 0.51 its curvature.
    AxisPoint result;
    for (const double domain : {1.0, 1e3, 1e5}) {
        for (const double r : {0.01, 0.1, 0.49, 0.51}) {
            SCOPED_TRACE(testing::Message() << "domain " << domain << ", radius " << r);
            const double w = std::numbers::sqrt2 / 2;
            const LineHandle circle = nurbs_item(line_type::rational_nurbs, 2,
                                                 {r, 0, 0, 1, r * w, r * w, 0, w, 0, r, 0, 1}, {0, 0, domain, domain});
            ASSERT_EQ(QDB_GEO_GAXISX8(view_line(circle.get()), Options(), 0.3 * domain, every_output, result), 0);
            EXPECT_NEAR(result.curvature * r, 1, 1e-12);
            expect_near(result.frenet.column(1), -result.point / r, 1e-12);
            expect_near(result.frenet.column(2), {0, 0, 1}, 1e-12);
        }
        // A short straight stays one, also where its points lie far from the origin.
        for (const Vec3& start : {Vec3{}, Vec3{1e3, 1e3, 0}}) {
            const Vec3 step{3e-6, 4e-6, 0};
            const LineHandle line = nurbs_line({start, start + step, start + 2.0 * step}, domain);
            ASSERT_EQ(QDB_GEO_GAXISX8(view_line(line.get()), Options(), domain / 7, every_output, result), 0);
            EXPECT_EQ(result.curvature, 0);
            EXPECT_EQ(result.frenet.column(1), Vec3{});
        }
    }
}

TEST_F(AxisFrames, GiveTheTangentAndCurvatureOfANurbsLineShorterThanTheLengthTolerance) {
    // A line some 1e-4 long or less over a domain of 1 or more was held to stand still everywhere: its tangents
    // were replaced by the mean of those a tenth of the domain away, and a quarter circle of radius 1e-5
    // answered 0.92 / R, its normal 0.07 off. Only a line whose points all but coincide stands still so.
    AxisPoint result;
    const double w = std::numbers::sqrt2 / 2;
    for (const double domain : {1.0, 1e3}) {
        for (const double r : {1e-7, 1e-5, 5e-5}) {
            const LineHandle circle = nurbs_item(line_type::rational_nurbs, 2,
                                                 {r, 0, 0, 1, r * w, r * w, 0, w, 0, r, 0, 1}, {0, 0, domain, domain});
            for (const double share : {0.0, 0.3, 1.0}) {
                SCOPED_TRACE(testing::Message() << "domain " << domain << ", radius " << r << ", share " << share);
                ASSERT_EQ(QDB_GEO_GAXISX8(view_line(circle.get()), Options(), share * domain, every_output, result), 0);
                EXPECT_NEAR(result.curvature * r, 1, 1e-12);
                expect_near(result.frenet.column(0), Vec3{-result.point.y, result.point.x, 0} / r, 1e-12);
                expect_near(result.frenet.column(1), -result.point / r, 1e-12);
            }
        }
        // The parabola (0, 0), (L, 0), (2 L, L): curvature |r' x r''| / |r'|³ of its Bezier form.
        const double size = 1e-5;
        const LineHandle parabola = nurbs_line({Vec3{}, Vec3{size, 0, 0}, Vec3{2 * size, size, 0}}, domain);
        for (const double t : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << "parabola, domain " << domain << ", t " << t);
            const Vec3 first = 2 * size * Vec3{1, t, 0};
            const double curvature = 2 * size * length(cross(first, {0, 1, 0})) / std::pow(length(first), 3);
            ASSERT_EQ(QDB_GEO_GAXISX8(view_line(parabola.get()), Options(), t * domain, every_output, result), 0);
            EXPECT_NEAR(result.curvature / curvature, 1, 1e-12);
            expect_near(result.frenet.column(0), first / length(first), 1e-12);
        }
    }
}

TEST_F(AxisFrames, GiveTheFrameOfALongNurbsLineThroughAKeptViewInTimeIndependentOfItsPoints) {
    // Every call walked the line's whole control polygon for its speed and its rounding: a hundred times the
    // points took about a hundred times as long a call.
    auto seconds_per_call = [](int points) {
        std::mt19937 random(3);
        std::uniform_real_distribution<double> across(-5, 5);
        std::vector<double> cpt;
        for (int i = 0; i < points; ++i) {
            cpt.insert(cpt.end(), {double(i), across(random), 0});
        }
        std::vector<double> knots(3, 0);
        for (int k = 1; k < points - 3; ++k) {
            knots.push_back(k);
        }
        knots.insert(knots.end(), 3, points - 3);
        const LineHandle line = nurbs_item(line_type::nurbs, 3, std::move(cpt), std::move(knots));
        const LineView kept = view_line(line.get());
        constexpr int calls = 4000;
        double least = std::numeric_limits<double>::infinity();
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < calls; ++k) {
                AxisPoint result;
                EXPECT_EQ(QDB_GEO_GAXISX8(kept, Options(), line->smax * (k + 0.5) / calls, every_output, result), 0);
            }
            least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return least / calls;
    };
    const double ratio = seconds_per_call(20000) / seconds_per_call(200);
    EXPECT_LT(ratio, 10) << "a walk of the points each call would be 100";
}

TEST_F(AxisFrames, GiveThroughAKeptViewWhatEachCallOnTheItemGives) {
    // Segments of other lengths, and stations visited out of order, so that running lengths kept from one call
    // would show in the next.
    const LineHandle line =
        line_of(line_type::straight, {straight({0, 0, 0}, {3, 4, 0}, 0, 5), straight({3, 4, 0}, {3, 4, 2}, 5, 7),
                                      straight({3, 4, 2}, {9, 12, 2}, 7, 17)});
    const LineView kept = view_line(line.get());
    for (const float station : {12.5f, 1.0f, 6.0f, 16.0f, 5.0f, 0.0f, 17.0f}) {
        SCOPED_TRACE(station);
        AxisPointf through_kept, through_item;
        ASSERT_EQ(QDB_GEO_GAXISX2(kept, Options(), station, every_output, through_kept), 0);
        ASSERT_EQ(QDB_GEO_GAXISX2(line.get(), Options(), station, every_output, through_item), 0);
        EXPECT_EQ(through_kept.point, through_item.point);
        EXPECT_EQ(through_kept.length, through_item.length);
        EXPECT_EQ(through_kept.frame.column(0), through_item.frame.column(0));
        EXPECT_EQ(through_kept.frame.column(1), through_item.frame.column(1));
    }
}

TEST_F(AxisFrames, TraceTheLengthAndCurvatureWhereComputed) {
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {10, 0, 0}, 0, 10)});
    geometry_store().debug = debug_bit::evaluators;
    AxisPointf narrow;
    QDB_GEO_GAXISX2(line.get(), Options(), 4, {}, narrow);
    AxisPoint wide;
    QDB_GEO_GAXISX8(view_line(line.get()), Options(), 4, {}, wide);
    std::vector<std::string> axis_lines;
    for (const std::string& text : process_.lines()) {
        if (text.starts_with("QDB_GEO_GAXISX")) {
            axis_lines.push_back(text);
        }
    }
    ASSERT_EQ(axis_lines.size(), 2u);
    EXPECT_EQ(axis_lines[0],
              "QDB_GEO_GAXISX  : GLN= 1000001 TYP=  0 MODE=  0 S=     4.000 XYZ=     4.000     0.000     0.000"
              " AL=     4.000 CUR=     0.00000 IER=    0");
    EXPECT_EQ(axis_lines[1].find("AL="), std::string::npos);
    EXPECT_EQ(axis_lines[1].find("CUR="), std::string::npos);
}

TEST_F(AxisFrames, LiftSecondaryAxesByTheirEccentricitiesInTheLineFrame) {
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {10, 0, 0}, 0, 10)});
    SecondaryAxis lifted;
    lifted.id = 1;
    lifted.dz = 0.5;
    SecondaryAxis varying;
    varying.id = 3;
    varying.dy = 7;  // replaced by the variable
    varying.var1_first = varying.var1_last = 1;
    AxisVariableEntry offset;
    offset.coef = {1, 0.5, 0, 0};  // 1 + (s - 2) / 2 from station 2
    offset.vs0 = 2;
    line->var = {offset};
    line->sec = {lifted, varying};
    for (const double station : {0.0, 6.0}) {
        LinePoint result;
        ASSERT_EQ(QDB_GEO_GAXIS6(line.get(), 1, Options(), station, {.tangent = true}, result), 0);
        EXPECT_EQ(result.point, (Vec3{station, 0, 0.5}));
        EXPECT_EQ(result.tangent, (Vec3{1, 0, 0}));
        ASSERT_EQ(QDB_GEO_GAXIS6(line.get(), 3, Options(), station, {}, result), 0);
        expect_near(result.point, {station, 1 + std::max(station - 2, 0.0) / 2, 0}, 1e-15);
    }

    // A frame of the caller's; a number the line has no axis for changes nothing.
    Frame frame = Frame::identity();
    LinePoint point;
    point.point = {1, 2, 3};
    point.tangent = {0, 0, 1};
    lifted.dy = 2;
    lifted.dz = 0;
    line->sec = {lifted};
    ASSERT_EQ(QDB_GEO_EVAL_SECONDARY8(view_line(line.get()), 1, 0, point, &frame), 0);
    EXPECT_EQ(point.point, (Vec3{1, 4, 3}));
    ASSERT_EQ(QDB_GEO_EVAL_SECONDARY8(view_line(line.get()), 5, 0, point, &frame), 0);
    EXPECT_EQ(point.point, (Vec3{1, 4, 3}));
    Vec3f narrow_point{1, 2, 3};
    Vec3f narrow_tangent{1, 0, 0};
    ASSERT_EQ(QDB_GEO_EVAL_SECONDARY1(view_line(line.get()), 1, 0, narrow_point, narrow_tangent, nullptr), 0);
    EXPECT_EQ(narrow_point, (Vec3f{1, 4, 3}));  // y = z x x = (0, 1, 0)
}

TEST_F(AxisFrames, GiveNoEccentricPointBeyondTheLargestNumber) {
    // A variable that grows beyond the largest number, or a point moved beyond the largest float, came out
    // infinite with answer 0.
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {1e10, 0, 0}, 0, 1e10)});
    SecondaryAxis growing;
    growing.id = 1;
    growing.var1_first = growing.var1_last = 1;
    AxisVariableEntry cubic;
    cubic.coef = {0, 0, 0, 1e280};
    line->var = {cubic};
    SecondaryAxis far;
    far.id = 2;
    far.dy = std::numeric_limits<float>::max();
    line->sec = {growing, far};
    LinePoint point;
    EXPECT_EQ(QDB_GEO_GAXIS6(line.get(), 1, Options(), 1e-3, {}, point), 0);
    EXPECT_NEAR(point.point.y, 1e271, 1e257);
    EXPECT_EQ(QDB_GEO_GAXIS6(line.get(), 1, Options(), 1e10, {}, point), eval_code::failed);
    EXPECT_EQ(point.point, Vec3{});

    const Vec3f start{1, 3e38f, 3};
    const Vec3f along{1, 0, 0};
    Vec3f narrow_point = start;
    Vec3f narrow_tangent = along;
    EXPECT_EQ(QDB_GEO_EVAL_SECONDARY1(view_line(line.get()), 2, 0, narrow_point, narrow_tangent, nullptr),
              eval_code::failed);
    EXPECT_EQ(narrow_point, start);
    EXPECT_EQ(narrow_tangent, along);
}

TEST_F(AxisFrames, GiveNoEccentricPointWhereTheVariableHasNoValue) {
    // A segment whose start is not a number was taken as reached: the axis came out 7 off where the segment
    // from 0 puts it 1.5 off, with answer 0; a formula that fails put the axis on the line, with answer 0.
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {20, 0, 0}, 0, 20)});
    AxisVariableEntry from_zero;
    from_zero.coef = {1, 0.1, 0, 0};
    AxisVariableEntry damaged;
    damaged.vs0 = std::numeric_limits<double>::quiet_NaN();
    damaged.coef = {7, 0, 0, 0};
    AxisVariableEntry failing;
    failing.vkind = 5;  // a formula
    const q::Record unfinished = q::packed_text("1+", 40);
    std::copy(unfinished.begin(), unfinished.end(), failing.formula.begin());
    line->var = {from_zero, damaged, failing};
    SecondaryAxis by_damaged;
    by_damaged.id = 1;
    by_damaged.var1_first = 1;
    by_damaged.var1_last = 2;
    SecondaryAxis by_formula;
    by_formula.id = 2;
    by_formula.dy = 4;  // replaced by the variable
    by_formula.var1_first = by_formula.var1_last = 3;
    line->sec = {by_damaged, by_formula};
    for (const int secondary : {1, 2}) {
        SCOPED_TRACE(secondary);
        LinePoint point;
        EXPECT_EQ(QDB_GEO_GAXIS6(line.get(), secondary, Options(), 5, {}, point), eval_code::failed);
    }
}

TEST_F(AxisFrames, FollowReplacingLinesExtendedBeyondTheirEnds) {
    const LineHandle replacing = line_of(line_type::straight, {straight({0, 1, 0}, {5, 1, 0}, 0, 5)}, 1000002);
    keep(replacing);
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {10, 0, 0}, 0, 10)});
    SecondaryAxis replaced;
    replaced.id = 1;
    replaced.ref_nr = 1000002;
    SecondaryAxis unknown = replaced;
    unknown.id = 2;
    unknown.ref_nr = 1000099;
    unknown.dy = 3;
    line->sec = {replaced, unknown};
    LinePoint result;
    ASSERT_EQ(QDB_GEO_GAXIS6(line.get(), 1, Options(), 8, {.tangent = true}, result), 0);
    EXPECT_EQ(result.point, (Vec3{8, 1, 0}));
    ASSERT_EQ(QDB_GEO_GAXIS6(line.get(), 2, Options(), 8, {}, result), 0);
    EXPECT_EQ(result.point, (Vec3{8, 3, 0}));  // no such line: the eccentricities apply
}

TEST_F(AxisFrames, RefuseReplacingLinesThatLeadBackToTheirAxis) {
    // Axis 1 of line A is replaced by line B, which follows axis 1 of A again.
    const LineHandle a = line_of(line_type::straight, {straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, 1000003);
    const LineHandle b = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000004);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*b, a));
    b->smax = 10;
    b->type = a->type;
    b->secondary = 1;
    keep(b);
    SecondaryAxis replaced;
    replaced.id = 1;
    replaced.ref_nr = 1000004;
    a->sec = {replaced};
    LinePoint result;
    result.point = {7, 7, 7};
    EXPECT_EQ(QDB_GEO_GAXIS6(a.get(), 1, Options(), 2, {}, result), 128);
    EXPECT_EQ(result.point, Vec3{});
    EXPECT_EQ(QDB_GEO_GAXIS8(view_line(b.get()), Options(), 2, {}, result), 128);
    EXPECT_EQ(QDB_GEO_EVAL_SECONDARY8(view_line(a.get()), 1, 2, result, nullptr), 128);
    ASSERT_EQ(QDB_GEO_GAXIS6(a.get(), 0, Options(), 2, {}, result), 0);
    EXPECT_EQ(result.point, (Vec3{2, 0, 0}));
}

}  // namespace
}  // namespace qvx::geo
