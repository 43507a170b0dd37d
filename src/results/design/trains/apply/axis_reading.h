#pragma once

// What an application reads of its axis: the curvature of its geometry elements, its lanes and its support
// list, from the axis records and evaluations on the axis' line. Reading the records and evaluating some 40
// support lines and the lanes' ends costs more than writing the loads of a short train, and an analysis
// program applies a train at many start positions along one axis, so the last reading is kept for the next
// application. It is used again only while the database, the update stamp of the axis key, the line item and
// the gravity code and global axes are those it was made with: the records and evaluations are then the same.

#include <qvx/q/key.h>

#include <memory>
#include <vector>

#include "application.h"

namespace qvx::d::apply {

/// A lane or track of the axis as stored, with the axis evaluated at its start and end stations and halfway.
struct ReadLane {
    int kind = 0;
    Lane lane;  ///< stations, offsets, limits, lane parameter and rail values; no arc lengths yet
    geo::AxisPointf start, end, middle;
};

/// What the records of an axis hold: the largest curvature of its geometry elements, its lanes in their
/// stored order, and the support list its support lines make (those with word 1 below 1 and a support flag
/// that lie on the axis' line): the first support and the intermediate ones by station, then the last, each
/// as its arc length and skew. The list is empty when no intermediate support line counts.
struct AxisReading {
    float element_curvature = 0;
    std::vector<ReadLane> lanes;
    std::vector<SupportPoint> supports;
};

/// Sorts support points by position, those at one position by skew.
void sort_by_position(std::vector<SupportPoint>& points);

/// The reading of the axis of `application`, made now or kept from an earlier application; null when the
/// axis has no records or the current database is not open. Throws `q::StorageError` when the records cannot
/// be read.
std::shared_ptr<const AxisReading> read_axis_records(const Application& application);

}  // namespace qvx::d::apply
