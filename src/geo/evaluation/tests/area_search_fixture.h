#pragma once

// Areas the tests of the searches on areas share: a rational NURBS quarter cylinder and quarter cone, and a
// cylinder of rotation of radius 5 about the x axis.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>

#include "area_fixture.h"
#include "qvx/geo/builders/area_definition.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/builders/coons_area_setup.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/databases.h"

namespace qvx::geo {

class AreaSearchTest : public AreaTest {
  protected:
    /// The quarter cylinder x^2 + y^2 = r^2, x and y >= 0, z from 0 to `height`, over [0, 1] x [0, 1]: an exact
    /// quadratic arc along u, straight along v.
    static std::shared_ptr<Area> quarter_cylinder(int number, double r = 5, double height = 10) {
        auto area = add_area(number, AreaType::rational_nurbs, {0, 1, 0, 1}, 9);
        area->definition = {3, 2, 2, 1, 0};
        area->u_knots = {0, 0, 1, 1};
        area->v_knots = {0, 1};
        area->control_points = ControlNet(4, 3, 2);
        const double w = std::sqrt(0.5);
        const Vec3 arc[] = {{r, 0, 0}, {r, r, 0}, {0, r, 0}};
        const double weights[] = {1, w, 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j) {
                const Vec3 point = arc[i] + Vec3{0, 0, height * j};
                for (int axis = 0; axis < 3; ++axis) {
                    area->control_points.at(axis, i, j) = weights[i] * point[axis];
                }
                area->control_points.at(3, i, j) = weights[i];
            }
        }
        return area;
    }

    /// The quarter cone x^2 + y^2 = z^2, x and y >= 0, z from 0 to `r`, moved by `apex`, as a rational NURBS
    /// area over [0, 1] x [0, 1]: its v = 0 edge drawn into the apex, an exact quadratic arc along u at v = 1.
    static std::shared_ptr<Area> nurbs_quarter_cone(int number, double r, const Vec3& apex) {
        auto area = add_area(number, AreaType::rational_nurbs, {0, 1, 0, 1}, 9);
        area->definition = {3, 2, 2, 1, 0};
        area->u_knots = {0, 0, 1, 1};
        area->v_knots = {0, 1};
        area->control_points = ControlNet(4, 3, 2);
        const Vec3 rim[] = {{r, 0, r}, {r, r, r}, {0, r, r}};
        for (int i = 0; i < 3; ++i) {
            const double weight = i == 1 ? std::sqrt(0.5) : 1;
            for (int j = 0; j < 2; ++j) {
                const Vec3 point = apex + (j == 0 ? Vec3{} : rim[i]);
                for (int axis = 0; axis < 3; ++axis) {
                    area->control_points.at(axis, i, j) = weight * point[axis];
                }
                area->control_points.at(3, i, j) = weight;
            }
        }
        area->parameters[0] = std::numbers::pi * r * r * std::sqrt(2.0) / 4;
        return area;
    }

    /// The cylinder of radius 5 about the x axis, x from 0 to 10 (u) and the angle from 0 to `turn` (v), from
    /// the generating line `line`.
    static std::shared_ptr<Area> cylinder(int number, int line, double turn = 2 * std::numbers::pi) {
        add_straight(line, {0, 5, 0}, {10, 5, 0});
        auto area = add_area(number, AreaType::rotation, {0, 10, 0, turn});
        area->definition[0] = line;
        area->parameters[11] = 1;
        area->parameters[13] = 1;
        return area;
    }

    /// Axis `number` of the work database from `from` to `to`: a straight, or the arc through `through`.
    static void add_side(int number, Vec3 from, Vec3 to, std::optional<Vec3> through = std::nullopt) {
        std::array<double, axis_input::reals> input{};
        store3(from, input.data() + axis_input::start);
        store3(to, input.data() + axis_input::end);
        store3(through.value_or(Vec3{}), input.data() + axis_input::through);
        const int kind = through ? axis_build::arc_through_points : axis_build::straight;
        ASSERT_EQ(QDB_GEO_GAXB8(0, 3, number, kind, input, 3), axis_build::done);
    }

    /// The Coons patch of `kind` under key (5, `number`) whose sides run from corner to corner of `corners`
    /// in turn: the first and third the arcs through `through` where given, else straights, the other two
    /// straights. Its sides are the axes 1000001 to 1000004 of the work database; null where it is not set up.
    static std::shared_ptr<Area> patch_between(int number, int kind, std::array<Vec3, 4> corners,
                                               std::optional<Vec3> first_through = std::nullopt,
                                               std::optional<Vec3> third_through = std::nullopt) {
        add_side(1000002, corners[0], corners[1], first_through);
        add_side(1000003, corners[1], corners[2]);
        add_side(1000004, corners[2], corners[3], third_through);
        add_side(1000001, corners[3], corners[0]);
        return coons_patch(number, kind, {1000001, 1000003, 1000002, 1000004});
    }

    /// The Coons patch of `kind` (1 bilinear, 2 bicubic) under key (5, `number`) of the work database, bounded
    /// by the axes `lines` in the order its record names them, set up and read; null where it is not.
    static std::shared_ptr<Area> coons_patch(int number, int kind, std::array<int, 4> lines) {
        q::Record coons(70, 0);
        coons[0] = 12;
        coons[1] = kind;
        std::copy(lines.begin(), lines.end(), coons.begin() + 2);
        tagQDB_AREA definition;
        definition.area_type = 4;
        store3(Vec3f{0, 0, 1}, definition.vector_3);
        const q::Key key{5, number};
        q::databases().work().replace(key, std::vector<q::Record>{records::record_of(definition), coons});
        if (QDB_GEO_GARC(0, key.high, key.low, 0) != coons_setup::done) {
            return nullptr;
        }
        return QDB_GEO_GET_GAR_ITEM(std::array<int, 3>{0, key.high, key.low});
    }
};

/// Numbers spread evenly over a range, the same in every run.
class EvenSpread {
  public:
    explicit EvenSpread(std::uint32_t seed) : state_(seed) {}

    double operator()(double low, double high) {
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * (state_ >> 8) / double(1u << 24);
    }

  private:
    std::uint32_t state_;
};

}  // namespace qvx::geo
