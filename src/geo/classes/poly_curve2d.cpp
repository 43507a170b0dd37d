// Chains of plane curves and the turtle-fashion builder of lines and arcs.

#include "qvx/geo/classes/poly_curve2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

namespace {

/// Parameters this close before a joint belong to the following segment.
constexpr double joint_margin = 1e-10;
/// A foot this close ends the search over the segments.
constexpr double close_enough = 1e-10;
constexpr double far_away = 1e30;
/// A chain ending this close to its start is closed already.
constexpr double closed_gap = 1e-10;

/// The margin of the tests below, relative to the sizes of the values compared: far above their rounding
/// errors (units of 1e-16), so that a segment they pass over would not have given a nearer foot, bit for bit.
constexpr double bound_margin = 1e-12;

/// Whether every point of `line` lies farther from `q` than `bound`, told by the distance to its infinite line
/// without the division and the root that its foot takes. A foot on the line, clamped or not, is no nearer.
bool farther_than(const Line2d& line, const Point2d& q, double bound) {
    const double vx = line.endPoint().x() - line.startPoint().x();
    const double vy = line.endPoint().y() - line.startPoint().y();
    const double qx = q.x() - line.startPoint().x();
    const double qy = q.y() - line.startPoint().y();
    const double cross = qx * vy - qy * vx;
    const double reach = bound + bound_margin * (bound + std::abs(qx) + std::abs(qy));
    return cross * cross > reach * reach * (vx * vx + vy * vy);
}

/// Whether every point of `arc` lies farther from `q` than `bound`, told by the distance to its circle without
/// the angle that its foot takes. A foot clamped to an end of the arc is no nearer than the circle.
bool farther_than(const Arc2d& arc, const Point2d& q, double bound) {
    const double vx = q.x() - arc.center().x();
    const double vy = q.y() - arc.center().y();
    const double radial = std::sqrt(vx * vx + vy * vy);
    const double radius = std::abs(arc.radius());
    return std::abs(radial - radius) > bound + bound_margin * (bound + radial + radius);
}

/// `to - from` as a number near 1 times a power of two, exactly where the difference is finite, also below the
/// normal doubles; of the halves where it is beyond the largest double.
std::pair<double, int> scaled_difference(double to, double from) {
    const double whole = to - from;
    const double difference = std::isfinite(whole) ? whole : to / 2 - from / 2;
    if (difference == 0) {
        return {0.0, 0};
    }
    const int exponent = binary_exponent(std::abs(difference));
    return {times_power_of_two(difference, -exponent), exponent + (std::isfinite(whole) ? 0 : 1)};
}

/// The distance of `q` from the infinite line through `line`, wherever a double holds it, also where q's offset
/// from the line's start does not. Each part of the offset is scaled near 1 on its own, and the two products
/// with the line's heading are brought to the larger one's power of two only when both are not 0: scaled
/// together, a far point's small part across a line along an axis might vanish below the least double. The
/// line's length is finite.
double distance_from_line(const Line2d& line, const Point2d& q) {
    const Point2d& a = line.startPoint();
    const Point2d& b = line.endPoint();
    const ScaledVector<double> along = scaled_near_one(Vec3{b.x() - a.x(), b.y() - a.y(), 0});
    const auto [x, x_exponent] = scaled_difference(q.x(), a.x());
    const auto [y, y_exponent] = scaled_difference(q.y(), a.y());
    const double first = x * along.v.y;
    const double second = y * along.v.x;
    if (first == 0 || second == 0) {
        const double across = first == 0 ? std::abs(second) : std::abs(first);
        return times_power_of_two(across / length(along.v), first == 0 ? y_exponent : x_exponent);
    }
    const int exponent = std::max(x_exponent, y_exponent);
    const double across =
        std::abs(times_power_of_two(first, x_exponent - exponent) - times_power_of_two(second, y_exponent - exponent));
    return times_power_of_two(across / length(along.v), exponent);
}

/// Whether `curve` is a chain without a point: one without segments, or holding only such chains.
bool hollow_chain(const Curve2d& curve) {
    const auto* chain = curve.type() == Curve2d::POLYCURVE2D ? dynamic_cast<const PolyCurve2d*>(&curve) : nullptr;
    if (chain == nullptr) {
        return false;
    }
    for (int i = 0; i < chain->nCurves(); ++i) {
        if (!hollow_chain(*chain->curve(i))) {
            return false;
        }
    }
    return true;
}

/// Segments of other classes are always asked, but a chain without a point: without segments it answers a
/// distance of 1e30 all the same.
bool farther_than(const Curve2d& curve, const Point2d&, double) {
    return hollow_chain(curve);
}

/// A segment of another class than the line and the arc, behind a pointer, with the start of its domain at
/// hand so that an evaluation need not ask the segment for it.
struct OtherCurve {
    std::unique_ptr<Curve2d> curve;
    double domain_start = 0;
};

}  // namespace

