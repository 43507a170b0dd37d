#pragma once
// Plane curves of straight and circular segments in single precision: the centre line of a bar.
//
// The classes are templates over a traits type that names the point, vector and scalar types; the system
// uses them with qvx::gs::vg::VgGeoTraits (scene points and vectors, floats). Angles are radians from +x
// towards +y. A zero-length normalisation throws boost::qvm::zero_magnitude_error.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "qvx/gs/vg/xform.h"

namespace qvx::gs::vg {
struct VgGeoTraits {
    using point_type = Point;
    using vector_type = Vector;
    using scalar_type = float;
};
}  // namespace qvx::gs::vg

namespace qvx::geo::v2 {

inline constexpr float two_pi = 6.2831855f;
inline constexpr float half_turn = 3.1415927f;
/// The factor of the script interfaces, which take angles in degrees.
inline constexpr float degrees_to_radians = half_turn * 2 / 360;

/// A turn of `degrees`, as a script gives them, in radians by that factor, taken within one revolution first,
/// exactly: turned to radians in floats, or first made a float, a turn of many revolutions points some way off
/// (1e15 is 999999986991104 as a float, 64 degrees further on). Within one revolution the same as the factor
/// applied to the degrees as a float. Not finite for degrees that are not.
inline float turn_in_radians(double degrees) {
    return static_cast<float>(std::fmod(degrees, 360.0)) * degrees_to_radians;
}

/// `angle` moved into [0, 2 pi) by one full turn when negative.
inline float positive_angle(float angle) {
    return angle < 0 ? angle + two_pi : angle;
}

template <class Traits>
struct Interval {
    typename Traits::scalar_type lower = 0;
    typename Traits::scalar_type upper = 0;  ///< below `lower` for an arc that turns clockwise
};

/// A point and the unit tangent there, from evaluating a segment.
template <class Traits>
struct Evaluation {
    bool ok = false;  ///< false for a line shorter than 1e-8, which gives its start and a zero tangent
    typename Traits::point_type point;
    typename Traits::vector_type tangent;
};

template <class Traits>
struct Line2d {
    using Point = typename Traits::point_type;
    using Vector = typename Traits::vector_type;
    Point start;
    Point end;

    /// Also where its square is beyond the floats, as for a line of 2e19.
    float length() const { return gs::vg::length_in_range(end - start); }
    Interval<Traits> domain() const { return {0, length()}; }
    Point start_point() const { return start; }
    Point end_point() const { return end; }

    /// The point at distance `t` from the start; clamped into the line unless `extrapolate`.
    Evaluation<Traits> evaluate(float t, bool extrapolate) const {
        const float size = length();
        if (!extrapolate) {
            t = std::clamp(t, 0.0f, size);
        }
        if (size < 1e-8f) {
            return {false, start, {0, 0}};
        }
        const double f = static_cast<double>(t) / size;
        const Point point{static_cast<float>(start.x * (1 - f) + end.x * f),
                          static_cast<float>(start.y * (1 - f) + end.y * f)};
        return {true, point, std::isfinite(size) ? (end - start) / size : long_direction()};
    }
    Vector start_tangent() const { return evaluate(0, false).tangent; }
    Vector end_tangent() const { return evaluate(length(), false).tangent; }
    Vector mid_tangent() const { return evaluate(length() / 2, false).tangent; }
    void transform(const gs::vg::Xform& m) {
        start = gs::vg::apply(m, start);
        end = gs::vg::apply(m, end);
    }

  private:
    // The direction of a line that measures beyond the floats though both its ends lie within them, as one from
    // -3e38 to 3e38 does: taken from the halves of its ends.
    Vector long_direction() const {
        return gs::vg::normalized(Vector{end.x / 2 - start.x / 2, end.y / 2 - start.y / 2});
    }
};

template <class Traits>
struct Arc2d {
    using Point = typename Traits::point_type;
    using Vector = typename Traits::vector_type;
    Point center;
    float radius = 0;
    float start_angle = 0;
    float sweep = 0;  ///< negative for a clockwise arc

