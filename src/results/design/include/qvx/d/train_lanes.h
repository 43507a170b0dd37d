#pragma once

// The notional lanes of a carriageway by the rule of a design code, the factors of the lanes, and the track
// gauge of railway trains. Transverse positions are in metres, measured in one direction across the bridge;
// "upper" is the side of larger values.

#include <span>
#include <string_view>
#include <vector>

#include "qvx/q/key.h"

namespace qvx::d {

/// The lane rules, eight characters each, blank-padded: the fixed layouts of the standard road cross
/// sections ("RQ...") and the codes that divide a given carriageway. The first four characters select one.
std::span<const std::string_view> QDB_LFT_WIDTH_INFO();

/// The cross section to be divided.
struct CrossSection {
    float reference = 0;    ///< the centre of the first lane of some rules ("AS", "JRA", "TMH7")
    float upper_limit = 0;  ///< the limits of the whole cross section
    float lower_limit = 0;
    float axis = 0;
    float upper_edge = 0;  ///< the edges of the carriageway
    float lower_edge = 0;
};

/// Identifiers of lane entries that are not main lanes.
namespace lane_id {
inline constexpr int upper_packed = 10;  ///< 10, 11, ...: lanes packed from the upper edge
inline constexpr int lower_packed = 20;  ///< 20, 21, ...: lanes packed from the lower edge
inline constexpr int upper_marker = -1;  ///< starts the lanes packed from the upper edge
inline constexpr int lower_marker = -2;  ///< starts the lanes packed from the lower edge
inline constexpr int extra_marker = -3;  ///< starts the extra lanes of TMH7 (11 to 14 above, 16 to 19 below)
}  // namespace lane_id

/// A lane: its centre and limits, and its identifier (1, 2, ... the main lanes in order; markers carry no
/// lane and hold zeros).
struct LaneEntry {
    float centre = 0;
    float upper = 0;
    float lower = 0;
    int identifier = 0;
};

/// What a rule makes of a cross section.
struct LaneDivision {
    /// The whole cross section (identifier 0): its centre and the limits, widened where the rule needs it.
    LaneEntry whole;
    std::vector<LaneEntry> entries;
};

/// Divides the carriageway into notional lanes by the rule of code word `rule`. An unknown rule gives no
/// lanes; "AASH" on a carriageway narrower than 3.657 m gives none either, and nor does a damaged cross
/// section: one with a value that is no finite number, or a carriageway wider than 30 km (10,000 lanes of
/// 3 m), whose division would be cut. The whole cross section then stays as it came.
LaneDivision QDB_LFT_WIDTH(qvx::q::Word rule, const CrossSection& section);

/// The factor of lane `lane` (from 1) of `lane_count` lanes of width `lane_width` over the loaded length
/// `loaded_length`, by rule; 1 for an unknown rule.
float QDB_LFT_WIDTH_FACT(qvx::q::Word rule, int lane, int lane_count, float loaded_length, float lane_width);

/// The track gauge in the country of the design code.
float QDB_LFT_TRACK_WIDTH();

}  // namespace qvx::d
