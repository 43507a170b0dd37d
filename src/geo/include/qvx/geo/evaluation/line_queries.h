#pragma once

// Small questions about one line item held in memory: is it straight or a circle, its domain, ends, end
// tangents, stored box and length, where a secondary axis sits in its list. They read the item only; where
// the item has no segments of its own (a line that refers to another) the ends are evaluated
// (qvx/geo/evaluation/line_evaluation.h). None of them fails: each states what it answers for an item
// without segments.

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/item_box.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// The position (from 1) of the first secondary axis numbered `number` in the item's own list; 0 when there
/// is none.
int GLN_SECONDARY_INDEX(const Line& item, int number);

/// Whether the item is a straight line (type 0).
bool GLN_ISSTRAIGHT(const Line& item);

/// Whether the end of the item's reference chain is a circle: segments of type 1 or 0 whose radii all equal
/// the first one exactly, which is not 0. False for an item without segments.
bool GLN_ISCIRCLE(const Line& item);

/// The item's start and end station.
double GLN_SMIN(const Line& item);
double GLN_SMAX(const Line& item);

/// The point and tangent at the item's start (A) and end (E): those of its first and last segment, or, for
/// an item without segments of its own, evaluated there.
Vec3 GLN_XYZA(const Line& item);
Vec3 GLN_XYZE(const Line& item);
Vec3 GLN_DXYZA(const Line& item);
Vec3 GLN_DXYZE(const Line& item);

/// The item's z reference.
Vec3 GLN_TNORM(const Line& item);

/// The item's stored box.
ItemBox GLN_CBOX(const Line& item);

/// The stored box as its two corners.
struct BoxCorners {
    Vec3 lower;
    Vec3 upper;
};
BoxCorners GLN_EBOX(const Line& item);

/// The stored box as the cube about its centre with its largest half extent.
struct BoxCube {
    double half = 0;
    Vec3 centre;
};
BoxCube GLN_SBOX(const Line& item);

/// The length of the line from its start to its end station, never negative.
double GLN_AL(const Line& item);

/// The point and tangent of a straight item at `station`, interpolated between its first segment's ends
/// over the item's domain and extrapolated beyond it; the start point and a zero tangent for a domain
/// shorter than 1e-10. 0, or 128 (nothing written) for an item without segments.
int GLN_EVAL_STRAIGHT(const Line& item, double station, Vec3& point, Vec3& tangent);

}  // namespace qvx::geo
