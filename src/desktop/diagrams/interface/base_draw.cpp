/*
 * Supplies the fallback behaviour of a drawer: attribute and primitive calls that do nothing, and
 * helpers that break circles and shells down into simpler primitives. A circle becomes one closed
 * polyline in the plane given by its normal. A shell is a flat index list, walked face by face,
 * and each face goes out through Fillarea or Polyline, so a derived drawer that supplies those two
 * can show both. Nothing is kept between calls.
 */
#include "qvx/g/base_draw.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "interface/vector_math.h"

using qvx::g::all_finite;
using qvx::g::normalised;
using qvx::g::unit_cross;

namespace {

/// Coordinates smaller than this count as 0 when an auxiliary axis is chosen.
constexpr float axis_tolerance = 1e-8f;

// 36 steps of 10 degrees make the full turn; the 37th point falls on the first again, up to
// rounding, and closes the polyline.
constexpr int circle_points = 37;
constexpr float circle_step = 0.17453292f;  // 10 degrees

/// The corners of the face whose count is at `at`, or nothing when the face is not whole.
std::optional<std::vector<QVX_Point3d>> face_corners(std::span<const QVX_Point3d> points, std::span<const int> indices,
                                                     std::size_t at) {
    // The count must not be negative, or the cast below would turn it into a huge size;
    // for_each_face stops before such a face.
    const int count = indices[at];
    if (static_cast<std::size_t>(count) > indices.size() - at - 1) {
        return std::nullopt;
    }
    std::vector<QVX_Point3d> corners;
    // One place more than the face needs, so that DrawShellAsLines can append the closing corner
    // without a reallocation.
    corners.reserve(static_cast<std::size_t>(count) + 1);
    for (std::size_t corner = at + 1; corner <= at + static_cast<std::size_t>(count); ++corner) {
        const int index = indices[corner];
        if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
            return std::nullopt;
        }
        corners.push_back(points[static_cast<std::size_t>(index)]);
    }
    return corners;
}

/// Whether the first three corners turn clockwise in x and y; faces of fewer corners do not.
bool turns_clockwise(const std::vector<QVX_Point3d>& corners) {
    // With culling on, points and edges are therefore dropped, as are faces whose first three
    // corners lie on one line (result 0). The corners (0,0), (1,0), (1,-1) give -1 and pass.
    if (corners.size() < 3) {
        return false;
    }
    const QVX_Point3d& p0 = corners[0];
    const QVX_Point3d& p1 = corners[1];
    const QVX_Point3d& p2 = corners[2];
    return (p2.y - p1.y) * (p1.x - p0.x) - (p2.x - p1.x) * (p1.y - p0.y) < 0;
}

/// Calls `draw` with the corners of every whole face of the shell that the cull test lets through.
template <class Draw>
void for_each_face(int pointCount, QVX_Point3d* points, int indexCount, int* indices, bool cull, Draw draw) {
    if (!points || !indices || pointCount <= 0 || indexCount <= 0) {
        return;
    }
    const std::span<const QVX_Point3d> corner_array(points, static_cast<std::size_t>(pointCount));
    const std::span<const int> index_list(indices, static_cast<std::size_t>(indexCount));
    for (std::size_t at = 0; at < index_list.size();) {
        const int count = index_list[at];
        // Without a usable count the start of the next face is unknown, so the walk ends here;
        // faces already drawn stay.
        if (count < 0) {
            return;
        }
        if (auto corners = face_corners(corner_array, index_list, at); corners && (!cull || turns_clockwise(*corners))) {
            draw(*corners);
        }
        // Steps over the count and its corners even when the face was skipped, so one bad index
        // loses only its own face. In 3,0,1,2,4,... the second count is found at 3 + 1 = 4.
        at += static_cast<std::size_t>(count) + 1;
    }
}

}  // namespace

PerpendicularAxes perpendicularAxes(const QVX_Point3d& normal) {
    // The auxiliary vector is the normal with one component changed, to keep the two from being
    // parallel: (0,0,5) gives (1,0,5), (3,4,0) gives (0,4,0) and (2,0,0) gives (2,1,0).
    QVX_Point3d auxiliary = normal;
    if (std::fabs(normal.x) < axis_tolerance) {
        auxiliary.x = 1;
    } else if (std::fabs(normal.y) > axis_tolerance) {
        auxiliary.x = 0;
    } else {
        auxiliary.y = 1;
    }
    // Crossed in double: a normal of components from about 1.2e38 has products beyond the floats.
    const QVX_Point3d v = unit_cross(normalised(auxiliary), normal);
    const QVX_Point3d u = unit_cross(v, normal);
    return {u, v};
}

