#pragma once

// Axis variables: named values that change along the station of an axis, kept as records under the axis's
// key (3, axis number) in a QDB (see qvx/geo/storage/record_layouts.h) and published in the core library's
// variable store as variables of owner 0 and the axis, where formulas read them.
//
// A negative database index stands for the current database, except the two cache modes of `GAXVAR_EVAL`.
// The inclination tables of the cache modes and the records cached in the work database (index 0) are
// process-wide state, used from one thread at a time.

#include <array>
#include <span>

#include "qvx/geo/storage/record_layouts.h"

namespace qvx::geo {

/// The cache modes of `GAXVAR_EVAL`.
namespace axis_variable_source {
/// Evaluate from the caches filled by the last `refresh_caches` call: its inclinations serve only the axis it
/// was made for (another axis gets none), the variable records cached under each axis's key serve that axis.
inline constexpr int caches = -900;
/// Evaluate from the current database and fill the caches: the inclinations of every placement record and
/// a copy of the axis's variable records in the work database.
inline constexpr int refresh_caches = -901;
}  // namespace axis_variable_source

/// Evaluates the axis's variables at `station` and publishes them, in this order:
/// - "S_ACT": the station;
/// - "S_XI": the section stations of the placement records marking one (base value the lowest station,
///   element i the i-th section's start, one more element the end of the last section), unless `database`
///   is `axis_variable_source::caches`;
/// - "INCR" and "INCL": the right and left cross inclinations (radians) interpolated linearly between the
///   placement records around the station (held beyond the ends), when any record gives one and the station
///   is a number;
/// - every variable segment starting at or before the station (within 1e-6), in record order but each
///   variable's segments by their starts (as the axis reader orders them), so that its segment from the
///   largest start reached gives its value: a cubic in single precision, or a formula (which may
///   use "S_ACT" and the variables set before it; a failed one is reported and skipped, as is a cubic
///   without a finite value). A start or a station that is not a number reaches no segment.
/// Answers the number of segment values set. Records that cannot be read, or copies of them that cannot be
/// written to the cache, are reported with the status 4 of a storage failure and give no values; the caches
/// are then kept as they were.
int GAXVAR_EVAL(int database, int axis, float station);

/// The axis that `identifier` refers to: itself from 1000000 on, else the identifier named (negated) by the
/// first word of a record of key (31, identifier), followed until an axis is reached. -1 when the chain
/// ends, or comes back to an identifier already visited.
int GAXVAR_EVAL_ID(int database, int identifier);

/// 0 when the two packed 16-character names are equal without the trailing blanks and zero bytes that pad them,
/// -1 otherwise.
int GAXVAR_TEST(std::span<const q::Word, 4> first, std::span<const q::Word, 4> second);

/// Results of `GAXVAR_SAVE` besides 0 (saved) and the number of the first record of another name.
namespace axis_variable_saved {
inline constexpr int not_readable = -1;  ///< the key could not be read or written; it is unchanged
/// The exported form was given a negative count of records: nothing is saved.
inline constexpr int negative_count = -1;
/// A segment holds a start or coefficient that is not a finite number (one its own formula gives aside, and a
/// formula segment's a2 and a3, and its slope where no bit of its type word prescribes it, which take no part):
/// nothing is saved, and the segment's number (from 1) is reported.
inline constexpr int not_finite = -2;
}  // namespace axis_variable_saved

/// Stores `segments`, which must all carry the name of the first, as that variable of the axis: they take
/// the place of the variable's first old record and its other old records go; a new variable is appended
/// after every other record of the key. Copies the key whole and writes it all or nothing. A save removes
/// the axis's cached records from the work database. An axis number below 999999 is reported (-100) and
/// the call goes on; a record of more than 1024 words met on the way is reported (-101). The axis kept in
/// the slot's line table, and the lines kept that refer to it, are released once the key is written.
/// Answers 0; k (from 2) when segment k has another name (nothing saved); -2 when a segment holds a number that is
/// not finite (nothing saved); -1 when the key does not exist or
/// cannot be read or written (it is unchanged). For the work database the segments are appended directly,
/// the old ones staying, and the answer is max(count, 1) + 1, or -1 with none appended where an append fails.
int GAXVAR_SAVE(int database, int axis, std::span<const records::AxisVariable> segments);

/// Renews the derived data of the axis's variables: sets "S_XI" from the placement records, evaluates the
/// formulas of the start station, the value and the slope of every segment (a failure, or a result beyond
/// single precision, is reported and leaves its field), and derives the cubic coefficients of each segment from its
/// neighbours of the same variable: a single segment is a constant; a run with a spline point (kind 4) is a cubic
/// spline, clamped where the first point has bit 1 or the last bit 0; otherwise each segment is straight, or a cubic
/// meeting the prescribed slopes (bit 1 at its start, bit 0 at its end). Formula segments get no coefficients.
/// A segment whose cubic would not be finite (a value, start or slope of the next that is no number, or a cubic
/// beyond single precision) is reported (status 3) and keeps its coefficients as stored; so does a spline run that
/// cannot be set up (a point that is no number, a station lying back, coefficients beyond single precision). Decreasing
/// start stations within a variable are reported (10151) and kept. Writes the records back in one update, then releases
/// the kept axis as a save does. Answers the number of variable records, or -3 when the key cannot be read or written
/// back (it is then unchanged).
int GAXVAR_RENEW(int database, int axis);

}  // namespace qvx::geo
