#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "qvx/gs/vg/xform.h"
#include "shape_state.h"

namespace qvx::model::cad {
namespace {

namespace vg = gs::vg;
using Segment = vg::PolyCurve2d::Segment;

const Segment& checked_segment(const vg::PolyCurve2d& curve, std::int32_t index) {
    if (static_cast<std::uint32_t>(index) >= curve.size()) {
        throw std::out_of_range("segment index " + std::to_string(index) + " is outside the bar's curve");
    }
    return curve.segments[static_cast<std::size_t>(index)];
}

vg::Path callout_path(const vg::Arc2d& arc, std::int32_t style, const std::string& text) {
    const float mid = (arc.start_angle + arc.end_angle()) * 0.5f;
    const auto at = arc.evaluate(mid, false);
    vg::Callout callout;
    callout.dimstyle = style;
    callout.side = arc.sweep < 0 ? -at.tangent : at.tangent;
    callout.tip = at.point;
    callout.side_lines = {text};
    callout.direction = {at.tangent.y, -at.tangent.x};
    vg::Path path;
    path.callout = std::move(callout);
    return path;
}

void add_segment_lines(ShapeScriptState& state, const vg::PolyCurve2d& curve) {
    for (const auto& request : state.linear_dimension_requests) {
        const auto& segment = checked_segment(curve, request.segment);
        std::visit(
            [&](const auto& s) {
                state.dimension_lines.push_back({s.start_point(), s.end_point(), request.text});
            },
            segment);
    }
}

void add_radial_callouts(const ShapeScriptState& state, const vg::PolyCurve2d& curve, vg::Group& group,
                         std::int32_t style) {
    for (const auto& request : state.radial_dimension_requests) {
        if (const auto* arc = std::get_if<vg::Arc2d>(&checked_segment(curve, request.segment))) {
            group.paths.push_back(callout_path(*arc, style, request.text));
        }
    }
}

// A label is read along its span. Beside a leg of half a millimetre in a bar of metres, or for an arc length
// label's 0.2 m on any bar beyond some 100 m, the span would come out shorter than a thirtieth of a pixel, which
// reads as no direction, and the label would be left out. The narrowest picture, 1 cm at 72 dpi, is 28 pixels
// wide, and a bar is at least as long as it is wide: a span of a thousandth of the bar to either side is at
// least a twentieth of a pixel there.
float shortest_label_half_span(const vg::PolyCurve2d& curve) {
    constexpr double share_of_bar = 0.001;
    double tenths = 0;
    for (const auto& segment : curve.segments) {
        tenths += tenth_of_length(segment);
    }
    return static_cast<float>(10 * tenths * share_of_bar);
}

void add_arc_length_lines(ShapeScriptState& state, const vg::PolyCurve2d& curve, float shortest_half) {
    constexpr float half_span = 0.1f;
    for (const auto& request : state.arc_length_dimension_requests) {
        const Middle at = middle_of(checked_segment(curve, request.segment));
        if (at.ok) {
            add_label_span(state, at.point, at.tangent, std::max(half_span, shortest_half), request.text);
        }
    }
}

// A span of no length has no direction and stays as it is.
void widen_short_labels(ShapeScriptState& state, float shortest_half) {
    for (auto& line : state.dimension_lines) {
        const vg::Vector half{line.end.x / 2 - line.start.x / 2, line.end.y / 2 - line.start.y / 2};
        const float half_length = vg::length_in_range(half);
        if (half_length > 0 && half_length < shortest_half) {
            line = label_span(line.start + half, half / half_length, shortest_half, line.text);
        }
    }
}

// A leg of no length, as an optional leg stored as 0 is, has no direction and is no side of a corner: it is left
// out, so that the legs beside it are rounded as one corner. It draws nothing.
void drop_legs_without_direction(vg::PolyCurve2d& curve) {
    auto& segments = curve.segments;
    segments.erase(
        std::remove_if(segments.begin(), segments.end(), [](const Segment& s) { return !vg::has_direction(s); }),
        segments.end());
}

// The requested fillets for the corners of `curve` once its legs without direction are left out. A request names
// the corner after segment `corner`; the corners at both ends of an empty leg are one, which the legs beside it make.
// One at an end of the bar, beyond every leg with a direction, rounds nothing and is dropped. Throws
// std::out_of_range for a corner whose segment or next segment lies past the curve.
std::vector<FilletRequest> requests_without_empty_legs(const ShapeScriptState& state, const vg::PolyCurve2d& curve) {
    const auto& segments = curve.segments;
    const auto directed = std::count_if(segments.begin(), segments.end(), vg::has_direction);
    std::vector<FilletRequest> requests;
    for (const auto& request : state.fillet_requests) {
        const auto corner = static_cast<std::uint32_t>(request.corner);
        if (curve.size() < 2 || corner > curve.size() - 2) {
            throw std::out_of_range("fillet corner " + std::to_string(request.corner) + " is outside the bar's curve");
        }
        const auto before = std::count_if(segments.begin(), segments.begin() + corner + 1, vg::has_direction);
        if (before != 0 && before != directed) {
            requests.push_back({static_cast<std::int32_t>(before - 1), request.radius});
        }
    }
    return requests;
}

void round_corners(ShapeScriptState& state, vg::PolyCurve2d& curve, double standard_bend_diameter) {
    auto requests = requests_without_empty_legs(state, curve);
    drop_legs_without_direction(curve);
    std::stable_sort(requests.begin(), requests.end(),
                     [](const FilletRequest& a, const FilletRequest& b) { return a.corner > b.corner; });
    for (const auto& request : requests) {
        curve.fillet(static_cast<std::uint32_t>(request.corner), request.radius);
    }
    // A fillet may take a leg whole, leaving it with no length.
    drop_legs_without_direction(curve);
    const auto radius = static_cast<float>(standard_bend_diameter * 0.5);
    if (curve.size() >= 2) {
        for (std::size_t i = 0; i + 1 != curve.size(); ++i) {
            curve.fillet(i, radius);
        }
    }
}

// A dimension draws its line, its two extension lines and its arrows or ticks besides its text.
constexpr std::size_t segments_per_dimension = 4;

template <class Dimension>
DrawingCost dimensions_cost(const std::vector<Dimension>& dimensions) {
    DrawingCost cost{segments_per_dimension * dimensions.size(), 0};
    for (const Dimension& dimension : dimensions) {
        cost.characters += dimension.text.size();
    }
    return cost;
}

}  // namespace

DrawingCost drawing_cost(const ShapeScriptState& state) {
    DrawingCost cost{state.mastercurve.curve.segments.size() + state.fillet_requests.size(), 0};
    cost += dimensions_cost(state.dimension_lines);
    cost += dimensions_cost(state.linear_dimension_requests);
    cost += dimensions_cost(state.radial_dimension_requests);
    cost += dimensions_cost(state.arc_length_dimension_requests);
    return cost;
}

void set_base_line(ShapeScriptState& state, std::int32_t segment) {
    auto& curve = state.mastercurve.curve;
    if (segment < 0 || static_cast<std::size_t>(segment) >= curve.size()) {
        return;
    }
    const vg::Vector t =
        std::visit([](const auto& s) { return s.mid_tangent(); }, curve.segments[static_cast<std::size_t>(segment)]);
    const float theta = std::atan2(t.y, t.x) - std::atan2(0.0f, 1.0f);
    if (std::abs(theta) <= 1e-8f) {
        return;
    }
    const vg::Xform turn = vg::rotation(-theta);
    vg::PolyCurve2d turned = curve;
    turned.transform(turn);
    std::vector<DimensionLine> lines = state.dimension_lines;
    for (auto& line : lines) {
        line.start = vg::apply(turn, line.start);
        line.end = vg::apply(turn, line.end);
    }
    // A corner farther than the largest float from the start, as (3e38, 3e38) is, may be turned beyond the floats.
    const auto within = [](const auto& segment) {
        return std::visit([](const auto& s) { return within_floats(s); }, segment);
    };
    const auto line_within = [](const DimensionLine& line) { return within_floats(vg::Line2d{line.start, line.end}); };
    if (!std::all_of(turned.segments.begin(), turned.segments.end(), within) ||
        !std::all_of(lines.begin(), lines.end(), line_within)) {
        throw std::invalid_argument("the base line would turn the bar beyond the floats");
    }
    curve = std::move(turned);
    state.dimension_lines = std::move(lines);
}

vg::PolyCurve2d resolve_requests(ShapeScriptState& state, vg::Group& group, std::int32_t text_style,
                                 std::int32_t callout_style, double standard_bend_diameter) {
    vg::PolyCurve2d curve = state.mastercurve.curve;
    add_segment_lines(state, curve);
    add_radial_callouts(state, curve, group, callout_style);
    const float shortest_half = shortest_label_half_span(curve);
    add_arc_length_lines(state, curve, shortest_half);
    widen_short_labels(state, shortest_half);
    for (const auto& line : state.dimension_lines) {
        // A label of no span, as that of a leg of no length, has no direction and is never drawn: left in, it
        // would stretch the picture's bounds to a point where nothing is drawn.
        if (line.start == line.end) {
            continue;
        }
        vg::Path path;
        path.linear_dimension = vg::LinearDimension{text_style, line.start, line.end, line.text};
        group.paths.push_back(std::move(path));
    }
    round_corners(state, curve, standard_bend_diameter);
    return curve;
}

}  // namespace qvx::model::cad
