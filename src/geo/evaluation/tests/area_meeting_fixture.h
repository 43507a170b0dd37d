#pragma once

// Areas the tests of the intersections with areas share: planes of any frame and cylinders of rotation of
// radius 5 about the x axis.

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "area_search_fixture.h"
#include "qvx/geo/evaluation/line_evaluation.h"

namespace qvx::geo {

class AreaMeetingTest : public AreaSearchTest {
  protected:
    /// A plane through `origin` spanned by `e1` and `e2` (normal `e3`) over `domain`.
    static std::shared_ptr<Area> plane(int number, std::array<double, 4> domain, Vec3 origin = {},
                                       Vec3 e1 = {1, 0, 0}, Vec3 e2 = {0, 1, 0}, Vec3 e3 = {0, 0, 1}) {
        auto area = add_area(number, AreaType::plane, domain);
        area->axes = {e1, e2, e3};
        area->origin = origin;
        area->parameters[0] = (domain[1] - domain[0]) * (domain[3] - domain[2]);
        return area;
    }

    /// The cylinder of radius 5 about the x axis for x from `x0` to `x1` (u from 0 to x1 - x0) and the angle
    /// from `v0` to `v1` (v), from the generating line `line`, the straight (x, 5, 0).
    static std::shared_ptr<Area> long_cylinder(int number, int line, double x0, double x1, double v0, double v1) {
        add_straight(line, {x0, 5, 0}, {x1, 5, 0});
        auto area = add_area(number, AreaType::rotation, {0, x1 - x0, v0, v1});
        area->definition[0] = line;
        area->parameters[0] = 5 * (x1 - x0) * (v1 - v0);
        area->parameters[11] = 1;
        area->parameters[13] = 1;
        return area;
    }

    /// The cylinder of radius `r` about the axis through `origin` along the unit vector `axis`, from `origin`
    /// for `length` along it (u) and a whole turn from the unit vector `towards` (v, the angle), from the
    /// generating line `line`.
    static std::shared_ptr<Area> pipe(int number, int line, Vec3 origin, Vec3 axis, Vec3 towards, double r,
                                      double length) {
        add_straight(line, origin + r * towards, origin + length * axis + r * towards);
        return turned(number, line, length, origin, axis, towards, 2 * std::numbers::pi * r * length);
    }

    /// The sphere of radius `r` about `centre`: the half circle from `centre + r axis` to `centre - r axis`
    /// through `centre + r towards` (u, its arc length; the generating line `line`), turned a whole turn about
    /// `axis` (v), `axis` and `towards` unit vectors at right angles.
    static std::shared_ptr<Area> sphere(int number, int line, Vec3 centre, double r, Vec3 axis = {1, 0, 0},
                                        Vec3 towards = {0, 1, 0}) {
        add_arc(line, centre + r * axis, centre - r * axis, centre, cross(axis, towards));
        return turned(number, line, std::numbers::pi * r, centre, axis, towards, 4 * std::numbers::pi * r * r);
    }

    /// The generating line `line`, its stations 0 to `stations` (u), turned a whole turn (v) about `axis`
    /// through `origin` from `towards`; `value` is its area.
    static std::shared_ptr<Area> turned(int number, int line, double stations, Vec3 origin, Vec3 axis, Vec3 towards,
                                        double value) {
        auto area = add_area(number, AreaType::rotation, {0, stations, 0, 2 * std::numbers::pi});
        area->definition[0] = line;
        area->origin = origin;
        area->axes = {axis, towards, cross(axis, towards)};
        area->parameters[0] = value;
        area->parameters[11] = 1;
        area->parameters[13] = 1;
        return area;
    }

    /// The point of `line` at `station`.
    static Vec3 point_of(const Line& line, double station) {
        LinePoint at;
        QDB_GEO_GAXIS8(view_line(&line), Options(), station, {}, at);
        return at.point;
    }

    /// The points of `line` at `count` equal steps of its stations, both ends included.
    static std::vector<Vec3> samples_of(const Line& line, int count) {
        std::vector<Vec3> samples;
        for (int k = 0; k <= count; ++k) {
            samples.push_back(point_of(line, line.smin + (line.smax - line.smin) * k / count));
        }
        return samples;
    }
};

}  // namespace qvx::geo
