// The C face of the searches and queries on areas, called as other programs call it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "area_search_fixture.h"
#include "qvx/geo/evaluation/parameter_grid.h"

extern "C" {
// Drives the exported C functions that find feet, grids, NURBS data, shells and boundary tables of
// areas, and checks their answers, counts and arrays. All arguments go by pointer; one function
// takes the area itself, the others a descriptor with its length, which finds an area the fixture
// has built under that number. Counts and arrays are preset to marker values such as 7 or -1, so
// that a test can tell what a refused call left untouched. Most expected values follow from the
// fixture's quarter cylinder of radius 5 and height 10.
int QDB_GEO_2_mp_QDB_GEO_GARLOT8(qvx::geo::Area* const* item, const int* options, const double* point, double* u,
                                 double* v, double* distance);
int QDB_GEO_2_mp_QDB_GEO_GARLOT1(const int* descriptor, const int* length, const int* options, const float* point,
                                 float* u, float* v, float* distance);
// `nu` and `nv` go both ways: the counts wanted on entry, the counts given on return. The extents
// are the room of `points` in each direction, so they and the counts must be set before a call.
int QDB_GEO_2_mp_QDB_GEO_GET_GAR_PGRID1(const int* descriptor, const int* length, const int* option, float* points,
                                        const int* extent_u, const int* extent_v, int* nu, int* nv);
// The four counts are read as well as written, like those of the grid. Room of 0 with counts of 0
// asks for the sizes, and the arrays may then be null.
int QDB_GEO_2_mp_QDB_GEO_GET_GAR_NURBS1(const int* descriptor, const int* length, const int* options, int* degree_u,
                                        int* degree_v, float* points, const int* room_u, const int* room_v, int* nu,
                                        int* nv, float* u_knots, const int* u_room, int* u_count, float* v_knots,
                                        const int* v_room, int* v_count);
// `cell_room` counts integers, but `point_room` counts points of three floats: a room of 100 needs
// 100 integers in `cells` and 300 floats in `points`.
int QDB_GEO_0_mp_QDB_GEO_GARSHELL1(const int* descriptor, const int* length, const int* options,
                                   const float* tolerance, int* cells, const int* cell_room, float* points,
                                   const int* point_room, int* entry_count, int* point_count);
int QDB_GEO_0_mp_QDB_GEO_GARBOUND1(const int* descriptor, const int* length, const int* unused, const float* tolerance,
                                   int* table, const int* table_room, float* points, const int* point_room,
                                   int* boundary_count, int* point_count);
}

namespace qvx::geo {
namespace {

class AreaSearchExports : public AreaSearchTest {};

TEST_F(AreaSearchExports, FindFeetGridsDataAndShellsOfAnArea) {
    const auto area = quarter_cylinder(1);
    Area* item = area.get();
    const int options = 0;
    // The point lies at radius 6, angle 0.5 and height 2, so its foot is 1 away on radius 5 and v
    // = 2 / 10 = 0.2. `u` goes unchecked because the rational arc does not run evenly with the
    // angle.
    const double point[] = {6 * std::cos(0.5), 6 * std::sin(0.5), 2};
    double u = 0;
    double v = 0;
    double distance = 0;
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GARLOT8(&item, &options, point, &u, &v, &distance), 0);
    EXPECT_NEAR(distance, 1, 1e-7);
    EXPECT_NEAR(v, 0.2, 1e-7);

    const int descriptor[] = {1};
    const int length = 1;
    // The foot of (0, 7, 5) is (0, 5, 5), at the end of the arc (u = 1) and half the height (v =
    // 0.5). The distance is optional here: null is passed for it.
    const float narrow[] = {0, 7, 5};
    float fu = 0;
    float fv = 0;
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GARLOT1(descriptor, &length, &options, narrow, &fu, &fv, nullptr), 0);
    EXPECT_NEAR(fu, 1, 1e-6);
    EXPECT_NEAR(fv, 0.5, 1e-6);

