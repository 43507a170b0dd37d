#pragma once

// Cutting lines on their NURBS form: knot insertion, trimming to a parameter range and splitting in two.
//
// A line that is no NURBS line is cut on its NURBS form (qvx/geo/curves/nurbs_conversion.h), which keeps its
// station domain as the parameter domain; a referring line is cut on a copy of the geometry at the end of its
// reference chain, taken to the line's own domain when that is a part of it, and a referring line along one of
// that geometry's secondary axes is not cut (128), since the geometry is not its own. The input line is never
// changed. The parts are NURBS lines of the input's NURBS type that keep the input's parameter values.
//
// Within an arc of a line of segments the form's parameter follows the stations only nearly (by 0.14 in 9 for a
// quarter circle). Such a line is cut at the form's parameters of its own points at the stations given, and each
// part's parameters are then scaled to run between the stations of its ends: a part starts and ends at the
// line's points there, and its inner stations follow the line's to within that difference.

#include "qvx/geo/storage/geo_status.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Inserts the knot `u` into the NURBS line until it has the multiplicity min(`multiplicity`, degree),
/// knots within 1e-6 of u counting as u; the curve keeps its shape. Only `cpt`, `knot` and `nseg` change (the
/// caller sets the line up again). Returns 0, also when nothing needed inserting, or 128, with the line
/// unchanged, for a line without NURBS data or a u more than 1e-6 outside its domain (for an open curve, inside
/// its first and last knots) or not finite.
GeoStatus QDB_GEO_GLN_INSERTKNOT(Line& line, double u, int multiplicity);

/// Sets up `result` as the part of `line` from parameter `from` to `to`. A cut within 1e-4 times the domain
/// of its end is made at the end itself, one within 1e-6 of a knot at the knot. Returns 0, or 128 when the line has no
/// NURBS form, the range holds no piece of the curve (`to` not after `from`, or the range outside the domain) or the
/// part cannot be set up; `result` is changed only by its set-up.
GeoStatus QDB_GEO_GLN_TRIM(const Line& line, Line& result, double from, double to);

/// Sets up `first` and `second` as the parts of `line` before and after parameter `at`, which must lie
/// inside the domain by more than the length tolerance, for a referring line inside its own domain and that
/// of the geometry it follows (else 128 and both parts untouched). Both parts are
/// cleared and get the input's `tnorm`, `orient`, `orient_value` and `orient_dir`. They meet at the curve point at
/// `at`, or at the knot within 1e-6 of it. Returns 0, or 128 when the line has no NURBS form or a part cannot
/// be set up.
GeoStatus QDB_GEO_GLN_SPLIT(const Line& line, Line& first, Line& second, double at);

}  // namespace qvx::geo
