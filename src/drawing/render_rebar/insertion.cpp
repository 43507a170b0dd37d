#include "insertion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <variant>

#include "group_templates.h"
#include "qvx/gs/vg/view.h"
#include "qvx/gs/vg/xform.h"
#include "qvx/log/log.h"
#include "qvx/model/cad/picture_support.h"
#include "shape_state.h"

namespace qvx::model::cad {
namespace {

namespace vg = gs::vg;

struct Anchor {
    vg::Point point;
    vg::Vector direction;
};

// The end of `segment` that lies at `end`, one end of the bar, and the direction out of the bar there. A rounded bend
// that turns right is stored from its far end, so the end of the segment nearer to `end` decides; where both are as
// near, the end of the bar asked for. The point is the segment's own: where the rounding took what the float steps
// leave of an end leg, the bar as drawn ends that much short of `end`, and the hook stays on it.
Anchor end_of(const vg::PolyCurve2d::Segment& segment, vg::Point end, bool at_start) {
    return std::visit(
        [&](const auto& s) {
            const float to_start = vg::length_in_range(s.start_point() - end);
            const float to_end = vg::length_in_range(s.end_point() - end);
            const bool starts_there = to_start == to_end ? at_start : to_start < to_end;
            return starts_there ? Anchor{s.start_point(), -s.start_tangent()} : Anchor{s.end_point(), s.end_tangent()};
        },
        segment);
}

// What a bend leaves of a leg a little longer than it takes can be a line of a few float steps of its coordinates,
// whose direction those steps decide. Such a line, shorter than a ten-thousandth of its coordinates, that runs on
// from `bend` as far as its steps can tell, points out of the bar as the bend does. A line longer than the bend's
// radius keeps its own direction: the same float steps tell it more closely than they tell the bend's.
bool runs_on_from_bend(const vg::PolyCurve2d::Segment& segment, const vg::PolyCurve2d::Segment& bend, vg::Vector out,
                       vg::Vector bend_out) {
    constexpr float share_of_coordinates = 1e-4f;
    constexpr float float_steps = 8 * std::numeric_limits<float>::epsilon();
    const auto* line = std::get_if<vg::Line2d>(&segment);
    const auto* arc = std::get_if<vg::Arc2d>(&bend);
    if (line == nullptr || arc == nullptr) {
        return false;
    }
    const float largest = geo::v2::largest_coordinate(*line);
    const float length = line->length();
    const float sine = std::abs(out.x * bend_out.y - out.y * bend_out.x);
    const float cosine = out.x * bend_out.x + out.y * bend_out.y;
    return length < share_of_coordinates * largest && length < arc->radius && cosine > 0 &&
           sine * length <= float_steps * largest;
}

// Whether a bend that rounds the corner after the end leg that `first` starts from, on the curve as drawn, took
// part of that leg, leaving `kept`: only such a bend leaves a line of a few float steps that points as it does.
// After an arc that the drawing puts there, or at a corner that no bend rounds (a fillet of the next corner may
// take the leg between them whole), the end leg is kept whole: a real kink, however short.
template <class Iterator>
bool end_leg_cut_by_bend(Iterator first, Iterator last, const vg::PolyCurve2d::Segment& kept) {
    const Iterator leg = std::find_if(first, last, vg::has_direction);
    if (leg == last) {
        return false;
    }
    const Iterator next = std::find_if(std::next(leg), last, vg::has_direction);
    const auto* drawn = std::get_if<vg::Line2d>(&*leg);
    const auto* left = std::get_if<vg::Line2d>(&kept);
    return next != last && drawn != nullptr && std::holds_alternative<vg::Line2d>(*next) && left != nullptr &&
           left->length() < drawn->length();
}

// The bar end and the direction pointing out of the bar there, taken from the nearest segment with a direction: a
// line that its bend takes whole has none. What a bend leaves of the end leg, which the curve as drawn from
// `drawn_first` to `drawn_last` tells, may point as the bend.
template <class Iterator>
Anchor anchor_at(Iterator first, Iterator last, Iterator drawn_first, Iterator drawn_last, vg::Point end,
                 bool at_start) {
    const Iterator heading = std::find_if(first, last, vg::has_direction);
    if (heading == last) {
        return end_of(*first, end, at_start);
    }
    const Anchor out = end_of(*heading, end, at_start);
    const Iterator bend = std::next(heading);
    if (bend != last && end_leg_cut_by_bend(drawn_first, drawn_last, *heading)) {
        const vg::Vector bend_out = end_of(*bend, end, at_start).direction;
        if (runs_on_from_bend(*heading, *bend, out.direction, bend_out)) {
            return {out.point, bend_out};
        }
    }
    return out;
}

// The start or end of the bar as the script or the stored geometry drew it, which tells which end of the rounded
// curve's first or last segment the bar ends at: a bend that turns right is stored from its far end, and where it
// takes a whole end leg, the end of the rounded curve's last segment is the inner end of the bend.
vg::Point bar_end(const vg::PolyCurve2d& curve, bool at_start) {
    return at_start ? std::visit([](const auto& s) { return s.start_point(); }, curve.segments.front())
                    : std::visit([](const auto& s) { return s.end_point(); }, curve.segments.back());
}

Anchor anchor_of(const InsertionContext& context, bool at_start) {
    const auto& segments = context.master_curve.segments;
    if (segments.empty()) {
        return {{0, 0}, at_start ? vg::Vector{-0.0f, -0.0f} : vg::Vector{0, 0}};
    }
    const auto& drawn = context.drawn_curve.segments;
    const vg::Point end = bar_end(drawn.empty() ? context.master_curve : context.drawn_curve, at_start);
    if (at_start) {
        return anchor_at(segments.begin(), segments.end(), drawn.begin(), drawn.end(), end, true);
    }
    return anchor_at(segments.rbegin(), segments.rend(), drawn.rbegin(), drawn.rend(), end, false);
}

// A hook or end treatment placed at a bar end near the largest float can reach beyond the floats, where it
// would be drawn towards infinity and throw the picture's fit out.
bool within_floats(const vg::Group& group) {
    return vg::CommonRendererImpl::shapes_at_finite_points(group);
}

void place(const InsertionContext& context, bool at_start, const char* what,
           const std::function<void(vg::Group&)>& draw) {
    vg::Group group;
    group.strokes.push_back(vg::Stroke{static_cast<float>(context.dots_per_metre * 0.04 * 0.01), vg::RGBA{0, 0, 0, 1}});
    draw(group);
    group = vg::CommonRendererImpl::transform_group(group, vg::scaling(context.scale_x, context.scale_y));
    const Anchor anchor = anchor_of(context, at_start);
    const float angle = std::atan2(anchor.direction.y, anchor.direction.x) - std::atan2(0.0f, 1.0f);
    QVX_LOG(0) << " insert hook at_start=" << (at_start ? 1 : 0) << " angle=" << angle;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const vg::Xform placement{{c, -s, anchor.point.x, s, c, anchor.point.y, 0, 0, 1}};
    vg::Group placed = vg::CommonRendererImpl::transform_group(group, placement);
    if (!within_floats(placed)) {
        QVX_LOG(2) << "the " << (at_start ? "start" : "end") << " of the bar lies too near the largest float for "
                   << what << " there; it is left out";
        return;
    }
    context.scene->groups.push_back(std::move(placed));
}

}  // namespace

void insert_hook(const InsertionContext& context, const ::quorvex::model::cad::Hook& hook, bool at_start) {
    if (!drawable_hook_angle(hook.angle)) {
        QVX_LOG(2) << "hook angle " << hook.angle << " is beyond a full turn; the hook is left out";
        return;
    }
    place(context, at_start, "the hook",
          [&](vg::Group& group) { load_hook_template(group, hook, at_start, context.code_folder); });
}

void insert_end_treatment(const InsertionContext& context, const std::string& name, bool at_start) {
    place(context, at_start, "the end treatment",
          [&](vg::Group& group) { load_end_treatment_template(group, name, context.code_folder); });
}

std::vector<TemplateGlobal> hook_globals(const ::quorvex::model::cad::Hook& hook, bool at_start) {
    QVX_LOG(0) << " effective angle=" << hook.angle;
    return {{"ANGLE", at_start ? -hook.angle : hook.angle}, {"TYPE", hook.type}};
}

}  // namespace qvx::model::cad