// Lines and arcs are kept by value, each in a cache line of its own, in chain order: an evaluation bisects the
// stations and then reads that one line, where segments of their own on the heap, with the pointers and domain
// starts beside them, cost a long chain several cache misses a lookup.
struct PolyCurve2d::Impl {
    struct alignas(64) Segment {
        std::variant<Line2d, Arc2d, OtherCurve> held;
    };
    static_assert(sizeof(Segment) == 64, "a line or an arc and its kind fill one cache line");

    std::vector<Segment> segments;
    std::vector<double> stations{0.0};
    /// The first segment that has a point and the one after the last; equal where none has. A chain within that
    /// has no segments, or holds only such chains, has none, and between these two it has the stations of the
    /// segments beside it, so that no parameter falls on it.
    std::size_t first_with_point = 0;
    std::size_t end_with_point = 0;

    /// The segment kept by value where it is a line or an arc.
    static Segment segment_of(std::unique_ptr<Curve2d> c) {
        if (const auto* line = dynamic_cast<const Line2d*>(c.get())) {
            return {*line};
        }
        if (const auto* arc = dynamic_cast<const Arc2d*>(c.get())) {
            return {*arc};
        }
        const double start = c->domain().start();
        return {OtherCurve{std::move(c), start}};
    }

    /// `work(curve, domain start)` with the segment as its own class, so that a line's or an arc's operations
    /// are called directly.
    template <class Work>
    static decltype(auto) visit(const Segment& segment, Work&& work) {
        return std::visit(
            [&](const auto& held) -> decltype(auto) {
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, OtherCurve>) {
                    return work(static_cast<const Curve2d&>(*held.curve), held.domain_start);
                } else {
                    return work(held, held.domain().start());
                }
            },
            segment.held);
    }

    static const Curve2d& curve_of(const Segment& segment) {
        return visit(segment, [](const Curve2d& curve, double) -> const Curve2d& { return curve; });
    }

    static Curve2d& curve_of(Segment& segment) { return const_cast<Curve2d&>(curve_of(std::as_const(segment))); }

    /// The segment that parameter `s` falls on, found by bisection: the last whose start lies before s + the
    /// margin, the first for everything below. The chain has segments.
    std::size_t segment_at(double s) const {
        const auto inner = stations.begin() + 1;
        const auto last = stations.begin() + static_cast<std::ptrdiff_t>(segments.size());
        const auto found =
            std::partition_point(inner, last, [s](double station) { return s > station - joint_margin; });
        return static_cast<std::size_t>(found - inner);
    }

    /// The first or the last segment that has a point; none where no segment has one.
    const Curve2d* end_segment(bool last) const {
        if (first_with_point == end_with_point) {
            return nullptr;
        }
        return &curve_of(segments[last ? end_with_point - 1 : first_with_point]);
    }

    /// The chain parameter of parameter `t` of segment `i`.
    double chain_parameter(std::size_t i, double t) const {
        return t - visit(segments[i], [](const auto&, double domain_start) { return domain_start; }) + stations[i];
    }

    /// Whether a line among the first `asked` segments has no foot of its own where its line comes nearer to `q`
    /// than the foot found at `distance` on segment `nearest`, or as near before it: along the line alone that
    /// foot's station is beyond the largest double, though along the chain it need not be. Then the chain has no
    /// foot either, as the one found is not the nearest. Lines clamped to their ends always have a foot.
    bool line_without_foot_nearer(const Point2d& q, double distance, std::size_t nearest, std::size_t asked,
                                  EvaluationMode mode) const {
        if ((mode & 3) == 0) {
            return false;
        }
        for (std::size_t j = 0; j < asked; ++j) {
            const auto* line = std::get_if<Line2d>(&segments[j].held);
            if (line == nullptr || !std::isfinite(line->length())) {
                continue;  // a line longer than the largest double is for `foot_beyond_doubles`
            }
            // A line of no length answers false too, but with its middle and the distance from its start.
            double t = std::numeric_limits<double>::quiet_NaN();
            double d = std::numeric_limits<double>::infinity();
            if (line->nearest(q, t, d, mode) || !std::isnan(t)) {
                continue;
            }
            const double across = distance_from_line(*line, q);
            if (j < nearest ? across <= distance : across < distance) {
                return true;
            }
        }
        return false;
    }

    /// Whether the foot found at parameter `t` of segment `i`, chain station `station` and `distance` from `q`,
    /// is none: a segment longer than the largest double gives no foot whose station no double holds, and where
    /// it comes as near as the foot found the chain has none either; nor has a foot whose station along the
    /// chain is beyond the largest double, such as one on such a segment or after one, or one on a line's
    /// extension far beyond the chain's end. The end of such a segment keeps its station, as the segment alone
    /// does.
    bool foot_beyond_doubles(const Point2d& q, double t, double station, double distance, std::size_t i,
                             EvaluationMode mode) const {
        if (std::isfinite(station) && std::isfinite(stations.front()) && std::isfinite(stations.back())) {
            return false;
        }
        const bool at_long_segment_end = !std::isfinite(t) && std::isfinite(stations[i]);
        if (!std::isfinite(station) && !at_long_segment_end) {
            return true;
        }
        return std::any_of(segments.begin(), segments.end(), [&](const Segment& segment) {
            return visit(segment, [&](const auto& curve, double) {
                double t = 0;
                double d = 0;
                return !std::isfinite(curve.length()) && !farther_than(curve, q, distance) &&
                       !curve.nearest(q, t, d, mode);
            });
        });
    }
};

