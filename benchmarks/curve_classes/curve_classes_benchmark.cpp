// The 3D curve classes against the procedural routines doing the same work on the same line items: a chain
// of 1,000 straights and arcs evaluated at 10,000 stations, in order and scrambled (the chain finds the piece
// and evaluates its item; the reference looks the piece up in a sorted station list and evaluates the item
// through a view made beforehand), feet of points on one arc, and the polyline of a long arc in batches of 32
// points. Work that grows with the chain (a linear piece lookup) or with the polyline (a reservation of
// exactly the room needed for each batch) shows as a growing ratio.
//
// Both sides are timed by their processor time, call by call in turn: on a machine with more work than
// processors, the time a call waits for one falls on either side by chance.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/classes/curves3d.h"
#include "qvx/geo/classes/poly_curve3d.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_polygons.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/storage/line_item.h"

namespace {

using namespace qvx::geo;

constexpr int pieces = 1000;
constexpr int stations = 10000;
constexpr int feet = 2000;
/// Also for stations out of order, which reach the pieces at random: a lookup that walks the pieces would
/// give several times the reference.
constexpr double limit = 1.3;
/// Each comparison's rounds, of at least 20 ms each.
constexpr int rounds = 15;
constexpr double round_seconds = 0.02;

const Line* item_of(const Curve3d& curve) {
    return static_cast<const Line*>(dynamic_cast<const IFCurve3d&>(curve).pData());
}

/// Straights of length 5 and quarter arcs of radius 4 in turn, heading on.
std::unique_ptr<PolyCurve3d> make_chain() {
    auto chain = PolyCurve3d::create();
    Point3d at(0, 0, 0);
    Vector3d heading(1, 0, 0);
    for (int k = 0; k < pieces; ++k) {
        if (k % 2 == 0) {
            const Point3d end = at + heading * 5.0;
            chain->push_back(Line3d::create(at, end));
            at = end;
        } else {
            const Vector3d left(-heading.y(), heading.x(), 0);
            const Point3d centre = at + left * 4.0;
            const Point3d end = centre + heading * 4.0;
            chain->push_back(Arc3d::create(at, end, centre, {0, 0, 1}));
            at = end;
            heading = left;
        }
    }
    return chain;
}

/// The chain's work done procedurally: the pieces' items and start stations.
struct Procedural {
    std::vector<LineView> views;
    std::vector<double> starts;   ///< chain station of each piece's start
    std::vector<double> offsets;  ///< domain start of each piece
};

Procedural procedural_of(const PolyCurve3d& chain) {
    Procedural made;
    for (int i = 0; i < chain.size(); ++i) {
        made.views.push_back(view_line(item_of(*chain.at(i))));
        made.starts.push_back(chain.sParameter(i));
        made.offsets.push_back(chain.at(i)->domain().start());
    }
    return made;
}

/// Station k of `stations` along the chain; scrambled, the k-th of them in an order that jumps about.
double chain_stations(const PolyCurve3d& chain, int k, bool scrambled = false) {
    const int index = scrambled ? static_cast<int>((k * 7919LL) % stations) : k;
    return chain.domain().length() * (index + 0.5) / stations;
}

double eval_chain(const PolyCurve3d& chain, bool scrambled = false) {
    double sum = 0;
    Point3d point;
    Vector3d tangent;
    for (int k = 0; k < stations; ++k) {
        chain.eval(chain_stations(chain, k, scrambled), point, tangent);
        sum += point.x() + tangent.y();
    }
    return sum;
}

double eval_procedural(const PolyCurve3d& chain, const Procedural& items, bool scrambled = false) {
    double sum = 0;
    LinePoint result;
    for (int k = 0; k < stations; ++k) {
        const double s = chain_stations(chain, k, scrambled);
        const auto above = std::upper_bound(items.starts.begin() + 1, items.starts.end(), s + 1e-10);
        const auto i = static_cast<std::size_t>(above - items.starts.begin() - 1);
        QDB_GEO_GAXIS8(items.views[i], Options{}, s - items.starts[i] + items.offsets[i], {.tangent = true}, result);
        sum += result.point.x + result.tangent.y;
    }
    return sum;
}

Point3d foot_target(int k) {
    const double angle = 2.9 * (k + 0.5) / feet;
    const double radius = 100 + (k % 7) - 3;
    return {radius * std::cos(angle), radius * std::sin(angle), 0.1 * (k % 5)};
}

double nearest_curve(const Curve3d& arc) {
    double sum = 0;
    for (int k = 0; k < feet; ++k) {
        double station = 0;
        double distance = 0;
        arc.nearest(foot_target(k), station, distance);
        sum += station + distance;
    }
    return sum;
}

double nearest_procedural(const LineView& arc) {
    double sum = 0;
    for (int k = 0; k < feet; ++k) {
        const Point3d p = foot_target(k);
        double station = 0;
        double distance = 0;
        QDB_GEO_GAXLOT8(arc, Options{}, p.toVec3(), station, &distance);
        sum += station + distance;
    }
    return sum;
}

double polygon_curve(const Curve3d& arc) {
    return static_cast<double>(arc.getPolygonalApproximation(1e-6).size());
}

double polygon_procedural(const LineView& arc) {
    std::vector<Point3d> points;
    const double end = arc.given->smax - 1e-10;
    std::optional<double> start = arc.given->smin;
    LinePolygon<double> batch;
    while (*start < end) {
        batch.points.clear();
        if (QDB_GEO_GAX8(arc, Options{}, 32, batch, start, 1e-6,
                         std::array<double, 2>{arc.given->smin, arc.given->smax}) != 0 ||
            batch.points.empty()) {
            break;
        }
        const std::size_t first = points.empty() ? 0 : 1;
        for (std::size_t k = first; k < batch.points.size(); ++k) {
            points.emplace_back(batch.points[k].point);
        }
        start = batch.station;
    }
    return static_cast<double>(points.size());
}

}  // namespace

