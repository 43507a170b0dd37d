#include "qvx/geo/storage/record_conversion.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace qvx::geo {
namespace {

// How a conversion changes the words other than the converted values.
enum class Extra {
    none,
    clear_subtype,      // word 1 = 0
    subtype_from_type,  // word 1 = type - 20
    alignment_entry,    // words 44 and 3 = 0, word 45 = the old word 23, values only up to word 43
    clear_word_3,       // word 3 = 0
    placement_layout,   // the move of the 47-word placement record
};

// How the new length follows from the old one, L.
enum class Growth { twice, twice_less_2, twice_less_4, placement };

struct Conversion {
    int kind;
    int first_type;
    int last_type;
    int new_type;  // for a range: the new type of the first, unless `fixed_type`
    bool fixed_type;
    Growth growth;
    int first_value_word;
    int target_byte;
    Extra extra;
};

constexpr std::array conversions = {
    Conversion{3, 1, 3, 181, false, Growth::twice, 1, 8, Extra::clear_subtype},
    Conversion{3, 20, 25, 182, true, Growth::twice, 1, 8, Extra::subtype_from_type},
    Conversion{3, 90, 90, 190, true, Growth::twice_less_2, 2, 8, Extra::none},
    Conversion{3, 91, 92, 191, false, Growth::twice, 1, 8, Extra::none},
    Conversion{3, 101, 101, 121, true, Growth::twice_less_2, 3, 16, Extra::alignment_entry},
    Conversion{3, 102, 102, 122, true, Growth::twice_less_2, 3, 16, Extra::clear_word_3},
    Conversion{3, 103, 103, 107, true, Growth::placement, 0, 0, Extra::placement_layout},
    Conversion{5, 11, 11, 290, true, Growth::twice_less_4, 4, 16, Extra::none},
    Conversion{5, 91, 92, 291, false, Growth::twice_less_2, 2, 8, Extra::none},
    Conversion{39, 90, 90, 190, true, Growth::twice_less_2, 2, 8, Extra::none},
    Conversion{39, 91, 92, 191, false, Growth::twice, 1, 8, Extra::none},
    Conversion{39, 93, 93, 193, true, Growth::twice_less_2, 2, 8, Extra::none},
    Conversion{39, 211, 211, 290, true, Growth::twice_less_4, 4, 16, Extra::none},
};

constexpr int placement_length = 47;
// The alignment entry's values reach no further than word 43.
constexpr int alignment_value_end = 44;
constexpr int alignment_old_word = 23;

/// The new length, held within the integers: a length given beyond half of them does not fit any buffer.
int new_length(Growth growth, int length) {
    const long long twice = 2LL * length;
    long long grown = placement_length;
    switch (growth) {
        case Growth::twice:
            grown = twice;
            break;
        case Growth::twice_less_2:
            grown = twice - 2;
            break;
        case Growth::twice_less_4:
            grown = twice - 4;
            break;
        case Growth::placement:
            break;
    }
    return static_cast<int>(
        std::clamp<long long>(grown, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Widens `count` floats from word `source` into doubles from byte `target_byte` on, through a copy.
void widen(std::span<q::Word> record, int source, int count, int target_byte) {
    std::vector<float> values(static_cast<std::size_t>(count));
    std::memcpy(values.data(), record.data() + source, values.size() * sizeof(float));
    auto* bytes = reinterpret_cast<unsigned char*>(record.data()) + target_byte;
    for (const float value : values) {
        const double widened = value;
        std::memcpy(bytes, &widened, sizeof widened);
        bytes += sizeof widened;
    }
}

// Kind 103 becomes 107: words 8 to 38 move to 16 to 46, word 9 takes the old word 7, and words 7, 8 and 10
// to 15 become 0.
void move_placement_words(std::span<q::Word> record) {
    const q::Word old_word_7 = record[7];
    std::copy_backward(record.begin() + 8, record.begin() + 39, record.begin() + 47);
    std::fill(record.begin() + 7, record.begin() + 16, 0);
    record[9] = old_word_7;
}

// The changes of a conversion besides the values: `type` is the old type, `old_word_23` the word 23 of the
// record before its values were widened.
void apply_further_changes(Extra extra, std::span<q::Word> record, int capacity, int type, q::Word old_word_23) {
    switch (extra) {
        case Extra::clear_subtype:
            if (capacity > 1) {
                record[1] = 0;
            }
            break;
        case Extra::subtype_from_type:
            if (capacity > 1) {
                record[1] = type - 20;
            }
            break;
        case Extra::alignment_entry:
            if (capacity > 45) {
                record[45] = old_word_23;
            }
            if (capacity > 44) {
                record[44] = 0;
            }
            if (capacity > 3) {
                record[3] = 0;
            }
            break;
        case Extra::clear_word_3:
            if (capacity > 3) {
                record[3] = 0;
            }
            break;
        case Extra::none:
        case Extra::placement_layout:
            break;
    }
}

}  // namespace

void QDB_GEO_DATA_CONVERT(int kind, std::span<q::Word> record, int capacity, int& length) {
    capacity = std::min(capacity, static_cast<int>(record.size()));
    if (capacity <= 0) {
        return;
    }
    const int type = record[0];
    const auto row = std::find_if(conversions.begin(), conversions.end(), [&](const Conversion& conversion) {
        return conversion.kind == kind && conversion.first_type <= type && type <= conversion.last_type;
    });
    if (row == conversions.end()) {
        return;
    }
    const int old_length = length;
    length = new_length(row->growth, old_length);
    if (capacity < length) {
        return;
    }
    record[0] = row->fixed_type ? row->new_type : row->new_type + (type - row->first_type);
    if (row->extra == Extra::placement_layout) {
        move_placement_words(record);
        return;
    }
    const int header_words = row->target_byte == 8 ? 2 : 4;
    int value_end = std::min(length, capacity);
    if (row->extra == Extra::alignment_entry) {
        value_end = std::min(value_end, alignment_value_end);
    }
    // The values come from the old record only.
    const int count = std::min((value_end - header_words) / 2, std::max(old_length - row->first_value_word, 0));
    const q::Word saved_word = capacity > alignment_old_word ? record[alignment_old_word] : 0;
    if (count > 0) {
        widen(record, row->first_value_word, count, row->target_byte);
    }
    apply_further_changes(row->extra, record, capacity, type, saved_word);
}

q::Record converted_record(int kind, std::span<const q::Word> record) {
    // Every older form at most doubles; the placement record grows to its fixed length.
    const std::size_t room = std::min<std::size_t>(std::max<std::size_t>(2 * record.size() + 2, placement_length),
                                                   static_cast<std::size_t>(std::numeric_limits<int>::max()));
    q::Record buffer(std::max(room, record.size()), 0);
    std::copy(record.begin(), record.end(), buffer.begin());
    int length = static_cast<int>(std::min<std::size_t>(record.size(), room));
    QDB_GEO_DATA_CONVERT(kind, buffer, static_cast<int>(room), length);
    buffer.resize(static_cast<std::size_t>(std::max(length, 0)));
    return buffer;
}

}  // namespace qvx::geo
