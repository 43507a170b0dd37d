#pragma once

// Applying a stored traffic load train along a road or rail axis: the train of one load case becomes the
// point, line and area loads of another, placed on the lanes or tracks of the axis between its support
// lines, from a start position and repeated at the train's repetition distance.

#include <array>
#include <cstddef>
#include <span>

#include "qvx/q/key.h"

namespace qvx::d {

/// The words of an application record; integers and reals as `application_word` says.
inline constexpr std::size_t application_words = 34;
using ApplicationRecord = std::array<q::Word, application_words>;

/// The words of an application record.
namespace application_word {
inline constexpr int train_loadcase = 1;   ///< integer: the load case that holds the train
inline constexpr int axis = 8;             ///< integer: 0 none, up to 1,000,000 a number, else a packed name
inline constexpr int lane_kind = 9;        ///< integer: the lane kind to load
inline constexpr int first_span = 10;      ///< integer: negative for the span of the start position
inline constexpr int last_span = 11;       ///< integer: as `first_span`
inline constexpr int span_pattern = 12;    ///< integer: bits 0-1 the pattern, bit 2 support lines ignored
inline constexpr int options = 13;         ///< integer: `apply_option` bits
inline constexpr int range_count = 14;     ///< integer: the range records given
inline constexpr int parameter_count = 15; ///< integer: the parameters p1 ... pn given
inline constexpr int load_factor = 16;     ///< real p0: 0 for no scaling
inline constexpr int first_parameter = 17; ///< reals p1 ... p17 (word 16 + k holds pk)
inline constexpr int start = 23;           ///< real: the start position along the lanes (overlaps p7)
inline constexpr int passed_word = 24;     ///< copied into word 10 of every load written
inline constexpr int eccentricity = 25;    ///< real: the transverse eccentricity of the train
inline constexpr int largest_factor = 26;  ///< real, written: the largest vertical load factor applied
inline constexpr int dynamic_lengths = 30; ///< reals 30 to 32: positive values replace the lane's lengths
inline constexpr int repetition = 33;      ///< real p17: the repetition distance when more than 17 parameters
}  // namespace application_word

/// The bits of the option word.
namespace apply_option {
inline constexpr int train_kind_mask = 0xff;  ///< the group of traffic loads, for its factors
inline constexpr int centre_lines = 1 << 8;   ///< line loads on the lane centre instead of area loads
inline constexpr int sort_given = 1 << 9;     ///< the load sort is in bits 10-13
inline constexpr int sort_shift = 10;
inline constexpr int side_shift = 14;         ///< bits 14-15: the side mode of the train read
inline constexpr int wheel_split = 1 << 16;   ///< rail trains: split the wheel loads by the eccentricity
}  // namespace apply_option

/// A range of positions along the lanes with its transverse limits and a factor that replaces the dynamic
/// factors there. A span is loaded when the middle of a range with a positive factor lies in it.
struct LoadRange {
    float from = 0;
    float to = 0;
    float limit_a = 0;  ///< with `limit_b`: the larger is the left, the smaller the right limit
    float limit_b = 0;
    float factor = 0;
    float speed = -99999;  ///< of the first range only: replaces the train's signed speed above -99990
};

/// Writes the loads of the train of load case `application[train_loadcase]` into load case `target` (records
/// under key (12, target)), placed along the axis of the application record, within the first
/// `application[range_count]` of `ranges` when it counts any (no more than are given). `count` answers the loads
/// written, and one more for each output of a distributed load; -1 when the axis has no records. Without an
/// axis it counts on from -1, one less than that. Messages: 10720 when the axis has no lane of the kind (the
/// default lane is used), 10901 when the train's items cannot be held (nothing is written), 10910 (at
/// "QDB_LFT_APPLY", the status as value) when a record cannot be written; the application ends there and
/// `count` holds what was written.
void QDB_LFT_APPLY(int target, ApplicationRecord& application, std::span<const LoadRange> ranges, int& count);

}  // namespace qvx::d
