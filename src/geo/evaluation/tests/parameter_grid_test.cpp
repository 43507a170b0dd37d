// The parameter grid of areas: its counts from the control points, the adaptive grid, and the grid query.

#include "qvx/geo/evaluation/parameter_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "area_search_fixture.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/release.h"

namespace qvx::geo {
namespace {

using std::numbers::pi;

class ParameterGrids : public AreaSearchTest {
  protected:
    /// A NURBS area of `nu` x `nv` control points at `at(i, j)`, weight 1, degrees 1 (linear patches) over
    /// [0, 2] x [0, 1].
    static std::shared_ptr<Area> net(int number, AreaType type, int nu, int nv, const std::function<Vec3(int, int)>& at) {
        auto area = add_area(number, type, {0, 2, 0, 1}, 9);
        area->definition = {nu, nv, 1, 1, 0};
        area->u_knots = even_knots(nu, 2);
        area->v_knots = even_knots(nv, 1);
        area->control_points = ControlNet(4, nu, nv);
        for (int i = 0; i < nu; ++i) {
            for (int j = 0; j < nv; ++j) {
                const Vec3 point = at(i, j);
                for (int axis = 0; axis < 3; ++axis) {
                    area->control_points.at(axis, i, j) = point[axis];
                }
                area->control_points.at(3, i, j) = 1;
            }
        }
        return area;
    }

    /// The stored knots of a linear NURBS of `count` points over [0, `end`].
    static std::vector<double> even_knots(int count, double end) {
        std::vector<double> knots;
        for (int k = 0; k < count; ++k) {
            knots.push_back(end * k / (count - 1));
        }
        return knots;
    }

    static std::array<std::size_t, 2> counts(const Area& area) { return {area.grid.u.size(), area.grid.v.size()}; }
};

TEST_F(ParameterGrids, TakeTheirCountsFromTheControlPolygons) {
    using Counts = std::array<std::size_t, 2>;
    // Flat with equal opposite edges: no turning, ratio 1, half of 4 points: the four corners.
    const auto flat = net(1, AreaType::rational_nurbs, 4, 4, [](int i, int j) { return Vec3{1.0 * i, 1.0 * j, 0}; });
    QDB_GEO_GAR_INIT_PGRID(*flat);
    EXPECT_EQ(counts(*flat), (Counts{2, 2}));
    EXPECT_EQ(flat->grid.u, (std::vector<double>{0, 2}));
    EXPECT_EQ(flat->grid.points.back(), (Vec3{3, 3, 0}));

    // A kink of 1.2 radians in the u polygons: ceil(16 1.2 / pi) = 7 intervals.
    const auto kinked = net(2, AreaType::nurbs_7, 3, 2, [](int i, int j) {
        const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1 + std::cos(1.2), std::sin(1.2), 0}};
        return points[i] + Vec3{0, 0, 1.0 * j};
    });
    QDB_GEO_GAR_INIT_PGRID(*kinked);
    EXPECT_EQ(counts(*kinked), (Counts{7, 2}));

    // Opposite edges 40 times as long as one another: the ratio term is capped at 30.
    const auto tapered = net(3, AreaType::nurbs_7, 2, 2, [](int i, int j) { return Vec3{(j == 0 ? 40.0 : 1.0) * i, 1.0 * j, 0}; });
    QDB_GEO_GAR_INIT_PGRID(*tapered);
    EXPECT_EQ(counts(*tapered), (Counts{30, 30}));

    // Type 3 is counted by default, as are areas without control points; planes get none.
    const auto type_3 = net(4, AreaType::nurbs, 4, 4, [](int i, int j) { return Vec3{1.0 * i, 1.0 * j, 0}; });
    QDB_GEO_GAR_INIT_PGRID(*type_3);
    EXPECT_EQ(counts(*type_3), (Counts{24, 24}));
    const auto rotation = cylinder(5, 21);
    QDB_GEO_GAR_INIT_PGRID(*rotation);
    EXPECT_EQ(counts(*rotation), (Counts{24, 24}));
    AreaPoint at;
    QDB_GEO_GAREA8(rotation.get(), Options(0), rotation->grid.u[5], rotation->grid.v[7], {}, at);
    EXPECT_EQ(rotation->grid.points[5 + 24 * 7], at.point);
    const auto plane = add_area(6, AreaType::plane, {0, 1, 0, 1});
    QDB_GEO_GAR_INIT_PGRID(*plane);
    EXPECT_TRUE(plane->grid.u.empty());
}

