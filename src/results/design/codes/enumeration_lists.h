#pragma once

// Enumeration lists of the design-code INI: "label:entry,entry,...", the label optional. The design-code
// state reads its class list through them, the INI-list routines every other list.

#include <string>
#include <string_view>

namespace qvx::d::detail {

/// The number of `code` (compared upper-cased, four characters) in the list: entries count from 1, one less
/// once a "0" entry was passed; an entry is cut to four characters and at a "," or "(". When the list does
/// not hold the code: -1 for the code "0", else -2.
int number_of_entry(std::string_view list, std::string_view code);

/// The label of a list (its text up to and including the first ":"; empty without one) and the entry of
/// `number`, cut at its first "," and to `width` characters, blank-padded. Entries count from 1, or from 0
/// when the list starts with "0,". A number beyond the list gives its last entry; a number before its first
/// entry gives blanks.
struct ListEntry {
    std::string label;
    std::string code;
};
ListEntry entry_of_number(std::string_view list, int number, std::size_t width);

/// `text` blank-padded or cut to `width` bytes, a cut falling after the last whole UTF-8 character.
std::string fixed_width(std::string_view text, std::size_t width);

}  // namespace qvx::d::detail
