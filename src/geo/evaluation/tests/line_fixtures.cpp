/*
 * Builds small lines whose geometry is known and, beside them, reference points worked out
 * independently, by Simpson's rule or in closed form, to compare evaluated points with. The
 * segment builders return plain values, which line_of moves into an allocated axis;
 * offset_secondary_axis_by can then give that axis a variable offset. Callers must pass non-zero
 * radii and segments in station order.
 */
#include "line_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "qvx/geo/numeric/transition_curves.h"

namespace qvx::geo::testing_lines {

AxisVariableEntry variable_segment(double start, double value, double slope, double bend, double wave) {
    AxisVariableEntry variable;
    variable.vs0 = start;
    variable.coef = {value, slope, bend, wave};
    return variable;
}

std::vector<AxisVariableEntry> bulge_offset() {
    // At d = 40 the cubic is 30 - 20 = 10 with slope 0; at d = 60 it is 67.5 - 67.5 = 0 with slope
    // -1.125, which makes the kink at 80.
    return {variable_segment(0, 0, 0), variable_segment(20, 0, 0, 0.01875, -0.0003125), variable_segment(80, 0, 0)};
}

std::vector<AxisVariableEntry> spike_offset() {
    // Each entry measures from its own start, so the falling one must begin at value 4 to join the
    // rising one.
    return {variable_segment(0, 0, 0), variable_segment(50, 0, 4), variable_segment(51, 4, -4),
            variable_segment(52, 0, 0)};
}

// Replaces any variables and secondary axes the line had. The range of entries is 1-based and
// inclusive, 1 to 3 for the bulge, and its size is taken before the table is moved from.
void offset_secondary_axis_by(Line& line, std::vector<AxisVariableEntry> table, bool along_y) {
    SecondaryAxis varying;
    varying.id = 1;
    (along_y ? varying.var1_first : varying.var2_first) = 1;
    (along_y ? varying.var1_last : varying.var2_last) = static_cast<int>(table.size());
    line.var = std::move(table);
    line.sec = {varying};
}

LineHandle line_of(int type, std::vector<LineSegment> segments, int number) {
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, number);
    line->type = type;
    line->nseg = static_cast<int>(segments.size());
    line->tnorm = {0, 0, 1};
    // Without segments there is no first or last station to read, so the domain stays as
    // allocated.
    if (!segments.empty()) {
        line->smin = segments.front().s0;
        line->smax = segments.back().s1;
    }
    line->geo = std::move(segments);
    return line;
}

LineSegment straight(Vec3 p0, Vec3 p1, double s0, double s1, int kind) {
    LineSegment segment;
    segment.type = kind;
    segment.s0 = s0;
    segment.s1 = s1;
    segment.p0 = p0;
    segment.p1 = p1;
    // The length comes from the points, not the stations, so a segment may cover more or less than
    // one unit per station.
    segment.du = length(p1 - p0);
    segment.t0 = segment.t1 = (p1 - p0) / segment.du;
    return segment;
}

LineSegment clothoid(double radius, double length, Vec3 end, double grade) {
    return transition(0, 1 / radius, length, end, grade);
}

LineSegment transition(double k0, double k1, double length, Vec3 end, double grade) {
    // Curvature is linear in length, so the total turning is its mean times the length: 0 to 1/40
    // over 100 turns 1.25 rad.
    const double turning = length * (k0 + k1) / 2;
    LineSegment segment;
    segment.type = 2;
    segment.subtype = transition_kind::clothoid;
    // Holds the clothoid parameter, not a radius: sqrt(100 * 40), about 63.25, for that example.
    // The curvatures must differ, as their difference is the divisor.
    segment.radius = std::sqrt(length / std::fabs(k1 - k0));
    segment.du = length;
    segment.s1 = length;
    segment.p1 = end + Vec3{0, 0, grade * length};
    // Only the plan part of the tangents has unit length; z is the rise per unit of plan length.
    segment.t0 = {1, 0, grade};
    segment.t1 = {std::cos(turning), std::sin(turning), grade};
    segment.k0 = k0;
    segment.k1 = k1;
    return segment;
}

