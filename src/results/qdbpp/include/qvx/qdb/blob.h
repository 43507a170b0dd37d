#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace qvx {

/// A base that makes a class neither copyable nor assignable.
class noncopyable {
  protected:
    noncopyable() = default;
    ~noncopyable() = default;

  public:
    noncopyable(const noncopyable&) = delete;
    noncopyable& operator=(const noncopyable&) = delete;
};

/// The bytes of one QDB record. Growing fills with zero bytes. The storage is aligned for any scalar, so a
/// record's words may be read in place.
class Blob {
  public:
    Blob() = default;
    /// `size` zero bytes.
    explicit Blob(std::size_t size) : bytes_(size) {}

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    std::byte* data() { return bytes_.data(); }
    const std::byte* data() const { return bytes_.data(); }
    std::span<const std::byte> bytes() const { return bytes_; }

    /// Keeps the first `size` bytes; bytes added are zero.
    void resize(std::size_t size) { bytes_.resize(size); }
    void clear() { bytes_.clear(); }

    friend bool operator==(const Blob&, const Blob&) = default;

  private:
    std::vector<std::byte> bytes_;
};

}  // namespace qvx
