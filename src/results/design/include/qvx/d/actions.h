#pragma once

// Actions and their factors: an action identifier (see action_ids.h; negative: the k-th action of the project's
// list) turned into a whole action record, from the project's records where it stores one, else from the
// built-in action table, with the design code's rules for the combination factors of snow.

#include <qvx/results/record_layouts.h>

#include <array>
#include <cstdint>

namespace qvx::d {

using ActionRecord = results::records::ActionRecord;

/// The factor bits: a factor selector chooses factors by them (1 psi0, 2 psi1, 4 psi2, 8 psi1', 16 gamma-u,
/// 32 gamma-f, 64 gamma-a, 128 gamma: gamma-u or gamma-f by the sign of the load, 256 K_FI, 512 xi).
namespace factor_bit {
inline constexpr int psi0 = 1;
inline constexpr int psi1 = 2;
inline constexpr int psi2 = 4;
inline constexpr int psi1s = 8;
inline constexpr int gamma_u = 16;
inline constexpr int gamma_f = 32;
inline constexpr int gamma_a = 64;
inline constexpr int gamma = 128;
inline constexpr int kfi = 256;
inline constexpr int xsi = 512;
}  // namespace factor_bit

/// The combination flags use the same bits: a psi or gamma-u bit says that the factor is in use (its largest
/// value over the project's actions is positive), 256 and 512 that the design code gives K_FI and xi. So do
/// the action-text flags of the design code.
namespace combination_flag = factor_bit;

/// The process's combination state, set up by `QDB_ACT_INFO` with action 0.
struct CombinationState {
    int flags = 0;
    /// The largest psi0, psi1, psi2 and psi1' of the project's actions.
    float peak_psi0 = 1.0f;
    float peak_psi1 = 1.0f;
    float peak_psi2 = 1.0f;
    float peak_psi1s = 1.0f;
    float kfi = 1.0f;  ///< the consequence-class factor
    float xsi = 1.0f;  ///< the reduction factor of unfavourable permanent actions
    /// Bit 2 puts the accidental actions into group 4, bit 4 the earthquakes into group 5.
    int extra_groups = -1;
    /// The default action code of the groups 1 to 15 (index 0 unused); -1 unset.
    std::array<std::int32_t, 16> group_defaults = [] {
        std::array<std::int32_t, 16> codes{};
        codes.fill(-1);
        return codes;
    }();
    /// A read of the last set-up failed: the peaks, the flags and the group defaults need not be the project's.
    bool read_failed = false;
};

/// The combination state; `QDB_ACT_INFO` with action 0 sets it up again.
CombinationState& combination_state();

/// What `QDB_ACT_INFO` answers.
namespace action_status {
inline constexpr int own_record = 0;     ///< the action's own record (14, code) was read
inline constexpr int from_project = 1;   ///< from the action list, a stored part action or the main action
inline constexpr int from_table = 2;     ///< not stored: the table's factors; action 0: the peaks were formed
inline constexpr int taken_as_g_or_q = 3;  ///< not stored, no standard entry: taken as G or Q, factors 0
inline constexpr int unknown = -1;
inline constexpr int malformed_code = -2;
inline constexpr int no_action_list = -3;  ///< the project has no record under (10, 1)
}  // namespace action_status

/// Fills `record` for `action` and answers in `status` where it came from (`action_status`). Action 0 sets
/// up the combination state instead and fills the record with the peak factors; it leaves `status` as it
/// was while no design code is set. The record's title is always 68 characters. The first call of a process
/// with another action sets the combination state up first.
void QDB_ACT_INFO(int action, ActionRecord& record, int& status);

/// Whether the reads an action's information rests on all succeeded.
enum class ActionReads { whole, failed };

/// `QDB_ACT_INFO`, answering as well whether a read its answer rests on failed: a record of the project read
/// for the action, one read by the set-up of the combination state, or the design record the design-code state
/// was last read from. The record and the status are then not what the project holds, although they are those
/// that `QDB_ACT_INFO` answers.
ActionReads action_info(int action, ActionRecord& record, int& status);

/// The default action code of group 1 to 14 into `code`; -1 for another group or an unset one.
void QDB_ACT_DEFAULT(int group, std::int32_t& code);

}  // namespace qvx::d
