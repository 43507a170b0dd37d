// The C face of the intersections with areas, called as other programs call it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "area_meeting_fixture.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/databases.h"

extern "C" {
int QDB_GEO_2_mp_QDB_GEO_GARGLN1(const int* area, const int* area_length, const int* line, const int* line_length,
                                 const int* options, float* rows, int* count, const float* tolerance);
int QDB_GEO_2_mp_QDB_GEO_GARGLN2(qvx::geo::Area* const* area, const qvx::geo::Line* line, const int* options,
                                 float* rows, int* count, const float* tolerance);
int QDB_GEO_2_mp_QDB_GEO_GARPRO1(const int* area, const int* area_length, const int* line, const int* line_length,
                                 const int* options, const int* target, const float* offset,
                                 const float* extension);
int QDB_GEO_2_mp_QDB_GEO_GARSCT1(const int* area1, const int* length1, const int* area2, const int* length2,
                                 const float* reserved, const int* target, int* count, const float* tolerance);
int QDB_GEO_2_mp_QDB_GEO_GARSCT3(qvx::geo::Area* const* area1, qvx::geo::Area* const* area2, const float* seed,
                                 qvx::geo::Line** result, const int* number);
qvx::geo::Line* QDB_GEO_2_mp_QDB_GEO_GARPARAMCURVE(qvx::geo::Area* const* area, const int* selector,
                                                   const void* unused, const int* number);
void QDB_GEO_DATA_mp_QDB_GEO_GLN_DEALLOCATE(qvx::geo::Line** item);
}

namespace qvx::geo {
namespace {

class AreaIntersectionExports : public AreaMeetingTest {
  protected:
    /// The curve where the areas `first` and `second` of the work slot meet, made as line `number` of the second
    /// line list through the C face: its answer, and the line read back (null where none was made).
    static std::pair<int, LineHandle> meet(int first, int second, int number) {
        const int three = 3;
        const int first_key[] = {0, 32, first};
        const int second_key[] = {0, 32, second};
        const int target[] = {0, 3, number};
        const int code =
            QDB_GEO_2_mp_QDB_GEO_GARSCT1(first_key, &three, second_key, &three, nullptr, target, nullptr, nullptr);
        return {code, QDB_GEO_GET_GLN(0, 3, number, 0)};
    }

    /// The whole cylinder x^2 + y^2 = r^2, z from 0 to `height`, as a rational NURBS area over [0, 1] x [0, 1]:
    /// four exact quadratic quarter arcs along u from (r, 0), straight along v.
    static std::shared_ptr<Area> nurbs_cylinder(int number, double r, double height) {
        auto area = add_area(number, AreaType::rational_nurbs, {0, 1, 0, 1}, 9);
        area->definition = {9, 2, 2, 1, 0};
        area->u_knots = {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1};
        area->v_knots = {0, 1};
        area->control_points = ControlNet(4, 9, 2);
        const Vec3 ring[] = {{r, 0, 0},   {r, r, 0},  {0, r, 0},  {-r, r, 0}, {-r, 0, 0},
                             {-r, -r, 0}, {0, -r, 0}, {r, -r, 0}, {r, 0, 0}};
        for (int i = 0; i < 9; ++i) {
            const double weight = i % 2 == 1 ? std::sqrt(0.5) : 1;
            for (int j = 0; j < 2; ++j) {
                const Vec3 point = ring[i] + Vec3{0, 0, height * j};
                for (int axis = 0; axis < 3; ++axis) {
                    area->control_points.at(axis, i, j) = weight * point[axis];
                }
                area->control_points.at(3, i, j) = weight;
            }
        }
        area->parameters[0] = 2 * std::numbers::pi * r * height;
        return area;
    }

    /// Where the vertical plane through `beside` times its normal (sin(turn), -cos(turn), 0) cuts the octant of
    /// `nurbs_octant` about the origin: beside . normal + s along + z up, with (beside^2 + s^2) / r^2 + z^2 / c^2 = 1,
    /// from the equator to y = 0, where s = beside cot(turn). Its length, summed over 200,000 chords, and its end.
    struct OctantCut {
        double length = 0;
        Vec3 end;
    };
    static OctantCut octant_cut(double r, double c, double beside, double turn) {
        const Vec3 along{std::cos(turn), std::sin(turn), 0};
        const Vec3 normal{std::sin(turn), -std::cos(turn), 0};
        const double across = std::sqrt(r * r - beside * beside);
        const double top = std::acos(beside / std::tan(turn) / across);
        OctantCut cut;
        for (int k = 0; k <= 200000; ++k) {
            const double angle = top * k / 200000;
            const Vec3 p =
                beside * normal + across * std::cos(angle) * along + Vec3{0, 0, c * across / r * std::sin(angle)};
            cut.length += k > 0 ? length(p - cut.end) : 0;
            cut.end = p;
        }
        return cut;
    }

    /// The octant x, y, z >= 0 of the ellipsoid (x^2 + y^2) / r^2 + z^2 / c^2 = 1 about `centre`, as a rational
    /// biquadratic NURBS area over [0, 1] x [0, 1]: the quarter circle about z along u, the quarter meridian
    /// from the pole (its v = 0 edge drawn into it) to the equator along v.
    static std::shared_ptr<Area> nurbs_octant(int number, double r, double c, const Vec3& centre) {
        auto area = add_area(number, AreaType::rational_nurbs, {0, 1, 0, 1}, 9);
        area->definition = {3, 3, 2, 2, 0};
        area->u_knots = {0, 0, 1, 1};
        area->v_knots = {0, 0, 1, 1};
        area->control_points = ControlNet(4, 3, 3);
        const double w = std::sqrt(0.5);
        const double weights[] = {1, w, 1};
        const std::array<double, 2> turn[] = {{1, 0}, {1, 1}, {0, 1}};
        const std::array<double, 2> meridian[] = {{0, c}, {r, c}, {r, 0}};  // distance from the axis, height
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const Vec3 point =
                    centre + Vec3{meridian[j][0] * turn[i][0], meridian[j][0] * turn[i][1], meridian[j][1]};
                const double weight = weights[i] * weights[j];
                for (int axis = 0; axis < 3; ++axis) {
                    area->control_points.at(axis, i, j) = weight * point[axis];
                }
                area->control_points.at(3, i, j) = weight;
            }
        }
        area->parameters[0] = std::numbers::pi * r * r / 2;
        return area;
    }
};

TEST_F(AreaIntersectionExports, MeetProjectAndCutThroughTheCFace) {
    cylinder(1, 20);
    plane(2, {0, 10, 0, 5});
    add_straight(11, {5, -10, 0}, {5, 10, 0});
    const int cylinder_key[] = {0, 32, 1};
    const int plane_key[] = {0, 32, 2};
    const int line_key[] = {0, 31, 11};
    const int three = 3;
    const int options = 0;

    float rows[3][5] = {};
    int count = 3;
    const float tolerance = 1e-4f;
    EXPECT_GE(QDB_GEO_2_mp_QDB_GEO_GARGLN1(cylinder_key, &three, line_key, &three, &options, rows[0], &count,
                                           &tolerance),
              0);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(rows[0][3], 5, 1e-4);
    EXPECT_NEAR(rows[1][3], 15, 1e-4);

    // The line lies in the plane's rectangle from y = 0 to 5 after projection onto z = 0.
    const int target[] = {0, 3, 1000005};
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPRO1(plane_key, &three, line_key, &three, &options, target, nullptr, nullptr),
              0);

    // The wall x = 5 cuts the plane along y from 0 to 5.
    auto wall = plane(3, {-20, 20, -1, 1}, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    const int wall_key[] = {0, 32, 3};
    const int new_number[] = {0, 3, 0};
    count = 7;
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GARSCT1(plane_key, &three, wall_key, &three, nullptr, new_number, &count, nullptr),
              0);
    EXPECT_EQ(count, 0);
    ASSERT_NE(slot().axes.find_raw(2000001), nullptr);
}

TEST_F(AreaIntersectionExports, MeetALineWhateverTheRowsHandedInHold) {
    // A missing row array with a count above 0 had its rows read and written through it, which ended the
    // program; flag words of NaN or beyond the integers were converted to integers, which is undefined.
    cylinder(1, 20);
    add_straight(11, {5, -10, 0}, {5, 10, 0});
    const int cylinder_key[] = {0, 32, 1};
    const int line_key[] = {0, 31, 11};
    const int three = 3;
    const int options = 0;
    const float tolerance = 1e-4f;
    int count = 3;
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GARGLN1(cylinder_key, &three, line_key, &three, &options, nullptr, &count,
                                           &tolerance),
              0);
    EXPECT_EQ(count, 0);

    for (const float word : {std::numeric_limits<float>::quiet_NaN(), 1e30f, -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(word);
        float rows[3][5] = {{0, 0, 0, 0, word}, {0, 0, 0, 0, word}, {0, 0, 0, 0, word}};
        count = 3;
        EXPECT_GE(QDB_GEO_2_mp_QDB_GEO_GARGLN1(cylinder_key, &three, line_key, &three, &options, rows[0], &count,
                                               &tolerance),
                  0);
        ASSERT_EQ(count, 2);
        EXPECT_NEAR(rows[0][3], 5, 1e-4);  // the line meets the cylinder of radius 5 at y = -5 and 5
        EXPECT_NEAR(rows[1][3], 15, 1e-4);
    }
}

TEST_F(AreaIntersectionExports, RefuseAMeetingWithoutATolerance) {
    // A missing tolerance was read through, which ended the program.
    Area* const area = plane(2, {0, 10, 0, 5}).get();
    const LineHandle line = add_straight(11, {5, 2, -1}, {5, 2, 1});
    const int plane_key[] = {0, 32, 2};
    const int line_key[] = {0, 31, 11};
    const int three = 3;
    const int options = 0;
    const float tolerance = 1e-4f;
    for (const float* given : {static_cast<const float*>(nullptr), &tolerance}) {
        SCOPED_TRACE(given ? "a tolerance" : "none");
        for (const bool by_item : {false, true}) {
            float rows[3][5] = {{-1, -1, -1, -1, -1}};
            int count = 3;
            const int code = by_item ? QDB_GEO_2_mp_QDB_GEO_GARGLN2(&area, line.get(), &options, rows[0], &count, given)
                                     : QDB_GEO_2_mp_QDB_GEO_GARGLN1(plane_key, &three, line_key, &three, &options,
                                                                    rows[0], &count, given);
            if (!given) {
                EXPECT_EQ(code, eval_code::failed);
                EXPECT_EQ(count, 3);
                EXPECT_EQ(rows[0][3], -1);
                continue;
            }
            EXPECT_GE(code, 0);
            ASSERT_EQ(count, 1);
            EXPECT_NEAR(rows[0][3], 1, 1e-5);  // the line crosses z = 0 half way along its length of 2
        }
    }
}

