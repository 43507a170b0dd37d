// Interpolating the loaded cross-section towards a second one.

#include "qvx/h/sections/interpolation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <string>

#include "qvx/d/structure/section_reader.h"
#include "qvx/h/sections/record_stream.h"
#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/reference_table.h"
#include "qvx/h/sections/rule_evaluation.h"
#include "qvx/q/formula.h"
#include "qvx/q/messages.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/status.h"
#include "qvx/q/text.h"
#include "generated_vertices.h"
#include "rule_support.h"

namespace qvx::h::sections {
namespace {

// Pairs the records of a second cross-section with the reference table of the loaded one and
// blends the two geometries by a factor. OND_REF_INTE reads the end section record by record;
// pair_record filters and adjusts each record, then look_up stores its point and values as end
// values in the matching entry. At the end of the section OND_REF_INTR does the blending, while a
// parametric section is blended directly in its one kept record. The helpers share a Pairing, and
// the record buffer, table and sequence counter of the ReferenceState, so pairing follows the
// order in which the section was loaded.
constexpr int no_word = -1;

/// One lookup of a record's point and values in the table.
struct Match {
    // Must agree with the sub-number the entry was loaded under: 0 for a single point, 1 to 3 for
    // the points of an item with several, -1 for a single value.
    Word sub_number;
    int y_word = no_word;
    int z_word = no_word;
    std::span<const int> value_words = {};
    bool optional = false;
};

// Indexes of record words, copied in this order into the entry's values. A list may have at most
// twelve, the size of the array look_up fills.
constexpr int profile_values[] = {4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 31, 32};
constexpr int group_value[] = {3};
constexpr int one_value[] = {6};
constexpr int two_values[] = {8, 9};
constexpr int line_values[] = {20, 21, 22, 23};

constexpr Match profile_matches[] = {{0, 17, 18, profile_values}};
constexpr Match group_matches[] = {{-1, no_word, no_word, group_value}};
constexpr Match three_point_matches[] = {{1, 6, 7}, {2, 8, 9}, {3, 10, 11}};
constexpr Match point_matches[] = {{0, 4, 5}, {-1, 6}};
constexpr Match circle_matches[] = {{0, 4, 5}, {-1, 6, no_word, {}, true}};
constexpr Match plate_matches[] = {{1, 4, 5}, {2, 6, 7}, {-1, 8, no_word, {}, true}};
constexpr Match two_point_matches[] = {{1, 4, 5}, {2, 6, 7}};
constexpr Match item_200_matches[] = {{0, 4, 5, one_value}};
constexpr Match item_201_matches[] = {{1, 4, 5, two_values}, {2, 6, 7}};
constexpr Match item_202_matches[] = {{0, 4, 5, two_values}, {-1, 6, no_word, {}, true}};
constexpr Match line_matches[] = {{1, 4, 5, line_values}, {2, 6, 7}};

// A type without a list gets an empty span, for which look_up succeeds at once, so such records
// pass without touching the table.
std::span<const Match> record_matches(Word type) {
    switch (type) {
        case 12:
            return profile_matches;
        case 80:
            return group_matches;
        case 81:
            return three_point_matches;
        case 100:
            return point_matches;
        case 102:
            return circle_matches;
        case 103:
        case 104:
            return plate_matches;
        case 190:
        case 203:
            return two_point_matches;
        case 200:
            return item_200_matches;
        case 201:
        case 211:
            return item_201_matches;
        case 202:
        case 212:
            return item_202_matches;
        case 301:
            return line_matches;
        default:
            return {};
    }
}

/// How reading a record ended.
enum class Outcome { next, record_mismatch, label_mismatch, done };

// What one pass over the end section carries from record to record. `result` refers to the
// caller's result, so assigning it here is already the answer of OND_REF_INTE. `length` belongs to
// the record in `state.record` and can grow when a plate half is completed.
struct Pairing {
    ReferenceState& state;
    int& result;
    int length = 0;
    int second_mark = 1;
    int group_count = 0;
    int group_maximum = 0;
    GeneratedVertices vertices{};  ///< followed as the loader follows them, so both pass over the same vertices
    std::string first_label{};
    std::string second_label{};
    int fourth_value = 0;

