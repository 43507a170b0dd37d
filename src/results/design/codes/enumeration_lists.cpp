/*
 * Finds the number of a code in a comma-separated list and, the other way round, the code and
 * label for a number. Both directions skip the label alike and walk the entries from left to
 * right, shortening a view past each comma while the list stays unchanged. A leading "0" entry
 * shifts the count down by one in both.
 */
#include "enumeration_lists.h"

#include "qvx/q/text.h"

namespace qvx::d::detail {
namespace {

constexpr std::size_t entry_width = 4;

/// The list behind the label: the text behind the first ":", or all of it.
std::string_view entries_of(std::string_view list) {
    const auto colon = list.find(':');
    return colon == std::string_view::npos ? list : list.substr(colon + 1);
}

}  // namespace

std::string fixed_width(std::string_view text, std::size_t width) {
    std::string field(text.substr(0, qvx::q::whole_characters(text, width)));
    field.resize(width, ' ');
    return field;
}

int number_of_entry(std::string_view list, std::string_view code) {
    const std::string wanted = qvx::q::upper_case(fixed_width(code, entry_width));
    const int not_found = wanted == "0   " ? -1 : -2;
    std::string_view rest = entries_of(list);
    int count = 0;
    bool zero_seen = false;
    while (true) {
        std::string entry = fixed_width(rest, entry_width);
        // "AB,C" is cut at 2 and becomes "AB  "; blanking the tail keeps the four characters that
        // the comparison needs.
        const auto cut = entry.find_first_of(",(");
        if (cut != std::string::npos) {
            entry.replace(cut, std::string::npos, entry_width - cut, ' ');
        }
        entry = qvx::q::upper_case(entry);
        ++count;
        // Set before the comparison, so a zero entry counts itself: in "0,A,B" the code "0" gives
        // 0 and "A" gives 2 - 1 = 1.
        zero_seen = zero_seen || entry == "0   ";
        if (entry == wanted) {
            return zero_seen ? count - 1 : count;
        }
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos) {
            return not_found;
        }
        rest.remove_prefix(comma + 1);
    }
}

ListEntry entry_of_number(std::string_view list, int number, std::size_t width) {
    ListEntry result{.label = {}, .code = std::string(width, ' ')};
    const auto colon = list.find(':');
    if (colon != std::string_view::npos) {
        result.label = std::string(list.substr(0, colon + 1));
    }
    std::string_view rest = entries_of(list);
    // Starting from -1, number 0 takes one pass and gets the "0" entry, number 1 takes two.
    int count = rest.starts_with("0,") ? -1 : 0;
    while (count < number) {
        result.code = fixed_width(rest.substr(0, rest.find(',')), width);
        ++count;
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return result;
}

}  // namespace qvx::d::detail
