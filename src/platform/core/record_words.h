#pragma once
// The words of a stored record as the readers hand them to their callers.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "qvx/q/database.h"

namespace qvx::q {

/// A stored record that is no whole number of words: the file is damaged.
class DamagedRecord : public StorageError {
  public:
    DamagedRecord() : StorageError("a stored record is not a whole number of words") {}
};

/// Copies the words of a stored record into the buffer, as many as fit; answers the record's length in words.
/// Throws `DamagedRecord` for bytes that are no whole number of words.
inline std::size_t deliver(std::span<const std::byte> bytes, std::span<Word> buffer) {
    if (bytes.size() % sizeof(Word) != 0) {
        throw DamagedRecord();
    }
    const std::size_t length = bytes.size() / sizeof(Word);
    const std::size_t count = std::min(length, buffer.size());
    if (count > 0) {
        std::memcpy(buffer.data(), bytes.data(), count * sizeof(Word));
    }
    return length;
}

}  // namespace qvx::q
