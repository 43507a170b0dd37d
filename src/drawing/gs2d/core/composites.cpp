// The expansion of axes, callouts and linear dimensions into lines, arrowheads and labels.

#include <cmath>
#include <string>
#include <vector>

#include "qvx/gs/vg/renderer.h"
#include "qvx/gs/vg/xform.h"

namespace qvx::gs::vg {
namespace {

// Squared lengths below this count as no direction or no distance.
constexpr float degenerate_squared_length = 0.001f;
constexpr float axis_length = 30;
constexpr float axis_arrow_size = 10;
constexpr float axis_label_gap = 5;
constexpr float leader_length = 75;
// The extension lines run this far from the measured points; the dimension line lies
// `extend_beyond_dim_line` short of their ends.
constexpr float extension_length = 30;
constexpr float tick_factor = 0.7f;
constexpr double smallest_tick_extension = 0.001;

float squared_length(Vector v) {
    return v.x * v.x + v.y * v.y;
}

/// The group the pieces of one composite are collected in, drawn with black lines and black fills.
class Pieces {
  public:
    // Each table gets one entry, so index 0 in the pieces below means these and not the tables of
    // the group being drawn.
    Pieces() {
        group_.strokes.push_back(Stroke{1, RGBA{0, 0, 0, 1}});
        group_.patterns.push_back(Pattern{RGBA{0, 0, 0, 1}});
    }

    void line(Point a, Point b) {
        Path path;
        path.polyline = std::vector<Point>{a, b};
        path.stroke = 0;
        group_.paths.push_back(std::move(path));
    }

    /// An arrowhead of length `size` and base width size/2 with its tip at `tip`, pointing along the unit
    /// vector `d`.
    void arrowhead(Point tip, Vector d, float size) {
        // For `d` = (1, 0) and size 10 this is (0, -2.5), so the base corners lie 10 behind the
        // tip and 5 apart. A `d` that is not of unit length would change both.
        const Vector across = (size / 4) * Vector{d.y, -d.x};
        const Point base = tip - size * d;
        Path path;
        path.polygon = std::vector<Point>{tip, base + across, base - across};
        path.pattern = 0;
        group_.paths.push_back(std::move(path));
    }

    void label(Text text, bool stroked) {
        Path path;
        path.text = std::move(text);
        path.pattern = 0;
        if (stroked) {
            path.stroke = 0;
        }
        group_.paths.push_back(std::move(path));
    }

    // The group holds lines, polygons and texts but no composite, so rendering it does not lead
    // back into this expansion.
    void draw(RendererBase& renderer) const { renderer.render(group_); }

