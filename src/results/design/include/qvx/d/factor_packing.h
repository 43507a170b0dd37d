#pragma once

// Two factors in one single-precision word, as the load-case record keeps psi1 with psi1' and gamma-u with
// gamma-a: v = a + 0.0001 b, a rounded to 0.001, b (0 <= b < 10) kept to 0.002.

namespace qvx::d {

/// The pair of factors a packed word holds.
struct FactorPair {
    float first = 0;
    float second = 0;
};

/// The word holding `a` (rounded to 0.001) and `b`.
void INIT_QDB_LFPSI_COMB(float a, float b, float& v);
/// The two factors of `v`; a factor below 0.01 in magnitude becomes 0. Only words of 0 or more hold a pair.
void INIT_QDB_LFPSI_SPLIT(float& a, float& b, float v);

/// The two factors of a stored word: both -99999 (not given) when it is negative.
FactorPair unpack_factors(float v);

/// The load-case factor marking "not given": the action's factor applies.
inline constexpr float factor_not_given = -99999.0f;

}  // namespace qvx::d
