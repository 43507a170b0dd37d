#pragma once
// Cutting what a hook or end treatment draws to a box, so that a line from far out is drawn where it crosses the
// picture: painters leave out a line that reaches far enough, though part of it lies on the picture.

#include <QPointF>
#include <QRectF>
#include <optional>
#include <utility>

namespace qvx::model::cad {

/// The part of the line from `a` to `b` within `box` (its edges included), from the end nearer `a`; none where the
/// line misses the box. A crossing is worked out to about a rounding of the box's own coordinates however far out
/// `a` and `b` lie, as long as their coordinates' products stay within the doubles (below some 1e154).
std::optional<std::pair<QPointF, QPointF>> cut_line(const QPointF& a, const QPointF& b, const QRectF& box);

}  // namespace qvx::model::cad
