#pragma once

// Action identifiers: 1 to 127 an index into the action table, 128 and more the code word of an action
// ("Q_A " as four characters, the first in the lowest byte), 0 or less passed through unchanged. Codes of
// design codes older than the year 2000 (enumeration 1 to 3) also know a few old names: "P", "G1", "G2", "V"
// and "K" stand for the entries 8, 3, 4, 71 and 72.

#include <string>

namespace qvx::d {

/// The table index of an action: an identifier of 127 or less as it is, a code word as the index of the first
/// table entry with that code (entries 3, 4, 71 and 72 are reached only by the old names), or the code word
/// itself when no entry has it. A result above 127 tells that the code is not in the table.
int LF_TYPE_ENUM(int identifier);
/// `LF_TYPE_ENUM` into `result`.
void QDB_LFTYPE_ENUM(int identifier, int& result);

/// The base index of an action: the table entry its table entry refines ("Q_A" and "Q" give 7). A code word
/// with "_" is first cut before it. Identifiers that name no table entry come back unchanged.
int ACT_TYPE_ENUM(int identifier);
/// `ACT_TYPE_ENUM` into `result`.
void QDB_ACT_ENUM(int identifier, int& result);

/// Rewrites the old names "G1" and "G2" of a code text of four characters to "G_1 " and "G_2 " under a design
/// code older than the year 2000; any other text stays.
void LF_TYPE_CONVERT(std::string& code);

}  // namespace qvx::d