    float end_angle() const { return start_angle + sweep; }
    float length() const { return std::abs(end_angle() - start_angle) * radius; }
    Interval<Traits> domain() const { return {start_angle, end_angle()}; }
    /// The radius, negated for a clockwise arc.
    float signed_radius() const { return end_angle() - start_angle < 0 ? -radius : radius; }

    /// The point at angle `theta`, clamped into the arc unless `extrapolate`; the tangent follows the arc.
    Evaluation<Traits> evaluate(float theta, bool extrapolate) const {
        const float a = start_angle;
        const float b = end_angle();
        if (!extrapolate) {
            theta = std::clamp(theta, std::min(a, b), std::max(a, b));
        }
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        const Vector tangent = a > b ? Vector{s, -c} : Vector{-s, c};
        return {true, Point{center.x + radius * c, center.y + radius * s}, tangent};
    }
    Point start_point() const { return evaluate(start_angle, false).point; }
    Point end_point() const { return evaluate(end_angle(), false).point; }
    float mid_angle() const { return (start_angle + end_angle()) / 2; }
    Point mid_point() const { return evaluate(mid_angle(), false).point; }
    Vector start_tangent() const { return evaluate(start_angle, false).tangent; }
    Vector end_tangent() const { return evaluate(end_angle(), false).tangent; }
    Vector mid_tangent() const { return evaluate(mid_angle(), false).tangent; }

    /// Maps the arc by `m`; a mirroring map reverses its sense.
    void transform(const gs::vg::Xform& m) {
        const Point start_point_mapped = gs::vg::apply(m, start_point());
        center = gs::vg::apply(m, center);
        const Vector to_start = start_point_mapped - center;
        start_angle = positive_angle(std::atan2(to_start.y, to_start.x));
        const float r = radius;
        const float squared = (r * m.a[0]) * (r * m.a[0]) + (r * m.a[3]) * (r * m.a[3]) + (r * m.a[6]) * (r * m.a[6]);
        // Without squares where they are beyond the floats, as for a radius of 2e19 or 1e-25.
        radius = std::isnormal(squared) ? std::sqrt(squared) : std::hypot(r * m.a[0], r * m.a[3], r * m.a[6]);
        if (std::signbit(m.a[0] * m.a[4] - m.a[1] * m.a[3])) {
            sweep = -sweep;
        }
    }
};

/// The arc that starts at `p` heading `d` (unit) with `radius` and the signed `sweep`: it turns left for a
/// positive sweep and right for a negative one (for a positive radius).
template <class Traits>
Arc2d<Traits> arc_along_direction(typename Traits::point_type p, typename Traits::vector_type d, float radius,
                                  float sweep) {
    const typename Traits::vector_type n =
        std::signbit(sweep) ? typename Traits::vector_type{d.y, -d.x} : typename Traits::vector_type{-d.y, d.x};
    return {p + radius * n, radius, positive_angle(std::atan2(-n.y, -n.x)), sweep};
}

/// The largest magnitude among the coordinates of two points.
template <class Traits>
float largest_magnitude(typename Traits::point_type p, typename Traits::point_type q) {
    return std::max({std::abs(p.x), std::abs(p.y), std::abs(q.x), std::abs(q.y)});
}

/// Whether the floats hold the whole arc: its centre, its ends and the top, bottom and sides of its circle on its
/// way. One that reaches beyond them would be drawn towards infinity and leave the picture empty.
template <class Traits>
bool within_floats(const Arc2d<Traits>& arc) {
    const auto finite = [](typename Traits::point_type p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    if (!finite(arc.center) || !finite(arc.start_point()) || !finite(arc.end_point())) {
        return false;
    }
    constexpr float quarter_turn = half_turn / 2;
    const float low = std::min(arc.start_angle, arc.end_angle());
    const float high = std::max(arc.start_angle, arc.end_angle());
    for (float k = std::ceil(low / quarter_turn); k * quarter_turn <= high; ++k) {
        if (!finite(arc.evaluate(k * quarter_turn, false).point)) {
            return false;
        }
    }
    return true;
}

/// `arc`, or std::domain_error when it reaches beyond the floats.
template <class Traits>
Arc2d<Traits> within_floats_or_throw(const Arc2d<Traits>& arc) {
    if (!within_floats(arc)) {
        throw std::domain_error("an arc must lie within the floats");
    }
    return arc;
}

/// The arc of at most a half turn about `c` from the direction of `p1` to that of `p2`, turning towards
/// growing angles; its radius is |p1 - c|. Throws when a point lies on the centre and when the arc reaches
/// beyond the floats.
template <class Traits>
Arc2d<Traits> arc_about_center(typename Traits::point_type c, typename Traits::point_type p1,
                               typename Traits::point_type p2) {
    for (const auto& p : {c, p1, p2}) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            throw std::domain_error("an arc point is not a finite number");
        }
    }
    const auto u1 = gs::vg::normalized(p1 - c);
    const auto u2 = gs::vg::normalized(p2 - c);
    float a1 = positive_angle(std::atan2(u1.y, u1.x));
    float a2 = positive_angle(std::atan2(u2.y, u2.x));
    if (u1.x * u2.y - u1.y * u2.x < 0) {
        std::swap(a1, a2);
    }
    const auto sweep = [](float from, float to) { return (to < from ? to + two_pi : to) - from; };
    // Directions so close that their float angles come out in the other order would give nearly a full turn.
    if (sweep(a1, a2) > 3 * half_turn / 2) {
        std::swap(a1, a2);
    }
    return within_floats_or_throw<Traits>({c, gs::vg::length_in_range(p1 - c), a1, sweep(a1, a2)});
}

