/*
 * Turns the stored words of an axis's records into names, formula texts and placements, and
 * publishes variables to the shared store. placement_of has stored_placement bring either record
 * layout to one Placement, then rejects or flags values that are not finite.
 * SectionStations::offer keeps state between calls, so the order in which stations reach it
 * decides what S_XI holds.
 */
#include "numeric/axis_variable_records.h"

#include <cmath>
#include <cstring>

#include "qvx/geo/storage/record_conversion.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/databases.h"
#include "qvx/q/text.h"

namespace qvx::geo::axis_variables {
namespace {

constexpr float least_section_spacing = 0.001f;
constexpr std::size_t placement_words = sizeof(records::AxisPlacement) / sizeof(q::Word);
constexpr std::size_t older_inclination_words = sizeof(records::OlderInclination) / sizeof(q::Word);

}  // namespace

int resolved_index(int database) {
    return database < 0 ? q::CORE_QDB_INDEX(-1) : database;
}

q::Database* database_at(int index) {
    return q::databases().find(index);
}

std::string published_name(std::span<const q::Word, 4> name) {
    return std::string(q::field_text(q::unpack_text(name, q::record_name_characters)));
}

std::string name_of(const records::AxisVariable& variable) {
    return published_name(variable.name);
}

std::string formula_text(std::span<const q::Word> field) {
    return q::unpack_text(field, field.size() * q::characters_per_word);
}

void publish(int axis, std::string_view name, double value, std::optional<std::size_t> element) {
    const double values[] = {value};
    q::variables().set(q::variable_name(0, axis, name), values, element);
}

void SectionStations::offer(float station, bool marks_section) {
    // Taken before the spacing check, so a station skipped there can still lower the base value,
    // but only until the first marking record publishes it.
    minimum_ = std::min(minimum_, station);
    // previous_ moves only on accepted stations; its initial minus infinity lets the first one
    // through.
    if (spacing_checked_ && station < previous_ + least_section_spacing) {
        return;
    }
    if (marks_section) {
        if (section_ < 0) {
            section_ = 0;
            const double base[] = {minimum_};
            q::variables().set(q::variable_name(0, axis_, "S_XI"), base);
        }
        ++section_;
        publish(axis_, "S_XI", station, static_cast<std::size_t>(section_));
    }
    // A marking station also fills the element after its own: stations 10, 20 (marking), 30 and 40
    // (marking) give base 10, element 1 = 20, element 2 = 20, then 30, then 40, and element 3 =
    // 40.
    if (section_ >= 1) {
        publish(axis_, "S_XI", station, static_cast<std::size_t>(section_ + 1));
    }
    previous_ = station;
}

namespace {

/// The placement as stored, converted from the older layouts.
std::optional<Placement> stored_placement(const q::Record& record) {
    if (record.empty() ||
        (record[0] != records::axis_kind::older_placement && record[0] != records::axis_kind::placement)) {
        return std::nullopt;
    }
    // The length alone tells this layout, whichever of the two kinds is stored; without flags or
    // marks, both sides count and no section starts.
    if (record.size() == older_inclination_words) {
        const auto older = layout_of<records::OlderInclination>(record);
        return Placement{older.station, older.right_inclination, older.left_inclination, 0, false, true};
    }
    if (!records::holds_placement_values(record)) {
        return std::nullopt;
    }
    // Words that a shorter record lacks stay zero, and words beyond the layout are dropped.
    q::Record words(placement_words, 0);
    std::copy_n(record.begin(), std::min(record.size(), words.size()), words.begin());
    int length = static_cast<int>(std::min(record.size(), placement_words));
    QDB_GEO_DATA_CONVERT(records::axis_key_high, words, static_cast<int>(placement_words), length);
    const auto placement = layout_of<records::AxisPlacement>(words);
    return Placement{placement.station,
                     placement.right_inclination,
                     -placement.left_inclination,
                     placement.side_flags,
                     (placement.marks & records::placement_side::marks_section) != 0,
                     placement.selector == -1 || placement.selector == 0};
}

}  // namespace

std::optional<Placement> placement_of(const q::Record& record) {
    const std::optional<Placement> read = stored_placement(record);
    if (!read || !std::isfinite(read->station)) {
        return std::nullopt;
    }
    Placement placement = *read;
    // The flag drops this side alone; the station and the other side still count.
    if (!std::isfinite(placement.right)) {
        placement.side_flags |= records::placement_side::no_right_value;
    }
    if (!std::isfinite(placement.left)) {
        placement.side_flags |= records::placement_side::no_left_value;
    }
    return placement;
}

}  // namespace qvx::geo::axis_variables
