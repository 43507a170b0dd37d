#pragma once

// The conversion of the single-precision geometry records of older QDB files into their double-precision
// forms, in place in a read buffer.

#include <span>

#include "qvx/q/key.h"

namespace qvx::geo {

/// Record kinds (key highs) whose older records `QDB_GEO_DATA_CONVERT` knows.
namespace converted_kind {
inline constexpr int axis = 3;
inline constexpr int area = 5;
inline constexpr int kind_39 = 39;
}  // namespace converted_kind

/// Converts the record of `kind` in `record` (its first `length` words; the buffer holds `capacity`
/// words, at most its size) into its double-precision form, and sets `length` to the new length. The
/// single-precision values become doubles from byte 8 or 16 on, integer words in front of them stay, and
/// word 0 gets the new type code:
/// - kind 3: types 1-3 become 181-183 (word 1, the sub-type, 0), 20-25 become 182 (sub-type type - 20), 90
///   knots 190, 91 and 92 control points 191 and 192, 101 an alignment entry 121, 102 a vertical entry 122,
///   and 103 a placement record 107 of 47 words (a move of words, no change of precision);
/// - kind 5: 11 becomes 290, 91 and 92 become 291 and 292;
/// - kind 39: 90, 91, 92, 93 become 190 to 193, 211 becomes 290.
/// Other kinds and types stay untouched; so does everything when the capacity is 0 or less. When the new
/// length does not fit the capacity only `length` changes.
void QDB_GEO_DATA_CONVERT(int kind, std::span<q::Word> record, int capacity, int& length);

/// `record`, as stored under a key of `kind`, in its double-precision form whole: converted in a buffer large
/// enough for the widened record, so that no record is cut or left single-precision for its length. A copy of
/// `record` where it is none of the older records above.
q::Record converted_record(int kind, std::span<const q::Word> record);

}  // namespace qvx::geo
