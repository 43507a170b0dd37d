#include "beam_mesh.h"

#include <qvx/geo/classes/curves3d.h>
#include <qvx/geo/classes/xform.h>
#include <qvx/log/log.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace quorvex::model::fea {
namespace {

using qvx::geo::Point3d;
using qvx::geo::Vector3d;
using Ring = std::vector<Point3d>;

/// How far a unit tangent may lie from (0, 0, +-1) and still count as vertical.
constexpr double vertical_tolerance = 1e-9;
/// The chord tolerance of the polygons that stand for the line's pieces.
constexpr double approximation_tolerance = 0.0005;
/// Closer than this the last outline point is the first again, and no side closes the outline.
constexpr double closing_tolerance = 1e-9;

Point3d geo_point(const geometry::Point3d& point) {
    return {point.x, point.y, point.z};
}

Vector3d difference(const geometry::Point3d& to, const geometry::Point3d& from) {
    return {to.x - from.x, to.y - from.y, to.z - from.z};
}

double distance(const geometry::Point3d& a, const geometry::Point3d& b) {
    return difference(a, b).length();
}

bool finite_point(const geometry::Point3d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

std::vector<geometry::Point3d> without_repeats(const std::vector<geometry::Point3d>& points) {
    std::vector<geometry::Point3d> kept;
    for (const geometry::Point3d& point : points) {
        if (kept.empty() || distance(point, kept.back()) > outline_point_tolerance) {
            kept.push_back(point);
        }
    }
    while (kept.size() > 1 && distance(kept.back(), kept.front()) <= outline_point_tolerance) {
        kept.pop_back();
    }
    return kept;
}

// Whether `point` lies on the straight line from `before` to `after`, between them.
bool between(const geometry::Point3d& before, const geometry::Point3d& point, const geometry::Point3d& after) {
    return difference(point, before).isParallelTo(difference(after, point), outline_angle_tolerance);
}

// Drops one point that lies between its neighbours, if there is one.
bool drop_one_straight_point(std::vector<geometry::Point3d>& points) {
    const std::size_t count = points.size();
    for (std::size_t index = 0; index < count; ++index) {
        const auto& before = points[(index + count - 1) % count];
        const auto& after = points[(index + 1) % count];
        if (between(before, points[index], after)) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(index));
            return true;
        }
    }
    return false;
}

Vector3d reference_direction(const Vector3d& unit_tangent) {
    const bool vertical = std::abs(unit_tangent.x()) <= vertical_tolerance &&
                          std::abs(unit_tangent.y()) <= vertical_tolerance &&
                          std::abs(std::abs(unit_tangent.z()) - 1.0) <= vertical_tolerance;
    return vertical ? Vector3d(1, 0, 0) : Vector3d(0, 0, 1);
}

void emit_ring_strip(geometry::Mesh& mesh, const Ring& a, const Ring& b) {
    const std::size_t count = std::min(a.size(), b.size());
    if (count < 2) {
        return;
    }
    // An outline that already ends on its first point has its closing side among the others.
    const bool ends_on_first = a[count - 1].distanceTo(a[0]) <= closing_tolerance;
    const std::size_t sides = ends_on_first ? count - 1 : count;
    const auto vertex = [&](const Point3d& point) { mesh.vertices.push_back({point.x(), point.y(), point.z()}); };
    for (std::size_t side = 0; side < sides; ++side) {
        const std::size_t next = (side + 1) % count;
        for (const Point3d* point : {&a[side], &b[side], &b[next], &b[next], &a[next], &a[side]}) {
            vertex(*point);
        }
    }
}

