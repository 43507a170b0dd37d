#pragma once

// The factor checks that the action writer and the load-case checks share: the same tests, the message
// numbers of the load case one above those of the action.

#include <cstdint>
#include <string>
#include <vector>

namespace qvx::d {

/// Where the messages of one check go.
struct FactorReport {
    std::string location;
    std::string text;                  ///< the message text; empty for none
    std::vector<std::int32_t> leading;  ///< integers in front of each message's own (the load case)
    int number_offset = 0;              ///< 0 for an action, 1 for a load case
};

/// The gamma checks: gamma-u 0 while in use or not finite, gamma-f below 0 or above gamma-u or NaN.
void check_gamma(const FactorReport& report, float gamma_u, float gamma_f);

/// The psi checks against the peak factors and the order of psi2, psi1 and psi1'.
void check_psi(const FactorReport& report, float psi0, float psi1, float psi2, float psi1s);

}  // namespace qvx::d
