#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "qvx/gs/vg/xform.h"
#include "shape_state.h"

namespace qvx::model::cad {
namespace vg = gs::vg;

namespace {

// The longest step from `at` along `direction` whose end every float still holds.
double room_within_floats(float at, float direction) {
    if (direction == 0) {
        return std::numeric_limits<double>::infinity();
    }
    return (std::numeric_limits<float>::max() - std::abs(static_cast<double>(at))) / std::abs(direction);
}

// The floats of a tangent place its direction to some 1e-5 degrees: a corner the user gave as a half degree may
// come out this much below it.
constexpr double tangent_noise_degrees = 1e-4;

// The angle between the reversed incoming direction `t1` and the outgoing `t2`, from 0 to 180 degrees, rounded
// half away from zero. Folded before it is rounded, so that a corner reads the same whichever way the bar lies.
long whole_degrees_between(vg::Vector t1, vg::Vector t2) {
    const double turn = (std::atan2(-static_cast<double>(t1.y), -static_cast<double>(t1.x)) -
                         std::atan2(static_cast<double>(t2.y), static_cast<double>(t2.x))) *
                        radians_to_degrees;
    const double between = std::abs(turn) > 180 ? 360 - std::abs(turn) : std::abs(turn);
    return static_cast<long>(std::floor(between + 0.5 + tangent_noise_degrees));
}

}  // namespace

DimensionLine label_span(vg::Point middle, vg::Vector direction, float half_length, const std::string& text) {
    const double room = std::min(room_within_floats(middle.x, direction.x), room_within_floats(middle.y, direction.y));
    const auto half = static_cast<float>(std::min(static_cast<double>(std::abs(half_length)), room));
    const vg::Vector step = std::copysign(half, half_length) * direction;
    return {middle - step, middle + step, text};
}

void add_label_span(ShapeScriptState& state, vg::Point middle, vg::Vector direction, float half_length,
                    const std::string& text) {
    state.dimension_lines.push_back(label_span(middle, direction, half_length, text));
}

float tenth_of_length(const vg::PolyCurve2d::Segment& segment) {
    const float length = std::visit([](const auto& s) { return s.length(); }, segment);
    if (std::isfinite(length)) {
        return length / 10;
    }
    if (const auto* arc = std::get_if<vg::Arc2d>(&segment)) {
        return std::abs(arc->sweep) * (arc->radius / 10);
    }
    const auto& line = std::get<vg::Line2d>(segment);
    return vg::length_in_range({line.end.x / 2 - line.start.x / 2, line.end.y / 2 - line.start.y / 2}) / 5;
}

namespace {

// The middle of a line that measures beyond the floats, though both its ends lie within them, as a line from
// -3e38 to 3e38 does: its domain ends at infinity, so it is found from the ends' halves.
std::optional<Middle> middle_of_long_line(const vg::PolyCurve2d::Segment& segment) {
    const auto* line = std::get_if<vg::Line2d>(&segment);
    if (!line || std::isfinite(line->length())) {
        return std::nullopt;
    }
    const vg::Vector half{line->end.x / 2 - line->start.x / 2, line->end.y / 2 - line->start.y / 2};
    return Middle{true, line->start + half, vg::normalized(half), tenth_of_length(segment)};
}

}  // namespace

Middle middle_of(const vg::PolyCurve2d::Segment& segment) {
    if (const auto long_line = middle_of_long_line(segment)) {
        return *long_line;
    }
    const auto at = std::visit(
        [](const auto& s) {
            const auto d = s.domain();
            return s.evaluate((d.lower + d.upper) / 2, false);
        },
        segment);
    return Middle{at.ok, at.point, at.tangent, tenth_of_length(segment)};
}

void add_kink_angle_label(ShapeScriptState& state, const vg::PolyCurve2d::Segment& first,
                          const vg::PolyCurve2d::Segment& second, const std::string& text) {
    const vg::Vector t1 = std::visit([](const auto& s) { return s.end_tangent(); }, first);
    const vg::Vector t2 = std::visit([](const auto& s) { return s.start_tangent(); }, second);
    // A corner that reads 0 degrees folds straight back and gets no label of its own.
    const long whole = whole_degrees_between(t1, t2);
    if (whole == 0 && text.empty()) {
        return;
    }
    const std::string label = text.empty() ? std::to_string(whole) + degree_sign : text;
    const vg::Point corner = std::visit([](const auto& s) { return s.end_point(); }, first);
    const float offset = tenth_of_length(first);
    const vg::Vector sum = t1 + t2;
    // Where the bar folds exactly back the two tangents cancel: the label then lies across the incoming
    // direction, on its left.
    const bool folds_back = vg::length(sum) == 0;
    const vg::Vector across = folds_back ? vg::Vector{-t1.y, t1.x} : vg::normalized(sum);
    const float side = !folds_back && t1.x * t2.y - t1.y * t2.x < -0.01f ? -1.0f : 1.0f;
    add_label_span(state, corner, across, side * offset, label);
}

void add_kink_angle_label_after(ShapeScriptState& state, const vg::PolyCurve2d& curve, std::size_t segment,
                                const std::string& text) {
    const auto& segments = curve.segments;
    std::size_t before = segment + 1;
    while (before != 0 && !vg::has_direction(segments[before - 1])) {
        --before;
    }
    std::size_t after = segment + 1;
    while (after < segments.size() && !vg::has_direction(segments[after])) {
        ++after;
    }
    if (before != 0 && after < segments.size()) {
        add_kink_angle_label(state, segments[before - 1], segments[after], text);
    }
}

void add_kink_angle_labels(ShapeScriptState& state, const vg::PolyCurve2d& curve) {
    const vg::PolyCurve2d::Segment* before = nullptr;
    for (const auto& segment : curve.segments) {
        if (!vg::has_direction(segment)) {
            continue;
        }
        if (before != nullptr) {
            add_kink_angle_label(state, *before, segment, "");
        }
        before = &segment;
    }
}

}  // namespace qvx::model::cad
