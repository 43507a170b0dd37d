// Coons patches, areas of rotation and swept areas over lines of the slot, and the derivatives of every area
// type against central differences.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "area_fixture.h"
#include "qvx/geo/evaluation/line_evaluation.h"

namespace qvx::geo {
namespace {

// Checks area evaluation against points and derivatives known by hand, from the line evaluator or
// from difference quotients. Helpers enter numbered lines into the slot, build areas that name
// those lines in their definition, and evaluate them through one function that checks the answer
// code. Because an area holds line numbers, exchanging a line under its number reshapes the areas
// built on it, and a number with no line makes the evaluation fail. Tests use both effects, and
// they update the parameter range stored in a Coons patch when an edge changes length.
constexpr double pi = std::numbers::pi;

class AreaTypes : public AreaTest {
  protected:
    /// The parallelogram Q1 (0, 0, 0), Q2 (4, 0, 0), Q3 (5, 3, 0), Q4 (1, 3, 0) as a Coons patch of `kind` over
    /// [0, 2] x [0, 1], its edges straight lines 11 to 14 (line 3 may be replaced).
    std::shared_ptr<Area> coons(int number, int kind) {
        const Vec3 q1{0, 0, 0}, q2{4, 0, 0}, q3{5, 3, 0}, q4{1, 3, 0};
        const std::array<std::pair<Vec3, Vec3>, 4> lines{{{q4, q1}, {q2, q3}, {q1, q2}, {q3, q4}}};
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (!slot().lines.find(11 + static_cast<int>(k))) {
                add_straight(11 + static_cast<int>(k), lines[k].first, lines[k].second);
            }
        }
        auto area = add_area(number, AreaType::coons_4, {0, 2, 0, 1}, 73);
        area->definition = {kind, 11, 12, 13, 14};
        auto& p = area->parameters;
        const auto set = [&p](std::size_t at, const Vec3& value) {
            p[at] = value.x;
            p[at + 1] = value.y;
            p[at + 2] = value.z;
        };
        for (std::size_t k = 0; k < 4; ++k) {
            p[10 + 3 * k] = 0;
            p[11 + 3 * k] = length(lines[k].second - lines[k].first);
        }
        // The patch's own range, u in [0, 2] and v in [0, 1], so s = u / 2 and t = v.
        p[21] = 0;
        p[22] = 2;
        p[23] = 0;
        p[24] = 1;
        set(25, q1);
        set(28, q2);
        set(31, q3);
        set(34, q4);
        // Derivatives by t, then by s, at (0, 0), (1, 0), (0, 1), (1, 1): those of the affine map.
        for (std::size_t k = 0; k < 4; ++k) {
            set(37 + 3 * k, q4 - q1);
            set(49 + 3 * k, q2 - q1);
        }
        return area;
    }

    /// The line `number` turned about the x axis: scaled form with divisor 2, or the polar form.
    std::shared_ptr<Area> rotation(int number, int line, bool polar, std::array<double, 4> domain) {
        auto area = add_area(number, AreaType::rotation, domain);
        area->definition[0] = line;
        area->parameters[11] = 1;
        area->parameters[12] = polar ? 1 : 0;
        // The scaled form turns by v / 2, so a full turn needs v to run from 0 to 4 pi.
        area->parameters[13] = polar ? 0 : 2;
        return area;
    }

    /// The profile `profile` swept along x, or along the path `path`.
    std::shared_ptr<Area> sweep(int number, int profile, int path, std::array<double, 4> domain) {
        auto area = add_area(number, AreaType::sweep, domain);
        area->definition[0] = profile;
        // Path number 0 means no path, and the profile then moves along x.
        area->definition[1] = path;
        area->parameters[9] = 1;
        area->parameters[10] = 1;
        return area;
    }

