#pragma once
// The drawing of one path that the QPainter and NanoVG back ends share. A back end supplies a Canvas (its
// drawing calls) and a PainterPolicy (where the two back ends deliberately differ); the core resolves the
// path's fill and stroke, picks its shape and traces it.

#include <cstdint>

#include "qvx/gs/vg/scene.h"

namespace qvx::gs::vg {

/// The colour drawn for a stroke or pattern index past the end of its table, opaque magenta-pink.
inline constexpr RGBA fallback_color{1.0f, 0.2f, 1.0f, 1.0f};
inline constexpr float fallback_line_width = 1.0f;

/// The drawing calls of one back end. The core calls them between `save` and `restore`; an outline is
/// traced from `begin_outline` and painted by `fill` and `stroke`.
class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void save() = 0;
    virtual void restore() = 0;

    /// The colour of later fills (and, where the back end draws texts with it, of texts).
    virtual void set_fill(const RGBA& color) = 0;
    /// The pen of later strokes (and, where the back end draws texts with it, of texts).
    virtual void set_stroke(const RGBA& color, float line_width) = 0;

    virtual void begin_outline() = 0;
    virtual void move_to(Point p) = 0;
    virtual void line_to(Point p) = 0;
    virtual void close_outline() = 0;
    virtual void add_circle(const Circle& circle) = 0;
    /// The arc from its start through its signed sweep, as an open piece of the outline.
    virtual void add_arc(const CircleArc& arc) = 0;
    virtual void add_rect(const Rect& rect) = 0;

    /// What is traced between these two calls is cut out of the outline.
    virtual void begin_hole() = 0;
    virtual void end_hole() = 0;

    virtual void fill() = 0;
    virtual void stroke() = 0;

    /// Draws `text` at its position, turned by `angle` when `rotate` is set, in the back end's text colour.
    virtual void draw_text(const Text& text, float angle, bool rotate) = 0;
};

/// The order in which a hole's members are tried.
enum class HoleOrder { polygon_circle_rect, circle_polygon_rect };

/// Where the back ends differ.
struct PainterPolicy {
    /// Stroke a `line` that has no stroke index, with the stroke in force.
    bool line_without_stroke_drawn = false;
    /// Trace an `arc` as an area: holes added, filled by its pattern and stroked by its stroke index. Otherwise
    /// it is always stroked and never filled.
    bool arc_is_area = false;
    /// A pattern without `solid` still fills, with the colour in force. Otherwise it fills nothing.
    bool fill_without_solid = false;
    /// With orientation 1 a text is turned by half a turn when its angle is above `turn_above` (or equal to
    /// it, with `turn_at_upper_limit`) or at most `turn_below`.
    float turn_above = 1.4707963f;
    bool turn_at_upper_limit = false;
    float turn_below = -1.6707964f;
    /// The half turn added to a negative angle: -pi or +pi.
    float turn_for_negative = -3.1415927f;
    /// A text whose |angle| is at most this is drawn without rotation; negative to always rotate.
    double smallest_rotation = -1;
    HoleOrder hole_order = HoleOrder::polygon_circle_rect;
    /// Hole circles of radius 1e-6 or less add nothing.
    bool hole_circle_radius_checked = true;
};

/// The policy of the QPainter back end.
PainterPolicy qpainter_policy();
/// The policy of the NanoVG back end.
PainterPolicy nanovg_policy();

/// The angle at which `text` is drawn: its `angle`, turned by half a turn for readability when its
/// orientation is 1 and it points leftwards by the policy's limits.
float drawing_angle(const Text& text, const PainterPolicy& policy);

/// The box of a text that lies from (left, top) to (left + width, top + height) in its own frame (x along the
/// baseline, y downwards, the anchor at the origin), turned by `angle` about `position`. A box with a side or a
/// corner beyond the largest float, or a side that is no number, is the point `position`.
OBB turned_text_box(Point position, float angle, float left, float top, float width, float height);

/// Draws the first plain shape of `path` with the group's tables. Returns false, having drawn nothing, when
/// the path holds none (it then belongs to the composite expansion); true also when a size test leaves
/// nothing to draw. A negative stroke or pattern index throws std::out_of_range. The canvas state is
/// restored on every way out.
bool draw_path(Canvas& canvas, const PainterPolicy& policy, const Group& group, const Path& path);

}  // namespace qvx::gs::vg
