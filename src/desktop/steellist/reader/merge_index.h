#pragma once
// Finding the earlier line that a repeated position line adds to, in one look-up however long the list.

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace kolt {

/// The key of the fields that two equal lines share; none when a field equals nothing, as NaN does. Each field
/// is written at a fixed width, a text after its length, so that two different lists of fields never make the
/// same key; the key is a string of 16-bit units, not text to show.
class MergeKey {
  public:
    MergeKey& text(const QString& value) {
        if (!key_) return *this;
        bits(static_cast<std::uint32_t>(value.size()));
        key_->append(value);
        return *this;
    }
    MergeKey& number(float value) {
        if (std::isnan(value)) key_.reset();
        if (!key_) return *this;
        // 0 and -0 are equal; every other value by its bits.
        const float exact = value == 0 ? 0.0f : value;
        std::uint32_t pattern = 0;
        std::memcpy(&pattern, &exact, sizeof pattern);
        bits(pattern);
        return *this;
    }
    MergeKey& whole(int value) {
        if (key_) bits(static_cast<std::uint32_t>(value));
        return *this;
    }
    const std::optional<QString>& key() const { return key_; }

  private:
    void bits(std::uint32_t value) {
        key_->append(QChar(static_cast<char16_t>(value & 0xFFFFu))).append(QChar(static_cast<char16_t>(value >> 16)));
    }

    std::optional<QString> key_ = QString();
};

/// The first entry of a table under each key.
class MergeIndex {
  public:
    /// The index of the first entry with `key`, or -1.
    int find(const MergeKey& key) const {
        if (!key.key()) return -1;
        const auto found = first_.find(*key.key());
        return found == first_.end() ? -1 : found->second;
    }
    /// Records `index` under `key` unless an earlier entry holds the key.
    void add(const MergeKey& key, int index) {
        if (key.key() && index >= 0) first_.emplace(*key.key(), index);
    }

  private:
    std::unordered_map<QString, int> first_;
};

}  // namespace kolt