TEST_F(AreaIntersectionExports, HandOverCurvesTheCallerFrees) {
    auto cylinder_area = long_cylinder(1, 20, -5, 15, 0, 2 * std::numbers::pi);
    const double r = std::sqrt(0.5);
    auto cut = plane(2, {-10, 10, -8, 8}, {5, 0, 0}, {r, 0, -r}, {0, 1, 0}, {r, 0, r});
    Area* first = cylinder_area.get();
    Area* second = cut.get();
    const float seed[] = {5, 5, 0};
    Line* line = nullptr;
    ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARSCT3(&first, &second, seed, &line, nullptr), 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->nr, 2000001);
    EXPECT_NEAR(line->smax - line->smin, 38.20198, 1e-3);

    const int selector = 2;
    Line* boundary = QDB_GEO_2_mp_QDB_GEO_GARPARAMCURVE(&first, &selector, nullptr, nullptr);
    ASSERT_NE(boundary, nullptr);
    EXPECT_EQ(boundary->nr, 2000002);
    EXPECT_NEAR(boundary->smax - boundary->smin, 10 * std::numbers::pi, 1e-5);
    QDB_GEO_DATA_mp_QDB_GEO_GLN_DEALLOCATE(&boundary);
    EXPECT_EQ(boundary, nullptr);

    const int unknown = 9;
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPARAMCURVE(&first, &unknown, nullptr, nullptr), nullptr);
}

TEST_F(AreaIntersectionExports, GivesEveryNewLineAFreeNumberAtTheTopOfItsRange) {
    // Axis 2999999 is the user's: the next number is 3000000, then the free ones below.
    const q::Key users_axis{3, 2999999};
    const q::Record users_record{0, 1, 2, 3};
    q::databases().work().replace(users_axis, std::vector<q::Record>{users_record});
    plane(1, {0, 10, 0, 10});
    const int floor_key[] = {0, 32, 1};
    const int three = 3;
    const int new_number[] = {0, 3, 0};
    for (const int number : {2, 3}) {
        // The walls x = 3 and x = 7.
        plane(number, {-20, 20, -1, 1}, {4.0 * number - 5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
        const int wall_key[] = {0, 32, number};
        ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARSCT1(floor_key, &three, wall_key, &three, nullptr, new_number, nullptr,
                                               nullptr),
                  0);
    }
    Area* floor = slot().areas.find_raw(1);
    const int selector = 1;
    Line* edge = QDB_GEO_2_mp_QDB_GEO_GARPARAMCURVE(&floor, &selector, nullptr, nullptr);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->nr, 2999997);
    QDB_GEO_DATA_mp_QDB_GEO_GLN_DEALLOCATE(&edge);

    EXPECT_EQ(q::databases().work().records(users_axis), std::vector<q::Record>{users_record});
    geometry_store().reset();
    const struct {
        int number;
        Vec3 start;
        Vec3 end;
    } stored[] = {{3000000, {3, 0, 0}, {3, 10, 0}}, {2999998, {7, 0, 0}, {7, 10, 0}}, {2999997, {0, 0, 0}, {10, 0, 0}}};
    for (const auto& line : stored) {
        SCOPED_TRACE(line.number);
        const LineHandle read = QDB_GEO_GET_GLN(0, 3, line.number, 0);
        ASSERT_TRUE(read);
        Vec3 ends[] = {point_of(*read, read->smin), point_of(*read, read->smax)};
        if (ends[0].x + ends[0].y > ends[1].x + ends[1].y) {
            std::swap(ends[0], ends[1]);
        }
        expect_near(ends[0], line.start, 1e-5);
        expect_near(ends[1], line.end, 1e-5);
    }
}

TEST_F(AreaIntersectionExports, CutsPlanesWithSkewedAxesToTheirOwnRectangles) {
    // The parallelogram x = u + v, y = v over [0, 10] x [0, 5] against the wall x = 8 meets it for y from 0
    // to 5; the square floor against a wall whose axes (0, 1, 0) and (0, 1, 1) are skewed meets it along y
    // from 0 to 10.
    const struct {
        std::array<Vec3, 3> floor_axes;
        std::array<double, 4> floor_domain;
        std::array<Vec3, 3> wall_axes;
        double end_y;
    } cases[] = {
        {{{{1, 0, 0}, {1, 1, 0}, {0, 0, 1}}}, {0, 10, 0, 5}, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}, 5},
        {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 10, 0, 10}, {{{0, 1, 0}, {0, 1, 1}, {1, 0, 0}}}, 10},
    };
    const int three = 3;
    int number = 1;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.end_y);
        const auto& [f1, f2, f3] = test.floor_axes;
        const auto& [w1, w2, w3] = test.wall_axes;
        plane(number, test.floor_domain, {}, f1, f2, f3);
        plane(number + 1, {-20, 20, -1, 1}, {8, 0, 0}, w1, w2, w3);
        const int floor_key[] = {0, 32, number};
        const int wall_key[] = {0, 32, number + 1};
        const int target[] = {0, 3, 1000000 + number};
        ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARSCT1(floor_key, &three, wall_key, &three, nullptr, target, nullptr, nullptr),
                  0);
        const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
        ASSERT_TRUE(line);
        const Vec3 a = point_of(*line, line->smin);
        const Vec3 b = point_of(*line, line->smax);
        expect_near(a.y < b.y ? a : b, {8, 0, 0}, 1e-5);
        expect_near(a.y < b.y ? b : a, {8, test.end_y, 0}, 1e-5);
        number += 2;
    }
}

TEST_F(AreaIntersectionExports, MarchesALongCrossingWholeOrNotAtAll) {
    // A pipe of radius 500 about the x axis, 40,000 long, drawn in millimetres: the half turn about its
    // generating line y = 500 as arc length at that radius (v from -500 to 500), or as the angle (-1 to 1).
    // The floor z = 0 cuts it along y = 500 for its whole length, in the same steps whatever v measures.
    constexpr double radius = 500;
    constexpr double length = 40000;
    add_straight(20, {0, radius, 0}, {length, radius, 0});
    plane(2, {-10, length + 10, -1000, 1000});
    const int floor_key[] = {0, 32, 2};
    const int three = 3;
    const auto pipe = [&](int number, double arc_scale, double turn) {
        auto area = add_area(number, AreaType::rotation, {0, length, -turn * arc_scale, turn * arc_scale});
        area->definition[0] = 20;
        area->parameters[0] = 2 * turn * radius * length;
        area->parameters[11] = 1;
        area->parameters[13] = arc_scale;
    };
    int number = 2000010;
    for (const double arc_scale : {radius, 1.0}) {
        SCOPED_TRACE(arc_scale);
        pipe(number, arc_scale, 1);
        const int pipe_key[] = {0, 32, number};
        const int target[] = {0, 3, number};
        ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARSCT1(pipe_key, &three, floor_key, &three, nullptr, target, nullptr, nullptr),
                  0);
        const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->smax - line->smin, length, 0.05);
        for (int k = 0; k <= 8; ++k) {
            const Vec3 on = point_of(*line, line->smin + (line->smax - line->smin) * k / 8);
            EXPECT_NEAR(on.y, radius, 1e-3);
            EXPECT_NEAR(on.z, 0, 1e-3);
        }
        ++number;
    }

    // A strip of the pipe 4 mm wide: the march's step is a hundredth of that width, and the crossing needs ten
    // times the steps a direction may take. It says so with nothing stored.
    pipe(number, 1, 0.004);
    const int strip_key[] = {0, 32, number};
    const int cut_target[] = {0, 3, number};
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GARSCT1(strip_key, &three, floor_key, &three, nullptr, cut_target, nullptr, nullptr),
              128);
    EXPECT_TRUE(q::databases().work().records({3, cut_target[2]}).empty());
}

