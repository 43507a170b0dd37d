// A plane chain of 1,000 lines and arcs evaluated at 10,000 parameters, in order and scrambled, against a plain
// loop doing the same work: a sorted lookup in an array of stations and the closed form of the segment found
// (a line's A + u (B - A), an arc's C + r (cos a, sin a)). A lookup that walks the segments
// would make the ratio grow with the chain; a chain ten times as long is measured as well to show it does not.
// `nearest` from points beside the chain is measured against the same closed forms asked of every segment; the
// chain passes over segments that cannot come nearer than its best foot so far, with the same results.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/classes/poly_curve2d.h"

namespace {

using namespace qvx::geo;

constexpr int parameters = 10000;
/// The chain's segments are objects of their own behind a virtual call; the plain loop's closed forms are inline.
constexpr double limit = 1.3;
/// Scrambled parameters reach the segments at random, which costs both sides cache misses.
constexpr double scrambled_limit = 1.4;
/// Each comparison's rounds, of at least 20 ms each.
constexpr int rounds = 15;
constexpr double round_seconds = 0.02;

/// Lines of length 5 and quarter arcs of radius 4, left and right in turn.
std::unique_ptr<PolyCurve2d> make_chain(int segments) {
    PolyCurve2dMaker maker;
    maker.set_start({0, 0});
    for (int k = 0; k < segments; ++k) {
        if (k % 2 == 0) {
            maker.line_along(5);
        } else {
            maker.arc_along(k % 4 == 1 ? 4 : -4, std::numbers::pi / 2);
        }
    }
    return maker.get();
}

/// The chain as plain data: per segment its start station and either a line or an arc.
struct Plain {
    struct Segment {
        bool arc = false;
        Point2d a;      ///< line start, or arc centre
        Vector2d b;     ///< line direction per unit parameter
        double a0 = 0;  ///< arc start angle
        double r = 0;
        double sigma = 1;
        double length = 0;
    };
    std::vector<double> starts;
    std::vector<Segment> segments;
};

Plain plain_of(const PolyCurve2d& chain) {
    Plain made;
    double station = chain.domain().start();
    for (int i = 0; i < chain.nCurves(); ++i) {
        const Curve2d& c = *chain.curve(i);
        Plain::Segment s;
        s.length = c.length();
        if (const auto* arc = dynamic_cast<const Arc2d*>(&c)) {
            s.arc = true;
            s.a = arc->center();
            s.a0 = arc->start_angle();
            s.r = arc->radius();
            s.sigma = arc->end_angle() < arc->start_angle() ? -1 : 1;
        } else {
            s.a = c.startPoint();
            s.b = (c.endPoint() - c.startPoint()) / s.length;
        }
        made.starts.push_back(station);
        made.segments.push_back(s);
        station += s.length;
    }
    return made;
}

double parameter(double length, int k, bool scrambled) {
    const int index = scrambled ? static_cast<int>((k * 7919LL) % parameters) : k;
    return length * (index + 0.5) / parameters;
}

double eval_chain(const PolyCurve2d& chain, bool scrambled) {
    const double length = chain.domain().length();
    double sum = 0;
    Point2d p;
    Vector2d t;
    for (int k = 0; k < parameters; ++k) {
        chain.eval(parameter(length, k, scrambled), p, t);
        sum += p.x() + p.y() + t.x() + t.y();
    }
    return sum;
}

double eval_plain(const Plain& plain, double length, bool scrambled) {
    double sum = 0;
    for (int k = 0; k < parameters; ++k) {
        const double s = parameter(length, k, scrambled);
        const auto above = std::upper_bound(plain.starts.begin() + 1, plain.starts.end(), s + 1e-10);
        const auto i = static_cast<std::size_t>(above - plain.starts.begin() - 1);
        const Plain::Segment& seg = plain.segments[i];
        const double local = std::clamp(s - plain.starts[i], 0.0, seg.length);
        if (seg.arc) {
            const double angle = seg.a0 + seg.sigma * local / seg.r;
            const double c = std::cos(angle);
            const double n = std::sin(angle);
            sum += seg.a.x() + seg.r * c + seg.a.y() + seg.r * n + seg.sigma * seg.r * (c - n);
        } else {
            const Point2d p = seg.a + seg.b * local;
            sum += p.x() + p.y() + seg.b.x() + seg.b.y();
        }
    }
    return sum;
}

/// Points beside the chain, one for each of `queries` parameters, a unit off its tangent.
std::vector<Point2d> queries_of(const PolyCurve2d& chain, int queries) {
    std::vector<Point2d> points;
    Point2d p;
    Vector2d t;
    for (int k = 0; k < queries; ++k) {
        chain.eval(parameter(chain.domain().length(), k * (parameters / queries), false), p, t);
        const Vector2d n = t.normal();
        points.emplace_back(p.x() - n.y(), p.y() + n.x());
    }
    return points;
}

double nearest_chain(const PolyCurve2d& chain, const std::vector<Point2d>& queries) {
    double sum = 0;
    for (const Point2d& q : queries) {
        double s = 0;
        double d = 0;
        chain.nearest(q, s, d);
        sum += s + d;
    }
    return sum;
}

/// The foot on every segment as the chain's default mode finds it: on a line's infinite line, on an arc's circle
/// within half a turn of its middle and clamped to its ends.
double nearest_plain(const Plain& plain, const std::vector<Point2d>& queries) {
    double sum = 0;
    for (const Point2d& q : queries) {
        double best = 1e30;
        double best_s = 0;
        for (std::size_t i = 0; i < plain.segments.size() && best >= 1e-10; ++i) {
            const Plain::Segment& seg = plain.segments[i];
            double s = 0;
            double d = 0;
            const double qx = q.x() - seg.a.x();
            const double qy = q.y() - seg.a.y();
            if (!seg.arc) {
                s = qx * seg.b.x() + qy * seg.b.y();
                d = std::abs(qx * seg.b.y() - qy * seg.b.x());
            } else {
                const double turn = 2 * std::numbers::pi * seg.r;
                s = seg.sigma * (std::atan2(qy, qx) - seg.a0) * seg.r;
                s -= turn * std::round((s - seg.length / 2) / turn);
                d = std::abs(std::sqrt(qx * qx + qy * qy) - seg.r);
                const double end = std::clamp(s, 0.0, seg.length);
                if (end != s) {
                    const double angle = seg.a0 + seg.sigma * end / seg.r;
                    const double dx = qx - seg.r * std::cos(angle);
                    const double dy = qy - seg.r * std::sin(angle);
                    d = std::sqrt(dx * dx + dy * dy);
                    s = end;
                }
            }
            if (d < best) {
                best = d;
                best_s = s + plain.starts[i];
            }
        }
        sum += best_s + best;
    }
    return sum;
}

}  // namespace