void CQvxBaseDraw::setLineColor(int) {}
void CQvxBaseDraw::setLineColor(int, int, int, int) {}
void CQvxBaseDraw::setLineType(int) {}
void CQvxBaseDraw::setLineWidth(float) {}
void CQvxBaseDraw::setLineWidth_mm(float) {}
void CQvxBaseDraw::setMarkerColor(int) {}
void CQvxBaseDraw::setMarkerColor(int, int, int, int) {}
void CQvxBaseDraw::setMarkerType(int) {}
void CQvxBaseDraw::setMarkerHeight(float) {}
void CQvxBaseDraw::setTextColor(int) {}
void CQvxBaseDraw::setTextColor(int, int, int, int) {}
void CQvxBaseDraw::setTextAlignment(int, int) {}
void CQvxBaseDraw::setTextHeight(float) {}
void CQvxBaseDraw::setTextNormal(QVX_Point3d) {}
void CQvxBaseDraw::setTextDirection(QVX_Point3d) {}
void CQvxBaseDraw::setFont(int) {}

// Zeroes both outputs, so a caller reads defined values from a drawer that cannot measure text.
void CQvxBaseDraw::getTextExtents(const char*, float& width, float& height) {
    width = 0;
    height = 0;
}

void CQvxBaseDraw::setFillareaColor(int) {}
void CQvxBaseDraw::setFillareaColor(int, int, int, int) {}
void CQvxBaseDraw::setFillareaStyle(int) {}
void CQvxBaseDraw::setFillareaStyleIndex(int) {}
void CQvxBaseDraw::openSegment(const char*) {}
void CQvxBaseDraw::closeSegment() {}
void CQvxBaseDraw::Polyline(int, QVX_Point3d*) {}
void CQvxBaseDraw::Marker(int, QVX_Point3d*) {}
void CQvxBaseDraw::Text(QVX_Point3d, const char*) {}
void CQvxBaseDraw::Fillarea(int, QVX_Point3d*) {}
void CQvxBaseDraw::Shell(int, QVX_Point3d*, int, int*) {}
void CQvxBaseDraw::Image(const QVX_Point3d&, double, double, const QPixmap&) const {}

void CQvxBaseDraw::Circle(const QVX_Point3d& centre, const QVX_Point3d& normal) {
    DrawCircleAsPolyline(centre, normal);
}

void CQvxBaseDraw::setMetafileESC(ESC_Type) {}

// The length of the normal is the radius: (0,0,5) draws a circle of radius 5 parallel to the x-y
// plane.
void CQvxBaseDraw::DrawCircleAsPolyline(const QVX_Point3d& centre, const QVX_Point3d& normal) {
    const auto [u, v] = perpendicularAxes(normal);
    const float radius = qvx::g::length(normal);
    const float s = std::sin(circle_step);
    const float k = std::cos(circle_step);
    float a = radius;
    float b = 0;
    std::vector<QVX_Point3d> points;
    points.reserve(circle_points);
    for (int step = 0; step < circle_points; ++step) {
        // Turns (a, b) by one step instead of calling sin and cos per point. Both results need the
        // old a, hence the temporary. The turn comes before the first push, so the points run from
        // 10 to 370 degrees.
        const float turned_a = a * k + b * s;
        b = b * k - a * s;
        a = turned_a;
        points.push_back({centre.x + a * u.x + b * v.x, centre.y + a * u.y + b * v.y, centre.z + a * u.z + b * v.z});
    }
    // A radius beyond the floats, or a centre or normal that is not finite, leaves the circle nowhere to be drawn.
    if (all_finite(points)) {
        Polyline(circle_points, points.data());
    }
}

void CQvxBaseDraw::DrawShellAsFillarea(int pointCount, QVX_Point3d* points, int indexCount, int* indices, bool cull) {
    for_each_face(pointCount, points, indexCount, indices, cull, [this](std::vector<QVX_Point3d>& corners) {
        // A face of fewer than three corners, even an empty one, also arrives here when culling is
        // off; Fillarea has to cope with it.
        Fillarea(static_cast<int>(corners.size()), corners.data());
    });
}

void CQvxBaseDraw::DrawShellAsLines(int pointCount, QVX_Point3d* points, int indexCount, int* indices, bool cull) {
    for_each_face(pointCount, points, indexCount, indices, cull, [this](std::vector<QVX_Point3d>& corners) {
        if (corners.empty()) {
            return;
        }
        // Repeats the first corner to close the outline, so a triangle is sent as four points. The
        // vector is the face's own copy; the caller's points stay unchanged.
        corners.push_back(corners.front());
        Polyline(static_cast<int>(corners.size()), corners.data());
    });
}

void CQvxBaseDraw::UpdateBoundingRect(int count, QVX_Point3d* points, QVX_Point3d& min, QVX_Point3d& max) {
    // Only widens the box, so the caller must set min and max beforehand; null points or a count
    // of 0 leave them as they were. The old bound stands first in std::min and std::max, which
    // makes a NaN coordinate lose the comparison and be ignored.
    for (int at = 0; points && at < count; ++at) {
        const QVX_Point3d& p = points[at];
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}
