#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace qvx::q {

/// One 32-bit word of a record: an integer, a single-precision real or four packed characters.
/// Records are stored little-endian, whatever the words mean; the store never interprets them.
using Word = std::int32_t;

/// A record: any number of words, also none.
using Record = std::vector<Word>;

/// The address of a list of records in a database. Keys are ordered by `high`, then `low`, both signed.
struct Key {
    std::int32_t high = 0;
    std::int32_t low = 0;

    friend auto operator<=>(const Key&, const Key&) = default;
};

}  // namespace qvx::q
