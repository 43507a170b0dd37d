// The polyline of one alignment element, for drawing.

#include <cmath>

#include "qvx/geo/builders/alignment_elements.h"
#include "qvx/geo/evaluation/alignment_planes.h"

namespace qvx::geo {
namespace {

/// The transitions and the arc of an element share about this many points.
constexpr double points_per_element = 30;
/// A part stops taking points when the polyline has this many, so that the end still fits.
constexpr int last_inner_point = polyline_capacity - 1;

atb_dpoints point_of(const ElementPoint& evaluation) {
    return {evaluation.position.x, evaluation.position.y, evaluation.direction.x, evaluation.direction.y,
            evaluation.part.curvature};
}

/// The polyline in the alignment's plane.
ElementPolyline<atb_dpoints> polyline(const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to) {
    ElementPolyline<atb_dpoints> line;
    const double length = to.length;
    // An element of no length is a single point taken straight from `to`, without evaluation.
    // Returning here also keeps the division by `length` below from meeting zero; `ends` stays as
    // constructed.
    if (length == 0) {
        line.points.push_back({to.point.x, to.point.y, to.direction.x, to.direction.y, curvature_of(to.start_radius)});
        return line;
    }
    // Signed, so stations may also fall along the element: from 100 to 40 with length 60 the
    // factor `span / length` is -1, and an arc of 30 gets 15 steps of -2.
    const double span = to.station - from.station;
    auto append = [&](double station) { line.points.push_back(point_of(QDB_GEO_GAXD_EVAL0(from, to, station))); };
    append(from.station);
    if (length > 0) {
        const double part_lengths[] = {to.straight_length, to.entry_transition_length, to.arc_length,
                                       to.exit_transition_length};
        double station = from.station;
        for (std::size_t part = 0; part < 4; ++part) {
            const double part_length = part_lengths[part];
            if (part_length > 0) {
                // A straight needs only its far end. Other parts get points by their share of the
                // length, at least one: with length 60, a transition of 0.5 rounds to 0 steps and
                // is raised to 1.
                const int steps = part == 0 ? 1 : std::max(1L, std::lround(points_per_element * part_length / length));
                for (int step = 0; step < steps && static_cast<int>(line.points.size()) < last_inner_point; ++step) {
                    station += span / length * part_length / steps;
                    append(station);
                }
            }
            // The number of points so far, one past the part's last index. A part without length
            // repeats the value before it and so reads as empty.
            line.ends[part + 1] = static_cast<int>(line.points.size());
        }
    }
    const int count = static_cast<int>(line.points.size());
    // One point means that no part was walked, as with a negative length; the other count means
    // that the loops stopped for capacity. In both cases `to` closes the line, and the last part's
    // end counts it.
    if (count == 1 || count == last_inner_point) {
        append(to.station);
        line.ends[4] = count + 1;
    }
    return line;
}

template <class Point, class Convert>
ElementPolyline<Point> converted(const ElementPolyline<atb_dpoints>& line, Convert&& convert) {
    ElementPolyline<Point> result;
    // Points are converted one for one and in order, so these indexes hold for the result too.
    result.ends = line.ends;
    result.points.reserve(line.points.size());
    for (const atb_dpoints& point : line.points) {
        result.points.push_back(convert(point));
    }
    return result;
}

}  // namespace

ElementPolyline<atb_dpoints> QDB_GEO_GAXD_EVALN(const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to) {
    return polyline(from, to);
}

ElementPolyline<p_struct> QDB_GEO_GAXA_EVALN(const tagQDB_AXIS_ATB& from, const tagQDB_AXIS_ATB& to) {
    // Stations are stepped and evaluated in double; only the finished points are narrowed, so
    // float rounding does not build up along the line.
    const auto line =
        polyline(widened(from, alignment_record::main_point, 0), widened(to, alignment_record::main_point, 0));
    return converted<p_struct>(line, [](const atb_dpoints& point) {
        return p_struct{static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.tx),
                        static_cast<float>(point.ty), static_cast<float>(point.curvature)};
    });
}

ElementPolyline<atb_gpoints> QDB_GEO_GAXG_EVALN(int plane_code, const tagQDB_GAXD_ATB& from,
                                                const tagQDB_GAXD_ATB& to) {
    // Both main points go into the plane before evaluation, and each position and direction comes
    // back with the same `plane_code`. The curvature is passed on unchanged.
    const auto line = polyline(QDB_GEO_GAXA_ATB_G2L(plane_code, from), QDB_GEO_GAXA_ATB_G2L(plane_code, to));
    return converted<atb_gpoints>(line, [plane_code](const atb_dpoints& point) {
        return atb_gpoints{QDB_GEO_GAXA_VEC_L2G(plane_code, {point.x, point.y}),
                           QDB_GEO_GAXA_VEC_L2G(plane_code, {point.tx, point.ty}), point.curvature};
    });
}

}  // namespace qvx::geo