    Word word(std::size_t index) const { return state.record[index]; }
    float real(std::size_t index) const { return std::bit_cast<float>(state.record[index]); }
};

std::string label_of(Word type, Word name) {
    std::string label(10, ' ');
    OND_REF_TIDX(type, q::word_text(name), label);
    return label;
}

std::string numbered_label(Word type, int number) {
    std::string label(10, ' ');
    OND_REF_TIDX(type, {}, label, &number);
    return label;
}

/// The lookups of a record: false at the first that fails and is not optional.
bool look_up(Pairing& run, Word kind, Word number, std::span<const Match> matches, const int* flags = nullptr) {
    // The order of the matches matters for lookups in table order: each call takes the next entry,
    // so the list has to name points and values in the order the loader stored them.
    for (const Match& match : matches) {
        const float y = match.y_word == no_word ? 0.0f : run.real(static_cast<std::size_t>(match.y_word));
        const float z = match.z_word == no_word ? 0.0f : run.real(static_cast<std::size_t>(match.z_word));
        std::array<float, 12> values{};
        for (std::size_t index = 0; index < match.value_words.size(); ++index) {
            values[index] = run.real(static_cast<std::size_t>(match.value_words[index]));
        }
        int found_type = 0;
        // A coordinate the match does not name is passed as null rather than as the 0 above, so
        // the entry keeps its own. Flags go only with the single value (sub-number -1), not with
        // the points.
        const int looked_up = OND_REF_PUTS(
            run.state, kind, number, match.sub_number, found_type, match.y_word == no_word ? nullptr : &y,
            match.z_word == no_word ? nullptr : &z, std::span<const float>(values).first(match.value_words.size()),
            match.sub_number < 0 ? flags : nullptr);
        // An optional lookup never ends the pairing; its answer only goes to `result`. In the
        // lists above it comes last, so a required lookup that fails has not had its result
        // changed by an optional one before it.
        if (match.optional) {
            run.result = looked_up;
        } else if (looked_up > 0) {
            return false;
        }
    }
    return true;
}

Outcome polygon_vertex(Pairing& run, Word number) {
    // Such a vertex leaves before the vertex tracker sees it, so it neither starts a polygon nor
    // counts as kept.
    if (run.word(1) < 0) {
        return Outcome::next;
    }
    const Word flags = run.word(2);
    // The tracker has to learn of a new polygon before it judges the vertex, and of a kept vertex
    // only after that. Passing over a different vertex than the loader did would shift every later
    // lookup in table order by one entry.
    run.vertices.starts_polygon(flags);
    if (run.vertices.passed_over(flags, run.word(6))) {
        return Outcome::next;
    }
    run.vertices.keep(flags);
    // These vertices are looked up under number 0 instead of their name. Several can share it: for
    // a positive kind a lookup by number skips entries already taken, so they pair in the order
    // they come.
    if ((flags & 64) != 0) {
        number = 0;
    }
    const Word kind = vertex_kind(run.state.generation_mark, run.vertices.polygon());
    const int rounded_flag = flags & 32;
    if (!look_up(run, kind, number, std::span<const Match>(point_matches).first(1))) {
        return Outcome::record_mismatch;
    }
    const Match value_match[] = {{-1, 6}};
    return look_up(run, kind, number, value_match, &rounded_flag) ? Outcome::next : Outcome::record_mismatch;
}

// Blends the single record of a parametric section and ends the pass with `done`, so neither the
// rest of the end section is read nor OND_REF_INTR called. Type, number and flag word must agree
// first; types 13 to 16 have no values blended here and keep the record as it is.
Outcome parametric_record(Pairing& run, float factor) {
    ParametricRecord& saved = run.state.parametric;
    const Word type = run.word(0);
    run.first_label = numbered_label(saved.words[0], saved.words[1]);
    run.second_label = numbered_label(type, run.word(1));
    if (type != saved.words[0] || run.word(1) != saved.words[1]) {
        return Outcome::label_mismatch;
    }
    // The blend goes into a copy, which replaces the kept record only when every blended value is a finite real.
    ParametricRecord blended = saved;
    std::optional<std::string> fault;
    // Words hold the bits of reals, so they are converted, mixed and stored back as bits. With
    // start 200, end 300 and factor 0.25 the value is 200 * 0.75 + 300 * 0.25 = 225. Only the
    // first non-finite value is described, and the remaining words are still mixed into the copy,
    // which is then dropped.
    const auto mix = [&](std::size_t index) {
        const float start = std::bit_cast<float>(blended.words[index]);
        const float end = run.real(index);
        const float value = start * (1 - factor) + end * factor;
        if (!fault && !std::isfinite(value)) {
            fault = rules::blend_fault(start, end, factor, "word " + std::to_string(index) + " of " +
                                                        std::string(q::trim_blanks(run.second_label)));
        }
        blended.words[index] = std::bit_cast<Word>(value);
    };
    if (type == 10 || type == 11) {
        if (run.word(2) != saved.words[2]) {
            return Outcome::label_mismatch;
        }
        if (type == 11 && saved.words[1] >= 3) {
            return Outcome::record_mismatch;
        }
        // The kept record holds words 3 to 66; a longer record blends no further.
        const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(run.length), saved.words.size());
        // `last` is exclusive: a record of 10 words blends words 3 to 9, and one of 80 words stops
        // after word 66.
        for (std::size_t index = 3; index < last; ++index) {
            mix(index);
        }
    } else if (type == 12) {
        constexpr Word low_bits = 0x7fff;
        // Bit 15 is left out of the comparison because the blend sets it below; a kept record that
        // was blended before, with flags 0x8001, still matches an end record with flags 1.
        if ((run.word(2) & low_bits) != (saved.words[2] & low_bits)) {
            return Outcome::label_mismatch;
        }
        blended.words[2] |= 1 << 15;
        for (std::size_t index = 7; index <= 21; ++index) {
            mix(index);
        }
        mix(31);
        mix(32);
    }
    if (fault) {
        q::report_message(
            q::make_message(q::formula_status::not_finite, "OND_REF_INTE", *fault, q::MessageKind::error));
        run.result = q::formula_status::not_finite;
        return Outcome::done;
    }
    saved = blended;
    run.result = 0;
    return Outcome::done;
}

Outcome pair_record(Pairing& run, RecordStream& stream, float factor) {
    ReferenceState& state = run.state;
    const Word type = run.word(0);
    // Taken from the name in word 3 before any case alters the record. Types 80 and 81 replace it
    // with a number of their own.
    Word number = q::text_code(std::span<const Word>(&state.record[3], 1));
    if (type == 4) {
        if ((run.word(1) & 127) != (state.section_kind & 127)) {
            run.first_label = numbered_label(4, run.word(1) & 127);
            run.second_label = numbered_label(4, state.section_kind & 127);
            return Outcome::label_mismatch;
        }
        return Outcome::next;
    }
    // Only a section whose kind has 2 in its low ten bits keeps a parametric record; in other
    // sections these types go through the table lookups below.
    if (type >= 10 && type <= 16 && (state.section_kind & 1023) == 2) {
        return parametric_record(run, factor);
    }
    switch (type) {
        case 18:
            // Counts the groups whose number exceeds all before it: group numbers 1, 2, 2, 5 give
            // a count of 3 and a maximum of 5.
            if (run.word(1) > 0 && run.word(1) > run.group_maximum) {
                run.group_maximum = run.word(1);
                ++run.group_count;
            }
            return Outcome::next;
        case 80:
            // Builds the number from the groups read so far, so the type 18 records before this
            // one decide it. With three groups counted and 7 in word 2 it is 7 + 1000 * 4 = 4007.
            number = wrapped_sum(run.word(2), 1000 * (run.group_count + 1));
            break;
        case 81:
            number = run.word(1);
            break;
        case 90:
            // Finds the mark of the end section, which stays 1 unless such a record raises it to
            // 2. Besides "EDIT", a value without bit 2 does so: 4.0 gives mark 2, 3.0 leaves it.
            // The mark does not steer the pairing; it only explains a mismatch later.
            if (run.word(1) > 1000000) {
                const int value = truncated(run.real(3));
                if (q::word_text(run.word(1)) == "EDIT" || (run.length > 3 && (value & 2) == 0)) {
                    run.second_mark = 2;
                }
            }
            return Outcome::next;
        case 100:
            if ((run.word(2) & 128) != 0 || OND_REF_STRIP_100(std::span<Word>(state.record)) != 0) {
                return Outcome::next;
            }
            // OND_REF_STRIP_100 may have shortened the name in the record ("P1A" to "P1"), so the
            // number computed at the top can be stale and is taken again.
            number = q::text_code(std::span<const Word>(&state.record[3], 1));
            break;
        case 101:
            return polygon_vertex(run, number);
        case 102:
            if (run.word(2) < 0) {
                return Outcome::next;
            }
            break;
        case 103:
            // The first half of a split plate is only remembered, and the second comes back as a
            // whole plate with the first one's start point. Both halves together therefore use up
            // the lookups of one plate.
            if (OND_REF_STRIP_103(state, state.record, run.length) != 0) {
                return Outcome::next;
            }
            break;
        case 190:
            // A short record has its coordinates one word earlier. Moving words 3 to 7 up to 4 to
            // 8 puts them where the match list reads them, in words 4 to 7. The ranges overlap,
            // hence the copy from the back; `number` was already taken from the unshifted record.
            if (run.length <= 8) {
                std::copy_backward(state.record.begin() + 3, state.record.begin() + 8, state.record.begin() + 9);
            }
            break;
        default:
            break;
    }
    if (!look_up(run, type, number, record_matches(type))) {
        return Outcome::record_mismatch;
    }
    // Has to follow the lookups, since skipping the sub-records reads them into the same
    // `state.record`.
    if (type >= 210 && type <= 220) {
        OND_REF_STRIP_210(state, stream, type);
    }
    return Outcome::next;
}

void report_mismatch(const Pairing& run, int fourth, std::string_view text) {
    const ReferenceState& state = run.state;
    const int values[] = {state.target_section, state.start_section, state.end_section, fourth};
    q::report_numbered_message(10496, "OND_REF_INTE", values, text);
}

void report_labels(const Pairing& run) {
    report_mismatch(run, run.fourth_value, run.first_label + "<> " + run.second_label);
}

// Differing marks are reported in place of the record, as the two sections then follow different
// rules and the labels would say little. Otherwise the record's label is given with the sequence
// counter, which is -1 for lookups by number.
void report_record_mismatch(Pairing& run) {
    const ReferenceState& state = run.state;
    if (run.second_mark != state.generation_mark) {
        const std::string marks =
            q::int_to_text(run.second_mark, 2) + " <> " + q::int_to_text(state.generation_mark, 2);
        const int values[] = {state.target_section, state.start_section, state.end_section, state.generation_mark};
        q::report_numbered_message(10496, "OND_REF_INTE", values, "Non matching reference rules " + marks);
        return;
    }
    run.first_label = label_of(run.word(0), run.word(3));
    run.second_label = state.sequence_counter > 0 ? run.first_label : "no match  ";
    run.fourth_value = state.sequence_counter;
    report_labels(run);
}

std::string length_label(int count) {
    return "len  " + q::int_to_text(count, 4);
}

}  // namespace

