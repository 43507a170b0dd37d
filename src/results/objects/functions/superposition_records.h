#pragma once

// The records under key high 14 as the superposition and combination functions read them.

#include <qvx/results/record_layouts.h>

#include <optional>
#include <vector>

namespace qvx::dbo::superpositions {

using results::records::CombinationRecord;

inline constexpr std::int32_t key_high = 14;
inline constexpr int last_combination = 999999;

/// One component of a superposition record.
struct Component {
    int code;
    int name;  ///< four packed characters
};

/// A superposition record read in its layout. A continuation record takes the layout and number of the
/// record before it.
struct SuperpositionPart {
    int number = 0;  ///< without its sign
    bool continues = false;
    int combination = 0;
    int first_max = 0;
    int first_min = 0;
    int link = 0;
    std::vector<Component> components;  ///< up to the first with a negative code, and only those delivered
};

/// The superposition records of database `db` in order; records that are none are left out. None when a
/// record could not be read or holds no words.
std::optional<std::vector<SuperpositionPart>> read_superpositions(int db);

/// The number of every superposition in record order: one for each record that starts one.
std::vector<int> superposition_numbers(const std::vector<SuperpositionPart>& parts);

/// The key lows of key high 14 after `after` up to `last`, ascending; none when a key step failed.
std::optional<std::vector<int>> key_lows(int db, int after, int last);

/// A combination a superposition record draws on, with its records in order.
struct DrawnCombination {
    int k;
    std::vector<CombinationRecord> records;
};

/// The combinations a superposition record draws on, ascending: its own, every one (14, 1 to 999999) for
/// combination 0, none for a negative one. None when a key or record could not be read.
std::optional<std::vector<DrawnCombination>> drawn_combinations(int db, int combination);

/// The records of combination `k`, in order; none when a record could not be read or holds no words.
std::optional<std::vector<CombinationRecord>> combination_records(int db, int k);

/// The header among a combination's records: the first whose kind is 0 or less.
std::optional<CombinationRecord> header_of(const std::vector<CombinationRecord>& records);

/// The type code of a header: its load-case type, or else the type's code when the type is above 0.
int type_code(const CombinationRecord& header);

/// The first result load case of a combination type without a base of its own; 0 for none.
int default_base(int type_code);

}  // namespace qvx::dbo::superpositions
