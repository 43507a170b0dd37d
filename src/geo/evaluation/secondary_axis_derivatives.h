#pragma once

// The derivatives of a line along the secondary axis it follows. The line evaluation gives a secondary axis
// offset from the line the line's own derivatives, as its callers expect of it; a search that needs the slopes
// of the axis itself (as against a plane) takes them from here.

#include <optional>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// `line` evaluated at `station` with `options` (point, first and second derivative), where it follows an
/// offset secondary axis, with the change of that offset along the line added to the derivatives: the offset
/// turns with the line's frame and may vary by an axis variable. Within the domain the change is taken by
/// differences over a millionth of the domain, of the offset alone, so that its rounding does not grow with the
/// coordinates, and within the segment the evaluation takes, whose bending may differ from its neighbours'; beyond
/// the ends, and on the main axis or a replacing line, the evaluation's own derivatives stand. The evaluation's
/// code.
int evaluate_along_followed_axis(const LineView& line, Options options, double station, LinePoint& result);

/// Whether `line` follows a secondary axis whose offset an axis variable gives (not a replacing line).
bool follows_varying_offset(const LineView& line);

/// Whether `line` follows a secondary axis that lies off the line: one whose offset an axis variable gives, or a
/// constant offset other than zero (not a replacing line).
bool follows_offset_axis(const LineView& line);

/// How far the secondary axis that `line` follows lies off the line everywhere, where its offset is its own and
/// constant: 0 on the main axis; nothing for an offset an axis variable gives, or a replacing line.
std::optional<double> constant_offset_distance(const LineView& line);

/// How much a constant offset beside a bend changes the pace of the axis against the line's, |k| d, before a
/// search takes the axis's own derivatives.
inline constexpr double far_pace_change = 0.5;

/// Whether the secondary axis that `line` follows at a constant offset d lies so far beside a bend of the line,
/// `evaluated` there with its first and second derivatives, that the axis runs at half the line's pace or less, or
/// faster by half or more, or backwards: |k| d of 0.5 or more, k the line's curvature. There the line's own
/// chords and end tangents no longer show where the axis runs. False for offsets that vary.
bool far_beside_bend(const LineView& line, const LinePoint& evaluated);

/// The stations strictly between `from` and `to` where a variable segment that makes the offset of the secondary
/// axis `line` follows starts, in order: there the offset may jump or bend, as the line itself does not. Empty on
/// the main axis, for constant offsets and for a replacing line.
std::vector<double> offset_breaks(const LineView& line, double from, double to);

/// How far towards the line's centre of curvature beside `segment` the secondary axis that `line` follows at a
/// constant offset d along its second local axis reaches at most: the largest |k| d at either end, k the curvature
/// of the line there. For an offset that a variable gives, and beside a NURBS segment, whose curvature may peak
/// anywhere between its ends, the largest |1 - a.t / t.t| of samples along the segment (a the axis's tangent, t the
/// line's), which is |k| d for a constant offset. From 1 on the axis may have a cusp; 0 on the main axis and for a
/// replacing line.
double largest_reach(const LineView& line, const LineSegment& segment);

/// Whether `line` follows a secondary axis that slows to half the line's pace or less beside some segment
/// (`largest_reach` of `far_pace_change` or more), as it does about a cusp.
bool follows_slowing_axis(const LineView& line);

/// Whether `line` follows a secondary axis that may turn back at a cusp beside some segment (`largest_reach` of 1 or
/// more).
bool follows_axis_with_cusps(const LineView& line);

/// The stations strictly inside `segment`, a transition element or a piece of one, where the secondary axis that
/// `line` follows at a constant offset d along its second local axis may have a cusp: where the curvature k of the
/// transition is 1 / d or -1 / d. Where 1 - k d passes 0 the axis stops and turns back against the line, its
/// tangent without length there, so a search that takes the axis in pieces cuts them there. For an offset that a
/// variable gives, beside any segment, the stations where the reach (`largest_reach`) passes 1, found among samples
/// along the segment and placed by halving: there the axis turns back, sharply where the offset changes. Empty on the
/// main axis, for a replacing line and, at a constant offset, beside any other segment (an arc bends alike
/// throughout, so its offset turns back only at its ends).
std::vector<double> offset_cusps(const LineView& line, const LineSegment& segment);

/// The stations beside `segment` where the secondary axis that `line` follows, at any offset of its own, turns back
/// against the line or forward again, found among samples of its reach along the segment and placed by halving, as
/// `offset_cusps` finds them for an offset that a variable gives. Beside a NURBS line, whose curvature may pass
/// 1 / d anywhere within a segment, these are the places the axis's tangent does not show. Empty on the main axis
/// and for a replacing line.
std::vector<double> sampled_offset_turns(const LineView& line, const LineSegment& segment);

}  // namespace qvx::geo