  private:
    Group group_;
};

// Returns null for an index outside the table, on which the callers draw nothing. The pointer
// leads into `group` and is good only while its table is unchanged.
const DimensionStyle* style_at(const Group& group, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= group.dimstyles.size()) {
        return nullptr;
    }
    return &group.dimstyles[static_cast<std::size_t>(index)];
}

Text styled_text(const DimensionStyle& style, const std::string& line, Point position, float angle) {
    Text text;
    text.font = style.font;
    text.size = style.font_size;
    text.orientation = style.text_orientation;
    text.text = line;
    text.position = position;
    text.angle = angle;
    text.halign = 1;
    return text;
}

// The shafts scale with the given axis vectors, while arrowheads and label gaps use their unit
// directions. An x axis of (2, 0) from the origin ends at (60, 0), with an arrowhead 10 long and
// the label at (65, 0).
void expand_axes(RendererBase& renderer, const Axes& axes) {
    const Vector x_direction = normalized(axes.x_axis);
    const Vector y_direction = normalized(axes.y_axis);
    const Point x_tip = axes.origin + axis_length * axes.x_axis;
    const Point y_tip = axes.origin + axis_length * axes.y_axis;

    Pieces pieces;
    pieces.line(axes.origin, x_tip);
    pieces.line(axes.origin, y_tip);
    pieces.arrowhead(x_tip, x_direction, axis_arrow_size);
    pieces.arrowhead(y_tip, y_direction, axis_arrow_size);

    Text x_label;
    x_label.text = axes.x_label;
    x_label.position = x_tip + axis_label_gap * x_direction;
    x_label.halign = 0;
    pieces.label(std::move(x_label), true);
    Text y_label;
    y_label.text = axes.y_label;
    y_label.position = y_tip + axis_label_gap * y_direction;
    y_label.halign = 1;
    pieces.label(std::move(y_label), true);
    pieces.draw(renderer);
}

// Places everything around the middle of a leader that ends at the tip. For a tip at (100, 0) and
// direction (1, 0) the tail is at (25, 0) and the middle at (62.5, 0). A direction shorter than
// about 0.032 or an unknown style draws nothing.
void expand_callout(RendererBase& renderer, const Group& group, const Callout& callout) {
    if (squared_length(callout.direction) < degenerate_squared_length) {
        return;
    }
    const DimensionStyle* style = style_at(group, callout.dimstyle);
    if (style == nullptr) {
        return;
    }
    const Vector d = normalized(callout.direction);
    const Vector leader = leader_length * d;
    const Point tail = callout.tip - leader;
    const Point middle = tail + leader / 2;
    const Vector n = callout.side;
    // Turns the text so that its upward direction is `side`: with y downward, (0, -1) gives angle
    // 0 and (1, 0) a quarter turn.
    const float angle = std::atan2(n.y, n.x) - std::atan2(-1.0f, 0.0f);

    Pieces pieces;
    pieces.line(tail, callout.tip);
    pieces.arrowhead(callout.tip, d, style->arrow_size);

    enum class Stack { tail, side, opposite };
    const auto add_stack = [&](const std::vector<std::string>& lines, Stack stack) {
        // The total height is needed before the first line can be placed, so the lines are
        // measured here, unturned, and again below at their final angle.
        float total = 0;
        for (const std::string& line : lines) {
            total += length_in_range(renderer.text_extents(styled_text(*style, line, {}, 0)).v);
        }
        // A stack taller than the floats reach stands at the leader's middle, as one label beyond them does.
        const bool measurable = std::isfinite(total);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Text text = styled_text(*style, lines[i], middle, angle);
            if (!measurable) {
                pieces.label(std::move(text), true);
                continue;
            }
            const OBB box = renderer.text_extents(text);
            const float w = length_in_range(box.u);
            const float h = length_in_range(box.v);
            const float from_leader = total - h * (static_cast<float>(i) + 0.5f);
            Vector offset;
            switch (stack) {
                case Stack::tail:
                    // From the middle this goes back to the tail and half the line's width beyond
                    // it; the terms in `total` and `h` centre the stack across the leader.
                    offset = -(leader / 2) - (w / 2) * d - (total / 2) * n + (h * (static_cast<float>(i) + 0.5f)) * n;
                    break;
                case Stack::side:
                    offset = from_leader * n;
                    break;
                case Stack::opposite:
                    offset = -(from_leader * n);
                    break;
            }
            text.position = text.position + offset;
            pieces.label(std::move(text), true);
        }
    };
    add_stack(callout.tail_lines, Stack::tail);
    add_stack(callout.side_lines, Stack::side);
    add_stack(callout.opposite_lines, Stack::opposite);
    pieces.draw(renderer);
}

