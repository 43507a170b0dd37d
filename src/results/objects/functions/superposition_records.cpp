// Reading the superposition list and the combinations.

#include "functions/superposition_records.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "database/qdb_calls.h"

namespace qvx::dbo::superpositions {
namespace {

using results::records::superposition_marker;
using results::records::SuperpositionRecordNew;
using results::records::SuperpositionRecordOld;

// Turns the raw records under key high 14 into superposition parts and combinations.
// read_superpositions goes through key low 0 and carries layout and number from a starting record
// to its continuations. A part's combination value then goes to drawn_combinations, which gathers
// the records of one combination or of all in range through key_lows and combination_records.
// header_of, type_code and default_base interpret what was gathered. A failed read comes back as
// nullopt, which callers must keep apart from an empty list.
constexpr std::size_t superposition_words = sizeof(SuperpositionRecordOld) / sizeof(qdb::Word);
constexpr std::size_t combination_words = sizeof(CombinationRecord) / sizeof(qdb::Word);
/// Word 0 of an older superposition record lies below this.
constexpr int old_number_limit = 9999;

enum class Layout { old_layout, new_layout };

/// The record's components: up to the first with a negative code, and only those a short record holds
/// whole.
template <class Record>
std::vector<Component> components_of(const Record& record, std::size_t delivered) {
    constexpr std::size_t first_word = offsetof(Record, entries) / sizeof(qdb::Word);
    constexpr std::size_t entry_words = sizeof(results::records::SuperpositionEntry) / sizeof(qdb::Word);
    std::vector<Component> components;
    for (std::size_t at = 0; at < std::size(record.entries); ++at) {
        const auto& entry = record.entries[at];
        // An entry counts only if its last word was delivered: the second (`at` 1) needs
        // first_word + 2 * entry_words words. This keeps the unfilled end of the buffer from being
        // taken for components.
        if (first_word + (at + 1) * entry_words > delivered || entry.code < 0) {
            break;
        }
        components.push_back({entry.code, entry.name});
    }
    return components;
}

// Number and continuation flag come from the caller, since a continuation record does not carry
// its superposition's number itself.
template <class Record>
SuperpositionPart part_of(const Record& record, std::size_t delivered, int number, bool continues) {
    SuperpositionPart part;
    part.number = number;
    part.continues = continues;
    part.combination = record.combination;
    part.first_max = record.first_max;
    part.first_min = record.first_min;
    part.link = record.link;
    part.components = components_of(record, delivered);
    return part;
}

// The template parameter hides the enum of the same name: here it is a record type. That type must
// not be larger than SuperpositionRecordOld, whose size sets the length of `words`.
template <class Layout>
Layout layout_of(const std::array<qdb::Word, superposition_words>& words) {
    return results::records::from_bytes<Layout>(words.data(), sizeof(Layout));
}

}  // namespace

std::optional<std::vector<SuperpositionPart>> read_superpositions(int db) {
    std::vector<SuperpositionPart> parts;
    std::optional<Layout> layout;
    int number = 0;
    qdb::KeyReader reader(db, {key_high, 0});
    std::array<qdb::Word, superposition_words> words{};
    while (const auto fetch = reader.next(words)) {
        // A record of no words is no superposition record: read as one of zeros it would continue the one
        // before with nothing and end its results there.
        if (fetch->empty()) {
            return std::nullopt;
        }
        // Word 0 decides the case. First words 12, 0 and -7, none of them the marker, give
        // old-layout parts numbered 12, 12 (continuing) and 7.
        const int first = words[0];
        const bool continues = first == 0;
        if (first == superposition_marker) {
            layout = Layout::new_layout;
            number = qdb::word_magnitude(words[1]);
        } else if (!continues && first < old_number_limit) {
            layout = Layout::old_layout;
            number = qdb::word_magnitude(first);
        } else if (!continues) {
            // Layout and number stay as they were, so a continuation after a skipped record still
            // joins the last superposition read.
            continue;
        }
        // A continuation ahead of any starting record has no number or layout to take over and is
        // dropped.
        if (!layout) {
            continue;
        }
        const std::size_t delivered = fetch->delivered;
        parts.push_back(*layout == Layout::new_layout
                            ? part_of(layout_of<SuperpositionRecordNew>(words), delivered, number, continues)
                            : part_of(layout_of<SuperpositionRecordOld>(words), delivered, number, continues));
    }
    // The loop ends the same way at the last record and at a failed read; this check keeps a
    // partial list from passing as the whole.
    if (reader.failed()) {
        return std::nullopt;
    }
    return parts;
}

// A number that starts two records appears twice; nothing is merged or sorted.
std::vector<int> superposition_numbers(const std::vector<SuperpositionPart>& parts) {
    std::vector<int> numbers;
    for (const SuperpositionPart& part : parts) {
        if (!part.continues) {
            numbers.push_back(part.number);
        }
    }
    return numbers;
}

std::optional<std::vector<int>> key_lows(int db, int after, int last) {
    std::vector<int> lows;
    qdb::KeyWalk walk(db, key_high, after);
    while (const auto low = walk.next()) {
        if (*low > last) {
            break;
        }
        lows.push_back(*low);
    }
    if (walk.failure() != 0) {
        return std::nullopt;
    }
    return lows;
}

// When the reader ends at once without failing, the answer is an empty list, not nullopt.
std::optional<std::vector<CombinationRecord>> combination_records(int db, int k) {
    std::vector<CombinationRecord> records;
    qdb::KeyReader reader(db, {key_high, k});
    std::array<qdb::Word, combination_words> words{};
    while (const auto fetch = reader.next(words)) {
        // A record of no words is no record of a combination, and would read as a header of type 0.
        if (fetch->empty()) {
            return std::nullopt;
        }
        records.push_back(results::records::from_bytes<CombinationRecord>(words.data(), sizeof(CombinationRecord)));
    }
    if (reader.failed()) {
        return std::nullopt;
    }
    return records;
}

std::optional<std::vector<DrawnCombination>> drawn_combinations(int db, int combination) {
    if (combination < 0) {
        return std::vector<DrawnCombination>{};
    }
    // A given combination is taken without looking up its key. For 0 the walk starts after key low
    // 0, which holds the superposition records and not a combination.
    const auto numbers =
        combination > 0 ? std::optional(std::vector<int>{combination}) : key_lows(db, 0, last_combination);
    if (!numbers) {
        return std::nullopt;
    }
    std::vector<DrawnCombination> drawn;
    for (const int k : *numbers) {
        auto records = combination_records(db, k);
        // One unreadable combination discards those already gathered, so callers never work on
        // part of them.
        if (!records) {
            return std::nullopt;
        }
        drawn.push_back({k, std::move(*records)});
    }
    return drawn;
}

std::optional<CombinationRecord> header_of(const std::vector<CombinationRecord>& records) {
    const auto header =
        std::find_if(records.begin(), records.end(), [](const auto& record) { return record.kind <= 0; });
    return header == records.end() ? std::nullopt : std::optional(*header);
}

int type_code(const CombinationRecord& header) {
    constexpr int type_bits = 0x7f;
    // A load-case type other than 0 wins, even a negative one. Otherwise the low seven bits of the
    // type count: 218 & 0x7f gives 90. With neither, the answer is 0, which base_of in
    // superpositions.cpp takes as no usable combination.
    if (header.loadcase_type == 0 && header.type > 0) {
        return header.type & type_bits;
    }
    return header.loadcase_type;
}

// base_of falls back on this when the header's value is negative. For type 92, a first value of 5
// and a component code below 100, result_loadcase then gives 2200 + 5 = 2205.
int default_base(int type_code) {
    switch (type_code) {
        case 90:
        case 91:
            return 2100;
        case 92:
            return 2200;
        case 93:
            return 2300;
        case 94:
            return 1400;
        case 95:
            return 1100;
        case 96:
            return 1300;
        case 97:
            return 1200;
        default:
            // With base 0, result_loadcase returns the first value unchanged.
            return 0;
    }
}

}  // namespace qvx::dbo::superpositions