TEST_F(AreaIntersectionExports, FindsACurveThatClosesInsideBothAreas) {
    // Each curve crosses no edge of either rectangle: the call answered 0 without a line, as if the areas did
    // not meet. The lengths are closed forms or, for the cylinders, by mpmath.
    using Distance = std::function<double(const Vec3&)>;
    const auto from_sphere = [](Vec3 centre, double r) {
        return [centre, r](const Vec3& p) { return std::fabs(length(p - centre) - r); };
    };
    const Distance from_long_cylinder = [](const Vec3& p) { return std::fabs(std::hypot(p.y, p.z) - 5); };
    const double rn = std::sqrt(12.75);
    const struct {
        const char* name;
        std::function<void(int)> make;  ///< areas n and n + 1, lines 50 + n and 51 + n
        Distance from1;
        Distance from2;
        double length;
    } cases[] = {
        {"a plane through a sphere, its circle of radius sqrt 4.75",
         [](int n) {
             sphere(n, 50 + n, {}, 5);
             plane(n + 1, {-20, 20, -20, 20}, {0, 0, 4.5});
         },
         from_sphere({}, 5), [](const Vec3& p) { return std::fabs(p.z - 4.5); },
         2 * std::numbers::pi * std::sqrt(4.75)},
        // The areas come nearest on the circle of radius 0.14, their normals 1.6 degrees apart: answered 160 as
        // if they touched.
        {"a plane two length tolerances below a sphere's top",
         [](int n) {
             sphere(n, 50 + n, {}, 5);
             plane(n + 1, {-20, 20, -20, 20}, {0, 0, 4.998});
         },
         from_sphere({}, 5), [](const Vec3& p) { return std::fabs(p.z - 4.998); },
         2 * std::numbers::pi * std::sqrt(25 - 4.998 * 4.998)},
        {"an oblique plane 3.5 from the centre",
         [](int n) {
             sphere(n, 50 + n, {}, 5);
             plane(n + 1, {-20, 20, -20, 20}, {1.68, -2.1, 2.24}, {0.8, 0, -0.6}, {0.36, 0.8, 0.48},
                   {0.48, -0.6, 0.64});
         },
         from_sphere({}, 5), [](const Vec3& p) { return std::fabs(0.48 * p.x - 0.6 * p.y + 0.64 * p.z - 3.5); },
         2 * std::numbers::pi * rn},
        // The sphere's pole is the only place where the circle meets an edge, and no march starts there: the
        // call answered 160 as if the areas touched.
        {"a plane through a sphere's pole",
         [](int n) {
             sphere(n, 50 + n, {}, 5);
             const double r = std::sqrt(0.5);
             plane(n + 1, {-20, 20, -20, 20}, {5, 0, 0}, {r, 0, -r}, {0, 1, 0}, {r, 0, r});
         },
         from_sphere({}, 5), [](const Vec3& p) { return std::fabs(p.x + p.z - 5) / std::sqrt(2.0); },
         2 * std::numbers::pi * std::sqrt(12.5)},
        {"a sphere of radius 1 about (5, 0, 5) through the wall of a cylinder",
         [](int n) {
             long_cylinder(n, 50 + n, 0, 10, 0, 2 * std::numbers::pi);
             sphere(n + 1, 51 + n, {5, 0, 5}, 1, {0, 1, 0}, {0, 0, 1});
         },
         from_long_cylinder, from_sphere({5, 0, 5}, 1), 6.28713019913136},
        {"a cylinder of radius 1 along y at height 5.5 through the wall of a cylinder",
         [](int n) {
             long_cylinder(n, 50 + n, 0, 10, 0, 2 * std::numbers::pi);
             pipe(n + 1, 51 + n, {5, -5, 5.5}, {0, 1, 0}, {0, 0, 1}, 1, 10);
         },
         from_long_cylinder, [](const Vec3& p) { return std::fabs(std::hypot(p.x - 5, p.z - 5.5) - 1); },
         10.4303638929051},
    };
    const int three = 3;
    int number = 2000100;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const int n = 2 * static_cast<int>(&test - cases) + 1;
        test.make(n);
        const int first_key[] = {0, 32, n};
        const int second_key[] = {0, 32, n + 1};
        const int target[] = {0, 3, ++number};
        ASSERT_EQ(
            QDB_GEO_2_mp_QDB_GEO_GARSCT1(first_key, &three, second_key, &three, nullptr, target, nullptr, nullptr), 0);
        const LineHandle line = QDB_GEO_GET_GLN(0, 3, number, 0);
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->smax - line->smin, test.length, 1e-3);
        double greatest = 0;
        for (const Vec3& p : samples_of(*line, 400)) {
            greatest = std::max({greatest, test.from1(p), test.from2(p)});
        }
        EXPECT_LT(greatest, 1e-4);
        expect_near(point_of(*line, line->smin), point_of(*line, line->smax), 1e-4);
    }
}

TEST_F(AreaIntersectionExports, EndsACurveAcrossASphereSeamWhereItStarts) {
    // Planes c from the centre of a sphere of radius 5, their normals n: circles that cross the sphere's seam
    // (where it turns back to its start) once or twice are whole. The circles came back up to 0.010 too long,
    // their last stretch run again past the start, or 2e-4 long where the last span was much shorter than the
    // others; an arc that crosses it twice ran 2e-4 past its end on the seam and back, or, joined across the
    // seam, went round twice where it started on the seam.
    const struct {
        Vec3 axis;  ///< of the sphere
        Vec3 normal;
        double c;
    } cases[] = {
        {{1, 0, 0}, {0.512, -0.138, -0.848}, -1.6659},
        {{1, 0, 0}, {0.399, 0.542, -0.740}, 0.4561},
        {{0.68467102684707637, -0.67717228153795672, 0.26956128452143929},
         {-0.78988168984495277, 0.56386731997785278, 0.24112353993062471},
         -0.70359592437744123},
        {{0.45932195350516491, 0.40168429429095071, 0.79225820964391402},
         {-0.57488631127922019, 0.78741123751132647, -0.22246184424447499},
         -0.78470993041992188},
        // Its start on the seam: the curve came back to the seam there and went round a second time.
        {{-0.26990433589327101, -0.84040134320319604, -0.46997577789528278},
         {-0.025101816549194113, 0.74390330403045135, -0.6678156729656084},
         3.4082984451906428},
    };
    const auto unit = [](const Vec3& v) { return v / length(v); };
    // A unit vector at right angles to the unit vector `v`.
    const auto across = [&](const Vec3& v) {
        return unit(cross(std::fabs(v.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0}, v));
    };
    const int three = 3;
    for (const auto& test : cases) {
        const int n = 2 * static_cast<int>(&test - cases) + 1;
        SCOPED_TRACE(n);
        const Vec3 axis = unit(test.axis);
        const Vec3 towards = across(axis);
        sphere(n, 50 + n, {}, 5, axis, towards);
        const Vec3 normal = unit(test.normal);
        const Vec3 e1 = across(normal);
        const Vec3 centre = test.c * normal;
        plane(n + 1, {-20, 20, -20, 20}, centre, e1, cross(normal, e1), normal);
        const int first_key[] = {0, 32, n};
        const int second_key[] = {0, 32, n + 1};
        const int target[] = {0, 3, 2000300 + n};
        ASSERT_EQ(
            QDB_GEO_2_mp_QDB_GEO_GARSCT1(first_key, &three, second_key, &three, nullptr, target, nullptr, nullptr), 0);
        const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
        ASSERT_TRUE(line);
        const double radius = std::sqrt(25 - test.c * test.c);
        const Vec3 start = point_of(*line, line->smin) - centre;
        const Vec3 end = point_of(*line, line->smax) - centre;
        EXPECT_NEAR(line->smax - line->smin, 2 * std::numbers::pi * radius, 2e-5);
        expect_near(start, end, 1e-6);
    }
}

TEST_F(AreaIntersectionExports, AnswersAreasThatTouchAtAPointAsTouching) {
    // Areas that touch at one place inside both rectangles answered 0 without a line, as if they did not meet;
    // a plane a tenth above the sphere does not meet it, and answers so.
    const struct {
        const char* name;
        std::function<void(int)> make;  ///< areas n and n + 1, lines 50 + n and 51 + n
        int code;
    } cases[] = {
        {"a plane on top of a sphere",
         [](int n) {
             sphere(n, 50 + n, {}, 5);
             plane(n + 1, {-20, 20, -20, 20}, {0, 0, 5});
         },
         160},
        {"a sphere on a cylinder",
         [](int n) {
             long_cylinder(n, 50 + n, 0, 10, 0, 2 * std::numbers::pi);
             sphere(n + 1, 51 + n, {5, 0, 6}, 1, {0, 1, 0}, {0, 0, 1});
         },
         160},
        // The sphere's edge runs through the point of contact: seeds beside it led nowhere, and the call
        // answered 128; on the quarter cylinder one led to a line 0.0016 long, answered 0.
        {"a sphere on a cylinder, touching it on the sphere's edge",
         [](int n) {
             long_cylinder(n, 50 + n, 0, 10, 0, 2 * std::numbers::pi);
             sphere(n + 1, 51 + n, {5, 0, 6}, 1, {0, 1, 0}, {0, 0, -1});
         },
         160},
        {"a quarter cylinder and a sphere touching it on the sphere's edge",
         [](int n) {
             quarter_cylinder(n, 5, 10)->parameters[0] = 25 * std::numbers::pi;
             const double r = std::sqrt(0.5);
             sphere(n + 1, 51 + n, {6 * r, 6 * r, 5}, 1, {0, 0, 1}, {-r, -r, 0});
         },
         160},
        {"a sphere inside a cylinder, touching its wall",
         [](int n) {
             long_cylinder(n, 50 + n, 0, 10, 0, 2 * std::numbers::pi);
             sphere(n + 1, 51 + n, {5, 0, 4}, 1, {0, 1, 0}, {0, 0, -1});
         },
         160},
        {"a sphere inside a cylinder, touching its wall on the sphere's edge",
         [](int n) {
             long_cylinder(n, 50 + n, 0, 10, 0, 2 * std::numbers::pi);
             sphere(n + 1, 51 + n, {5, 0, 4}, 1, {0, 1, 0}, {0, 0, 1});
         },
         160},
        {"a plane a tenth above a sphere",
         [](int n) {
             sphere(n, 50 + n, {}, 5);
             plane(n + 1, {-20, 20, -20, 20}, {0, 0, 5.1});
         },
         0},
    };
    const int three = 3;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const int n = 2 * static_cast<int>(&test - cases) + 1;
        const int target[] = {0, 3, 2000200 + n};
        test.make(n);
        const int first_key[] = {0, 32, n};
        const int second_key[] = {0, 32, n + 1};
        EXPECT_EQ(
            QDB_GEO_2_mp_QDB_GEO_GARSCT1(first_key, &three, second_key, &three, nullptr, target, nullptr, nullptr),
            test.code);
        EXPECT_FALSE(QDB_GEO_GET_GLN(0, 3, target[2], 0));
    }
}

TEST_F(AreaIntersectionExports, FindsTheShallowCutsOfALargeSphereAndAnswersItsTouchingAsTouching) {
    // A sphere of radius 5000 (5 m drawn in mm), its length tolerance 1e-3; planes d below its top along two
    // normals. Cuts 1 to 20 tolerances deep meet it at angles of 6e-4 to 3e-3 in circles 20 to 89 long, and
    // answered 160 without a line; a plane on it, or 5 tolerances above it, touches it.
    const double r = 5000;
    const double lt = 1e-3;
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 normals[] = {{0, 0, 1}, unit({0.3, 0.2, 0.93})};
    const Vec3 axis = unit({0.2, 0.3, 0.9});
    const double depths[] = {-5 * lt, 0, lt, 3 * lt, 20 * lt};
    int n = 1;
    for (const Vec3& normal : normals) {
        for (const double d : depths) {
            SCOPED_TRACE(testing::Message() << "normal " << &normal - normals << ", depth " << d);
            const Vec3 e1 = unit(cross({1, 0, 0}, normal));
            sphere(n, 50 + n, {}, r, axis, unit(cross({1, 0, 0}, axis)));
            plane(n + 1, {-2 * r, 2 * r, -2 * r, 2 * r}, (r - d) * normal, e1, cross(normal, e1), normal);
            const auto [code, line] = meet(n, n + 1, 2000400 + n);
            n += 2;
            if (d <= 0) {
                EXPECT_EQ(code, 160);
                EXPECT_FALSE(line);
                continue;
            }
            ASSERT_EQ(code, 0);
            ASSERT_TRUE(line);
            EXPECT_NEAR(line->smax - line->smin, 2 * std::numbers::pi * std::sqrt(2 * r * d - d * d), 1e-4);
            double greatest = 0;
            for (const Vec3& p : samples_of(*line, 200)) {
                greatest = std::max({greatest, std::fabs(length(p) - r), std::fabs(dot(p, normal) - (r - d))});
            }
            EXPECT_LT(greatest, 1e-5);
        }
    }
}

