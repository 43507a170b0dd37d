#pragma once

// Word access for the record completions: floats and integers in one buffer of 32-bit words.

#include <algorithm>
#include <bit>
#include <cstdint>

namespace qvx::dbo::record_words {

inline constexpr float undefined = -99999.0f;
inline constexpr std::int32_t undefined_int = -99999;

inline float real(const std::int32_t* record, int at) {
    return std::bit_cast<float>(record[at]);
}
inline void setReal(std::int32_t* record, int at, float value) {
    record[at] = std::bit_cast<std::int32_t>(value);
}
inline bool defined(float value) {
    return value != undefined;
}
inline bool definedAt(const std::int32_t* record, int at) {
    return defined(real(record, at));
}
/// Words `from` to `to` - 1 become the float -99999.
inline void setUndefined(std::int32_t* record, int from, int to) {
    for (int at = from; at < to; ++at) {
        setReal(record, at, undefined);
    }
}
/// The words from `words` up to `length` - 1 become the float -99999.
inline void padTo(std::int32_t* record, int words, int length) {
    setUndefined(record, std::max(words, 0), length);
}

}  // namespace qvx::dbo::record_words
