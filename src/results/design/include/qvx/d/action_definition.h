#pragma once

// Defining an action of the project: its record completed from what is known of it, the factors, title and
// group a caller gives, checked against the combination state and stored under (14, its code).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "qvx/d/actions.h"

namespace qvx::d {

/// What a caller gives of an action; everything is optional.
struct ActionDefinition {
    /// gamma-u, gamma-f, psi0, psi1, psi2, psi1', gamma-a; a negative one keeps the record's. For snow a psi0
    /// above 1 is the height of the site in metres, from which the design code's psi factors follow.
    std::optional<std::array<float, 7>> factors;
    std::optional<std::string> title;
    /// Title words copied in one at a time, up to 17, ending after the first below 65536.
    std::span<const std::int32_t> title_words;
    std::optional<std::int32_t> group_word;  ///< replaces the class and group word
    std::optional<int> database;             ///< the database to store in, current for the time of the call
};

/// Completes `record` for `action` (see `QDB_ACT_INFO`) with what `given` holds, reports doubtful factors
/// (messages 12271, 12273, 12275, 12283 at "INIT_ACT") and stores the record under (14, code) when the action
/// is a code word. Answers the action's table index (as `LF_TYPE_ENUM` gives it), negated when the action
/// is unknown and no factors were given; nothing is stored then. A write that fails is reported (message
/// 10910 with its status) and ends the storing; a part action's main action that cannot be read, or whose
/// record holds not a single word, is reported the same way and stays as it was.
int INIT_QDB_ACT(int action, ActionRecord& record, const ActionDefinition& given = {});

/// `INIT_QDB_ACT` with the action and the record alone; the answer also into `result`.
int QDB_ACT_INIT(int action, ActionRecord& record, int& result);

}  // namespace qvx::d