TEST_F(AreaIntersectionExports, AnswersASmallSphereTouchedByAPlaneAsTouching) {
    // Spheres of radius 0.05 and 0.01, the length tolerance 1e-4. A plane on the top, or half a tolerance
    // above it, answered a line 0.003 to 0.03 long beside both areas, from a seed no step brought onto
    // them; a plane 2 tolerances deep into the larger one answered a short line beside its circle.
    const double lt = 1e-4;
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 normals[] = {{0, 0, 1}, unit({0.3, 0.2, 0.93})};
    const Vec3 axis = unit({0.2, 0.3, 0.9});
    struct Case {
        double r;
        double d;
    };
    const Case cases[] = {{0.05, -0.5 * lt}, {0.05, 0}, {0.01, -0.5 * lt}, {0.01, 0}, {0.05, 2 * lt}};
    int n = 1;
    for (const Vec3& normal : normals) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "normal " << &normal - normals << ", r " << c.r << ", depth " << c.d);
            const Vec3 e1 = unit(cross({1, 0, 0}, normal));
            sphere(n, 50 + n, {}, c.r, axis, unit(cross({1, 0, 0}, axis)));
            plane(n + 1, {-2 * c.r, 2 * c.r, -2 * c.r, 2 * c.r}, (c.r - c.d) * normal, e1, cross(normal, e1), normal);
            const auto [code, line] = meet(n, n + 1, 2000400 + n);
            n += 2;
            if (c.d <= 0) {
                EXPECT_EQ(code, 160);
                EXPECT_FALSE(line);
                continue;
            }
            ASSERT_EQ(code, 0);
            ASSERT_TRUE(line);
            const double circle = 2 * std::numbers::pi * std::sqrt(2 * c.r * c.d - c.d * c.d);
            EXPECT_NEAR(line->smax - line->smin, circle, 1e-3 * circle);
            double greatest = 0;
            for (const Vec3& p : samples_of(*line, 200)) {
                greatest = std::max({greatest, std::fabs(length(p) - c.r), std::fabs(dot(p, normal) - (c.r - c.d))});
            }
            EXPECT_LT(greatest, 0.01 * lt);
        }
    }
}

TEST_F(AreaIntersectionExports, JoinsTheCurveAcrossTheSeamOfAWholeTurn) {
    // Curves that cross the seam of a sphere, a pipe or a whole NURBS cylinder, where the area ends where it
    // began: the march ended at the seam and answered only the part on the seed's side, 6.508 or 2.288 of a
    // circle 8.796 long, with 0. Each is answered whole: a closed curve its length (closed form, or summed
    // along the exact curve), ending where it starts; an open curve of a pipe across the seam the length of
    // its branch.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 axis = unit({0.2, 0.3, 0.9});
    const Vec3 towards = unit(cross({1, 0, 0}, axis));
    const Vec3 far_centre{1e5, -2e5, 3e4};
    struct Case {
        const char* name;
        std::function<void(int)> make;    // the two areas, numbered from the argument
        std::function<double(Vec3)> off;  // the larger distance of a point from both areas
        double length;
        bool closed;
    };
    // The plane 0.2 below the top of a sphere of radius 5, about the origin or far out.
    const auto plane_on_sphere = [&](Vec3 centre) {
        return Case{
            "plane on sphere",
            [=](int n) {
                sphere(n, 50 + n, centre, 5, axis, towards);
                plane(n + 1, {-10, 10, -10, 10}, centre + Vec3{0, 0, 4.8}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
            },
            [=](Vec3 p) { return std::max(std::fabs(length(p - centre) - 5), std::fabs(p.z - centre.z - 4.8)); },
            2 * std::numbers::pi * std::sqrt(2 * 5 * 0.2 - 0.2 * 0.2), true};
    };
    // Spheres of radii 5 and 2, their centres 6 apart: a = (36 + 25 - 4) / 12 from the first.
    const Vec3 second_centre = 6.0 * unit({0.1, -0.4, 0.9});
    const double a = (36.0 + 25 - 4) / 12;
    const Case two_spheres{
        "two spheres",
        [&](int n) {
            sphere(n, 50 + n, {}, 5, axis, towards);
            sphere(n + 1, 50 + n + 1, second_centre, 2, unit({1, 1, 0}), unit({1, -1, 0.5}));
        },
        [&](Vec3 p) { return std::max(std::fabs(length(p) - 5), std::fabs(length(p - second_centre) - 2)); },
        2 * std::numbers::pi * std::sqrt(25 - a * a), true};
    // The pipe of radius 1 along x from 0 to 10, its seam at y = 1, cut by the plane z = (x - 5) / 10: the
    // branch y = sqrt(1 - z^2) crosses the seam at x = 5 and ends on both ends of the pipe.
    const auto branch = [](double x) {
        const double z = (x - 5) / 10;
        return Vec3{x, std::sqrt(1 - z * z), z};
    };
    double branch_length = 0;
    for (int k = 0; k < 200000; ++k) {
        branch_length += length(branch((k + 1) * 1e-4 * 0.5) - branch(k * 1e-4 * 0.5));
    }
    const Case pipe_cut{
        "plane across a pipe's seam",
        [&](int n) {
            pipe(n, 50 + n, {}, {1, 0, 0}, {0, 1, 0}, 1, 10);
            plane(n + 1, {-6, 6, -2, 2}, {5, 0, 0}, unit({10, 0, 1}), {0, 1, 0}, unit({-1, 0, 10}));
        },
        [](Vec3 p) { return std::max(std::fabs(std::hypot(p.y, p.z) - 1), std::fabs(p.z - (p.x - 5) / 10)); },
        branch_length, false};
    // A sphere of radius 1 about (5, 0, 5) on the NURBS cylinder of radius 5, its seam the line (5, 0, z):
    // the loop 50 (1 - cos phi) + (z - 5)^2 = 1 about the seam, its length summed along the exact curve.
    const double widest = std::acos(1 - 1.0 / 50);
    const auto loop = [widest](double t) {
        const double phi = widest * std::sin(t);
        const double z = std::sqrt(std::max(0.0, 1 - 50 * (1 - std::cos(phi))));
        return Vec3{5 * std::cos(phi), 5 * std::sin(phi), 5 + (std::cos(t) >= 0 ? z : -z)};
    };
    double loop_length = 0;
    for (int k = 0; k < 200000; ++k) {
        loop_length += length(loop(2 * std::numbers::pi * (k + 1) / 200000) - loop(2 * std::numbers::pi * k / 200000));
    }
    const Case nurbs_loop{
        "sphere on a NURBS cylinder's seam",
        [&](int n) {
            nurbs_cylinder(n, 5, 10);
            sphere(n + 1, 50 + n + 1, {5, 0, 5}, 1, axis, towards);
        },
        [](Vec3 p) {
            return std::max(std::fabs(std::hypot(p.x, p.y) - 5), std::fabs(length(p - Vec3{5, 0, 5}) - 1));
        },
        loop_length, true};
    // A plane whose circle on a sphere of radius 5 touches the seam, c from the centre: the march's first step from
    // the seed there ran across the seam unchecked, and its chord, now within the line, bowed 1.3e-3 from the curve.
    const Vec3 touching_axis{-0.69267871613456866, -0.68067950054898418, 0.23847770073227151};
    const Vec3 touching_towards{0.14787672583686592, -0.45765396465050279, -0.87674701174024239};
    const Vec3 touching_normal{0.95263796179769589, -0.20977156096897354, 0.22017448978156315};
    const double touching_c = 2.3332094347938566;
    const Case touching_seam{
        "plane touching a sphere's seam",
        [&](int n) {
            sphere(n, 50 + n, {}, 5, touching_axis, touching_towards);
            const Vec3 e1 = unit(cross(touching_normal, {0, 1, 0}));
            plane(n + 1, {-10, 10, -10, 10}, touching_c * touching_normal, e1, cross(touching_normal, e1),
                  touching_normal);
        },
        [&](Vec3 p) { return std::max(std::fabs(length(p) - 5), std::fabs(dot(p, touching_normal) - touching_c)); },
        2 * std::numbers::pi * std::sqrt(25 - touching_c * touching_c), true};
    const Case cases[] = {plane_on_sphere({}), plane_on_sphere(far_centre), two_spheres, pipe_cut, nurbs_loop,
                          touching_seam};
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(n);
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->smax - line->smin, c.length, 1e-5 * c.length);
        const std::vector<Vec3> samples = samples_of(*line, 400);
        double greatest = 0;
        for (const Vec3& p : samples) {
            greatest = std::max(greatest, c.off(p));
        }
        // Within a tenth of the length tolerance 1e-3, the most a chord of the march may bow from the curve.
        EXPECT_LT(greatest, 1e-4);
        EXPECT_EQ(length(samples.front() - samples.back()) < 1e-6, c.closed);
    }
}

