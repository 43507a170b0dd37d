#pragma once

// Areas the tests of the searches on areas share: a rational NURBS quarter cylinder and a cylinder of
// rotation, both of radius 5 about the z and the x axis.

#include <cmath>
#include <memory>
#include <numbers>

#include "area_fixture.h"

namespace qvx::geo {

class AreaSearchTest : public AreaTest {
  protected:
    /// The quarter cylinder x^2 + y^2 = 25, x and y >= 0, z from 0 to 10, over [0, 1] x [0, 1]: an exact
    /// quadratic arc along u, straight along v.
    static std::shared_ptr<Area> quarter_cylinder(int number) {
        auto area = add_area(number, AreaType::rational_nurbs, {0, 1, 0, 1}, 9);
        area->definition = {3, 2, 2, 1, 0};
        area->u_knots = {0, 0, 1, 1};
        area->v_knots = {0, 1};
        area->control_points = ControlNet(4, 3, 2);
        const double w = std::sqrt(0.5);
        const Vec3 arc[] = {{5, 0, 0}, {5, 5, 0}, {0, 5, 0}};
        const double weights[] = {1, w, 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j) {
                const Vec3 point = arc[i] + Vec3{0, 0, 10.0 * j};
                for (int axis = 0; axis < 3; ++axis) {
                    area->control_points.at(axis, i, j) = weights[i] * point[axis];
                }
                area->control_points.at(3, i, j) = weights[i];
            }
        }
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
};

}  // namespace qvx::geo
