#pragma once

// Sorting: the records of a QDB key by their leading words, tables of columns, and vectors of integers and
// reals with a companion array that is permuted in step, by Shell sort, radix sort or as an index.
//
// The Shell sorts halve their gap from n and compare elements j and j + gap; their treatment of equal keys is
// part of each routine's result and stated with it. Arrays are contiguous; a table is stored column by column.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qvx::d::structure {

/// Sorts the records of key (`key_high`, `key_low`) of database `database` ascending by their words 0 to
/// `key_words`: words 0 to `key_words` - 1 by absolute value, the last with its sign (key high 202 and 302 take
/// word 3 and then word 1 as the second and third key; key high 101 compares its stations). Equal keys are
/// exchanged. The key's records are replaced all at once; a key of fewer than two records, a failed read or
/// write (message 10910) and a shortage of memory (message 10901 "QDBSORT") leave it as it was. Key words past
/// the longest record read as 0. `count` and `longest` are sizes a caller knows of the key; the records are read
/// whole whatever they say.
void QDBSORT(int database, std::int32_t key_high, std::int32_t key_low, int key_words, int count = 0,
             int longest = 0);

/// Sorts the `columns` columns of `table`, each of `key_words` + 1 words, by their words 1 to `key_words`:
/// words 1 to `absolute_words` by absolute value, the rest with their sign; equal columns are exchanged.
void PHYSICAL_SORT(std::span<std::int32_t> table, int key_words, int columns, int absolute_words);
/// Sorts ascending; equal values are not exchanged.
void PHYSICAL_SORTI(std::span<std::int32_t> values);
void PHYSICAL_SORTR(std::span<float> values);
/// a(i) += b(i) for the first `count` elements (as far as both hold them).
void QDBSORT_ADD(std::span<float> a, std::span<const float> b, int count);

/// Key flags of `QVX_SORTA`, one a row.
namespace sort_key {
inline constexpr int integer = 1;   ///< compare the row as signed integers
inline constexpr int real = 2;      ///< compare it as single-precision reals (unless `integer` is set)
inline constexpr int absolute = 4;  ///< compare absolute values
}  // namespace sort_key

/// Sorts the `columns` columns of `table` (each `table.size() / columns` words) by the rows that `keys` flags
/// (every row as an integer without flags), the first differing row deciding; equal columns stay in place
/// relative to each other within a comparison. `companion` (one word a column) moves with the columns.
void QVX_SORTA(std::span<std::int32_t> table, int columns, std::span<const int> keys = {},
               std::span<std::int32_t> companion = {});
/// Sorts ascending by the stable radix sort when the value range allows, else by the Shell sort.
void QVX_SORTI(std::span<std::int32_t> values, std::span<std::int32_t> companion = {});
/// Stable radix sort, 16 buckets.
void QVX_SORTI1(std::span<std::int32_t> values, std::span<std::int32_t> companion = {});
/// Shell sort; equal values are not exchanged.
void QVX_SORTI0(std::span<std::int32_t> values, std::span<std::int32_t> companion = {});

/// Stable radix sort, base 10. A range of keys beyond 32 bits reports -100 "Range to large for Radix Sort"
/// with the least and greatest key and leaves the keys unsorted.
void QVX_SORTI2(std::span<std::int32_t> keys, std::span<std::int32_t> companion = {});
/// Shell sorts; a pair is left alone only when the later element is not below the earlier, so a NaN moves.
void QVX_SORTR(std::span<float> values, std::span<std::int32_t> companion = {});
void QVX_SORTD(std::span<double> values, std::span<std::int32_t> companion = {});
/// Sorts the columns of a table of `rows` rows lexicographically by rows 1 to `rows`; a zero or NaN difference
/// passes to the next row. `companion` has one word a column.
void QVX_SORTR2(std::span<float> table, int rows, std::span<std::int32_t> companion = {});
void QVX_SORTD2(std::span<double> table, int rows, std::span<std::int32_t> companion = {});
/// The positions of the keys in ascending order of the keys, numbered from `base` (1 when absent); none when
/// the last position would pass the largest 32-bit integer.
std::vector<std::int32_t> QVX_INDEXI(std::span<const std::int32_t> keys, std::optional<int> base = std::nullopt);
std::vector<std::int32_t> QVX_INDEXR(std::span<const float> keys, std::optional<int> base = std::nullopt);
std::vector<std::int32_t> QVX_INDEXD(std::span<const double> keys, std::optional<int> base = std::nullopt);

}  // namespace qvx::d::structure