// The sign of `end_section` chooses the pairing: -12 pairs section 12 strictly in table order, 12
// pairs it by item number. Factor 0 gives the loaded section and 1 the end section. The start
// section must already be in the table, since its entries provide the base state.
void OND_REF_INTE(ReferenceState& state, int database, int target_section, int end_section, float factor, int& result) {
    const bool in_sequence = end_section < 0;
    state.end_section = std::abs(end_section);
    SET_REFSEQUENCE(state, in_sequence ? 0 : -1);
    state.target_section = target_section;
    // A first plate half left at the start section's end is no half of a plate of the end section.
    forget_plate_half(state);
    d::structure::QDB_SECT_READER reader;
    result = reader.QDB_SECT_READER_REWIND(database, state.end_section, 0, -1);
    if (result > 1) {
        // A section that cannot be read is no end section.
        return;
    }
    ReaderStream stream(reader);
    Pairing run{state, result};
    while (true) {
        const int status = stream.next(state.record, run.length);
        if (status == q::to_int(q::Status::end_of_key)) {
            // The loader closes the table with an origin entry of type 100, so one more lookup
            // must find it and bring the counter to the entry count. With 12 entries, 11 taken by
            // records pass; with only 10 taken the counter ends at 11 and the lengths are
            // reported. Lookups by number have no such check, so entries the end section never
            // reached go unnoticed.
            if (in_sequence) {
                int found_type = 0;
                const int closing = OND_REF_PUTS(state, 100, 0, 0, found_type);
                if (closing > 0 || state.sequence_counter != state.entry_count) {
                    run.first_label = length_label(state.entry_count);
                    run.second_label = length_label(state.sequence_counter);
                    run.fourth_value = 0;
                    report_labels(run);
                    return;
                }
            }
            // Axis number 0 makes this blend base and end values before the rules are applied; its
            // result replaces whatever the pairing left in `result`.
            result = OND_REF_INTR(state, 0, factor);
            return;
        }
        if (status > q::to_int(q::Status::end_of_key)) {
            // A failed read ends the pairing with its status.
            result = status;
            return;
        }
        // Set before each record so that a record or label mismatch returns 1 without setting it
        // itself.
        result = 1;
        const Outcome outcome = pair_record(run, stream, factor);
        if (outcome == Outcome::done) {
            return;
        }
        if (outcome == Outcome::record_mismatch) {
            report_record_mismatch(run);
            return;
        }
        if (outcome == Outcome::label_mismatch) {
            run.fourth_value = 0;
            report_labels(run);
            return;
        }
    }
}

// Loading comes first because it collects the variable names from the section's expressions; their
// values are then written back to the same section as variable records. The table loaded before is
// replaced.
void OND_REF_PUTSCOPE(ReferenceState& state, int database, int section) {
    int status = 0;
    OND_REF_LOAD(state, database, section, status);
    OND_REF_SAVE_VAR(state, database, section);
}

}  // namespace qvx::h::sections
