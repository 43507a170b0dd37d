// Lookups, labels and record preparation of the reference table.

#include "qvx/h/sections/reference_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <utility>

#include "qvx/q/settings.h"
#include "qvx/q/text.h"
#include "generated_vertices.h"

namespace qvx::h::sections {
namespace {

// Finds entries of the reference table, builds their labels and prepares point, plate and group
// records for loading. A lookup either steps a counter held in the shared state or searches by
// number, sub-number and type; OND_REF_PUTS then overwrites the current values of the entry found.
// Point and plate preparation works in place on the caller's record and answers -1 for a record
// that is to make no entry. Split plates depend on order: the first half waits in the state until
// a second half takes it over.
struct TypeKeyword {
    int type;
    std::string_view german;
    std::string_view english;
};

constexpr TypeKeyword type_keywords[] = {
    {4, "TYP  ", "TYPE "},   {10, "RECHT", "RECT "},  {11, "KREIS", "CIRC "},  {12, "PROF ", "PROF "},
    {100, "QSP  ", "SPT  "}, {101, "POLY ", "POLY "}, {102, "KREIS", "CIRC "}, {103, "WAND ", "PLAT "},
    {104, "LNAH ", "WELD "}, {190, "NEFF ", "NEFF "}, {201, "LBEW ", "LRF  "},
};

/// The flag bits of point and plate records that the preparation reads.
constexpr Word flag_named = 2;
constexpr Word flag_kept = 1;
constexpr Word flag_generated = 64;
// The part is a two-bit number in bits 8 and 9: 512 in the flags gives 2, a first half, and 768
// gives 3, a dropped part.
constexpr int plate_part_shift = 8;
constexpr Word plate_part_mask = 3 << plate_part_shift;
constexpr int first_half = 2;
constexpr int dropped_part = 3;
/// The words of a split plate's first half that its second half takes over when they are given.
constexpr std::size_t plate_thickness_word = 19;
constexpr std::size_t plate_width_word = 20;

bool in_sequence(const ReferenceState& state, int kind) {
    // Kind 0 asks for a search by number even while a sequence is running.
    return kind != 0 && state.sequence_counter >= 0;
}

/// The entry a lookup by number finds: its index from 1, or 0.
int find_by_number(const ReferenceState& state, int kind, int number, int sub) {
    const int wanted = magnitude(number);
    for (int index = 1; index <= state.entry_count; ++index) {
        const ReferenceEntry& entry = state.entry(index);
        if (entry.number != wanted || entry.sub_number != sub) {
            continue;
        }
        // Kind 0 accepts an entry below the limit whether it was taken or not. A given kind passes
        // over taken entries, so repeated calls with the same key step through its duplicates.
        const bool fits =
            kind == 0 ? entry.type < first_nongeometric_type : entry.type == kind && entry.status < entry_status::taken;
        if (fits) {
            return index;
        }
    }
    return 0;
}

void right_aligned(std::string& label, std::size_t at, int value, std::size_t width) {
    const std::string text = q::int_to_text(value, width);
    // The label keeps its length; digits that would stand past its end are dropped.
    for (std::size_t index = 0; index < text.size() && at + index < label.size(); ++index) {
        label[at + index] = text[index];
    }
}

}  // namespace

int OND_REF_NREFPT(const ReferenceState& state, const int* selector) {
    // Only whether a selector is given counts, not its value.
    return selector ? state.sequence_counter : state.entry_count;
}

void SET_REFSEQUENCE(ReferenceState& state, int start) {
    // A negative start switches lookups back to searching by number, except with a generation mark
    // of 0, which gives 0 for any start. Setting the entries to pending lets a search find taken
    // ones again.
    state.sequence_counter = state.generation_mark == 0 ? 0 : start;
    for (int index = 1; index <= state.entry_count; ++index) {
        state.entry(index).status = entry_status::pending;
    }
}

int OND_REF_PUTS(ReferenceState& state, int kind, int number, int sub, int& found_type, const float* y, const float* z,
                 std::span<const float> values, const int* flags) {
    int found = 0;
    if (in_sequence(state, kind)) {
        // Advanced before use, so a start of 0 yields entry 1 first. It also runs on past the last
        // entry, where nothing is found.
        ++state.sequence_counter;
        found = state.sequence_counter <= state.entry_count ? state.sequence_counter : 0;
    } else {
        found = find_by_number(state, kind, number, sub);
        if (found > 0 && kind > 0) {
            state.entry(found).status = entry_status::taken;
        }
    }
    if (found == 0) {
        found_type = no_entry_type;
        // A miss answers 1 when searching without a sequence and 2 when a sequence counter is set.
        return state.sequence_counter < 0 ? 1 : 2;
    }
    ReferenceEntry& entry = state.entry(found);
    found_type = entry.type;
    if (y) {
        entry.current.y = *y;
    }
    if (z) {
        entry.current.z = *z;
    }
    std::copy_n(values.begin(), std::min(values.size(), entry.current.values.size()), entry.current.values.begin());
    if (flags) {
        // Flags are added to those the entry has; a call cannot clear a bit.
        entry.item_flags |= *flags;
    }
    return kind == entry.type ? 0 : 2;
}

std::string_view type_keyword(int type, int language) {
    const auto* found = std::find_if(std::begin(type_keywords), std::end(type_keywords),
                                     [type](const TypeKeyword& keyword) { return keyword.type == type; });
    if (found == std::end(type_keywords)) {
        // The empty answer makes OND_REF_TIDX write the type as a number.
        return {};
    }
    return language != 0 ? found->english : found->german;
}

void OND_REF_TIDX(int type, std::string_view name, std::string& label, const int* number) {
    std::fill(label.begin(), label.end(), ' ');
    const std::string_view keyword = type_keyword(type, q::settings().letter('l'));
    if (keyword.empty()) {
        // Four columns leave the fifth blank between the type and what follows from column 5 on.
        right_aligned(label, 0, type, 4);
    } else {
        std::copy_n(keyword.begin(), std::min(keyword.size(), label.size()), label.begin());
    }
    constexpr std::size_t name_column = 5;
    if (number) {
        right_aligned(label, name_column, *number, 5);
    } else {
        for (std::size_t index = 0; index < name.size() && name_column + index < label.size(); ++index) {
            label[name_column + index] = name[index];
        }
    }
}

int OND_REF_STRIP_100(std::span<Word> record) {
    const Word flags = record[section_word::flags];
    const bool generated = (flags & flag_generated) != 0;
    if ((flags & flag_named) == 0) {
        // An unnamed point is dropped only if it is generated and the real in word 6 is zero.
        const bool third_zero = real_is_zero(record[6]);
        return third_zero && generated ? -1 : 0;
    }
    // Flags 66, named and generated, drop the point; 67 has the kept bit too and goes on.
    if (generated && (flags & flag_kept) == 0) {
        return -1;
    }
    std::string name = q::word_text(record[section_word::name]);
    const std::size_t last = name.find_last_not_of(' ');
    // A closing A or E is cut off, so P1A is filed as P1.
    if (last != std::string::npos && (name[last] == 'A' || name[last] == 'E')) {
        name[last] = ' ';
    } else if (last == 3 && name[1] == '_' && (name[2] == 'A' || name[2] == 'E' || name[2] == '_')) {
        // Closes the gap in a four-letter name: P_A7 becomes P_7.
        name[2] = name[3];
        name[3] = ' ';
    }
    q::pack_text(name, 4, record.subspan(section_word::name, 1));
    return 0;
}

int OND_REF_STRIP_103(ReferenceState& state, std::span<Word, section_buffer_words> record, int& length) {
    Word& flags = record[section_word::flags];
    const int part = (flags & plate_part_mask) >> plate_part_shift;
    if (part == 0) {
        return 0;
    }
    if (part == first_half) {
        std::copy(record.begin(), record.end(), state.saved_plate_half.begin());
        state.saved_plate_length = length;
        return -1;
    }
    if (part == dropped_part) {
        return -1;
    }
    // The plate now reads as a whole one, so running it through here again would leave it
    // unchanged.
    flags &= ~plate_part_mask;
    auto& saved = state.saved_plate_half;
    // Whether a half is waiting is told by its own part bits. That is why forget_plate_half fills
    // the buffer with 0: part 0 is no first half.
    const bool saved_first = ((saved[section_word::flags] & plate_part_mask) >> plate_part_shift) == first_half;
    if (!saved_first) {
        // A second half without its first half (a damaged section) stays the plate it describes.
        return 0;
    }
    // The joined plate starts where the first half started and keeps the end point of the second
    // half.
    record[4] = saved[4];
    record[5] = saved[5];
    // A word the first half does not hold is not given; a word taken is kept in the record's length.
    const auto take = [&](std::size_t index, bool given) {
        if (given && std::cmp_greater(state.saved_plate_length, index)) {
            record[index] = saved[index];
            length = std::max(length, static_cast<int>(index) + 1);
        }
    };
    const float thickness = std::bit_cast<float>(saved[plate_thickness_word]);
    const float width = std::bit_cast<float>(saved[plate_width_word]);
    take(plate_thickness_word, thickness < not_given);
    // Unlike the thickness, a width of 0 also counts as not given, and the second half keeps its
    // own.
    take(plate_width_word, width < not_given && width != 0.0f);
    // The first half joins this second half only: no later one, in this section or another, takes it again.
    forget_plate_half(state);
    return 0;
}

void forget_plate_half(ReferenceState& state) {
    state.saved_plate_half.fill(0);
    state.saved_plate_length = 0;
}

int OND_REF_STRIP_210(ReferenceState& state, RecordStream& stream, int type) {
    constexpr Word first_sub_record = 200;
    constexpr Word last_sub_record = 209;
    while (true) {
        // Skips sub-records up to the closing record, which has the group's type and number 0, and
        // answers 0 there. An end or failure of the stream is handed on as its status above 1.
        const int status = stream.next(state.record, state.record_length);
        if (status > 1) {
            return status;
        }
        const Word kind = state.record[section_word::type];
        if (kind == type && state.record[section_word::number] == 0) {
            return 0;
        }
        if (kind < first_sub_record || kind > last_sub_record) {
            // This record belongs to whatever follows the group, so it is put back for the
            // caller's next read.
            stream.step_back();
            return 1;
        }
    }
}

int OND_REF_STRIP_210(ReferenceState& state, int database, int section, int type) {
    CursorStream stream(database, section);
    return OND_REF_STRIP_210(state, stream, type);
}

}  // namespace qvx::h::sections
