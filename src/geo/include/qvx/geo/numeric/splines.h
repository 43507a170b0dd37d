#pragma once

// Spline tables: straight segments, cubic spline pieces and splines under tension through a table of
// stations and values, in single precision, with breaks, coincident points and prescribed end slopes set
// per point; and the evaluation of such a table at a station.

#include <array>
#include <span>

namespace qvx::geo {

/// One point of a spline table and the segment that starts there.
///
/// Cubic: value + f (b + f (c + f d)) at the distance f = |s - station| into the segment; b is the first
/// derivative along |s| (so -dy/ds for decreasing stations), c half the second derivative, d a sixth of the
/// third. Under tension b and c hold the second derivatives at both ends of the segment and d its tension
/// (in 1 / length). A straight segment has c = d = 0 and its slope in b.
struct SplinePoint {
    float station = 0;
    float value = 0;
    float b = 0;  ///< on input: the prescribed dy/ds at a point flagged 2
    float c = 0;
    float d = 0;  ///< on input, under tension: the segment's tension; negative asks for one to be chosen
};

/// Point flags of `CSPLI`.
namespace spline_flag {
inline constexpr int straight_to_here = 0;  ///< the segment ending here is straight (also: coincident, on output)
inline constexpr int spline_point = 1;      ///< the spline piece runs through this point
inline constexpr int prescribed_slope = 2;  ///< a piece ends (or starts) here with the slope given in `b`
}  // namespace spline_flag

/// Sets up the coefficients of `table` (its first `count` points). `type`: 1 to 3 cubic pieces as flagged
/// (1 and 2 make pieces of two or three points straight or a parabola; 1 also drops the zero-length segments
/// of coincident points afterwards, reducing `count`); 4 tension as flagged; 5 cubic over the whole table;
/// 6 tension over the whole table; 7 and 8 the same with prescribed slopes at both ends.
/// A piece starts where the next point's flag is positive and runs through the points flagged 1 up to one
/// flagged below 1 or 2, or the last point. Its ends are clamped where flagged 2, else natural. Stations
/// closer than 1e-5 of the table's span are merged (both flagged 0, the second takes the first's station),
/// unless the second is flagged negative and lies ahead.
/// Answers 0; 1 for fewer than two points, equal end stations or a span beyond single precision; k (from 1)
/// for a point lying back against the station direction, for the first point whose station, value,
/// prescribed slope or tension is not a finite number (then nothing is written), and for the first point
/// whose coefficients would overflow single precision (then the coefficients stay as they came). On an
/// error the merges made so far stay.
int CSPLI(int type, std::span<int> flags, std::span<SplinePoint> table, int& count);

/// The value and derivatives of a spline table at a station.
struct SplineValue {
    int segment = 0;  ///< from 1; 0 when the station lies outside the table and the end value is held
    float value = 0;
    float first_derivative = 0;   ///< with respect to the station
    float second_derivative = 0;  ///< with respect to the station
};

/// Evaluates the first `count` points of a table set up by `CSPLI` at `station`. The mode is the character
/// code modulo 32: 0 to 2 the first segment without a search (2 under tension), 3 cubic with a search, 4
/// and above tension with a search. A lower-case letter extends the table linearly beyond its ends; an
/// upper-case letter holds the end value (and, in mode 3, the end slope) outside, within 1e-6 of the span.
SplineValue CSPLIV(char type, float station, std::span<const SplinePoint> table, int count);

}  // namespace qvx::geo
