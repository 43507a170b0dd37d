// One frame of a view: the zoom to the extents, the grid, the visible groups and the rulers.

#include "qvx/gs/vg/view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "qvx/gs/vg/xform.h"

namespace qvx::gs::vg {
namespace {

// The box zoomed to when a scene has no bounds.
constexpr Box default_extents{0, 0, 100, 10};
constexpr float extents_margin = 0.9f;
constexpr int measuring_passes = 2;

/// Collects the corners of every text that a frame would draw, composites' labels included, in scene units.
class TextCornerCollector final : public RendererBase {
  public:
    explicit TextCornerCollector(RendererBase& measurer) : measurer_(measurer) {}

    void begin(const Viewport&, const Xform& transform) override { to_scene_ = inverse(transform); }
    void render(const Group& group) override {
        for (const Path& path : group.paths) {
            if (path.text) {
                const OBB box = text_extents(*path.text);
                for (const Point corner :
                     {box.origin, box.origin + box.u, box.origin + box.v, box.origin + box.u + box.v}) {
                    points_.push_back(apply(to_scene_, corner));
                }
            } else {
                render_builtin_composites(*this, group, path);
            }
        }
    }
    OBB text_extents(const Text& text) override { return measurer_.text_extents(text); }
    void end() override {}

    const std::vector<Point>& points() const { return points_; }

