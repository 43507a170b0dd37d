// Checking safety and combination factors against the combination state.

#include "qvx/d/factor_checks.h"

#include <qvx/q/messages.h>

#include <cmath>

#include "factor_report.h"
#include "qvx/d/actions.h"
#include "qvx/d/loadcase_info.h"

namespace qvx::d {
namespace {

// Tests safety and combination factors and reports each breach as a message; the factors are
// neither corrected nor returned. The load-case entry points build a FactorReport, the two checks
// compare the factors with each other and with the shared combination state, and issue() sends the
// failures. The report's offset separates the two kinds of caller: 12271 for an action becomes
// 12272 for a load case.
constexpr int gamma_message = 12271;
constexpr int psi_message = 12273;
constexpr int psi1s_message = 12275;
constexpr int order_message = 12283;
constexpr float order_tolerance = 0.01f;

// The leading integers go first: psi1 out of range in load case 7 sends 7, 1.
void issue(const FactorReport& report, int number, std::vector<std::int32_t> integers, std::vector<double> reals) {
    q::Message message = q::make_message(number + report.number_offset, report.location, report.text);
    message.integers = report.leading;
    message.integers.insert(message.integers.end(), integers.begin(), integers.end());
    message.reals = std::move(reals);
    q::report_message(message);
}

// Written so that a factor of NaN fails the test too.
void check_one(const FactorReport& report, int number, int which, float factor, float peak) {
    if (!(factor >= 0 && factor <= peak)) {
        issue(report, number, {which}, {factor, peak});
    }
}

FactorReport loadcase_report(const char* location, int loadcase, int action) {
    return {location + LT_ENUM_TYP(action), {}, {loadcase}, 1};
}

}  // namespace

void check_gamma(const FactorReport& report, float gamma_u, float gamma_f) {
    // A gamma-u of 0 is reported only while the state's flag has it in use.
    const bool unused_zero = gamma_u == 0 && (combination_state().flags & combination_flag::gamma_u) != 0;
    if (unused_zero || !std::isfinite(gamma_u)) {
        issue(report, gamma_message, {}, {gamma_u, gamma_f});
    }
    // Runs independently of the test above, so a NaN gamma-u gives two messages.
    if (!(gamma_f >= 0 && gamma_f <= gamma_u)) {
        issue(report, gamma_message, {}, {gamma_u, gamma_f});
    }
}

void check_psi(const FactorReport& report, float psi0, float psi1, float psi2, float psi1s) {
    const CombinationState& state = combination_state();
    check_one(report, psi_message, 0, psi0, state.peak_psi0);
    check_one(report, psi_message, 1, psi1, state.peak_psi1);
    check_one(report, psi_message, 2, psi2, state.peak_psi2);
    check_one(report, psi1s_message, -1, psi1s, state.peak_psi1s);
    // A peak of 0 switches its comparison off. With psi1 at 0.5, a psi2 of 0.505 passes and 0.52
    // is reported; if both orders are broken, one message covers them.
    const bool psi2_above_psi1 = state.peak_psi1 > 0 && psi2 > psi1 + order_tolerance;
    const bool psi1_above_psi1s = state.peak_psi1s > 0 && psi1 > psi1s + order_tolerance;
    if (psi2_above_psi1 || psi1_above_psi1s) {
        issue(report, order_message, {}, {psi0, psi1s, psi1, psi2});
    }
}

void INIT_QDB_LFPSICHK(int loadcase, int action, float gamma_u, float gamma_f, float psi0, float psi1, float psi2,
                       float psi1s) {
    const FactorReport report = loadcase_report("LF_PSI_CHK: ", loadcase, action);
    check_gamma(report, gamma_u, gamma_f);
    check_psi(report, psi0, psi1, psi2, psi1s);
}

void INIT_QDB_LFGAMCHK(int loadcase, int action, float gamma_u, float gamma_f) {
    check_gamma(loadcase_report("LF_GAM_CHK: ", loadcase, action), gamma_u, gamma_f);
}

}  // namespace qvx::d