TEST_F(ParameterGrids, AreBuiltByTheFirstStartPointSearchAndRebuiltWithFreshCellBoxes) {
    const auto area = quarter_cylinder(1);
    const auto [u, v] = QDB_GEO_GAR_STARTPOINT(*area, {0, 1, 0, 1}, {0, 5, 4});
    EXPECT_NEAR(u, 1, 1e-12);
    EXPECT_NEAR(v, 0.4, 1e-12);
    EXPECT_EQ(area->grid.u.size(), 8u);
    EXPECT_NE(area->grid.cells, nullptr);
    QDB_GEO_GAR_INIT_PGRID2(*area);
    EXPECT_EQ(area->grid.cells, nullptr);
}

TEST_F(ParameterGrids, RefineTheAdaptiveGridWhereTheNormalTurns) {
    // A flat patch keeps its initial grid of half the control points.
    const auto flat = net(1, AreaType::rational_nurbs, 6, 4, [](int i, int j) { return Vec3{1.0 * i, 1.0 * j, 0}; });
    QDB_GEO_GAR_INIT_PGRID2(*flat);
    EXPECT_EQ(flat->grid.u, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(flat->grid.v, (std::vector<double>{0, 1}));

    // Three turns of a cylinder from three columns, the outer ones opposite the middle one: halved until
    // neighbours are at most 33.75 degrees apart (67.5 degrees exceed the sine limit 0.7071), 32 intervals;
    // the straight rows stay three.
    const auto turned = cylinder(2, 21, 6 * pi);
    geometry_store().debug = debug_bit::release_trace;
    QDB_GEO_GAR_INIT_PGRID2(*turned);
    geometry_store().debug = 0;
    ASSERT_EQ(turned->grid.v.size(), 33u);
    EXPECT_EQ(turned->grid.u, (std::vector<double>{0, 5, 10}));
    for (std::size_t j = 0; j < 33; ++j) {
        EXPECT_NEAR(turned->grid.v[j], 3 * pi / 16 * static_cast<double>(j), 1e-12);
    }
    expect_near(turned->grid.points[1 + 3 * 8], {5, 0, -5}, 1e-12);  // u = 5, three quarter turns

    // The printed grid: a title, then the values 19 on the first line of each and 20 on every further line
    // (formatted by Python's "%10.3f" of j 3 pi / 16).
    ASSERT_EQ(printed().size(), 4u);
    EXPECT_EQ(printed()[0], "QDB_GEO_GAR_INIT_PGRID           GAR%KWL=       2: Grid on parameter plane for fast lookup ");
    EXPECT_EQ(printed()[1], "U = [     0.000     5.000    10.000]");
    EXPECT_EQ(printed()[2], "V = [     0.000     0.589     1.178     1.767     2.356     2.945     3.534     4.123     4.712"
                            "     5.301     5.890     6.480     7.069     7.658     8.247     8.836     9.425    10.014"
                            "    10.603 ");
    EXPECT_EQ(printed()[3], "    11.192    11.781    12.370    12.959    13.548    14.137    14.726    15.315    15.904"
                            "    16.493    17.082    17.671    18.261    18.850]");
}

TEST_F(ParameterGrids, HandOutTheLookupGridOrAnEvenNet) {
    const auto area = quarter_cylinder(1);
    int nu = 0;
    int nv = 0;
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), grid_option::lookup_grid, {}, nu, nv), 0);
    EXPECT_EQ(nu, 8);
    EXPECT_EQ(nv, 2);

    std::vector<std::array<double, 3>> room(5 * 3);
    nu = 5;
    nv = 9;
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), grid_option::lookup_grid, {room, 5, 3}, nu, nv), 0);
    EXPECT_EQ(nu, 5);
    EXPECT_EQ(nv, 2);  // as far as the grid reaches
    const Vec3& kept = area->grid.points[4 + 8 * 1];
    EXPECT_EQ(room[4 + 5 * 1], (std::array{kept.x, kept.y, kept.z}));

    // The even net: the corners of the quarter cylinder at its ends.
    nu = 3;
    nv = 2;
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), 0, {room, 5, 3}, nu, nv), 0);
    EXPECT_NEAR(room[2][1], 5, 1e-12);
    EXPECT_NEAR(room[0 + 5][2], 10, 1e-12);
    EXPECT_NEAR(room[1][0], 5 * std::sqrt(0.5), 1e-12);  // u = 0.5 is the middle of the arc
    nu = 1;
    nv = 7;
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), 0, {room, 5, 3}, nu, nv), too_few_grid_points);
    EXPECT_EQ(nv, 7);
    nu = 9;
    nv = 9;
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), 0, {room, 5, 1}, nu, nv), too_few_grid_points);
    EXPECT_EQ(nu, 5);
    EXPECT_EQ(nv, 1);

    const auto plane = add_area(2, AreaType::plane, {0, 1, 0, 1});
    nu = nv = 0;
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(plane.get(), grid_option::lookup_grid, {}, nu, nv), 0);
    EXPECT_EQ(nu, 0);
    EXPECT_EQ(nv, 0);
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(nullptr, grid_option::lookup_grid, {}, nu, nv), eval_code::failed);
}

