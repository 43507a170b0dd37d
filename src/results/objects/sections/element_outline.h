#pragma once

// The outline of one cross-section element as a point list: polygon points, rectangles, polygons, circles,
// panels and welds with their thickness, bars and bar rings.

#include <qvx/dbo/cros_contour.h>

#include <vector>

#include "sections/section_detail.h"

namespace qvx::dbo::sections {

using ContourSettings = QVX_DBO_CROS_CtrlContour::Settings;

/// Whether no coordinate of the two points differs by more than 1e-4.
bool same_point(const QVX_Point3d& a, const QVX_Point3d& b);

/// Appends point `k` of `points` again when it differs from the last one.
void close_to(std::vector<QVX_Point3d>& points, std::size_t k);

/// Appends the outline of `element` to `points`.
void append_outline(const ElementEntry& element, const ContourSettings& settings, std::vector<QVX_Point3d>& points);

}  // namespace qvx::dbo::sections
