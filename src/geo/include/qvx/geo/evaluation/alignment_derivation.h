#pragma once

// The completion of an alignment element from what the user gave of it and from the element before it.
//
// An element is a straight lead-in, a transition from its start radius to its main radius, an arc of the
// main radius and a transition to its end radius. Its record (qvx/geo/builders/alignment_records.h) says by
// its given-bits which of its end station, length, transition lengths, end direction and tangent
// intersection point the user gave; the derivation computes the rest: the part lengths, the clothoid
// parameters, the turning, the end direction, the tangent intersection point and the tangent lengths. The
// element starts where the element before it ends, at that element's main point + its `start_offset`
// along its direction, heading along that direction.
//
// Points and directions are local (the first two components in the alignment's plane) except in
// `QDB_GEO_GAXG_NEWS`. A full element (an arc with a transition on either side) whose end direction and
// tangent intersection point are given is fitted between the two tangent lines by Newton steps on its
// length; other elements whose given tangent intersection point lies further away than they need get a
// straight lead-in of the missing length.

#include <array>

#include "qvx/geo/builders/alignment_records.h"

namespace qvx::geo {

/// Bits of the derivation status; 0 means the element was derived.
namespace derivation_status {
/// Neither the length nor the end direction is given (a straight: neither the length nor the end point), or
/// a plain arc with neither has radii that differ.
inline constexpr int underdetermined = 1;
/// The length of a full element is given, its end direction is not.
inline constexpr int direction_missing = 4;
/// The element does not fit: the tangent intersection point is nearer than the element needs, or the end
/// tangent deviates from the given direction, or the tangents meet more than 0.001 from the given tangent
/// intersection point (as a straight's walk along the heading before it misses its given end point), so that
/// the element after it would not start at its end; from single-precision records, more than a few units of the
/// last place of the points' coordinates where that is more.
inline constexpr int misfit = 8;
/// The geometry cannot be built: a negative length, transitions longer than the element, no real
/// transition parameter, no turning where an arc needs some, a turning over 3.1 radians, transition
/// lengths given without an arc between them and no length, or tangents too near to parallel for a curved element.
inline constexpr int impossible = 16;
/// A transition is more than 2.5 times as long as its parameter.
inline constexpr int long_transition = 1024;
}  // namespace derivation_status

/// The stations at the start of an element, the end of its lead-in, the end of its first transition, the
/// start of its second transition and its end.
using BreakpointStations = std::array<double, 5>;

struct ElementDerivation {
    BreakpointStations breakpoints{};  ///< written only once the part lengths are known
    int status = 0;                    ///< `derivation_status` bits
};

/// Completes `element` after `before`, both local. After a status that stops the derivation the element
/// keeps what was written into it so far.
ElementDerivation QDB_GEO_GAXD_NEWS(const CGAXD_ATB& before, CGAXD_ATB& element);

/// `QDB_GEO_GAXD_NEWS` on a pair in global coordinates, in the plane of `plane_code`.
ElementDerivation QDB_GEO_GAXG_NEWS(int plane_code, const CGAXD_ATB& before, CGAXD_ATB& element);

struct ElementDerivationf {
    std::array<float, 5> breakpoints{};
    int status = 0;
};

/// `QDB_GEO_GAXD_NEWS` on a single-precision pair, computed in double precision. The records' identifier
/// and given-bits are taken; transitions are clothoids, whatever the record's transition kind. A number the
/// single-precision record or stations cannot hold, beyond the largest float, makes the element impossible.
ElementDerivationf QDB_GEO_GAXA_NEWS(const tagQDB_AXIS_ATB& before, tagQDB_AXIS_ATB& element);

}  // namespace qvx::geo
