#pragma once

// Stored values of one area item in single precision: its domain, axes and origin, and its box in three
// forms. They read the item handed in (not the end of its reference chain), evaluate nothing and cannot fail;
// each value is the stored double rounded to the nearest float (beyond the float range: infinity).

#include <array>

namespace qvx::geo {

struct Area;

/// `GAR_BDPAR`: the domain u min, u max, v min, v max (parameters 1 to 4; 0 for those the area lacks).
std::array<float, 4> GAR_BDPAR(const Area& area);

/// `GAR_TA`: the three axes, axis after axis.
std::array<float, 9> GAR_TA(const Area& area);

/// `GAR_X0`: the origin of the axes.
std::array<float, 3> GAR_X0(const Area& area);

/// `GAR_CBOX`: the box's centre, then its half extents.
std::array<float, 6> GAR_CBOX(const Area& area);

/// `GAR_EBOX`: the box's least corner, then its greatest (centre minus and plus the half extents, formed in
/// double precision).
std::array<float, 6> GAR_EBOX(const Area& area);

/// `GAR_SBOX`: the largest half extent, then the box's centre.
std::array<float, 4> GAR_SBOX(const Area& area);

}  // namespace qvx::geo
