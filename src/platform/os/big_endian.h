#pragma once
// Numbers as SQLite's files and the index of a write-ahead log keep them: the most significant byte first.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qvx::os {

/// The `count` bytes at `bytes`, at most eight, as one big-endian number.
inline std::uint64_t big_endian(const void* bytes, std::size_t count) {
    const auto* byte = static_cast<const unsigned char*>(bytes);
    std::uint64_t value = 0;
    for (std::size_t at = 0; at < count; ++at)
        value = value << 8 | byte[at];
    return value;
}

/// The four bytes at `offset` of `bytes` as one big-endian word.
inline std::uint32_t word_at(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(big_endian(bytes.data() + offset, 4));
}

}  // namespace qvx::os
