#pragma once

// The line item of an alignment built from the alignment records of a QDB line and stored back.

#include <optional>

namespace qvx::geo {

/// The messages of the suite's catalogue that a failed alignment build issues, one for each error bit 0 to
/// 5 of the set-up, naming "QDB_GEO_GAXA" with the line number as a 4-character text.
inline constexpr int alignment_build_messages[] = {10707, 10716, 10712, 10706, 10709, 10714};

/// Reads the records under the QDB key (`kwh`, `kwl`) of data slot `slot`, main points (kind 121) and
/// vertical points (122) in the order stored, the line's head record passed over; builds the alignment
/// from them with `axis_code` (alignment_setup.h) and, when that succeeds, stores the line item. A failed
/// build stores nothing and issues the message of each of its error bits 0 to 5 (none for higher bits,
/// among them fewer than two main points).
///
/// Answers the number of main points found, or nothing when the key holds no records or cannot be read.
std::optional<int> QDB_GEO_GAXA(int slot, int kwh, int kwl, int axis_code);

}  // namespace qvx::geo
