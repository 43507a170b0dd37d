#pragma once

// Checks of the safety and combination factors of a load case against the combination state. Doubtful values
// are reported as numbered messages; nothing is changed or refused.

namespace qvx::d {

/// Reports a gamma-u of 0 while gamma-u is in use or one that is no finite number, a gamma-f below 0 or above
/// gamma-u (12272), a psi below 0 or above its peak (12274, 12276 for psi1'), a NaN counting as either, and
/// psi2 above psi1 or psi1 above psi1' (12284), each with the load case, at "LF_PSI_CHK: " and the action's
/// code.
void INIT_QDB_LFPSICHK(int loadcase, int action, float gamma_u, float gamma_f, float psi0, float psi1, float psi2,
                       float psi1s);

/// The gamma checks of `INIT_QDB_LFPSICHK` alone, at "LF_GAM_CHK: " and the action's code.
void INIT_QDB_LFGAMCHK(int loadcase, int action, float gamma_u, float gamma_f);

}  // namespace qvx::d
