#pragma once

// The three plane stresses of quad forces at one fibre, and the stresses the principal-stress and layer items
// derive from them.

#include <qvx/dbo/quad_stress_formulas.h>
#include <qvx/dbo/result_values.h>

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace qvx::dbo {

inline constexpr int mean_stress_kind = 2;
inline constexpr int determinant_kind = 3;
/// Stress codes from this one on tell a stress that is not defined.
inline constexpr int code_stress_failed = 160;

/// The stresses (sx, sy, txy) at fibre `z` of the quad forces of `record` into `s`, from the words of the
/// normal forces (nx, ny, nxy) and of the moments (mxx, myy, mxy): false at the first that is not defined.
inline bool fibre_stresses(std::span<const std::int32_t> record, bool useNormalForce, float t,
                           const std::array<int, 3>& normalForceWords, const std::array<int, 3>& momentWords, float z,
                           float* s) {
    for (std::size_t k = 0; k < 3; ++k) {
        if (calculateQuadFibreStress(record, useNormalForce, t, normalForceWords[k], momentWords[k], z, s[k]) >=
            code_stress_failed) {
            return false;
        }
    }
    return true;
}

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
