#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "numeric/axis_variable_records.h"
#include "qvx/geo/numeric/axis_variables.h"
#include "qvx/geo/numeric/splines.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"
#include "qvx/q/formula.h"
#include "qvx/q/messages.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

using namespace axis_variables;
using records::AxisVariable;
namespace type = records::variable_type;

constexpr int lowest_axis_number = 999999;
constexpr std::size_t longest_record_read = 1024;
constexpr int small_axis_number_error = -100;
constexpr int long_record_error = -101;
constexpr int allocation_error = 10901;
constexpr int decreasing_stations_message = 10151;
constexpr int unreadable_key = -3;

void report_error(int number, std::string_view routine, std::vector<std::int32_t> integers = {}) {
    q::Message message = q::make_message(number, routine, {}, q::MessageKind::error);
    message.integers = std::move(integers);
    q::report_message(message);
}

bool same_name(const AxisVariable& first, const AxisVariable& second) {
    return GAXVAR_TEST(std::span<const q::Word, 4>(first.name), std::span<const q::Word, 4>(second.name)) == 0;
}

int kind_of(const AxisVariable& segment) {
    return segment.type & type::kind_mask;
}

bool formula_takes_part(std::span<const q::Word> formula) {
    return !formula.empty() && formula[0] > 0;
}

// Whether every number that the segment's value or the renewal of its neighbours is taken from is finite, a start,
// value or slope that its own formula gives in the renewal aside. A formula segment's value is its formula's, and
// its a2 and a3 take no part; its value and, where a bit of its type word prescribes it, its slope are still
// those of its point in the cubic or spline of the segment before it.
bool holds_finite_numbers(const AxisVariable& segment) {
    const float* a = segment.coefficients;
    const bool start_finite = formula_takes_part(segment.start_formula) || std::isfinite(segment.start);
    const bool value_finite = formula_takes_part(segment.value_formula) || std::isfinite(a[0]);
    const bool slope_finite = formula_takes_part(segment.slope_formula) || std::isfinite(a[1]);
    if (kind_of(segment) >= type::first_formula_kind) {
        const bool slope_read = (segment.type & (type::end_slope_given | type::start_slope_given)) != 0;
        return start_finite && value_finite && (!slope_read || slope_finite);
    }
    return start_finite && value_finite && slope_finite && std::isfinite(a[2]) && std::isfinite(a[3]);
}

// The key's records with the variable's old records replaced by `segments` where the first of them stood,
// or the segments appended when the variable is new.
std::vector<q::Record> with_variable_replaced(const std::vector<q::Record>& old_records,
                                              std::span<const AxisVariable> segments) {
    std::vector<q::Record> result;
    bool placed = false;
    for (const q::Record& record : old_records) {
        if (record.size() > longest_record_read) {
            report_error(long_record_error, "GAXVAR_SAVE", {static_cast<std::int32_t>(record.size())});
        }
        if (is_variable(record) && same_name(layout_of<AxisVariable>(record), segments.front())) {
            if (!placed) {
                for (const AxisVariable& segment : segments) {
                    result.push_back(record_of(segment));
                }
                placed = true;
            }
            continue;
        }
        result.push_back(record);
    }
    if (!placed) {
        for (const AxisVariable& segment : segments) {
            result.push_back(record_of(segment));
        }
    }
    return result;
}

// Evaluates one formula field of a segment into `field` when the field takes part.
void evaluate_field(std::span<const q::Word> formula, q::FormulaContext context, q::FormulaMode mode, float& field) {
    if (!formula_takes_part(formula)) {
        return;
    }
    q::FormulaResult result = q::evaluate_formula(formula_text(formula), context, mode);
    // The field is single precision: a result that does not round to a float would be stored as infinite.
    if (result.status == 0 && !result.values.empty() && !is_finite_float(result.values.front())) {
        result.status = q::formula_status::not_finite;
        result.message = "the result does not fit the field";
    }
    if (result.status > 0) {
        q::report_message(q::make_message(result.status, "GAXVAR_RENEW", result.message, q::MessageKind::error));
        return;
    }
    if (!result.values.empty()) {
        field = static_cast<float>(result.values.front());
    }
}

void evaluate_formulas(int axis, std::vector<AxisVariable>& segments) {
    for (AxisVariable& segment : segments) {
        const q::FormulaContext context{axis,
                                        static_cast<std::size_t>(std::max(segment.type / type::element_divisor, 0))};
        evaluate_field(segment.start_formula, context, q::FormulaMode::all_elements, segment.start);
        evaluate_field(segment.value_formula, context, q::FormulaMode::one_element, segment.coefficients[0]);
        evaluate_field(segment.slope_formula, context, q::FormulaMode::one_element, segment.coefficients[1]);
    }
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const AxisVariable& previous = segments[i - 1];
        const AxisVariable& segment = segments[i];
        if (same_name(previous, segment) && previous.start > segment.start) {
            q::Message message =
                q::make_message(decreasing_stations_message, "GAX_VAR_RENEW",
                                q::label_text(axis) + " / " + q::unpack_text(segment.name, q::record_name_characters));
            message.reals = {previous.start, segment.start};
            q::report_message(message);
        }
    }
}

