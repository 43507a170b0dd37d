// The problem type, system type and axis convention that a system record's first words give.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>

#include "qvx/d/structure/system_table.h"

namespace qvx::d::structure {
namespace {

constexpr std::size_t system_code_word = 0;
constexpr std::size_t axis_code_word = 1;
constexpr std::size_t result_bits_word = 5;
constexpr std::size_t box_word = 6;
constexpr int result_bit_mask = 127;
/// Box extents beyond this do not count when the vertical axis is chosen by the box.
constexpr float largest_extent = 1e10f;

/// The vertical axis of a spatial system without an axis code: the axis of the box's smallest extent, ties
/// to the later axis. `start` stays when x's extent is beyond `largest_extent` and no later axis is as small.
int axis_of_smallest_extent(std::span<const Word, system_record_words> record, int start) {
    const auto real = [&](std::size_t index) { return std::bit_cast<float>(record[index]); };
    const float dx = real(box_word + 3) - real(box_word);
    const float dy = real(box_word + 4) - real(box_word + 1);
    const float dz = real(box_word + 5) - real(box_word + 2);
    int axis = start;
    float smallest = std::min(largest_extent, dx);
    if (dx <= largest_extent) {
        axis = 1;
    }
    if (dy <= smallest) {
        axis = 2;
        smallest = std::min(smallest, dy);
    }
    if (dz <= smallest) {
        axis = 3;
    }
    return axis;
}

/// The axis number of a signed axis code. A damaged code of the lowest integer has no 32-bit magnitude; it
/// takes the highest, which names no axis as the code does not.
int axis_number(int code) {
    return code == INT_MIN ? INT_MAX : std::abs(code);
}

int next_axis(int axis) {
    return axis % 3 + 1;
}

void spatial_axes(std::span<const Word, system_record_words> record, int axis_code, ProblemType& type) {
    type.iachs = axis_code;
    int vertical = axis_number(axis_code);
    if (axis_code == 0 || type.iprob == 9) {
        vertical = axis_of_smallest_extent(record, vertical);
    }
    type.axes[2] = vertical;
    if (type.iprob == 0 && axis_code > 0) {
        type.axes[1] = next_axis(vertical);
        type.axes[0] = next_axis(type.axes[1]);
    } else {
        type.axes[0] = next_axis(vertical);
        type.axes[1] = next_axis(type.axes[0]);
    }
    type.igdir = axis_number(axis_code);
}

void plane_axes(int system_type, int flag, int axis_code, ProblemType& type) {
    type.axes[2] = 3;
    if (system_type == 2) {
        axis_code = 0;
    }
    if (flag == 0) {
        type.axes[0] = 2;
        type.axes[1] = 1;
        type.iachs = axis_code != 0 ? axis_code : system_type + 1;
    } else {
        type.axes[0] = 1;
        type.axes[1] = 2;
        type.iachs = axis_code != 0 ? axis_code : -(system_type + 1);
    }
    type.igdir = axis_number(type.iachs);
}

int default_result_bits(int system_type) {
    switch (system_type) {
        case 1:
            return 35;
        case 2:
            return 28;
        default:
            return 127;
    }
}

}  // namespace

int QDB_INI_IPROBTYPE(std::span<Word, system_record_words> record, ProblemType& type) {
    const Word code = record[system_code_word];
    if (code < 0) {
        type = {};
        return type.iachs;
    }
    const int axis_code = record[axis_code_word];
    ProblemType derived;
    derived.iprob = std::abs(code) % 1000;
    int system_type = code / 10;
    if (system_type == 2) {
        system_type = 0;
    } else if (system_type == 3) {
        system_type = 2;
    }
    int flag = 0;
    if (derived.iprob == 18 || derived.iprob == 19) {
        derived.isyst = 4;
        derived.isyst_flag = 1;
        system_type = 4;
        flag = 1;
    } else {
        derived.isyst = system_type;
        flag = (derived.iprob % 10 & 4) != 0 ? 1 : 0;
        derived.isyst_flag = flag;
    }
    if ((record[result_bits_word] & result_bit_mask) == 0) {
        record[result_bits_word] = default_result_bits(system_type);
    }
    if (system_type == 0) {
        spatial_axes(record, axis_code, derived);
    } else if (system_type >= 4) {
        derived.iachs = axis_code != 0 ? axis_code : 3;
        derived.axes = {2, 3, 1};
        derived.igdir = axis_number(derived.iachs);
    } else {
        plane_axes(system_type, flag, axis_code, derived);
    }
    type = derived;
    return type.iachs;
}

}  // namespace qvx::d::structure