    const int lookup = 1;
    const int extent = 0;
    int nu = 0;
    int nv = 0;
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GET_GAR_PGRID1(descriptor, &length, &lookup, nullptr, &extent, &extent, &nu, &nv), 0);
    EXPECT_EQ(nu, 8);
    EXPECT_EQ(nv, 2);
    // No array holds no points, whatever extents come with it: the net and the grid were written through the
    // null array.
    const int four = 4;
    // The counts of 3 and extents of 4 would allow a copy, so only the null array stands in its
    // way. Both modes then give a `nu` of 0, but only mode 0 answers with a code; the lookup still
    // answers 0.
    for (const int mode : {0, lookup}) {
        SCOPED_TRACE(mode);
        nu = 3;
        nv = 3;
        EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GET_GAR_PGRID1(descriptor, &length, &mode, nullptr, &four, &four, &nu, &nv),
                  mode == 0 ? too_few_grid_points : 0);
        EXPECT_EQ(nu, 0);
    }

    int degree_u = 0;
    int degree_v = 0;
    int room = 0;
    int counts[4] = {0, 0, 0, 0};
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GET_GAR_NURBS1(descriptor, &length, &options, &degree_u, &degree_v, nullptr, &room,
                                                  &room, &counts[0], &counts[1], nullptr, &room, &counts[2], nullptr,
                                                  &room, &counts[3]),
              0);
    EXPECT_EQ(degree_u, 2);
    EXPECT_EQ(counts[0], 3);
    // An arc of 3 control points and degree 2 has 3 + 2 - 1 = 4 knots, as end knots are stored
    // only as often as the degree.
    EXPECT_EQ(counts[2], 4);

    std::vector<int> cells(100);
    std::vector<float> points(3 * 100);
    const float tolerance = 0.3f;
    const int cell_room = 100;
    const int point_room = 100;
    int entries = 0;
    int shell_points = 0;
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GARSHELL1(descriptor, &length, &options, &tolerance, cells.data(), &cell_room,
                                             points.data(), &point_room, &entries, &shell_points),
              0);
    // A cell takes 5 entries, so 4 x 4 cells make 80, and their corners 5 x 5 = 25 points.
    EXPECT_EQ(entries, 5 * 4 * 4);  // 1.2 / 0.3 intervals each way
    EXPECT_EQ(shell_points, 25);
    // Point 24 is the last corner, on the upper edge of the cylinder, so its z is the full height
    // of 10.
    EXPECT_NEAR(points[3 * 24 + 2], 10, 1e-6);
}

TEST_F(AreaSearchExports, TakeAMissingToleranceAsNoneAboveZero) {
    // A missing tolerance was read through, which ended the program. A plane's shell needs none; a curved
    // area's shell and the boundary tables refuse a tolerance not above 0.
    quarter_cylinder(2);
    add_area(3, AreaType::plane, {0, 10, 0, 5});
    const int length = 1;
    const int options = 0;
    const int room = 100;
    for (const int number : {2, 3}) {
        SCOPED_TRACE(number);
        const int descriptor[] = {number};
        std::vector<int> cells(room, 7);
        std::vector<float> points(3 * room, 7);
        int entries = -1;
        int point_count = -1;
        const bool plane = number == 3;
        EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GARSHELL1(descriptor, &length, &options, nullptr, cells.data(), &room,
                                                 points.data(), &room, &entries, &point_count),
                  plane ? 0 : eval_code::failed);
        // The plane's 2 x 2 cells have 3 x 3 = 9 corners. For the curved area the count keeps its
        // preset -1, since the refusal comes before it is written.
        EXPECT_EQ(point_count, plane ? 9 : -1);  // a plane's shell is 2 x 2 cells
        // The boundary table needs a tolerance even for the plane, unlike the shell. The first
        // null stands for the argument the function does not use.
        EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GARBOUND1(descriptor, &length, nullptr, nullptr, cells.data(), &room,
                                                 points.data(), &room, &entries, &point_count),
                  eval_code::failed);
    }
}

