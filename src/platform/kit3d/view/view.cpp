#include "qvx/kit3d/view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "view/view_data.h"

namespace qvx::kit3d {
namespace {

/// Whether a point or vector lies at a finite place.
template <typename Triple>
bool finite(const Triple& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A field below the smallest normal float could no longer grow back by a zoom factor: its digits are gone.
bool usable_field(float size) {
    return std::isfinite(size) && size >= std::numeric_limits<float>::min();
}

/// Whether `camera` shows the world at all. A camera at no finite point, with a field beyond the floats, or
/// standing on its target would turn every later zoom, orbit and fit into NaN.
bool usable(const Camera& camera) {
    return finite(camera.position) && finite(camera.target) && finite(camera.up) && usable_field(camera.field_width) &&
           usable_field(camera.field_height) && camera.position != camera.target;
}

}  // namespace

View View::create(std::string_view name) {
    View view;
    view.data_ = std::make_shared<detail::ViewData>();
    view.data_->name = std::string(name);
    return view;
}

bool View::empty() const {
    return !data_ || !data_->alive;
}

std::string View::name() const {
    return empty() ? std::string() : data_->name;
}

void View::erase() {
    if (empty())
        return;
    data_->alive = false;
    data_->model = {};
    data_->operators.clear();
}

void View::attach_model(const Model& model) {
    if (!empty())
        data_->model = model;
}

Model View::model() const {
    return empty() ? Model() : data_->model;
}

void View::set_camera(const Camera& camera) {
    if (empty() || data_->camera == camera || !usable(camera))
        return;
    data_->camera = camera;
    data_->projector = Projector(camera, data_->projector.width(), data_->projector.height());
    detail::report_camera_changed(*this);
}

Camera View::camera() const {
    return empty() ? Camera() : data_->camera;
}

namespace {

// The fitted field leaves this part of the world's extent free on each side.
constexpr float fit_margin = 0.02f;

// A world of one point has no extent to fit: it is fitted as one of this extent.
constexpr float point_world_extent = 1e-3f;
// Smaller worlds are fitted as they are down to this extent, where the floats still square the camera's
// distance to its target; below it they are fitted as one of this extent.
constexpr float smallest_fitted_extent = 1e-15f;

/// The extent a fit works with for a world whose largest extent from its middle is `largest`.
float fitted_extent(float largest) {
    return largest > 0 ? std::max(largest, smallest_fitted_extent) : point_world_extent;
}

}  // namespace

namespace {

/// The eight corners of a box.
std::array<Point, 8> corners_of(const Bounds& bounds) {
    std::array<Point, 8> corners;
    for (int corner = 0; corner < 8; ++corner)
        corners[corner] = {corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                           corner & 4 ? bounds.max.z : bounds.min.z};
    return corners;
}

/// How far a fit may stand back, for each unit of the world's reach from its centre: there the
/// floats still place the camera to within a thousandth of that reach.
constexpr float farthest_fit_per_reach = 1e-3f / std::numeric_limits<float>::epsilon();

/// `camera` aimed at `centre` along its direction, orthographic: the field holds the corners seen along the
/// direction, and the camera stands outside them.
Camera fit_orthographic(Camera camera, Point centre, const std::array<Point, 8>& corners) {
    float half_width = 0;
    float half_height = 0;
    float half_depth = 0;
    for (const Point& p : corners) {
        const Vector offset = p - centre;
        half_width = std::max(half_width, std::abs(dot(offset, camera.right())));
        half_height = std::max(half_height, std::abs(dot(offset, camera.upward())));
        half_depth = std::max(half_depth, std::abs(dot(offset, camera.forward())));
    }
    // A world of one point, or of a line seen end on, still gets a field of some size.
    const float extent = fitted_extent(std::max({half_width, half_height, half_depth}));
    half_width = std::max(half_width, extent * 1e-3f);
    half_height = std::max(half_height, extent * 1e-3f);
    const Vector forward = camera.forward();
    camera.field_width = 2 * half_width * (1 + 2 * fit_margin);
    camera.field_height = 2 * half_height * (1 + 2 * fit_margin);
    camera.target = centre;
    // The camera keeps its distance where the floats still place the world from there, and stands in nearer
    // where they do not, as for a world of a nanometre seen from ten units back.
    const float distance =
        std::min(std::max(camera.distance(), 2 * half_depth + extent), extent * farthest_fit_per_reach);
    camera.position = centre - forward * distance;
    return camera;
}

/// How a corner lies from the fit's centre as `camera` sees it: how much nearer the camera, and how far across
/// and up, with the fit's margin.
struct SeenOffset {
    float nearer;
    float across;
    float up;
};

SeenOffset seen(const Camera& camera, const Vector& offset) {
    return {-dot(offset, camera.forward()), std::abs(dot(offset, camera.right())) * (1 + 2 * fit_margin),
            std::abs(dot(offset, camera.upward())) * (1 + 2 * fit_margin)};
}

/// `camera` aimed at `centre` along its direction, in perspective with its angle of view, or a fresh camera's
/// where that is narrower: it stands back until every corner lies within the field, also those nearer to it
/// than the target. An angle so narrow that this would be farther than the floats can place the camera is
/// widened, keeping the field's shape, so that the world fits from as far as they can.
Camera fit_perspective(Camera camera, Point centre, const std::array<Point, 8>& corners) {
    const float distance_before = std::max(camera.distance(), std::numeric_limits<float>::min());
    // The field's width and height for each unit of distance from the camera.
    float width_slope = camera.field_width / distance_before;
    float height_slope = camera.field_height / distance_before;
    // The wheel widens the angle as it zooms out; a fit looks again no wider than a fresh camera does, so the
    // world fills the window rather than showing as a dot.
    const Camera fresh;
    const float wider_than_fresh = std::max(width_slope / (fresh.field_width / fresh.distance()),
                                            height_slope / (fresh.field_height / fresh.distance()));
    if (wider_than_fresh > 1) {
        width_slope /= wider_than_fresh;
        height_slope /= wider_than_fresh;
    }
    float reach = 0;
    for (const Point& p : corners)
        reach = std::max(reach, length(p - centre));
    const float extent = fitted_extent(reach);
    // The camera stands off a world of one point, and no nearer than this to any other.
    const float nearest_fit = reach > 0 ? extent * 1e-3f : point_world_extent;
    const auto distance_for = [&] {
        float distance = nearest_fit;
        for (const Point& p : corners) {
            const auto [nearer, across, up] = seen(camera, p - centre);
            distance = std::max({distance, nearer + 2 * across / width_slope, nearer + 2 * up / height_slope,
                                 nearer * (1 + fit_margin)});
        }
        return distance;
    };
    const float farthest = extent * farthest_fit_per_reach;
    float distance = distance_for();
    if (!(distance <= farthest)) {
        // The slopes that fit every corner from `farthest`, in the field's own shape.
        float needed_width = 0;
        float needed_height = 0;
        for (const Point& p : corners) {
            const auto [nearer, across, up] = seen(camera, p - centre);
            needed_width = std::max(needed_width, 2 * across / (farthest - nearer));
            needed_height = std::max(needed_height, 2 * up / (farthest - nearer));
        }
        const float shape = camera.field_height / camera.field_width;
        width_slope = std::max(needed_width, needed_height / shape);
        height_slope = width_slope * shape;
        distance = distance_for();
    }
    const Vector forward = camera.forward();
    camera.field_width = width_slope * distance;
    camera.field_height = height_slope * distance;
    camera.target = centre;
    camera.position = centre - forward * distance;
    return camera;
}

}  // namespace

void View::fit_world() {
    if (empty())
        return;
    const Bounds bounds = data_->model.bounds();
    if (bounds.empty()) {
        // Geometry drawn only beyond the floats (or at NaN) is there but has no place to fit to.
        if (bounds.left_out > 0)
            report_warning("fit_world: no point of the world lies within the floats; the camera is kept");
        return;
    }
    // Halved before they are added, so that the middle of a world far out does not overflow.
    const Point centre{bounds.min.x / 2 + bounds.max.x / 2, bounds.min.y / 2 + bounds.max.y / 2,
                       bounds.min.z / 2 + bounds.max.z / 2};
    const auto corners = corners_of(bounds);
    const Camera& camera = data_->camera;
    const Camera fitted = camera.projection == Projection::Perspective ? fit_perspective(camera, centre, corners)
                                                                       : fit_orthographic(camera, centre, corners);
    // A camera that would stand or see beyond the floats is refused; the caller learns that the view did not move.
    if (!usable(fitted)) {
        report_warning("fit_world: the world is too large for the floats to fit; the camera is kept");
        return;
    }
    set_camera(fitted);
    // The user would otherwise not learn that part of the scene lies outside the view.
    if (bounds.left_out > 0)
        report_warning("fit_world: " + std::to_string(bounds.left_out) +
                       " points lie beyond the floats or at NaN and are left out of the fit");
}

void View::push_operator(std::shared_ptr<Operator> op, int priority) {
    if (empty() || !op)
        return;
    auto& list = data_->operators;
    const auto place = std::find_if(list.begin(), list.end(),
                                    [&](const detail::PushedOperator& pushed) { return pushed.priority <= priority; });
    list.insert(place, detail::PushedOperator{std::move(op), priority});
}

std::vector<std::shared_ptr<Operator>> View::operators() const {
    std::vector<std::shared_ptr<Operator>> result;
    if (!empty()) {
        for (const auto& pushed : data_->operators)
            result.push_back(pushed.op);
    }
    return result;
}

void View::handle(const MouseEvent& event, const Projector& projector) {
    if (empty())
        return;
    set_projector(projector);
    for (const auto& op : operators()) {
        if (op->on_mouse(*this, event))
            return;
    }
}

void View::handle(const KeyboardEvent& event) {
    if (empty())
        return;
    for (const auto& op : operators()) {
        if (op->on_keyboard(*this, event))
            return;
    }
}

void View::handle(const FocusLostEvent&) {
    if (empty())
        return;
    for (const auto& op : operators())
        op->on_focus_lost(*this);
}

const Projector& View::projector() const {
    static const Projector none{Camera{}, 1, 1};
    return empty() ? none : data_->projector;
}

void View::set_projector(const Projector& projector) {
    if (!empty())
        data_->projector = Projector(data_->camera, projector.width(), projector.height());
}

void View::set_axis_triad_visible(bool visible) {
    if (!empty())
        data_->axis_triad = visible;
}

bool View::axis_triad_visible() const {
    return !empty() && data_->axis_triad;
}

void View::set_navigation_cube_visible(bool visible) {
    if (!empty())
        data_->navigation_cube = visible;
}

bool View::navigation_cube_visible() const {
    return !empty() && data_->navigation_cube;
}

void View::set_visual_effects(const VisualEffects& effects) {
    if (!empty())
        data_->effects = effects;
}

VisualEffects View::visual_effects() const {
    return empty() ? VisualEffects() : data_->effects;
}

}  // namespace qvx::kit3d