PolyCurve2d::PolyCurve2d() : m_impl(std::make_unique<Impl>()) {}

PolyCurve2d::~PolyCurve2d() = default;

std::unique_ptr<PolyCurve2d> PolyCurve2d::create() { return std::make_unique<PolyCurve2d>(); }

void PolyCurve2d::push_back(std::unique_ptr<Curve2d> c) {
    if (!c) {
        return;
    }
    const double length = c->domain().length();
    const bool with_point = !hollow_chain(*c);
    m_impl->stations.push_back(m_impl->stations.back() + length);
    m_impl->segments.push_back(Impl::segment_of(std::move(c)));
    if (with_point) {
        if (m_impl->first_with_point == m_impl->end_with_point) {
            m_impl->first_with_point = m_impl->segments.size() - 1;
        }
        m_impl->end_with_point = m_impl->segments.size();
    }
}

void PolyCurve2d::push_front(std::unique_ptr<Curve2d> c) {
    if (!c) {
        return;
    }
    const double length = c->domain().length();
    const bool with_point = !hollow_chain(*c);
    m_impl->stations.insert(m_impl->stations.begin(), m_impl->stations.front() - length);
    m_impl->segments.insert(m_impl->segments.begin(), Impl::segment_of(std::move(c)));
    if (m_impl->first_with_point < m_impl->end_with_point) {
        ++m_impl->first_with_point;
        ++m_impl->end_with_point;
    }
    if (with_point) {
        m_impl->first_with_point = 0;
        m_impl->end_with_point = std::max<std::size_t>(m_impl->end_with_point, 1);
    }
}

void PolyCurve2d::clear() {
    m_impl->segments.clear();
    m_impl->stations.assign(1, 0.0);
    m_impl->first_with_point = 0;
    m_impl->end_with_point = 0;
}