TEST_F(AreaSearchExports, GiveNoSinglePrecisionPointsBeyondTheLargestFloat) {
    // The net, the grid, the control points and the shell of an area reaching beyond the largest float came
    // out infinite with answer 0.
    const auto area = quarter_cylinder(2);
    // Only the three coordinates are scaled, not the weight at index 3. As the coordinates are
    // stored multiplied by the weight, the points themselves grow by `factor` and the shape stays
    // the same. Calls add up: 1e38 and then 0.1 leave a factor of 1e37.
    const auto scale = [&](double factor) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j) {
                for (int axis = 0; axis < 3; ++axis) {
                    area->control_points.at(axis, i, j) *= factor;
                }
            }
        }
    };
    // The largest float is about 3.4e38, so the radius of 5e38 and the height of 1e39 fit the
    // stored doubles but not the arrays of the caller.
    scale(1e38);  // the arc's radius is 5e38
    const int descriptor[] = {2};
    const int length = 1;
    const int options = 0;
    const int extent = 4;
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        std::vector<float> points(3 * extent * extent, 7);
        int nu = extent;
        int nv = extent;
        EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GET_GAR_PGRID1(descriptor, &length, &mode, points.data(), &extent, &extent, &nu,
                                                      &nv),
                  eval_code::failed);
        // The refusal must leave no partial copy: even points that would fit a float are not
        // written.
        EXPECT_EQ(points, std::vector<float>(points.size(), 7));
        EXPECT_EQ(nu * nv, 0);
    }

    int degree_u = 0;
    int degree_v = 0;
    std::vector<float> net(4 * 3 * 2, 7);
    std::vector<float> knots(4, 7);
    const int room_u = 3;
    const int room_v = 2;
    const int knot_room = 4;
    // These are the exact stored sizes, 3 x 2 points with 4 and 2 knots, so no shortage of room
    // can be what makes the call fail.
    int counts[4] = {3, 2, 4, 2};
    EXPECT_EQ(QDB_GEO_2_mp_QDB_GEO_GET_GAR_NURBS1(descriptor, &length, &options, &degree_u, &degree_v, net.data(),
                                                  &room_u, &room_v, &counts[0], &counts[1], knots.data(), &knot_room,
                                                  &counts[2], knots.data(), &knot_room, &counts[3]),
              eval_code::failed);
    EXPECT_EQ(net, std::vector<float>(net.size(), 7));
    EXPECT_EQ(counts[0], 3);  // the counts as asked: nothing was given

    std::vector<int> cells(100, 7);
    std::vector<float> shell(3 * 100, 7);
    const float tolerance = 0.3f;
    const int room = 100;
    int entries = -1;
    int shell_points = -1;
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GARSHELL1(descriptor, &length, &options, &tolerance, cells.data(), &room,
                                             shell.data(), &room, &entries, &shell_points),
              eval_code::failed);
    EXPECT_EQ(shell, std::vector<float>(shell.size(), 7));
    EXPECT_EQ(cells, std::vector<int>(cells.size(), 7));
    EXPECT_EQ(shell_points, -1);

    // At 5e37 every member still gives the area: the far corner of the net, of radius 5e37.
    scale(0.1);
    const int net_mode = 0;
    std::vector<float> points(3 * extent * extent);
    int nu = extent;
    int nv = extent;
    ASSERT_EQ(QDB_GEO_2_mp_QDB_GEO_GET_GAR_PGRID1(descriptor, &length, &net_mode, points.data(), &extent, &extent, &nu,
                                                  &nv),
              0);
    // The first point lies on the arc, so its distance from the z axis is the radius 5 x 1e37. The
    // height is now 1e38, which also fits a float.
    EXPECT_FLOAT_EQ(std::hypot(points[0], points[1]), 5e37f);
    ASSERT_EQ(QDB_GEO_0_mp_QDB_GEO_GARSHELL1(descriptor, &length, &options, &tolerance, cells.data(), &room,
                                             shell.data(), &room, &entries, &shell_points),
              0);
    EXPECT_FLOAT_EQ(std::hypot(shell[0], shell[1]), 5e37f);
}

}  // namespace
}  // namespace qvx::geo
