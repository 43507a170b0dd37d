#pragma once

// Most basic items are one value word inside their record, without directions or filter. Their reading comes
// down to judging that word and copying it into the row, which the reading of a key does for every item of every
// record: it asks each item once whether it is such a word column, and then reads the column without the item's
// general read. The item's own read takes the same way, so both give the same answer, cell and status.

#include <qvx/dbo/elem.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result_values.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <typeinfo>

namespace qvx::dbo {

// Value codes of a record (see item_basic.h).
inline constexpr int code_present = 2;
inline constexpr int bit_some_zero = 64;
inline constexpr int bit_some_undefined = 128;
inline constexpr int bit_some_missing = 256;
inline constexpr int code_all_zero = 96;
inline constexpr int code_all_undefined = 160;
inline constexpr int code_none_found = 288;

/// Whether items of dimension code `dim` hold integers (0 and below -13); the others hold reals.
constexpr bool is_integer_dimension(int dim) {
    return dim == 0 || dim < -13;
}

// A word is tested by its bits: a real equals 0 in either sign, and the undefined value has one pattern of bits.
inline constexpr std::int32_t real_sign_bit = std::bit_cast<std::int32_t>(-0.0f);
inline constexpr std::int32_t real_undefined = std::bit_cast<std::int32_t>(-99999.0f);

/// The bits of a word that tell whether it is zero.
constexpr std::int32_t zero_bits(bool integer) {
    return integer ? ~0 : ~real_sign_bit;
}

/// The word of the undefined value.
constexpr std::int32_t undefined_word(bool integer) {
    return integer ? qvx_dbo_undefined : real_undefined;
}

constexpr bool is_zero_word(std::int32_t word, bool integer) {
    return (word & zero_bits(integer)) == 0;
}

constexpr bool is_undefined_word(std::int32_t word, bool integer) {
    return word == undefined_word(integer);
}

/// The value code of one value word, given the bits that tell a zero and the undefined word of its kind.
constexpr int word_code(std::int32_t word, std::int32_t zeroBits, std::int32_t undefined) {
    return (word & zeroBits) == 0 ? code_all_zero : word == undefined ? code_all_undefined : code_present;
}

constexpr int word_code(std::int32_t word, bool integer) {
    return word_code(word, zero_bits(integer), undefined_word(integer));
}

/// The answer of a read whose value code `code` was refused: -3 for zero values, else -2.
constexpr int rejection_of(int code) {
    return code >= bit_some_undefined || (code & bit_some_zero) == 0 ? -2 : -3;
}

/// A basic item read as one value word of its records.
struct WordColumn {
    QVX_DBO_ItemBasic* item = nullptr;
    int pos = 0;   ///< the word in the record
    int cell = 0;  ///< the item's cell in a row
    std::int32_t zeroBits = 0;
    std::int32_t undefined = 0;
    int judgedCode = 0;     ///< the value code judged last by the item; 0 before the first
    bool accepted = false;  ///< the item's answer for it
};

/// The item as a word column where its reading is a basic item's own: one value word at or after the record's
/// start, no direction words, no filter. What it depends on stays as it is while a key is read.
inline std::optional<WordColumn> word_shape(QVX_DBO_ItemBasic& item) {
    if (item.getLenVal() != 1 || item.getPos() < 0 || item.getCurDirectionPos() >= 0 || item.getFilter()) {
        return std::nullopt;
    }
    const bool integer = is_integer_dimension(item.getDim());
    return WordColumn{&item, item.getPos(), item.getCurResultPos(), zero_bits(integer), undefined_word(integer)};
}

/// The same for any basic item of a reading: none for a class that reads its records otherwise.
inline std::optional<WordColumn> word_column(QVX_DBO_ItemBasic& item) {
    return typeid(item) == typeid(QVX_DBO_ItemBasic) ? word_shape(item) : std::nullopt;
}

/// Reads the column's word of a record of `words` words (none without a record) as the item's read does: keeps
/// the value code in the item's read status, and where the code is accepted copies the word into `row` (when
/// given; 0 for a word beyond the record's end) and answers 0, else answers the rejection.
///
/// A code the column judged last is not judged again: the read status keeps the code of least magnitude that
/// it was shown, so it stays as it is, and the answer depends only on what stays while a key is read.
inline int read_word(WordColumn& column, const std::int32_t* record, int words, dboReadVal* row) {
    const bool inside = record && column.pos < words;
    const std::int32_t word = inside ? record[column.pos] : 0;
    const int code = inside ? word_code(word, column.zeroBits, column.undefined) : code_none_found;
    if (code != column.judgedCode) {
        column.accepted = column.item->checkIsToRead(code);
        column.judgedCode = code;
    }
    if (!column.accepted) {
        return rejection_of(code);
    }
    if (row) {
        row[column.cell].words[0] = word;
    }
    return 0;
}

/// The same for the request's record and row. The column is a copy made for the one record, as an item's own
/// read makes it, so its code is judged afresh.
inline int read_word(WordColumn column, const strcDBO_Qdb_Get& request) {
    return read_word(column, static_cast<const std::int32_t*>(request.buffer), request.recordWords,
                     static_cast<dboReadVal*>(request.row));
}

}  // namespace qvx::dbo
