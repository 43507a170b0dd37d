#pragma once

// What the routines that store new axes made from areas share: an emptied key to build an axis in, and the
// line read back from the database in place of one kept under the number before.

#include <array>
#include <functional>
#include <span>

#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::derived_lines {

/// Puts `value` in single precision into the axis builder's `input` from place `at` on.
inline void put_point(std::span<float, axis_input::reals> input, int at, const Vec3& value) {
    for (int axis = 0; axis < 3; ++axis) {
        input[static_cast<std::size_t>(at + axis)] = static_cast<float>(value[axis]);
    }
}

/// Makes the key of axis `number` of `slot` hold one 23-word record, a zero word and 22 blank words, for
/// the axis builder to add the line's records to. False when it cannot be written.
bool start_axis_key(int slot, int number);

/// Builds axis `number` of `slot` with the axis builder (`options`, `input`, `axis_code` as it takes them)
/// in place of what the key held, which stays when the build fails. Answers the builder's result, or
/// `axis_build::failed` when the key cannot be read or emptied.
int build_axis(int slot, int number, int options, std::span<float, axis_input::reals> input, int axis_code);

/// Axis `number` of `slot` as now stored: a line kept in the slot's table under the number is dropped first.
/// `keep`: the line read enters the table; otherwise it belongs to the caller. Null when none is stored.
LineHandle read_back(int slot, int number, bool keep);

/// Runs `store`, which stores axis `number` of `slot` and answers whether it did, then reads the axis back as
/// `read_back` does. Where `store` answers false or the axis cannot be read back, the slot's database is
/// taken back to what it held before and the answer is null.
LineHandle stored_and_read_back(int slot, int number, bool keep, const std::function<bool()>& store);

}  // namespace qvx::geo::derived_lines
