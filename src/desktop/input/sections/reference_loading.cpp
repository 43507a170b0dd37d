// Loading a cross-section's records into the reference table.

#include "qvx/h/sections/reference_loading.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>

#include "qvx/d/structure/section_reader.h"
#include "qvx/h/sections/reference_table.h"
#include "qvx/q/databases.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/text.h"
#include "generated_vertices.h"

namespace qvx::h::sections {
namespace {

// Loads one section's records from the database into the shared reference table. OND_REF_LOAD
// resets the state, rewinds the reader and passes one record after another to read_record, which
// branches on the type word. Header and property records fill the loader items, rule records fill
// slots, and item records become entries through small tables naming the words of y, z and the
// values. Slots carry over between records, so a rule must come before its item, which takes the
// slots and then empties them unless they are to be kept. A read status above 1 ends the loop, and
// the origin is then appended.
constexpr int slot_count = 6;
// read_rule can copy this many words starting at word 3 of a rule record, so RuleRecord has to
// span at least 202 words.
constexpr std::size_t slot_words = 199;
using RuleSlot = std::array<Word, slot_words>;

// Stands for a coordinate the item does not have: put_entries then passes a null pointer instead
// of a 0.
constexpr int no_word = -1;
/// A z that is given as 0 rather than left out (an expression 2 then does not stand for value 2).
constexpr int zero_word = -2;
constexpr int no_slot = -1;
constexpr int table_full_message = 10514;

/// How one entry of an item is made from its record.
struct EntryForm {
    // Compared beside the number when an entry is looked up. Entries with a negative sub-number
    // are passed over by the inclined cut when the section is placed along an axis.
    Word sub_number;
    int y_word = no_word;
    int z_word = no_word;
    int slot = no_slot;
    // May name at most 12 words, the size of the array in which put_entries gathers the reals.
    std::span<const int> value_words = {};
    // When false, the slot's expressions still go to the entry but its rule code does not.
    bool with_code = true;
    bool flags_from_record = false;
};

// These twelve words fill the value array of put_entries completely; a thirteenth would be written
// past its end.
constexpr int profile_values[] = {4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 31, 32};
constexpr int group_values[] = {3, 4, 5};
constexpr int four_values[] = {6, 7, 8, 9};
constexpr int two_values[] = {8, 9};
constexpr int line_values[] = {20, 21, 22, 23};

constexpr EntryForm profile_entries[] = {{0, 17, 18, 0, profile_values}};
constexpr EntryForm group_entries[] = {{-1, no_word, no_word, 5, group_values, false}};
constexpr EntryForm three_point_entries[] = {{1, 6, 7, 1}, {2, 8, 9, 2}, {3, 10, 11, 3}};
// One record gives two entries: the point itself with slot 1, and an entry with sub-number -1
// whose y is word 6, with slot 3. Its z is handed over as a 0, whereas a circle's second entry has
// no z.
constexpr EntryForm point_entries[] = {{0, 4, 5, 1}, {-1, 6, zero_word, 3}};
constexpr EntryForm circle_entries[] = {{0, 4, 5, 1}, {-1, 6, no_word, 3}};
constexpr EntryForm vertex_entries[] = {{0, 4, 5, 1}, {-1, 6, no_word, 3, {}, true, true}};
constexpr EntryForm plate_entries[] = {{1, 4, 5, 1}, {2, 6, 7, 2}, {-1, 8, no_word, 3}};
constexpr EntryForm two_point_entries[] = {{1, 4, 5, 1}, {2, 6, 7, 2}};
constexpr EntryForm item_200_entries[] = {{0, 4, 5, 1, four_values}};
constexpr EntryForm item_201_entries[] = {{1, 4, 5, 1, two_values}, {2, 6, 7, 2}};
constexpr EntryForm item_202_entries[] = {{0, 4, 5, 1, two_values}, {-1, 6, no_word, 3}};
constexpr EntryForm line_entries[] = {{1, 4, 5, 1, line_values}, {2, 6, 7, 2}};

/// The entries of the item records (types from 100 on); none for other types.
std::span<const EntryForm> item_entries(Word type) {
    switch (type) {
        case 100:
            return point_entries;
        case 102:
            return circle_entries;
        case 101:
            return vertex_entries;
        case 103:
        case 104:
            return plate_entries;
        case 190:
        case 203:
            return two_point_entries;
        case 200:
            return item_200_entries;
        case 201:
        case 211:
            return item_201_entries;
        case 202:
        case 212:
            return item_202_entries;
        case 301:
            return line_entries;
        // An empty span lets put_entries run zero times, so a type 210 record makes no entry
        // although read_item still skips its sub-records.
        default:
            return {};
    }
}

/// What one load works with besides the table.
struct LoadRun {
    ReferenceState& state;
    int database;
    int section;
    // Expressions waiting for the next item record. The index is the rule's slot code modulo 100,
    // and the rule code of the same slot stands at the same index in `codes`.
    std::array<RuleSlot, slot_count> slots{};
    std::array<int, slot_count> codes{};
    // Holds what the latest rule record asked for. While it is true, item records leave the slots
    // filled, so that several items in a row share the same rules.
    bool keep_slots = false;
    int group_counter = 0;
    int largest_group = 0;
    GeneratedVertices vertices{};
    int texts_read = 0;

