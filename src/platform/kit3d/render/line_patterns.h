#pragma once
// The built-in line patterns as OpenGL stipples.

#include <cstdint>
#include <optional>

#include "qvx/kit3d/attributes.h"

namespace qvx::kit3d::detail {

/// OpenGL's line stipple: 16 bits, the first pixel in the lowest, each repeated `factor` times.
struct Stipple {
    int factor = 1;
    std::uint16_t bits = 0xFFFF;
    friend bool operator==(const Stipple&, const Stipple&) = default;
};

/// The stipple of `pattern`; none for solid lines.
std::optional<Stipple> stipple_of(BuiltInLinePattern pattern);

}  // namespace qvx::kit3d::detail
