#pragma once

// Defining load cases: creating or updating a load case's control record from any selection of its fields,
// with its action defined and stored, and clearing what is stored under a load case.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "qvx/d/loadcase_info.h"

namespace qvx::d {

/// What a caller gives of a load case; everything is optional. Real factors count as given above -9999.
struct LoadcaseDefinition {
    std::optional<int> kind;
    /// The action identifier; 0 none. A negative one is looked up and not stored, and the record then goes to
    /// the work database.
    std::optional<int> action;
    std::optional<int> theo;
    std::optional<int> plc;
    std::optional<std::array<int, 2>> iba;
    std::optional<std::string> title;  ///< "-" keeps the title
    std::span<const std::int32_t> title_words;  ///< up to 17, ending after the first below 65536
    std::optional<float> fact;
    std::optional<std::array<float, 3>> dead_load;  ///< X, Y, Z
    /// gamma-u, gamma-f, psi0, psi1, psi2, psi1', gamma-a.
    std::optional<std::array<float, 7>> factors;
    std::optional<std::array<float, 3>> criteria;
    std::optional<std::array<std::int32_t, 5>> eigen;  ///< rpar, psi0, rx, ry, rz
    std::optional<std::int32_t> rpar;
    /// The database to write to (current for the time of the call); negative: nothing is written.
    std::optional<int> database;
    LoadcaseRecord* record_out = nullptr;  ///< receives the record as written
};

/// Creates or updates the control record (12, |loadcase|) with what `given` holds. A new record, or one
/// given a calculation theory, is stamped with the running program's name and version. The record replaces
/// the key's first record; the loads and trains behind it stay. Answers the action's result: the table index
/// or code, a negative status when the action is unknown, 0 without an action. A failed write is reported
/// (message 10910 at "INIT_QDB_LF" with its status) and nothing more is written; a stored record that cannot
/// be read, or holds not a single word, is reported so and answers 0, with nothing written and `record_out`
/// untouched. The lowest integer, whose magnitude no int holds, names no load case: nothing is read or written
/// for it.
int INIT_QDB_LF(int loadcase, const LoadcaseDefinition& given = {});

/// Clears what is stored under load case `loadcase` in database `database`: with `mode` 0 the control record,
/// the loads and the results; with ±1 the loads and the results; with ±2 the results; a negative mode also the
/// further results (main keys 240 to 299 and 340 to 399). A mode beyond ±2 clears only the further results when
/// negative, and nothing otherwise. Keys the file refuses to remove stay as they were, and the failure is
/// reported (message 10910).
void INIT_QDB_LFX(int loadcase, int mode = 0, int database = 1);

}  // namespace qvx::d