TEST_F(ParameterGrids, AnswerAFailureWhereTheAreaCannotBeEvaluated) {
    // The points of failed evaluations were kept as they came, so a damaged area handed out a grid of zeros
    // as success, and the start point search looked for feet among them.
    const struct {
        const char* what;
        std::function<std::shared_ptr<Area>(int)> make;
    } cases[] = {
        {"u running backwards",
         [](int n) {
             auto area = quarter_cylinder(n);
             std::swap(area->parameters[1], area->parameters[2]);
             return area;
         }},
        {"v running backwards",
         [](int n) {
             auto area = cylinder(n, 100 + n);
             area->parameters[3] = 7;
             return area;
         }},
        {"every weight 0",
         [](int n) {
             auto area = quarter_cylinder(n);
             for (int i = 0; i < 3; ++i) {
                 area->control_points.at(3, i, 0) = 0;
                 area->control_points.at(3, i, 1) = 0;
             }
             return area;
         }},
        {"a missing generating line",
         [](int n) {
             auto area = cylinder(n, 100 + n);
             area->definition[0] = 999;
             return area;
         }},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto area = c.make(++number);
        std::vector<std::array<double, 3>> room(4 * 4, {7, 7, 7});
        int nu = 4;
        int nv = 4;
        EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), 0, {room, 4, 4}, nu, nv), eval_code::failed);
        nu = nv = 0;
        EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), grid_option::lookup_grid, {}, nu, nv), eval_code::failed);
        EXPECT_EQ(nu, 0);
        EXPECT_EQ(nv, 0);
        nu = nv = 4;
        EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), grid_option::lookup_grid, {room, 4, 4}, nu, nv),
                  eval_code::failed);
        EXPECT_EQ(room[5], (std::array<double, 3>{7, 7, 7}));
        std::vector<std::array<float, 3>> narrow(4 * 4);
        nu = nv = 4;
        EXPECT_EQ(QDB_GEO_GET_GAR_PGRID2(area.get(), 0, {narrow, 4, 4}, nu, nv), eval_code::failed);
        QDB_GEO_GAR_INIT_PGRID2(*area);
        EXPECT_TRUE(area->grid.points.empty());
        QDB_GEO_GAR_INIT_PGRID(*area);
        EXPECT_TRUE(area->grid.points.empty());
    }
}

