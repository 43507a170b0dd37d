// Sorting the records of a QDB key by their leading words, and the column and vector sorts beside it.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "../system/slot_database.h"
#include "qvx/d/structure/sorting.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"
#include "shell_sort.h"

namespace qvx::d::structure {
namespace {

constexpr std::int32_t station_key_high = 101;
constexpr int station_key_words = 6;
/// Records of station keys are long enough for their stations beyond this many words.
constexpr std::size_t station_record_words = 6;
constexpr float station_scale = 1000.0f;

/// Whether column `later` is not greater than column `earlier`: words 1 to `absolute_words` by absolute value,
/// the rest with their sign. Columns are `key_words` + 1 words; word 0 is not compared.
bool not_greater(std::span<const std::int32_t> later, std::span<const std::int32_t> earlier, int key_words,
                 int absolute_words) {
    // The comparison runs in 64 bits because the absolute value of the smallest 32-bit number does
    // not fit 32 bits. With absolute values -5 comes after 3, with signs before it. Equal columns
    // count as not greater.
    for (int word = 1; word <= key_words; ++word) {
        std::int64_t a = later[static_cast<std::size_t>(word)];
        std::int64_t b = earlier[static_cast<std::size_t>(word)];
        if (word <= absolute_words) {
            a = std::llabs(a);
            b = std::llabs(b);
        }
        if (a != b) {
            return a < b;
        }
    }
    return true;
}

// Each column moves as a whole, so word 0 travels with its keys and still tells afterwards where
// the column came from.
void sort_columns(std::span<std::int32_t> table, int key_words, std::size_t columns, int absolute_words) {
    const auto height = static_cast<std::size_t>(key_words) + 1;
    const auto column = [&](std::size_t index) {
        return std::span<const std::int32_t>(table).subspan(index * height, height);
    };
    shell_sort(
        columns,
        [&](std::size_t earlier, std::size_t later) {
            return not_greater(column(later), column(earlier), key_words, absolute_words);
        },
        [&](std::size_t a, std::size_t b) { exchange_columns(table, height, a, b); });
}

std::int32_t scaled_station(float value) {
    const float scaled = station_scale * value;
    // Written as a negated test so that NaN is caught too; it ends at the smallest integer. What
    // passes can be converted without overflow, and the fraction is cut off: 1.2345 becomes 1234.
    if (!(std::fabs(scaled) < 2147483647.0f)) {
        return scaled > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(scaled);
}

/// The station keys of a record under key high 101: its start, then the two stations of its range.
void station_keys(std::span<std::int32_t> keys, const q::RecordView& record) {
    // The form is the fifth digit from the right, so 21234 has form 2.
    const int form = (record.word(1) / 10000) % 10;
    std::array<float, 5> stations{};
    stations[0] = record.real(2);
    if (record.size() > station_record_words) {
        if (form == 0) {
            stations[1] = record.real(6);
            stations[2] = record.real(7);
        } else if (form == 1 || form == 2) {
            for (std::size_t index = 1; index <= 4; ++index) {
                stations[index] = record.real(5 + index);
            }
            // These forms carry two pairs of stations, and the range is taken as their mean: pairs
            // 1.0 to 4.0 and 3.0 to 6.0 give 2.0 to 5.0, with keys 2000 and 5000.
            stations[1] = (stations[1] + stations[3]) / 2;
            stations[2] = (stations[2] + stations[4]) / 2;
        }
    }
    keys[3] = scaled_station(stations[0]);
    // The end of the range is compared before its start, so among records with equal earlier keys
    // the one that ends first comes first.
    keys[4] = scaled_station(stations[2]);
    keys[5] = scaled_station(stations[1]);
}

/// The key table of the records: a column each of `key_count` + 1 words, word 0 the record's position.
std::vector<std::int32_t> key_table(std::span<const q::Record> records, std::int32_t key_high, int key_words,
                                    int key_count) {
    const auto height = static_cast<std::size_t>(key_count + 1);
    std::vector<std::int32_t> table(height * records.size(), 0);
    for (std::size_t index = 0; index < records.size(); ++index) {
        const q::RecordView record(records[index]);
        const std::span<std::int32_t> keys(table.data() + index * height, height);
        keys[0] = static_cast<std::int32_t>(index);
        // Keys sit one place to the right of the record's words because place 0 holds the
        // position. Both limits matter: no more words than asked for plus one, and no more than
        // the column can hold.
        for (int word = 0; word <= std::min(key_words, key_count - 1); ++word) {
            keys[static_cast<std::size_t>(word + 1)] = record.word(static_cast<std::size_t>(word));
        }
        // Under these two key highs the order after the first word is word 3 and then word 1,
        // counted from 0. The count is tested because a shorter column has no place for keys[3].
        if ((key_high == 202 || key_high == 302) && key_count >= 3) {
            keys[2] = record.word(3);
            keys[3] = record.word(1);
        } else if (key_high == station_key_high) {
            station_keys(keys, record);
        }
    }
    return table;
}

/// The number of key words that can tell records apart: words past the longest record read as 0 in every
/// record, so a count beyond it sorts as the count of the longest record's words does.
int telling_key_words(std::span<const q::Record> records, int key_words) {
    // With a request for 1000 key words and a longest record of 40 words, 40 are used, which keeps
    // the key table in proportion to the data.
    std::size_t longest = 0;
    for (const q::Record& record : records) {
        longest = std::max(longest, record.size());
    }
    return static_cast<int>(std::min(static_cast<std::size_t>(key_words), longest));
}

}  // namespace

// Sorts keys, not records: a table of key columns is ordered, and the records are then copied in
// that order and written back under the same key. An unknown database, a negative key count or
// fewer than two records leaves the key as it is. `count` and `longest` serve only the message
// about lack of memory.
void QDBSORT(int database, std::int32_t key_high, std::int32_t key_low, int key_words, int count, int longest) {
    q::Database* found = q::databases().find(database);
    if (!found || key_words < 0) {
        return;
    }
    const q::Key key{key_high, key_low};
    try {
        std::vector<q::Record> records;
        try {
            records = found->records(key);
        } catch (const q::StorageError& error) {
            report_unreadable(database, key, error);
            return;
        }
        if (records.size() < 2) {
            return;
        }
        // One key more than asked for is compared. The first `key_words` keys count by absolute
        // value and the extra one with its sign, so it decides between records that otherwise
        // agree.
        const int key_count =
            key_high == station_key_high ? station_key_words : telling_key_words(records, key_words) + 1;
        std::vector<std::int32_t> table = key_table(records, key_high, key_words, key_count);
        sort_columns(table, key_count, records.size(), key_words);
        std::vector<q::Record> sorted;
        sorted.reserve(records.size());
        for (std::size_t index = 0; index < records.size(); ++index) {
            const q::Record& record =
                records[static_cast<std::size_t>(table[index * static_cast<std::size_t>(key_count + 1)])];
            // Records without words are left out of what is written back, so the key can hold
            // fewer records after sorting.
            if (!record.empty()) {
                sorted.push_back(record);
            }
        }
        try {
            // The database is changed only here, once the full sorted list exists, so running out
            // of memory while building it leaves the stored records untouched.
            found->replace(key, sorted);
        } catch (const q::StorageError& error) {
            report_unwritten(database, key, error);
        }
    } catch (const std::bad_alloc&) {
        // Gives the size of the request in words: longest 50, 3 key words and count 200 make 54 *
        // 200 = 10800. It is computed in 64 bits and capped at the largest int for the message.
        const std::int64_t words = (std::int64_t{std::max(longest, 1)} + key_words + 1) * std::max(count, 1);
        const int values[] = {static_cast<int>(std::min<std::int64_t>(words, std::numeric_limits<int>::max()))};
        q::CORE_MESSAGE(10901, "QDBSORT", values);
    }
}

void PHYSICAL_SORT(std::span<std::int32_t> table, int key_words, int columns, int absolute_words) {
    if (key_words < 0 || columns < 2) {
        return;
    }
    const auto height = static_cast<std::size_t>(key_words) + 1;
    // The table's real size limits the column count: 20 words with 3 key words hold 5 columns,
    // even if 8 are announced.
    const std::size_t held = std::min(static_cast<std::size_t>(columns), table.size() / height);
    sort_columns(table, key_words, held, absolute_words);
}

namespace {

template <class Value>
void sort_ascending(std::span<Value> values) {
    // The test is strict, so equal values are not reported as out of order.
    shell_sort(
        values.size(), [&](std::size_t a, std::size_t b) { return values[b] < values[a]; },
        [&](std::size_t a, std::size_t b) { std::swap(values[a], values[b]); });
}

}  // namespace

void PHYSICAL_SORTI(std::span<std::int32_t> values) {
    sort_ascending(values);
}

void PHYSICAL_SORTR(std::span<float> values) {
    sort_ascending(values);
}

void QDBSORT_ADD(std::span<float> a, std::span<const float> b, int count) {
    // The shortest of the two spans and the count sets the limit; a negative count adds nothing.
    const std::size_t used = std::min({a.size(), b.size(), static_cast<std::size_t>(std::max(count, 0))});
    for (std::size_t index = 0; index < used; ++index) {
        a[index] += b[index];
    }
}

}  // namespace qvx::d::structure
