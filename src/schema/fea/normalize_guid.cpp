/*
 * Finds where the kept part of a guid starts and where it ends, both in the untouched input, and
 * copies what lies between.
 */
#include "quorvex/model/normalize_guid.h"

#include <string_view>

namespace quorvex::model {

std::string normalize_guid(const std::string& guid) {
    constexpr std::string_view marker = "guid:128:";
    const std::size_t begin = std::string_view(guid).starts_with(marker) ? marker.size() : 0;
    // If the input is all blanks, the search gives npos, and end becomes 0.
    const std::size_t last = guid.find_last_not_of(' ');
    const std::size_t end = last == std::string::npos ? 0 : last + 1;
    // "guid:128:  " has begin 9 and end 9, so nothing is left to copy.
    return begin < end ? guid.substr(begin, end - begin) : std::string();
}

}  // namespace quorvex::model
