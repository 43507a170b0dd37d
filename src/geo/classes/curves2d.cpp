// Plane lines and circular arcs.

#include "qvx/geo/classes/curves2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

namespace {

constexpr double pi = std::numbers::pi;
/// Domains, determinants and radius vectors below this count as zero.
constexpr double degenerate = 1e-10;
/// Crossings this far beyond a segment's ends still count as on it.
constexpr double end_margin = 1e-10;
/// The most chords an arc's polyline gets.
constexpr int max_chords = 1000;

/// Whether both coordinates are finite numbers: a search from any other point has no answer.
bool finite(const Point2d& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

/// Whether an arc of this centre, radius and angles is made of numbers, which its sweep and radius may not be
/// of a point or a turn that is none: it then has no point and no foot. (Its sweep may be infinite.)
bool made_of_numbers(const Point2d& centre, double radius, double start_angle, double end_angle) {
    return !std::isnan(centre.x()) && !std::isnan(centre.y()) && !std::isnan(radius) &&
           !std::isnan(end_angle - start_angle);
}

/// Appends `points` to `out` when every one is finite; false, with nothing appended, otherwise.
bool append_finite(std::vector<Point2d>& out, const std::vector<Point2d>& points) {
    if (!std::ranges::all_of(points, finite)) {
        return false;
    }
    out.insert(out.end(), points.begin(), points.end());
    return true;
}

/// A rounded result and its rounding error, whose sum is the exact result.
struct Rounded {
    double value;
    double error;
};

Rounded exact_sum(double a, double b) {
    const double sum = a + b;
    const double b_part = sum - a;
    return {sum, (a - (sum - b_part)) + (b - b_part)};
}

Rounded exact_square(double a) {
    const double square = a * a;
    return {square, std::fma(a, a, -square)};
}

/// The distance of the centre of a circle of `radius` from the middle of a chord whose half is `half` plus the
/// small `error`: the root of the radius squared less the half chord squared, 0 where the half chord is the
/// longer. The squares are taken of the sizes scaled near 1 by a power of two, put back exactly, and their
/// difference keeps every rounding error, so that it keeps its digits where the radius is close to the half chord.
double centre_height(double radius, const Vector2d& half, const Vector2d& error) {
    const int exponent = scaled_near_one(Vec3{radius, half.length(), 0}).exponent;
    const auto scaled = [exponent](double x) { return times_power_of_two(x, -exponent); };
    const double x = scaled(half.x());
    const double y = scaled(half.y());
    const Rounded r2 = exact_square(scaled(radius));
    const Rounded x2 = exact_square(x);
    const Rounded y2 = exact_square(y);
    const Rounded less_x = exact_sum(r2.value, -x2.value);
    const Rounded less_both = exact_sum(less_x.value, -y2.value);
    const double errors = less_x.error + less_both.error + r2.error - x2.error - y2.error -
                          2 * (x * scaled(error.x()) + y * scaled(error.y()));
    return times_power_of_two(std::sqrt(std::max(less_both.value + errors, 0.0)), exponent);
}

/// The station at the fraction m 2^k of `domain`, which holds where the fraction itself overflows, and where m
/// times the domain's length does: near the start of a long line m may be large and 2^k small.
double station_at(const Interval& domain, double m, int k) {
    const double length = domain.end() - domain.start();
    double along = m * length;
    if (!std::isfinite(along) && std::isfinite(length) && length != 0) {
        const int exponent = binary_exponent(std::abs(length));
        along = m * times_power_of_two(length, -exponent);
        k += exponent;
    }
    return domain.start() + times_power_of_two(along, k);
}

/// The angle of `to` seen from `from`, also for points farther apart than the largest double in a coordinate: their
/// offset is then taken of their halves.
double angle_from(const Point2d& from, const Point2d& to) {
    if (const Vector2d offset = to - from; std::isfinite(offset.x()) && std::isfinite(offset.y())) {
        return std::atan2(offset.y(), offset.x());
    }
    return std::atan2(to.y() / 2 - from.y() / 2, to.x() / 2 - from.x() / 2);
}

/// Whether the offset (`rx`, `ry`) of a point from its foot on the line along `line` runs along the line by so
/// much that it shows in the offset's length: far along the line the foot's fraction of it is rounded by as much
/// as the point lies off the line, and that rounding lies along it. The line is scaled near length 1.
bool rounding_shows_along(double rx, double ry, const Vec3& line) {
    return std::abs(rx * line.x + ry * line.y) > rounding_shows * (std::abs(rx) + std::abs(ry));
}

/// Whether the offset (`rx`, `ry`) of a point from its foot is so short beside the point's offset `point` from the
/// line's start that a rounding of the line's heading or of the point's offset may show in it.
bool far_beside(double rx, double ry, const Vec3& point) {
    return std::abs(rx) + std::abs(ry) < rounding_shows * (std::abs(point.x) + std::abs(point.y));
}

/// What the offset `to - from` loses to rounding in each coordinate.
Vec3 offset_error(const Point2d& from, const Point2d& to) {
    return Vec3{difference_error(to.x(), from.x()), difference_error(to.y(), from.y()), 0};
}

/// The offset of `point` from `u` times `line` across the line, each product taken exactly, with what `point` and
/// `line` lost to rounding as their ends were taken apart, so that only the point's own distance from the line is
/// left. Far along the line a rounding of its heading or of the point's offset shows as much as the distance.
double across_line(const Vec3& point, const Vec3& point_error, const Vec3& line, const Vec3& line_error, double u) {
    const double rx = std::fma(-line.x, u, point.x);
    const double ry = std::fma(-line.y, u, point.y);
    const double across = rx * line.y - ry * line.x;
    const double errors =
        (point_error.x * line.y - point_error.y * line.x) + (point.x * line_error.y - point.y * line_error.x);
    return (across + errors) / std::sqrt(line.x * line.x + line.y * line.y);
}

/// The signed distance of `q` across the line from `start` to `end`, whose offsets scaled near length 1 are `line`
/// and `point`, from the foot at `u` times `line`, with what the offsets lose to rounding. A long offset of the
/// point is scaled down by no more than keeps its products finite: scaled near length 1, a far point's small part
/// across a line along an axis may lie below the least double. One shorter than 1 is scaled up near length 1, so
/// that its products keep their digits above the least double. Out of line, as inlined it slows every ordinary foot
/// by 5 %.
[[gnu::noinline]] double distance_across(const Point2d& start, const Point2d& end, const Point2d& q,
                                         const ScaledVector<double>& line, const ScaledVector<double>& point,
                                         double u) {
    // The power of two the offset is divided by: 0 between length 1 and the limit, else as much as takes it there.
    const int frame = std::clamp(0, point.exponent - largest_unscaled_exponent, point.exponent);
    const Vec3 offset{q.x() - start.x(), q.y() - start.y(), 0};
    const Vec3 beside =
        is_finite(offset) ? times_power_of_two(offset, -frame) : times_power_of_two(point.v, point.exponent - frame);
    const Vec3 point_error = times_power_of_two(offset_error(start, q), -frame);
    const Vec3 line_error = times_power_of_two(offset_error(start, end), -line.exponent);
    const double u_in_frame = times_power_of_two(u, point.exponent - frame);
    return times_power_of_two(across_line(beside, point_error, line.v, line_error, u_in_frame), frame);
}

/// `turned`, radians along an arc of `sweep` from its start, brought round the circle by whole turns to within half
/// a turn of the arc's middle.
double near_middle_angle(double turned, double sweep) {
    const double middle = sweep / 2;
    if (turned > middle + pi) {
        return turned - 2 * pi * std::ceil((turned - middle - pi) / (2 * pi));
    }
    if (turned < middle - pi) {
        return turned + 2 * pi * std::ceil((middle - pi - turned) / (2 * pi));
    }
    return turned;
}

/// `to - from` scaled near length 1, as `scaled_near_one` gives it, also for points farther apart than the largest
/// double: the offset is then taken of their halves, and its power of two raised by one.
ScaledVector<double> scaled_offset(const Point2d& from, const Point2d& to) {
    if (const Vec3 offset{to.x() - from.x(), to.y() - from.y(), 0}; is_finite(offset)) {
        return scaled_near_one(offset);
    }
    ScaledVector<double> halved = scaled_near_one(Vec3{to.x() / 2 - from.x() / 2, to.y() / 2 - from.y() / 2, 0});
    ++halved.exponent;
    return halved;
}

/// The angle of `v` in [0, 2 pi).
double positiveAngle(const Vector2d& v) {
    const double a = std::atan2(v.y(), v.x());
    return a < 0 ? a + 2 * pi : a;
}

/// The fewest chords of an arc of `sweep` radians whose chord heights stay within `ratio` times the radius,
/// for a tolerance `tol` that demands an exact polyline when it is not positive (the most chords then). Each
/// chord spans at most twice the half angle whose height is the allowed one, so the count is rounded up. None
/// where a positive tolerance needs more chords than an arc gets.
std::optional<int> chordCount(double sweep, double ratio, double tol) {
    if (tol <= 0) {
        return max_chords;
    }
    if (!(ratio < 2)) {
        return 1;  // any chord, even the diameter, is close enough (also for a radius of 0)
    }
    const double count = sweep / (2 * std::acos(1 - ratio));
    if (!(count >= 1)) {
        return 1;  // short arcs, and a sweep of 0
    }
    if (!(count <= max_chords)) {
        return std::nullopt;
    }
    return static_cast<int>(std::ceil(count));
}

}  // namespace

std::unique_ptr<Curve2d> Curve2d::trim(const Interval&) const {
    throw std::runtime_error("not implemented");
}

std::pair<std::unique_ptr<Curve2d>, std::unique_ptr<Curve2d>> Curve2d::split(double) const {
    throw std::runtime_error("not implemented");
}

// --- Line2d ---

Line2d::Line2d(const Point2d& a, const Point2d& b) : m_start(a), m_end(b), m_domain(0, a.distanceTo(b)) {}

std::unique_ptr<Line2d> Line2d::create(const Point2d& a, const Point2d& b) {
    return std::make_unique<Line2d>(a, b);
}

Line2d* Line2d::duplicate() const {
    return new Line2d(*this);
}

double Line2d::length() const {
    return m_start.distanceTo(m_end);
}

Vector2d Line2d::directionAtStart() const {
    return (m_end - m_start) / m_domain.length();
}

Vector2d Line2d::directionAtEnd() const {
    return directionAtStart();
}

bool Line2d::eval(double s, Point2d& p, Vector2d& t, EvaluationMode mode) const {
    const double d0 = m_domain.start();
    const double d1 = m_domain.end();
    if (std::abs(d1 - d0) < degenerate) {
        p = m_start;
        t = Vector2d(0, 0);
        return false;
    }
    // A line longer than the largest double has a domain that ends at infinity, of which no station is a
    // fraction: it has no point and no tangent that a number could give, as it has no foot.
    if (std::isinf(d1 - d0)) {
        return false;
    }
    // In coordinates and with the domain's bounds at hand, here and in the arc's `eval`: the operators and
    // accessors of points, vectors and intervals are calls into the library, and a chain's evaluation spends
    // most of its time in these two.
    if ((mode & 1) != 0) {
        s = std::clamp(s, std::min(d0, d1), std::max(d0, d1));
    }
    const double u = (s - d0) / (d1 - d0);
    t = Vector2d((m_end.x() - m_start.x()) / (d1 - d0), (m_end.y() - m_start.y()) / (d1 - d0));
    if (u >= 0 && u <= 1) {
        p = Point2d(m_start.x() * (1 - u) + m_end.x() * u, m_start.y() * (1 - u) + m_end.y() * u);
    } else {
        // Beyond the ends the point is taken from the nearer end along the tangent: the interpolation's two
        // terms grow with u there, and overflow or cancel to a point off the line.
        const bool before = !(u > 1);
        const Point2d& end = before ? m_start : m_end;
        const double along = s - (before ? d0 : d1);
        p = Point2d(end.x() + t.x() * along, end.y() + t.y() * along);
    }
    // Beyond the largest double, or at a station that is not a number, there is no point.
    return finite(p);
}

bool Line2d::nearest(const Point2d& q, double& s, double& distance, EvaluationMode mode) const {
    if (!finite(q)) {
        return false;
    }
    // In coordinates, as in `eval`: a chain's search asks every segment.
    const double vx = m_end.x() - m_start.x();
    const double vy = m_end.y() - m_start.y();
    const double squared = vx * vx + vy * vy;
    if (squared < degenerate) {
        s = m_domain.mid();
        distance = q.distanceTo(m_start);
        return false;
    }
    // A line longer than the largest double has no foot that a number could give.
    if (!std::isfinite(vx) || !std::isfinite(vy)) {
        return false;
    }
    // The products taken of the line and the point each scaled by the power of two that brings it near length 1,
    // so that they neither overflow nor vanish however long or short the line is and however far the point. The
    // foot's fraction u of the line is kept as m times 2^k, as u itself overflows for a point far along a short
    // line and vanishes for one near the start of a long one; the powers are put back exactly, which leaves every
    // ordinary s and offset as it was.
    const ScaledVector<double> line = scaled_near_one(Vec3{vx, vy, 0});
    const ScaledVector<double> point = scaled_offset(m_start, q);
    const int shift = point.exponent - line.exponent;
    double m = (point.v.x * line.v.x + point.v.y * line.v.y) / (line.v.x * line.v.x + line.v.y * line.v.y);
    int k = shift;
    bool clamped = false;
    if ((mode & 3) == 0) {
        // Clamped to the segment: before its start u is 0, beyond its end 1.
        if (!(m > 0)) {
            m = 0;
            clamped = true;
        } else if (times_power_of_two(m, shift) > 1) {
            m = 1;
            k = 0;
            clamped = true;
        }
    }
    const double scaled_u = times_power_of_two(m, k - shift);
    const double rx = point.v.x - line.v.x * scaled_u;
    const double ry = point.v.y - line.v.y * scaled_u;
    double dx = times_power_of_two(rx, point.exponent);
    double dy = times_power_of_two(ry, point.exponent);
    if (!clamped && (rounding_shows_along(rx, ry, line.v) || far_beside(rx, ry, point.v))) {
        dx = distance_across(m_start, m_end, q, line, point, scaled_u);
        dy = 0;
    }
    // A foot or a distance beyond the largest double is none.
    const double found_distance = Vector2d(dx, dy).length();
    const double found_station = station_at(m_domain, m, k);
    if (!std::isfinite(found_distance) || !std::isfinite(found_station)) {
        return false;
    }
    distance = found_distance;
    s = found_station;
    return true;
}

bool Line2d::intersect(const Curve2d& other, double& sThis, double& sOther, EvaluationMode mode) const {
    const auto* line = other.type() == LINE2D ? dynamic_cast<const Line2d*>(&other) : nullptr;
    if (line == nullptr) {
        return false;
    }
    // u e - w f = g by Cramer's rule, with e, f and g each scaled by the power of two that brings it near length
    // 1, so that the products neither overflow nor vanish however long or short the lines are; the powers are put
    // back exactly, which leaves every ordinary determinant, u and w as they were.
    const ScaledVector<double> e = scaled_near_one(Vec3{m_end.x() - m_start.x(), m_end.y() - m_start.y(), 0});
    const ScaledVector<double> f =
        scaled_near_one(Vec3{line->m_end.x() - line->m_start.x(), line->m_end.y() - line->m_start.y(), 0});
    const ScaledVector<double> g = scaled_offset(m_start, line->m_start);
    const double det = f.v.x * e.v.y - e.v.x * f.v.y;
    // The fractions u and w of the lines are kept as m 2^k, as they overflow for a crossing far beyond a short
    // line where its station does not.
    double u = 0.5;
    double w = 0.5;
    int ku = 0;
    int kw = 0;
    bool found = std::abs(times_power_of_two(det, e.exponent + f.exponent)) >= degenerate;
    if (found) {
        ku = g.exponent - e.exponent;
        kw = g.exponent - f.exponent;
        // For nearly parallel lines the determinant may lie so near the bottom of the range that a quotient
        // overflows: its power of two then goes into the fraction's.
        const auto over_det = [det](double numerator, int& k) {
            if (const double m = numerator / det; std::isfinite(m)) {
                return m;
            }
            const int exponent = binary_exponent(std::abs(det));
            k -= exponent;
            return numerator / times_power_of_two(det, -exponent);
        };
        u = over_det(f.v.x * g.v.y - g.v.x * f.v.y, ku);
        w = over_det(e.v.x * g.v.y - e.v.y * g.v.x, kw);
        if (mode == STANDARD) {
            // A crossing beyond either segment is taken at that end.
            const auto clamp_to_segment = [&found](double& m, int& k) {
                const double fraction = times_power_of_two(m, k);
                if (fraction < -end_margin || fraction > 1 + end_margin) {
                    m = fraction < 0 ? 0 : 1;
                    k = 0;
                    found = false;
                }
            };
            clamp_to_segment(u, ku);
            clamp_to_segment(w, kw);
        }
    }
    sThis = station_at(m_domain, u, ku);
    sOther = station_at(line->m_domain, w, kw);
    // Lines or an offset between them beyond the largest double give no crossing that a number could hold.
    if (!std::isfinite(sThis) || !std::isfinite(sOther)) {
        sThis = station_at(m_domain, 0.5, 0);
        sOther = station_at(line->m_domain, 0.5, 0);
        found = false;
    }
    return found;
}

void Line2d::transform(const Xform& x) {
    m_start.transform(x);
    m_end.transform(x);
}

bool Line2d::getPolygonalApproximation(std::vector<Point2d>& out, const Interval& range, double) const {
    if (!std::isfinite(range.start()) || !std::isfinite(range.end()) || std::isinf(m_domain.length())) {
        return false;
    }
    std::vector<Point2d> ends(2);
    Vector2d t;
    eval(range.start(), ends[0], t);
    eval(range.end(), ends[1], t);
    return append_finite(out, ends);
}

bool Line2d::getPolygonalApproximation(std::vector<Point2d>& out, double) const {
    return append_finite(out, {m_start, m_end});
}

// --- Arc2d ---

Arc2d::Arc2d(const Point2d& centre, const Point2d& start, const Point2d& end)
    : m_radius(start.distanceTo(centre)), m_center(centre) {
    m_start_angle = angle_from(centre, start);
    m_end_angle = angle_from(centre, end);
    if (m_start_angle > m_end_angle) {
        m_end_angle += 2 * pi;
    }
}

Arc2d::Arc2d(const Point2d& start, const Point2d& end, double radius) : m_radius(std::abs(radius)) {
    // Half the chord, taken of the ends' halves, so that it holds where the chord is beyond the largest double.
    const Rounded half_x = exact_sum(end.x() / 2, -start.x() / 2);
    const Rounded half_y = exact_sum(end.y() / 2, -start.y() / 2);
    const Vector2d half(half_x.value, half_y.value);
    const double half_length = half.length();
    const Vector2d u = half_length > 0 ? half / half_length : Vector2d(1, 0);  // coinciding ends: an empty arc
    // A half chord beyond the largest double is longer than any radius, which puts the centre at its middle.
    const double h =
        std::isfinite(half_length) ? centre_height(std::abs(radius), half, Vector2d(half_x.error, half_y.error)) : 0.0;
    const double g = radius > 0 ? 1.0 : -1.0;
    m_center = start + half + Vector2d(-u.y(), u.x()) * (g * h);
    m_start_angle = positiveAngle(start - m_center);
    m_end_angle = m_start_angle + 2 * std::atan2(half_length, h) * g;
}

Arc2d::Arc2d(const Point2d& start, const Vector2d& direction, double radius, double angle)
    : m_radius(std::abs(radius)) {
    const Vector2d left = direction.normal().rotated(pi / 2);
    m_center = start + left * radius;
    m_start_angle = positiveAngle(start - m_center);
    m_end_angle = radius >= 0 ? m_start_angle + std::abs(angle) : m_start_angle - std::abs(angle);
}

std::unique_ptr<Arc2d> Arc2d::create(const Point2d& centre, const Point2d& start, const Point2d& end) {
    return std::make_unique<Arc2d>(centre, start, end);
}

std::unique_ptr<Arc2d> Arc2d::create(const Point2d& start, const Vector2d& direction, double radius, double angle) {
    return std::make_unique<Arc2d>(start, direction, radius, angle);
}

Arc2d* Arc2d::duplicate() const {
    return new Arc2d(*this);
}

double Arc2d::sense() const {
    return m_end_angle - m_start_angle < 0 ? -1.0 : 1.0;
}

Point2d Arc2d::pointAt(double angle) const {
    return m_center + Vector2d(std::cos(angle), std::sin(angle)) * m_radius;
}

Point2d Arc2d::startPoint() const {
    return pointAt(m_start_angle);
}

Point2d Arc2d::endPoint() const {
    return pointAt(m_end_angle);
}

Vector2d Arc2d::directionAtStart() const {
    return (startPoint() - m_center).rotated(sense() * pi / 2);
}

Vector2d Arc2d::directionAtEnd() const {
    return directionAtStart().rotated(m_end_angle - m_start_angle);
}

double Arc2d::nearMiddle(double s, double length) const {
    const double turn = 2 * pi * m_radius;
    if (!(turn > 0)) {
        return s;
    }
    const auto in_angles = [&] {
        return near_middle_angle(s / m_radius, std::abs(m_end_angle - m_start_angle)) * m_radius;
    };
    // For a radius above 2.9e307 a turn is no station: the station is brought round in angles.
    if (!std::isfinite(turn)) {
        return in_angles();
    }
    const double middle = length / 2;
    double brought = s;
    if (s > middle + turn / 2) {
        brought -= turn * std::ceil((s - middle - turn / 2) / turn);
    } else if (s < middle - turn / 2) {
        brought += turn * std::ceil((middle - turn / 2 - s) / turn);
    }
    // So is a station whose way round to the middle no double holds, though the station and the arc are held.
    return std::isfinite(brought) ? brought : in_angles();
}

bool Arc2d::eval(double s, Point2d& p, Vector2d& t, EvaluationMode mode) const {
    if (!made_of_numbers(m_center, m_radius, m_start_angle, m_end_angle)) {
        return false;
    }
    // Sense and length in place, as `nearest` has them.
    const double sweep = m_end_angle - m_start_angle;
    const double l = std::abs(sweep) * m_radius;
    // The end station of an arc longer than the largest double is infinite, and its end angle gives the point,
    // also for a station beyond the arc brought to its end.
    const auto at_infinite_end = [l](double station) { return station == l && std::isinf(l); };
    if (!std::isfinite(s) && !at_infinite_end(s)) {
        return false;
    }
    // A station beyond the domain so many turns round a small circle that no double holds its angle has no point,
    // in either mode: brought round, it would give an arbitrary point of the arc.
    if (m_radius > 0 && std::isfinite(s) && !std::isfinite(s / m_radius)) {
        return false;
    }
    // The angle turned from the start, where a station beyond an arc longer than the largest double is brought
    // round: its middle is then no station, so the station is brought round and clamped in angles. So is one on
    // a circle whose turn is below the smallest normal double, too few digits to count turns by.
    std::optional<double> turned;
    if (mode == STANDARD && !(s >= 0 && s <= l)) {
        const bool turn_too_short = m_radius > 0 && 2 * pi * m_radius < std::numeric_limits<double>::min();
        if (std::isinf(l) || turn_too_short) {
            turned = std::clamp(near_middle_angle(s / m_radius, std::abs(sweep)), 0.0, std::abs(sweep));
        } else {
            s = std::clamp(nearMiddle(s, l), 0.0, l);
        }
    }
    if (!(m_radius > 0)) {
        // An arc of no radius is its centre; one whose centre is beyond the largest double has no point.
        if (m_radius != 0 || !finite(m_center)) {
            return false;
        }
        p = m_center;
        t = Vector2d(0, 0);
        return true;
    }
    const double sigma = sweep < 0 ? -1.0 : 1.0;
    const bool infinite_end = at_infinite_end(s) || turned == std::abs(sweep);
    const double angle = infinite_end ? m_end_angle : m_start_angle + sigma * (turned ? *turned : s / m_radius);
    const double c = std::cos(angle);
    const double n = std::sin(angle);
    const Point2d point(m_center.x() + m_radius * c, m_center.y() + m_radius * n);
    // A circle may reach beyond the largest double: where it does, it has no point.
    if (!finite(point)) {
        return false;
    }
    p = point;
    t = Vector2d(-n * sigma * m_radius, c * sigma * m_radius);
    return true;
}

bool Arc2d::nearest(const Point2d& q, double& s, double& distance, EvaluationMode mode) const {
    if (!finite(q) || !made_of_numbers(m_center, m_radius, m_start_angle, m_end_angle)) {
        return false;
    }
    // A point farther from the centre than the largest double, in a coordinate or only as a whole, is taken at half
    // its offset, with half the radius, and the distance found of them doubled: that keeps its angle, and its
    // distance where a double holds it.
    double vx = q.x() - m_center.x();
    double vy = q.y() - m_center.y();
    double scale = 1;
    double radial = Vector2d(vx, vy).length();
    if (!std::isfinite(radial)) {
        vx = q.x() / 2 - m_center.x() / 2;
        vy = q.y() / 2 - m_center.y() / 2;
        scale = 0.5;
        radial = Vector2d(vx, vy).length();
    }
    const double radius = m_radius * scale;
    if (radial < degenerate) {
        s = 0;
        distance = m_radius;
        return true;
    }
    // Sense, length and the half-turn test in place, as the line does: a chain's search asks every segment. The
    // point is brought round the circle in angles, as for a radius above 2.9e307 a turn is no station.
    const double sweep = m_end_angle - m_start_angle;
    double turned = (sweep < 0 ? -1.0 : 1.0) * (std::atan2(vy, vx) - m_start_angle);
    if (mode == STANDARD) {
        turned = near_middle_angle(turned, std::abs(sweep));
    }
    double found = turned * m_radius;
    double scaled_distance = std::abs(radial - radius);
    bool at_end = false;
    if (mode == STANDARD) {
        // An arc longer than the largest double has no station for all that lies beyond its end: its angle says.
        const double l = std::abs(sweep) * m_radius;
        if (std::isfinite(l) ? found < 0 || found > l : turned < 0 || turned > std::abs(sweep)) {
            const double angle = found < 0 ? m_start_angle : m_end_angle;
            found = found < 0 ? 0 : l;
            at_end = true;
            scaled_distance = Vector2d(vx - radius * std::cos(angle), vy - radius * std::sin(angle)).length();
        }
    }
    // A distance beyond the largest double is none, and so is a foot on the circle whose station is; the end of
    // an arc longer than the largest double keeps its station, the arc's length.
    if (!std::isfinite(scaled_distance / scale) || (!std::isfinite(found) && !at_end)) {
        return false;
    }
    s = found;
    distance = scaled_distance / scale;
    return true;
}

bool Arc2d::intersect(const Curve2d&, double&, double&, EvaluationMode) const {
    return false;
}

void Arc2d::transform(const Xform& x) {
    const double sweep = m_end_angle - m_start_angle;
    const Vector2d radial = Vector2d(std::cos(m_start_angle), std::sin(m_start_angle)).transform(x);
    const double determinant = x(0, 0) * x(1, 1) - x(0, 1) * x(1, 0);
    m_center.transform(x);
    m_radius *= radial.length();
    m_start_angle = positiveAngle(radial);
    m_end_angle = m_start_angle + (determinant < 0 ? -sweep : sweep);
}

bool Arc2d::getPolygonalApproximation(std::vector<Point2d>& out, const Interval& range, double tol) const {
    const double l = std::abs(range.end() - range.start());
    // A tolerance that is not a number is met by no chord count; an arc of no number has no sense to go round.
    if (!std::isfinite(range.start()) || !std::isfinite(l) || std::isnan(tol) ||
        !made_of_numbers(m_center, m_radius, m_start_angle, m_end_angle)) {
        return false;
    }
    const double sigma = sense();
    if (!(m_radius > 0)) {
        return append_finite(out, {m_center, m_center});
    }
    const double sweep = l / m_radius;
    const std::optional<int> chords = chordCount(sweep, l * tol / m_radius, tol);
    if (!chords) {
        return false;
    }
    const int n = *chords;
    const double first = m_start_angle + sigma * range.start() / m_radius;
    std::vector<Point2d> points;
    for (int i = 0; i <= n; ++i) {
        points.push_back(pointAt(first + sigma * sweep * i / n));
    }
    return append_finite(out, points);
}

bool Arc2d::getPolygonalApproximation(std::vector<Point2d>& out, double tol) const {
    return getPolygonalApproximation(out, domain(), tol);
}

}  // namespace qvx::geo
