#pragma once

// What an application reads of its axis: the curvature of its geometry elements, its lanes and its support
// lines, each evaluated on the axis' line. Reading the records and evaluating some 40 support lines and the
// lanes' ends costs more than writing the loads of a short train, and an analysis program applies a train at many start
// positions along one axis, so the last reading is kept for the next application. It is used again only while the
// database, the update stamp of the axis key, the line item and the global axes are those it was made with: the records
// and the evaluations are then the same.

#include <qvx/q/key.h>

#include <memory>
#include <vector>

#include "application.h"

namespace qvx::d::apply {

/// A support line of the axis as evaluated on its line.
struct EvaluatedSupport {
    int flags = 0;      ///< `support_flag` bits: intermediate, first, last support
    float station = 0;  ///< of the support line on the axis
    float length = 0;   ///< the arc length at `station`
    float skew = 0;     ///< the tangent of the support line's skew at `station`
};

/// A lane or track of the axis as stored, with the axis evaluated at its start and end stations and halfway.
struct ReadLane {
    int kind = 0;
    Lane lane;  ///< stations, offsets, limits, lane parameter and rail values; no arc lengths yet
    geo::AxisPointf start, end, middle;
};

/// What the records of an axis hold, in their stored order: the largest curvature of its geometry elements,
/// its lanes, and those of its support lines that count (word 1 below 1 and one of the support flags) and lie
/// on the axis' line.
struct AxisReading {
    float element_curvature = 0;
    std::vector<ReadLane> lanes;
    std::vector<EvaluatedSupport> supports;
};

/// The reading of the axis of `application`, made now or kept from an earlier application; null when the
/// axis has no records or the current database is not open.
std::shared_ptr<const AxisReading> read_axis_records(const Application& application);

}  // namespace qvx::d::apply
