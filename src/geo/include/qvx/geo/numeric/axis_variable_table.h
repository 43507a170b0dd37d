#pragma once

// The evaluation of an axis variable held in memory as a list of segments.

#include <span>
#include <string>

namespace qvx::geo {

/// One segment of an axis variable in memory: from `start` on a cubic in the distance from there, or a
/// formula of the station.
struct AxisVariableSegment {
    int type = 0;  ///< bits 0-3 the kind (0 to 4 a cubic, else a formula); / 32 the element index
    double start = 0;
    double coefficients[4] = {};
    std::string value_formula;  ///< 40 characters, blank-padded
};

/// A value of an axis variable, or why there is none.
struct AxisVariableValue {
    int status = 0;  ///< 0, or 128 when there is none (the value is then 0): see `QDB_GEOX_EVAL_VAR`
    double value = 0;
};

/// The value at `station` of the variable held by segments `first` to `last` (from 0, ascending start
/// stations) of `table`; null means the table does not exist. The segment used is the last that starts at
/// or before the station; a station before the first segment uses the first at its start. A formula
/// segment is evaluated with the variable "S_ACT" of owner 0 and axis 0 set to the station, in the
/// formula context of axis 0 and the segment's element. Answers 128 and 0 for a missing table or segments, a
/// station or a start of the segments that is not finite, a cubic whose value is not finite, or a formula that
/// fails.
AxisVariableValue QDB_GEOX_EVAL_VAR(const std::span<const AxisVariableSegment>* table, int first, int last,
                                    double station);

}  // namespace qvx::geo