  private:
    RendererBase& measurer_;
    Xform to_scene_;
    std::vector<Point> points_;
};

bool same_within_float(float a, float b) {
    return std::abs(a - b) <= FLT_EPSILON * std::max({1.0f, std::abs(a), std::abs(b)});
}

bool is_finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// The box of the points at finite places, when it has area. A text at no finite place has no extent to hold.
std::optional<Box> area_box(const std::vector<Point>& points) {
    Box box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const Point p : points) {
        if (!is_finite(p)) {
            continue;
        }
        box = {std::min(box.xmin, p.x), std::min(box.ymin, p.y), std::max(box.xmax, p.x), std::max(box.ymax, p.y)};
    }
    const bool finite =
        std::isfinite(box.xmin) && std::isfinite(box.ymin) && std::isfinite(box.xmax) && std::isfinite(box.ymax);
    if (!finite || box.xmax < box.xmin || box.ymax < box.ymin || same_within_float(box.xmin, box.xmax) ||
        same_within_float(box.ymin, box.ymax)) {
        return std::nullopt;
    }
    return box;
}

Box united(const Box& a, const Box& b) {
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}

void add_arc_points(const CircleArc& arc, std::vector<Point>& points) {
    // Not drawn: an arc without a finite start or sweep has no place.
    if (!std::isfinite(arc.start_angle) || !std::isfinite(arc.sweep_angle)) {
        return;
    }
    // The start within half a turn, exactly: far on, a double cannot hold the start plus a short sweep, nor tell
    // whole turns from it to within a tenth of one.
    const double given = arc.start_angle;
    const double a0 = std::atan2(std::sin(given), std::cos(given));
    const double a1 = a0 + arc.sweep_angle;
    const auto at = [&](double angle) {
        return Point{arc.center.x + arc.radius * static_cast<float>(std::cos(angle)),
                     arc.center.y + arc.radius * static_cast<float>(std::sin(angle))};
    };
    points.push_back(at(a0));
    points.push_back(at(a1));
    const double low = std::min(a0, a1) - 1e-6;
    const double high = std::max(a0, a1) + 1e-6;
    constexpr double pi = std::numbers::pi;
    struct AxisPoint {
        float dx, dy;
        double angles[3];
    };
    constexpr AxisPoint axis_points[] = {
        {1, 0, {-2 * pi, 0, 2 * pi}},
        {0, 1, {-1.5 * pi, 0.5 * pi, 2.5 * pi}},
        {-1, 0, {-pi, pi, 3 * pi}},
        {0, -1, {-0.5 * pi, 1.5 * pi, 3.5 * pi}},
    };
    // The same direction a whole number of turns on, for an arc that lies beyond the listed angles.
    const auto on_a_later_turn = [&](double angle) {
        const double first_at_or_after_low = angle + 2 * pi * std::ceil((low - angle) / (2 * pi));
        return std::isfinite(first_at_or_after_low) && first_at_or_after_low <= high;
    };
    for (const AxisPoint& axis : axis_points) {
        if (std::any_of(std::begin(axis.angles), std::end(axis.angles),
                        [&](double angle) { return angle >= low && angle <= high; }) ||
            on_a_later_turn(axis.angles[1])) {
            points.push_back({arc.center.x + axis.dx * arc.radius, arc.center.y + axis.dy * arc.radius});
        }
    }
}

void add_shape_points(const Path& path, std::vector<Point>& points) {
    const auto add = [&](Point p) { points.push_back(p); };
    if (path.circle) {
        const Circle& c = *path.circle;
        add({c.center.x - c.radius, c.center.y - c.radius});
        add({c.center.x + c.radius, c.center.y + c.radius});
    } else if (path.arc) {
        add_arc_points(*path.arc, points);
    } else if (path.rect) {
        add(path.rect->origin);
        add({path.rect->origin.x + path.rect->size.width, path.rect->origin.y + path.rect->size.height});
    } else if (path.line) {
        add(path.line->from);
        add(path.line->to);
    } else if (path.segments) {
        for (const Segment& segment : *path.segments) {
            add(segment.from);
            add(segment.to);
        }
    } else if (path.polyline) {
        points.insert(points.end(), path.polyline->begin(), path.polyline->end());
    } else if (path.polygon) {
        points.insert(points.end(), path.polygon->begin(), path.polygon->end());
    } else if (path.linear_dimension) {
        add(path.linear_dimension->start);
        add(path.linear_dimension->end);
    } else if (path.callout) {
        add(path.callout->tip);
    } else if (path.axes) {
        add(path.axes->origin);
    }
}

// Within this of a multiple of a quarter turn a direction counts as lying along an axis.
constexpr double quarter_turn_tolerance = 1e-6;

bool along_an_axis(float x, float y) {
    if (x == 0 && y == 0) {
        return true;
    }
    const double turn = std::atan2(static_cast<double>(y), static_cast<double>(x));
    return std::abs(std::remainder(turn, std::numbers::pi / 2)) <= quarter_turn_tolerance;
}

/// Whether `m` maps axis-parallel rectangles to axis-parallel rectangles: both axes must stay on axes, so a
/// turn or a shear does not.
bool keeps_axis_parallel(const Xform& m) {
    return along_an_axis(m.a[0], m.a[3]) && along_an_axis(m.a[1], m.a[4]);
}

std::vector<Point> rect_corners(const Rect& rect) {
    const Point o = rect.origin;
    const Size s = rect.size;
    return {o, {o.x + s.width, o.y}, {o.x + s.width, o.y + s.height}, {o.x, o.y + s.height}};
}

void map_points(std::vector<Point>& points, const Xform& m) {
    for (Point& p : points) {
        p = apply(m, p);
    }
}

void transform_arc(CircleArc& arc, bool position, bool size, const Xform& m) {
    if (position) {
        const Point start{arc.center.x + arc.radius * std::cos(arc.start_angle),
                          arc.center.y + arc.radius * std::sin(arc.start_angle)};
        const Point mapped_start = apply(m, start);
        arc.center = apply(m, arc.center);
        float angle = std::atan2(mapped_start.y - arc.center.y, mapped_start.x - arc.center.x);
        if (angle < 0) {
            angle += 6.2831855f;
        }
        arc.start_angle = angle;
        if (linear_determinant(m) < 0) {
            arc.sweep_angle = -arc.sweep_angle;
        }
    }
    if (size) {
        arc.radius *= size_scale(m);
    }
}

// Only the way a callout's arrow points is drawn, its length comes from the style: the direction keeps the length
// it was given, so that a view zoomed far out does not take it for no direction, and none given stays none.
Vector mapped_callout_direction(const Xform& m, Vector given) {
    const Vector mapped = apply_linear(m, given);
    const float given_length = length_in_range(given);
    if (!std::isfinite(given_length) || !std::isfinite(mapped.x) || !std::isfinite(mapped.y) ||
        (mapped.x == 0 && mapped.y == 0)) {
        return mapped;
    }
    return given_length * normalized(mapped);
}

void transform_rect(Path& path, const Xform& m) {
    Rect& rect = *path.rect;
    if (!keeps_axis_parallel(m)) {
        std::vector<Point> corners = rect_corners(rect);
        map_points(corners, m);
        path.polygon = std::move(corners);
        path.rect.reset();
        return;
    }
    rect.origin = apply(m, rect.origin);
    const Size s = rect.size;
    rect.size = {m.a[0] * s.width + m.a[1] * s.height, m.a[3] * s.width + m.a[4] * s.height};
}

std::vector<Point> group_shape_points(const Group& group) {
    std::vector<Point> points;
    for (const Path& path : group.paths) {
        add_shape_points(path, points);
    }
    return points;
}

}  // namespace

