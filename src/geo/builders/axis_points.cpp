#include "qvx/geo/builders/axis_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "builders/axis_placements.h"
#include "builders/axis_record_writing.h"
#include "builders/structural_records.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_plane_intersection.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/transforms.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"
#include "qvx/q/messages.h"
#include "qvx/q/text.h"

namespace qvx::geo {

std::string_view axis_point_message_text(int number) {
    switch (number) {
        case axis_point_message::station_outside:
            return "the station lies outside the axis: no point is made there";
        case axis_point_message::point_of_other_owner:
            return "the point belongs to another owner: a new point is made under another number";
        case axis_point_message::line_of_other_owner:
            return "the line belongs to another owner: the segment is not written";
        case axis_point_message::secondary_axis_damaged:
            return "the secondary axis has an eccentricity that is not a finite number: none of its points or lines "
                   "is made";
        case axis_point_message::axis_damaged:
            return "the axis has no line that can be evaluated: none of its points or lines is made";
        case axis_point_message::secondary_point_failed:
            return "the secondary axis cannot be evaluated at the station: no point is made there";
        default:
            return {};
    }
}

namespace {

using namespace axis_placements;
using namespace structural_records;

/// The axes are named: their keys are packed text, four blanks or above.
constexpr q::Word lowest_axis_key = q::blank_word;
/// Automatic point numbers start at a multiple of this, and step by `automatic_step` from station to station.
constexpr int automatic_base_step = 1000;
constexpr int automatic_step = 100;
/// Stations may lie this part of the axis length (at least 1) beyond its ends.
constexpr float range_tolerance = 0.001f;
/// The plane search of a secondary point of a turned section starts from the caller's station.
constexpr int plane_search_options = 33;

/// What the generation of one call shares between its axes.
struct Call {
    int slot = 0;
    q::Database* database = nullptr;
    int flags = 0;
    std::int64_t automatic_base = 0;
    mutable bool failed = false;
    /// The structural lines written, released together once the call is done.
    mutable std::vector<std::int32_t> rewritten_lines;

    bool writes_points() const { return (flags & axis_points::write_points) != 0; }
};

/// Reports message `number` of `QDB_GEO_GAXP` for the axis named `name`, with `value` where it has one.
void report_for(const std::string& name, int number, std::optional<int> value = std::nullopt) {
    q::Message message =
        q::make_message(number, axis_points::routine_tag, name + " " + std::string(axis_point_message_text(number)));
    if (value) {
        message.integers.push_back(*value);
    }
    q::report_message(message);
}

/// One axis being worked on.
struct Axis {
    Call& call;  // the failure flag is set also through a const axis
    q::Word key;
    const Line& item;
    Grid grid;
    float tolerance;
    Vec3f z_reference;
    int axis_convention;
    std::string name;
    /// The numbers of the axis's points: those of the grid, and those given to points refused there.
    std::set<int> claimed;
    /// The letter indices of the secondary axes left out of the item for a damaged eccentricity.
    std::vector<int> damaged_letters;

    /// Whether row `row` of the grid can be evaluated: the axis, or a secondary axis the item holds.
    bool evaluates(std::size_t row) const {
        return std::ranges::find(damaged_letters, grid.rows[row].letter) == damaged_letters.end();
    }

