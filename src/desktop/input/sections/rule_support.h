#pragma once

// What the rule evaluation's files share: plane points of entries, expressions and labels.

#include <optional>
#include <string>

#include "qvx/h/sections/reference_state.h"

namespace qvx::h::sections::rules {

struct Point2 {
    float y = 0;
    float z = 0;
};

inline Point2 operator+(Point2 a, Point2 b) {
    return {a.y + b.y, a.z + b.z};
}
inline Point2 operator-(Point2 a, Point2 b) {
    return {a.y - b.y, a.z - b.z};
}
inline Point2 operator*(float factor, Point2 a) {
    return {factor * a.y, factor * a.z};
}
inline float dot(Point2 a, Point2 b) {
    return a.y * b.y + a.z * b.z;
}

/// The value of expression `expression` (1 to 3) of `entry` over the variables of the state's variable-set
/// key, or the formula status (above 0) after reporting the failure.
struct ExpressionValue {
    int status = 0;
    float value = 0;
};
ExpressionValue evaluate_expression(const ReferenceState& state, const ReferenceEntry& entry, int expression);

/// Reports the failure `status` of `entry` with `text` at "OND_REF_INTR"; `expression` is the number of the
/// expression that failed, 0 for the rule itself. Answers `status`.
int report_failure(const ReferenceEntry& entry, int status, const std::string& text, int expression);

/// The 10-character label of an entry: the keyword of its type and its name.
std::string entry_label(const ReferenceEntry& entry);

/// Why a blend by `factor` of `start` and `end`, the start and end sections' `what` ("coordinate y of QSP 2"),
/// is no finite real: the value that is not a finite number, or the factor.
std::string blend_fault(float start, float end, float factor, const std::string& what);

}  // namespace qvx::h::sections::rules
