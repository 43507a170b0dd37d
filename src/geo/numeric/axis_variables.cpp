#include "qvx/geo/numeric/axis_variables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "numeric/axis_variable_records.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/databases.h"
#include "qvx/q/formula.h"
#include "qvx/q/messages.h"
#include "qvx/q/variables.h"

namespace qvx::geo {
namespace {

using namespace axis_variables;

constexpr float station_margin = 0.001f;
constexpr float segment_start_margin = 1.0e-6f;
constexpr float equal_stations = 1.0e-6f;
// No placement bounds the station yet. Infinities, so that a placement at any station, a million or more too,
// can bound it.
constexpr float no_station_below = -std::numeric_limits<float>::infinity();
constexpr float no_station_above = std::numeric_limits<float>::infinity();
constexpr int several_results_status = 1000;
constexpr int first_axis_identifier = 1000000;

struct StationValue {
    float station;
    float value;
};

// The placements around the station on one side of the axis.
struct SideBrackets {
    StationValue lower{no_station_below, 0};
    StationValue upper{no_station_above, 0};
    int count = 0;

    // Of equal stations the first one met stays.
    void offer(StationValue entry, float station) {
        if (entry.station <= station + station_margin && entry.station > lower.station) {
            lower = entry;
        }
        if (entry.station >= station - station_margin && entry.station < upper.station) {
            upper = entry;
        }
    }

