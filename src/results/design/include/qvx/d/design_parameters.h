#pragma once

// The design parameters of one kind of design for the current design code: integer parameters, partial
// safety factors, strain limits, reinforcement-ratio limits and strut-inclination limits, from a built-in
// table of parameter sets overridden by the INI section "DESIGN".

#include <array>

namespace qvx::d {

/// The kinds of design, 0 to 4.
inline constexpr int largest_design_kind = 4;

/// A parameter set, as the built-in table holds it and `QDB_INI_DCPAR` gives it (34 words).
struct DesignParameters {
    int IDC = -1;                         ///< in a set: the code family it applies to, -1 any
    int IDCODE = -1;                      ///< in a set: the identifier it applies to, negative any
    int IDYEAR = 0;                       ///< in a set: the year from which it applies (negative: only with a year)
    int code_class = -1;                  ///< in a set: the class it applies to, negative any
    int kind = -1;                        ///< the kind of design, 0 to 4; -1 while no set of the kind was taken
    std::array<int, 6> parameters{};      ///< INI "DCP" k
    std::array<float, 6> factors{};       ///< INI "SCM" k: the partial safety factors
    std::array<float, 6> strains{};       ///< INI "EPS" k: EPS-C1, EPS-C2, EPS-S1, EPS-S2, EPS-Z1, EPS-Z2
    std::array<float, 5> ratios{};        ///< INI "ASM" k 1-5: AS-MAX, AS-MINB, AS-MINC, AS-MERF, AS-COMP
    std::array<float, 6> inclinations{};  ///< INI "ASM" k 6-11: TANMIN, TANMAX, TANMINC, TANMAXC, TANMINT, TANMAXT
};
static_assert(sizeof(DesignParameters) == 34 * 4);

/// How well the design-code state was matched.
namespace parameter_match {
inline constexpr int full = 0;    ///< a set matched whole, or the INI gave the "DCP" values
inline constexpr int kind = 1;    ///< a set of the code and year, but not of the kind
inline constexpr int year = 2;    ///< a set of the code, but not of its year
inline constexpr int code = 3;    ///< a set of the family, but not of the identifier or class
inline constexpr int family = 4;  ///< no set of the code family
}  // namespace parameter_match

/// The design parameters of `kind` for the current design-code state (which it does not read), into
/// `parameters`, and the match. A kind above 4 leaves both untouched.
void QDB_INI_DCPAR(int kind, DesignParameters& parameters, int& match);

}  // namespace qvx::d
