/*
 * Evaluates an axis variable at a station from the segments first to last, both included, of a
 * caller's table. The last segment reached gives the value, by its cubic or by a formula that can
 * read the station from the shared variable S_ACT. Rejected input and failed evaluations return
 * status 128 with value 0.
 */
#include "qvx/geo/numeric/axis_variable_table.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "qvx/q/formula.h"
#include "qvx/q/variables.h"

namespace qvx::geo {
namespace {

constexpr int failed = 128;
constexpr int last_cubic_kind = 4;
constexpr int kind_mask = 15;
constexpr int element_divisor = 32;

}  // namespace

AxisVariableValue QDB_GEOX_EVAL_VAR(const std::span<const AxisVariableSegment>* table, int first, int last,
                                    double station) {
    if (!table || first < 0 || last < first || static_cast<std::size_t>(last) >= table->size() ||
        !std::isfinite(station)) {
        return {failed, 0};
    }
    const auto& segments = *table;
    // A damaged start has no place among the others: no segment can be told to be the one reached.
    const auto run = segments.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
    if (!std::ranges::all_of(run, [](const AxisVariableSegment& segment) { return std::isfinite(segment.start); })) {
        return {failed, 0};
    }
    auto segment_at = [&](int index) -> const AxisVariableSegment& {
        return segments[static_cast<std::size_t>(index)];
    };
    int index = first;
    // A station before the first segment is held at its start, where a cubic gives a[0].
    const double x = std::max(station, segment_at(index).start);
    // The scan stops at the first start beyond x, so starts must ascend; with starts 0, 100, 100
    // and x = 100, the third segment is taken.
    while (index < last && !(segment_at(index + 1).start > x)) {
        ++index;
    }
    const AxisVariableSegment& segment = segment_at(index);
    if ((segment.type & kind_mask) <= last_cubic_kind) {
        const double d = std::max(0.0, x - segment.start);
        const double* a = segment.coefficients;
        const double value = a[0] + d * (a[1] + d * (a[2] + d * a[3]));
        if (!std::isfinite(value)) {
            return {failed, 0};
        }
        return {0, value};
    }
    const double values[] = {x};
    // Must precede the evaluation; it holds the clamped station and stays set afterwards.
    q::variables().set(q::variable_name(0, 0, "S_ACT"), values);
    // Type 69 has kind 69 & 15 = 5, a formula, and element 69 / 32 = 2.
    const std::size_t element = static_cast<std::size_t>(std::max(segment.type / element_divisor, 0));
    const q::FormulaResult result =
        q::evaluate_formula(segment.value_formula.substr(0, 40), {0, element}, q::FormulaMode::one_element);
    if (result.status > 0 || result.values.empty()) {
        return {failed, 0};
    }
    return {0, result.values.front()};
}

}  // namespace qvx::geo