    // Uses EXPECT, since ASSERT cannot be used in a function that returns a value; after a wrong
    // code the caller still gets the result and goes on.
    static AreaPoint at(const Area& area, double u, double v, int expected_code = 0) {
        AreaPoint result;
        EXPECT_EQ(QDB_GEO_GAREA8(&area, Options(0), u, v, AreaRequest::all(), result), expected_code);
        return result;
    }
};

TEST_F(AreaTypes, CoonsPatchesOfStraightEdgesReproduceTheParallelogram) {
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const auto area = coons(kind, kind);
        for (const auto& [s, t] :
             {std::pair{0.0, 0.0}, std::pair{0.3, 0.8}, std::pair{1.0, 0.5}, std::pair{0.5, 1.0}}) {
            // For s = 0.3 and t = 0.8 this evaluates u = 0.6, v = 0.8 and expects 0.3 * (4, 0, 0)
            // + 0.8 * (1, 3, 0) = (2, 2.4, 0).
            const AreaPoint result = at(*area, 2 * s, t);
            expect_near(result.point, Vec3{0, 0, 0} + s * Vec3{4, 0, 0} + t * Vec3{1, 3, 0}, 1e-12);
            // The derivative by s is (4, 0, 0), and s = u / 2 halves it. The normal is not scaled
            // to length 1: (2, 0, 0) x (1, 3, 0) = (0, 0, 6).
            expect_near(result.du, Vec3{2, 0, 0}, 1e-12);
            expect_near(result.dv, Vec3{1, 3, 0}, 1e-12);
            expect_near(result.normal, {0, 0, 6}, 1e-12);
        }
    }
}