/// The arc from `p1` to `p2` with the signed radius: its centre lies right of p1 -> p2 for a positive one.
/// A radius of half the chord, within the rounding of the coordinates, gives the half circle on the side that a
/// slightly longer radius of the same sign gives. Throws for p1 = p2, for a radius shorter than half the chord,
/// for numbers that are not finite and for an arc beyond the floats.
template <class Traits>
Arc2d<Traits> arc_through_points(typename Traits::point_type p1, typename Traits::point_type p2, float radius) {
    const auto d = p2 - p1;
    const double half_chord = gs::vg::length_in_range(d) / 2.0;
    const auto u = gs::vg::normalized(d);
    const auto m = p1 + d / 2;
    // A radius computed as half the distance of two points differs from the half chord of their floats by less than
    // a unit of the coordinates' last place, either way, as the points are rounded to floats.
    constexpr double epsilon = std::numeric_limits<float>::epsilon();
    const double largest = largest_magnitude<Traits>(p1, p2);
    const double shortfall = 2 * epsilon * (largest + half_chord);
    // A centre that close to the chord is rounded onto it, where it no longer tells the two halves apart.
    const double rounding = 8 * epsilon * std::max(half_chord, largest);
    const double magnitude = std::abs(static_cast<double>(radius));
    if (!(magnitude >= half_chord - shortfall) || !std::isfinite(magnitude)) {
        throw std::domain_error(
            "the radius of an arc through two points must be finite and at least half their distance");
    }
    const double h = std::sqrt(std::max(0.0, magnitude * magnitude - half_chord * half_chord));
    if (h <= rounding) {
        const auto from = (radius > 0 ? p2 : p1) - m;
        return within_floats_or_throw<Traits>(
            {m, static_cast<float>(half_chord), positive_angle(std::atan2(from.y, from.x)), two_pi / 2});
    }
    const typename Traits::vector_type n{-u.y, u.x};
    const auto offset = static_cast<float>(h) * n;
    return arc_about_center<Traits>(radius > 0 ? m - offset : m + offset, p1, p2);
}

