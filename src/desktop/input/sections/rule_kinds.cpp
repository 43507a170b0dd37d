// The rule of one entry: where its point goes when the points it refers to have moved.

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "qvx/h/sections/reference_table.h"
#include "qvx/h/sections/rule_evaluation.h"
#include "qvx/q/formula.h"
#include "qvx/q/messages.h"
#include "qvx/q/printer.h"
#include "qvx/q/text.h"
#include "rule_support.h"

namespace qvx::h::sections {
namespace rules {

// Expressions count from 1 while the array starts at 0, so `expression` must be 1 to 3. A failure
// is reported here, so a caller only has to pass the status on.
ExpressionValue evaluate_expression(const ReferenceState& state, const ReferenceEntry& entry, int expression) {
    const auto& text = entry.expressions[static_cast<std::size_t>(expression - 1)];
    const q::FormulaContext context{state.variable_set_key[0], 0, 0};
    q::FormulaResult result =
        q::evaluate_formula(std::string_view(text.data(), text.size()), context, q::FormulaMode::one_element,
                            q::variables(), state.variable_set_key[2]);
    // The geometry holds reals: a value that is finite only in double precision is no value here.
    if (result.status == q::formula_status::ok && !result.values.empty() &&
        !std::isfinite(static_cast<float>(result.values.front()))) {
        result.status = q::formula_status::not_finite;
        result.message = "the result is beyond the range of a real";
    }
    if (result.status != q::formula_status::ok || result.values.empty()) {
        // A formula can end with status ok and still give no values; that case gets the status
        // `empty`, so the returned status is not ok whenever there is no value to use.
        const int status = result.status != q::formula_status::ok ? result.status : q::formula_status::empty;
        return {report_failure(entry, status, result.message, expression), 0};
    }
    return {0, static_cast<float>(result.values.front())};
}

// Hands `status` back unchanged so that a caller can report and return in one statement.
int report_failure(const ReferenceEntry& entry, int status, const std::string& text, int expression) {
    q::Message message = q::make_message(status, "OND_REF_INTR", text, q::MessageKind::error);
    message.integers = {entry.number, expression};
    q::report_message(message);
    return status;
}

std::string entry_label(const ReferenceEntry& entry) {
    std::string label(10, ' ');
    OND_REF_TIDX(entry.type, q::word_text(entry.name), label);
    return label;
}

// Meant for a blend that has already failed: it gives a reason in every case. The start section is
// checked before the end, then the factor; if all three are finite, overflow is the reason left.
std::string blend_fault(float start, float end, float factor, const std::string& what) {
    const char* const section = !std::isfinite(start) ? "start" : !std::isfinite(end) ? "end" : nullptr;
    if (section) {
        return "the " + std::string(section) + " section's " + what + " is not a finite number";
    }
    return std::isfinite(factor) ? "the interpolation factor gives values beyond the range of a real"
                                 : "the interpolation factor is not a finite number";
}

}  // namespace rules

namespace {

using rules::Point2;

// A quarter turn that keeps the length: (1, 0) becomes (0, 1). It fixes the side on which `across`
// counts as positive.
Point2 perpendicular(Point2 u) {
    return {-u.z, u.y};
}

/// A referenced point: its base or current point, negated for a mirrored reference, 0 for none.
Point2 referenced(const ReferenceState& state, int reference, bool base) {
    if (reference == 0) {
        return {};
    }
    // The sign carries only the mirroring: reference -3 reads entry 3 and negates both
    // coordinates.
    const ReferenceEntry& entry = state.entry(std::abs(reference));
    const EntryGeometry& geometry = base ? entry.base : entry.current;
    const Point2 point{geometry.y, geometry.z};
    return reference < 0 ? -1.0f * point : point;
}

/// The rule line's direction: from the angle, from the second point as a vector, along y, or from the first
/// point to the second.
Point2 direction(int rule_code, int kind, int second, float angle, Point2 first_point, Point2 second_point) {
    // The angle bit wins over the second-point bit. Only the angle and the y axis give unit
    // vectors here, so callers normalise the result.
    if ((rule_code & rule_bit::direction_from_angle) != 0) {
        return {std::cos(angle), std::sin(angle)};
    }
    if ((rule_code & rule_bit::direction_from_second) != 0) {
        return second_point;
    }
    if (kind == 0 || second <= 0) {
        return {1, 0};
    }
    return second_point - first_point;
}

// Returns the length before scaling: (3, 4) becomes (0.6, 0.8) and gives 5. A zero vector stays
// zero and gives 0, which callers must check before dividing by the length.
float normalise(Point2& u) {
    const float size = std::hypot(u.y, u.z);
    if (size > 0) {
        u = (1.0f / size) * u;
    }
    return size;
}

constexpr float flat_direction = 1e-6f;

void trace_rule(const ReferenceState& state, const ReferenceEntry& entry, int index, int r1, int r2, int rule_code) {
    if (!state.tracing()) {
        return;
    }
    q::LinePrinter& printer = q::line_printer();
    printer.text(" INTT ");
    printer.integer(entry.type, 6);
    printer.text(" ");
    printer.text(q::word_text(entry.name), 4);
    for (const int value : {index, r1, r2, rule_code}) {
        printer.integer(value, 6);
    }
    for (const float value : {entry.current.y, entry.current.z, entry.base.y, entry.base.z}) {
        printer.real(value, 12.4);
    }
    printer.end();
}

}  // namespace

// Measures the entry's base point along and across the base rule line, then sets it out again from
// the current line. `status` is written only on failure, so the caller must initialise it. Results
// of expressions stored before a failure stay in the entry.
void OND_REF_INTT(ReferenceState& state, int rule_code, int index, const std::array<int, 3>& resolved, int& status) {
    ReferenceEntry& entry = state.entry(index);
    int code = rule_code;
    int kind = code & rule_bit::kind_mask;
    const auto [r1, r2, r3] = resolved;
    const Point2 a0 = referenced(state, r1, true);
    const Point2 b0 = referenced(state, r2, true);
    const Point2 a1 = referenced(state, r1, false);
    const Point2 b1 = referenced(state, r2, false);
    // The target for kinds 5 to 7: the third point, or the entry's own current point if there is
    // none. Expressions 1 and 2 may replace its coordinates below.
    Point2 c1 = r3 != 0 ? referenced(state, r3, false) : Point2{entry.current.y, entry.current.z};

    float along = 0;
    float across = 0;
    float base_length = 0;
    if (r1 != 0) {
        // For kind 0 with two references, y is measured from the first point and z from the
        // second, matching how the point is rebuilt when the code is 0.
        const Point2 offset{entry.base.y - a0.y, entry.base.z - (kind == 0 && r2 != 0 ? b0.z : a0.z)};
        Point2 u0 = direction(code, kind, r2, entry.base.angle, a0, b0);
        base_length = normalise(u0);
        along = dot(offset, u0);
        const Point2 rest = offset - along * u0;
        // This is the dot product of `rest` with `perpendicular(u0)`. With offset (5, 0) and u0
        // (0.6, 0.8), `along` is 3, `rest` is (3.2, -2.4) and `across` is -4.
        across = rest.z * u0.y - rest.y * u0.z;
    }
    const int flags = entry.expression_flags;
    const auto evaluate = [&](int expression, float& value) {
        const rules::ExpressionValue result = rules::evaluate_expression(state, entry, expression);
        if (result.status != 0) {
            status = result.status;
            return false;
        }
        value = result.value;
        return true;
    };
    float value = 0;
    // Expression 3 comes before the other two because it can set the angle from which the current
    // direction is built. The base direction is already taken and keeps the original code.
    if ((flags & expression_bit::present(3)) != 0) {
        if (!evaluate(3, value)) {
            return;
        }
        if ((flags & expression_bit::gives_value(3)) == 0) {
            code |= rule_bit::direction_from_angle;
            entry.current.angle = value;
        } else {
            entry.current.values[2] = value;
        }
    }
    Point2 u1 = direction(code, kind, r2, entry.current.angle, a1, b1);
    const float current_length = normalise(u1);
    if ((flags & expression_bit::present(1)) != 0) {
        if (!evaluate(1, value)) {
            return;
        }
        if ((flags & expression_bit::gives_value(1)) == 0) {
            entry.current.y = value;
            entry.variable_y[2] = value;
            // Holds only when bits 1 and 4 are both set, as in codes 5 and 7, where the target's y
            // matters.
            if ((code & 5) == 5) {
                c1.y = value;
            }
            // Drops the lowest bit of the kind: 3 becomes 2, so `across` is no longer scaled, and
            // 1 becomes 0. `code` itself stays unchanged.
            if (kind < 4) {
                kind -= code & 1;
            }
        } else {
            entry.current.values[0] = value;
        }
    }
    if ((flags & expression_bit::present(2)) != 0) {
        if (!evaluate(2, value)) {
            return;
        }
        if ((flags & expression_bit::gives_value(2)) == 0) {
            entry.variable_z[2] = value;
            // Without a first reference the placing step below is skipped, so the value has to be
            // stored as the final z here.
            if (r1 == 0 || kind == 6 || kind == 7) {
                entry.current.z = value;
            }
            if (kind == 6 || kind == 7) {
                c1.z = value;
            }
            // Drops the bit that asks for scaling `along`: 3 becomes 1 and 2 becomes 0.
            if (kind < 4) {
                kind -= kind & 2;
            }
        } else {
            entry.current.values[1] = value;
        }
    }
    if (r1 != 0) {
        const auto placed = [&] { return a1 + along * u1 + across * perpendicular(u1); };
        Point2 point{entry.current.y, entry.current.z};
        if (code == 0) {
            // With two references, y follows the first point and z the second. From base points
            // (1, 0) and (0, 2), an entry at (4, 5) has `along` 3 and `across` 3; if they move to
            // y 2 and z 4, it lands at (5, 7).
            point = r2 != 0 ? Point2{a1.y + along, b1.z + across} : placed();
        } else if (kind == 7 && r3 == 0) {
            point = {a1.y, b1.z};
        } else if (r2 != 0 || (entry.rule_code & rule_bit::direction_from_angle) != 0) {
            // A base length of 0 must take this branch, since the other one divides by it. Kind 4,
            // and lower kinds with no base length, keep both distances unscaled.
            if (kind > 3 || base_length <= 0) {
                if (kind == 5) {
                    // Slides along the line until y meets the target: from (2, 1) in direction
                    // (0.6, 0.8) to y 5, `along` is 5 and the point is (5, 5). If the direction
                    // hardly changes y, the division is skipped and the base distance stays.
                    if (std::abs(u1.y) > flat_direction) {
                        along = (c1.y - a1.y) / u1.y;
                    }
                    across = 0;
                } else if (kind == 6) {
                    if (std::abs(u1.z) > flat_direction) {
                        along = (c1.z - a1.z) / u1.z;
                    }
                    across = 0;
                } else if (kind == 7) {
                    // Projects the target onto the line; this needs `u1` at unit length.
                    along = dot(c1 - a1, u1);
                    across = 0;
                }
            } else {
                if (kind >= 2) {
                    // Keeps the point's share of the line's length: 1 along a line of 2 becomes
                    // 1.5 when the line grows to 3.
                    along *= current_length / base_length;
                }
                if (kind == 3) {
                    across *= current_length / base_length;
                }
            }
            point = placed();
        } else if (kind < 4) {
            // With no second reference and no angle in the entry's own rule code, the point just
            // shifts with the first one, without turning.
            point = {a1.y + along, a1.z + across};
        } else if (kind == 4) {
            point = placed();
        } else if (kind == 5) {
            point.y = a1.y;
        } else if (kind == 6) {
            point.z = a1.z;
        }
        // The geometry holds reals: a rule that carries its point beyond them leaves the point where it was.
        if (!std::isfinite(point.y) || !std::isfinite(point.z)) {
            status = rules::report_failure(entry, q::formula_status::not_finite,
                                           "the rule places the point beyond the range of a real", 0);
            return;
        }
        // Both coordinates are stored only after both have passed the check, so a failing rule
        // never moves the point halfway.
        entry.current.y = point.y;
        entry.current.z = point.z;
    }
    // Reached only on success. It shows the working code, including an angle bit added by
    // expression 3.
    trace_rule(state, entry, index, r1, r2, code);
}

}  // namespace qvx::h::sections
