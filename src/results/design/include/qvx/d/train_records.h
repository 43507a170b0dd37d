#pragma once

// Reading the traffic load train of a load case: its head (kind 300) and its load items (kind 301) under key
// (12, load case) of the current database, and fitting each load into a transverse region. The record layout
// is `TrainRecord` of qvx/results/record_layouts.h.

#include <array>
#include <span>

#include "qvx/results/record_layouts.h"

namespace qvx::d {

using results::records::TrainRecord;

/// The values of one load item, P[0] to P[27].
using TrainValues = std::span<float, results::records::train_value_count>;

/// Kind bits of a load item that the readers use.
namespace item_bit {
inline constexpr int split_always = 1;       ///< a pair may be split although it fits; the second line keeps P[9]-P[12]
inline constexpr int whole_region = 128;     ///< the load covers the whole region
inline constexpr int second_line = 512;      ///< cleared on the second line of a split pair, unless `split_always`
inline constexpr int fixed_position = 2048;  ///< a shift of read option 4 leaves the load where it is
}  // namespace item_bit

/// The read options of `QDB_LFT_GET`, combinable.
namespace read_option {
inline constexpr int region_from_head = 1;    ///< the region is +-P[14]/2 of the head when that is positive
inline constexpr int region_from_caller = 2;  ///< the region is [lower, upper] when it is wider than 0
inline constexpr int shift_movable = 4;       ///< shifts the loads, except those of `item_bit::fixed_position`
inline constexpr int shift_all = 8;           ///< shifts every load (with `shift_movable`, its exception holds)
inline constexpr int split_pairs = 16;        ///< splits pairs of `item_bit::split_always` that have a contact width
}  // namespace read_option

/// The transverse shift and the region that `QDB_LFT_GET` fits the loads into.
struct TrainRegion {
    float shift = 0;
    float upper = 0;
    float lower = 0;
};

/// What `QDB_LFT_GET` answers for a load case without a train head; an answer below it is a failed read.
inline constexpr int no_train_head = -1;

/// Reads the train of `loadcase` into `train`: element 0 the head, elements 1 on the loads as fitted into the
/// region (a pair of wheel lines may become two loads; a load outside the region has P[0] to P[8] cleared).
/// Only `train.size() - 1` loads are written. Answers the number of loads, also beyond those written, or -1
/// when the load case has no train head (element 0 cleared then), or the negated status (-4 and below) of a
/// read that failed, with element 0 cleared and no load answered. Word 0 of every element is left alone.
int QDB_LFT_GET(int loadcase, std::span<TrainRecord> train, const TrainRegion& region, int options);

/// Reads the head of the train of `loadcase` into `head`, and the seven load-case factors of the load case.
/// Answers 0, or the status of the read that found no head or could not read the factors (above 3; head words
/// 1 to 31 cleared either way).
int QDB_LFT_GET0(int loadcase, TrainRecord& head, std::span<float, 7> factors);

/// What `QDB_LFT_CLIP` did to a load.
namespace clip_result {
inline constexpr int outside = -1;
inline constexpr int inside = 0;
inline constexpr int cut_upper = 1;
inline constexpr int cut_lower = 2;
inline constexpr int cut_both = 3;
}  // namespace clip_result

/// Cuts a load of width P[14] about the centre of P[1] and P[2] to [lower, upper]: its load and force values
/// (P[0], P[3], P[6]) scale with the width kept, its position becomes the centre of what is kept. Answers a
/// `clip_result`; a load without width inside the region is left as it is.
int QDB_LFT_CLIP(TrainValues load, float upper, float lower);

}  // namespace qvx::d
