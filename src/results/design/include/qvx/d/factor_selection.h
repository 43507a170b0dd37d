#pragma once

// Products of load-case factors named by a factor selector, whose bits (`factor_bit`) choose the factors. A
// negative selector names a combination of factors the design code does not provide.

#include <cstdint>
#include <optional>
#include <span>

#include "qvx/d/actions.h"

namespace qvx::d {


/// The product of the selected load-case factors (gamma-u, gamma-f, psi0, psi1, psi2, psi1', gamma-a) for a
/// load of `load_value`, times `base` (1 when not given). With bit 128 and a positive gamma-u, a negative
/// load takes gamma-f (without K_FI and xi), any other gamma-u times K_FI and xi as selected.
float QDB_LF_FAKT(int selector, float load_value, std::span<const float, 7> factors,
                  std::optional<float> base = std::nullopt);

/// The unfavourable and the favourable product of the selected factors of an action.
void QDB_LF_FAKT2(int selector, float& unfavourable, float& favourable, const ActionRecord& action);

/// The selector of a factor name of four characters held in one word ("PSI0", "GAM ", "KFG1", in any case);
/// 0 for an unknown name, negated when a selected factor is not in use in the combination state.
int QDB_LF_FAKT_ENUM(std::int32_t name);

/// The display text of the selected factors' names, joined by a middle dot (UTF-8), into `text`, blank-padded;
/// "unknown" when it names none.
void QDB_LF_FAKT_TXT(int selector, std::span<char> text);

}  // namespace qvx::d