TEST_F(AreaIntersectionExports, FollowsACurveThroughASpheresPoleOrAnswersNone) {
    // Planes through or beside the poles of a sphere, where its normal vanishes and the curve's tangent from
    // the cross of the normals is rounding noise. A plane through both poles of a sphere of radius 5000
    // answered 0 with a straight line from pole to pole, 5000 off the sphere; on a sphere of radius 5 a plane
    // through the poles answered half its circle, one 5e-6 beside the centre a line 4.98 off, and a tilted
    // plane 5e-9 beside a pole a line 69.9 off. On the sphere of radius 5000 planes 5e-3 beside its centre or
    // a pole were answered with stubs 0.005 long from seeds where its angle races about the pole, and a plane
    // 5e-3 into its top with 34.5 of a circle 44.4 long, a first step of 88 having gone round it. A great
    // circle of a sphere of radius 1e5 was refused with 128: its retried steps counted as steps. A curve is
    // answered whole, closed and on both areas (the circle of radius sqrt(r^2 - c^2)), or not at all.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 axis = unit({0.2, 0.3, 0.9});
    const Vec3 towards = unit(cross({1, 0, 0}, axis));
    const Vec3 side = cross(axis, towards);
    const auto meridian = [&](double w) { return unit(cross(axis, std::cos(w) * towards + std::sin(w) * side)); };
    struct Case {
        double r;
        Vec3 normal;
        double offset;  // the plane is normal . p = offset
        bool whole;     // the whole circle is answered, not only no line
    };
    const Vec3 tilted = unit(axis + 0.3 * towards);
    const Vec3 slanted = unit({1, 2, 3});
    const Case cases[] = {
        {5000, meridian(0.3), 0, false},
        {5000, meridian(4), 5e-3, true},
        {5000, slanted, dot(slanted, 5000.0 * axis) - 5e-3, true},
        {5000, axis, 5000 - 5e-3, true},
        {1e5, meridian(1), 0, true},
        {5, meridian(1), 5e-6, true},
        {5, meridian(1), 0, true},
        {0.05, tilted, dot(tilted, 0.05 * axis), true},
        {5, slanted, dot(slanted, 5.0 * axis) - 5e-9, true},
    };
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", case " << &c - cases);
        const double lt = c.r > 100 ? 1e-3 : 1e-4;
        const Vec3 e1 = unit(cross(c.normal, {1, 0, 0}));
        sphere(n, 50 + n, {}, c.r, axis, towards);
        plane(n + 1, {-2 * c.r, 2 * c.r, -2 * c.r, 2 * c.r}, c.offset * c.normal, e1, cross(c.normal, e1), c.normal);
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        if (c.whole) {
            ASSERT_EQ(code, 0);
        }
        if (code != 0) {
            EXPECT_FALSE(line);
            continue;
        }
        ASSERT_TRUE(line);
        const std::vector<Vec3> samples = samples_of(*line, 400);
        double greatest = 0;
        for (const Vec3& p : samples) {
            greatest = std::max({greatest, std::fabs(length(p) - c.r), std::fabs(dot(p, c.normal) - c.offset)});
        }
        EXPECT_LT(greatest, 0.2 * lt);
        EXPECT_LT(length(samples.front() - samples.back()), lt);
        const double circle = 2 * std::numbers::pi * std::sqrt(c.r * c.r - c.offset * c.offset);
        EXPECT_NEAR(line->smax - line->smin, circle, 1e-4 * circle);
    }
}

TEST_F(AreaIntersectionExports, TurnsACurveAtAConesApexOrAnswersItsContactAsTouching) {
    // A cone of height 5 and radius 3 (its generating line from the apex), cut by planes through or a hair
    // beside its apex, where its normal vanishes. Planes along its axis answered lines 0.17 and 0.30 off both
    // areas, and a plane that only meets it at the apex a line 20 off. A plane through the apex steeper than
    // the cone meets it in two generators: one of them was answered, rim to apex, the other lost. The line
    // runs from the rim to the apex and back to the rim along the other, on both areas, with its corner kept;
    // a plane that meets the cone at the apex alone touches it.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 axis = unit({0.2, 0.3, 0.9});
    const Vec3 towards = unit(cross({1, 0, 0}, axis));
    const Vec3 side = cross(axis, towards);
    const double h = 5;
    const double slope = 0.6;  // radius over height
    const double generator = std::hypot(h, slope * h);
    // The length tolerance the call sets: 1e-4 of the root of the smaller area's value, the cone's.
    const double lt = 1e-4 * std::sqrt(std::numbers::pi * slope * h * generator);
    const auto meridian = [&](double w) { return unit(cross(axis, std::cos(w) * towards + std::sin(w) * side)); };
    struct Case {
        Vec3 normal;
        double offset;  // the plane is normal . p = offset
        bool touching;
    };
    const Case cases[] = {
        {meridian(4), 5e-6, false},
        {meridian(1), 0, false},
        {unit(meridian(0) + 0.3 * axis), 5e-6, false},
        {unit(axis + 0.3 * meridian(1)), 5e-6, true},
        {axis, 0, true},
    };
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        add_straight(50 + n, {}, h * axis + slope * h * towards);
        turned(n, 50 + n, generator, {}, axis, towards, std::numbers::pi * slope * h * generator);
        const Vec3 e1 = unit(cross(c.normal, {1, 0, 0}));
        plane(n + 1, {-3 * h, 3 * h, -3 * h, 3 * h}, c.offset * c.normal, e1, cross(c.normal, e1), c.normal);
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        if (c.touching) {
            EXPECT_EQ(code, 160);
            EXPECT_FALSE(line);
            continue;
        }
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(line);
        const std::vector<Vec3> samples = samples_of(*line, 4000);
        double greatest = 0;
        double nearest_apex = std::numeric_limits<double>::infinity();
        for (const Vec3& p : samples) {
            const double along = dot(p, axis);
            const double across = length(p - along * axis);
            greatest = std::max({greatest, std::fabs(across - slope * along) / std::hypot(1.0, slope),
                                 std::fabs(dot(p, c.normal) - c.offset)});
            nearest_apex = std::min(nearest_apex, length(p));
        }
        EXPECT_LT(greatest, 0.2 * lt);
        EXPECT_LT(nearest_apex, lt);
        EXPECT_NEAR(dot(samples.front(), axis), h, lt);
        EXPECT_NEAR(dot(samples.back(), axis), h, lt);
        EXPECT_GT(length(samples.front() - samples.back()), h);
        EXPECT_NEAR(line->smax - line->smin, 2 * generator, 10 * lt);
    }
}

TEST_F(AreaIntersectionExports, TurnsAtAConesApexOntoAGeneratorAtASharpAngle) {
    // Planes through the apex of a cone of height 5 that meet it in two generators less than some 26 degrees apart: a
    // slender cone's plane along its axis, and planes at a slant to the axis. The other generator, straight behind
    // the way the curve came to the apex, was taken for that way: answered 0 with one generator, rim to apex. The
    // plane at the angle gamma from the axis meets the cone of half angle alpha in the generators at the angles
    // phi = +-acos(-cot(gamma) cot(alpha)) about the axis from the normal's side: the line is both, 2 generators long.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 apex{3, -2, 7};
    const Vec3 axis = unit({0.5, -0.2, 0.7});
    const Vec3 towards = unit(cross({1, 0.1, 0}, axis));
    const Vec3 side = cross(axis, towards);
    const double h = 5;
    struct Case {
        double slope;  // radius over height
        double gamma;  // degrees
    };
    int n = 1;
    // Generators 23 degrees apart (slope 0.5 at 66 degrees), and 7.5 apart on a plane within half a degree of touching
    // a slender cone, were left at one: the corner estimated at the apex, where the cone has no normal, did not settle
    // onto both areas. Generators 4.6 degrees apart (slope 0.1 at 84.79 degrees) both crossed the ring about the apex
    // between two of its samples. Generators 0.84 degrees apart (slope 0.05 at 87.168 degrees) crossed the ring within
    // a fiftieth of its radius of each other, which counted as the way back.
    for (const Case& c : {Case{0.2, 90}, Case{0.25, 80}, Case{1, 45.5}, Case{2.5, 25}, Case{0.5, 66}, Case{0.25, 76.46},
                          Case{0.1, 84.79}, Case{0.05, 87.168}}) {
        SCOPED_TRACE(testing::Message() << c.slope << " at " << c.gamma);
        const double generator = std::hypot(h, c.slope * h);
        const double lt = 1e-4 * std::sqrt(std::numbers::pi * c.slope * h * generator);
        const double gamma = c.gamma * std::numbers::pi / 180;
        const Vec3 across = std::cos(0.3) * towards + std::sin(0.3) * side;
        const Vec3 normal = unit(std::cos(gamma) * axis + std::sin(gamma) * across);
        add_straight(50 + n, apex, apex + h * axis + c.slope * h * towards);
        turned(n, 50 + n, generator, apex, axis, towards, std::numbers::pi * c.slope * h * generator);
        const Vec3 e1 = unit(cross(normal, {0.3, 1, 0.2}));
        plane(n + 1, {-30, 30, -30, 30}, apex, e1, cross(normal, e1), normal);
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(line);
        double greatest = 0;
        for (const Vec3& p : samples_of(*line, 2000)) {
            const Vec3 q = p - apex;
            const double along = dot(q, axis);
            const double off_cone = std::fabs(length(q - along * axis) - c.slope * along) / std::hypot(1.0, c.slope);
            greatest = std::max({greatest, off_cone, std::fabs(dot(q, normal))});
        }
        EXPECT_LT(greatest, 0.2 * lt);
        EXPECT_NEAR(line->smax - line->smin, 2 * generator, 10 * lt);
    }
}

TEST_F(AreaIntersectionExports, ClosesACurveWithItsCornerAtAConesApex) {
    // A cone of height 5 and radius 3 met by a cylinder and by a sphere whose surfaces pass through its apex,
    // both of radius 1 about a centre 1 beside it: each cuts it in a closed curve with a corner at the apex,
    // the two branches meeting there at an angle. The curve was closed there with the tangent of the other
    // branch, and the line ran 5.8e-3 off the cone beside the apex. On the generator at the angle phi from
    // the centre's side, the curve lies 2 cos(phi) / 0.6 (cylinder) or 2 cos(phi) 0.6 / 1.36 (sphere) up.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 axis = unit({0.2, 0.3, 0.9});
    const Vec3 towards = unit(cross({1, 0, 0}, axis));
    const Vec3 side = cross(axis, towards);
    const double h = 5;
    const double slope = 0.6;
    const double generator = std::hypot(h, slope * h);
    const Vec3 centre = 1.0 * towards;
    int n = 1;
    for (const bool cylinder : {true, false}) {
        SCOPED_TRACE(cylinder);
        add_straight(50 + n, {}, h * axis + slope * h * towards);
        turned(n, 50 + n, generator, {}, axis, towards, std::numbers::pi * slope * h * generator);
        if (cylinder) {
            pipe(n + 1, 60 + n, centre - 0.5 * h * axis, axis, side, 1, 2 * h);
        } else {
            sphere(n + 1, 60 + n, centre, 1, side, axis);
        }
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        // The length tolerance the call sets, from the smaller area's value: the cone's, or the sphere's.
        const double lt = 1e-4 * std::sqrt(cylinder ? std::numbers::pi * slope * h * generator : 4 * std::numbers::pi);
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(line);
        const auto off_second = [&](const Vec3& p) {
            const Vec3 q = p - centre;
            return cylinder ? std::fabs(length(q - dot(q, axis) * axis) - 1) : std::fabs(length(q) - 1);
        };
        const std::vector<Vec3> samples = samples_of(*line, 4000);
        double greatest = 0;
        for (const Vec3& p : samples) {
            const double along = dot(p, axis);
            const double across = length(p - along * axis);
            greatest = std::max({greatest, std::fabs(across - slope * along) / std::hypot(1.0, slope), off_second(p)});
        }
        EXPECT_LT(greatest, 0.2 * lt);
        EXPECT_LT(length(samples.front() - samples.back()), lt);
        double curve = 0;
        Vec3 last{};
        for (int k = 0; k <= 100000; ++k) {
            const double phi = std::numbers::pi * (k / 100000.0 - 0.5);
            const double up = cylinder ? 2 * std::cos(phi) / slope : 2 * std::cos(phi) * slope / (1 + slope * slope);
            const Vec3 p = up * (axis + slope * (std::cos(phi) * towards + std::sin(phi) * side));
            curve += k > 0 ? length(p - last) : 0;
            last = p;
        }
        EXPECT_NEAR(line->smax - line->smin, curve, 1e-4 * curve);
    }
}

