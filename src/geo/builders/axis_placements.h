#pragma once

// The placements of an axis laid out by station in rows: the axis itself and each of its secondary axes.
// Used by the generation of structural points and lines along axes.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/key.h"

namespace qvx::geo::axis_placements {

/// A placement record (kind 107) of 47 words.
inline constexpr std::size_t placement_words = 47;
using Placement = std::array<q::Word, placement_words>;

/// Record kinds under an axis key that the generation reads.
namespace kind {
inline constexpr q::Word secondary_axis = records::line_record::secondary_axis;
inline constexpr q::Word older_placement = 103;
inline constexpr q::Word placement = 107;
inline constexpr q::Word placement_by_template = 110;
}  // namespace kind

/// The words of a placement.
namespace word {
inline constexpr std::size_t row = 1;  ///< 0 the axis, 1 to 26 a secondary axis, -1 every row, -2 every secondary row
inline constexpr std::size_t flags = 2;
inline constexpr std::size_t number = 3;  ///< point number; 0 or less: automatic
inline constexpr std::size_t group = 4;
inline constexpr std::size_t number_in = 5;   ///< the segment that ends here
inline constexpr std::size_t number_out = 6;  ///< the segment that begins here
inline constexpr std::size_t further_numbers[] = {8, 9};
inline constexpr std::size_t station = 16;  ///< real
inline constexpr std::size_t first_merged_real = 16;
inline constexpr std::size_t last_merged_real = 24;
inline constexpr std::size_t rotation_z = 19;       ///< real: about the local z axis
inline constexpr std::size_t rotation_vector = 20;  ///< three reals
inline constexpr std::size_t template_id = 25;      ///< four words; a placement with word 25 not 0 is a template
inline constexpr std::size_t template_id_words = 4;
inline constexpr std::size_t block = 30;  ///< words 30 to 46, taken whole when word 30 >= 1
/// A placement by template (kind 110): its identifier from word 1, its station in word 6.
inline constexpr std::size_t reference_id = 1;
inline constexpr std::size_t reference_station = 6;
}  // namespace word

/// Flag bit of a placement: the continuation of segment numbers ends here.
inline constexpr q::Word ends_continuation = 8;

/// Rows a placement names besides a single row.
inline constexpr q::Word every_row = -1;
inline constexpr q::Word every_secondary_row = -2;

inline float real(const Placement& placement, std::size_t index) {
    return std::bit_cast<float>(placement[index]);
}
inline void set_real(Placement& placement, std::size_t index, float value) {
    placement[index] = std::bit_cast<q::Word>(value);
}
inline bool holds_placement(const Placement& entry) {
    return entry[0] == kind::placement;
}

/// A row of the grid: the axis (letter 0) or a secondary axis.
struct Row {
    int letter = 0;         ///< 1 to 26 for a secondary axis
    int number_offset = 0;  ///< added to the axis point's number
    int group_offset = 0;
};

/// The placements of one axis by row and station, and the positions evaluated for them.
struct Grid {
    std::vector<Row> rows;        ///< row 0 is the axis
    std::vector<float> stations;  ///< ascending, no two within 1e-8
    std::vector<Placement> entries;
    std::vector<Vec3f> positions;

    std::size_t station_count() const { return stations.size(); }
    Placement& entry(std::size_t row, std::size_t station) { return entries[row * stations.size() + station]; }
    const Placement& entry(std::size_t row, std::size_t station) const {
        return entries[row * stations.size() + station];
    }
    Vec3f& position(std::size_t row, std::size_t station) { return positions[row * stations.size() + station]; }
};

/// The grid of the records of an axis; none when they place nothing at any station. Entries that receive
/// no placement are all zero, as are the positions.
std::optional<Grid> grid_of(std::span<const q::Record> records);

/// Completes the segment numbers (`word::number_in`, `word::number_out`) of the placements of `row` in
/// station order: a placement without a number of its own continues the segment arriving from before.
void continue_numbers(Grid& grid, std::size_t row);

}  // namespace qvx::geo::axis_placements
