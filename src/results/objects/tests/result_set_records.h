#pragma once

// The records that define a result set under key (188, 0): a head record with the set's number and title,
// then a record for each of its columns, naming the column it was taken from.

#include <string>
#include <utility>

#include "dbo_test_support.h"

namespace qvx::dbo::test {

inline Record setHeadRecord(Word number, const std::string& title) {
    Record words{number, 0};
    const Record packed = q::packed_text(title, 68);
    words.insert(words.end(), packed.begin(), packed.end());
    return words;
}

inline Record setColumnRecord(const std::string& name, const std::string& record, const std::string& item) {
    const auto pair = [](const std::string& text) {
        const std::string padded = (text + std::string(8, ' ')).substr(0, 8);
        return std::pair{text_word(padded.substr(0, 4)), text_word(padded.substr(4, 4))};
    };
    const auto [n1, n2] = pair(name);
    const auto [r1, r2] = pair(record);
    const auto [i1, i2] = pair(item);
    return {0, n1, n2, r1, r2, i1, i2, 1001, 0, 0, 0, 0, 0, 11, 12, 13, real_word(0)};
}

}  // namespace qvx::dbo::test