Xform CommonRendererImpl::view_transform() const {
    const Viewport& v = viewport;
    return translation(v.width / (2 * v.pixel_ratio), v.height / (2 * v.pixel_ratio)) *
           scaling(v.zoom * v.x_scale / v.pixel_ratio, v.zoom * v.y_scale / v.pixel_ratio) *
           translation(v.offset.x, v.offset.y);
}

bool CommonRendererImpl::fit_to_box(const Box& box) {
    // A corner that is not finite leaves nothing to centre on: the offset would become NaN and hide everything.
    if (!is_finite({box.xmin, box.ymin}) || !is_finite({box.xmax, box.ymax})) {
        return false;
    }
    // Halves, which the floats hold also for a box from -3e38 to 3e38; in the ordinary range the same quotients.
    const float half_width = box.xmax / 2 - box.xmin / 2;
    const float half_height = (box.ymax / 2 - box.ymin / 2) * std::abs(viewport.y_scale);
    float zoom = INFINITY;
    if (half_width > 0) {
        zoom = (viewport.width / 2) / half_width;
    }
    if (half_height > 0) {
        zoom = std::min(zoom, (viewport.height / 2) / half_height);
    }
    if (!std::isfinite(zoom) || zoom <= 0) {
        return false;
    }
    viewport.offset = {-(box.xmin / 2 + box.xmax / 2), -(box.ymin / 2 + box.ymax / 2)};
    viewport.zoom = zoom;
    return true;
}

void CommonRendererImpl::zoom_to_extents(RendererBase* renderer) {
    Box box = scene_bounds(scene.groups).value_or(default_extents);
    bool fitted = fit_to_box(box);
    for (int pass = 0; pass < measuring_passes; ++pass) {
        const Xform m = view_transform();
        renderer->begin(viewport, m);
        TextCornerCollector collector(*renderer);
        collector.begin(viewport, m);
        for (const Group& group : scene.groups) {
            if (!group.visible) {
                continue;
            }
            collector.render(group.transformable ? transform_group(group, m) : group);
        }
        renderer->end();
        if (const auto texts = area_box(collector.points())) {
            box = united(box, *texts);
        }
        fitted = fit_to_box(box) || fitted;
    }
    // A scene of a single point has nothing to fit, and the view stays as it was.
    if (fitted) {
        viewport.zoom *= extents_margin;
    }
}

void CommonRendererImpl::render_one_frame(RendererBase* renderer) {
    if (zoom_extents_pending) {
        zoom_extents_pending = false;
        zoom_to_extents(renderer);
    }
    const Xform m = view_transform();
    const Xform m_inverse = inverse(m);
    renderer->begin(viewport, m);
    if (scene.settings.enable_grid) {
        compute_grid_ticks(grid, *this, m, m_inverse);
        build_grid_group(grid, grid_group);
        renderer->render(grid_group);
    }
    for (const Group& group : scene.groups) {
        if (!group.visible) {
            continue;
        }
        if (group.transformable) {
            renderer->render(transform_group(group, m));
        } else {
            renderer->render(group);
        }
    }
    if (scene.settings.enable_horizontal_ruler) {
        compute_ticks(horizontal_ruler.ticks, *this, m, m_inverse);
        build_ruler_group(horizontal_ruler, horizontal_ruler_group);
        renderer->render(horizontal_ruler_group);
    }
    if (scene.settings.enable_vertical_ruler) {
        compute_ticks(vertical_ruler.ticks, *this, m, m_inverse);
        build_ruler_group(vertical_ruler, vertical_ruler_group);
        renderer->render(vertical_ruler_group);
    }
    renderer->end();
}

