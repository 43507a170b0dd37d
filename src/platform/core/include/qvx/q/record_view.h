#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "qvx/q/key.h"
#include "qvx/q/text.h"

namespace qvx::q {

/// A read-only view of a record's words in which every word past the end reads as 0, so a reader of an older,
/// shorter layout never reads outside the record. The words must outlive the view.
class RecordView {
  public:
    RecordView() = default;
    RecordView(std::span<const Word> words) : words_(words) {}  // NOLINT: a record is a view of itself

    std::size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    std::span<const Word> words() const { return words_; }
    /// True when the `count` words from word `first` on all lie within the record. A reader whose counts claim
    /// words the record does not hold takes the record as damaged rather than read the rest as zeros.
    bool holds(std::size_t first, std::size_t count) const {
        return count <= words_.size() && first <= words_.size() - count;
    }

    /// Word `index`, or 0 past the end.
    Word word(std::size_t index) const { return index < words_.size() ? words_[index] : 0; }
    /// Word `index` as a single-precision real; 0 past the end.
    float real(std::size_t index) const { return std::bit_cast<float>(word(index)); }
    /// Words `index` and `index + 1` as a double-precision real, the low half first.
    double real8(std::size_t index) const {
        const auto low = static_cast<std::uint32_t>(word(index));
        const auto high = static_cast<std::uint32_t>(word(index + 1));
        return std::bit_cast<double>(static_cast<std::uint64_t>(high) << 32 | low);
    }
    /// `characters` characters of packed text from word `index` on; blanks past the end.
    std::string text(std::size_t index, std::size_t characters) const {
        return unpack_text(index < words_.size() ? words_.subspan(index) : std::span<const Word>(), characters);
    }

  private:
    std::span<const Word> words_;
};

}  // namespace qvx::q
