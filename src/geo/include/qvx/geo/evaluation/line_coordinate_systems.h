#pragma once

// The local coordinate system of a beam or member along a line: x along the line, y and z turned by the
// beam code, towards fixed global directions, a reference direction or a reference object of the database.
//
// Beam code b: b AND 31 is the rule word of the beam frame (qvx/geo/builders/element_frames.h); b AND 15 = 15
// takes the hint R x t (R the reference direction, t the tangent); otherwise b / 32, when positive, is the
// number of a reference object whose kind is b AND 12 (4 a line, 8 an area, 0 or 12 a point). The hint is then
// the vector from the origin to the object's nearest point (the foot on a line or area), or, closer than
// 0.01, the object's own direction there: the line's local y axis, the area's negated normal, the point's
// stored first direction; an object that does not exist, or whose foot is not found, gives R. With a
// reference object the rule word has bits 4 and 8 set, so the hint serves as the reference of code 13 to 15.

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

/// The beam frame with origin `origin` and x axis along `x_axis` (of any length) for beam code `code`, reference
/// direction `reference` (used as it is) and rotation `rotation` (full turns), in the slot's default frame
/// mode. Its axes are of unit length.
Frame QDB_GEO_GET_LINE_COORDSYST(int code, const Vec3& reference, double rotation, const Vec3& origin,
                                 const Vec3& x_axis);

/// Evaluates `item` at `station` under `options`: the point always; the length from the start and the local
/// frame of the item's beam code when asked for (non-null). The frame is that of the unit tangent and the z
/// reference when the options ask for the frame from the tangent or the beam code is below 1; otherwise the
/// reference direction is the item's own (its z reference when that is shorter than 1e-8).
/// Answers the line evaluation's code; on a failure (128 or more) only the point is written.
int QDB_GEO_EVAL_GLN(const Line* item, Options options, double station, Vec3& point, double* length = nullptr,
                     Frame* frame = nullptr);

}  // namespace qvx::geo