std::optional<Box> CommonRendererImpl::scene_bounds(const std::vector<Group>& groups) {
    std::optional<Box> bounds;
    for (const Group& group : groups) {
        if (const auto box = group_bounds(group)) {
            bounds = bounds ? united(*bounds, *box) : *box;
        }
    }
    return bounds;
}

bool CommonRendererImpl::shapes_at_finite_points(const Group& group) {
    const std::vector<Point> points = group_shape_points(group);
    return std::all_of(points.begin(), points.end(), is_finite);
}

std::optional<Box> CommonRendererImpl::group_bounds(const Group& group) {
    if (!group.transformable || !group.transform_position || !group.transform_size) {
        return std::nullopt;
    }
    std::vector<Point> points = group_shape_points(group);
    // A point that is not finite has no place in a box; taken in, it would make the whole box NaN or endless.
    std::erase_if(points, [](Point p) { return !is_finite(p); });
    if (points.empty()) {
        return std::nullopt;
    }
    Box box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point p : points) {
        box = united(box, {p.x, p.y, p.x, p.y});
    }
    return box;
}

Group CommonRendererImpl::transform_group(const Group& group, const Xform& m) {
    Group mapped = group;
    for (Path& path : mapped.paths) {
        transform_path(path, group.transform_position, group.transform_size, m);
        for (Path& hole : path.holes) {
            transform_path(hole, group.transform_position, group.transform_size, m);
        }
    }
    return mapped;
}

void CommonRendererImpl::transform_path(Path& path, bool transform_position, bool transform_size, const Xform& m) {
    const bool p = transform_position;
    if (path.text) {
        if (p) {
            path.text->position = apply(m, path.text->position);
        }
        if (transform_size) {
            path.text->size *= size_scale(m);
        }
    } else if (path.circle) {
        if (p) {
            path.circle->center = apply(m, path.circle->center);
        }
        if (transform_size) {
            path.circle->radius *= size_scale(m);
        }
    } else if (path.arc) {
        transform_arc(*path.arc, p, transform_size, m);
    } else if (path.rect) {
        if (p) {
            transform_rect(path, m);
        }
    } else if (path.line) {
        if (p) {
            path.line->from = apply(m, path.line->from);
            path.line->to = apply(m, path.line->to);
        }
    } else if (path.segments) {
        if (p) {
            for (Segment& segment : *path.segments) {
                segment = {apply(m, segment.from), apply(m, segment.to)};
            }
        }
    } else if (path.polyline) {
        if (p) {
            map_points(*path.polyline, m);
        }
    } else if (path.polygon) {
        if (p) {
            map_points(*path.polygon, m);
        }
    } else if (path.linear_dimension) {
        if (p) {
            path.linear_dimension->start = apply(m, path.linear_dimension->start);
            path.linear_dimension->end = apply(m, path.linear_dimension->end);
        }
    } else if (path.callout) {
        if (p) {
            path.callout->tip = apply(m, path.callout->tip);
            path.callout->direction = mapped_callout_direction(m, path.callout->direction);
        }
    } else if (path.axes) {
        if (p) {
            Axes& axes = *path.axes;
            axes.origin = apply(m, axes.origin);
            axes.x_axis = normalized(apply_linear(m, axes.x_axis));
            axes.y_axis = normalized(apply_linear(m, axes.y_axis));
            axes.size *= m.a[0] + m.a[1];
        }
    }
}

}  // namespace qvx::gs::vg
