#include "builders/axis_placements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "builders/axis_record_writing.h"
#include "qvx/geo/storage/record_conversion.h"
#include "qvx/q/record_view.h"

namespace qvx::geo::axis_placements {
namespace {

/// At most this many placements serve as templates; later ones are plain placements.
constexpr std::size_t template_capacity = 11;
/// Stations closer than this to the one before them are the same station.
constexpr float same_station = 1e-8f;
/// A placement goes to the first station within this distance of its own.
constexpr float station_match = 1e-6f;
constexpr int letter_count = 26;

/// A placement record in the current layout, cut or padded to 47 words.
Placement placement_of(const q::Record& record) {
    const q::Record current = converted_record(converted_kind::axis, record);
    Placement placement{};
    std::copy_n(current.begin(), std::min(placement_words, current.size()), placement.begin());
    return placement;
}

bool is_placement(q::Word record_kind) {
    return record_kind == kind::placement || record_kind == kind::older_placement;
}

using TemplateId = std::array<q::Word, word::template_id_words>;

TemplateId template_id(const Placement& placement) {
    TemplateId id;
    std::copy_n(placement.begin() + word::template_id, id.size(), id.begin());
    return id;
}

TemplateId reference_id(q::RecordView record) {
    TemplateId id;
    for (std::size_t index = 0; index < id.size(); ++index) {
        id[index] = record.word(word::reference_id + index);
    }
    return id;
}

float reference_station(q::RecordView record) {
    return std::bit_cast<float>(record.word(word::reference_station));
}

/// What the readings of an axis's records gather before the grid is laid out.
struct Gathered {
    std::vector<Row> rows{Row{}};
    std::vector<Placement> templates;
    std::vector<Placement> placements;  ///< those that are no template, in their stored order
    std::vector<float> stations;
};

Row row_of(q::RecordView record) {
    Row row;
    row.letter = record.word(1);
    const q::Word offset = record.word(3);
    row.number_offset = offset > 0 ? offset : row.letter;
    const q::Word group = record.word(4);
    row.group_offset = group > 0 ? group : 0;
    return row;
}

Gathered gathered(std::span<const q::Record> records) {
    Gathered result;
    // Nearly every record of an axis is a placement: taken at once, the lists of ten thousand are not copied
    // over and over into fresh pages as they grow.
    result.placements.reserve(records.size());
    result.stations.reserve(records.size());
    for (const q::Record& record : records) {
        const q::RecordView view(record);
        const q::Word record_kind = view.word(0);
        if (record_kind == kind::secondary_axis && view.word(1) >= 1 && view.word(1) <= letter_count) {
            result.rows.push_back(row_of(view));
        } else if (is_placement(record_kind) && records::holds_placement_values(record)) {
            // A placement cut short of its values would be placed at station 0, or with them as zeros.
            const Placement placement = placement_of(record);
            if (placement[word::template_id] != 0 && result.templates.size() < template_capacity) {
                result.templates.push_back(placement);
            } else {
                result.stations.push_back(real(placement, word::station));
                if (placement[word::template_id] == 0) {
                    result.placements.push_back(placement);
                }
            }
        }
    }
    if (result.templates.empty()) {
        return result;
    }
    for (const q::Record& record : records) {
        const q::RecordView view(record);
        // A reference cut before its station would ask for its template at station 0.
        if (view.word(0) != kind::placement_by_template || view.size() <= word::reference_station) {
            continue;
        }
        const TemplateId id = reference_id(view);
        if (std::any_of(result.templates.begin(), result.templates.end(),
                        [&](const Placement& known) { return template_id(known) == id; })) {
            result.stations.push_back(reference_station(view));
        }
    }
    return result;
}

/// Sorted ascending, each station at least `same_station` above the one kept before it. A station that is not
/// a number (a damaged record) is left out: it has no place in the order, and the placements there match none.
std::vector<float> distinct_stations(std::vector<float> stations) {
    std::erase_if(stations, [](float station) { return std::isnan(station); });
    std::sort(stations.begin(), stations.end());
    std::vector<float> distinct;
    distinct.reserve(stations.size());
    for (const float station : stations) {
        if (distinct.empty() || std::abs(station - distinct.back()) > same_station) {
            distinct.push_back(station);
        }
    }
    return distinct;
}

/// The index of the first station within `station_match` of `station`; none for a station that is not a number.
std::optional<std::size_t> station_index(const std::vector<float>& stations, float station) {
    const auto found = std::lower_bound(stations.begin(), stations.end(), station - station_match);
    if (found == stations.end() || !(std::abs(*found - station) < station_match)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - stations.begin());
}

/// `placement` merged into the entry: an empty entry takes it whole, an occupied one the values it gives.
void merge(Placement& entry, const Placement& placement) {
    if (!holds_placement(entry)) {
        entry = placement;
        return;
    }
    auto take_positive = [&](std::size_t index) {
        if (placement[index] >= 1) {
            entry[index] = placement[index];
        }
    };
    take_positive(word::row);
    entry[word::flags] |= placement[word::flags];
    for (const std::size_t index : {word::number, word::group, word::further_numbers[0], word::further_numbers[1]}) {
        take_positive(index);
    }
    if (placement[word::number_in] >= 1) {
        entry[word::number_in] = placement[word::number_in];
        entry[word::number_out] = placement[word::number_out];
    }
    for (std::size_t index = word::first_merged_real; index <= word::last_merged_real; ++index) {
        if (real(placement, index) > 0) {
            entry[index] = placement[index];
        }
    }
    if (placement[word::block] >= 1) {
        std::copy(placement.begin() + word::block, placement.end(), entry.begin() + word::block);
    }
}

void clear_secondary_numbers(Grid& grid, std::size_t station) {
    for (std::size_t row = 1; row < grid.rows.size(); ++row) {
        grid.entry(row, station)[word::number] = 0;
    }
}

/// Places `placement` at the station of index `station` in the rows it names.
void place(Grid& grid, const Placement& placement, std::size_t station) {
    const q::Word row = placement[word::row];
    if (row >= 1 && row <= letter_count) {
        const auto found = std::find_if(grid.rows.begin() + 1, grid.rows.end(),
                                        [&](const Row& candidate) { return candidate.letter == row; });
        if (found != grid.rows.end()) {
            merge(grid.entry(static_cast<std::size_t>(found - grid.rows.begin()), station), placement);
        }
        return;
    }
    if (row == 0) {
        merge(grid.entry(0, station), placement);
        return;
    }
    if (row != every_row && row != every_secondary_row) {
        return;
    }
    for (std::size_t target = row == every_row ? 0 : 1; target < grid.rows.size(); ++target) {
        merge(grid.entry(target, station), placement);
    }
    if (row == every_secondary_row && grid.entry(0, station)[word::number] == 0) {
        grid.entry(0, station)[word::number] = placement[word::number];
    }
    clear_secondary_numbers(grid, station);
}

void place_at_station(Grid& grid, const Placement& placement) {
    if (const auto index = station_index(grid.stations, real(placement, word::station))) {
        place(grid, placement, *index);
    }
}

void place_templates(Grid& grid, const Gathered& axis, std::span<const q::Record> records) {
    for (const q::Record& record : records) {
        const q::RecordView view(record);
        // A reference cut before its station would ask for its template at station 0.
        if (view.word(0) != kind::placement_by_template || view.size() <= word::reference_station) {
            continue;
        }
        const TemplateId id = reference_id(view);
        for (const Placement& known : axis.templates) {
            if (template_id(known) != id) {
                continue;
            }
            Placement placed = known;
            set_real(placed, word::station, reference_station(view));
            place_at_station(grid, placed);
        }
    }
}

}  // namespace

std::optional<Grid> grid_of(std::span<const q::Record> records) {
    Gathered axis = gathered(records);
    if (axis.stations.empty()) {
        return std::nullopt;
    }
    Grid grid;
    grid.rows = std::move(axis.rows);
    grid.stations = distinct_stations(std::move(axis.stations));
    grid.entries.assign(grid.rows.size() * grid.stations.size(), Placement{});
    grid.positions.assign(grid.entries.size(), Vec3f{});
    if (!axis.templates.empty()) {
        place_templates(grid, axis, records);
    }
    for (const Placement& placement : axis.placements) {
        place_at_station(grid, placement);
    }
    return grid;
}

namespace {

/// The pair of a placement without an outgoing number whose incoming one is also missing, continuing the
/// segment `arriving`: the pair of the next later placement that names an incoming number, negated, or
/// `arriving` twice.
std::array<q::Word, 2> continued_pair(Grid& grid, std::size_t row, std::size_t from, q::Word arriving) {
    for (std::size_t station = from + 1; station < grid.station_count(); ++station) {
        const Placement& later = grid.entry(row, station);
        if (!holds_placement(later)) {
            continue;
        }
        if ((later[word::flags] & ends_continuation) != 0) {
            break;
        }
        if (later[word::number_in] != 0) {
            // The most negative number has no positive counterpart: it names no segment to continue.
            if (later[word::number_out] >= 1 && later[word::number_in] != std::numeric_limits<q::Word>::min()) {
                // -|arriving|, which the most negative number is of itself.
                return {-later[word::number_in], arriving > 0 ? -arriving : arriving};
            }
            break;
        }
    }
    return {arriving, arriving};
}

}  // namespace

void continue_numbers(Grid& grid, std::size_t row) {
    q::Word arriving = 0;
    for (std::size_t station = 0; station < grid.station_count(); ++station) {
        Placement& entry = grid.entry(row, station);
        if (!holds_placement(entry)) {
            continue;
        }
        // The pair is taken as stored: the core library completes no pairs.
        q::Word in = entry[word::number_in];
        q::Word out = entry[word::number_out];
        if (arriving != 0 && out == 0) {
            if (in != 0) {
                in = out = arriving;
            } else {
                const auto pair = continued_pair(grid, row, station, arriving);
                in = pair[0];
                out = pair[1];
            }
        }
        if ((entry[word::flags] & ends_continuation) != 0) {
            out = 0;
        }
        entry[word::number_in] = in;
        entry[word::number_out] = out;
        arriving = out;
    }
}

}  // namespace qvx::geo::axis_placements
