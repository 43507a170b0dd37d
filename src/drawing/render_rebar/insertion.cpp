#include "insertion.h"

#include <cmath>
#include <functional>

#include "group_templates.h"
#include "qvx/gs/vg/view.h"
#include "qvx/gs/vg/xform.h"
#include "qvx/log/log.h"
#include "qvx/model/cad/picture_support.h"

namespace qvx::model::cad {
namespace {

namespace vg = gs::vg;

struct Anchor {
    vg::Point point;
    vg::Vector direction;
};

// The bar end and the direction pointing out of the bar there.
Anchor anchor_of(const vg::PolyCurve2d& curve, bool at_start) {
    if (curve.size() == 0) {
        return {{0, 0}, at_start ? vg::Vector{-0.0f, -0.0f} : vg::Vector{0, 0}};
    }
    if (at_start) {
        return std::visit(
            [](const auto& s) {
                return Anchor{s.start_point(), -s.start_tangent()};
            },
            curve.segments.front());
    }
    return std::visit([](const auto& s) { return Anchor{s.end_point(), s.end_tangent()}; }, curve.segments.back());
}

// A hook or end treatment placed at a bar end near the largest float can reach beyond the floats, where it
// would be drawn towards infinity and throw the picture's fit out.
bool within_floats(const vg::Group& group) {
    const auto box = vg::CommonRendererImpl::group_bounds(group);
    return !box || (std::isfinite(box->xmin) && std::isfinite(box->ymin) && std::isfinite(box->xmax) &&
                    std::isfinite(box->ymax));
}

void place(const InsertionContext& context, bool at_start, const char* what,
           const std::function<void(vg::Group&)>& draw) {
    vg::Group group;
    group.strokes.push_back(vg::Stroke{static_cast<float>(context.dots_per_metre * 0.04 * 0.01), vg::RGBA{0, 0, 0, 1}});
    draw(group);
    group = vg::CommonRendererImpl::transform_group(group, vg::scaling(context.scale_x, context.scale_y));
    const Anchor anchor = anchor_of(context.master_curve, at_start);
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
