#pragma once
// The background grid and the two rulers of a view. Their geometry is in logical pixels; only the tick
// values are scene coordinates.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvx/gs/vg/scene.h"

namespace qvx::gs::vg {

class CommonRendererImpl;

/// A scene coordinate along one axis and where it lies on the screen, in logical pixels.
struct Tick {
    float value = 0;
    float position = 0;
};

struct AxisTicks {
    std::vector<Tick> major;
    std::vector<Tick> minor;
    std::int32_t orientation = 0;  ///< 0 the x axis, 1 the y axis
};

struct Ruler {
    std::int32_t orientation = 0;  ///< 0 along the top edge, 1 along the left edge
    AxisTicks ticks;
    /// Writes a tick value as a label; when empty, fixed notation with 3 decimals. Trailing zeros after a
    /// point, and then a trailing point, are removed from either.
    std::function<std::string(double)> value_formatter;
};

struct Grid {
    AxisTicks x{{}, {}, 0};
    AxisTicks y{{}, {}, 1};
};

/// The minor step for a scene length `f` of 10 logical pixels: the next of 1, 2, 5 times a power of ten at
/// or above `f`, decided in single precision (so 5 gives 10), never below 0.001. A non-finite `f` is
/// returned as it is.
float minor_tick_step(float f);

/// Refills `ticks` along its axis for the view shown with transform `m` and its inverse `m_inverse`: major
/// ticks every 5 minor steps, in rising value, from one step below the surface's range to one above it, and
/// between neighbouring major ticks the minor ones, both ends included. An axis may run either way on the
/// screen. One whose range or step is not finite, or that would need more than `max_major_ticks` ticks,
/// gets none.
void compute_ticks(AxisTicks& ticks, const CommonRendererImpl& view, const Xform& m, const Xform& m_inverse);
void compute_grid_ticks(Grid& grid, const CommonRendererImpl& view, const Xform& m, const Xform& m_inverse);

inline constexpr std::size_t max_major_ticks = 10000;

/// The smallest and largest position over both lists; none when either is empty.
std::optional<std::pair<float, float>> tick_span(const AxisTicks& ticks);

/// Replaces the paths of `group` with the grid lines: a path of major and then one of minor segments. The
/// two strokes are added on the first call and kept.
void build_grid_group(const Grid& grid, Group& group);
/// Replaces the paths of `group` with the ruler's labels and tick marks. The first call makes the group
/// untransformable and adds its stroke and label pattern. A formatter's exception passes out.
void build_ruler_group(const Ruler& ruler, Group& group);

/// The label of a tick value without a formatter, in the classic locale: "5", "2.5", "0.125", "1000".
std::string default_tick_label(double value);

}  // namespace qvx::gs::vg
