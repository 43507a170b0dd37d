// Tick values of the grid and the rulers, and the groups that draw them.

#include "qvx/gs/vg/rulers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "qvx/gs/vg/view.h"
#include "qvx/gs/vg/xform.h"

namespace qvx::gs::vg {
namespace {

// A minor step is the scene length of this many logical pixels, rounded up in the series 1, 2, 5.
constexpr float minor_step_pixels = 10;
constexpr int minor_steps_per_major = 5;

constexpr float grid_line_width = 0.5f;
constexpr RGBA grid_major_color{0, 0.67058825f, 0.9607843f, 0.4f};
constexpr RGBA grid_minor_color{0, 0.67058825f, 0.9607843f, 0.25f};

constexpr Stroke ruler_stroke{1.0f, RGBA{0, 0, 0, 0.6f}};
constexpr RGBA ruler_label_color{0.4f, 0.4f, 0.4f, 1.0f};
constexpr float ruler_label_size = 9;
constexpr float ruler_label_distance = 12;
constexpr float major_mark_length = 7;
constexpr float minor_mark_length = 3;

float screen_position(float value, const Xform& m, std::int32_t orientation) {
    return orientation == 0 ? value * m.a[0] + m.a[2] : value * m.a[4] + m.a[5];
}

/// The index of trunc(value / step), if it is a finite number within 32-bit integers.
std::optional<std::int64_t> truncated_index(float value, float step) {
    const float ratio = value / step;
    if (!std::isfinite(ratio) || std::abs(ratio) >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(static_cast<std::int32_t>(ratio));
}

/// The scene coordinates along an axis at the two ends of the surface, the lower first, and the scene length
/// of one logical pixel there.
struct AxisRange {
    float low;
    float high;
    float per_pixel;
};

/// None when the range is not finite. The surface's end is taken in surface pixels, not logical pixels, so
/// with a pixel ratio above 1 the range runs on past the visible edge.
std::optional<AxisRange> visible_range(const CommonRendererImpl& view, const Xform& m_inverse, std::int32_t axis) {
    // In doubles: zoomed far out, the width times the scene length of a pixel can leave the floats on the way to
    // a far end that does not.
    const auto scene_at = [&](float pixel) {
        const auto& a = m_inverse.a;
        const double scale = axis == 0 ? a[0] : a[4];
        const double shift = axis == 0 ? a[2] : a[5];
        return static_cast<float>(scale * pixel + shift);
    };
    const float start = scene_at(0);
    const float end = scene_at(axis == 0 ? view.viewport.width : view.viewport.height);
    if (!std::isfinite(start) || !std::isfinite(end)) {
        return std::nullopt;
    }
    // An axis that runs upwards on the screen has its lower end at the bottom. The length of a pixel is the
    // scale itself: far from the origin, the difference of two scene points is rounded to the floats' steps
    // there, which may be as long as a pixel.
    const float per_pixel = std::abs(axis == 0 ? m_inverse.a[0] : m_inverse.a[4]);
    return AxisRange{std::min(start, end), std::max(start, end), per_pixel};
}

/// Between each two neighbouring major ticks the five minor steps, both majors included.
void add_minor_ticks(AxisTicks& ticks, const Xform& m) {
    for (std::size_t i = 0; i + 1 < ticks.major.size(); ++i) {
        const float a = ticks.major[i].value;
        const float b = ticks.major[i + 1].value;
        const float minor_step = (b - a) / minor_steps_per_major;
        for (int j = 0; j < minor_steps_per_major; ++j) {
            const float value = a + static_cast<float>(j) * minor_step;
            ticks.minor.push_back({value, screen_position(value, m, ticks.orientation)});
        }
        ticks.minor.push_back(ticks.major[i + 1]);
    }
}

std::string without_trailing_zeros(std::string text) {
    if (text.find('.') == std::string::npos) {
        return text;
    }
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

float minor_tick_step(float f) {
    if (!std::isfinite(f)) {
        return f;
    }
    float g = f;
    float k = 1;
    while (g >= 0.005f) {
        g = static_cast<float>(static_cast<double>(g) / 10);
        k = static_cast<float>(static_cast<double>(k) + 1);
    }
    // The power stays a double: ten to the 39 leaves the floats while a step of 5e36 does not.
    const double power = std::pow(10.0, static_cast<double>(k) - 1);
    const double widened = g;
    if (widened < 0.0009999999776482583) {
        return static_cast<float>(power * 0.001f);
    }
    if (widened < 0.0019999999552965165) {
        return static_cast<float>(power * 0.002f);
    }
    return static_cast<float>(power * 0.005f);
}

void compute_ticks(AxisTicks& ticks, const CommonRendererImpl& view, const Xform& m, const Xform& m_inverse) {
    ticks.major.clear();
    ticks.minor.clear();
    const std::int32_t axis = ticks.orientation;
    const auto range = visible_range(view, m_inverse, axis);
    if (!range) {
        return;
    }
    const float major_step = minor_steps_per_major * minor_tick_step(range->per_pixel * minor_step_pixels);
    const auto first = truncated_index(range->low, major_step);
    const auto last = truncated_index(range->high, major_step);
    if (!std::isfinite(major_step) || !first || !last) {
        return;
    }
    // One major step beyond either end.
    const std::int64_t low = *first - 1;
    const std::int64_t high = *last + 1;
    if (static_cast<std::uint64_t>(high - low) >= max_major_ticks) {
        return;
    }
    for (std::int64_t i = low; i <= high; ++i) {
        // Near the floats' end the step beyond an end may lie beyond them.
        const float value = static_cast<float>(i) * major_step;
        if (std::isfinite(value)) {
            ticks.major.push_back({value, screen_position(value, m, axis)});
        }
    }
    add_minor_ticks(ticks, m);
}

void compute_grid_ticks(Grid& grid, const CommonRendererImpl& view, const Xform& m, const Xform& m_inverse) {
    compute_ticks(grid.x, view, m, m_inverse);
    compute_ticks(grid.y, view, m, m_inverse);
}

std::optional<std::pair<float, float>> tick_span(const AxisTicks& ticks) {
    if (ticks.major.empty() || ticks.minor.empty()) {
        return std::nullopt;
    }
    float low = ticks.major.front().position;
    float high = low;
    for (const auto* list : {&ticks.major, &ticks.minor}) {
        for (const Tick& tick : *list) {
            low = std::min(low, tick.position);
            high = std::max(high, tick.position);
        }
    }
    return std::pair{low, high};
}

void build_grid_group(const Grid& grid, Group& group) {
    group.paths.clear();
    if (group.strokes.empty()) {
        group.strokes.push_back({grid_line_width, grid_major_color});
        group.strokes.push_back({grid_line_width, grid_minor_color});
    }
    Path major;
    major.stroke = 0;
    major.segments.emplace();
    Path minor;
    minor.stroke = 1;
    minor.segments.emplace();
    const auto ry = tick_span(grid.y);
    const auto rx = tick_span(grid.x);
    if (ry && rx) {
        for (const Tick& tick : grid.x.major) {
            major.segments->push_back({{tick.position, ry->first}, {tick.position, ry->second}});
        }
        for (const Tick& tick : grid.x.minor) {
            minor.segments->push_back({{tick.position, ry->first}, {tick.position, ry->second}});
        }
        for (const Tick& tick : grid.y.major) {
            major.segments->push_back({{rx->first, tick.position}, {rx->second, tick.position}});
        }
        for (const Tick& tick : grid.y.minor) {
            minor.segments->push_back({{rx->first, tick.position}, {rx->second, tick.position}});
        }
    }
    group.paths.push_back(std::move(major));
    group.paths.push_back(std::move(minor));
}

std::string default_tick_label(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(3);
    out << value;
    return without_trailing_zeros(out.str());
}

void build_ruler_group(const Ruler& ruler, Group& group) {
    if (group.strokes.empty()) {
        group.transformable = false;
        group.strokes.push_back(ruler_stroke);
        group.patterns.push_back(Pattern{ruler_label_color});
    }
    const auto pattern = static_cast<std::int32_t>(group.patterns.size()) - 1;
    const auto stroke = static_cast<std::int32_t>(group.strokes.size()) - 1;
    group.paths.clear();
    const bool horizontal = ruler.orientation == 0;

    for (const Tick& tick : ruler.ticks.major) {
        const float at = std::round(tick.position);
        Text label;
        label.size = ruler_label_size;
        label.text = ruler.value_formatter ? without_trailing_zeros(ruler.value_formatter(tick.value))
                                           : default_tick_label(tick.value);
        label.position = horizontal ? Point{at, ruler_label_distance} : Point{ruler_label_distance, at};
        label.halign = horizontal ? 1 : 0;
        Path path;
        path.pattern = pattern;
        path.stroke = stroke;
        path.text = std::move(label);
        group.paths.push_back(std::move(path));
    }

    Path marks;
    marks.stroke = stroke;
    marks.segments.emplace();
    const auto add_marks = [&](const std::vector<Tick>& ticks, float mark_length) {
        for (const Tick& tick : ticks) {
            const float at = std::round(tick.position);
            marks.segments->push_back(horizontal ? Segment{{at, 0}, {at, mark_length}}
                                                 : Segment{{0, at}, {mark_length, at}});
        }
    };
    add_marks(ruler.ticks.major, major_mark_length);
    add_marks(ruler.ticks.minor, minor_mark_length);
    group.paths.push_back(std::move(marks));
}

}  // namespace qvx::gs::vg