int PolyCurve2d::nCurves() const { return static_cast<int>(m_impl->segments.size()); }

const Curve2d* PolyCurve2d::curve(int i) const {
    if (i < 0 || i >= nCurves()) {
        throw std::out_of_range("invalid deque<T> subscript");
    }
    return &Impl::curve_of(m_impl->segments[static_cast<std::size_t>(i)]);
}

PolyCurve2d* PolyCurve2d::duplicate() const {
    auto* copy = new PolyCurve2d;
    for (const auto& segment : m_impl->segments) {
        copy->push_back(std::unique_ptr<Curve2d>(Impl::curve_of(segment).duplicate()));
    }
    return copy;
}

Interval PolyCurve2d::domain() const { return {m_impl->stations.front(), m_impl->stations.back()}; }

double PolyCurve2d::length() const {
    double sum = 0;
    for (const auto& segment : m_impl->segments) {
        sum += Impl::curve_of(segment).length();
    }
    return sum;
}

bool PolyCurve2d::eval(double s, Point2d& p, Vector2d& t, EvaluationMode mode) const {
    if (m_impl->first_with_point == m_impl->end_with_point) {
        p = {0, 0};
        t = Vector2d(1, 0);
        return false;
    }
    const std::size_t i = std::clamp(m_impl->segment_at(s), m_impl->first_with_point, m_impl->end_with_point - 1);
    const double along = s - m_impl->stations[i];
    return Impl::visit(m_impl->segments[i], [&](const auto& segment, double domain_start) {
        return segment.eval(along + domain_start, p, t, mode);
    });
}

bool PolyCurve2d::nearest(const Point2d& q, double& s, double& distance, EvaluationMode mode) const {
    if (!std::isfinite(q.x()) || !std::isfinite(q.y())) {
        return false;
    }
    if (m_impl->segments.empty()) {
        distance = far_away;
        return true;
    }
    // The search starts beyond every distance, so that a point however far from the chain finds its foot. The
    // distance is written with the station, on success only: a chain holding this one tells by an infinite
    // distance that it gave no foot.
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    double station = 0;
    double foot = 0;
    std::size_t nearest_segment = 0;
    // Whether a segment asked had no foot, nor a distance: its foot may lie beyond the largest double.
    bool some_without_foot = false;
    std::size_t asked = 0;
    for (; asked < m_impl->segments.size() && best >= close_enough; ++asked) {
        const std::size_t i = asked;
        double t = 0;
        double d = std::numeric_limits<double>::infinity();
        // A segment that cannot come nearer than the best foot so far is passed over: the feet and distances
        // found are those of asking every segment.
        Impl::visit(m_impl->segments[i], [&](const auto& segment, double) {
            if (!farther_than(segment, q, best) && !segment.nearest(q, t, d, mode) && std::isinf(d)) {
                some_without_foot = true;
            }
        });
        if (d < best) {
            best = d;
            station = m_impl->chain_parameter(i, t);
            foot = t;
            nearest_segment = i;
            found = true;
        }
    }
    if (!found || m_impl->foot_beyond_doubles(q, foot, station, best, nearest_segment, mode) ||
        (some_without_foot && m_impl->line_without_foot_nearer(q, best, nearest_segment, asked, mode))) {
        return false;
    }
    s = station;
    distance = best;
    return true;
}

bool PolyCurve2d::intersect(const Curve2d& other, double& sThis, double& sOther, EvaluationMode) const {
    for (std::size_t i = 0; i < m_impl->segments.size(); ++i) {
        double t = 0;
        if (Impl::curve_of(m_impl->segments[i]).intersect(other, t, sOther, STANDARD)) {
            sThis = m_impl->chain_parameter(i, t);
            return true;
        }
    }
    sThis = 0;
    sOther = 0;
    return false;
}

Point2d PolyCurve2d::startPoint() const {
    const Curve2d* first = m_impl->end_segment(false);
    return first == nullptr ? Point2d(0, 0) : first->startPoint();
}

