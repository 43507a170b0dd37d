#pragma once

// Looking entries of the reference table up, counting and labelling them, and preparing section records
// before they are matched with entries.

#include <span>
#include <string>
#include <string_view>

#include "qvx/h/sections/record_stream.h"
#include "qvx/h/sections/reference_state.h"

namespace qvx::h::sections {

/// Without a selector the number of entries, with one the sequence counter.
int OND_REF_NREFPT(const ReferenceState& state, const int* selector = nullptr);

/// Lookups by kind take the entries in table order from `start` on (0 when the generation mark is 0);
/// -1 looks them up by number. Every entry becomes pending again.
void SET_REFSEQUENCE(ReferenceState& state, int start);

/// Finds the entry of an item and stores end values into its current state: `y`, `z` when given, `values`
/// over current values 1 on, `flags` ORed into the item flags.
///
/// With a positive kind and the sequence counter at 0 or more the next entry in table order is taken.
/// Otherwise the first entry with the number |`number`| and sub-number `sub` is taken that is, for kind 0,
/// geometric, or, for a positive kind, of that type and not yet taken (it is taken then). A negative number
/// stores into the entry as it is; nothing is negated.
///
/// `found_type` receives the entry's type, or 999 when none is found. Answers 0 when the entry has the
/// type `kind`, 2 when it has another; when none is found 1 for lookups by number, 2 for lookups in order.
int OND_REF_PUTS(ReferenceState& state, int kind, int number, int sub, int& found_type, const float* y = nullptr,
                 const float* z = nullptr, std::span<const float> values = {}, const int* flags = nullptr);

/// The type that `OND_REF_PUTS` reports for a lookup that found nothing.
inline constexpr int no_entry_type = 999;

/// Fills all of `label` (10 characters in the routines) with the label of a record: the keyword of its type
/// in the input language (setting 'l': English), else the type right-aligned in 4 characters; from the sixth
/// character `number` right-aligned in 5 characters when given, else `name`.
void OND_REF_TIDX(int type, std::string_view name, std::string& label, const int* number = nullptr);

/// The 5-character keyword of a record type in German (language 0) or English, or empty for a type without.
std::string_view type_keyword(int type, int language);

/// Whether a point record (type 100) is matched (0) or skipped (-1). A point named with flag 2 loses the end
/// marker of its name: "P1A" becomes "P1", "K_E3" becomes "K_3".
int OND_REF_STRIP_100(std::span<Word> record);

/// Whether a plate record (type 103) is matched (0) or skipped (-1). The first half of a split plate is kept
/// in the state and skipped; the second half takes the start point from it and becomes a whole plate.
/// `length` is the record's length in words. The second half takes the first half's words 19 and 20 only where
/// the first half holds them, and its length grows to hold the words it took. A first half is taken by the one
/// second half after it; a second half without one keeps its own start.
int OND_REF_STRIP_103(ReferenceState& state, std::span<Word, section_buffer_words> record, int& length);
/// Forgets the first half of a split plate kept by OND_REF_STRIP_103, so that no later second half takes it.
void forget_plate_half(ReferenceState& state);

/// Skips the sub-records (200 to 209) that follow a group record of `type` in `stream`, into the state's
/// record buffer: 0 at the closing record (`type` with word 1 = 0), 1 at another record (put back), the read
/// status when it is above 1.
int OND_REF_STRIP_210(ReferenceState& state, RecordStream& stream, int type);
/// The same on the cursor of key (9, `section`) of database `database`.
int OND_REF_STRIP_210(ReferenceState& state, int database, int section, int type);

}  // namespace qvx::h::sections
