/*
 * Passes a symbol's points either to the drawer or into a bounding box, chosen once per sink by
 * the measuring flag. Geometry is checked for finite coordinates first, so one bad point drops the
 * whole line or solid in both modes. A solid covers the same box filled or outlined, since
 * measuring takes its points and ignores its faces.
 */
#include "symbols/symbol_sink.h"

#include <vector>

#include "qvx/g/base_draw.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols {

void SymbolSink::widen(std::span<const QVX_Point3d> points) const {
    std::vector<QVX_Point3d> copy(points.begin(), points.end());
    CQvxBaseDraw::UpdateBoundingRect(static_cast<int>(copy.size()), copy.data(), box_min_, box_max_);
}

void SymbolSink::line(std::span<const QVX_Point3d> points) const {
    if (!all_finite(points)) {
        return;
    }
    if (measuring_) {
        widen(points);
        return;
    }
    // The drawer takes a pointer to mutable points, so the read-only span is copied.
    std::vector<QVX_Point3d> copy(points.begin(), points.end());
    drawer_.Polyline(static_cast<int>(copy.size()), copy.data());
}

void SymbolSink::shell(std::span<const QVX_Point3d> points, std::span<const int> faces) const {
    if (!all_finite(points)) {
        return;
    }
    if (measuring_) {
        widen(points);
        return;
    }
    std::vector<QVX_Point3d> corners(points.begin(), points.end());
    std::vector<int> indices(faces.begin(), faces.end());
    drawer_.Shell(static_cast<int>(corners.size()), corners.data(), static_cast<int>(indices.size()), indices.data());
}

void SymbolSink::outline(std::span<const QVX_Point3d> points, std::span<const int> faces) const {
    if (!all_finite(points)) {
        return;
    }
    if (measuring_) {
        widen(points);
        return;
    }
    std::vector<QVX_Point3d> face;
    // Each step skips a count and its indices: in {3, 0, 1, 4, 3, ...} the second face starts at
    // 4. Each count must be at least 1, or `front()` below would read an empty face.
    for (std::size_t at = 0; at < faces.size(); at += static_cast<std::size_t>(faces[at]) + 1) {
        face.clear();
        for (int corner = 1; corner <= faces[at]; ++corner) {
            face.push_back(points[static_cast<std::size_t>(faces[at + static_cast<std::size_t>(corner)])]);
        }
        face.push_back(face.front());
        drawer_.Polyline(static_cast<int>(face.size()), face.data());
    }
}

void SymbolSink::text(const QVX_Point3d& at, const char* text) const {
    if (!measuring_ && all_finite({at})) {
        drawer_.Text(at, text);
    }
}

void SymbolSink::solid(std::span<const QVX_Point3d> points, std::span<const int> faces, bool filled) const {
    if (filled) {
        shell(points, faces);
    } else {
        outline(points, faces);
    }
}

}  // namespace qvx::g::symbols
