// Applying the reference rules of the loaded section: blended towards a second section or placed along an
// axis.

#include "qvx/h/sections/rule_evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/axis_variables.h"
#include "qvx/h/sections/reference_loading.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/formula.h"
#include "qvx/q/messages.h"
#include "qvx/q/printer.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/text.h"
#include "rule_support.h"

namespace qvx::h::sections {
namespace {

using geo::Vec3f;

// Moves the entries of a loaded section to their place and then works out their rules.
// OND_REF_INTR first sets up the axis variables and turns reference numbers into table indices.
// With axis number 0 it blends the start section towards the end section, with the station as
// factor; with a usable axis it places the entries at that station, if asked on an inclined cut.
// Passes in dependency order follow, so the rules see moved coordinates. Evaluation holds what
// belongs to one call, while the secant factor, evaluation level and variable keys stay in the
// shared state.
constexpr int first_variable_set = 1000000;
// An axis number from first_variable_set up to this one, ends included, gets no axis of its own:
// the entries are neither blended nor placed, and just the dependency passes run.
constexpr int last_variable_set = 536870912;
constexpr int normal_variables = -1;
constexpr int temporary_variables = -901;
// Used when the variables are moved to another station within one call, and to bring them back to
// the main one.
constexpr int cached_variables = -900;
// Axis codes up to this let the placement go on. OND_REF_APPLY turns results from 1 to this into
// 0.
constexpr int largest_warning = 127;
constexpr int pass_limit = 100;
constexpr int repetition_limit = 16;
// In the stepwise cut, passes 2 to 14 may settle, pass 15 goes round once more with the last
// projection, and pass 16 counts as failed.
constexpr int final_cut_pass = 15;
constexpr float settled = 0.001f;
constexpr float no_curvature_effect = 0.1f;
// A discriminant between this and 0 is put down to rounding and used as 0.
constexpr float negative_discriminant = -1e-6f;
constexpr float parallel_cut = 1e-10f;

/// Closes the message bracket and deletes a temporary variable set on every exit.
class EvaluationScope {
  public:
    EvaluationScope() { q::open_message_bracket(); }
    ~EvaluationScope() {
        // 0 means that no temporary set was made, so there is nothing to delete.
        if (temporary_set_ >= 1) {
            q::delete_temporary_variable_set(temporary_set_);
        }
        q::close_message_bracket();
    }
    // A copy would close the bracket and delete the set a second time.
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

    void delete_on_exit(int set) { temporary_set_ = set; }

