#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "area_fixture.h"
#include "qvx/geo/numeric/distances.h"

namespace qvx::geo {
namespace {

/// A grid over [0, 2] x [0, 1] with `nu` by `nv` values, each point `surface(u, v)`.
ParameterGrid grid_of(int nu, int nv, const std::function<Vec3(double, double)>& surface) {
    ParameterGrid grid;
    for (int i = 0; i < nu; ++i) {
        grid.u.push_back(2.0 * i / (nu - 1));
    }
    for (int j = 0; j < nv; ++j) {
        grid.v.push_back(1.0 * j / (nv - 1));
    }
    for (const double v : grid.v) {
        for (const double u : grid.u) {
            grid.points.push_back(surface(u, v));
        }
    }
    return grid;
}

/// A grid over [0, 2] x [0, 1] on the wavy surface (u, v, sin 3u cos 2v), `nu` by `nv` values.
ParameterGrid wavy_grid(int nu, int nv) {
    return grid_of(nu, nv, [](double u, double v) { return Vec3{u, v, std::sin(3 * u) * std::cos(2 * v)}; });
}

/// The search written as a plain scan of every triangle of every cell that meets the range.
std::array<double, 2> scan_all(const ParameterGrid& grid, const ParameterRange& range, const Vec3& point) {
    const std::size_t nu = grid.u.size();
    const auto at = [&](std::size_t i, std::size_t j) { return grid.points[i + nu * j]; };
    double best = std::numeric_limits<double>::max();
    std::array<double, 2> found{(range.u_low + range.u_high) / 2, (range.v_low + range.v_high) / 2};
    for (std::size_t j = 0; j + 1 < grid.v.size(); ++j) {
        if (range.v_low > grid.v[j + 1] || grid.v[j] > range.v_high) {
            continue;
        }
        for (std::size_t i = 0; i + 1 < nu; ++i) {
            if (range.u_low > grid.u[i + 1] || grid.u[i] > range.u_high) {
                continue;
            }
            const TriangleDistance first = QDB_GEOX_TRIDIST(point, at(i, j), at(i + 1, j), at(i, j + 1));
            const TriangleDistance second = QDB_GEOX_TRIDIST(point, at(i + 1, j + 1), at(i, j + 1), at(i + 1, j));
            if (first.distance < best) {
                best = first.distance;
                const auto& w = first.weights;
                found = {w.x * grid.u[i] + w.y * grid.u[i + 1] + w.z * grid.u[i],
                         w.x * grid.v[j] + w.y * grid.v[j] + w.z * grid.v[j + 1]};
            }
            if (second.distance < best) {
                best = second.distance;
                const auto& w = second.weights;
                found = {w.x * grid.u[i + 1] + w.y * grid.u[i] + w.z * grid.u[i + 1],
                         w.x * grid.v[j + 1] + w.y * grid.v[j + 1] + w.z * grid.v[j]};
            }
        }
    }
    return {std::clamp(found[0], range.u_low, range.u_high), std::clamp(found[1], range.v_low, range.v_high)};
}

class AreaStartPoint : public AreaTest {
  protected:
    std::shared_ptr<Area> area_ = add_area(1, AreaType::nurbs, {0, 2, 0, 1});
};

TEST_F(AreaStartPoint, FindsWhatAScanOfEveryTriangleFindsOnGridsOfEveryShape) {
    constexpr double pi = 3.141592653589793;
    const struct {
        const char* name;
        ParameterGrid grid;
    } grids[] = {
        {"wavy", wavy_grid(41, 23)},
        {"wavy and fine", wavy_grid(61, 9)},
        {"folded steeply",
         grid_of(29, 17, [](double u, double v) { return Vec3{u, v, 0.8 * std::sin(9 * u) * std::sin(7 * v)}; })},
        {"cells sheared and stretched",
         grid_of(25, 21, [](double u, double v) { return Vec3{u + 1.5 * v * v, 0.2 * v + 0.1 * u * u, u * v}; })},
        {"a cone with its apex at v = 0",
         grid_of(31, 13,
                 [&](double u, double v) { return Vec3{v * std::cos(pi * u), v * std::sin(pi * u), 1 - v}; })},
        {"a closed tube, its first and last column on one another",
         grid_of(33, 11,
                 [&](double u, double v) { return Vec3{std::cos(pi * u), std::sin(pi * u), 3 * v}; })},
        {"a twisted strip far from the origin",
         grid_of(27, 19,
                 [](double u, double v) {
                     return Vec3{1000 + u * std::cos(2 * v), 2000 + u * std::sin(2 * v), 3000 + 0.5 * v};
                 })},
        {"a saddle of a size beyond single precision's squares",
         grid_of(9, 7, [](double u, double v) { return Vec3{1e20 * u, 1e20 * v, 1e20 * (u - 1) * (v - 0.5)}; })},
    };
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const auto& [name, grid] : grids) {
        SCOPED_TRACE(name);
        area_->grid = grid;
        // Points about the grid's box, some near the surface, some far off and some very far, where the
        // rounding of the boxes' distances is largest, in the whole domain or a part.
        Vec3 low = grid.points[0];
        Vec3 high = grid.points[0];
        for (const Vec3& point : grid.points) {
            low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
        }
        const Vec3 size = high - low;
        for (int k = 0; k < 300; ++k) {
            const Vec3 near_grid = grid.points[static_cast<std::size_t>(unit(generator) * grid.points.size())];
            const Vec3 off{unit(generator) - 0.5, unit(generator) - 0.5, unit(generator) - 0.5};
            const double reach = k % 5 == 4 ? 1e4 : k % 3 == 0 ? 2 : 0.05;
            const Vec3 point = near_grid + Vec3{off.x * size.x, off.y * size.y, off.z * size.z} * reach +
                               off * (k % 3 == 0 ? 0.0 : 0.01);
            const double u0 = 2.4 * unit(generator) - 0.2;
            const double v0 = 1.2 * unit(generator) - 0.1;
            const ParameterRange range =
                k % 2 ? ParameterRange{0, 2, 0, 1} : ParameterRange{u0, u0 + 0.6, v0, v0 + 0.3};
            SCOPED_TRACE(k);
            ASSERT_EQ(QDB_GEO_GAR_STARTPOINT(*area_, range, point), scan_all(area_->grid, range, point));
        }
    }
}

TEST_F(AreaStartPoint, TiesKeepTheFirstTriangleInCellOrder) {
    // A flat grid: every point above it has the same distance from several cells at a grid node.
    area_->grid = wavy_grid(5, 5);
    for (Vec3& point : area_->grid.points) {
        point.z = 0;
    }
    for (const Vec3& point : {Vec3{1, 0.5, 3}, Vec3{0.5, 0.25, -1}, Vec3{2, 1, 1}}) {
        SCOPED_TRACE(point.x);
        const ParameterRange all{0, 2, 0, 1};
        EXPECT_EQ(QDB_GEO_GAR_STARTPOINT(*area_, all, point), scan_all(area_->grid, all, point));
    }
}

TEST_F(AreaStartPoint, FindsWhatAScanFindsFarOnTheAxisOfATube) {
    // From far along the axis, the cells of a rim lie at nearly one distance, closer together than the boxes'
    // distances, each along a plane of its own, are rounded. The tube lies askew, so that every coordinate of
    // the point is large.
    constexpr double pi = 3.141592653589793;
    const Vec3 axis = Vec3{0.48, -0.6, 0.64};
    const Vec3 across = Vec3{0.8, 0.6, 0};
    const Vec3 third = cross(axis, across);
    const auto askew = [&](const Vec3& p) { return across * p.x + third * p.y + axis * p.z + Vec3{3, -2, 1}; };
    area_->grid = grid_of(41, 5, [&](double u, double v) {
        return askew({std::cos(pi * u), std::sin(pi * u), 1 + v});
    });
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int k = 0; k < 200; ++k) {
        const double away = std::pow(10.0, 1 + 6 * unit(generator)) * (k % 2 ? 1 : -1);
        const Vec3 point = askew({1e-3 * (unit(generator) - 0.5), 1e-3 * (unit(generator) - 0.5), 1.5 + away});
        SCOPED_TRACE(k);
        const ParameterRange all{0, 2, 0, 1};
        ASSERT_EQ(QDB_GEO_GAR_STARTPOINT(*area_, all, point), scan_all(area_->grid, all, point));
    }
}