int main() {
    const std::unique_ptr<PolyCurve3d> chain = make_chain();
    const Procedural items = procedural_of(*chain);
    const auto arc = Arc3d::create({100, 0, 0}, {-100, 0, 0}, {0, 100, 0});
    const LineView arc_view = view_line(item_of(*arc));

    const struct {
        const char* what;
        double by_class;
        double by_routine;
    } checks[] = {{"evaluations", eval_chain(*chain), eval_procedural(*chain, items)},
                  {"scrambled evaluations", eval_chain(*chain, true), eval_procedural(*chain, items, true)},
                  {"feet", nearest_curve(*arc), nearest_procedural(arc_view)},
                  {"polyline points", polygon_curve(*arc), polygon_procedural(arc_view)}};
    for (const auto& check : checks) {
        if (std::fabs(check.by_class - check.by_routine) > 1e-9 * std::fabs(check.by_routine)) {
            qvx::bench::fail(std::string("curve classes: the ") + check.what +
                             " differ: " + qvx::bench::precise(check.by_class) + " through the classes, " +
                             qvx::bench::precise(check.by_routine) + " by the routines");
        }
    }

    volatile double sink = 0;
    bool within = true;
    within &= qvx::bench::report(qvx::bench::compare_processor_time(
                                     "eval of a chain of 1,000 lines and arcs at 10,000 stations, against the line "
                                     "evaluation of its pieces after a sorted lookup",
                                     [&] { sink = sink + eval_chain(*chain); },
                                     [&] { sink = sink + eval_procedural(*chain, items); }, rounds, round_seconds),
                                 {.at_most = limit});
    within &= qvx::bench::report(
        qvx::bench::compare_processor_time(
            "the same at the 10,000 stations in scrambled order", [&] { sink = sink + eval_chain(*chain, true); },
            [&] { sink = sink + eval_procedural(*chain, items, true); }, rounds, round_seconds),
        {.at_most = limit});
    within &= qvx::bench::report(qvx::bench::compare_processor_time(
                                     "nearest of 2,000 points on an arc, against the perpendicular foot on its item",
                                     [&] { sink = sink + nearest_curve(*arc); },
                                     [&] { sink = sink + nearest_procedural(arc_view); }, rounds, round_seconds),
                                 {.at_most = limit});
    within &= qvx::bench::report(qvx::bench::compare_processor_time(
                                     "polyline of an arc of radius 100 within 1e-6, against the polyline routine in "
                                     "batches of 32",
                                     [&] { sink = sink + polygon_curve(*arc); },
                                     [&] { sink = sink + polygon_procedural(arc_view); }, rounds, round_seconds),
                                 {.at_most = limit});
    return within ? 0 : 1;
}
