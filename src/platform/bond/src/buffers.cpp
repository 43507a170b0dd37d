#include <algorithm>
#include <cstring>
#include <string>

#include "bond/core/blob.h"
#include "bond/core/exception.h"
#include "bond/stream/input_buffer.h"
#include "bond/stream/output_buffer.h"

namespace bond {

blob::blob(const void* data, uint32_t size)
    : blob(std::vector<uint8_t>(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)) {}

blob::blob(std::vector<uint8_t> bytes)
    : buffer_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))),
      size_(static_cast<uint32_t>(buffer_->size())) {}

blob::blob(std::shared_ptr<const std::vector<uint8_t>> buffer, uint32_t offset, uint32_t size)
    : buffer_(std::move(buffer)), offset_(offset), size_(size) {}

blob blob::range(uint32_t offset, uint32_t size) const {
    if (offset > size_ || size > size_ - offset) {
        throw StreamException("Blob range out of bounds: " + std::to_string(size) + " bytes at offset " +
                              std::to_string(offset) + " of " + std::to_string(size_));
    }
    return blob(buffer_, offset_ + offset, size);
}

bool operator==(const blob& a, const blob& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

void OutputBuffer::grow(size_t size) {
    // A small record fits the first room at once; a long message doubles it a few times. The room is
    // made ready (zeroed) a page at a time, so that memory the message never reaches stays untouched.
    constexpr size_t least_room = 256;
    constexpr size_t ready_ahead = 4096;
    const size_t needed = used_ + size;
    if (needed > bytes_.capacity()) {
        bytes_.reserve(std::max({needed, 2 * bytes_.capacity(), least_room}));
    }
    bytes_.resize(std::min(bytes_.capacity(), std::max(needed, used_ + ready_ahead)));
}

blob OutputBuffer::take_blob() {
    bytes_.resize(used_);
    // The blob holds its room as long as it lives: a short record gives back what it did not use.
    if (bytes_.capacity() > 2 * used_) {
        bytes_.shrink_to_fit();
    }
    blob result(std::move(bytes_));
    bytes_ = {};
    used_ = 0;
    return result;
}

blob InputBuffer::read_blob(size_t size) {
    require(size);
    const auto offset = position_;
    position_ += size;
    if (!owner_.empty()) {
        return owner_.range(static_cast<uint32_t>(offset), static_cast<uint32_t>(size));
    }
    return blob(bytes_.data() + offset, static_cast<uint32_t>(size));
}

void InputBuffer::out_of_bounds(size_t size) const {
    throw StreamException("Read out of bounds: " + std::to_string(size) + " bytes requested, offset: " +
                          std::to_string(position_) + ", length: " + std::to_string(bytes_.size()));
}

}  // namespace bond