TEST_F(AreaStartPoint, FindsWhatAScanFindsOnGridsSoSmallThatTheSquaresOfTheirGapsFallBelowSinglePrecision) {
    // Gaps of 1e-24 to 1e-21 square to below the smallest normal single precision value, whose steps are then
    // large beside the squares, while the point's coordinates are too small to make up for them.
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const double scale : {3e-23, 1e-22, 3e-22}) {
        SCOPED_TRACE(scale);
        const auto wavy = [&](double u, double v) { return Vec3{u, v, std::sin(3 * u) * std::cos(2 * v)} * scale; };
        area_->grid = grid_of(31, 17, wavy);
        for (int k = 0; k < 300; ++k) {
            const Vec3 off{unit(generator) - 0.5, unit(generator) - 0.5, unit(generator) - 0.5};
            const double reach = std::pow(10.0, 3 * unit(generator) - 2);
            const Vec3 point = wavy(2 * unit(generator), unit(generator)) + off * (scale * reach);
            SCOPED_TRACE(k);
            const ParameterRange all{0, 2, 0, 1};
            ASSERT_EQ(QDB_GEO_GAR_STARTPOINT(*area_, all, point), scan_all(area_->grid, all, point));
        }
    }
}

TEST_F(AreaStartPoint, GivesTheParametersOfAPointOnTheGrid) {
    area_->grid = wavy_grid(21, 11);
    const Vec3 node = area_->grid.points[7 + 21 * 4];
    const auto [u, v] = QDB_GEO_GAR_STARTPOINT(*area_, {0, 2, 0, 1}, node);
    EXPECT_NEAR(u, area_->grid.u[7], 1e-12);
    EXPECT_NEAR(v, area_->grid.v[4], 1e-12);
}

TEST_F(AreaStartPoint, GivesTheCentreOnAPlaneOrWithoutACellInTheRange) {
    // A plane gets no grid.
    const ParameterRange range{0.5, 1.5, 0.25, 0.5};
    const std::shared_ptr<Area> plane = add_area(2, AreaType::plane, {0, 2, 0, 1});
    EXPECT_EQ(QDB_GEO_GAR_STARTPOINT(*plane, range, {1, 1, 1}), (std::array{1.0, 0.375}));
    EXPECT_TRUE(plane->grid.u.empty());
    area_->grid = wavy_grid(5, 5);
    EXPECT_EQ(QDB_GEO_GAR_STARTPOINT(*area_, {3, 4, 0.25, 0.5}, {1, 1, 1}), (std::array{3.5, 0.375}));
}

}  // namespace
}  // namespace qvx::geo