Point2d PolyCurve2d::endPoint() const {
    const Curve2d* last = m_impl->end_segment(true);
    return last == nullptr ? Point2d(0, 0) : last->endPoint();
}

Vector2d PolyCurve2d::directionAtStart() const {
    const Curve2d* first = m_impl->end_segment(false);
    return first == nullptr ? Vector2d(1, 0) : first->directionAtStart();
}

Vector2d PolyCurve2d::directionAtEnd() const {
    const Curve2d* last = m_impl->end_segment(true);
    return last == nullptr ? Vector2d(1, 0) : last->directionAtEnd();
}

void PolyCurve2d::transform(const Xform& x) {
    for (auto& segment : m_impl->segments) {
        Impl::curve_of(segment).transform(x);
    }
}

bool PolyCurve2d::getPolygonalApproximation(std::vector<Point2d>&, const Interval&, double) const { return false; }

bool PolyCurve2d::getPolygonalApproximation(std::vector<Point2d>& out, double tol) const {
    const std::size_t given = out.size();
    bool joined = false;
    std::vector<Point2d> piece;
    for (const auto& segment : m_impl->segments) {
        piece.clear();
        if (!Impl::curve_of(segment).getPolygonalApproximation(piece, tol)) {
            // A segment without a polygon leaves a gap that no joint may close.
            out.resize(given);
            return false;
        }
        if (piece.empty()) {
            continue;  // an empty nested chain: the joint before it stays
        }
        if (joined) {
            out.pop_back();
        }
        out.insert(out.end(), piece.begin(), piece.end());
        joined = true;
    }
    return true;
}

// --- PolyCurve2dMaker ---

PolyCurve2dMaker::PolyCurve2dMaker() = default;

Point2d PolyCurve2dMaker::currentPoint() const { return m_curve.nCurves() == 0 ? m_start : m_curve.endPoint(); }

Vector2d PolyCurve2dMaker::runningDirection() const {
    return (m_direction_set ? m_direction : m_curve.directionAtEnd()).normal();
}

PolyCurve2dMaker& PolyCurve2dMaker::append(std::unique_ptr<Curve2d> segment) {
    m_curve.push_back(std::move(segment));
    m_direction_set = false;
    return *this;
}

PolyCurve2dMaker& PolyCurve2dMaker::set_start(const Point2d& p) {
    m_curve.clear();
    m_start = p;
    m_direction_set = false;
    return *this;
}

PolyCurve2dMaker& PolyCurve2dMaker::set_direction(const Vector2d& d) {
    m_direction = d.normal();
    m_direction_set = true;
    return *this;
}

PolyCurve2dMaker& PolyCurve2dMaker::rotate_direction(double angle) {
    if (!m_direction_set) {
        m_direction = m_curve.directionAtEnd();
    }
    m_direction.rotate(angle);
    m_direction_set = true;
    return *this;
}

PolyCurve2dMaker& PolyCurve2dMaker::line_to(const Point2d& p) { return append(Line2d::create(currentPoint(), p)); }

PolyCurve2dMaker& PolyCurve2dMaker::line_along(double length) {
    const Point2d c = currentPoint();
    return append(Line2d::create(c, c + runningDirection() * length));
}

PolyCurve2dMaker& PolyCurve2dMaker::arc_to(const Point2d& centre, const Point2d& end) {
    return append(Arc2d::create(centre, currentPoint(), end));
}

PolyCurve2dMaker& PolyCurve2dMaker::arc_along(double radius, double angle) {
    return append(Arc2d::create(currentPoint(), runningDirection(), radius, angle));
}

PolyCurve2dMaker& PolyCurve2dMaker::close() {
    if (m_curve.nCurves() > 0 && m_curve.startPoint().distanceTo(currentPoint()) > closed_gap) {
        m_curve.push_back(Line2d::create(currentPoint(), m_curve.startPoint()));
    }
    m_direction_set = false;
    return *this;
}

std::unique_ptr<PolyCurve2d> PolyCurve2dMaker::get() const { return std::unique_ptr<PolyCurve2d>(m_curve.duplicate()); }

}  // namespace qvx::geo
