#pragma once

// The stresses the principal-stress and layer items derive from three plane stresses at one fibre.

#include <qvx/dbo/quad_stress_formulas.h>
#include <qvx/dbo/result_values.h>

#include <bit>
#include <cstdint>

namespace qvx::dbo {

inline constexpr int mean_stress_kind = 2;
inline constexpr int determinant_kind = 3;

/// The stress of `kind` of `s` = (sx, sy, txy) into `out`: 2 the mean, 3 the determinant, 1 the first
/// principal stress and any other the second, whose direction goes into the two words of `direction` when it
/// is given. Answers the value class.
inline int derived_quad_stress(int kind, const float* s, float& out, dboReadVal* direction) {
    if (kind == mean_stress_kind) {
        return calculateQuadMeanStress(s, out);
    }
    if (kind == determinant_kind) {
        return calculateQuadStressDet(s, out);
    }
    float axis[2] = {0.0f, 0.0f};
    const int code = calculateQuadPrincipalStress(kind, s, out, direction ? axis : nullptr);
    if (direction) {
        direction->words[0] = std::bit_cast<std::int32_t>(axis[0]);
        direction->words[1] = std::bit_cast<std::int32_t>(axis[1]);
    }
    return code;
}

}  // namespace qvx::dbo
