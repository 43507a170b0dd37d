// Setting up and freeing the data slots for evaluation, and the trace switches.

#include "qvx/geo/evaluation/module_state.h"

#include <cstdlib>
#include <limits>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/settings.h"

namespace qvx::geo {

namespace {

/// Bit value of the frame flags that says they carry a frame mode.
constexpr int frame_mode_given = 4;

bool valid_axis(int axis) {
    return axis >= 1 && axis <= 3;
}

/// The axis after `axis` in the cyclic order 1, 2, 3.
int next_axis(int axis) {
    return axis % 3 + 1;
}

/// The axis number of a signed axis code; the lowest integer, which has no 32-bit magnitude, names none.
int axis_number(int code) {
    return code == std::numeric_limits<int>::min() ? 0 : std::abs(code);
}

void set_axes(Slot& slot, const std::optional<AxisRecord>& axes) {
    slot.axis_convention = 3;
    std::array<int, 3> order{0, 0, 0};  // first, second, vertical
    if (axes && valid_axis(axis_number((*axes)[0]))) {
        slot.axis_convention = (*axes)[0];
        order = {axis_number((*axes)[1]), axis_number((*axes)[2]), axis_number((*axes)[3])};
    }
    auto& [first, second, vertical] = order;
    if (!valid_axis(vertical)) {
        vertical = axis_number(slot.axis_convention);
    }
    if (!valid_axis(first)) {
        first = next_axis(vertical);
    }
    if (!valid_axis(second)) {
        second = next_axis(first);
    }
    slot.axis_order = order;
}

void set_frame_words(Slot& slot, std::optional<int> system_kind, std::optional<int> frame_flags) {
    slot.system = system_kind.value_or(0);
    slot.system_mode = frame_flags ? (*frame_flags & 3) : 0;
    slot.system_divisions = frame_flags && (*frame_flags & frame_mode_given) != 0 ? (*frame_flags / 8) & 15 : 1;
}

/// The trace switches as the core library's option group has them now.
int trace_switches() {
    int word = 0;
    for (int bit = 1; bit <= debug_bit::highest_read; bit *= 2) {
        if (q::settings().option(trace_option_group, bit)) {
            word |= bit;
        }
    }
    return word;
}

}  // namespace

bool tracing(int bits) {
    return (geometry_store().debug & bits) != 0;
}

FrameSettings frame_settings(std::optional<int> slot_index) {
    const Slot* slot = QDB_GEO_DATA_GET_QDB(slot_index);
    if (!slot) {
        return {};
    }
    return {slot->axis_order[0], slot->axis_order[1], slot->axis_order[2],
            slot->system,        slot->system_mode,   slot->system_divisions};
}

void QDB_GEO_INITIALIZE(int slot_index, std::optional<AxisRecord> axes, std::optional<int> system_kind,
                        std::optional<int> frame_flags) {
    Slot* slot = geometry_store().slot(slot_index);
    if (!slot) {
        return;
    }
    set_axes(*slot, axes);
    set_frame_words(*slot, system_kind, frame_flags);
    geometry_store().debug_unit = q::print_unit;
    geometry_store().debug = trace_switches();
    QDB_GEO_DATA_INIT(slot_index);
}

void QDB_GEO_FINALIZE(std::optional<int> slot) {
    QDB_GEO_DATA_FREE(slot);
}

}  // namespace qvx::geo