TEST_F(AreaTypes, BicubicCoonsPatchesFollowTheirBoundaryLines) {
    const auto area = coons(1, 2);
    // Edge t = 0 becomes a half circle from Q1 to Q2 bulging to y = -2.
    slot().leave(slot().lines, 13);
    add_arc(13, {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {0, 0, 1});
    area->parameters[17] = 2 * pi;
    for (const double s : {0.1, 0.5, 0.85}) {
        const double angle = pi + pi * s;  // counter-clockwise from (0, 0) through y = -2
        expect_near(at(*area, 2 * s, 0).point, {2 + 2 * std::cos(angle), 2 * std::sin(angle), 0}, 1e-9);
    }
    // The edge s = 0 keeps its straight line, which runs from Q4 down to Q1, so t = 0.4 lies at
    // 0.4 * (1, 3, 0).
    expect_near(at(*area, 0, 0.4).point, {0.4, 1.2, 0}, 1e-12);
}

TEST_F(AreaTypes, FailWithoutTheirLinesOrWithAnUnusablePatch) {
    const auto narrow = coons(1, 1);
    // Leaves the patch a u range of no width, by which u cannot be scaled to s.
    narrow->parameters[22] = narrow->parameters[21];
    const auto unknown_kind = coons(2, 3);
    const auto missing_edge = coons(3, 1);
    missing_edge->definition[1] = 99;
    const auto lost_generator = rotation(4, 98, false, {0, 1, 0, 1});
    add_straight(21, {0, 1, 0}, {0, 1, 5});
    const auto lost_path = sweep(5, 21, 97, {0, 1, 0, 1});
    const auto lost_profile = sweep(6, 96, 0, {0, 1, 0, 1});
    for (const auto& area : {narrow, unknown_kind, missing_edge, lost_generator, lost_path, lost_profile}) {
        SCOPED_TRACE(area->nr);
        AreaPoint result;
        // Marks the result beforehand to show that a failed evaluation leaves du as it was.
        result.du = {7, 7, 7};
        EXPECT_EQ(QDB_GEO_GAREA8(area.get(), Options(0), 0.5, 0.5, AreaRequest::all(), result), eval_code::failed);
        expect_near(result.du, {7, 7, 7}, 0);
    }
}

TEST_F(AreaTypes, TurnAGeneratingLineAboutTheFirstAxis) {
    add_straight(21, {0, 2, 0}, {10, 2, 0});
    const auto scaled = rotation(1, 21, false, {0, 10, 0, 4 * pi});
    expect_near(at(*scaled, 3, 0).point, {3, 2, 0}, 1e-12);
    const AreaPoint quarter = at(*scaled, 3, pi);  // v / p13 = pi / 2
    expect_near(quarter.point, {3, 0, 2}, 1e-12);
    EXPECT_NEAR(length(quarter.dv), 1, 1e-12);  // R / p13

    add_straight(22, {0, 0, 0}, {0, 5, 0});
    const auto disc = rotation(2, 22, true, {-5, 5, -5, 5});
    // The polar form takes u and v as plane coordinates: the station on the line is sqrt(1.5² +
    // 2²) = 2.5, and the angle is that of (1.5, -2).
    const AreaPoint inside = at(*disc, 1.5, -2);
    expect_near(inside.point, {0, 1.5, -2}, 1e-12);
    EXPECT_NEAR(inside.du.x, 0, 1e-12);
    EXPECT_NEAR(inside.dv.x, 0, 1e-12);
    EXPECT_NEAR(inside.normal.y, 0, 1e-12);
    EXPECT_NEAR(inside.normal.z, 0, 1e-12);
    // At the centre the radius is 0 and the angle undefined, yet the derivatives must still be the
    // two directions of the disc.
    const AreaPoint centre = at(*disc, 0, 0);
    expect_near(centre.point, {}, 1e-12);
    expect_near(centre.du, {0, 1, 0}, 1e-12);
    expect_near(centre.dv, {0, 0, 1}, 1e-12);
}

TEST_F(AreaTypes, SweepAProfileAlongTheFirstAxisOrAPath) {
    add_arc(21, {0, 3, 0}, {0, -3, 0}, {0, 0, 0}, {1, 0, 0});  // a half circle in the y-z plane
    const auto straight = sweep(1, 21, 0, {0, 8, 0, 3 * pi});
    // The line evaluator supplies the reference at station 2, so the sweep is tested against the
    // profile itself.
    LinePoint profile_point;
    ASSERT_EQ(QDB_GEO_GAXIS8(view_line(slot().lines.find(21).get()), Options(0), 2, {.tangent = true}, profile_point),
              0);
    const AreaPoint along = at(*straight, 5, 2);
    expect_near(along.point, profile_point.point + Vec3{5, 0, 0}, 1e-12);
    expect_near(along.du, {1, 0, 0}, 0);
    expect_near(along.dv, profile_point.tangent, 1e-12);

    add_straight(22, {10, 0, 0}, {10, 0, 10});
    const auto on_path = sweep(2, 21, 22, {0, 10, 0, 3 * pi});
    on_path->axes[2] = {};  // the frame comes from the path at its start
    // The path starts at x = 10, but at u = 0 the profile point comes back unmoved: only the way
    // travelled from the path's start counts.
    expect_near(at(*on_path, 0, 2).point, profile_point.point, 1e-12);
}

/// The first and second derivatives of every area type against central differences of the evaluation.
TEST_F(AreaTypes, DerivativesAgreeWithCentralDifferences) {
    add_arc(21, {0, 3, 0}, {0, 0, 3}, {0, 0, 0}, {1, 0, 0});  // a quarter circle in the y-z plane
    add_arc(22, {1, 2, 0}, {3, 2, 0}, {2, 2, 0}, {0, 0, 1});  // a half circle at distance 2 from the x axis
    add_straight(23, {0, 0, 0}, {0, 5, 1});
    add_straight(24, {2, 1, 0}, {2, 1, 6});
    const auto tilted = add_area(1, AreaType::plane, {0, 4, 0, 3});
    tilted->axes = {Vec3{0.6, 0, 0.8}, Vec3{0, 1, 0}, Vec3{-0.8, 0, 0.6}};
    auto curved_coons = [&](int number, int kind) {
        auto area = coons(number, kind);
        slot().leave(slot().lines, 13);
        add_arc(13, {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {0, 0, 1});
        area->parameters[17] = 2 * pi;
        // Covers entries 61 to 72 as well, which coons does not set, so that every corner term
        // adds to the derivatives.
        for (std::size_t k = 37; k < 73; ++k) {  // corner derivatives of no particular shape
            area->parameters[k] = std::sin(static_cast<double>(k));
        }
        return area;
    };
    struct Case {
        std::shared_ptr<Area> area;
        double u;
        double v;
    };
    const Case cases[] = {
        {tilted, 1.3, 0.7},
        {curved_coons(2, 1), 0.7, 0.4},
        {curved_coons(3, 2), 1.3, 0.6},
        {rotation(4, 22, false, {0, 5, 0, 12}), 1.2, 2.5},
        {rotation(5, 23, true, {-5, 5, -5, 5}), 1.5, -2.2},
        {rotation(8, 22, true, {-5, 5, -5, 5}), 1.5, -2.2},  // a curved generating line
        {sweep(6, 21, 0, {0, 8, 0, 4}), 2.5, 1.1},
        {sweep(7, 21, 24, {0, 6, 0, 4}), 2.5, 1.1},  // a straight path: its axes do not turn
    };
    // The step's own error is of the order h² = 1e-10 and rounding adds about 1e-11, both well
    // below the tolerances.
    constexpr double h = 1e-5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area->nr);
        const AreaPoint centre = at(*c.area, c.u, c.v);
        const AreaPoint u_plus = at(*c.area, c.u + h, c.v);
        const AreaPoint u_minus = at(*c.area, c.u - h, c.v);
        const AreaPoint v_plus = at(*c.area, c.u, c.v + h);
        const AreaPoint v_minus = at(*c.area, c.u, c.v - h);
        expect_near(centre.du, (u_plus.point - u_minus.point) / (2 * h), 1e-8);
        expect_near(centre.dv, (v_plus.point - v_minus.point) / (2 * h), 1e-8);
        expect_near(centre.normal, cross(centre.du, centre.dv), 1e-12);
        expect_near(centre.duu, (u_plus.du - u_minus.du) / (2 * h), 1e-7);
        // The mixed derivative is checked both ways, du along v and dv along u, as one formula has
        // to serve both.
        expect_near(centre.duv, (v_plus.du - v_minus.du) / (2 * h), 1e-7);
        expect_near(centre.duv, (u_plus.dv - u_minus.dv) / (2 * h), 1e-7);
        expect_near(centre.dvv, (v_plus.dv - v_minus.dv) / (2 * h), 1e-7);
    }
}