    bool in_range(float station) const {
        return station >= static_cast<float>(item.smin) - tolerance &&
               station <= static_cast<float>(item.smax) + tolerance;
    }
    void report(int number, std::optional<int> value = std::nullopt) const { report_for(name, number, value); }
};

/// The state of the section at the station being worked on: the axis point, its frame and whether the
/// placement turns the section. Kept from the last evaluated station when the axis point is not evaluated.
struct Section {
    bool rotated = false;
    Vec3f point;
    Framef frame = Framef::identity();
};

bool turns_section(const Placement& entry) {
    for (std::size_t index = word::rotation_z; index < word::rotation_vector + 3; ++index) {
        if (real(entry, index) != 0) {
            return true;
        }
    }
    return false;
}

/// The frame at a point with tangent `tangent`, turned by the placement's rotations.
Framef placed_frame(const Axis& axis, const Vec3f& tangent, const Placement& entry) {
    const Framef frame = QVX_FLIB_GSET_TGZ(axis.z_reference, tangent);
    const Vec3f azimuths{0, 0, real(entry, word::rotation_z)};
    const Vec3f rotations = {real(entry, word::rotation_vector), real(entry, word::rotation_vector + 1),
                             real(entry, word::rotation_vector + 2)};
    return QDB_GEO_GSET_ROTP4(frame, azimuths, rotations, axis.axis_convention);
}

/// The automatic number of the axis point at station index `station`, which may lie beyond the numbers.
std::int64_t automatic_number(const Axis& axis, std::size_t station) {
    return axis.call.automatic_base + automatic_step * static_cast<std::int64_t>(station + 1);
}

/// The number of the axis point at station index `station`: its own, or the station's automatic number.
std::int64_t axis_point_number(const Axis& axis, std::size_t station) {
    const int own = axis.grid.entry(0, station)[word::number];
    return own != 0 ? own : automatic_number(axis, station);
}

/// The number a point of secondary row `row` takes from the axis point at station index `station`.
std::int64_t offset_point_number(const Axis& axis, std::size_t row, std::size_t station) {
    return axis_point_number(axis, station) + axis.grid.rows[row].number_offset;
}

/// The number of the point of secondary row `row` at station index `station`: its own, or that of the
/// axis point plus the row's offset.
std::int64_t secondary_point_number(const Axis& axis, std::size_t row, std::size_t station) {
    const int own = axis.grid.entry(row, station)[word::number];
    return own != 0 ? own : offset_point_number(axis, row, station);
}

bool is_number(std::int64_t number) {
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

/// The numbers that the points of the grid take; none when one of them, or of the numbers they fall back
/// to, lies beyond the numbers.
std::optional<std::set<int>> grid_numbers(const Axis& axis) {
    std::set<int> numbers;
    for (std::size_t station = 0; station < axis.grid.station_count(); ++station) {
        if (!is_number(automatic_number(axis, station)) || !is_number(axis_point_number(axis, station))) {
            return std::nullopt;
        }
        numbers.insert(static_cast<int>(axis_point_number(axis, station)));
        for (std::size_t row = 1; row < axis.grid.rows.size(); ++row) {
            if (!holds_placement(axis.grid.entry(row, station))) {
                continue;
            }
            if (!is_number(offset_point_number(axis, row, station)) ||
                !is_number(secondary_point_number(axis, row, station))) {
                return std::nullopt;
            }
            numbers.insert(static_cast<int>(secondary_point_number(axis, row, station)));
        }
    }
    return numbers;
}

/// A point record to be written: a new one, or the stored one to be rewritten.
struct PointTarget {
    int number = 0;
    StoredRecords stored;  ///< the key's records, or the new point's record
};

/// The point record of `number`, or a new one; a point of another owner (a numbered one or another axis)
/// gives message 38 and a new point under `replacement`, or the next number above it that neither another
/// owner nor a point of the axis holds. None when the point cannot be read.
std::optional<PointTarget> point_target(Axis& axis, int number, q::Word owner_flag, int replacement,
                                        q::Word replacement_flag) {
    const q::Database& database = *axis.call.database;
    std::optional<StoredRecords> stored = read_records(database, {point_key_high, number});
    if (!stored) {
        axis.call.failed = true;
        return std::nullopt;
    }
    if (stored->empty()) {
        return PointTarget{number, {{new_record(point_words, axis.key, owner_flag)}, true}};
    }
    if (!of_other_owner(stored->records.front(), axis.key)) {
        return PointTarget{number, std::move(*stored)};
    }
    axis.report(axis_point_message::point_of_other_owner, number);
    const std::optional<int> free = free_point_number(database, replacement, axis.claimed, axis.key);
    if (!free) {
        axis.call.failed = true;
        return std::nullopt;
    }
    axis.claimed.insert(*free);
    return PointTarget{*free, {{new_record(point_words, axis.key, replacement_flag)}, true}};
}

void write_point(Axis& axis, std::optional<PointTarget>& target, const Vec3f& position, const Framef& frame) {
    if (!target) {
        return;
    }
    q::Record& record = target->stored.records.front();
    record.resize(std::max(record.size(), point_words), q::blank_word);
    store_reals(record, point_word::position, {position.x, position.y, position.z});
    for (int column = 0; column < 3; ++column) {
        const Vec3f& axis_vector = frame.column(column);
        store_reals(record, point_word::frame + 3 * static_cast<std::size_t>(column),
                    {axis_vector.x, axis_vector.y, axis_vector.z});
    }
    if (!write_records(*axis.call.database, {point_key_high, target->number}, target->stored.records)) {
        axis.call.failed = true;
        return;
    }
    // A point kept from its records before would stay where it was.
    release_rewritten_point(axis.call.slot, target->number);
}

/// The axis point at station index `station`: numbered, evaluated, framed and written.
void make_axis_point(Axis& axis, std::size_t station, Section& section) {
    Placement& entry = axis.grid.entry(0, station);
    // The grid's numbers were checked to be numbers before any point was made.
    const int automatic = static_cast<int>(automatic_number(axis, station));
    const q::Word owner_flag = entry[word::number] == 0 ? 0 : owner_bit;
    entry[word::number] = static_cast<q::Word>(axis_point_number(axis, station));
    const float station_value = axis.grid.stations[station];
    set_real(entry, word::station, station_value);
    std::optional<PointTarget> target = point_target(axis, entry[word::number], owner_flag, automatic, 0);
    if (!axis.in_range(station_value)) {
        axis.report(axis_point_message::station_outside);
        return;
    }
    LinePointf point;
    if (is_failure(QDB_GEO_GAXIS2(&axis.item, Options{}, station_value, {.tangent = true}, point))) {
        return;
    }
    axis.grid.position(0, station) = point.point;
    section.point = point.point;
    section.frame = placed_frame(axis, point.tangent, entry);
    section.rotated = turns_section(entry);
    if (holds_placement(entry) && axis.call.writes_points()) {
        write_point(axis, target, point.point, section.frame);
    }
}

/// The point of secondary row `row` at station index `station`.
void make_secondary_point(Axis& axis, std::size_t row, std::size_t station, const Section& section) {
    Placement& entry = axis.grid.entry(row, station);
    const Row& secondary = axis.grid.rows[row];
    const int own_number = static_cast<int>(offset_point_number(axis, row, station));
    entry[word::number] = static_cast<q::Word>(secondary_point_number(axis, row, station));
    std::optional<PointTarget> target = point_target(axis, entry[word::number], owner_bit, own_number, owner_bit);
    float station_value = real(entry, word::station);
    if (!axis.in_range(station_value)) {
        axis.report(axis_point_message::station_outside);
        return;
    }
    if (section.rotated) {
        const Vec3f normal = section.frame.column(0);
        if (is_failure(QDB_GEO_GAXPLANE3(&axis.item, secondary.letter, Options{plane_search_options}, section.point,
                                         normal, station_value))) {
            return;
        }
    }
    LinePointf point;
    if (is_failure(QDB_GEO_GAXIS3(&axis.item, secondary.letter, Options{}, station_value, {.tangent = true}, point))) {
        axis.report(axis_point_message::secondary_point_failed, secondary.letter);
        axis.call.failed = true;
        return;
    }
    const Framef frame =
        section.rotated && !turns_section(entry) ? section.frame : placed_frame(axis, point.tangent, entry);
    axis.grid.position(row, station) = point.point;
    if (axis.call.writes_points()) {
        write_point(axis, target, point.point, frame);
    }
}

void make_points(Axis& axis) {
    Section section;
    for (std::size_t station = 0; station < axis.grid.station_count(); ++station) {
        make_axis_point(axis, station, section);
        for (std::size_t row = 1; row < axis.grid.rows.size(); ++row) {
            if (axis.evaluates(row) && holds_placement(axis.grid.entry(row, station))) {
                make_secondary_point(axis, row, station, section);
            }
        }
    }
}

/// What a row carries from one placement to the next: where the next segment starts.
struct Carried {
    q::Word number = 0;      ///< the start point's number, also the line's
    q::Word number_out = 0;  ///< the segment number leaving the start point
    float station = 0;
    Vec3f position;
    q::Word group = 0;
};

/// The station on secondary axis `letter` nearest to `position`, starting from `station`.
float station_on_secondary(const Axis& axis, int letter, const Vec3f& position, float station) {
    QDB_GEO_GAXLOT3(&axis.item, letter, Options{}, position, station);
    return station;
}

/// The line of the segment from the carried start to `entry` at station index `station` of `row`. False
/// when the line belongs to another owner (message 39): the row's start then stays where it was.
bool make_segment(Axis& axis, std::size_t row, std::size_t station, const Carried& start) {
    q::Database& database = *axis.call.database;
    const q::Key key{line_key_high, start.number};
    const std::optional<StoredRecords> stored = read_records(database, key);
    if (!stored) {
        axis.call.failed = true;
        return true;
    }
    if (!stored->empty() && of_other_owner(stored->records.front(), axis.key)) {
        axis.report(axis_point_message::line_of_other_owner, start.number);
        return false;
    }
    const Placement& entry = axis.grid.entry(row, station);
    const Row& line_row = axis.grid.rows[row];
    SegmentEnds ends{start.number, entry[word::number], start.number_out, entry[word::number_in]};
    float end_station = real(entry, word::station);
    float start_station = start.station;
    if (row > 0) {
        start_station = station_on_secondary(axis, line_row.letter, start.position, start_station);
        end_station = station_on_secondary(axis, line_row.letter, axis.grid.position(row, station), end_station);
    }
    const LineRecords records{
        main_line_record(axis.key, axis.item.nr, line_row.letter, axis.call.writes_points() ? &ends : nullptr),
        beam_record(stored->first_of(line_kind_beam), ends, start.group + line_row.group_offset, axis.z_reference),
        reference_record(axis.item.nr, line_row.letter, start_station, end_station)};
    if (!write_records(database, key, merged_line(*stored, records))) {
        axis.call.failed = true;
        return true;
    }
    axis.call.rewritten_lines.push_back(start.number);
    return true;
}

void make_lines(Axis& axis, std::size_t row) {
    continue_numbers(axis.grid, row);
    Carried carried;
    carried.station = static_cast<float>(axis.item.smin);
    const bool join_all = (axis.call.flags & axis_points::join_all) != 0;
    for (std::size_t station = 0; station < axis.grid.station_count(); ++station) {
        const Placement& entry = axis.grid.entry(row, station);
        if (!holds_placement(entry)) {
            continue;
        }
        const bool joins = carried.number_out != 0 || (station >= 1 && join_all);
        // A segment needs a start point: before the row's first placement there is none.
        if (joins && carried.number != 0 && !make_segment(axis, row, station, carried)) {
            continue;
        }
        carried.number = entry[word::number];
        carried.number_out = entry[word::number_out];
        carried.station = real(entry, word::station);
        carried.position = axis.grid.position(row, station);
        if (entry[word::group] >= 1) {
            carried.group = entry[word::group];
        }
    }
}

/// The axis item of `key`, or `std::nullopt` where its records cannot be read (the call then fails); where a
/// damaged secondary axis keeps it from being read whole, the item without such secondary axes, whose letter
/// indices go to `damaged_letters`. Null for an axis without a line that can be evaluated.
std::optional<LineHandle> axis_item(const Call& call, q::Word key, std::vector<int>& damaged_letters) {
    INIT_QDB_STATE(call.slot);
    const LineHandle item = QDB_GEO_GET_GLN(call.slot, line_kind::axis, key);
    if (item) {
        return item;
    }
    if (ASSERT_QDB_STATE(call.slot)) {
        call.failed = true;
        return std::nullopt;
    }
    return read_axis_without_damaged_secondary_axes(call.slot, key, damaged_letters);
}

/// Reports each damaged secondary axis that a row of the grid places points on; the call then fails.
void report_damaged_rows(const Axis& axis) {
    for (std::size_t row = 1; row < axis.grid.rows.size(); ++row) {
        if (!axis.evaluates(row)) {
            axis.report(axis_point_message::secondary_axis_damaged, axis.grid.rows[row].letter);
            axis.call.failed = true;
        }
    }
}

void generate(Call& call, q::Word key) {
    std::vector<int> damaged_letters;
    const std::optional<LineHandle> read = axis_item(call, key, damaged_letters);
    if (!read) {
        return;
    }
    const LineHandle& item = *read;
    const std::optional<StoredRecords> stored = read_records(*call.database, {line_kind::axis, key});
    if (!stored) {
        call.failed = true;
        return;
    }
    std::optional<Grid> grid = grid_of(stored->records);
    if (!grid) {
        return;
    }
    if (!item) {
        // Placements on an axis whose own line cannot be evaluated would otherwise be lost without a word.
        report_for(QDB_GIDTXT(key), axis_point_message::axis_damaged);
        call.failed = true;
        return;
    }
    const float extent = std::abs(static_cast<float>(item->smax) - static_cast<float>(item->smin));
    Axis axis{call,
              key,
              *item,
              std::move(*grid),
              range_tolerance * std::max(1.0f, extent),
              convert<float>(item->tnorm),
              QDB_GEO_DATA_GET_IACHS(call.slot),
              QDB_GIDTXT(key),
              {},
              std::move(damaged_letters)};
    std::optional<std::set<int>> numbers = grid_numbers(axis);
    if (!numbers) {
        call.failed = true;
        return;
    }
    axis.claimed = std::move(*numbers);
    report_damaged_rows(axis);
    make_points(axis);
    if ((call.flags & (axis_points::write_lines | axis_points::join_all)) != 0) {
        for (std::size_t row = 0; row < axis.grid.rows.size(); ++row) {
            if (axis.evaluates(row)) {
                make_lines(axis, row);
            }
        }
    }
}

/// The keys of the axes to work on, ascending; none when the database cannot list them.
std::optional<std::vector<q::Word>> keys_to_work_on(int slot, int first_key) {
    std::optional<std::vector<q::Word>> keys = axis_keys(slot, line_kind::axis);
    if (keys) {
        const q::Word after = std::max(first_key - 1, lowest_axis_key);
        std::erase_if(*keys, [&](q::Word key) { return key <= after || (first_key >= 1 && key != first_key); });
    }
    return keys;
}

}  // namespace

std::optional<int> QDB_GEO_GAXP(int slot, int key_class, int first_key, int flags, int number_base) {
    if (flags == 0) {
        return std::nullopt;
    }
    Call call;
    call.slot = slot;
    call.database = q::databases().find(slot);
    call.flags = flags;
    call.automatic_base =
        (std::int64_t{number_base} + automatic_base_step - 1) / automatic_base_step * automatic_base_step;
    if (!call.database || key_class != line_kind::axis) {
        return 0;
    }
    const std::optional<std::vector<q::Word>> keys = keys_to_work_on(slot, first_key);
    if (!keys) {
        return axis_points::failed;
    }
    for (const q::Word key : *keys) {
        generate(call, key);
    }
    release_rewritten_lines(slot, line_key_high, call.rewritten_lines);
    return call.failed ? axis_points::failed : 0;
}

}  // namespace qvx::geo