    const RecordBuffer& record() const { return state.record; }
    Word word(std::size_t index) const { return state.record[index]; }
    float real(std::size_t index) const { return std::bit_cast<float>(state.record[index]); }

    // Expressions and codes are emptied together, since a code left behind would reach the next
    // item without the expressions it came with.
    void clear_slots() {
        for (RuleSlot& slot : slots) {
            slot.fill(0);
        }
        codes.fill(0);
    }
};

Word name_number(Word name) {
    return q::text_code(std::span<const Word>(&name, 1));
}

// The answer of OND_REF_PUT is not looked at here. A table that is full also refuses the origin,
// and append_origin reports it then.
void put_entries(LoadRun& run, Word type, Word number, std::span<const EntryForm> forms) {
    for (const EntryForm& form : forms) {
        float y = form.y_word == no_word ? 0.0f : run.real(static_cast<std::size_t>(form.y_word));
        // Both negative markers read as 0 here. They part in the call below, where no_word becomes
        // a null pointer and zero_word passes this 0.
        float z = form.z_word < 0 ? 0.0f : run.real(static_cast<std::size_t>(form.z_word));
        std::array<float, 12> values{};
        for (std::size_t index = 0; index < form.value_words.size(); ++index) {
            values[index] = run.real(static_cast<std::size_t>(form.value_words[index]));
        }
        // The fallback to 0 just keeps the index in range; without a slot, neither the expressions
        // nor the code are taken through it.
        const auto slot = static_cast<std::size_t>(form.slot == no_slot ? 0 : form.slot);
        const std::span<const Word> value_list =
            form.slot == no_slot ? std::span<const Word>() : std::span<const Word>(run.slots[slot]);
        const int* code = form.slot != no_slot && form.with_code ? &run.codes[slot] : nullptr;
        const Word flags = run.word(section_word::flags);
        OND_REF_PUT(run.state, type, number, form.sub_number, form.y_word == no_word ? nullptr : &y,
                    form.z_word == no_word ? nullptr : &z, value_list, code,
                    std::span<const float>(values).first(form.value_words.size()),
                    form.flags_from_record ? &flags : nullptr);
    }
}

void read_header(LoadRun& run) {
    LoaderItems& loader = run.state.loader;
    loader.header_words = {run.word(1), run.word(2)};
    // Set before the lookup, so that a database that is not found, a record of fewer than two
    // words or a storage error leaves it at 0.
    loader.header_value = 0;
    if (const q::Database* database = q::databases().find(run.database)) {
        try {
            const auto records = database->records({1, run.word(1)});
            if (!records.empty() && records.front().size() > 1) {
                // The stored integer counts thousandths: 2500 becomes 2.5.
                loader.header_value = static_cast<float>(records.front()[1]) / 1000.0f;
            }
        } catch (const q::StorageError&) {
        }
    }
    // The switches become -1 or 0 and come from words 6, 4 and 5 in this order. In a parametric
    // section, properties 104, 102 and 103 replace the same three with the raw word 3.
    loader.header_switches = {run.word(6) != 0 ? -1 : 0, run.word(4) != 0 ? -1 : 0, run.word(5) != 0 ? -1 : 0};
}

/// Whether a property record with a name (word 1 above 1000000) marks the section as edited.
bool marks_edited(const RecordBuffer& record, int length) {
    const bool edit = q::word_text(record[section_word::number]) == "EDIT";
    const int value = truncated(std::bit_cast<float>(record[3]));
    // A name other than EDIT marks the section too if word 3 exists and has bit 2 clear: a value
    // of 4 marks it, 6 does not. The length test keeps word 3 out of the answer when the record
    // ends before it.
    return edit || (length > 3 && (value & 2) == 0);
}

constexpr Word largest_property_number = 1000000;

void read_property(LoadRun& run, int length) {
    LoaderItems& loader = run.state.loader;
    const Word number = run.word(section_word::number);
    const Word value = run.word(2);
    if (number > largest_property_number) {
        if (marks_edited(run.record(), length)) {
            // Vertices read after this point get their entry type with the new mark, so the place
            // of this record within the section matters.
            run.state.generation_mark = 2;
        }
        return;
    }
    switch (number) {
        case 8:
            // Replaces the program information value that OND_REF_LOAD put here beforehand.
            loader.unit_value = value;
            break;
        case 10:
            loader.property_10 = value;
            break;
        case 211:
            loader.property_211 = value;
            break;
        case 4:
            loader.property_4 = value;
            break;
        default:
            break;
    }
}

void read_rule(LoadRun& run, int length) {
    RuleRecord& rule = run.state.loader.rule_record;
    // The reset comes first because a short record overwrites just its own length; the words
    // behind it keep their initial values instead of those of the rule before.
    rule = RuleRecord{};
    std::memcpy(
        static_cast<void*>(&rule), run.record().data(),
        std::min<std::size_t>(static_cast<std::size_t>(length), sizeof(RuleRecord) / sizeof(Word)) * sizeof(Word));
    const Word slot_code = rule.slot_code;
    // From 100 on, the last two digits choose the action: 199 empties the six slots, 103 fills
    // slot 3, and endings from 06 to 98 leave the slots alone.
    if (slot_code >= 100 && slot_code % 100 == 99) {
        run.clear_slots();
    } else if (slot_code >= 100 && slot_code % 100 < slot_count) {
        const auto slot = static_cast<std::size_t>(slot_code % 100);
        RuleSlot& target = run.slots[slot];
        target.fill(0);
        const std::span<const Word> words(reinterpret_cast<const Word*>(&rule), sizeof(RuleRecord) / sizeof(Word));
        if (rule.expressions[0][0] < 0) {
            std::copy_n(words.begin() + 3, slot_words, target.begin());
        } else {
            std::copy(rule.reference_numbers.begin(), rule.reference_numbers.end(), target.begin());
            // Expressions are packed from word 4 on, without their unused words. Two expressions
            // of three and two words end up in words 4 to 6 and 8 to 9.
            std::size_t at = 4;
            for (const auto& expression : rule.expressions) {
                for (std::size_t index = 0; index < expression.size() && expression[index] != 0; ++index) {
                    target[at++] = expression[index];
                }
                // Steps over one word that the fill above left at 0; this zero separates the
                // expression from the next one.
                ++at;
            }
        }
        int code = rule.rule_code;
        // Kind 7 with two equal references becomes kind 1 with a single one. The remaining bits of
        // the code stay as they were.
        if ((code & rule_bit::kind_mask) == 7 && target[0] == target[1]) {
            code = (code & ~rule_bit::kind_mask) | 1;
            target[1] = 0;
        }
        run.codes[slot] = code;
    }
    // Set anew by every rule record, even one that fills no slot. Code 1103 fills slot 3 and keeps
    // the slots, code 103 fills it for the next item record.
    run.keep_slots = slot_code >= 1024;
}

/// Keeps the single record of a parametric section, then reads only the properties of the rest.
void read_parametric(LoadRun& run, RecordStream& stream, int length) {
    ParametricRecord& saved = run.state.parametric;
    // The copy has to be made before the loop below, which reads the following records into the
    // same buffer. Words beyond a short record stay 0.
    saved.words.fill(0);
    std::copy_n(run.record().begin(), std::min<std::size_t>(static_cast<std::size_t>(length), saved.words.size()),
                saved.words.begin());
    const Word type = run.word(section_word::type);
    if (type == 12) {
        saved.words[3] = name_number(run.word(3));
    }
    // For this case the reals in words 7 and 8 are saved without their sign.
    if (type == 11 && run.word(1) < 2) {
        saved.words[7] = std::bit_cast<Word>(std::abs(run.real(7)));
        saved.words[8] = std::bit_cast<Word>(std::abs(run.real(8)));
    }
    LoaderItems& loader = run.state.loader;
    int next_length = 0;
    // Runs until the status exceeds 1, be it the end or a failure. The status is not passed back,
    // so the caller's parametric answer stands.
    while (stream.next(run.state.record, next_length) <= 1) {
        const Word next_type = run.word(section_word::type);
        const Word number = run.word(section_word::number);
        if (next_type == 6) {
            loader.property_10 = number;
        } else if (next_type == 90) {
            switch (number) {
                case 102:
                    loader.header_switches[1] = run.word(3);
                    break;
                case 103:
                    loader.header_switches[2] = run.word(3);
                    break;
                case 104:
                    loader.header_switches[0] = run.word(3);
                    break;
                case 211:
                    loader.property_211 = run.word(2);
                    break;
                case 4:
                    loader.property_4 = run.word(2);
                    break;
                default:
                    break;
            }
        }
    }
}

/// A polygon vertex: whether it makes entries, and with which type and name.
bool vertex_counts(LoadRun& run, Word& type, Word& number) {
    const Word flags = run.word(section_word::flags);
    // Called before the test below, so that a vertex that is passed over can still open its
    // polygon. Only vertices that make entries reach `keep`.
    run.vertices.starts_polygon(flags);
    if (run.vertices.passed_over(flags, run.word(6))) {
        return false;
    }
    run.vertices.keep(flags);
    if ((flags & 64) != 0) {
        number = 0;
    }
    type = vertex_kind(run.state.generation_mark, run.vertices.polygon());
    return true;
}

/// An item record (above type 99): its entries. Group records skip their sub-records and set the status.
void read_item(LoadRun& run, RecordStream& stream, Word type, int length, int& status) {
    Word number = name_number(run.word(section_word::name));
    Word entry_type = type;
    bool makes_entries = true;
    switch (type) {
        case 100:
            makes_entries = OND_REF_STRIP_100(run.state.record) == 0;
            // Taken again because OND_REF_STRIP_100 may have changed the name in the record.
            number = name_number(run.word(section_word::name));
            break;
        case 101:
            // The sign of word 1 is tested first, so a vertex with a negative one leaves the
            // polygon state untouched.
            makes_entries = run.word(1) >= 0 && vertex_counts(run, entry_type, number);
            break;
        case 102:
            makes_entries = run.word(2) >= 0;
            break;
        case 103:
            // The first half of a split plate answers -1 and makes no entry; the second half then
            // makes the entries of the joined plate.
            makes_entries = OND_REF_STRIP_103(run.state, run.state.record, length) == 0;
            break;
        case 190:
            // The short form lacks one word. Moving words 3 to 7 up to 4 to 8 lets one set of
            // entry forms serve both lengths, and copying backwards is needed because the ranges
            // overlap.
            if (length <= 8) {
                std::copy_backward(run.state.record.begin() + 3, run.state.record.begin() + 8,
                                   run.state.record.begin() + 9);
            }
            break;
        default:
            break;
    }
    if (makes_entries) {
        // The forms follow the record's type, while the entry is filed under entry_type, which
        // vertex_counts may have changed.
        put_entries(run, entry_type, number, item_entries(type));
    }
    // Group records (211 and 212 among them, after their own entries) are followed by sub-records.
    if (type >= 210 && type <= 220) {
        // A status above 1 from here makes the loop in OND_REF_LOAD stop without another read.
        status = OND_REF_STRIP_210(run.state, stream, type);
    }
}

void read_record(LoadRun& run, RecordStream& stream, int length, int& status, bool& done) {
    const Word type = run.word(section_word::type);
    ReferenceState& state = run.state;
    if (type <= 0) {
        read_header(run);
    } else if (type == 4) {
        state.section_kind = run.word(1);
        state.loader.kind_flags = run.word(2);
        // Ends the load at once and without an origin entry: kinds 1 and 128 stop here, kind 2
        // goes on.
        if ((run.word(1) & 127) < 2) {
            status = load_status::not_a_section;
            done = true;
        }
    } else if (type == 6) {
        state.loader.property_10 = run.word(1);
    } else if (type >= 10 && type <= 17 && (state.section_kind & 1023) == 2) {
        // Needs an earlier type 4 record whose low ten bits are 2. In other sections type 12 falls
        // through to the profile entries below.
        status = load_status::parametric;
        read_parametric(run, stream, length);
        done = true;
    } else if (type == 12) {
        put_entries(run, type, name_number(run.word(3)), profile_entries);
    } else if (type == 18) {
        // Only a number larger than those before opens a new group: 1, 3, 3, 2, 5 raise the
        // counter three times.
        if (run.word(1) > 0 && run.word(1) > run.largest_group) {
            ++run.group_counter;
            run.largest_group = run.word(1);
        }
    } else if (type == 19) {
        if (run.word(2) < 2 && run.texts_read < 2) {
            auto& text = state.loader.texts[static_cast<std::size_t>(run.texts_read++)];
            text[0] = run.word(2) + 1;
            std::copy_n(run.record().begin() + 3, 17, text.begin() + 1);
        }
    } else if (type == 80) {
        // The group counter keeps equal numbers of different groups apart: after two groups, a
        // word 2 of 7 gives 3007.
        put_entries(run, type, wrapped_sum(run.group_counter * 1000 + 1000, run.word(2)), group_entries);
    } else if (type == 81) {
        put_entries(run, type, run.word(1), three_point_entries);
    } else if (type == 90) {
        read_property(run, length);
    } else if (type == rule_record_type) {
        read_rule(run, length);
    } else if (type > rule_record_type) {
        read_item(run, stream, type, length, status);
    }
    // An item uses up the slots even if it made no entry. Records such as properties or texts may
    // stand between a rule and its item without emptying them.
    const bool item_record = type == 12 || type == 80 || type == 81 || (type >= 100 && type <= 99999);
    if (item_record && !run.keep_slots) {
        run.clear_slots();
    }
}

/// Tells that section `section` holds more entries than the table, naming the entries taken and the section.
void report_table_full(const ReferenceState& state, int section) {
    const int values[] = {state.entry_count, section};
    q::report_numbered_message(table_full_message, "OND_REF_LOAD", values);
}

void append_origin(ReferenceState& state, int section, int& status) {
    const float origin = 0.0f;
    Word name = 0;
    q::pack_text("0000", 4, std::span<Word>(&name, 1));
    // A positive answer is the index of the new entry, through which its name is filled in
    // afterwards.
    const int added = OND_REF_PUT(state, 100, name_number(name), 0, &origin, &origin);
    const bool at_end = status == q::to_int(q::Status::end_of_key);
    if (added > 0) {
        state.entry(added).name = name;
        // Only the end of the section is a whole load; a failed read is answered as it is.
        if (at_end) {
            status = load_status::loaded;
        }
        return;
    }
    // Only a full table refuses an entry: the section's later entries, or its origin, are not in it.
    report_table_full(state, section);
    // A failed read keeps its own status even when the table is full as well; the message above is
    // given in both cases.
    if (at_end) {
        status = load_status::table_full;
    }
}

}  // namespace

void OND_REF_LOAD(ReferenceState& state, int database, int section, int& status) {
    OND_REF_INI(state);
    // A first plate half that an earlier load or save left at its section's end is no half of a plate of this one.
    forget_plate_half(state);
    state.start_section = state.target_section = section;
    const q::Key key{section_key_high, section};
    q::section_variables(q::section_variable_scope, database, key, "a");
    q::section_variables(q::section_variable_scope, database, key, "b");
    state.loader = LoaderItems{};
    state.loader.information_h = q::program_information("h");
    // Without a property 8 the unit value is the program information value.
    state.loader.unit_value = state.loader.information_h;
    state.section_kind = 0;
    state.parametric = ParametricRecord{};
    state.generation_mark = 1;

    LoadRun run{state, database, section};
    d::structure::QDB_SECT_READER reader;
    status = reader.QDB_SECT_READER_REWIND(database, section, 0, -1);
    ReaderStream stream(reader);
    bool done = false;
    while (!done) {
        int length = 0;
        // A status above 1 left by the rewind or by a group record counts as the result of this
        // read, so the stream is not asked again.
        const int read = status > 1 ? status : stream.next(state.record, length);
        if (read > 1) {
            status = read;
            append_origin(state, section, status);
            return;
        }
        read_record(run, stream, length, status, done);
    }
}

}  // namespace qvx::h::sections
