#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace bond {

/// An immutable run of bytes. Copies and slices share the bytes; comparison is by content.
class blob {
  public:
    blob() = default;
    /// Copies `size` bytes from `data`.
    blob(const void* data, uint32_t size);
    explicit blob(std::vector<uint8_t> bytes);
    /// The bytes [offset, offset + size) of a shared buffer; the range must lie inside it.
    blob(std::shared_ptr<const std::vector<uint8_t>> buffer, uint32_t offset, uint32_t size);

    const uint8_t* data() const { return size_ == 0 ? nullptr : buffer_->data() + offset_; }
    uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }
    std::span<const uint8_t> span() const { return {data(), size_}; }

    /// The bytes [offset, offset + size) of this blob, sharing them; throws StreamException outside it.
    blob range(uint32_t offset, uint32_t size) const;

    friend bool operator==(const blob& a, const blob& b);

  private:
    std::shared_ptr<const std::vector<uint8_t>> buffer_;
    uint32_t offset_ = 0;
    uint32_t size_ = 0;
};

/// Whether `buffer` has no holder but the one asked, so that the bytes it holds may be written again. The
/// count of holders is read without ordering; the fence after it orders the writes to come after every read
/// that a holder on another thread made before it let go.
template <typename Buffer>
bool held_alone(const std::shared_ptr<Buffer>& buffer) {
    if (buffer.use_count() != 1) {
        return false;
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

}  // namespace bond
