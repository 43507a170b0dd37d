// The NURBS data of areas in a caller's arrays.

#include "qvx/geo/evaluation/area_nurbs_definition.h"

#include <gtest/gtest.h>

#include <vector>

#include "area_fixture.h"

namespace qvx::geo {
namespace {

// Checks how the degrees, knots and control points of a NURBS area reach the float arrays of a
// caller. The tests build their area with `bicubic`, then reach it either by its number or by
// pointer. An `AreaNurbsArrays` carries data both ways: the caller sets the room and the counts
// wanted, and a successful call replaces the counts with those it gave and fills in the degrees.
// Arrays left at their defaults therefore ask for the sizes alone.
class AreaNurbsDefinition : public AreaTest {
  protected:
    /// A bicubic area of 6 x 5 control points (i, j, i j) of weight 1, one of them (2, 4, 6) of weight 2 and
    /// one of weight 0 (a rational area stores them multiplied by the weight).
    static std::shared_ptr<Area> bicubic(int number) {
        auto area = add_area(number, AreaType::rational_nurbs, {0, 1, 0, 1}, 9);
        area->definition = {6, 5, 3, 3, 0};
        // A knot vector here holds points + degree - 1 values, so an end knot stands 3 times for
        // degree 3, not 4: 6 + 3 - 1 = 8 knots in u and 5 + 3 - 1 = 7 in v.
        area->u_knots = {0, 0, 0, 0.4, 0.7, 1, 1, 1};
        area->v_knots = {0, 0, 0, 0.5, 1, 1, 1};
        area->control_points = ControlNet(4, 6, 5);
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 5; ++j) {
                set(*area, i, j, {1.0 * i, 1.0 * j, 1.0 * i * j, 1});
            }
        }
        set(*area, 1, 2, {4, 8, 12, 2});
        set(*area, 2, 1, {3, 3, 3, 0});
        return area;
    }

    static void set(Area& area, int i, int j, std::array<double, 4> values) {
        for (int c = 0; c < 4; ++c) {
            area.control_points.at(c, i, j) = values[static_cast<std::size_t>(c)];
        }
    }
};

TEST_F(AreaNurbsDefinition, AnswerTheSizesWhenNoPointIsWanted) {
    bicubic(1);
    AreaNurbsArrays arrays;
    EXPECT_EQ(QDB_GEO_GET_GAR_NURBS1(std::array{1}, 0, arrays), 0);
    EXPECT_EQ(arrays.degree_u, 3);
    EXPECT_EQ(arrays.degree_v, 3);
    EXPECT_EQ(arrays.nu, 6);
    EXPECT_EQ(arrays.nv, 5);
    EXPECT_EQ(arrays.u_knot_count, 8);
    EXPECT_EQ(arrays.v_knot_count, 7);
}

TEST_F(AreaNurbsDefinition, CopyAsMuchAsWantedAndHeldUnweightedUnlessAskedOtherwise) {
    const auto area = bicubic(1);
    std::vector<std::array<float, 4>> points(4 * 5, {-1, -1, -1, -1});
    std::vector<float> u_knots(3);
    std::vector<float> v_knots(10);
    for (const int options : {0, area_nurbs_option::weighted}) {
        SCOPED_TRACE(options);
        // A count comes out as the least of wanted, room and stored. In u, 6 points are wanted
        // with room for 4, and 8 knots with room for 3; in v, 9 points are wanted with 5 stored,
        // and 9 knots with 7 stored.
        AreaNurbsArrays arrays{0, 0, points, 4, 5, 6, 9, u_knots, 8, v_knots, 9};
        EXPECT_EQ(QDB_GEO_GET_GAR_NURBS2(area.get(), options, arrays), 0);
        EXPECT_EQ(arrays.nu, 4);  // the room in u
        EXPECT_EQ(arrays.nv, 5);  // the stored count
        EXPECT_EQ(arrays.u_knot_count, 3);
        EXPECT_EQ(arrays.v_knot_count, 7);
        EXPECT_EQ(u_knots, (std::vector<float>{0, 0, 0}));
        EXPECT_EQ(v_knots[3], 0.5f);
        // The points are packed by the room in u, not by the stored 6, so (i, j) lies at i + 4 j
        // and (3, 4) is element 19, the last.
        EXPECT_EQ(points[3 + 4 * 4], (std::array<float, 4>{3, 4, 12, 1}));
        EXPECT_EQ(points[1 + 4 * 2], options == 0 ? (std::array<float, 4>{2, 4, 6, 2}) : (std::array<float, 4>{4, 8, 12, 2}));
        EXPECT_EQ(points[2 + 4 * 1], (std::array<float, 4>{3, 3, 3, 0}));  // weight 0 keeps its values
    }
}

TEST_F(AreaNurbsDefinition, AnswerTheirCodesWithoutAnAreaOrControlPoints) {
    AreaNurbsArrays arrays;
    // The stale 5 shows that a failed lookup still clears the degree.
    arrays.degree_u = 5;
    EXPECT_EQ(QDB_GEO_GET_GAR_NURBS1(std::array{9}, 0, arrays), eval_code::failed);
    EXPECT_EQ(arrays.degree_u, 0);
    const auto plane = add_area(2, AreaType::plane, {0, 1, 0, 1});
    arrays.degree_v = 5;
    EXPECT_EQ(QDB_GEO_GET_GAR_NURBS2(plane.get(), 0, arrays), no_area_nurbs_data);
    EXPECT_EQ(arrays.degree_v, 0);

    // Points of three values: the degrees are written, the copy refused.
    const auto short_points = bicubic(3);
    short_points->control_points = ControlNet(3, 6, 5);
    std::vector<std::array<float, 4>> points(30);
    AreaNurbsArrays copy{0, 0, points, 6, 5, 6, 5, {}, 0, {}, 0};
    EXPECT_EQ(QDB_GEO_GET_GAR_NURBS2(short_points.get(), 0, copy), no_area_nurbs_data);
    EXPECT_EQ(copy.degree_u, 3);
}

}  // namespace
}  // namespace qvx::geo