// Measures the label at the middle of the dimension line, then decides whether it stays there or
// moves out beyond `end`. A span shorter than about 0.032 or an unknown style draws nothing; one
// whose square overflows compares as infinite and goes on.
void expand_linear_dimension(RendererBase& renderer, const Group& group, const LinearDimension& dimension) {
    const Vector span = dimension.end - dimension.start;
    if (squared_length(span) < degenerate_squared_length) {
        return;
    }
    const float distance = length_in_range(span);
    // Half the span points the same way and stays within the floats where the span itself overflows.
    const Vector half_span{dimension.end.x / 2 - dimension.start.x / 2, dimension.end.y / 2 - dimension.start.y / 2};
    const Vector d = normalized(half_span);
    const Vector n = Vector{d.y, -d.x};
    const DimensionStyle* style = style_at(group, dimension.dimstyle);
    if (style == nullptr) {
        return;
    }
    const float t = style->extend_beyond_dim_line;
    const bool ticks_possible = static_cast<double>(t) > smallest_tick_extension;

    // For start (0, 0), end (100, 0) and t = 5, `n` is (0, -1), which puts the line from (0, -25)
    // to (100, -25). Swapping the two points puts it on the other side.
    const Vector to_line = (extension_length - t) * n;
    const Point a = dimension.start + to_line;
    const Point b = dimension.end + to_line;
    // Halved before they are added, as the sum of two points may be beyond the floats.
    const Point m =
        Point{dimension.start.x / 2 + dimension.end.x / 2, dimension.start.y / 2 + dimension.end.y / 2} + to_line;

    Text label = styled_text(*style, dimension.text, m, std::atan2(d.y, d.x));
    const OBB box = renderer.text_extents(label);
    // The midpoints of two opposite sides of the box, where the halves of the line stop. They
    // belong to the label at `m` and are used only if it stays there.
    const Point towards_a = box.origin + box.v / 2;
    const Point towards_b = box.origin + box.u + box.v / 2;
    const float label_width = length_in_range(box.u);

    // With arrowheads of 10 and a label 40 wide the distance must exceed 65. Without a dimension
    // line there is nothing to break, so the label stays in the middle at any distance.
    const bool fits =
        !style->show_dim_line || distance > (style->show_arrows ? 2.5f * style->arrow_size + label_width : label_width);
    if (!fits) {
        label.position = b + length_in_range(box.v) * d;
        if (style->show_arrows) {
            label.position = label.position + (2 * style->arrow_size) * d;
        } else if (style->show_ticks) {
            label.position = label.position + style->arrow_size * d;
        }
    }

    Pieces pieces;
    pieces.label(std::move(label), false);
    if (style->show_extension_lines) {
        pieces.line(dimension.start, dimension.start + extension_length * n);
        pieces.line(dimension.end, dimension.end + extension_length * n);
    }
    if (style->show_dim_line) {
        if (fits) {
            pieces.line(a - t * d, towards_a);
            pieces.line(b + t * d, towards_b);
        } else {
            pieces.line(a, b);
        }
    }
    if (style->show_arrows) {
        // The tips touch `a` and `b` in both cases: the heads lie between them when the label
        // fits, and outside, pointing inwards, when it does not.
        pieces.arrowhead(a, fits ? -d : d, style->arrow_size);
        pieces.arrowhead(b, fits ? d : -d, style->arrow_size);
    }
    if (style->show_ticks && ticks_possible) {
        // With t = 5, `d` = (1, 0) and `n` = (0, -1) this is (3.5, -3.5), giving a tick at 45
        // degrees, about 9.9 long, centred on each end.
        const Vector slant = (tick_factor * t) * d + (tick_factor * t) * n;
        pieces.line(a - slant, a + slant);
        pieces.line(b - slant, b + slant);
    }
    pieces.draw(renderer);
}

}  // namespace

// Takes the first composite present, in the order axes, callout, linear dimension. True means the
// path held one, even if nothing could be drawn for it; false leaves the path to the caller.
bool render_builtin_composites(RendererBase& renderer, const Group& group, const Path& path) {
    if (path.axes) {
        expand_axes(renderer, *path.axes);
    } else if (path.callout) {
        expand_callout(renderer, group, *path.callout);
    } else if (path.linear_dimension) {
        expand_linear_dimension(renderer, group, *path.linear_dimension);
    } else {
        return false;
    }
    return true;
}

}  // namespace qvx::gs::vg
