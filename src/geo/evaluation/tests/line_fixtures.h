#pragma once

// Lines written directly as items, for the tests of the line evaluation.

#include <vector>

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::testing_lines {

/// An axis of slot 0 with `segments`, its domain from the first start to the last end station.
LineHandle line_of(int type, std::vector<LineSegment> segments, int number = 1000001);

/// A segment of `kind` from `p0` at station `s0` to `p1` at `s1`, of length |p1 - p0|, with the unit
/// direction as both tangents.
LineSegment straight(Vec3 p0, Vec3 p1, double s0, double s1, int kind = 1);

/// An arc segment (kind 1) of `radius` about the origin in the XY plane, counter-clockwise from `from` to `to`
/// (radians), stations by arc length from `s0`; `stored_radius` is the signed radius written (default the
/// radius).
LineSegment arc(double radius, double from, double to, double s0, double stored_radius = 0);

/// An alignment's clothoid (kind 2) from curvature 0 at the origin along x to 1/`radius` at `length`, its stations
/// its length, rising at `grade`; `end` is its end point in plan, a quadrature of its direction angle
/// s^2 / (2 radius length) that the caller gives.
LineSegment clothoid(double radius, double length, Vec3 end, double grade = 0);

/// An alignment's clothoid from curvature `k0` at the origin along x to `k1` at `length`, as `clothoid`; its
/// direction angle is k0 s + (k1 - k0) s^2 / (2 length).
LineSegment transition(double k0, double k1, double length, Vec3 end, double grade = 0);

/// The point of the axis offset `offset` to the left of the clothoid from curvature 0 at the origin along x to 1/40
/// at 100, at `station`: Simpson's rule on its direction angle s^2 / 8000, in a thousand steps a hundred units.
Vec3 offset_clothoid_point(double station, double offset);

/// The same for the transition from curvature `k0` at the origin along x to `k1` at `length`, its direction angle
/// k0 s + (k1 - k0) s^2 / (2 length).
Vec3 offset_transition_point(double k0, double k1, double length, double station, double offset);

/// An alignment's circular element of `radius` turning `turning` rad under the reference normal `up`, tilted
/// `tilt` rad from z towards x: it starts at the origin along y and rises along `up` from no grade to the height
/// at which it ends level in z again, so that neither its start tangent nor its ends tell it rises in z.
struct TiltedRisingElement {
    double radius = 0;
    double turning = 0;
    Vec3 up;
    Vec3 across;  ///< the second axis of its circle's plane, from its centre to its start point
    double rise = 0;
    LineSegment element;

    /// The closed form at `share` of its length: the point and the unit direction outward from the circle's axis.
    Vec3 point(double share) const;
    Vec3 outward(double share) const;
};
TiltedRisingElement tilted_rising_element(double radius, double turning, double tilt);

/// The axis of `element`, its reference normal the element's.
LineHandle line_of(const TiltedRisingElement& element);

/// A segment of an axis variable from `start` on: value + slope d + bend d² + wave d³, d the distance from `start`.
AxisVariableEntry variable_segment(double start, double value, double slope, double bend = 0, double wave = 0);

/// An axis variable 0 but for a cubic bulge from 20 to 80 that starts flat, rises to 10 at 60 and falls back to 0
/// with a kink: 0.01875 d² - 0.0003125 d³, d = s - 20.
std::vector<AxisVariableEntry> bulge_offset();

/// An axis variable 0 but for a spike rising at slope 4 from 50 to 4 at 51 and falling back to 0 at 52.
std::vector<AxisVariableEntry> spike_offset();

/// Gives `line` the variable `table` and a secondary axis 1 offset by it along the frame's y axis, or z.
void offset_secondary_axis_by(Line& line, std::vector<AxisVariableEntry> table, bool along_y = true);

/// Expects each component of `actual` within `tolerance` of `expected`.
void expect_near(const Vec3& actual, const Vec3& expected, double tolerance);

}  // namespace qvx::geo::testing_lines