TEST_F(ParameterGrids, HandOutGridsInSinglePrecision) {
    const auto area = quarter_cylinder(1);
    std::vector<std::array<float, 3>> room(8 * 2, {-1, -1, -1});
    int nu = 0;
    int nv = 0;
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID1(std::array{1}, grid_option::lookup_grid, {room, 8, 2}, nu, nv), 0);
    EXPECT_EQ(nu, 8);
    EXPECT_EQ(room[0][0], -1);  // a size query copies nothing
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID2(area.get(), grid_option::lookup_grid, {room, 8, 2}, nu, nv), 0);
    for (std::size_t k = 0; k < room.size(); ++k) {
        EXPECT_EQ(room[k][1], static_cast<float>(area->grid.points[k].y));
    }
    nu = nv = 2;
    EXPECT_EQ(QDB_GEO_GET_GAR_PGRID1(std::array{99}, 0, {room, 8, 2}, nu, nv), eval_code::failed);
}

TEST_F(ParameterGrids, FollowTheLineTheirAreaIsBuiltOn) {
    // The grid of a cylinder made while its generating line lay 5 from the axis was handed out again, and the
    // searches started from it, after that line was released and made again under its number 50 from the axis.
    const std::shared_ptr<Area> area = cylinder(1, 20);
    const auto radii = [&] {
        int nu = 0;
        int nv = 0;
        EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), grid_option::lookup_grid, {}, nu, nv), 0);
        std::vector<std::array<double, 3>> room(static_cast<std::size_t>(nu * nv));
        EXPECT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), grid_option::lookup_grid, {room, nu, nv}, nu, nv), 0);
        std::vector<double> found;
        for (const auto& point : room) {
            found.push_back(std::hypot(point[1], point[2]));
        }
        return found;
    };
    for (const double r : radii()) {
        EXPECT_NEAR(r, 5, 1e-9);
    }
    QDB_GEO_FREE_GLN(0, line_kind::structural, 20);
    add_straight(20, {0, 50, 0}, {10, 50, 0});
    const std::vector<double> remade = radii();
    ASSERT_FALSE(remade.empty());
    for (const double r : remade) {
        EXPECT_NEAR(r, 50, 1e-9);
    }
}

TEST_F(ParameterGrids, FollowTheLineTheirAreaIsBuiltOnWhenItIsChangedInPlace) {
    // The kept line item is the one its caller moves: the grid of the cylinder taken while its generating line ran
    // from x = 0 to 10 was handed out, and searches started from it, after the line was moved 20 along x in place.
    struct Change {
        const char* name;
        std::function<void(Line&)> apply;
    };
    const Change changes[] = {
        {"through a matrix", [](Line& line) { ASSERT_TRUE(QDB_GEO_GLN_TRANS(line, QDB_GEO_CREATE_TRANSLATION({20, 0, 0}))); }},
        {"by a shift along its chord", [](Line& line) { QDB_GEO_GLN_SHIFT(line, {20, 0, 0}, {20, 0, 0}); }},
    };
    int number = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::shared_ptr<Area> area = cylinder(number, 20 + number);
        ++number;
        EXPECT_NEAR(QDB_GEO_GAR_STARTPOINT(*area, {0, 10, 0, 2 * std::numbers::pi}, {5, 5, 0})[0], 5, 1e-9);
        const LineHandle line = QDB_GEO_GET_GLN(0, line_kind::structural, area->definition[0]);
        ASSERT_NE(line, nullptr);
        change.apply(*line);
        // The point 5 along the moved line lies at u = 5, where the old grid's nearest point was its end, u = 10.
        EXPECT_NEAR(QDB_GEO_GAR_STARTPOINT(*area, {0, 10, 0, 2 * std::numbers::pi}, {25, 5, 0})[0], 5, 1e-9);
        int nu = 0;
        int nv = 0;
        ASSERT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), grid_option::lookup_grid, {}, nu, nv), 0);
        std::vector<std::array<double, 3>> room(static_cast<std::size_t>(nu * nv));
        ASSERT_EQ(QDB_GEO_GET_GAR_PGRID8(area.get(), grid_option::lookup_grid, {room, nu, nv}, nu, nv), 0);
        for (const auto& point : room) {
            EXPECT_GE(point[0], 20 - 1e-9);
            EXPECT_LE(point[0], 30 + 1e-9);
            EXPECT_NEAR(std::hypot(point[1], point[2]), 5, 1e-9);
        }
    }
}

}  // namespace
}  // namespace qvx::geo
