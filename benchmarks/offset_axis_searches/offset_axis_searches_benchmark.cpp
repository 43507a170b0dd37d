// Feet and plane crossings on a secondary axis beside a NURBS line that bends past the axis's offset twice, so
// that the axis runs back between two pairs of cusps, against the same searches on the line itself. Each call
// takes a view of its own, as the exported routines do. The axis is searched with its own slopes and cut at the
// cusps that samples of its reach place; a search that sampled every segment again on every call shows as a
// growing ratio.

#include <algorithm>
#include <cmath>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/line_plane_intersection.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/storage/line_item.h"

namespace {

using namespace qvx::geo;

constexpr int queries = 100;

// A cubic whose knots 0.1419 and 0.1420 lie close together, its secondary axis 0.067 to its right: the axis has
// cusps at about 0.0210, 0.0274, 0.1366 and 0.1419.
LineHandle bent_line() {
    const std::vector<double> points = {5.381234689062739, 6.764223254989186, 0, 4.756766155492178, 9.388046266316866,
                                        0, 7.585861053132068, 3.5153850946705036, 0, 4.121250822340272,
                                        3.506045399642975, 0, 9.073058159374007, 4.988657633325536, 0,
                                        1.261250616801759, 3.96325793096144, 0};
    const std::vector<double> knots = {0, 0, 0, 0.14188750760433308, 0.14203982912112903, 1, 1, 1};
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number_base + 1);
    QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | line_type::nurbs, 3, PointList{points, 3}, knots);
    line->tnorm = Vec3{0, 0, 1};
    SecondaryAxis secondary;
    secondary.id = 1;
    secondary.dy = -0.06706800066869466;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, secondary);
    return line;
}

// Points over the line's box, and upright planes through them turning a little each.
struct Query {
    Vec3 point;
    Vec3 normal;
};

std::vector<Query> make_queries() {
    std::vector<Query> made;
    for (int k = 0; k < queries; ++k) {
        const double angle = 0.37 * k;
        made.push_back({{1.5 + 7.5 * ((k * 7) % queries) / queries, 3.5 + 6.0 * ((k * 13) % queries) / queries, 0},
                        {std::cos(angle), std::sin(angle), 0}});
    }
    return made;
}

// The sum of the distances the searches answer, each through a view of its own.
double search(const Line& line, int secondary, const std::vector<Query>& targets) {
    double sum = 0;
    for (const Query& query : targets) {
        double station = 0;
        double distance = 0;
        QDB_GEO_GAXLOT8(view_line(&line, secondary), Options(), query.point, station, &distance);
        sum += distance;
        QDB_GEO_GAXPLANE8(view_line(&line, secondary), Options(), query.point, query.normal, station, &distance);
        sum += std::min(distance, 1e3);
    }
    return sum;
}

}  // namespace

int main() {
    const LineHandle line = bent_line();
    const std::vector<Query> targets = make_queries();
    volatile double sink = 0;
    const auto comparison = qvx::bench::compare(
        "feet and plane crossings of 100 points on a secondary axis with cusps beside a NURBS line, against the "
        "same on the line",
        [&] { sink = sink + search(*line, 1, targets); }, [&] { sink = sink + search(*line, 0, targets); });
    return qvx::bench::report(comparison, {.at_most = 10}) ? 0 : 1;
}
