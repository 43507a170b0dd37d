// Action identifiers to table indices and base indices.

#include "qvx/d/action_ids.h"

#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "design_inputs.h"
#include "qvx/d/action_table.h"
#include "qvx/d/code_words.h"
#include "qvx/d/design_code.h"

namespace qvx::d {
namespace {

// Turns action identifiers, which are either small table indices or four-character code words,
// into indices of the action table. LF_TYPE_ENUM finds the entry of the code itself, while
// ACT_TYPE_ENUM drops a part code and goes on to the base index of the entry. Both search through
// code_lookup, which tries the old names first when the design code is old enough. A word that is
// not found comes back unchanged.
struct OldName {
    std::string_view code;
    int index;
};
// Names are padded to four characters because they are compared whole with the text of a word.
constexpr std::array<OldName, 5> old_names{{{"P   ", 8}, {"G1  ", 3}, {"G2  ", 4}, {"V   ", 71}, {"K   ", 72}}};
// Entries reached only by their old names, never by their codes.
constexpr std::array<int, 4> old_name_entries{3, 4, 71, 72};

bool old_names_apply() {
    constexpr int last_old_year = 1999;
    const inputs::DesignCode code = inputs::design_code();
    return code.idc >= 1 && code.idc <= 3 && code.year <= last_old_year;
}

std::optional<int> old_name_index(std::string_view text) {
    if (!old_names_apply()) {
        return std::nullopt;
    }
    for (const OldName& name : old_names) {
        if (name.code == text) {
            return name.index;
        }
    }
    return std::nullopt;
}

// The table index of a code word, or the word itself.
int code_lookup(int word) {
    const std::string text = q::word_text(word);
    // Old names go first, so "P" gives entry 8 under an old design code even if an earlier entry
    // has the same code.
    if (const auto index = old_name_index(text)) {
        return *index;
    }
    for (int index = 1; index <= last_table_index; ++index) {
        // Without this skip, a code word could reach these entries under a newer design code as
        // well.
        if (std::find(old_name_entries.begin(), old_name_entries.end(), index) != old_name_entries.end()) {
            continue;
        }
        if (code_text(action_table(index).code) == text) {
            return index;
        }
    }
    // The word itself is above the last table index, which is how callers recognise an unknown
    // code.
    return word;
}

}  // namespace

int LF_TYPE_ENUM(int identifier) {
    // Zero and negative identifiers pass through unchanged as well.
    return identifier <= last_table_index ? identifier : code_lookup(identifier);
}

void QDB_LFTYPE_ENUM(int identifier, int& result) {
    result = LF_TYPE_ENUM(identifier);
}

int ACT_TYPE_ENUM(int identifier) {
    constexpr int two_characters = 256;  // the smallest code word with a second character
    std::string text = q::word_text(identifier);
    const auto separator = text.find('_');
    int found = identifier;
    // The lower limit keeps a plain number such as 95, the character code of "_", from being taken
    // for a code with a separator.
    if (separator != std::string::npos && identifier >= two_characters) {
        // Blanks out the separator and the part code, so "Q_A " is looked up as "Q   ".
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(separator), text.end(), ' ');
        const int main_code = chars_word(text);
        found = main_code <= last_table_index ? main_code : code_lookup(main_code);
    } else if (identifier > last_table_index) {
        found = code_lookup(identifier);
    }
    return found >= 1 && found <= last_table_index ? action_table(found).base : found;
}

void QDB_ACT_ENUM(int identifier, int& result) {
    result = ACT_TYPE_ENUM(identifier);
}

// Rewrites "G1" and "G2", with or without trailing blanks, to the form with a separator, but only
// under an old design code. Other codes stay as they are.
void LF_TYPE_CONVERT(std::string& code) {
    if (!old_names_apply()) {
        return;
    }
    const std::string_view text = q::trim_blanks(code);
    if (text == "G1") {
        code = "G_1 ";
    } else if (text == "G2") {
        code = "G_2 ";
    }
}

}  // namespace qvx::d
