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

void OutputBuffer::write(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

blob OutputBuffer::take_blob() {
    blob result(std::move(bytes_));
    bytes_.clear();
    return result;
}

void InputBuffer::read(void* data, size_t size) {
    require(size);
    if (size != 0) {
        std::memcpy(data, bytes_.data() + position_, size);
    }
    position_ += size;
}

void InputBuffer::skip(size_t size) {
    require(size);
    position_ += size;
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
