#pragma once

// A secondary axis that follows a primary axis station by station: at every station of the primary it lies
// where a reference line crosses the plane perpendicular to the primary there, so that the two are evaluated
// at the same station.

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// The number of sample intervals over a primary domain of length `length`: length / (0.25 log10 length)
/// truncated, so that samples lie 0.25 log10 length station units apart; 25 below a length of 2.72, where
/// that spacing would vanish or turn negative. `too_many_samples` for an infinite length, or one whose samples
/// are more than `most_polygon_points` (from a length of about 7.2e6): each is a cut and a point of the
/// fitted spline, and more would take hours and gigabytes to no use.
int synchronized_sample_count(double length);

inline constexpr int too_many_samples = -1;

/// Replaces the geometry of `secondary` by a cubic spline whose parameters are the stations of `primary`:
/// the domain is sampled at `synchronized_sample_count` + 1 stations, each sample cutting `reference` (on its
/// extension where needed) with the plane through the primary's point and normal to its tangent, each cut
/// starting from the station of the one before (the first from the foot of the primary's start point on the
/// reference). Answers 0, or -1 for a null secondary, no memory, a domain of no length or of too many samples,
/// a primary or reference without a point at a sample (never set up, or cleared), a normal plane whose cut
/// fails or does not reach the reference within the length tolerance (one parallel to it there), neighbouring
/// samples whose planes the reference crosses heading to opposite sides (a plane between them runs along it),
/// cut points each closer than 1e-6 to the one before (a reference of no length) or a spline that cannot be
/// fitted (the secondary is then left as it was).
/// A secondary that followed another line no longer follows it once fitted; the line it followed is left as it
/// was.
int QDB_GEO_GAX_CREATE_SYNCHRONIZED(const Line& primary, const Line& reference, Line* secondary);

}  // namespace qvx::geo
