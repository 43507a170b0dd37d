// The box of a line from the Bezier points of its segments.

#include "qvx/geo/evaluation/line_boxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/nurbs_construction.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "secondary_axis_derivatives.h"

namespace qvx::geo {

namespace {

/// Where the running extremes start. A single-precision constant.
constexpr double far_away = static_cast<double>(1.0e20f);
/// A box of a secondary axis, which its segments do not describe, is made this much larger.
constexpr double secondary_growth = 1.5;

/// The running extremes of the points folded in.
struct Extremes {
    Vec3 lower{far_away, far_away, far_away};
    Vec3 upper{-far_away, -far_away, -far_away};

    void fold(const Vec3& point) {
        for (int axis = 0; axis < 3; ++axis) {
            lower[axis] = std::min(lower[axis], point[axis]);
            upper[axis] = std::max(upper[axis], point[axis]);
        }
    }

    bool empty() const { return upper.x < lower.x; }
};

/// A point of the line and its tangent.
struct PieceEnd {
    Vec3 point;
    Vec3 tangent;
};

class BoxBuilder {
  public:
    BoxBuilder(const LineView& line, double tolerance) : line_(line), tolerance_(tolerance) {}

    /// Folds in the Bezier points of the segment's part in [from, to]: its stored ends where the part
    /// reaches them, else evaluated ends; an arc of more than 180 degrees in pieces of at most 90. An arc part
    /// turning beyond a whole turn passes round its whole circle in its first turn, which alone is folded in
    /// where its turns repeat; a rising circular element's later turns lie above it, along the reference normal.
    void fold_segment(const LineSegment& segment, double from, double to) {
        const double turn_end = whole_turn_end(segment, from, to);
        if (turn_end != to && !has_repeating_turns(segment, line_.given->tnorm)) {
            fold_rising_turns(segment, from, turn_end, to);
        } else {
            for_each_bezier_point(segment, from, turn_end, [&](const Vec3& point) { extremes_.fold(point); });
        }
    }

    /// Folds in the line's point at `station` on `segment`.
    void fold_station(const LineSegment& segment, double station) { extremes_.fold(end_at(segment, station).point); }

    bool empty() const { return extremes_.empty(); }

    ItemBox box() const {
        ItemBox box;
        for (int axis = 0; axis < 3; ++axis) {
            box.centre[axis] = (extremes_.lower[axis] + extremes_.upper[axis]) / 2;
            box.half_extents[axis] = std::fabs(extremes_.upper[axis] - extremes_.lower[axis]) / 2 + tolerance_;
        }
        if (line_.secondary > 0) {
            box.half_extents = box.half_extents * secondary_growth;
        }
        return box;
    }

  private:
    /// Hands `visit` the Bezier points of the part [from, to] of `segment`, in its `arc_piece_stations` pieces,
    /// cut also where a variable segment of a secondary axis's offset starts: the piece before ends just short of
    /// it, since the offset may jump there.
    template <class Visit>
    void for_each_bezier_point(const LineSegment& segment, double from, double to, Visit&& visit) const {
        std::vector<double> stations = arc_piece_stations(segment, from, to);
        const std::vector<double> breaks = offset_breaks(line_, from, to);
        stations.insert(stations.end(), breaks.begin(), breaks.end());
        std::sort(stations.begin(), stations.end());
        stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
        PieceEnd start = end_at(segment, stations.front());
        for (std::size_t index = 1; index < stations.size(); ++index) {
            const bool at_break = std::binary_search(breaks.begin(), breaks.end(), stations[index]);
            const double end_station = at_break ? std::nextafter(stations[index], from) : stations[index];
            const PieceEnd end = end_at(segment, end_station);
            const double span = end_station - stations[index - 1];
            for (const Vec3& point :
                 QDB_GEOX_SEGMENT_TO_BEZIER(start.point, start.tangent, end.point, end.tangent, span)) {
                visit(point);
            }
            start = at_break ? end_at(segment, stations[index]) : end;
        }
    }

