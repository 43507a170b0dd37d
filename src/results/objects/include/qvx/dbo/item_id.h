#pragma once

// The identifier of a result item: a record key (the kind of record, at most 8 characters, such as
// "beam_rfc") and an item key (the quantity of that record, at most 16 characters, such as "sigc"), packed
// into three 64-bit words so that comparing the words orders identifiers alphabetically.
//
// A key is packed as its Latin-1 characters in reverse byte order, the first character in the most
// significant byte, lower case, its trailing blanks and NULs zeroed; an empty key part is a zero word. So keys
// ignore case and trailing blanks. An all-zero identifier names no item; one whose item words are zero names a
// record head. A first character of 0x80 or above makes its word negative, so such keys sort before ASCII.

#include <QString>
#include <QtGlobal>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace qvx::dbo::detail {

/// The first `Bytes` characters of `key` (up to a NUL), reversed into `Bytes` bytes as described above.
template <std::size_t Bytes>
constexpr std::array<unsigned char, Bytes> packed_key(std::string_view key) {
    std::array<unsigned char, Bytes> characters{};
    std::size_t taken = 0;
    while (taken < Bytes && taken < key.size() && key[taken] != '\0') {
        characters[taken] = static_cast<unsigned char>(key[taken]);
        ++taken;
    }
    while (taken > 0 && characters[taken - 1] == ' ') {
        --taken;
    }
    std::array<unsigned char, Bytes> bytes{};
    for (std::size_t at = 0; at < taken; ++at) {
        const unsigned char character = characters[at];
        const bool capital = character >= 'A' && character <= 'Z';
        bytes[Bytes - 1 - at] = capital ? static_cast<unsigned char>(character + ('a' - 'A')) : character;
    }
    return bytes;
}

/// The little-endian word of the eight bytes from `first`.
template <std::size_t Bytes>
constexpr qint64 word_at(const std::array<unsigned char, Bytes>& bytes, std::size_t first) {
    std::uint64_t word = 0;
    for (std::size_t at = 0; at < 8; ++at) {
        word |= static_cast<std::uint64_t>(bytes[first + at]) << (8 * at);
    }
    return std::bit_cast<qint64>(word);
}

}  // namespace qvx::dbo::detail

struct strcItemId {
    qint64 recordWord = 0;  ///< the record key
    qint64 itemLow = 0;     ///< characters 9 to 16 of the item key
    qint64 itemHigh = 0;    ///< characters 1 to 8 of the item key

    /// The identifier of a record key and an item key given as Latin-1 bytes.
    static constexpr strcItemId of(std::string_view record, std::string_view item = {}) {
        strcItemId id;
        id.recordWord = qvx::dbo::detail::word_at(qvx::dbo::detail::packed_key<8>(record), 0);
        const auto item_bytes = qvx::dbo::detail::packed_key<16>(item);
        id.itemLow = qvx::dbo::detail::word_at(item_bytes, 0);
        id.itemHigh = qvx::dbo::detail::word_at(item_bytes, 8);
        return id;
    }

    /// Packs the first 8 characters of `text` into the record word; the item words stay.
    void setRecordKey(const QString& text);
    /// Packs the first 16 characters of `text` into the item words; the record word stays.
    void setItemKey(const QString& text);
    /// The text form: the record key up to the first ".", the item key behind it (further dots belong to the
    /// item key). An empty text gives the all-zero identifier.
    void setFromString(const QString& text);

    /// The record key in lower case; empty for a zero record word.
    QString getRecordName() const;
    /// The item key in lower case; empty when the high item word is zero.
    QString getItemName() const;
    /// The record name, and with an item name a "." (when the record name is not empty) and the item name:
    /// "beam_rfc.sigc".
    QString getFullName() const;

    /// The identifier of the record head: this record key with empty item words.
    constexpr strcItemId head() const { return strcItemId{recordWord, 0, 0}; }
    /// The item `itemKey` of this record key.
    strcItemId withItemKey(const QString& itemKey) const;
    /// This item key under no record key, to compare items by their item key alone.
    constexpr strcItemId itemKeyOnly() const { return strcItemId{0, itemLow, itemHigh}; }
    /// Whether the item key is empty (a record head or no item).
    constexpr bool isHeadId() const { return itemHigh == 0; }

    /// By the record word, then the high item word, then the low item word, as signed integers.
    friend constexpr bool operator<(const strcItemId& a, const strcItemId& b) {
        if (a.recordWord != b.recordWord)
            return a.recordWord < b.recordWord;
        if (a.itemHigh != b.itemHigh)
            return a.itemHigh < b.itemHigh;
        return a.itemLow < b.itemLow;
    }
    friend constexpr bool operator==(const strcItemId&, const strcItemId&) = default;
};
static_assert(sizeof(strcItemId) == 24);
