// The record of a structural line with its beam data and geometry class.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "builders/entry_reads.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

using namespace entry_reads;

constexpr std::size_t main_words = 39;
constexpr std::size_t kind_probe_words = 22;
constexpr std::size_t stored_beam_words = 26;

/// A main record of at most this many words, or with word 21 set, has the older layout: its words 7 to 23
/// then belong at 22 to 38.
constexpr std::size_t older_layout_words = 24;
constexpr std::size_t older_moved_from = 7;
constexpr std::size_t older_moved_to = 22;
constexpr std::size_t older_moved_count = 17;
constexpr std::size_t older_cleared_word = 16;
constexpr std::size_t older_marker_word = 21;

/// Word 5 of the record of kind 0 counts in units of 32768 of its word 2 when it is smaller.
constexpr q::Word packed_unit = 32768;

namespace geometry_class {
constexpr int straights = 1;
constexpr int with_values = 2;
constexpr int curves = 3;
}  // namespace geometry_class

/// `value` reduced to a stored word, wrapping as 32-bit arithmetic does: blank words of records written
/// by others take part in the sums below.
q::Word wrapped(std::int64_t value) {
    return static_cast<q::Word>(static_cast<std::uint32_t>(value));
}

/// The beam record built from a structural-line beam record `s` (kind 101).
std::array<q::Word, 19> beam_of(std::span<const q::Word> s) {
    std::array<q::Word, 19> beam;
    beam.fill(q::blank_word);
    beam[0] = 100;
    beam[1] = s[1];
    beam[2] = wrapped(std::int64_t{s[4]} * 1000 + s[3]);
    beam[3] = s[5];
    beam[4] = (s[7] & 127) * 128 + (s[6] & 127) + (s[8] != 0 || s[9] != 0 ? 16384 : 0);
    beam[5] = s[10] < 2 ? 0 : std::max(1, s[10] - 2);
    beam[6] = s[17];
    beam[7] = s[18];
    beam[8] = s[20];
    beam[9] = s[21];
    return beam;
}

void bring_into_layout(std::array<q::Word, 78>& records, std::size_t length) {
    if (length > older_layout_words && records[older_marker_word] == 0) {
        return;
    }
    std::memmove(records.data() + older_moved_to, records.data() + older_moved_from,
                 older_moved_count * sizeof(q::Word));
    records[older_cleared_word] = 0;
}

/// The status of `read` where it failed, else 0.
int failure_of(const Read& read) {
    return read.status >= failure ? read.status : 0;
}

/// Takes the sub-record of kind `kind`, read last, into the entry, and sets `beam_found` where it was beam data.
/// Answers the status of reading that record again where that failed, else 0.
int take_sub_record(q::Key key, q::Word kind, std::span<const q::Word> probe, LineRecordEntry& entry,
                    bool& beam_found) {
    const auto real_word = [&](std::size_t index) { return std::bit_cast<float>(probe[index]); };
    if (kind == 0) {
        const std::span<q::Word> kind_0(entry.records.data() + main_words, main_words);
        if (const int failed = failure_of(read_default(key, kind_0, -1)); failed != 0) {
            return failed;
        }
        if (kind_0[5] < packed_unit) {
            kind_0[5] = wrapped(kind_0[5] + std::int64_t{kind_0[2]} * packed_unit);
        }
    } else if (kind < 0) {
        entry.geometry_class = kind;
    } else if (kind == 1 || kind == 2) {
        entry.geometry_class = std::max(entry.geometry_class, geometry_class::straights);
        for (std::size_t value = 0; value < 2; ++value) {
            if (real_word(1 + value) != 0) {
                entry.geometry_class = std::max(entry.geometry_class, geometry_class::with_values);
                entry.values[value] = real_word(1 + value);
            }
        }
    } else if (kind >= 3 && kind <= 8) {
        entry.geometry_class = std::max(entry.geometry_class, geometry_class::curves);
        if (kind == 3) {
            entry.values[0] = real_word(1);
        }
    } else if (kind == 100) {
        beam_found = true;
        return failure_of(read_default(key, entry.beam, -1));
    } else if (kind == 101) {
        std::array<q::Word, stored_beam_words> stored{};
        if (const int failed = failure_of(read_default(key, stored, -1)); failed != 0) {
            return failed;
        }
        entry.beam = beam_of(stored);
        entry.records[3] = stored[2];
        beam_found = true;
    }
    return 0;
}

}  // namespace

int QVX_FLIB_GAXP(int number, LineRecordEntry& entry) {
    const q::Key key{line_key_high, number};
    entry.records.fill(0);
    const Read main = read_default(key, std::span(entry.records).first(main_words), 0);
    if (main.status >= no_record) {
        return main.status;
    }
    bring_into_layout(entry.records, main.length);
    entry.records[main_words] = -1;
    entry.geometry_class = 0;
    entry.values = {0, 0};
    entry.beam.fill(q::blank_word);
    entry.beam[0] = 0;
    bool beam_found = false;
    std::array<q::Word, kind_probe_words> probe{};
    int status = 0;
    while ((status = read_default(key, probe, 1).status) < no_record) {
        if (const int failed = take_sub_record(key, probe[0], probe, entry, beam_found); failed != 0) {
            return failed;
        }
        probe.fill(0);
    }
    // A failed read is no end of the sub-records: the beam data or geometry class may lie beyond it.
    if (status >= failure) {
        return status;
    }
    return beam_found ? 0 : 1;
}

}  // namespace qvx::geo