    // The value at the station, held beyond the outermost placements. Nothing where no placement bounds it on
    // either side, which only a station that is not a number leaves so.
    std::optional<float> value_at(float station) {
        if (lower.station == no_station_below && upper.station == no_station_above) {
            return std::nullopt;
        }
        if (lower.station == no_station_below) {
            lower = upper;
        }
        if (upper.station == no_station_above) {
            upper = lower;
        }
        // In double precision: placements of any stations may lie more than the largest float apart.
        const double span = double{upper.station} - lower.station;
        if (std::abs(span) < equal_stations) {
            return lower.value;
        }
        const double share = (double{station} - lower.station) / span;
        return static_cast<float>((1 - share) * lower.value + share * upper.value);
    }
};

// The inclinations of every placement record of the last call that filled the caches, and the axis they are
// of: they serve that axis alone.
struct InclinationTables {
    int axis = 0;
    std::optional<std::vector<StationValue>> right;
    std::optional<std::vector<StationValue>> left;
};

InclinationTables& inclination_tables() {
    static InclinationTables tables;
    return tables;
}

void report_status(int status, std::string_view text) {
    q::report_message(q::make_message(status, "GAXVAR_EVAL", text, q::MessageKind::error));
}

// Reads the placement records: section stations, and the inclinations into brackets or the tables.
void read_placements(int mode, int axis, float station, const std::vector<q::Record>& key_records, SideBrackets& right,
                     SideBrackets& left) {
    InclinationTables& tables = inclination_tables();
    const bool collect = mode <= axis_variable_source::refresh_caches;
    if (collect) {
        tables.axis = axis;
        tables.right.emplace();
        tables.left.emplace();
    }
    auto add = [&](SideBrackets& side, std::optional<std::vector<StationValue>>& table, StationValue entry) {
        if (collect) {
            ++side.count;
            table->push_back(entry);
        } else {
            side.count = 1;
            side.offer(entry, station);
        }
    };
    SectionStations sections(axis, true);
    for (const q::Record& record : key_records) {
        const auto placement = placement_of(record);
        if (!placement || !placement->gives_inclinations) {
            continue;
        }
        if (!(placement->side_flags & records::placement_side::no_right_value)) {
            add(right, tables.right, {placement->station, placement->right});
        }
        if (!(placement->side_flags & records::placement_side::no_left_value)) {
            add(left, tables.left, {placement->station, placement->left});
        }
        sections.offer(placement->station, placement->marks_section);
    }
}

void publish_inclinations(int axis, float station, SideBrackets& right, SideBrackets& left) {
    const InclinationTables& tables = inclination_tables();
    auto offer_table = [&](SideBrackets& side, const std::optional<std::vector<StationValue>>& table) {
        if (table) {
            side.count = static_cast<int>(table->size());
            for (const StationValue& entry : *table) {
                side.offer(entry, station);
            }
        }
    };
    if (tables.axis == axis) {
        offer_table(right, tables.right);
        offer_table(left, tables.left);
    }
    if (const std::optional<float> value = right.count > 0 ? right.value_at(station) : std::nullopt) {
        publish(axis, "INCR", std::atan2(-*value, 1.0f));
    }
    if (const std::optional<float> value = left.count > 0 ? left.value_at(station) : std::nullopt) {
        publish(axis, "INCL", std::atan2(*value, -1.0f));
    }
}

// The value of one segment at the station, or empty, reported, when its formula fails or its cubic has no
// finite value there (a damaged coefficient, or a value beyond the single-precision numbers).
std::optional<double> segment_value(const records::AxisVariable& segment, int axis, float station) {
    const int kind = segment.type & records::variable_type::kind_mask;
    if (kind < records::variable_type::first_formula_kind) {
        const float x = std::max(0.0f, station - segment.start);
        const float* a = segment.coefficients;
        const float value = a[0] + x * (a[1] + x * (a[2] + x * a[3]));
        if (!std::isfinite(value)) {
            report_status(q::formula_status::not_finite, "the value is infinite or not a number");
            return std::nullopt;
        }
        return value;
    }
    const q::FormulaResult result =
        q::evaluate_formula(formula_text(segment.value_formula), {axis, 0}, q::FormulaMode::all_elements);
    if (result.status > 0) {
        report_status(result.status, result.message);
        return std::nullopt;
    }
    if (result.values.size() > 1) {
        report_status(several_results_status, "the formula gives more than one value");
        return std::nullopt;
    }
    return result.values.empty() ? 0.0 : result.values.front();
}

// The element index of the segment's variable, or empty, reported, where a damaged type word would place it
// before the base value or beyond the longest list.
std::optional<std::size_t> element_index(const records::AxisVariable& segment) {
    const int element = segment.type / records::variable_type::element_divisor;
    if (element < 0 || static_cast<std::size_t>(element) > q::highest_list_index) {
        report_status(q::to_int(q::Status::damaged_record), "the element index of the variable lies outside the lists");
        return std::nullopt;
    }
    return static_cast<std::size_t>(element);
}

/// The records of `key`: none without a database; nothing, reported, where they cannot be read.
std::optional<std::vector<q::Record>> key_records(q::Database* database, q::Key key) {
    if (!database) {
        return std::vector<q::Record>{};
    }
    try {
        return database->records(key);
    } catch (const q::StorageError&) {
        // Records that cannot be read are not the key's end: the variables beyond them stay unknown.
        report_status(q::to_int(q::Status::storage_failed), "the records of the axis cannot be read");
        return std::nullopt;
    }
}

/// Makes copies of the variable records among `records`, or none without `copy`, the cached records of the
/// key in the work database: all of them or, reported, none, the cache then staying as it was.
bool cache_variables(q::Database& work, q::Key key, const std::vector<q::Record>& records, bool copy) {
    std::vector<q::Record> copies;
    if (copy) {
        std::copy_if(records.begin(), records.end(), std::back_inserter(copies), is_variable);
    }
    try {
        work.replace(key, copies);
        return true;
    } catch (const q::StorageError&) {
        report_status(q::to_int(q::Status::storage_failed), "the variables of the axis cannot be cached");
        return false;
    }
}

// The axis-variable segments among `records` that hold their value, in the order they take effect: in record
// order, but each variable's own segments by their starts, so that its segment from the largest start reached
// is set last. The variables keep their places, as a formula may use those set before it.
std::vector<records::AxisVariable> segments_by_start(const std::vector<q::Record>& records) {
    std::vector<records::AxisVariable> segments;
    std::map<std::array<q::Word, 4>, std::vector<std::size_t>> places;
    for (const q::Record& record : records) {
        if (is_variable(record) && records::holds_axis_variable_value(record)) {
            segments.push_back(layout_of<records::AxisVariable>(record));
            places[std::to_array(segments.back().name)].push_back(segments.size() - 1);
        }
    }
    for (const auto& [name, at] : places) {
        std::vector<records::AxisVariable> own;
        for (const std::size_t place : at) {
            own.push_back(segments[place]);
        }
        std::ranges::stable_sort(own, [](const records::AxisVariable& a, const records::AxisVariable& b) {
            return records::axis_variable_before(a.name, a.start, b.name, b.start);
        });
        for (std::size_t k = 0; k < at.size(); ++k) {
            segments[at[k]] = own[k];
        }
    }
    return segments;
}

}  // namespace

int GAXVAR_EVAL(int database, int axis, float station) {
    const int index = resolved_index(database);
    publish(axis, "S_ACT", station, std::nullopt);
    const bool from_caches = database == axis_variable_source::caches;
    q::Database& work = q::databases().work();
    const q::Key key = axis_key(axis);
    // Read once, before any cache is touched: where they cannot be read, the caches stay as they were.
    const std::optional<std::vector<q::Record>> records = key_records(from_caches ? &work : database_at(index), key);
    if (!records) {
        return 0;
    }
    if (database == axis_variable_source::refresh_caches && index != q::Databases::work_index &&
        !cache_variables(work, key, *records, index > q::Databases::work_index)) {
        return 0;
    }
    SideBrackets right;
    SideBrackets left;
    if (!from_caches) {
        inclination_tables() = {};
        read_placements(database, axis, station, *records, right, left);
    }
    publish_inclinations(axis, station, right, left);

    int count = 0;
    for (const records::AxisVariable& segment : segments_by_start(*records)) {
        // A start that is not a number (a damaged record) is never reached, nor is any start from such a station.
        if (!(segment.start <= station + segment_start_margin)) {
            continue;
        }
        const std::optional<std::size_t> element = element_index(segment);
        if (!element) {
            continue;
        }
        const auto value = segment_value(segment, axis, station);
        if (!value) {
            continue;
        }
        ++count;
        publish(axis, name_of(segment), *value, *element);
    }
    return count;
}

int GAXVAR_EVAL_ID(int database, int identifier) {
    if (identifier >= first_axis_identifier) {
        return identifier;
    }
    q::Database* source = database_at(resolved_index(database));
    std::set<int> visited;
    int current = identifier;
    while (visited.insert(current).second) {
        const std::vector<q::Record> references =
            key_records(source, {records::line_key_high, current}).value_or(std::vector<q::Record>{});
        int next = 0;
        for (const q::Record& record : references) {
            const q::Word word = record.empty() ? 0 : record[0];
            // The most negative word has no positive counterpart and names no identifier.
            if (word >= 0 || word == std::numeric_limits<q::Word>::min() || -word == current) {
                continue;
            }
            next = -word;
            break;
        }
        if (next == 0) {
            return -1;
        }
        if (next >= first_axis_identifier) {
            return next;
        }
        current = next;
    }
    return -1;
}

int GAXVAR_TEST(std::span<const q::Word, 4> first, std::span<const q::Word, 4> second) {
    // One variable may be padded in two ways; both are published, and so found, under one name.
    return published_name(first) == published_name(second) ? 0 : -1;
}

}  // namespace qvx::geo