/// The largest magnitude among the coordinates of the line's end points.
template <class Traits>
float largest_coordinate(const Line2d<Traits>& line) {
    return std::max({std::abs(line.start.x), std::abs(line.start.y), std::abs(line.end.x), std::abs(line.end.y)});
}

/// Whether products of coordinates up to `largest` may be beyond the floats: their square root is about 1.8e19.
inline bool beyond_float_products(float largest) {
    constexpr float largest_in_float_products = 0x1p62f;
    return !(largest <= largest_in_float_products);
}

/// The fraction of the way from `p` to `q` at which the line through them crosses the one through `r` and `s`,
/// formed in `S`; none for (nearly) parallel lines.
template <class S, class P>
std::optional<S> crossing_fraction(P p, P q, P r, P s) {
    const S denom = (S(r.y) - S(s.y)) * (S(q.x) - S(p.x)) - (S(r.x) - S(s.x)) * (S(q.y) - S(p.y));
    if (std::abs(denom) < S(1e-8f)) {
        return std::nullopt;
    }
    return ((S(r.x) - S(p.x)) * (S(r.y) - S(s.y)) - (S(r.y) - S(p.y)) * (S(r.x) - S(s.x))) / denom;
}

/// The crossing of the infinite lines through `l` and `m`, none for (nearly) parallel ones.
template <class Traits>
std::optional<typename Traits::point_type> intersect_lines(const Line2d<Traits>& l, const Line2d<Traits>& m) {
    const auto p = l.start, q = l.end, r = m.start, s = m.end;
    const std::optional<float> t = beyond_float_products(std::max(largest_coordinate(l), largest_coordinate(m)))
                                       ? std::optional<float>(crossing_fraction<double>(p, q, r, s))
                                       : crossing_fraction<float>(p, q, r, s);
    if (!t) {
        return std::nullopt;
    }
    const auto at = l.evaluate(*t * l.length(), true);
    if (!at.ok) {
        return std::nullopt;
    }
    return at.point;
}

/// The fraction of `d` from `start` at which the point nearest to `p` lies on the infinite line, formed in `S`.
template <class S, class P, class V>
S projected_fraction(P start, V d, P p) {
    return ((S(p.x) - S(start.x)) * S(d.x) + (S(p.y) - S(start.y)) * S(d.y)) / (S(d.x) * S(d.x) + S(d.y) * S(d.y));
}

/// The distance of `p` from the segment `line` (from its start for a degenerate one).
template <class Traits>
float distance_to_segment(const Line2d<Traits>& line, typename Traits::point_type p) {
    const auto d = line.end - line.start;
    const bool large = beyond_float_products(std::max({largest_coordinate(line), std::abs(p.x), std::abs(p.y)}));
    const bool degenerate = large ? gs::vg::length_in_range(d) < 1e-8f : d.x * d.x + d.y * d.y < 1e-16f;
    const float t = degenerate ? 0.0f
                               : std::clamp(large ? static_cast<float>(projected_fraction<double>(line.start, d, p))
                                                  : projected_fraction<float>(line.start, d, p),
                                            0.0f, 1.0f);
    return gs::vg::length_in_range(p - (line.start + t * d));
}

template <class Traits>
struct Fillet {
    Line2d<Traits> first;
    Arc2d<Traits> arc;  ///< from the first line to the second for a left turn, backwards for a right turn
    Line2d<Traits> second;
};

