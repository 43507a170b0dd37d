#include "qvx/gs/vg/painter_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "qvx/gs/vg/xform.h"

namespace qvx::gs::vg {
namespace {

// Pi and pi/2 as the floats nearest to them.
constexpr float half_turn = 3.1415927f;
constexpr float quarter_turn = 1.5707964f;

/// `angle` where it is at most half a turn either way, else the same direction within half a turn. The
/// mathematical library reduces an angle of any size exactly, where the back ends would turn by it in floats,
/// off by many degrees for large ones; and the readability limits of texts hold only within one revolution.
float within_half_a_turn(float angle) {
    const double given = angle;
    return std::abs(given) <= std::numbers::pi ? angle
                                               : static_cast<float>(std::atan2(std::sin(given), std::cos(given)));
}

/// Restores the canvas when a path is done, also when drawing throws.
class SavedState {
  public:
    explicit SavedState(Canvas& canvas) : canvas_(canvas) { canvas_.save(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState() { canvas_.restore(); }

  private:
    Canvas& canvas_;
};

/// The table entry at `index`, or null past its end. The index is compared as a signed number and then
/// fetched with a checked access, so a negative one throws std::out_of_range.
template <typename T>
const T* entry(const std::vector<T>& table, std::int32_t index) {
    if (index >= static_cast<std::int64_t>(table.size())) {
        return nullptr;
    }
    return &table.at(static_cast<std::size_t>(index));
}

struct Paint {
    bool fill = false;
    bool stroke = false;
};

/// Sets the path's fill colour and stroke on the canvas and tells which of the two an area is painted with.
Paint apply_paint(Canvas& canvas, const PainterPolicy& policy, const Group& group, const Path& path) {
    Paint paint;
    if (path.pattern) {
        const Pattern* pattern = entry(group.patterns, *path.pattern);
        if (pattern == nullptr) {
            canvas.set_fill(fallback_color);
            paint.fill = true;
        } else if (pattern->solid) {
            canvas.set_fill(*pattern->solid);
            paint.fill = true;
        } else {
            paint.fill = policy.fill_without_solid;
        }
    }
    if (path.stroke) {
        const Stroke* stroke = entry(group.strokes, *path.stroke);
        if (stroke == nullptr) {
            canvas.set_stroke(fallback_color, fallback_line_width);
        } else {
            canvas.set_stroke(stroke->color, stroke->line_width);
        }
        paint.stroke = true;
    }
    return paint;
}

void trace_polygon(Canvas& canvas, const std::vector<Point>& points) {
    if (points.size() >= 2) {
        canvas.move_to(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            canvas.line_to(points[i]);
        }
    }
    canvas.close_outline();
}

bool trace_hole_circle(Canvas& canvas, const PainterPolicy& policy, const Path& hole) {
    if (!hole.circle) {
        return false;
    }
    if (!policy.hole_circle_radius_checked || hole.circle->radius > smallest_radius) {
        canvas.add_circle(*hole.circle);
    }
    return true;
}

bool trace_hole_polygon(Canvas& canvas, const Path& hole) {
    if (!hole.polygon) {
        return false;
    }
    trace_polygon(canvas, *hole.polygon);
    return true;
}

void add_holes(Canvas& canvas, const PainterPolicy& policy, const Path& path) {
    for (const Path& hole : path.holes) {
        if (!hole.polygon && !hole.circle && !hole.rect) {
            continue;
        }
        canvas.begin_hole();
        const bool traced = policy.hole_order == HoleOrder::polygon_circle_rect
                                ? trace_hole_polygon(canvas, hole) || trace_hole_circle(canvas, policy, hole)
                                : trace_hole_circle(canvas, policy, hole) || trace_hole_polygon(canvas, hole);
        if (!traced) {
            canvas.add_rect(*hole.rect);
        }
        canvas.end_hole();
    }
}

/// Cuts the holes out of the traced area and paints it.
void finish_area(Canvas& canvas, const PainterPolicy& policy, const Path& path, Paint paint) {
    add_holes(canvas, policy, path);
    if (paint.fill) {
        canvas.fill();
    }
    if (paint.stroke) {
        canvas.stroke();
    }
}

void trace_open(Canvas& canvas, const std::vector<Point>& points) {
    canvas.move_to(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        canvas.line_to(points[i]);
    }
}

}  // namespace

PainterPolicy qpainter_policy() {
    return PainterPolicy{};
}

PainterPolicy nanovg_policy() {
    PainterPolicy policy;
    policy.line_without_stroke_drawn = true;
    policy.arc_is_area = true;
    policy.fill_without_solid = true;
    policy.turn_above = quarter_turn;
    policy.turn_at_upper_limit = true;
    policy.turn_below = -quarter_turn;
    policy.turn_for_negative = half_turn;
    policy.smallest_rotation = 1e-4;
    policy.hole_order = HoleOrder::circle_polygon_rect;
    policy.hole_circle_radius_checked = false;
    return policy;
}

float drawing_angle(const Text& text, const PainterPolicy& policy) {
    const float a = within_half_a_turn(text.angle);
    if (text.orientation != 1) {
        return a;
    }
    const bool above = policy.turn_at_upper_limit ? a >= policy.turn_above : a > policy.turn_above;
    if (above) {
        return a + half_turn;
    }
    if (a <= policy.turn_below) {
        return a + policy.turn_for_negative;
    }
    return a;
}

OBB turned_text_box(Point position, float angle, float left, float top, float width, float height) {
    // Turned by a factor of 0, an infinite side would give no number.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(width) || !std::isfinite(height)) {
        return OBB{position, {0, 0}, {0, 0}};
    }
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const OBB box{{position.x + c * left - s * top, position.y + s * left + c * top},
                  {c * width, s * width},
                  {-s * height, c * height}};
    // Near the end of the range a box of finite sides may still reach beyond it.
    for (const Point corner : {box.origin, box.origin + box.u, box.origin + box.v, box.origin + box.u + box.v}) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) {
            return OBB{position, {0, 0}, {0, 0}};
        }
    }
    return box;
}

