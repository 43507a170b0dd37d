// The eccentricities of secondary axes.

#include "qvx/geo/storage/secondary_axis_offsets.h"

#include <limits>

#include "qvx/q/text.h"

namespace qvx::geo {

namespace {

/// The offset held by the variable at positions `first` to `last` (from 1), or `own` when there is none; not a
/// number where the variable has no value at the station.
double offset_at(std::span<const AxisVariableSegment> table, double own, int first, int last, double station) {
    if (first <= 0 || table.empty()) {
        return own;
    }
    const AxisVariableValue offset = QDB_GEOX_EVAL_VAR(&table, first - 1, last - 1, station);
    return offset.status == 0 ? offset.value : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

std::vector<AxisVariableSegment> axis_variable_table(std::span<const AxisVariableEntry> variables) {
    std::vector<AxisVariableSegment> table;
    table.reserve(variables.size());
    for (const AxisVariableEntry& entry : variables) {
        table.push_back({entry.vkind,
                         entry.vs0,
                         {entry.coef[0], entry.coef[1], entry.coef[2], entry.coef[3]},
                         q::unpack_text(entry.formula, 4 * entry.formula.size())});
    }
    return table;
}

Vec2 secondary_axis_offsets(const SecondaryAxis& axis, std::span<const AxisVariableSegment> table, double station) {
    return {offset_at(table, axis.dy, axis.var1_first, axis.var1_last, station),
            offset_at(table, axis.dz, axis.var2_first, axis.var2_last, station)};
}

Vec3 secondary_axis_point(const SecondaryAxis& axis, std::span<const AxisVariableSegment> table, const Vec3& point,
                          const Frame& frame, double station) {
    const Vec2 offsets = secondary_axis_offsets(axis, table, station);
    if (offsets.x == 0 && offsets.y == 0) {
        return point;
    }
    return point + offsets.x * frame.column(1) + offsets.y * frame.column(2);
}

}  // namespace qvx::geo
