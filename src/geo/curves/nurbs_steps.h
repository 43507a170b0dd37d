#pragma once

// The steps that the NURBS operations share on data not yet installed in a line.

#include <optional>
#include <span>
#include <vector>

#include "curves/nurbs_geometry.h"
#include "qvx/geo/storage/geo_status.h"

namespace qvx::geo::curves {

/// The segments of a NURBS curve and its arc length.
struct ArcLengthDivision {
    GeoStatus status = GeoStatus::failed;
    std::optional<double> length;
    std::vector<LineSegment> segments;
};

/// The division of the curve into segments (see `QDB_GEO_GLN_SETUPSEGMENTS`).
ArcLengthDivision divide_by_arc_length(const NurbsView& curve);

/// The domain of a line, its knots and its segments as a domain change reads and writes them.
struct DomainParts {
    int type = 0;
    std::span<double> knots;  ///< the knots in use (none for a line of segments)
    std::span<LineSegment> segments;
    double& smin;
    double& smax;
};

/// Maps the domain onto [start, end] (see `QDB_GEO_GLN_SCALEPARAM`), on the item itself.
void map_domain(const DomainParts& parts, double start, double end);

/// `map_domain` on the line itself, without following its reference.
void map_line_domain(Line& line, double start, double end);

}  // namespace qvx::geo::curves