    /// A rising circular element's part [from, to] that turns beyond its first turn, ending at `turn_end`: its
    /// circle in plan from the first turn, its heights along the reference normal from the whole part. The
    /// Bezier points of pieces of many turns stray far from the circle in plan, but their heights follow the
    /// element's parabola exactly.
    void fold_rising_turns(const LineSegment& segment, double from, double turn_end, double to) {
        const Vec3 up = direction_of(line_.given->tnorm).value_or(Vec3{0, 0, 1});
        const auto height_of = [&](const Vec3& point) { return dot(point - segment.p0, up); };
        Extremes plan;
        for_each_bezier_point(segment, from, turn_end,
                              [&](const Vec3& point) { plan.fold(point - up * height_of(point)); });
        double lowest = far_away;
        double highest = -far_away;
        for_each_bezier_point(segment, from, to, [&](const Vec3& point) {
            lowest = std::min(lowest, height_of(point));
            highest = std::max(highest, height_of(point));
        });
        for (const Vec3& corner : corners(plan)) {
            extremes_.fold(corner + up * lowest);
            extremes_.fold(corner + up * highest);
        }
    }

    static std::array<Vec3, 8> corners(const Extremes& box) {
        std::array<Vec3, 8> points;
        for (std::size_t k = 0; k < points.size(); ++k) {
            for (int axis = 0; axis < 3; ++axis) {
                points[k][axis] = ((k >> axis) & 1) != 0 ? box.upper[axis] : box.lower[axis];
            }
        }
        return points;
    }

    PieceEnd end_at(const LineSegment& segment, double station) const {
        if (line_.secondary <= 0 && station == segment.s0) {
            return {segment.p0, segment.t0};
        }
        if (line_.secondary <= 0 && station == segment.s1) {
            return {segment.p1, segment.t1};
        }
        // Where a secondary axis's offset varies along the line, the line's own tangent does not follow it.
        LinePoint evaluated;
        if (follows_varying_offset(line_)) {
            evaluate_along_followed_axis(line_, Options(), station, evaluated);
        } else {
            QDB_GEO_GAXIS8(line_, Options(), station, {.tangent = true}, evaluated);
        }
        return {evaluated.point, evaluated.tangent};
    }

    const LineView& line_;
    double tolerance_;
    Extremes extremes_;
};

/// A window shorter than twice the tolerance at a segment's end is passed over by the segments on both sides:
/// where it lies on the line, the points at its ends are folded in.
void fold_short_window(const std::vector<LineSegment>& segments, double s1, double s2, double tolerance,
                       BoxBuilder& builder) {
    const double start = segments.front().s0;
    const double end = segments.back().s1;
    if (s2 < start - tolerance || s1 > end + tolerance) {
        return;
    }
    for (const double station : {std::clamp(s1, start, end), std::clamp(s2, start, end)}) {
        const auto holder = std::partition_point(segments.begin(), segments.end() - 1,
                                                 [&](const LineSegment& each) { return each.s1 < station; });
        builder.fold_station(*holder, station);
    }
}

}  // namespace

std::optional<ItemBox> QDB_GEO_BBOX8(const LineView& line, std::optional<std::array<double, 2>> window) {
    if (!line || line.geometry->geo.empty()) {
        return std::nullopt;
    }
    const double tolerance = QDB_GEOX_GET_DLTOL();
    auto [s1, s2] = window.value_or(std::array{line.given->smin, line.given->smax});
    if (std::isnan(s1) || std::isnan(s2)) {
        return std::nullopt;
    }
    if (s1 > s2) {
        QDB_GEOX_DSWAP(s1, s2);
    }
    // Segments run in station order: the first one that ends inside the window is found by bisection.
    const std::vector<LineSegment>& segments = line.geometry->geo;
    const double window_start = s1;
    auto segment = std::partition_point(segments.begin(), segments.end(),
                                        [&](const LineSegment& each) { return window_start > each.s1 - tolerance; });
    BoxBuilder builder(line, tolerance);
    for (; segment != segments.end() && segment->s0 + tolerance <= s2; ++segment) {
        const double a = segment->s0;
        const double b = segment->s1;
        const double from = a + tolerance < s1 && s1 < b - tolerance ? s1 : a;
        const double to = from + tolerance < s2 && s2 < b - tolerance ? s2 : b;
        builder.fold_segment(*segment, from, to);
    }
    if (builder.empty()) {
        fold_short_window(segments, s1, s2, tolerance, builder);
    }
    return builder.box();
}

std::optional<ItemBoxf> QDB_GEO_BBOX(const LineView& line, std::optional<std::array<float, 2>> window) {
    std::optional<std::array<double, 2>> wide;
    if (window) {
        wide = std::array<double, 2>{(*window)[0], (*window)[1]};
    }
    const std::optional<ItemBox> box = QDB_GEO_BBOX8(line, wide);
    if (!box) {
        return std::nullopt;
    }
    return ItemBoxf{convert<float>(box->centre), convert<float>(box->half_extents)};
}

}  // namespace qvx::geo