bool draw_path(Canvas& canvas, const PainterPolicy& policy, const Group& group, const Path& path) {
    SavedState saved(canvas);
    const Paint paint = apply_paint(canvas, policy, group, path);

    if (path.polygon) {
        canvas.begin_outline();
        trace_polygon(canvas, *path.polygon);
        finish_area(canvas, policy, path, paint);
    } else if (path.line) {
        if (paint.stroke || policy.line_without_stroke_drawn) {
            canvas.begin_outline();
            canvas.move_to(path.line->from);
            canvas.line_to(path.line->to);
            canvas.stroke();
        }
    } else if (path.circle) {
        if (path.circle->radius > smallest_radius) {
            canvas.begin_outline();
            canvas.add_circle(*path.circle);
            finish_area(canvas, policy, path, paint);
        }
    } else if (path.arc) {
        if (path.arc->radius > smallest_radius && std::isfinite(path.arc->start_angle) &&
            std::isfinite(path.arc->sweep_angle)) {
            // Started within half a turn and sweeping at most one: the back ends work out its ends in floats, off
            // for a start of many turns, and a sweep of very many overflows their degrees.
            CircleArc arc = *path.arc;
            arc.start_angle = within_half_a_turn(arc.start_angle);
            arc.sweep_angle = std::clamp(arc.sweep_angle, -2 * half_turn, 2 * half_turn);
            canvas.begin_outline();
            canvas.add_arc(arc);
            if (policy.arc_is_area) {
                finish_area(canvas, policy, path, paint);
            } else {
                canvas.stroke();
            }
        }
    } else if (path.segments) {
        canvas.begin_outline();
        for (const Segment& segment : *path.segments) {
            canvas.move_to(segment.from);
            canvas.line_to(segment.to);
        }
        canvas.stroke();
    } else if (path.polyline) {
        if (path.polyline->size() >= 2) {
            canvas.begin_outline();
            trace_open(canvas, *path.polyline);
            canvas.stroke();
        }
    } else if (path.rect) {
        canvas.begin_outline();
        canvas.add_rect(*path.rect);
        finish_area(canvas, policy, path, paint);
    } else if (path.text) {
        const bool rotate = std::abs(static_cast<double>(path.text->angle)) > policy.smallest_rotation;
        canvas.draw_text(*path.text, drawing_angle(*path.text, policy), rotate);
    } else {
        return false;
    }
    return true;
}

}  // namespace qvx::gs::vg
