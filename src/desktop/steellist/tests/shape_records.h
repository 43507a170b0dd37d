#pragma once
// Shape records for the bending tests, written as their number and the values of their legs.

#include <cstddef>
#include <initializer_list>

#include "reader/records.h"

namespace kolt {

/// A shape of `number` whose first values are `values`, each with its flag cleared.
inline BIEGEFORM shapeOf(int number, std::initializer_list<float> values) {
    BIEGEFORM shape;
    shape.shapeNumber = number;
    std::size_t i = 0;
    for (float value : values) {
        shape.values[i] = value;
        shape.flags[i++] = 0;
    }
    return shape;
}

}  // namespace kolt