  private:
    int temporary_set_ = 0;
};

/// The main axis at one station.
struct AxisAt {
    int result = 0;
    Vec3f point;
    float curvature = 0;
    geo::Framef frenet;
    geo::Framef frame;
};

AxisAt evaluate_axis(std::span<const int> descriptor, float station) {
    geo::AxisRequest request;
    request.curvature = true;
    request.frenet = true;
    request.frame = true;
    geo::AxisPointf evaluated;
    AxisAt at;
    // The code is merely handed on in `result`; for the main axis, place_along_axis tests it
    // before it uses the point and the frames.
    at.result = geo::QDB_GEO_GAXISX1(descriptor, geo::Options(1), station, request, evaluated);
    at.point = evaluated.point;
    at.curvature = evaluated.curvature;
    at.frenet = evaluated.frenet;
    at.frame = evaluated.frame;
    return at;
}

float foot_station(std::span<const int> descriptor, const Vec3f& point, float station) {
    // The station goes in as the starting value and comes back as that of the foot. It is the
    // function's own copy, so the caller's station stays as it was.
    geo::QDB_GEO_GAXLOT1(descriptor, geo::Options(1), point, station);
    return station;
}

/// What one evaluation works with.
struct Evaluation {
    ReferenceState& state;
    bool messages = true;
    int variable_mode = normal_variables;
    int axis_id = 0;
    std::array<int, 4> axis_key{};
    // Empty is not the same as 0: a given angle of 0 still sets evaluation level 1.
    std::optional<float> angle{};
    // Counts from 1. The cut has no component along this coordinate, and distances to it are
    // measured in the plane of the other two.
    int direction_code = 3;
    float cosine = 1;
    float sine_squared = 0;
    int result = 0;
    AxisAt main{};
    // Direction of the cut through the axis point, of length 1 unless it vanishes.
    // place_along_axis must set it before the variable references are placed.
    Vec3f cut{};
    // Signed distance from the axis to its centre of curvature, taken along the section's y; 0 is
    // used for a straight axis.
    float eccentricity = 0;
};

void trace_values(const ReferenceState& state, std::string_view title, std::initializer_list<double> reals,
                  std::initializer_list<long long> integers = {}) {
    if (!state.tracing()) {
        return;
    }
    q::LinePrinter& printer = q::line_printer();
    printer.text(title);
    for (const long long value : integers) {
        printer.integer(value, 10);
    }
    for (const double value : reals) {
        printer.real(value, 14.5);
    }
    printer.end();
}

void resolve_references(Evaluation& run) {
    ReferenceState& state = run.state;
    for (int index = 1; index <= state.entry_count; ++index) {
        ReferenceEntry& entry = state.entry(index);
        // Entries start as fixed and become pending below if they have an expression, a rule or a
        // resolved reference. The dependency passes leave fixed ones alone, and nothing waits for
        // them.
        entry.status = entry_status::fixed;
        entry.resolved = {};
        for (int reference = 1; reference <= 3; ++reference) {
            const auto slot = static_cast<std::size_t>(reference - 1);
            // Such a reference names an axis and not an entry, so it is not looked up. Without an
            // axis of this call, the number is removed together with its bit.
            if ((entry.rule_code & rule_bit::axis_variable(reference)) != 0) {
                if (run.axis_id == 0) {
                    entry.reference_numbers[slot] = 0;
                    entry.rule_code &= ~rule_bit::axis_variable(reference);
                }
            } else if (entry.reference_numbers[slot] != 0) {
                const int found = OND_REF_GET(state, 0, entry.reference_numbers[slot], entry.reference_sub[slot]);
                if (found == 0) {
                    // A rule whose reference is missing is dropped for good.
                    entry.rule_code = 0;
                    // References found before the missing one go too, so the entry waits for none
                    // of them. It still becomes pending if it has expressions.
                    entry.resolved = {};
                    break;
                }
                entry.resolved[slot] = found;
            }
        }
        const bool has_rule = entry.rule_code != 0 || std::any_of(entry.resolved.begin(), entry.resolved.end(),
                                                                  [](int value) { return value != 0; });
        if (entry.expression_flags > 0 || has_rule) {
            entry.status = entry_status::pending;
        }
    }
}

void report_reversal(const Evaluation& run, const ReferenceEntry& entry) {
    const ReferenceState& state = run.state;
    const int values[] = {state.target_section, state.start_section, state.end_section};
    q::report_numbered_message(10497, "OND_REF_INTR", values, rules::entry_label(entry));
}

float mix(float base, float end, float factor) {
    // For finite values the weighted sum gives exactly `base` at factor 0 and exactly `end` at
    // factor 1. Factors outside that range extrapolate: 2 and 4 with 1.5 give 5.
    return base * (1 - factor) + end * factor;
}

/// Why a blend by `factor` of `base` and `end`, the start and end sections' `what` of `entry`, is no finite real;
/// none where it is one.
std::optional<std::string> blend_fault(const std::string& what, const ReferenceEntry& entry, float base, float end,
                                       float factor) {
    if (std::isfinite(mix(base, end, factor))) {
        return std::nullopt;
    }
    return rules::blend_fault(base, end, factor, what + " of " + std::string(q::trim_blanks(rules::entry_label(entry))));
}

/// Why the blend by `factor` does not keep every value of every entry a finite real; none where it does.
std::optional<std::string> blend_fault(const ReferenceState& state, float factor) {
    // The whole table is tested before blend changes it, so a fault found at the last entry leaves
    // the earlier ones unmoved as well.
    for (int index = 1; index <= state.entry_count; ++index) {
        const ReferenceEntry& entry = state.entry(index);
        auto fault = blend_fault("coordinate y", entry, entry.base.y, entry.current.y, factor);
        if (!fault) {
            fault = blend_fault("coordinate z", entry, entry.base.z, entry.current.z, factor);
        }
        for (std::size_t value = 0; !fault && value < entry.current.values.size(); ++value) {
            fault = blend_fault("value " + std::to_string(value + 1), entry, entry.base.values[value],
                                entry.current.values[value], factor);
        }
        if (fault) {
            return fault;
        }
    }
    return std::nullopt;
}

void blend(Evaluation& run, float factor) {
    ReferenceState& state = run.state;
    // The end point of the entry before, as the second section gave it: the blend has moved it already.
    float end_y_before = 0;
    float end_z_before = 0;
    for (int index = 1; index <= state.entry_count; ++index) {
        ReferenceEntry& entry = state.entry(index);
        if (index >= 2) {
            const ReferenceEntry& before = state.entry(index - 1);
            // Holds for two consecutive points of one item, such as sub-numbers 1 and 2 of a
            // plate.
            const bool next_point = before.number == entry.number && before.type == entry.type &&
                                    entry.sub_number > 0 && entry.sub_number == before.sub_number + 1;
            // Scalar product of the same edge in the two sections. It is negative when the edge
            // turns by more than 90 degrees: (1, 0) against (-2, 0) gives -2.
            const float along = (entry.base.y - before.base.y) * (entry.current.y - end_y_before) +
                                (entry.base.z - before.base.z) * (entry.current.z - end_z_before);
            if (next_point && along < 0) {
                if (run.messages) {
                    report_reversal(run, entry);
                } else {
                    // With messages off, this bit is how the caller learns of the reversal.
                    run.result |= rule_result::reversed;
                }
            }
        }
        end_y_before = entry.current.y;
        end_z_before = entry.current.z;
        entry.current.y = mix(entry.base.y, entry.current.y, factor);
        entry.current.z = mix(entry.base.z, entry.current.z, factor);
        for (std::size_t value = 0; value < entry.current.values.size(); ++value) {
            entry.current.values[value] = mix(entry.base.values[value], entry.current.values[value], factor);
        }
    }
}

/// The two coordinates other than the direction code's, in cyclic order.
std::pair<int, int> cut_plane(int direction_code) {
    switch (direction_code) {
        case 1:
            return {1, 2};
        case 2:
            return {2, 0};
        default:
            return {0, 1};
    }
}

void place_variable_references(Evaluation& run, float station) {
    ReferenceState& state = run.state;
    const auto [i, k] = cut_plane(run.direction_code);
    const geo::Framef& frame = run.main.frame;
    for (int index = 1; index <= state.entry_count; ++index) {
        ReferenceEntry& entry = state.entry(index);
        if ((entry.rule_code & rule_bit::axis_variables) == 0) {
            continue;
        }
        for (int reference = 1; reference <= 3; ++reference) {
            const auto slot = static_cast<std::size_t>(reference - 1);
            if (entry.reference_numbers[slot] == 0 || (entry.rule_code & rule_bit::axis_variable(reference)) == 0) {
                continue;
            }
            // The sign of the number plays no part in choosing the axis.
            const int variable_axis = magnitude(entry.reference_numbers[slot]);
            const int descriptor[] = {variable_axis};
            Vec3f origin = run.main.point;
            geo::Framef local = frame;
            float at = station;
            float y = entry.variable_y[slot];
            float z = entry.variable_z[slot];
            int evaluated = 0;
            Vec3f found;
            for (int count = 0;;) {
                geo::LinePointf point;
                evaluated = geo::QDB_GEO_GAXIS1(descriptor, geo::Options(1), at, geo::LineRequest{}, point);
                // A failed evaluation ends the search, and the coordinates last held by the entry
                // stay in use.
                if (evaluated > largest_warning) {
                    break;
                }
                found = point.point;
                // The point found is expressed in the section's own y and z, which are columns 1
                // and 2 of the frame; column 0 is the tangent.
                const Vec3f offset = found - origin;
                y = geo::dot(local.column(1), offset);
                z = geo::dot(local.column(2), offset);
                entry.variable_y[slot] = y;
                entry.variable_z[slot] = z;
                // Without an inclined cut, the point at the same station is the answer. Otherwise
                // the point has to lie on the cut, and its station is searched for step by step.
                if (state.evaluation_level < 2 || !run.angle) {
                    break;
                }
                ++count;
                const Vec3f foot = origin + y * local.column(1);
                const Vec3f away = run.main.point - foot;
                const Vec3f& tangent = frame.column(0);
                // Tangent and cut are parallel in this plane when their cross product vanishes;
                // moving along the tangent then never reaches the cut.
                if (count == repetition_limit ||
                    std::abs(tangent[i] * run.cut[k] - tangent[k] * run.cut[i]) < parallel_cut) {
                    break;
                }
                // As the cut has length 1, this is the signed distance from the foot to the cut
                // line through the main point.
                const float shift = away[i] * run.cut[k] - away[k] * run.cut[i];
                if (std::abs(shift) < settled) {
                    break;
                }
                const Vec3f moved = foot + shift * tangent;
                // The moved point gives a new station, where the main axis supplies the frame for
                // the next round. The rounds end when the shift falls below 0.001 or after 16 of
                // them.
                at = foot_station(run.axis_key, moved, at);
                const AxisAt there = evaluate_axis(run.axis_key, at);
                origin = there.point;
                local = there.frame;
            }
            if (reference == 3) {
                // The third reference sets the entry's own place. Alone, kind 5 takes just y and
                // kind 6 just z; next to a resolved first or second reference both are taken.
                const bool plain = entry.resolved[0] == 0 && entry.resolved[1] == 0;
                const int kind = plain ? entry.rule_code & rule_bit::kind_mask : 0;
                if (kind != 6) {
                    entry.current.y = y;
                }
                if (kind != 5) {
                    entry.current.z = z;
                }
            }
            trace_values(state, " VARREF", {station, found.x, found.y, found.z}, {variable_axis, evaluated});
            const std::string name = "@" + q::word_text(entry.name);
            // Published before the cut and the dependency passes run, so that their expressions
            // can use the coordinates under the entry's name.
            q::publish_point_variable(q::trim_blanks(name), y, z);
            // Listed once, so that each section saved along the axis holds its values once.
            list_variable_name(state, name, variable_name_limit, "OND_REF_INTR");
        }
    }
}

void report_no_cut(Evaluation& run, const ReferenceEntry& entry) {
    if (run.messages) {
        const int values[] = {run.state.target_section};
        q::report_numbered_message(10498, "OND_REF_INTR", values, rules::entry_label(entry));
    }
    // Replaces an earlier warning instead of joining it, and is set with messages off too.
    run.result = rule_result::no_inclined_cut;
}

/// Projects the entry's point into the plane cut at the angle. Answers the code of a failed expression, else 0.
int inclined_cut(Evaluation& run, ReferenceEntry& entry, float station) {
    ReferenceState& state = run.state;
    const int flags = entry.expression_flags;
    Vec3f origin = run.main.point;
    geo::Framef local = run.main.frame;
    float previous = 0;
    float projected = 0;
    for (int pass = 1;; ++pass) {
        // Done anew in every pass, because the axis variables may have moved to another station
        // since the last one. An expression with the gives_value bit is left out here.
        for (const int expression : {1, 2}) {
            if ((flags & expression_bit::present(expression)) != 0 &&
                (flags & expression_bit::gives_value(expression)) == 0) {
                const rules::ExpressionValue value = rules::evaluate_expression(state, entry, expression);
                if (value.status != 0) {
                    return value.status;
                }
                (expression == 1 ? entry.current.y : entry.current.z) = value.value;
            }
        }
        // When no axis holds the third place, it keeps the entry's coordinates before the
        // projection changes y.
        if ((entry.rule_code & rule_bit::axis_variable(3)) == 0) {
            entry.variable_y[2] = entry.current.y;
            entry.variable_z[2] = entry.current.z;
        }
        bool failed = false;
        bool finished = false;
        if (pass == 1) {
            // Length along the cut for a straight axis: at 45 degrees a y of 2 gives about 2.83.
            // Without curvature no further pass is needed.
            projected = state.secant_factor * entry.current.y;
            if (state.evaluation_level < 2 || !run.angle || run.eccentricity == 0) {
                finished = true;
            } else {
                const float e = run.eccentricity;
                // The cut meets the circle of radius |e - y| around the centre of curvature if
                // this is not negative. With e 10 and 45 degrees, a y of 2 gives 64 - 50 = 14,
                // while 4 gives 36 - 50 = -14 and no cut.
                const float discriminant = (e - entry.current.y) * (e - entry.current.y) - run.sine_squared * e * e;
                projected = run.cosine * e - std::sqrt(std::max(discriminant, 0.0f));
                failed = discriminant < negative_discriminant;
            }
        } else if (pass <= 14) {
            // From the second pass on, the point in the local frame is measured along the cut from
            // the main point. A change below 0.001 ends the passes.
            const Vec3f point = origin + entry.current.y * local.column(1);
            const float next = geo::dot(point - run.main.point, run.cut);
            if (std::abs(next - previous) < settled) {
                projected = previous;
                finished = true;
            } else {
                projected = next;
            }
        } else if (pass > final_cut_pass) {
            failed = true;
        }
        if (failed) {
            // Sets the result but does not stop the evaluation: the entry takes the last
            // projection and the following entries are still cut.
            report_no_cut(run, entry);
            break;
        }
        // Level 2 is content with the circle solution of the first pass; level 3 goes on with the
        // real axis.
        if (finished || state.evaluation_level == 2) {
            break;
        }
        previous = projected;
        const Vec3f point = run.main.point + projected * run.cut;
        const float at = foot_station(run.axis_key, point, station);
        const AxisAt there = evaluate_axis(run.axis_key, at);
        origin = there.point;
        local = there.frame;
        // The same point seen from the section at its own foot; the next pass starts from this y.
        entry.current.y = geo::dot(point - origin, local.column(1));
        // Only expressions read the axis variables here, so entries without any spare the
        // evaluation.
        if (flags != 0) {
            geo::GAXVAR_EVAL(cached_variables, run.axis_id, at);
        }
    }
    // Brings the length along the cut back to the section's y: 2.83 at 45 degrees becomes 2 again.
    entry.current.y = projected * run.cosine;
    return 0;
}

/// The placement along the axis. Answers a failure of the main axis or of an expression to return at once,
/// else 0.
int place_along_axis(Evaluation& run, float station, const int* options) {
    ReferenceState& state = run.state;
    run.main = evaluate_axis(run.axis_key, station);
    run.result = run.main.result;
    trace_values(state, " AXIS", {station, run.main.point.x, run.main.point.y, run.main.point.z},
                 {run.axis_key[2], run.main.result, state.entry_count});
    // Beyond the warnings, the point and the frames are not used; the code goes straight back to
    // the caller.
    if (run.main.result > largest_warning) {
        return run.main.result;
    }
    if (options) {
        // Two bits of the options replace the level 0 or 1 that OND_REF_INTR chose from the angle.
        // Levels 2 and 3 turn on the inclined cut.
        state.evaluation_level = (*options >> rule_option::level_shift) & 3;
    }
    const geo::Framef& frame = run.main.frame;
    // The section's y axis leaned against the tangent by the angle: 45 degrees subtracts the whole
    // tangent, and without an angle the y axis itself remains. The component along the direction
    // code is then removed.
    run.cut = frame.column(1) - (run.angle ? std::tan(*run.angle) : 0.0f) * frame.column(0);
    run.cut[run.direction_code - 1] = 0;
    const float cut_length = geo::length(run.cut);
    // A cut of length 0 is left as it is, since it cannot be scaled to 1.
    if (cut_length > 0) {
        run.cut = (1.0f / cut_length) * run.cut;
    }
    run.eccentricity = 0;
    if (run.main.curvature != 0) {
        // The radius is the inverse of the curvature, reduced to its part along the section's y:
        // curvature 0.1 with parallel directions gives 10.
        run.eccentricity = geo::dot(run.main.frenet.column(1), frame.column(1)) / run.main.curvature;
    }
    if (std::abs(run.eccentricity) < no_curvature_effect) {
        run.eccentricity = 0;
    }
    // Needs the cut from above, and has to come before inclined_cut, whose expressions may use the
    // published points.
    place_variable_references(run, station);
    if (state.evaluation_level >= 2) {
        for (int index = 1; index <= state.entry_count; ++index) {
            ReferenceEntry& entry = state.entry(index);
            if (entry.sub_number >= 0) {
                if (const int failed = inclined_cut(run, entry, station)) {
                    return failed;
                }
            }
        }
        // inclined_cut may have left the axis variables at the foot of some entry. They go back to
        // the main station before the dependency passes evaluate the remaining expressions.
        geo::GAXVAR_EVAL(cached_variables, run.axis_id, station);
    }
    return 0;
}

/// Whether the entry waits for another that is still pending.
bool waits(const ReferenceState& state, const ReferenceEntry& entry, int index) {
    return std::any_of(entry.resolved.begin(), entry.resolved.end(), [&](int reference) {
        // An entry referring to itself does not wait, or it would stay pending for good. The sign
        // of an index is ignored.
        return reference != 0 && std::abs(reference) != index &&
               state.entry(std::abs(reference)).status == entry_status::pending;
    });
}

/// The passes over the entries in dependency order. Answers 9003 when they do not settle, else 0; `failed`
/// receives the code of a failed expression.
int dependency_passes(ReferenceState& state, int& failed) {
    for (int pass = 1; pass <= pass_limit; ++pass) {
        bool waited = false;
        bool evaluated = false;
        for (int index = 1; index <= state.entry_count; ++index) {
            ReferenceEntry& entry = state.entry(index);
            const bool has_rule =
                entry.expression_flags != 0 || entry.rule_code != 0 ||
                std::any_of(entry.resolved.begin(), entry.resolved.end(), [](int r) { return r != 0; });
            if (entry.status != entry_status::pending || !has_rule) {
                continue;
            }
            if (waits(state, entry, index)) {
                waited = true;
                continue;
            }
            int status = 0;
            OND_REF_INTT(state, entry.rule_code, index, entry.resolved, status);
            // Marked at once, so entries further down the table can follow in the same pass.
            // References to earlier entries settle in one pass; a chain of references to later
            // ones needs a pass per link.
            entry.status = entry_status::evaluated;
            evaluated = true;
            trace_values(state, " PASS", {entry.current.y, entry.current.z}, {index, entry.type, entry.number});
            if (status != 0) {
                failed = status;
                return 0;
            }
        }
        // Another pass helps only if something still waits and something was evaluated that it may
        // have waited for. Entries waiting for each other in a ring therefore end the passes.
        if (!(waited && evaluated)) {
            return 0;
        }
    }
    return rule_result::unsettled;
}

}  // namespace

int OND_REF_INTR(ReferenceState& state, int axis_number, float station, const float* angle, const int* options) {
    EvaluationScope scope;
    // The angle sets the secant factor that the cut and the save scale by: one that is not finite moves nothing.
    if (angle && !std::isfinite(*angle)) {
        q::report_message(q::make_message(q::formula_status::not_finite, "OND_REF_INTR",
                                          "the cut angle is not a finite number", q::MessageKind::error));
        return q::formula_status::not_finite;
    }
    Evaluation run{state};
    // Without options messages are on; with options they need their bit.
    run.messages = !options || (*options & rule_option::messages) != 0;
    run.direction_code =
        options && (*options & rule_option::direction_mask) != 0 ? *options & rule_option::direction_mask : 3;
    if (angle) {
        run.angle = *angle;
    }
    // A negative axis number is kept as 0 here, yet it does not blend: only the number 0 itself
    // does.
    state.variable_set_key[0] = std::max(axis_number, 0);
    state.variable_sub_key = 0;
    if (axis_number > 0) {
        if (options) {
            state.variable_sub_key = *options / rule_option::sub_key_divisor;
        }
        run.variable_mode =
            options && (*options & rule_option::temporary_variables) != 0 ? temporary_variables : normal_variables;
        if (axis_number < first_variable_set || axis_number > last_variable_set) {
            const int id = geo::GAXVAR_EVAL_ID(-1, axis_number);
            trace_values(state, " AXISVAR", {}, {axis_number, id});
            geo::GAXVAR_EVAL(run.variable_mode, id, station);
            // Ids below 1 mean that there is no variable set, and the placement along the axis is
            // then skipped.
            run.axis_id = id >= 1 ? id : 0;
            state.variable_set_key[0] = run.axis_id;
            const int database = q::CORE_QDB_INDEX();
            run.axis_key = axis_number < first_variable_set
                               ? std::array<int, 4>{database, 31, axis_number, 0}
                               : std::array<int, 4>{database, 3, axis_number, state.variable_sub_key};
            if (run.axis_id >= 1 && run.variable_mode == temporary_variables) {
                // Handed over as soon as the set exists, so the early returns further down delete
                // it as well.
                scope.delete_on_exit(run.axis_id);
            }
        }
    }
    // Comes after the axis id is known, because without one the references to axes are removed.
    resolve_references(run);
    state.secant_factor = state.scale_factor = 1;
    state.evaluation_level = 0;
    if (angle) {
        state.evaluation_level = 1;
        // The secant by way of the tangent: 60 degrees gives the root of 3 + 1, that is 2, hence a
        // cosine of 0.5 and a squared sine of 0.75.
        state.secant_factor = std::sqrt(std::tan(*angle) * std::tan(*angle) + 1);
        run.cosine = 1 / state.secant_factor;
        run.sine_squared = 1 - run.cosine * run.cosine;
    }
    if (run.axis_id < 1 && axis_number == 0) {
        // A factor that is not finite, or one that carries a value beyond the reals, blends nothing.
        if (const std::optional<std::string> fault = blend_fault(state, station)) {
            q::report_message(
                q::make_message(q::formula_status::not_finite, "OND_REF_INTR", *fault, q::MessageKind::error));
            return q::formula_status::not_finite;
        }
        blend(run, station);
    } else if (run.axis_id >= 1) {
        if (const int failed = place_along_axis(run, station, options)) {
            return failed;
        }
    }
    int failed = 0;
    if (dependency_passes(state, failed) == rule_result::unsettled) {
        return rule_result::unsettled;
    }
    // The code of a failed expression takes precedence over warnings from the axis, the blend or
    // the cut.
    return failed != 0 ? failed : run.result;
}

void OND_REF_APPLY(ReferenceState& state, int axis_number, float station, float angle, int& result) {
    // Passes no options, so messages are on, the direction code is 3 and the evaluation level
    // stays at 1.
    result = OND_REF_INTR(state, axis_number, station, &angle);
    if (result >= 1 && result <= largest_warning) {
        result = 0;
    }
}

void OND_REF_APPLY1(ReferenceState& state, int axis_number, float station, float angle, int options, int& result) {
    // Unlike OND_REF_APPLY, hands warnings on to the caller unchanged.
    result = OND_REF_INTR(state, axis_number, station, &angle, &options);
}

}  // namespace qvx::h::sections
