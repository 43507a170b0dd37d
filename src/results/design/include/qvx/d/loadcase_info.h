#pragma once

// What a load case's control record (12, load case) says: title, action, kind, stages, load factors, the seven
// safety and combination factors and the program that defined it. A load case without a control record
// gives the defaults named with each output. Factors the record does not give are those of its action.
//
// The seven load-case factors are always in the order gamma-u, gamma-f, psi0, psi1, psi2, psi1', gamma-a.
// Texts are fixed-length fields, filled completely and blank-padded, without a NUL.

#include <qvx/results/record_layouts.h>

#include <cstdint>
#include <span>
#include <string>

namespace qvx::d {

using LoadcaseRecord = results::records::LoadcaseRecord;

/// The outputs `QDB_LF_INFO` is asked for: an empty field or a null pointer is neither computed nor written.
struct LoadcaseInfoOutputs {
    std::span<char> title{};        ///< "UNDEFINED" without a record
    std::span<char> action_code{};  ///< four characters, as `LT_ENUM_TYP` gives them; "NONE" without a record
    int* kind = nullptr;          ///< -1 without a record
    int* ityp = nullptr;          ///< the action; -1 without a record
    int* theo = nullptr;          ///< -1 without a record
    std::span<int> iba{};           ///< two stages; 0, 0 without a record
    int* plc = nullptr;           ///< 0 without a record
    /// Four values: the factor of forces and moments (1 when stored 0) and the dead-load factors in X, Y and Z
    /// multiplied by it; zeros without a record.
    std::span<float> factors{};
    /// The seven load-case factors; zeros for a load case that is neither of kind 2 or less with an action
    /// nor of kind 7, and without a record.
    std::span<float> psi{};
    std::span<std::int32_t> eig{};  ///< five words: rpar, psi0, rx, ry, rz unchanged; zeros without a record
    std::span<std::int32_t> rlf{};  ///< sixteen words: words 7 to 22 unchanged; zeros without a record
    std::span<char> creator{};      ///< the defining program with its version; "NONE" without a record
    int* creator_number = nullptr;  ///< -1 without a record
    /// 0, or the code (above 3) of a read of the record that failed, or found a record without a single word;
    /// the outputs are then those without a record.
    /// 4 also when the action that completes the seven factors could not be read: those it was to give then stay
    /// as read. Where it is given, a read that throws on the way answers 4 as well, and no exception.
    int* failure = nullptr;
};

/// Reads the control record of `loadcase`, from the work database and else from the current one, into the
/// outputs asked for.
void QDB_LF_INFO(int loadcase, const LoadcaseInfoOutputs& outputs);

/// The title and the action code of the load case.
void QDB_LF_INFO_BEZ(int loadcase, std::span<char> title, std::span<char> action_code);
/// Its kind, action, calculation theory and primary load case.
void QDB_LF_INFO_KIND(int loadcase, int& kind, int& ityp, int& theo, int& plc);
/// Its two construction stages.
void QDB_LF_INFO_IBA(int loadcase, std::span<int, 2> iba);
/// Its factor of forces and moments and its dead-load factors.
void QDB_LF_INFO_FAK(int loadcase, std::span<float, 4> factors);
/// Its seven load-case factors.
void QDB_LF_INFO_PSI(int loadcase, std::span<float, 7> psi);
/// Its eigenvalue words.
void QDB_LF_INFO_EIG(int loadcase, std::span<std::int32_t, 5> eig);
/// Its words 7 to 22.
void QDB_LF_INFO_RLF(int loadcase, std::span<std::int32_t, 16> rlf);
/// The program that defined it and the program's second number.
void QDB_LF_INFO_CREATOR(int loadcase, std::span<char> creator, int& number);

/// The four characters of an action's code: blanks for 0 or less, the table code for 1 to 127, the code
/// word's characters for more.
std::string LT_ENUM_TYP(int action);

}  // namespace qvx::d