// The rings of one straight piece of a line, one at each point of its polygon; empty, with a line in the
// log, when the piece cannot be swept.
std::vector<Ring> piece_rings(const geometry::AnyCurve& piece, const CrossSectionGeometry& section,
                              std::string_view log_prefix) {
    const std::unique_ptr<qvx::geo::Line3d> curve =
        piece.line.has_value() ? qvx::geo::Line3d::create(geo_point(piece.line->from), geo_point(piece.line->to), 0.0)
                               : nullptr;
    if (!curve) {
        QVX_LOG(0) << log_prefix << ": skip SLN with invalid qvx::geo geometry";
        return {};
    }
    std::vector<Point3d> polygon;
    curve->getPolygonalApproximation(polygon, approximation_tolerance);
    if (polygon.size() < 2) {
        QVX_LOG(0) << log_prefix << ": skip SLN with invalid approx.";
        return {};
    }
    std::vector<Ring> rings;
    for (const Point3d& point : polygon) {
        double station = 0;
        double distance_there = 0;
        curve->nearest(point, station, distance_there);
        Point3d on_curve;
        Vector3d tangent;
        curve->eval(station, on_curve, tangent);
        rings.push_back(place_section_ring(point, tangent, section));
    }
    return rings;
}

// The section of a line's member, or null with a line in the log.
const CrossSectionGeometry* member_section(const StructuralLine& line,
                                           const std::map<std::int32_t, CrossSectionGeometry>& sections,
                                           std::string_view log_prefix) {
    if (!line.member.has_value()) {
        QVX_LOG(0) << log_prefix << ": skip SLN without member";
        return nullptr;
    }
    const std::int32_t profile = line.member->start.profile;
    if (profile <= 0) {
        QVX_LOG(0) << log_prefix << ": skip SLN without CS";
        return nullptr;
    }
    const CrossSectionGeometry& section = sections.at(profile);
    if (section.boundary.points.size() < 3) {
        QVX_LOG(0) << log_prefix << ": skip SLN with invalid CS polygon";
        return nullptr;
    }
    return &section;
}

}  // namespace

void simplify_section_outline(CrossSectionGeometry& section) {
    if (!std::ranges::all_of(section.boundary.points, finite_point)) {
        section.boundary.points.clear();
        return;
    }
    std::vector<geometry::Point3d> points = without_repeats(section.boundary.points);
    bool dropped = true;
    while (dropped && points.size() > 2) {
        dropped = drop_one_straight_point(points);
    }
    section.boundary.points = std::move(points);
}

std::vector<Point3d> place_section_ring(const Point3d& origin, const Vector3d& tangent,
                                        const CrossSectionGeometry& section) {
    const Vector3d x_axis = tangent.normal();
    const Vector3d y_axis = qvx::geo::crossProduct(x_axis, reference_direction(x_axis)).normal();
    const Vector3d z_axis = qvx::geo::crossProduct(x_axis, y_axis);
    const qvx::geo::Xform frame = qvx::geo::Xform::frame(origin, x_axis, y_axis, z_axis);
    std::vector<Point3d> ring;
    ring.reserve(section.boundary.points.size());
    for (const geometry::Point3d& point : section.boundary.points) {
        ring.push_back(geo_point(point).transform(frame));
    }
    return ring;
}

void join_rings(std::span<const Ring> rings, geometry::Mesh& mesh) {
    for (std::size_t index = 1; index < rings.size(); ++index) {
        emit_ring_strip(mesh, rings[index - 1], rings[index]);
    }
}

geometry::Mesh beam_mesh(std::span<const std::shared_ptr<Entity>> entities,
                         const std::map<std::int32_t, CrossSectionGeometry>& sections, std::string_view log_prefix) {
    geometry::Mesh mesh;
    for (const std::shared_ptr<Entity>& entity : entities) {
        if (!entity->sln.has_value()) {
            QVX_LOG(0) << log_prefix << ": skip non-SLN";
            continue;
        }
        const StructuralLine& line = *entity->sln;
        for (const geometry::AnyCurve& piece : line.geometry) {
            // Looked up for each piece, so that each piece passed over has its own line in the log.
            const CrossSectionGeometry* section = member_section(line, sections, log_prefix);
            if (section != nullptr) {
                join_rings(piece_rings(piece, *section, log_prefix), mesh);
            }
        }
    }
    return mesh;
}

}  // namespace quorvex::model::fea
