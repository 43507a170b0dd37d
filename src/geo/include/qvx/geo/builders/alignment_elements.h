#pragma once

// The evaluation of one alignment element at a station, and its polyline for drawing. An element is handed
// over as the pair of main points it joins (qvx/geo/builders/alignment_records.h): it starts at `from`'s
// point + `start_offset` along `from`'s direction, heading along that direction, and takes its end station
// and all its geometry from `to`.
//
// Stations map linearly onto the element's length: station s lies at L (s - s0) / (s1 - s0) along it, so
// stations and lengths may differ in scale (an element whose end station does not exceed its start station
// is evaluated at its start). A station before or after the element is extrapolated along the start or end
// tangent, without limit. The evaluators hold no state.

#include <optional>
#include <vector>

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// An element at one station: position and unit direction in the alignment's plane, the part the station
/// lies in with the curvature there, and, when that part is a transition, the station's distance from the
/// transition's start.
template <class Real>
struct ElementPointOf {
    Vector2<Real> position;
    Vector2<Real> direction;
    AlignmentPart<Real> part;
    std::optional<Real> transition_distance;
};
using ElementPoint = ElementPointOf<double>;
using ElementPointf = ElementPointOf<float>;

/// The element at `station`. At a part boundary (within 1e-10 of the element's length) the part that starts
/// there is reported; beyond the element's last part, and at its end, the part is (0, 0, 0, 0).
ElementPoint QDB_GEO_GAXD_EVAL0(const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to, double station);

/// As `QDB_GEO_GAXD_EVAL0`, except that at a part boundary the part that ends there is reported.
ElementPoint QDB_GEO_GAXD_EVAL_ATB(const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to, double station);

/// `QDB_GEO_GAXD_EVAL0` on a single-precision pair, computed in double precision. The records' integers
/// are not read: every element is evaluated with no given-bits and clothoid transitions.
ElementPointf QDB_GEO_GAXA_EVAL0(const tagQDB_AXIS_ATB& from, const tagQDB_AXIS_ATB& to, float station);

/// An element at one station in three coordinates.
struct ElementPoint3 {
    Vec3 position;
    Vec3 direction;
    alignment_part part;
    std::optional<double> transition_distance;
};

/// `QDB_GEO_GAXD_EVAL0` on a pair in global coordinates, in the plane of `plane_code`
/// (qvx/geo/evaluation/alignment_planes.h); position and direction have 0 along the plane's normal.
ElementPoint3 QDB_GEO_GAXG_EVAL0(int plane_code, const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to,
                                 double station);

/// The polyline of an element: its points and the counts at the ends of its parts.
template <class Point>
struct ElementPolyline {
    std::vector<Point> points;
    part_ends ends{1, 1, 1, 1, 1};
};

/// The polyline of an element: its start, one point at the end of its leading straight, about 30 points
/// over its transitions and arc (each part at least one, in proportion to its length), and its end; at most
/// `polyline_capacity` points, the last always the end. An element of length 0 gives one point, `to`'s main
/// point and direction with the curvature of `to`'s start radius.
ElementPolyline<atb_dpoints> QDB_GEO_GAXD_EVALN(const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to);

/// The polyline of a single-precision pair, computed in double precision as `QDB_GEO_GAXA_EVAL0` does.
ElementPolyline<p_struct> QDB_GEO_GAXA_EVALN(const tagQDB_AXIS_ATB& from, const tagQDB_AXIS_ATB& to);

/// The polyline of a pair in global coordinates, in the plane of `plane_code`.
ElementPolyline<atb_gpoints> QDB_GEO_GAXG_EVALN(int plane_code, const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to);

}  // namespace qvx::geo