void report_unfitted(std::string_view text) {
    q::report_message(q::make_message(q::formula_status::not_finite, "GAXVAR_RENEW", text, q::MessageKind::error));
}

// A run with a spline point: a cubic spline through its points, clamped where a slope is prescribed. A run
// the spline cannot be set up for (a point that is no number, a station lying back, or coefficients beyond
// single precision) is reported and keeps its records as stored.
void interpolate_spline_run(std::span<AxisVariable> run) {
    std::vector<int> flags(run.size(), spline_flag::spline_point);
    if (run.front().type & type::start_slope_given) {
        flags.front() = spline_flag::prescribed_slope;
    }
    if (run.back().type & type::end_slope_given) {
        flags.back() = spline_flag::prescribed_slope;
    }
    std::vector<SplinePoint> table;
    for (const AxisVariable& segment : run) {
        const float* a = segment.coefficients;
        table.push_back({segment.start, a[0], a[1], a[2], a[3]});
    }
    int count = static_cast<int>(table.size());
    if (CSPLI(3, flags, table, count) != 0) {
        report_unfitted("the spline of the variable cannot be set up");
        return;
    }
    for (std::size_t i = 0; i < run.size(); ++i) {
        run[i].start = table[i].station;
        run[i].coefficients[0] = table[i].value;
        run[i].coefficients[1] = table[i].b;
        run[i].coefficients[2] = table[i].c;
        run[i].coefficients[3] = table[i].d;
    }
}

// The cubic of one segment from its own point to the next one's, meeting the slopes that are prescribed.
std::array<float, 4> fitted_segment(const AxisVariable& segment, const AxisVariable& next) {
    std::array<float, 4> a;
    std::copy(std::begin(segment.coefficients), std::end(segment.coefficients), a.begin());
    const float d = next.start - segment.start;
    const float rise = next.coefficients[0] - a[0];
    const float next_slope = next.coefficients[1];
    const bool end_given = (next.type & type::end_slope_given) != 0;
    const bool start_given = (segment.type & type::start_slope_given) != 0;
    if (kind_of(segment) >= type::first_formula_kind || d == 0) {
        a[1] = a[2] = a[3] = 0;
    } else if (kind_of(segment) == 0 && kind_of(next) == 0) {
        a[1] = rise / d;
        a[2] = a[3] = 0;
    } else if (end_given && start_given) {
        const float mean_excess = rise / d - a[1];
        const float slope_change = next_slope - a[1];
        a[2] = (3 * mean_excess - slope_change) / d;
        a[3] = (slope_change - 2 * mean_excess) / (d * d);
    } else if (end_given) {
        a[1] = 2 * rise / d - next_slope;
        a[2] = (next_slope * d - rise) / (d * d);
        a[3] = 0;
    } else if (start_given) {
        a[2] = (rise - a[1] * d) / (d * d);
        a[3] = 0;
    } else {
        a[1] = rise / d;
        a[2] = a[3] = 0;
    }
    return a;
}

// Fits the segment to the next one. A fit that is not finite (a value, start or slope of the next point that
// is no number, or a rise beyond single precision) is reported and leaves the segment as it was stored.
void fit_segment(AxisVariable& segment, const AxisVariable& next) {
    const std::array<float, 4> fitted = fitted_segment(segment, next);
    if (!all_finite(fitted)) {
        report_unfitted("the coefficients of the segment are not finite");
        return;
    }
    std::copy(fitted.begin(), fitted.end(), segment.coefficients);
}

void derive_coefficients(std::vector<AxisVariable>& segments) {
    std::size_t first = 0;
    while (first < segments.size()) {
        std::size_t end = first + 1;
        while (end < segments.size() && same_name(segments[first], segments[end])) {
            ++end;
        }
        const std::span run(segments.begin() + static_cast<long>(first), end - first);
        if (run.size() == 1) {
            float* a = run.front().coefficients;
            a[1] = a[2] = a[3] = 0;
        } else if (std::any_of(run.begin(), run.end(),
                               [](const AxisVariable& s) { return kind_of(s) == type::spline_point; })) {
            interpolate_spline_run(run);
        } else {
            for (std::size_t i = 0; i + 1 < run.size(); ++i) {
                fit_segment(run[i], run[i + 1]);
            }
        }
        first = end;
    }
}

