#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "bond/core/blob.h"

namespace bond {

/// Bytes being read. Every read is checked against the end: reading past it throws StreamException
/// "Read out of bounds: N bytes requested, offset: O, length: L" and leaves the position unchanged.
class InputBuffer {
  public:
    /// Reads from `bytes`, which must outlive the buffer.
    InputBuffer(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    InputBuffer(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    /// Reads from a blob, whose bytes it shares.
    InputBuffer(const blob& bytes) : bytes_(bytes.span()), owner_(bytes) {}

    void read(void* data, size_t size) {
        require(size);
        if (size != 0) {
            std::memcpy(data, bytes_.data() + position_, size);
        }
        position_ += size;
    }
    uint8_t read_byte() {
        if (position_ >= bytes_.size()) {
            out_of_bounds(1);
        }
        return bytes_[position_++];
    }
    void skip(size_t size) {
        require(size);
        position_ += size;
    }
    /// The bytes not read yet, for a reader that decodes several at once and then skips them.
    std::span<const uint8_t> rest() const { return bytes_.subspan(position_); }
    /// The next `size` bytes as a blob (sharing them where the buffer reads from a blob).
    blob read_blob(size_t size);

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    size_t size() const { return bytes_.size(); }

    /// Throws the out-of-bounds error for a read of `size` bytes at the current position.
    [[noreturn]] void out_of_bounds(size_t size) const;

  private:
    void require(size_t size) const {
        if (size > remaining()) {
            out_of_bounds(size);
        }
    }

    std::span<const uint8_t> bytes_;
    blob owner_;
    size_t position_ = 0;
};

}  // namespace bond
