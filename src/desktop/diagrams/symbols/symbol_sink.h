#pragma once
// Where a symbol's geometry goes: to the drawer, or, when only the symbol's box is asked for, into the box of
// the record. Every line, shell and outline of a symbol passes through one sink, so drawing a record and
// measuring it always cover the same points.

#include <initializer_list>
#include <span>

#include "qvx/q/drawing_types.h"

class CQvxBaseDraw;

namespace qvx::g::symbols {

class SymbolSink {
  public:
    /// With `measuring`, nothing reaches `drawer`: the points widen [boxMin, boxMax] instead. A line, shell or
    /// outline with a point that is not finite is left out of both.
    SymbolSink(CQvxBaseDraw& drawer, bool measuring, QVX_Point3d& boxMin, QVX_Point3d& boxMax)
        : drawer_(drawer), measuring_(measuring), box_min_(boxMin), box_max_(boxMax) {}

    bool measuring() const { return measuring_; }
    /// The drawer for attribute calls; callers make none while measuring.
    CQvxBaseDraw& drawer() const { return drawer_; }

    /// One polyline through the points.
    void line(std::span<const QVX_Point3d> points) const;
    void line(std::initializer_list<QVX_Point3d> points) const { line(std::span(points.begin(), points.size())); }
    /// One shell: `faces` holds, face after face, the corner count and the corner indices.
    void shell(std::span<const QVX_Point3d> points, std::span<const int> faces) const;
    /// Each face of a shell as a closed polyline, its first corner repeated.
    void outline(std::span<const QVX_Point3d> points, std::span<const int> faces) const;
    /// A shell when `filled`, else its outline.
    void solid(std::span<const QVX_Point3d> points, std::span<const int> faces, bool filled) const;
    /// A text at `at`; left out where `at` is not finite. Texts do not widen the box.
    void text(const QVX_Point3d& at, const char* text) const;

  private:
    void widen(std::span<const QVX_Point3d> points) const;

    CQvxBaseDraw& drawer_;
    bool measuring_;
    QVX_Point3d& box_min_;
    QVX_Point3d& box_max_;
};

}  // namespace qvx::g::symbols
