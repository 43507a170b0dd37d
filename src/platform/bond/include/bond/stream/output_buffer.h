#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "bond/core/blob.h"

namespace bond {

/// Bytes being written, growing as needed. The writers fill it a few bytes at a time, so a write
/// that fits the room already there is only a copy.
class OutputBuffer {
  public:
    OutputBuffer() = default;
    /// Writes over the bytes of `room`, keeping the memory it holds for those to come.
    explicit OutputBuffer(std::vector<uint8_t> room) : bytes_(std::move(room)) {}

    void write(const void* data, size_t size) {
        if (size != 0) {
            std::memcpy(room(size), data, size);
            used_ += size;
        }
    }
    void write_byte(uint8_t byte) {
        *room(1) = byte;
        ++used_;
    }

    /// Room for at least `size` more bytes after those written; commit() keeps those of them that the
    /// caller filled.
    uint8_t* room(size_t size) {
        if (size > bytes_.size() - used_) {
            grow(size);
        }
        return bytes_.data() + used_;
    }
    void commit(size_t size) { used_ += size; }

    std::span<const uint8_t> bytes() const { return {bytes_.data(), used_}; }
    /// Forgets the bytes written, keeping the room they took for the next ones.
    void clear() { used_ = 0; }
    /// The bytes written so far, moved into a blob; the buffer is empty afterwards.
    blob take_blob();
    /// The memory written into, the bytes written first and then the room after them; the buffer is
    /// empty afterwards.
    std::vector<uint8_t> take_room() {
        used_ = 0;
        return std::exchange(bytes_, {});
    }

  private:
    void grow(size_t size);

    std::vector<uint8_t> bytes_;  // the bytes written, then room
    size_t used_ = 0;
};

}  // namespace bond