TEST_F(AreaIntersectionExports, AnswersAPlaneOnTheApexOfANurbsConeAsTouching) {
    // A NURBS quarter cone whose edge is drawn into its apex, where the evaluator takes the vanishing
    // derivative from beside the edge and gives a normal there that turns along it. Planes that meet the cone
    // at its apex alone were answered 128: a march was tried from the apex, where the curve's tangent is noise.
    // A plane along a generator through the apex still gives that generator.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 touching[] = {{0, 0, 1}, unit({-1, -1, 2}), unit({1, 1, 4})};
    int n = 1;
    for (const double far : {0.0, 1e6}) {
        for (const double r : {0.05, 5000.0}) {
            const Vec3 apex = far * unit({1, 1, 1});
            for (const Vec3& normal : touching) {
                SCOPED_TRACE(testing::Message() << far << " " << r << " " << normal.x << " " << normal.z);
                nurbs_quarter_cone(n, r, apex);
                const Vec3 e1 = unit(cross(normal, {1, 0.3, 0}));
                plane(n + 1, {-2 * r, 2 * r, -2 * r, 2 * r}, apex, e1, cross(normal, e1), normal);
                const auto [code, line] = meet(n, n + 1, 2000400 + n);
                n += 2;
                EXPECT_EQ(code, 160);
                EXPECT_FALSE(line);
            }
        }
    }
    const Vec3 across = unit({1, -1, 0});
    nurbs_quarter_cone(n, 5, {});
    plane(n + 1, {-10, 10, -10, 10}, {}, {0, 0, 1}, cross(across, {0, 0, 1}), across);
    const auto [code, line] = meet(n, n + 1, 2000400 + n);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(line);
    for (const Vec3& p : samples_of(*line, 200)) {
        EXPECT_NEAR(p.x, p.z / std::sqrt(2.0), 1e-5);
        EXPECT_NEAR(p.y, p.z / std::sqrt(2.0), 1e-5);
    }
    EXPECT_NEAR(line->smax - line->smin, 5 * std::sqrt(2.0), 1e-4);
}

TEST_F(AreaIntersectionExports, LaysTheGeneratorOfANurbsConeWithoutRunningBack) {
    // Vertical planes through the apex of NURBS quarter cones cut them along a generator. At radius 5000 the
    // marched points lay on it, but the line laid through them ran past a point beside the seed and back: 0.05
    // to 0.09 too long, and 13 or 14 of 100,000 samples moved back towards the rim.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    int n = 1;
    for (const double r : {5000.0, 5.0}) {
        for (const double w : {0.3, std::numbers::pi / 4, 1.2}) {
            SCOPED_TRACE(testing::Message() << r << " " << w);
            const Vec3 apex = 1e3 * unit({1, 2, 3});
            nurbs_quarter_cone(n, r, apex);
            const Vec3 normal{-std::sin(w), std::cos(w), 0};
            plane(n + 1, {-2 * r, 2 * r, -2 * r, 2 * r}, apex, {0, 0, 1}, cross(normal, {0, 0, 1}), normal);
            const auto [code, line] = meet(n, n + 1, 2000400 + n);
            n += 2;
            ASSERT_EQ(code, 0);
            ASSERT_TRUE(line);
            const double generator = r * std::sqrt(2.0);
            EXPECT_NEAR(line->smax - line->smin, generator, 1e-9 * generator);
            const double sense = length(point_of(*line, line->smin) - apex) < 1e-6 * r ? 1 : -1;
            double last = sense > 0 ? 0 : generator;
            int back = 0;
            for (const Vec3& p : samples_of(*line, 100000)) {
                const double from_apex = length(p - apex);
                back += sense * (from_apex - last) < -1e-12 * generator ? 1 : 0;
                last = from_apex;
            }
            EXPECT_EQ(back, 0);
        }
    }
}

TEST_F(AreaIntersectionExports, TurnsAtTheApexOfANurbsConeOntoTheOtherGenerator) {
    // A plane through the apex of the NURBS quarter cone x^2 + y^2 = z^2 and two of its generators, at azimuths
    // inside the quarter: the march ended at the apex, where the evaluator takes the vanishing derivative from
    // beside the edge drawn into it, and the curve was answered with one generator, half its length.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const auto generator = [](double degrees) {
        const double azimuth = degrees * std::numbers::pi / 180;
        return Vec3{std::cos(azimuth), std::sin(azimuth), 1};
    };
    const double r = 5;
    const double tolerance = 1e-4 * std::sqrt(std::numbers::pi * r * r * std::sqrt(2.0) / 4);
    int n = 1;
    for (const Vec3& apex : {Vec3{}, Vec3{15, -10, 35}}) {
        for (const auto& [first, second] : {std::pair{10.0, 80.0}, std::pair{40.0, 50.0}, std::pair{5.0, 20.0}}) {
            SCOPED_TRACE(testing::Message() << apex.z << ": " << first << " and " << second);
            const Vec3 normal = unit(cross(generator(first), generator(second)));
            nurbs_quarter_cone(n, r, apex);
            const Vec3 e1 = unit(cross(normal, {1, 0.3, 0}));
            plane(n + 1, {-3 * r, 3 * r, -3 * r, 3 * r}, apex, e1, cross(normal, e1), normal);
            const auto [code, line] = meet(n, n + 1, 2000500 + n);
            n += 2;
            ASSERT_EQ(code, 0);
            ASSERT_TRUE(line);
            for (const Vec3& p : samples_of(*line, 400)) {
                const Vec3 q = p - apex;
                EXPECT_NEAR(std::hypot(q.x, q.y), q.z, tolerance);
                EXPECT_NEAR(dot(q, normal), 0, tolerance);
            }
            EXPECT_NEAR(line->smax - line->smin, 2 * std::sqrt(2.0) * r, 10 * tolerance);
        }
    }
}

TEST_F(AreaIntersectionExports, FollowsACurveThroughTheAxisPointOfAHornTorus) {
    // The half of a horn torus (a half circle of radius 5 from a point of its axis, turned about it), where the
    // normal vanishes at that point, cut by planes 5e-6 beside the axis at two angles: one was answered 0 with
    // a line 1.9e17 long, the other with one 0.17 long, 2.9e-4 off both areas. Each cuts it in two half circles
    // joined near the axis point, about 2 pi 5 long. A step turning back beside the axis point was later taken
    // round a corner onto the other half circle, a bow 4.7e-3 off both areas that 400 samples passed between,
    // so the line is sampled densely.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 axis = unit({0.2, 0.3, 0.9});
    const Vec3 towards = unit(cross({1, 0, 0}, axis));
    const Vec3 side = cross(axis, towards);
    const double a = 5;
    const double offset = 5e-6;
    int n = 1;
    for (const double w : {0.3, 1.0}) {
        SCOPED_TRACE(w);
        const Vec3 normal = unit(cross(axis, std::cos(w) * towards + std::sin(w) * side));
        add_arc(50 + n, {}, 2 * a * towards, a * towards, cross(towards, axis));
        turned(n, 50 + n, std::numbers::pi * a, {}, axis, towards, 4 * std::numbers::pi * std::numbers::pi * a * a);
        const Vec3 e1 = unit(cross(normal, {1, 0, 0}));
        plane(n + 1, {-5 * a, 5 * a, -5 * a, 5 * a}, offset * normal, e1, cross(normal, e1), normal);
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(line);
        double greatest = 0;
        for (const Vec3& p : samples_of(*line, 20000)) {
            const double along = dot(p, axis);
            const double across = length(p - along * axis);
            greatest = std::max({greatest, std::fabs(std::hypot(across - a, along) - a), std::fabs(dot(p, normal) - offset)});
        }
        EXPECT_LT(greatest, 2e-5);
        EXPECT_NEAR(line->smax - line->smin, 2 * std::numbers::pi * a, 1e-3 * 2 * std::numbers::pi * a);
    }
}

TEST_F(AreaIntersectionExports, FollowsACurveBesideThePoleOfANurbsEllipsoidToTheEdgeItLeavesBy) {
    // Octants of ellipsoids of radius 5000 drawn as NURBS areas whose edge is drawn into the pole, cut by
    // vertical planes five length tolerances beside the pole. Each curve runs from the equator up past the
    // pole and leaves by the octant's side y = 0 there. A long step past the pole ended on the other side of
    // it, where the parameters race, and the line was ended on the pole's edge: answered 0, its end halfway
    // between the pole and the plane, 2.5 length tolerances off the plane, and up to 23 long.
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const double r = 5000;
    const double beside = 5e-3;
    const double lt = 1e-3;  // the call's length tolerance at this size
    struct Case {
        double flattening;  // the polar radius over r
        double turn;        // the plane's direction from the x axis
        Vec3 centre;
    };
    const Case cases[] = {
        {1, std::numbers::pi / 4, {}},
        {1, 0.3, {}},
        {0.5, 0.3, {}},
        {0.5, 1.2, {}},
        {2, std::numbers::pi / 4, {}},
        {2, 1.2, {}},
        {1, 1.2, 1e6 * unit({1, 1, 1})},
    };
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const double height = c.flattening * r;
        nurbs_octant(n, r, height, c.centre);
        const Vec3 normal{std::sin(c.turn), -std::cos(c.turn), 0};
        plane(n + 1, {-3 * r, 3 * r, -3 * r, 3 * r}, c.centre + beside * normal, {0, 0, 1}, cross(normal, {0, 0, 1}),
              normal);
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(line);
        double greatest = 0;
        for (const Vec3& at : samples_of(*line, 4000)) {
            const Vec3 p = at - c.centre;
            const double f = (p.x * p.x + p.y * p.y) / (r * r) + p.z * p.z / (height * height) - 1;
            const Vec3 gradient{2 * p.x / (r * r), 2 * p.y / (r * r), 2 * p.z / (height * height)};
            greatest = std::max({greatest, std::fabs(f) / length(gradient), std::fabs(dot(p, normal) - beside)});
        }
        EXPECT_LT(greatest, 0.2 * lt);
        const OctantCut curve = octant_cut(r, height, beside, c.turn);
        EXPECT_NEAR(line->smax - line->smin, curve.length, lt);
    }
}

