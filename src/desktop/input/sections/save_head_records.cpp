// The head, group, text and property records of a section save, and the handling of each record by type.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/reference_table.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/text.h"
#include "save_run.h"

namespace qvx::h::sections::save {
namespace {

/// The value the group variable "#CSI_SELECT" + `suffix` holds, trying "#CSI_NEW" for the first group.
std::optional<double> group_variable(SaveRun& run) {
    // The lookup scope is the first entry of the state's variable set key. An answer below -1
    // counts as not found, while -1 itself still passes as found.
    const int scope = run.state.variable_set_key[0];
    std::string name = "CSI_SELECT" + std::string(1, static_cast<char>('0' + run.group));
    q::VariableElement element = q::variable_value_at(q::variables(), scope, name, 0);
    if (element.answer < -1 && run.group == 1) {
        name = "CSI_NEW";
        element = q::variable_value_at(q::variables(), scope, name, 0);
    }
    if (element.answer < -1) {
        return std::nullopt;
    }
    // Only a successful lookup gets here, and `name` then holds whichever of the two names was
    // found, so the mark goes to the variable that supplied the value.
    OND_REF_MARKVAR(run.state, name, static_cast<int>(name.size()));
    return element.value;
}

// Serves type 18 records and type 19 records whose word 2 is 99. It renumbers the record in place
// and leaves the writing to the caller; number 0 drops it before any group state changes.
Fate group_start(SaveRun& run) {
    const Word number = run.word(section_word::number);
    if (number == 0) {
        return Fate::drop;
    }
    // Only a number above every earlier one opens a new group. A repeated, smaller or negative
    // number stays in the current group and is merely shifted by its offset.
    if (number > run.largest_group) {
        run.largest_group = number;
        if (run.group == group_limit) {
            report_groups_cut(run);
        }
        // The first group gets index 1, so index 0 collects whatever precedes it. The index stops
        // at 31, which keeps it inside the 32 entries of `groups` and within the bits of the
        // material masks; later groups share index 31.
        run.group = std::min(run.group + 1, group_limit);
        if ((run.options & save_option::group_variables) != 0) {
            if (const auto value = group_variable(run)) {
                // The offset makes this record's number land on the larger of the variable's value
                // and the last number assigned. With number 5, value 20 and last assigned 12 it is
                // 20 - 5 = 15, and the record becomes 20. Without a variable the previous group's
                // offset stays in force, so a following number 6 would become 21.
                run.group_offset =
                    wrapped_sum(std::max(truncated(static_cast<float>(*value)), run.last_assigned), -number);
            }
        }
    }
    run.word(section_word::number) = wrapped_sum(number, run.group_offset);
    run.last_assigned = run.word(section_word::number);
    // In a type 18 record a positive word 2 is shifted along with the number. The type 19 form
    // keeps its word 2, which is the marker 99.
    if (run.word(section_word::type) == 18 && run.word(2) > 0) {
        run.word(2) = wrapped_sum(run.word(2), run.group_offset);
    }
    auto& pair = run.groups[static_cast<std::size_t>(run.group)];
    // The pair keeps the largest words 1 and 2 seen in the group, after shifting. Both start at 0,
    // so negative words leave no trace.
    pair[0] = std::max(pair[0], run.word(1));
    pair[1] = std::max(pair[1], run.word(2));
    return Fate::common;
}

// Appends the run's suffix to the text of the current type 19 record. The property record is
// appended to the output at once and so stands ahead of the text, which the caller writes later.
void text_suffix(SaveRun& run) {
    const Word property[] = {90, 6, run.source_section};
    write(run, property);
    // The text begins at word 3; a record of three words or fewer has none in the buffer, and the
    // `max` keeps the subtraction from turning into a huge size.
    const std::size_t data_words = static_cast<std::size_t>(std::max(run.length - 3, 0));
    const std::span<Word> in_buffer = std::span<Word>(run.record()).subspan(3, data_words);
    const std::span<Word> beyond = words_past_buffer(run);
    // The whole text the record holds, on past the buffer in a long record: one cut short lost the rest under the
    // number, or split a letter there.
    std::vector<Word> text_words(in_buffer.begin(), in_buffer.end());
    text_words.insert(text_words.end(), beyond.begin(), beyond.end());
    const std::size_t characters = text_words.size() * q::characters_per_word;
    std::string text = q::unpack_text(text_words, characters);
    // Trailing blanks go first so that the suffix follows the last letter instead of the padding.
    text = std::string(q::trim_blanks(text)) + run.suffix;
    q::pack_text(text, characters, text_words);
    // The text is packed for the same number of words it came from, so the record length stays as
    // it is and the words go back where they were: first the part in the buffer, then the part
    // past it, which write_current picks up from there.
    std::copy_n(text_words.begin(), in_buffer.size(), in_buffer.begin());
    std::copy(text_words.begin() + static_cast<std::ptrdiff_t>(in_buffer.size()), text_words.end(), beyond.begin());
    run.suffix_used = true;
}

// Copies a type 90 property into the summary and, for some numbers, into the geometry. The first
// property met in reference mode is preceded by an INTE property, written once a run.
Fate property_record(SaveRun& run) {
    if (run.reference() && !run.inte_written) {
        Word inte = 0;
        q::pack_text("INTE", 4, std::span<Word>(&inte, 1));
        const Word property[] = {90, inte, q::program_information("999")};
        write(run, property);
        run.inte_written = true;
    }
    int number = run.word(section_word::number);
    if (number < 0) {
        return Fate::drop;
    }
    // Numbers 91 to 99 are treated as 201 to 209 when choosing the summary slot. Only the local
    // number changes; the record itself keeps the old one.
    if (number >= 91 && number <= 99) {
        number += 110;
    }
    const Word value = run.word(2);
    if (number >= 1 && number <= 3) {
        // Properties 1 to 3 reach the summary only from records of at most three words. Longer
        // ones are still kept as records.
        if (run.length <= 3) {
            run.summary(static_cast<std::size_t>(number)) = value;
        }
    } else if (number == 13) {
        run.summary(info_word::property_13) = value;
        // Bit 8 says that words 3 to 5 carry three values for the geometry. The bit is then taken
        // out of the record but stays in the summary: a value of 9 is summarised as 9 and written
        // as 1. Number 13 has to be tested ahead of the range 4 to 89, which contains it.
        if ((value & 8) != 0) {
            for (std::size_t index = 0; index < 3; ++index) {
                run.geometry.values[geom_word::property_13 + index] = run.real(3 + index);
            }
            run.word(2) -= 8;
        }
    } else if (number >= 4 && number <= 89) {
        run.summary(static_cast<std::size_t>(number)) = value;
    } else if (number >= 201 && number <= 264) {
        const auto slot = static_cast<std::size_t>(number - 100);
        // For 201 to 232 the first property wins, since the slot is filled only while it holds its
        // preset value; from 233 to 264 the last one wins. Number 205, for instance, uses summary
        // slot 105 and geometry value 4.
        if (number > 232 || run.summary(slot) == info_word::preset_property) {
            run.summary(slot) = value;
            run.geometry.values[static_cast<std::size_t>(number - 201)] = run.real(3);
        }
    }
    return Fate::common;
}

/// Whether a profile dimension takes its evaluated value: one that differs from the stored value, or a finite
/// number where the stored value is none. An evaluated value that is no finite number leaves the stored one.
bool takes_evaluated(float evaluated, float stored) {
    // The second test is needed for a stored NaN, whose difference compares false with everything.
    // A change below `zero_size` is ignored: 0.30005 against 0.3 leaves the stored value.
    return std::isfinite(evaluated) && (std::abs(evaluated - stored) >= zero_size || !std::isfinite(stored));
}

/// Writes a profile word the rules evaluated; one they evaluated to no finite number keeps its stored value.
void take_finite(SaveRun& run, std::size_t word, float evaluated) {
    if (std::isfinite(evaluated)) {
        run.set_real(word, evaluated);
    }
}

// Replaces the dimensions and the position of a type 12 profile by what the reference table
// evaluates for the name in word 25. The old position is read first because the shift at the end
// is measured from it.
void parametric_profile(SaveRun& run) {
    const float old_y = run.real(17);
    const float old_z = run.real(18);
    run.working_name = q::text_code(std::span<const Word>(&run.word(25), 1));
    std::array<float, 12> values{};
    float y = 0;
    float z = 0;
    run.last_lookup = OND_REF_GET(run.state, run.lookup_type, run.working_name, 0, &y, &z, values);
    take_finite(run, 17, y);
    take_finite(run, 18, z);
    take_finite(run, 7, values[3]);
    // Each pair gives a value's number, counted from 1, and the record word it belongs to. Value 4
    // is not in the list because it goes to word 7 above, without the comparison.
    constexpr std::pair<std::size_t, std::size_t> compared[] = {{5, 11}, {6, 12},  {7, 13},  {8, 14},
                                                                {9, 15}, {10, 16}, {11, 33}, {12, 50}};
    for (const auto& [value, word] : compared) {
        if (takes_evaluated(values[value - 1], run.real(word))) {
            run.set_real(word, values[value - 1]);
            // Bit 512 marks a profile with at least one dimension replaced.
            run.word(2) |= 512;
        }
    }
    // True when the low six bits of word 2 are 15 or 16: 15 gives 0, 16 gives 1, and 14 gives -1,
    // which the mask turns into 63. For these, values 1 to 3 go to words 4 to 6 and the mark 512
    // is taken back.
    if (((run.word(2) - 15) & 63) <= 1) {
        for (std::size_t index = 0; index < 3; ++index) {
            take_finite(run, 4 + index, values[index]);
        }
        run.word(2) &= ~512;
    }
    // The distance the profile moved is kept in the reference state for later lookups. It stays
    // until another profile sets it or a type 99 record puts it back to zero.
    const float shift[] = {run.real(17) - old_y, run.real(18) - old_z};
    SET_REFOFFSET(run.state, shift);
}

/// Types below 99. `Fate::common` means: as every such record, dropped when merging, else written.
Fate header_record(SaveRun& run, Word type) {
    switch (type) {
        case -1:
        case 0:
            run.summary(1) = run.word(1);
            run.summary(2) = run.word(2);
            // With no option set the merge bit is clear too, so `common` below means that the
            // record is written.
            if (run.options > 0) {
                return Fate::drop;
            }
            run.length = std::min(run.length, 3);
            return Fate::common;
        case 1:
        case 2:
        case 3:
        case 5:
        case 8:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 91:
            return Fate::drop;
        case 4:
            // A kind whose low seven bits are 6 is summarised with 128 added, so 6 becomes 134.
            // The record keeps its own value.
            run.summary(3) = run.word(2) + ((run.word(2) & 127) == 6 ? 128 : 0);
            if (run.options > 0) {
                return Fate::drop;
            }
            run.length = std::min(run.length, 8);
            return Fate::common;
        case 6:
            // Types 6 and 7 share this summary word, and the first positive word 2 of either fills
            // it. A type 6 record is used up by that, a type 7 record is still kept. Past this
            // point only type 6 records with a negative word 2 survive, and their values go to the
            // geometry.
            if (run.summary(info_word::value_record) == info_word::unset_value_record && run.word(2) > 0) {
                run.summary(info_word::value_record) = run.word(2);
                return Fate::drop;
            }
            if (run.word(2) >= 0) {
                return Fate::drop;
            }
            {
                const std::size_t data_words = static_cast<std::size_t>(std::max(run.length - 3, 0));
                // The geometry record has room for 14 values; further ones are not kept.
                for (std::size_t index = 0; index < std::min(data_words, geom_word::value_record_room); ++index) {
                    run.geometry.values[geom_word::value_record + index] = run.real(3 + index);
                }
            }
            return Fate::common;
        case 7:
            if (run.summary(info_word::value_record) == info_word::unset_value_record && run.word(2) > 0) {
                run.summary(info_word::value_record) = run.word(2);
            }
            return Fate::common;
        case 9: {
            const char first = static_cast<char>(run.word(3) & 0xff);
            // A first character outside blank to 'Z' means that word 3 is not taken as a name.
            // This record asks for `write` directly, so it is kept even when merging.
            run.working_name = first >= ' ' && first <= 'Z' ? run.word(3) : 0;
            return Fate::write;
        }
        case 10:
        case 11:
        case 12:
            run.raise_level(2);
            for (std::size_t index = 0; index < 3; ++index) {
                // Copied before parametric_profile runs, so a mark 512 set there does not reach
                // the summary. With several such records the last one stands.
                run.summary(info_word::parametric + index) = run.word(index);
            }
            if (type == 12) {
                // `summary(2)` comes from an earlier header record or property 2, so the level
                // depends on those having been handled first.
                if ((run.word(2) & (1 << 16)) != 0 || run.summary(2) > 0) {
                    run.raise_level(3);
                }
                if ((run.word(2) & (1 << 10)) != 0) {
                    run.raise_level(4);
                }
                if (run.reference()) {
                    parametric_profile(run);
                }
            }
            return Fate::common;
        case 18:
            return group_start(run);
        case 19:
            if (run.word(2) == 99) {
                return group_start(run);
            }
            if (run.word(2) == 90) {
                return Fate::drop;
            }
            if (run.word(2) == 91) {
                run.flags |= 128;
                run.raise_level(6);
            } else if (run.word(2) < 2 && run.reference() && !run.suffix_used) {
                text_suffix(run);
            }
            return Fate::common;
        case 80:
            // Relies on a type 81 record handled earlier, which sets this count.
            if (run.summary(info_word::three_points) > 2 && run.word(1) == 0) {
                return Fate::drop;
            }
            // The name combines group and word 2: group 2 with 15 gives 2 * 1000 + 1000 + 15 =
            // 3015. In reference mode three values then replace words 3 to 5, and no point is
            // stored.
            run.working_name = wrapped_sum(run.group * 1000 + 1000, run.word(2));
            if (run.reference()) {
                look_up(run, -1, 0, 0, 3, 3);
            }
            return Fate::common;
        case 81:
            // The count sits above the low ten bits of word 2: 3072 / 1024 gives 3.
            run.summary(info_word::three_points) = run.word(2) / 1024;
            run.working_name = run.word(1);
            if (run.reference()) {
                look_up(run, 1, 6, 7);
                look_up(run, 2, 8, 9);
                look_up(run, 3, 10, 11);
            }
            return Fate::common;
        case 90:
            return property_record(run);
        case 97:
            return run.reference() ? Fate::drop : Fate::common;
        default:
            return type < -1 ? Fate::drop : Fate::common;
    }
}

}  // namespace

void handle_record(SaveRun& run) {
    const Word type = run.word(section_word::type);
    // The name and type are reset for each record because lookups and tracing read them from the
    // run; a name left over would be applied to the wrong record.
    run.working_name = 0;
    run.lookup_type = type;
    if (type < rule_record_type) {
        Fate fate = header_record(run, type);
        if (fate == Fate::common) {
            fate = run.merge() ? Fate::drop : Fate::write;
        }
        if (fate == Fate::write) {
            write_current(run);
        }
        return;
    }
    if (type >= 100) {
        // From type 100 on word 3 holds the item's name. Handlers that change that word must
        // derive the name again.
        run.working_name = q::text_code(std::span<const Word>(&run.word(3), 1));
    }
    if (item_record(run, type) == Fate::drop) {
        return;
    }
    if (run.strip() && type >= 210 && type <= 220) {
        write_current(run);
        // The item is written before this call because the buffer and its length may differ
        // afterwards. On an answer of 0 the buffer is written a second time with the length taken
        // anew from the state; any other answer writes nothing more. The summary keeps the answer
        // either way.
        const int skipped = OND_REF_STRIP_210(run.state, run.stream, type);
        run.summary(info_word::status) = skipped;
        if (skipped == 0) {
            run.length = run.state.record_length;
            write_current(run);
        }
        return;
    }
    write_current(run);
}

}  // namespace qvx::h::sections::save
