// The sorts of integer and real vectors and tables with a companion array: Shell sorts, radix sorts and index
// sorts.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "qvx/d/structure/sorting.h"
#include "qvx/q/core_calls.h"
#include "shell_sort.h"

namespace qvx::d::structure {
namespace {

/// A stable least-significant-digit radix sort of `keys` (as offsets from their least value) in base `base`
/// while the range has digits left at the place value; `companion` moves with the keys.
void radix_sort(std::span<std::int32_t> keys, std::span<std::int32_t> companion, std::uint32_t base,
                std::int64_t offset, std::uint64_t range, int passes) {
    std::vector<std::uint32_t> digits_of(keys.size());
    // Working on unsigned offsets makes negative keys sort below positive ones: with offset -5,
    // keys -5 and 3 become 0 and 8. The subtraction runs in 64 bits so that it cannot overflow.
    for (std::size_t index = 0; index < keys.size(); ++index) {
        digits_of[index] = static_cast<std::uint32_t>(static_cast<std::int64_t>(keys[index]) - offset);
    }
    std::vector<std::uint32_t> work(keys.size());
    // A companion shorter than the keys is left untouched here, whereas the Shell sorts still
    // exchange the entries whose two positions both exist.
    const bool with_companion = companion.size() >= keys.size();
    std::vector<std::int32_t> companion_work(with_companion ? keys.size() : 0);
    std::uint64_t place = 1;
    // Passes stop once the range has no digit at this place. A range of 300 in base 16 takes three
    // passes, at places 1, 16 and 256; a range of 0 takes none.
    for (int pass = 0; pass < passes && range / place > 0; ++pass, place *= base) {
        std::vector<std::size_t> counters(base, 0);
        for (const std::uint32_t value : digits_of) {
            ++counters[(value / place) % base];
        }
        // Running totals turn the counts into end positions: counts 2, 0, 3 become 2, 2, 5, so
        // digit 2 fills slots 2 to 4.
        for (std::size_t digit = 1; digit < base; ++digit) {
            counters[digit] += counters[digit - 1];
        }
        // Going backwards while decrementing the end position keeps keys with equal digits in
        // their order. Later passes depend on this, or they would undo the work of the earlier
        // ones.
        for (std::size_t index = keys.size(); index-- > 0;) {
            const std::size_t target = --counters[(digits_of[index] / place) % base];
            work[target] = digits_of[index];
            if (with_companion) {
                companion_work[target] = companion[index];
            }
        }
        // After the swap the old keys serve as scratch space; the next pass overwrites every slot
        // of it, as the targets form a permutation.
        digits_of.swap(work);
        if (with_companion) {
            std::copy(companion_work.begin(), companion_work.end(), companion.begin());
        }
    }
    for (std::size_t index = 0; index < keys.size(); ++index) {
        keys[index] = static_cast<std::int32_t>(static_cast<std::int64_t>(digits_of[index]) + offset);
    }
}

// Equal values are not exchanged in either mode, but long gaps can still carry them past each
// other, so companions of equal values may end in a different order. With NaN the walk still ends,
// since it steps down to the front at the latest.
template <class Value>
void shell_sort_values(std::span<Value> values, std::span<std::int32_t> companion, bool strict) {
    shell_sort(
        values.size(),
        [&](std::size_t a, std::size_t b) {
            // Strict: only a smaller later value moves. Otherwise anything but "later not below" moves, NaN too.
            return strict ? values[b] < values[a] : !(values[b] >= values[a]);
        },
        [&](std::size_t a, std::size_t b) { exchange_with_companion(values, companion, a, b); });
}

/// Whether column `later` of a column-major table of `rows` rows comes before column `earlier`.
template <class Value>
bool column_before(std::span<const Value> table, std::size_t rows, std::size_t later, std::size_t earlier) {
    // The first row with a nonzero difference decides. For columns (1, 5) and (1, 3) row 0 ties
    // and row 1 gives 3 - 5 = -2, so the later column comes first. A NaN difference, which two
    // equal infinities also give, counts as a tie.
    for (std::size_t row = 0; row < rows; ++row) {
        const Value difference = table[later * rows + row] - table[earlier * rows + row];
        if (difference > 0) {
            return false;
        }
        if (difference < 0) {
            return true;
        }
    }
    return false;
}

template <class Value>
void sort_table_columns(std::span<Value> table, int rows, std::span<std::int32_t> companion) {
    // Guards the division by the height below. Values after the last full column do not count as a
    // column and stay in place.
    if (rows < 1) {
        return;
    }
    const auto height = static_cast<std::size_t>(rows);
    shell_sort(
        table.size() / height,
        [&](std::size_t a, std::size_t b) { return column_before<Value>(table, height, b, a); },
        [&](std::size_t a, std::size_t b) {
            // The companion has one entry per column, not per value, so it is indexed by the
            // column numbers.
            if (a < companion.size() && b < companion.size()) {
                std::swap(companion[a], companion[b]);
            }
            exchange_columns(table, height, a, b);
        });
}

// The keys stay where they are and only a list of 1-based positions is sorted. Keys {30, 10, 20}
// give {2, 3, 1}, or {1, 2, 0} with base 0.
template <class Value>
std::vector<std::int32_t> index_sort(std::span<const Value> keys, std::optional<int> base) {
    std::vector<std::int32_t> order(keys.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = static_cast<std::int32_t>(index + 1);
    }
    const auto key = [&](std::size_t at) { return keys[static_cast<std::size_t>(order[at] - 1)]; };
    shell_sort(
        order.size(), [&](std::size_t a, std::size_t b) { return !(key(b) >= key(a)); },
        [&](std::size_t a, std::size_t b) { std::swap(order[a], order[b]); });
    if (base) {
        // The positions already start at 1, so the shift is the base less one. If the largest
        // shifted position does not fit 32 bits, the result is empty even though there were keys.
        const std::int64_t shift = std::int64_t{*base} - 1;
        const auto last = static_cast<std::int64_t>(order.size()) + shift;
        if (!order.empty() && last > std::numeric_limits<std::int32_t>::max()) {
            return {};
        }
        for (std::int32_t& entry : order) {
            entry = static_cast<std::int32_t>(entry + shift);
        }
    }
    return order;
}

/// The way `QVX_SORTA` compares two columns.
int compare_rows(std::int32_t a, std::int32_t b, int flags) {
    // The integer flag wins when both are set, and words with neither flag compare as integers
    // too.
    if ((flags & sort_key::integer) != 0 || (flags & sort_key::real) == 0) {
        // 64 bits are needed for the magnitude of the lowest 32-bit integer.
        std::int64_t x = a, y = b;
        if (flags & sort_key::absolute) {
            x = std::llabs(x);
            y = std::llabs(y);
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // The words hold the bit patterns of floats. A NaN compares as equal here, which passes the
    // decision on to the next row.
    float x = std::bit_cast<float>(a), y = std::bit_cast<float>(b);
    if (flags & sort_key::absolute) {
        x = std::fabs(x);
        y = std::fabs(y);
    }
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

void QVX_SORTA(std::span<std::int32_t> table, int columns, std::span<const int> keys,
               std::span<std::int32_t> companion) {
    if (columns < 2 || table.empty()) {
        return;
    }
    // Words beyond the last full row count are ignored: 7 words in 2 columns give 3 rows, and the
    // seventh word stays put.
    const std::size_t rows = table.size() / static_cast<std::size_t>(columns);
    const auto smaller = [&](std::size_t earlier, std::size_t later) {
        for (std::size_t row = 0; row < rows; ++row) {
            // Without keys every row is compared as an integer. With keys, a row past their end
            // gets no flags and is skipped, as is a row whose flags name neither type.
            const int flags = keys.empty() ? sort_key::integer : (row < keys.size() ? keys[row] : 0);
            if ((flags & (sort_key::integer | sort_key::real)) == 0) {
                continue;
            }
            if (const int order = compare_rows(table[later * rows + row], table[earlier * rows + row], flags)) {
                return order < 0;
            }
        }
        return false;
    };
    shell_sort(static_cast<std::size_t>(columns), smaller, [&](std::size_t a, std::size_t b) {
        if (a < companion.size() && b < companion.size()) {
            std::swap(companion[a], companion[b]);
        }
        exchange_columns(table, rows, a, b);
    });
}

void QVX_SORTI(std::span<std::int32_t> values, std::span<std::int32_t> companion) {
    if (values.empty()) {
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::int64_t range = static_cast<std::int64_t>(*high) - *low;
    // The test matches the offset QVX_SORTI1 uses: non-negative values keep offset 0, otherwise
    // the range counts from the least value. Values from -2000000000 to 2000000000 span 4000000000
    // and go to the Shell sort.
    if (*low >= 0 || range <= std::numeric_limits<std::int32_t>::max()) {
        QVX_SORTI1(values, companion);
    } else {
        QVX_SORTI0(values, companion);
    }
}

void QVX_SORTI1(std::span<std::int32_t> values, std::span<std::int32_t> companion) {
    if (values.size() < 2) {
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::int64_t offset = std::min<std::int64_t>(*low, 0);
    // Eight hexadecimal digits cover 32 bits, so a direct call also sorts ranges above the signed
    // maximum.
    constexpr int hexadecimal_passes = 8;
    radix_sort(values, companion, 16, offset, static_cast<std::uint64_t>(*high - offset), hexadecimal_passes);
}

void QVX_SORTI0(std::span<std::int32_t> values, std::span<std::int32_t> companion) {
    shell_sort_values(values, companion, true);
}

void QVX_SORTI2(std::span<std::int32_t> keys, std::span<std::int32_t> companion) {
    if (keys.size() < 2) {
        return;
    }
    const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
    const std::int64_t least = std::min<std::int64_t>(*low, 0);
    const std::int64_t range = *high - least;
    // Unlike QVX_SORTI, this routine has no fallback: it reports the two bounds and leaves keys
    // and companion unsorted.
    if (range > std::numeric_limits<std::int32_t>::max()) {
        const int values[] = {static_cast<int>(least), *high};
        q::CORE_MESSAGE(-100, "Range to large for Radix Sort", values);
        return;
    }
    // Ten decimal digits are enough for the largest accepted range, 2147483647.
    constexpr int decimal_passes = 10;
    radix_sort(keys, companion, 10, least, static_cast<std::uint64_t>(range), decimal_passes);
}

void QVX_SORTR(std::span<float> values, std::span<std::int32_t> companion) {
    shell_sort_values(values, companion, false);
}

void QVX_SORTD(std::span<double> values, std::span<std::int32_t> companion) {
    shell_sort_values(values, companion, false);
}

void QVX_SORTR2(std::span<float> table, int rows, std::span<std::int32_t> companion) {
    sort_table_columns(table, rows, companion);
}

void QVX_SORTD2(std::span<double> table, int rows, std::span<std::int32_t> companion) {
    sort_table_columns(table, rows, companion);
}

std::vector<std::int32_t> QVX_INDEXI(std::span<const std::int32_t> keys, std::optional<int> base) {
    return index_sort(keys, base);
}

std::vector<std::int32_t> QVX_INDEXR(std::span<const float> keys, std::optional<int> base) {
    return index_sort(keys, base);
}

std::vector<std::int32_t> QVX_INDEXD(std::span<const double> keys, std::optional<int> base) {
    return index_sort(keys, base);
}

}  // namespace qvx::d::structure