/// The arc of `radius` tangent to both lines at their joint, with the lines trimmed to it. None for a radius
/// below 1e-6, a line shorter than the radius, parallel lines, or tangent points that do not lie on their
/// lines (a fold back, where rounding would put the centre far away); lengths and points are compared within
/// 1e-6 relative to the coordinates. A line that the arc takes whole within that tolerance is left with no
/// length (its two ends equal).
template <class Traits>
std::optional<Fillet<Traits>> fillet_lines(const Line2d<Traits>& l1, const Line2d<Traits>& l2, float radius) {
    using V = typename Traits::vector_type;
    if (radius < 1e-6f) {
        return std::nullopt;
    }
    // 1e-6 at unit scale, growing with the coordinates, whose float rounding moves the points and the lengths
    // measured between them as well.
    const float on_line = 1e-6f * std::max({1.0f, largest_coordinate(l1), largest_coordinate(l2)});
    const V t1 = l1.end_tangent();
    const V t2 = l2.start_tangent();
    if (l1.length() - radius < -on_line || l2.length() - radius < -on_line) {
        return std::nullopt;
    }
    const float sense = t1.x * t2.y - t1.y * t2.x;
    const V n1 = sense < 0 ? V{t1.y, -t1.x} : V{-t1.y, t1.x};
    const V n2 = sense < 0 ? V{t2.y, -t2.x} : V{-t2.y, t2.x};
    const auto center = intersect_lines<Traits>({l1.start + radius * n1, l1.end + radius * n1},
                                                {l2.start + radius * n2, l2.end + radius * n2});
    if (!center) {
        return std::nullopt;
    }
    const auto p1 = *center - radius * n1;
    const auto p2 = *center - radius * n2;
    if (!(distance_to_segment(l1, p1) <= on_line && distance_to_segment(l2, p2) <= on_line)) {
        return std::nullopt;
    }
    const V u1 = p1 - *center;
    const V u2 = p2 - *center;
    auto angle_of = [](V u) { return std::abs(u.x) < 1e-8f && std::abs(u.y) < 1e-8f ? 0.0f : std::atan2(u.y, u.x); };
    float sweep = angle_of(u2) - angle_of(u1);
    if (sweep < -half_turn) {
        sweep += two_pi;
    } else if (sweep > half_turn) {
        sweep -= two_pi;
    }
    float start = positive_angle(std::atan2(u1.y, u1.x));
    if (u1.x * u2.y - u1.y * u2.x < -1e-8f) {
        sweep = -sweep;
        start = positive_angle(std::atan2(u2.y, u2.x));
    }
    // A line that the arc takes whole, within the tolerance above, keeps no length: what the float steps leave of it
    // would have a direction of its own, or point back.
    const auto trimmed_end = [&](typename Traits::point_type kept, typename Traits::point_type cut) {
        return gs::vg::length_in_range(cut - kept) <= on_line ? kept : cut;
    };
    return Fillet<Traits>{
        {l1.start, trimmed_end(l1.start, p1)}, {*center, radius, start, sweep}, {trimmed_end(l2.end, p2), l2.end}};
}

/// A chain of segments, each a line (alternative 0) or an arc (alternative 1). Its parameter runs over
/// [0, n], segment i covering [i, i + 1].
template <class Traits, template <class> class Line, template <class> class Arc>
struct PolyCurve2d {
    using Segment = std::variant<Line<Traits>, Arc<Traits>>;
    using Point = typename Traits::point_type;
    std::vector<Segment> segments;

    std::size_t size() const { return segments.size(); }
    /// Throws std::out_of_range for an index not below the count.
    const Segment& at(std::size_t i) const { return segments.at(i); }
    float length() const {
        float sum = 0;
        for (const auto& s : segments) {
            sum += std::visit([](const auto& x) { return x.length(); }, s);
        }
        return sum;
    }
    Interval<Traits> domain() const { return {0, static_cast<float>(segments.size())}; }
    Point start_point() const {
        return segments.empty() ? Point{} : std::visit([](const auto& x) { return x.start_point(); }, segments.front());
    }
    Point end_point() const {
        return segments.empty() ? Point{} : std::visit([](const auto& x) { return x.end_point(); }, segments.back());
    }