TEST_F(AreaIntersectionExports, EndsACurveThatGrazesBeyondAnEdgeBesideThePoleOfASmallNurbsEllipsoidWhereItCrossedIt) {
    // Octants of ellipsoids of radius 0.05 drawn as NURBS areas whose edge is drawn into the pole, cut by vertical
    // planes within two length tolerances of the pole. Each curve runs from the equator up to the octant's side
    // y = 0 beside the pole, then grazes on beyond that side, within the tolerance, towards the pole, where even
    // the shortest step leapt: the march failed, and the seed at the pole, which the plane passes within the
    // tolerance, answered the areas as touching (160), or the call failed (128).
    const double r = 0.05;
    const double lt = 1e-4;  // the call's length tolerance at this size
    struct Case {
        double flattening;  // the polar radius over r
        double turn;        // the plane's direction from the x axis
        double beside;      // the plane's distance from the pole, in length tolerances
    };
    const Case cases[] = {
        {0.5, 0.3, 0.5},
        {0.5, std::numbers::pi / 4, 0.2},
        {1, std::numbers::pi / 4, 0.5},
        {1, 0.3, 2},
        {1, 1.2, 0.5},
        {2, 0.3, 1},
        {2, 1.2, 0.5},
    };
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const double height = c.flattening * r;
        const double beside = c.beside * lt;
        nurbs_octant(n, r, height, {});
        const Vec3 normal{std::sin(c.turn), -std::cos(c.turn), 0};
        plane(n + 1, {-3 * r, 3 * r, -3 * r, 3 * r}, beside * normal, {0, 0, 1}, cross(normal, {0, 0, 1}), normal);
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(line);
        const OctantCut curve = octant_cut(r, height, beside, c.turn);
        EXPECT_NEAR(line->smax - line->smin, curve.length, lt);
        const Vec3 ends[] = {point_of(*line, line->smin), point_of(*line, line->smax)};
        EXPECT_LT(std::min(length(ends[0] - curve.end), length(ends[1] - curve.end)), lt);
    }
}

TEST_F(AreaIntersectionExports, AnswersARectangleInsideALargeSphereAsApart) {
    // A rectangle 3000 across inside a sphere of radius 5000, its edge 0.005 to 0.5 beside the centre: the
    // feet of its edge's places on the sphere were refused there, and the call answered 128 where the areas
    // do not meet.
    const double r = 5000;
    const auto unit = [](const Vec3& v) { return v / length(v); };
    const Vec3 axis = unit({0.2, 0.3, 0.9});
    const Vec3 towards = unit(cross({1, 0, 0}, axis));
    int n = 1;
    for (const double beside : {0.005, 0.5}) {
        SCOPED_TRACE(beside);
        sphere(n, 50 + n, {}, r, axis, towards);
        plane(n + 1, {-0.3 * r, 0.3 * r, 0, 0.6 * r}, beside * towards, axis, towards, cross(axis, towards));
        const auto [code, line] = meet(n, n + 1, 2000400 + n);
        n += 2;
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(line);
    }
}

TEST_F(AreaIntersectionExports, ProjectsAPolylineOfAnyLength) {
    // A zigzag of 300 vertices (x, 1 or 3, 1) above the floor z = 0.
    plane(1, {0, 300, 0, 5});
    constexpr int vertices = 300;
    const auto vertex = [](int i) { return Vec3{static_cast<double>(i), i % 2 == 0 ? 1.0 : 3.0, 1}; };
    add_line(12, [&](Line& polyline) {
        std::vector<double> points;
        for (int i = 0; i < vertices; ++i) {
            const Vec3 at = vertex(i);
            points.insert(points.end(), {at.x, at.y, at.z});
        }
        QDB_GEO_GLN_SPLINEINTER(polyline, 0, spline_mode::polyline, PointList{points, 3});
    });
    const int floor_key[] = {0, 32, 1};
    const int line_key[] = {0, 31, 12};
    const int three = 3;
    const int options = 0;
    const int target[] = {0, 3, 1000007};
    ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPRO1(floor_key, &three, line_key, &three, &options, target, nullptr, nullptr),
              0);
    const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
    ASSERT_TRUE(line);
    expect_near(point_of(*line, line->smin), {0, 1, 0}, 1e-9);
    expect_near(point_of(*line, line->smax), {vertices - 1, 3, 0}, 1e-9);
    for (const int i : {1, 128, 200, vertices - 2}) {
        SCOPED_TRACE(i);
        double station = 0;
        double distance = 1;
        QDB_GEO_GAXLOT8(view_line(line.get()), Options(), vertex(i) - Vec3{0, 0, 1}, station, &distance);
        EXPECT_LT(distance, 1e-4);  // within the foot search's tolerance
    }
}

TEST_F(AreaIntersectionExports, ProjectsAStraightAcrossTwoOppositeEdgesWithBothCrossings) {
    // Straights 1 above the rectangle [0, 10] x [0, 5] of the floor, and where their plans cross its edges;
    // outside it the new line follows the edges, to the feet of the straight's ends held on them (the
    // straights are lengthened by the extension, which moves those feet).
    plane(1, {0, 10, 0, 5});
    const int floor_key[] = {0, 32, 1};
    const int three = 3;
    const int options = 0;
    const int target[] = {0, 3, 1000008};
    const struct {
        Vec3 from;
        Vec3 to;
        std::vector<Vec3> crossings;
        Vec3 first_foot;
        Vec3 last_foot;
    } straights[] = {
        // Out over two opposite edges.
        {{-2, 1, 1}, {12, 4, 1}, {{0, 1 + 3.0 / 7, 0}, {10, 1 + 18.0 / 7, 0}}, {0, 1, 0}, {10, 4, 0}},
        // Out over an edge to beyond a corner.
        {{7, 2, 1}, {13, 6, 1}, {{10, 4, 0}}, {7, 2, 0}, {10, 5, 0}},
        // From beyond one corner to beyond the opposite one, in over the top edge and out over the right one.
        {{-1, 6, 1}, {13, -1, 1}, {{1, 5, 0}, {10, 0.5, 0}}, {0, 5, 0}, {10, 0, 0}},
    };
    int number = 11;
    for (const auto& straight : straights) {
        add_straight(number, straight.from, straight.to);
        const int line_key[] = {0, 31, number++};
        for (const float extension : {0.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << straight.from.x << " " << straight.from.y << ", extension " << extension);
            ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPRO1(floor_key, &three, line_key, &three, &options, target, nullptr,
                                                   &extension),
                      0);
            const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
            ASSERT_TRUE(line);
            for (const Vec3& crossing : straight.crossings) {
                double station = 0;
                double distance = 1;
                QDB_GEO_GAXLOT8(view_line(line.get()), Options(), crossing, station, &distance);
                EXPECT_LT(distance, 1e-6) << crossing.x << " " << crossing.y;
            }
            if (extension == 0) {
                expect_near(point_of(*line, line->smin), straight.first_foot, 1e-9);
                expect_near(point_of(*line, line->smax), straight.last_foot, 1e-9);
            }
        }
    }

    // A straight inside whose lengthening by 1 runs out over the top and the bottom edge: the crossings, at
    // x = 0.5 and 5.5, belong to no station of the straight.
    add_straight(number, {1, 4.5, 1}, {5, 0.5, 1});
    const int inside[] = {0, 31, number++};
    const float one = 1;
    ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPRO1(floor_key, &three, inside, &three, &options, target, nullptr, &one), 0);
    for (const Vec3& crossing : {Vec3{0.5, 5, 0}, Vec3{5.5, 0, 0}}) {
        double station = 0;
        double distance = 1;
        QDB_GEO_GAXLOT8(view_line(QDB_GEO_GET_GLN(0, 3, target[2], 0).get()), Options(), crossing, station, &distance);
        EXPECT_LT(distance, 1e-6) << crossing.x;
    }

    // A straight that passes by the corner (0, 5) outside: no crossing, the new line follows the edges round the
    // corner from the held foot of one end to that of the other. It joined them by their chord through (1, 4.5),
    // where nothing of the straight projects.
    add_straight(number, {-2, 4, 1}, {2, 8, 1});
    const int by_corner[] = {0, 31, number};
    ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPRO1(floor_key, &three, by_corner, &three, &options, target, nullptr, nullptr),
              0);
    const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
    ASSERT_TRUE(line);
    expect_near(point_of(*line, line->smin), {0, 4, 0}, 1e-9);
    expect_near(point_of(*line, line->smax), {2, 5, 0}, 1e-9);
    for (int k = 0; k <= 40; ++k) {
        const Vec3 on = point_of(*line, line->smin + (line->smax - line->smin) * k / 40);
        SCOPED_TRACE(testing::Message() << on.x << " " << on.y);
        EXPECT_LT(std::min(std::fabs(on.x), std::fabs(on.y - 5)), 0.02);  // on the two edges
        EXPECT_GT(on.x, -1e-3);
        EXPECT_LT(on.y, 5 + 1e-3);
    }
    double station = 0;
    double distance = 1;
    QDB_GEO_GAXLOT8(view_line(line.get()), Options(), {0, 5, 0}, station, &distance);
    EXPECT_LT(distance, 0.02);
}

