#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bond/core/blob.h"

namespace bond {

/// Bytes being written, growing as needed.
class OutputBuffer {
  public:
    void write(const void* data, size_t size);
    void write_byte(uint8_t byte) { bytes_.push_back(byte); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    /// The bytes written so far, moved into a blob; the buffer is empty afterwards.
    blob take_blob();

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace bond