    /// The chain at `t`; nothing for an empty chain.
    std::optional<Evaluation<Traits>> evaluate(float t, bool extrapolate) const {
        if (segments.empty()) {
            return std::nullopt;
        }
        const std::size_t last = segments.size() - 1;
        const std::size_t i = t < 0 ? 0 : std::min(static_cast<std::size_t>(std::floor(t)), last);
        float f = std::floor(t) == static_cast<float>(i + 1) ? 1.0f : std::fmod(t - static_cast<float>(i), 1.0f);
        return std::visit(
            [&](const auto& s) {
                const auto d = s.domain();
                const float at =
                    std::abs(d.upper - d.lower) < 1e-8f ? (d.lower + d.upper) / 2 : d.lower + f * (d.upper - d.lower);
                return s.evaluate(at, extrapolate);
            },
            segments[i]);
    }
    void transform(const gs::vg::Xform& m) {
        for (auto& s : segments) {
            std::visit([&](auto& x) { x.transform(m); }, s);
        }
    }

    /// Rounds the corner between segments i and i + 1 when both are lines and the fillet exists; the chain
    /// then gains a segment. Returns whether it did. Throws std::out_of_range when either segment is missing.
    bool fillet(std::size_t i, float radius) {
        const auto& first = segments.at(i);
        const auto& second = segments.at(i + 1);
        if (first.index() != 0 || second.index() != 0) {
            return false;
        }
        const auto made = fillet_lines<Traits>(std::get<0>(first), std::get<0>(second), radius);
        if (!made) {
            return false;
        }
        segments[i] = made->first;
        segments[i + 1] = made->arc;
        segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(i) + 2, made->second);
        return true;
    }
};

/// Whether the floats hold both ends of the line.
template <class Traits>
bool within_floats(const Line2d<Traits>& line) {
    return std::isfinite(line.start.x) && std::isfinite(line.start.y) && std::isfinite(line.end.x) &&
           std::isfinite(line.end.y);
}

/// The longest turn `arc_along` accepts, in radians: a thousand full turns.
inline constexpr double largest_sweep = 1000 * 6.283185307179586;

/// Throws std::invalid_argument "`what` must be finite" for a value that is no number or is infinite: taken into a
/// drawing it would put every later segment at NaN, and what follows would vanish unsaid.
inline void require_finite(float value, const char* what) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument(std::string(what) + " must be finite");
    }
}

/// `v` scaled to a length of 1, which a vector too short for its squares to be told from 0 has as well. Throws
/// std::invalid_argument "<what> of zero length" for the zero vector, which has no direction.
inline gs::vg::Vector unit_direction(gs::vg::Vector v, const char* what) {
    const float largest = std::max(std::abs(v.x), std::abs(v.y));
    if (largest == 0) {
        throw std::invalid_argument(std::string(what) + " of zero length");
    }
    if (v.x * v.x + v.y * v.y == 0) {
        v = {v.x / largest, v.y / largest};
    }
    return gs::vg::normalized(v);
}

/// A turtle that appends segments from its position along its direction.
template <class Curve>
struct CreatePolyCurve {
    using Point = typename Curve::Point;
    using Traits = gs::vg::VgGeoTraits;
    Curve curve;
    Point position;
    gs::vg::Vector direction{1, 0};