TEST_F(AreaIntersectionExports, LaysAStraightAboveACylinderOntoItsArc) {
    // The straight at height 7 across the cylinder of radius 5 about the x axis: its projection is the arc
    // of radius 5 in the plane x = 5 between the angles of its ends, not the chord between their feet.
    cylinder(1, 20);
    add_straight(11, {5, -3, 7}, {5, 3, 7});
    const int cylinder_key[] = {0, 32, 1};
    const int line_key[] = {0, 31, 11};
    const int three = 3;
    const int options = 0;
    const int target[] = {0, 3, 1000010};
    ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPRO1(cylinder_key, &three, line_key, &three, &options, target, nullptr, nullptr),
              0);
    const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
    ASSERT_TRUE(line);
    for (int k = 0; k <= 20; ++k) {
        const Vec3 on = point_of(*line, line->smin + (line->smax - line->smin) * k / 20);
        EXPECT_NEAR(on.x, 5, 1e-6);
        EXPECT_NEAR(std::hypot(on.y, on.z), 5, 1e-4) << k;
    }
    const Vec3 first = point_of(*line, line->smin);
    const Vec3 last = point_of(*line, line->smax);
    EXPECT_NEAR(std::atan2(first.z, first.y), std::atan2(7.0, -3.0), 1e-6);
    EXPECT_NEAR(std::atan2(last.z, last.y), std::atan2(7.0, 3.0), 1e-6);
    EXPECT_NEAR(line->smax - line->smin, 5 * (std::atan2(7.0, -3.0) - std::atan2(7.0, 3.0)), 1e-4);
}

/// Points along the circle of radius `r` about `centre` in z = 0 from angle `from` to `to` (radians).
std::vector<Vec3> arc_points(const Vec3& centre, double r, double from, double to) {
    std::vector<Vec3> points;
    for (int k = 0; k <= 2000; ++k) {
        const double angle = from + (to - from) * k / 2000;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), 0});
    }
    return points;
}

std::vector<Vec3> segment_points(const Vec3& from, const Vec3& to) {
    std::vector<Vec3> points;
    for (int k = 0; k <= 2000; ++k) {
        points.push_back(from + (to - from) * (k / 2000.0));
    }
    return points;
}

/// The projection of structural line `line` onto structural area `area` through the exported entry, with no
/// offset or extension, written as axis `target`: the new line, null when none was written.
LineHandle projected_line(int area, int line, int target) {
    const int area_key[] = {0, 32, area};
    const int line_key[] = {0, 31, line};
    const int three = 3;
    const int options = 0;
    const int target_key[] = {0, 3, target};
    if (QDB_GEO_2_mp_QDB_GEO_GARPRO1(area_key, &three, line_key, &three, &options, target_key, nullptr, nullptr) != 0) {
        return {};
    }
    return QDB_GEO_GET_GLN(0, 3, target, 0);
}

double distance_to(const Vec3& point, const std::vector<Vec3>& path) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const Vec3& on : path) {
        nearest = std::min(nearest, length(on - point));
    }
    return nearest;
}

TEST_F(AreaIntersectionExports, KeepsAProjectionThatTurnsAtTheEdgesOnTheArea) {
    // Lines 2 above the rectangle [0, 10] x [0, 8]: where their plans leave it the new line turns onto the
    // edge. The path it must take is drawn in closed form; the spline through the new line's points must
    // neither swing out of the rectangle nor cut the turns.
    plane(1, {0, 10, 0, 8});
    const int floor_key[] = {0, 32, 1};
    const int three = 3;
    const int options = 0;
    const int target[] = {0, 3, 1000011};
    const double degree = std::numbers::pi / 180;
    const double turn = std::asin(0.8);  // where the circle of radius 5 about (5, 4) meets y = 0 and y = 8
    const auto on_circle = [&](double angle) { return Vec3{5 + 5 * std::cos(angle), 4 + 5 * std::sin(angle), 2}; };

    // An arc over the top and the bottom edge, from below the bottom edge round to below it again.
    add_arc(11, on_circle(-70 * degree), on_circle(250 * degree), {5, 4, 2}, {0, 0, 1});
    std::vector<Vec3> over_two_edges = segment_points({on_circle(-70 * degree).x, 0, 0}, {8, 0, 0});
    for (const auto& piece : {arc_points({5, 4, 0}, 5, -turn, turn), segment_points({8, 8, 0}, {2, 8, 0}),
                              arc_points({5, 4, 0}, 5, std::numbers::pi - turn, std::numbers::pi + turn),
                              segment_points({2, 0, 0}, {on_circle(250 * degree).x, 0, 0})}) {
        over_two_edges.insert(over_two_edges.end(), piece.begin(), piece.end());
    }
    // A straight from beyond the left edge, in over it and out over the bottom one towards beyond the corner
    // (10, 0): from the foot of its start down the left edge, across, and along the bottom edge.
    add_straight(12, {-3, 4, 2}, {13, -4, 2});
    std::vector<Vec3> beyond_a_corner = segment_points({0, 4, 0}, {0, 2.5, 0});
    for (const auto& piece : {segment_points({0, 2.5, 0}, {5, 0, 0}), segment_points({5, 0, 0}, {10, 0, 0})}) {
        beyond_a_corner.insert(beyond_a_corner.end(), piece.begin(), piece.end());
    }

    // A curve through (i, 4 or 6, 1), i from 0 to 4, out over the top edge of [0, 50] x [0, 5] and back in
    // over it, with points of its polyline on y = 5 where it crosses: it turns onto the edge at one of its
    // own points.
    plane(2, {0, 50, 0, 5});
    add_line(13, [](Line& zigzag) {
        std::vector<double> points;
        for (int i = 0; i <= 4; ++i) {
            points.insert(points.end(), {static_cast<double>(i), i % 2 == 0 ? 4.0 : 6.0, 1});
        }
        QDB_GEO_GLN_LOCALINTER(zigzag, 0, PointColumns{points, 3}, std::nullopt);
    });

    const std::pair<int, const std::vector<Vec3>*> cases[] = {{11, &over_two_edges}, {12, &beyond_a_corner}};
    for (const auto& [number, path] : cases) {
        SCOPED_TRACE(number);
        const int line_key[] = {0, 31, number};
        ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPRO1(floor_key, &three, line_key, &three, &options, target, nullptr,
                                               nullptr),
                  0);
        const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
        ASSERT_TRUE(line);
        const std::vector<Vec3> samples = samples_of(*line, 10000);
        double outside = 0;
        double off_path = 0;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const Vec3& on = samples[k];
            outside = std::max({outside, -on.x, on.x - 10, -on.y, on.y - 8});
            if (k % 5 == 0) {
                off_path = std::max(off_path, distance_to(on, *path));
            }
        }
        double path_missed = 0;
        for (std::size_t k = 0; k < path->size(); k += 20) {
            path_missed = std::max(path_missed, distance_to((*path)[k], samples));
        }
        EXPECT_LT(outside, 1e-4);
        EXPECT_LT(off_path, 5e-3);
        EXPECT_LT(path_missed, 5e-3);
    }

    const int strip_key[] = {0, 32, 2};
    const int zigzag_key[] = {0, 31, 13};
    ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GARPRO1(strip_key, &three, zigzag_key, &three, &options, target, nullptr, nullptr),
              0);
    const LineHandle line = QDB_GEO_GET_GLN(0, 3, target[2], 0);
    ASSERT_TRUE(line);
    double highest = 0;
    for (int k = 0; k <= 10000; ++k) {
        highest = std::max(highest, point_of(*line, line->smin + (line->smax - line->smin) * k / 10000).y);
    }
    EXPECT_LT(highest, 5 + 1e-3);
}

TEST_F(AreaIntersectionExports, KeepsAProjectionThatStopsOnAnEdgeOfACurvedAreaOnTheArea) {
    // The quarter of the cylinder of radius 5 about the x axis between the angles 0 and 90 degrees, and the
    // straight y + z = 6 in the plane x = 5 above it: its projection runs from the edge at angle 0 round the
    // quarter circle to the edge at 90 degrees, the feet of its ends held there while it passes beyond.
    long_cylinder(1, 11, 0, 10, 0, std::numbers::pi / 2);
    add_straight(12, {5, 8, -2}, {5, -2, 8});
    const LineHandle line = projected_line(1, 12, 1000012);
    ASSERT_TRUE(line);
    double outside = 0;
    double off_circle = 0;
    for (int k = 0; k <= 2000; ++k) {
        const Vec3 on = point_of(*line, line->smin + (line->smax - line->smin) * k / 2000);
        outside = std::max({outside, -on.y, -on.z});
        off_circle = std::max(off_circle, std::fabs(std::hypot(on.y, on.z) - 5));
    }
    EXPECT_LT(outside, 0.02);
    EXPECT_LT(off_circle, 0.015);
    expect_near(point_of(*line, line->smin), {5, 5, 0}, 1e-6);
    expect_near(point_of(*line, line->smax), {5, 0, 5}, 1e-6);
}

TEST_F(AreaIntersectionExports, ProjectsAStraightOverACurvedAreasEdgesWhereItsFeetCrossThem) {
    // A part of the cylinder of radius 5 about the x axis, angles 0.3 to 2.8, and straights that run across
    // it obliquely from beyond one edge to beyond the other: above it, and inside it on the concave side.
    // The line is nearest to an edge before its feet reach it, so the crossings lie where the feet cross.
    long_cylinder(1, 21, 0, 10, 0.3, 2.8);
    const auto foot = [](const Vec3& p) {
        const double angle = std::clamp(std::atan2(p.z, p.y), 0.3, 2.8);
        return Vec3{std::clamp(p.x, 0.0, 10.0), 5 * std::cos(angle), 5 * std::sin(angle)};
    };
    const std::pair<Vec3, Vec3> straights[] = {{{1, -8, 2}, {9, 8, 2}}, {{1, -4, 1}, {9, 4, 1}}};
    int number = 11;
    for (const auto& [from, to] : straights) {
        SCOPED_TRACE(number);
        add_straight(number, from, to);
        std::vector<Vec3> path;
        for (int k = 0; k <= 20000; ++k) {
            path.push_back(foot(from + (to - from) * (k / 20000.0)));
        }
        const LineHandle line = projected_line(1, number, 1000000 + number);
        ASSERT_TRUE(line);
        const std::vector<Vec3> samples = samples_of(*line, 4000);
        double off_path = 0;
        for (std::size_t k = 0; k < samples.size(); k += 4) {
            off_path = std::max(off_path, distance_to(samples[k], path));
        }
        double path_missed = 0;
        for (std::size_t k = 0; k < path.size(); k += 100) {
            path_missed = std::max(path_missed, distance_to(path[k], samples));
        }
        EXPECT_LT(off_path, 5e-3);
        EXPECT_LT(path_missed, 5e-3);
        ++number;
    }
}

}  // namespace
}  // namespace qvx::geo