TEST_F(AreaTypes, ContinueLinearlyBeyondTheDomainWithoutSecondDerivatives) {
    add_arc(22, {1, 2, 0}, {3, 2, 0}, {2, 2, 0}, {0, 0, 1});
    const auto area = rotation(1, 22, false, {0, 3, 0, 2});
    // Each case holds a point outside the domain and the nearest point on its edge; the last one
    // leaves the domain in u and v at once.
    for (const auto& [u, v, edge_u, edge_v] :
         {std::array{4.0, 1.0, 3.0, 1.0}, std::array{1.0, -0.5, 1.0, 0.0}, std::array{-1.0, 2.5, 0.0, 2.0}}) {
        SCOPED_TRACE(testing::Message() << u << " " << v);
        const AreaPoint edge = at(*area, edge_u, edge_v);
        AreaPoint beyond;
        ASSERT_EQ(QDB_GEO_GAREA8(area.get(), Options(1), u, v, AreaRequest::all(), beyond), 0);
        // For (-1, 2.5) the expected point is the one at (0, 2) minus du plus half of dv, with no
        // mixed term.
        expect_near(beyond.point, edge.point + (u - edge_u) * edge.du + (v - edge_v) * edge.dv, 1e-12);
        expect_near(beyond.du, edge.du, 0);
        expect_near(beyond.dv, edge.dv, 0);
        EXPECT_EQ(beyond.element, edge.element);
        expect_near(beyond.duu, {}, 0);
        expect_near(beyond.duv, {}, 0);
        expect_near(beyond.dvv, {}, 0);
    }
}

}  // namespace
}  // namespace qvx::geo
