#pragma once
// Finding the earlier line that a repeated position line adds to, in one look-up however long the list.

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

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

/// Every entry of a table under each key, in table order, for lines that take the first entry of their key that a
/// further test of their own accepts (a length within a tolerance, say). An entry taken off is passed over, and
/// stays in the table until `removeTakenOff`, so that the places held stay those of the table.
class KeyedEntries {
  public:
    template <class T>
    KeyedEntries(const std::vector<T>& table, MergeKey (*key)(const T&)) : takenOff_(table.size(), false) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const MergeKey made = key(table[i]);
            if (made.key())
                entries_[*made.key()].push_back(i);
        }
    }
    /// The first entry under `key` not taken off that `fits` accepts, by its place in the table.
    template <class Fits>
    std::optional<std::size_t> first(const MergeKey& key, Fits fits) const {
        if (!key.key())
            return std::nullopt;
        const auto found = entries_.find(*key.key());
        if (found == entries_.end())
            return std::nullopt;
        for (const std::size_t index : found->second)
            if (!takenOff_[index] && fits(index))
                return index;
        return std::nullopt;
    }
    void takeOff(std::size_t index) { takenOff_[index] = true; }
    /// Removes the entries taken off from `table`, the table indexed, keeping the others in their order.
    template <class T>
    void removeTakenOff(std::vector<T>& table) const {
        std::vector<T> kept;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (i >= takenOff_.size() || !takenOff_[i])
                kept.push_back(std::move(table[i]));
        table = std::move(kept);
    }

  private:
    std::unordered_map<QString, std::vector<std::size_t>> entries_;
    std::vector<bool> takenOff_;
};

}  // namespace kolt