int main() {
    const auto chain = make_chain(1000);
    const auto long_chain = make_chain(10000);
    const Plain plain = plain_of(*chain);
    const Plain long_plain = plain_of(*long_chain);
    const double length = chain->domain().length();
    const double long_length = long_chain->domain().length();

    const std::vector<Point2d> queries = queries_of(*chain, 100);
    const struct {
        const char* what;
        double by_chain;
        double by_loop;
        double relative_tolerance;
    } checks[] = {
        {"evaluations", eval_chain(*chain, false), eval_plain(plain, length, false), 1e-9},
        {"scrambled evaluations", eval_chain(*chain, true), eval_plain(plain, length, true), 1e-9},
        {"scrambled evaluations of the chain of 10,000 segments", eval_chain(*long_chain, true),
         eval_plain(long_plain, long_length, true), 1e-9},
        {"feet", nearest_chain(*chain, queries), nearest_plain(plain, queries), 1e-6},
    };
    for (const auto& check : checks) {
        if (std::fabs(check.by_chain - check.by_loop) > check.relative_tolerance * std::fabs(check.by_loop)) {
            qvx::bench::fail(std::string("plane curves: the ") + check.what +
                             " differ: " + qvx::bench::precise(check.by_chain) + " through the chain, " +
                             qvx::bench::precise(check.by_loop) + " by the plain loop");
        }
    }

    volatile double sink = 0;
    bool within = true;
    within &= qvx::bench::report(qvx::bench::compare_processor_time(
                                     "eval of a plane chain of 1,000 lines and arcs at 10,000 parameters, against a "
                                     "sorted lookup and the segments' closed forms",
                                     [&] { sink = sink + eval_chain(*chain, false); },
                                     [&] { sink = sink + eval_plain(plain, length, false); }, rounds, round_seconds),
                                 {.at_most = limit});
    within &= qvx::bench::report(
        qvx::bench::compare_processor_time(
            "the same at the 10,000 parameters in scrambled order", [&] { sink = sink + eval_chain(*chain, true); },
            [&] { sink = sink + eval_plain(plain, length, true); }, rounds, round_seconds),
        {.at_most = scrambled_limit});
    within &= qvx::bench::report(
        qvx::bench::compare_processor_time(
            "the same on a chain of 10,000 segments, scrambled", [&] { sink = sink + eval_chain(*long_chain, true); },
            [&] { sink = sink + eval_plain(long_plain, long_length, true); }, rounds, round_seconds),
        {.at_most = scrambled_limit});
    within &= qvx::bench::report(
        qvx::bench::compare_processor_time(
            "nearest on the chain of 1,000 segments from 100 points beside it, against the segments' "
            "closed forms in a plain loop",
            [&] { sink = sink + nearest_chain(*chain, queries); }, [&] { sink = sink + nearest_plain(plain, queries); },
            rounds, round_seconds),
        {.at_most = limit});
    return within ? 0 : 1;
}