    /// Empties the curve and starts again at `p` heading +x. A point that is not finite throws
    /// std::invalid_argument, leaving the builder as it was.
    void set_start(Point p) {
        require_finite(p.x, "start point");
        require_finite(p.y, "start point");
        curve.segments.clear();
        position = p;
        direction = {1, 0};
    }
    /// Throws std::invalid_argument for a vector that is not finite or of zero length ("direction of zero length"),
    /// leaving the builder as it was.
    void set_direction(gs::vg::Vector v) {
        require_finite(v.x, "direction");
        require_finite(v.y, "direction");
        direction = unit_direction(v, "direction");
    }
    /// Throws std::invalid_argument for a length that is not finite, or one that takes the end beyond the floats,
    /// leaving the builder as it was.
    void line_along(float length) {
        require_finite(length, "line length");
        const Point e = position + length * direction;
        require_finite(e.x, "line end");
        require_finite(e.y, "line end");
        curve.segments.push_back(Line2d<Traits>{position, e});
        position = e;
    }
    /// Appends the line to `p` and heads along it; a line onto the position itself is appended, then it throws
    /// std::invalid_argument ("line of zero length") and position and direction stay. A point that is not finite
    /// throws std::invalid_argument before anything is appended.
    void line_to(Point p) {
        require_finite(p.x, "line end");
        require_finite(p.y, "line end");
        curve.segments.push_back(Line2d<Traits>{position, p});
        direction = unit_direction(p - position, "line");
        position = p;
    }
    /// Throws std::invalid_argument for an angle that is not finite, leaving the builder as it was.
    void rotate_direction(float angle) {
        require_finite(angle, "turn");
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        direction = {c * direction.x - s * direction.y, s * direction.x + c * direction.y};
    }
    /// Appends arcs turning by `sweep` radians, in half turns and a rest when it reaches a full turn, and moves
    /// to the end. Throws std::invalid_argument for a radius or sweep that is not finite, a sweep beyond a
    /// thousand full turns, or an arc that leaves the floats on its way, leaving the builder as it was.
    void arc_along(float radius, float sweep) {
        require_finite(radius, "arc radius");
        if (!std::isfinite(sweep) || std::abs(static_cast<double>(sweep)) > largest_sweep) {
            throw std::invalid_argument("arc sweep must be finite and at most 1000 full turns");
        }
        const Restore before{*this};
        if (-two_pi < sweep && sweep < two_pi) {
            push_arc(arc_along_direction<Traits>(position, direction, radius, sweep), before);
        } else {
            const float step = std::copysign(half_turn, sweep);
            // Counted steps: subtracting in floats would stall once the sweep is large.
            const auto steps = static_cast<long>(std::ceil(std::abs(static_cast<double>(sweep)) / half_turn)) - 1;
            double rest = sweep;
            for (long k = 0; k < steps; ++k) {
                push_arc(arc_along_direction<Traits>(position, direction, radius, step), before);
                move_to_end();
                rest -= step;
            }
            push_arc(arc_along_direction<Traits>(position, direction, radius, static_cast<float>(rest)), before);
        }
        move_to_end();
    }

  private:
    // Where an arc began, to go back to when it cannot be drawn.
    struct Restore {
        std::size_t segments;
        Point position;
        gs::vg::Vector direction;
        explicit Restore(const CreatePolyCurve& maker)
            : segments(maker.curve.segments.size()), position(maker.position), direction(maker.direction) {}
    };

    void push_arc(const Arc2d<Traits>& arc, const Restore& before) {
        if (!within_floats(arc)) {
            curve.segments.erase(curve.segments.begin() + static_cast<std::ptrdiff_t>(before.segments),
                                 curve.segments.end());
            position = before.position;
            direction = before.direction;
            throw std::invalid_argument("arc must lie within the floats");
        }
        curve.segments.push_back(arc);
    }
    void move_to_end() {
        if (const auto end = curve.evaluate(static_cast<float>(curve.size()), false)) {
            position = end->point;
            direction = end->tangent;
        }
    }
};

}  // namespace qvx::geo::v2

namespace qvx::gs::vg {
using Line2d = geo::v2::Line2d<VgGeoTraits>;
using Arc2d = geo::v2::Arc2d<VgGeoTraits>;
using PolyCurve2d = geo::v2::PolyCurve2d<VgGeoTraits, geo::v2::Line2d, geo::v2::Arc2d>;
using CreatePolyCurve = geo::v2::CreatePolyCurve<PolyCurve2d>;
using Interval = geo::v2::Interval<VgGeoTraits>;

/// Whether `segment` has a direction: a line shorter than 1e-8, as a leg stored with no length is, has none, and
/// so is no side of a corner. An arc always has one.
inline bool has_direction(const PolyCurve2d::Segment& segment) {
    const Vector t = std::visit([](const auto& s) { return s.start_tangent(); }, segment);
    return t.x != 0 || t.y != 0;
}

/// Appends one path per segment of `curve` to `group`, all with `stroke`.
void append_curve(Group& group, const PolyCurve2d& curve, std::int32_t stroke);
}  // namespace qvx::gs::vg