// Sets "S_XI" from the placement records of the key and answers the number of its variable records.
int count_variables_and_set_sections(int axis, const std::vector<q::Record>& key_records) {
    SectionStations sections(axis, false);
    int count = 0;
    for (const q::Record& record : key_records) {
        count += is_variable(record) ? 1 : 0;
        // The older 6-word inclination records mark no sections.
        const auto placement = placement_of(record);
        if (placement && record.size() != sizeof(records::OlderInclination) / sizeof(q::Word)) {
            sections.offer(placement->station, placement->marks_section);
        }
    }
    return count;
}

// Whether a renewal reads and rewrites the record: a variable record cut before its value or within a formula
// would be renewed from words made up as zeros, and is left as it is stored.
bool renewed(const q::Record& record) {
    return is_variable(record) && records::holds_axis_variable_value(record) &&
           records::holds_axis_variable_formulas_whole(record);
}

// Writes the renewed segments over the records renewed, in order.
void put_back(const std::vector<AxisVariable>& segments, std::vector<q::Record>& key_records) {
    auto next_segment = segments.begin();
    for (q::Record& record : key_records) {
        if (renewed(record)) {
            const q::Record renewed = record_of(*next_segment++);
            // A longer stored record keeps its words past the layout.
            if (record.size() < renewed.size()) {
                record.resize(renewed.size(), 0);
            }
            std::copy(renewed.begin(), renewed.end(), record.begin());
        }
    }
}

}  // namespace

int GAXVAR_SAVE(int database, int axis, std::span<const AxisVariable> segments) {
    if (axis < lowest_axis_number) {
        report_error(small_axis_number_error, "GAXVAR_SAVE", {axis});
    }
    for (std::size_t i = 1; i < segments.size(); ++i) {
        if (!same_name(segments[i], segments.front())) {
            return static_cast<int>(i) + 1;
        }
    }
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!holds_finite_numbers(segments[i])) {
            q::Message message =
                q::make_message(q::formula_status::not_finite, "GAXVAR_SAVE",
                                "the segment holds a number that is not finite", q::MessageKind::error);
            message.integers = {static_cast<std::int32_t>(i) + 1};
            q::report_message(message);
            return axis_variable_saved::not_finite;
        }
    }
    const int index = resolved_index(database);
    q::Database* target = database_at(index);
    const q::Key key = axis_key(axis);
    if (index <= q::Databases::work_index) {
        if (target) {
            try {
                q::Database::Savepoint appended(*target);
                for (const AxisVariable& segment : segments) {
                    target->append(key, record_of(segment));
                }
                appended.keep();
            } catch (const q::StorageError&) {
                return axis_variable_saved::not_readable;
            }
            release_rewritten_line(index, key.high, key.low);
        }
        return std::max(static_cast<int>(segments.size()), 1) + 1;
    }
    if (!target || segments.empty()) {
        return target ? 0 : axis_variable_saved::not_readable;
    }
    try {
        if (!target->contains(key)) {
            return axis_variable_saved::not_readable;
        }
        const std::vector<q::Record> saved = with_variable_replaced(target->records(key), segments);
        // The work database's copy goes first: a save is not answered as failed once it is written.
        q::databases().work().erase(key);
        release_rewritten_line(q::Databases::work_index, key.high, key.low);
        target->replace(key, saved);
    } catch (const q::StorageError&) {
        return axis_variable_saved::not_readable;
    }
    release_rewritten_line(index, key.high, key.low);
    return 0;
}

int GAXVAR_RENEW(int database, int axis) {
    const int index = resolved_index(database);
    q::Database* source = database_at(index);
    const q::Key key = axis_key(axis);
    std::vector<q::Record> key_records;
    try {
        if (!source || !source->contains(key)) {
            return unreadable_key;
        }
        key_records = source->records(key);
    } catch (const q::StorageError&) {
        return unreadable_key;
    }
    const int count = count_variables_and_set_sections(axis, key_records);
    if (count == 0) {
        return 0;
    }
    std::vector<AxisVariable> segments;
    try {
        segments.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        report_error(allocation_error, "GAXVAR_RENEW", {count});
        return count;
    }
    for (const q::Record& record : key_records) {
        if (renewed(record)) {
            segments.push_back(layout_of<AxisVariable>(record));
        }
    }
    evaluate_formulas(axis, segments);
    derive_coefficients(segments);

    put_back(segments, key_records);
    try {
        source->begin_update(key);
        source->replace(key, key_records);
        source->end_update(key);
    } catch (const q::StorageError&) {
        source->end_update(key);
        return unreadable_key;
    }
    release_rewritten_line(index, key.high, key.low);
    return count;
}

}  // namespace qvx::geo