Vec3 offset_clothoid_point(double station, double offset) {
    return offset_transition_point(0, 1.0 / 40, 100, station, offset);
}

Vec3 offset_transition_point(double k0, double k1, double length, double station, double offset) {
    const auto angle = [&](double s) { return k0 * s + (k1 - k0) * s * s / (2 * length); };
    // Simpson's rule needs an even number of steps. Station 100 gives 1000 steps of 0.1; station 0
    // gives two of width 0, leaving just the offset.
    const int steps = 2 * std::max(1, static_cast<int>(std::ceil(station * 5)));
    const double h = station / steps;
    Vec3 sum{std::cos(angle(0)) + std::cos(angle(station)), std::sin(angle(0)) + std::sin(angle(station)), 0};
    for (int k = 1; k < steps; ++k) {
        const double weight = k % 2 == 1 ? 4 : 2;
        sum = sum + Vec3{std::cos(angle(k * h)), std::sin(angle(k * h)), 0} * weight;
    }
    return sum * (h / 3) + Vec3{-std::sin(angle(station)), std::cos(angle(station)), 0} * offset;
}

LineSegment arc(double radius, double from, double to, double s0, double stored_radius) {
    LineSegment segment;
    segment.type = 1;
    // Only the written radius changes; length, points and curvature still follow `radius`. Zero
    // means none was given.
    segment.radius = stored_radius != 0 ? stored_radius : radius;
    segment.du = radius * (to - from);
    segment.s0 = s0;
    segment.s1 = s0 + segment.du;
    segment.p0 = {radius * std::cos(from), radius * std::sin(from), 0};
    segment.p1 = {radius * std::cos(to), radius * std::sin(to), 0};
    segment.t0 = {-std::sin(from), std::cos(from), 0};
    segment.t1 = {-std::sin(to), std::cos(to), 0};
    segment.k0 = segment.k1 = 1 / radius;
    return segment;
}

TiltedRisingElement tilted_rising_element(double radius, double turning, double tilt) {
    TiltedRisingElement rising;
    rising.radius = radius;
    rising.turning = turning;
    rising.up = {std::sin(tilt), 0, std::cos(tilt)};
    rising.across = {-std::cos(tilt), 0, std::sin(tilt)};
    // Level in z at its end: the circle falls in z as much as the rise along `up` lifts it.
    rising.rise = radius * (1 - std::cos(turning)) * std::tan(tilt);
    LineSegment& element = rising.element;
    element.type = 2;
    // Going from `across` towards +y is clockwise about `up`, hence the negative radius and
    // curvatures.
    element.radius = -radius;
    element.k0 = element.k1 = -1 / radius;
    element.du = radius * turning;
    element.s1 = element.du;
    element.t0 = element.t1 = {0, 1, 0};
    // point() reads the radius, turning, both axes and rise, so these must be set first.
    element.p1 = rising.point(1);
    // Clears what rounding leaves of the cancelled z.
    element.p1.z = 0;
    return rising;
}

Vec3 TiltedRisingElement::point(double share) const {
    // Subtracting `across` puts the start at the origin, and the squared share makes the grade
    // there 0; halfway, a quarter of the rise is reached.
    return (outward(share) - across) * radius + up * (rise * share * share);
}

Vec3 TiltedRisingElement::outward(double share) const {
    const double angle = share * turning;
    return Vec3{0, std::sin(angle), 0} + across * std::cos(angle);
}

LineHandle line_of(const TiltedRisingElement& element) {
    LineHandle line = line_of(2, {element.element});
    line->tnorm = element.up;
    return line;
}

void expect_near(const Vec3& actual, const Vec3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace qvx::geo::testing_lines
