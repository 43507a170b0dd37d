#pragma once

// The frame of a node: the identity frame at the node's position, which a reference to an axis moves onto
// that axis.

#include <array>

namespace qvx::geo {

/// A node frame record: the frame's nine values (local x, y, z axes), then the position.
using NodeFrame = std::array<float, 12>;

/// Kinds of the reference word of a node: word = item 256 + kind 64 (+ low bits that are not read).
namespace node_reference {
inline constexpr int point = 0;
inline constexpr int axis = 1;
inline constexpr int area = 2;
inline constexpr int none = 3;
}  // namespace node_reference

/// Sets the frame of `record` to the identity after following reference word `reference` of node `node`:
/// - an axis: the position moves to its foot on the axis (found and evaluated with control word 17, the
///   frame from the tangent, extended beyond the ends); status of the foot search, then of the evaluation;
/// - an area: the foot of the position on the area is evaluated; only the status reaches the caller;
/// - a point: the main point record of the item (the node itself for item 0) is looked for, in database 0
///   and then in the current one: the read status when there is none (2 or more), 2 when the record is not a
///   main point record;
/// - nothing: status 0.
/// The statuses are those of the flat entry points (qvx/geo/evaluation/flat_entry_points.h).
int QVX_FLIB_GSET_TGNODE(NodeFrame& record, int node, int reference);

}  // namespace qvx::geo
