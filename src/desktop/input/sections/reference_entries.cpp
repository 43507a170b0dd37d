// Adding entries to the reference table and reading their points back.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/reference_table.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/text.h"
#include "qvx/q/variables.h"

namespace qvx::h::sections {
namespace {

/// Where the expressions start in a value list, and the longest run of words of one expression.
constexpr std::size_t first_expression_word = 4;
constexpr std::size_t expression_words = 64;
/// The sub-numbers of the three references are packed 7 bits each above the low 10 bits of a rule code.
constexpr int rule_low_bits = 1024;
constexpr int sub_number_bits = 7;
constexpr int sub_number_mask = 127;
constexpr std::size_t variable_name_in_formula = 16;
constexpr float offset_threshold = 1e-4f;
/// The sub-number of an entry that holds a single value, not a point.
constexpr Word single_value = -1;
constexpr int names_cut_message = 10515;

/// The number a rule word names: an axis-variable name "@..." gives the value of the variable of that name
/// (0 when it is not set); other characters are a point name.
Word reference_number_of(Word word) {
    const std::string text = q::word_text(word);
    if (!text.empty() && text.front() == '@') {
        const std::string name(q::trim_blanks(std::string_view(text).substr(1)));
        const auto* found = q::variables().find_in_any_scope(0, name);
        return found && !found->second.values.empty() ? static_cast<Word>(found->second.values.front()) : 0;
    }
    return q::text_code(std::span<const Word>(&word, 1));
}

/// The number a rule word holds as text, such as an angle.
float number_of_word(Word word) {
    return static_cast<float>(q::leading_number_of_text(q::label_text(word)));
}

/// Each name after "#" in `expression`: letters, digits and "_", at most 16, in upper case.
void mark_formula_variables(ReferenceState& state, std::string_view expression) {
    for (std::size_t at = expression.find('#'); at != std::string_view::npos; at = expression.find('#', at + 1)) {
        std::string name;
        for (std::size_t index = at + 1; index < expression.size() && name.size() < variable_name_in_formula; ++index) {
            const auto character = static_cast<unsigned char>(expression[index]);
            if (!std::isalnum(character) && character != '_') {
                break;
            }
            name.push_back(static_cast<char>(character));
        }
        if (!name.empty()) {
            name = q::upper_case(name);
            OND_REF_MARKVAR(state, name, static_cast<int>(name.size()));
        }
    }
}

/// The three expressions of a value list: runs of non-zero words from word 4, each ended by a 0 word.
void read_expressions(ReferenceState& state, ReferenceEntry& entry, std::span<const Word> value_list, bool has_y,
                      bool has_z) {
    std::size_t at = first_expression_word;
    for (int expression = 1; expression <= 3; ++expression) {
        const std::size_t begin = std::min(at, value_list.size());
        std::size_t end = begin;
        while (end < value_list.size() && end - begin < expression_words && value_list[end] != 0) {
            ++end;
        }
        at = end < value_list.size() && value_list[end] == 0 ? end + 1 : end;
        std::string text = q::unpack_text(value_list.subspan(begin, end - begin), expression_characters);
        text = text.substr(0, text.find('\0'));
        if (text.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        entry.expression_flags |= expression_bit::present(expression);
        const bool gives_value =
            (expression == 1 && !has_y) || (expression == 2 && !has_z) || (expression == 3 && !has_y);
        if (gives_value) {
            entry.expression_flags |= expression_bit::gives_value(expression);
        }
        auto& stored = entry.expressions[static_cast<std::size_t>(expression - 1)];
        stored.fill(' ');
        std::copy(text.begin(), text.end(), stored.begin());
        mark_formula_variables(state, text);
    }
}

void apply_rule_code(ReferenceEntry& entry, int rule_code) {
    int code = rule_code & rule_bit::used;
    if ((code & rule_bit::direction_from_angle) != 0) {
        entry.current.angle = number_of_word(entry.reference_numbers[1]);
        entry.reference_numbers[1] = 0;
    }
    if ((code & rule_bit::third_from_group) != 0 && entry.reference_numbers[2] != 0) {
        code = code - rule_bit::third_from_group + rule_bit::axis_variable(3);
    }
    for (int reference = 1; reference <= 3; ++reference) {
        const auto slot = static_cast<std::size_t>(reference - 1);
        if ((code & rule_bit::axis_variable(reference)) == 0 || entry.reference_numbers[slot] == 0) {
            continue;
        }
        const int packed = rule_code / rule_low_bits;
        entry.reference_sub[slot] = (packed >> (sub_number_bits * (reference - 1))) & sub_number_mask;
        entry.reference_numbers[slot] = reference_number_of(entry.reference_numbers[slot]);
    }
    entry.rule_code = code;
}

}  // namespace

void OND_REF_INI(ReferenceState& state) {
    state.entry_count = 0;
    state.variable_names.clear();
    state.variable_names_cut = false;
    state.offset_on = false;
    state.secant_factor = 1.0f;
    state.scale_factor = 1.0f;
    state.sequence_counter = -1;
    state.variable_set_key = {0, 0, 9000000, -1011};
}

int OND_REF_PUT(ReferenceState& state, int type, Word number, int sub_number, const float* y, const float* z,
                std::span<const Word> value_list, const int* rule_code, std::span<const float> values,
                const int* item_flags) {
    if (state.entry_count >= reference_table_size) {
        return -1;
    }
    ReferenceEntry entry;
    entry.number = number;
    q::pack_text(q::label_text(number), 4, std::span<Word>(&entry.name, 1));
    entry.type = type;
    entry.sub_number = sub_number;
    entry.item_flags = item_flags ? *item_flags : 0;
    for (std::size_t word = 0; word < 3 && word < value_list.size(); ++word) {
        entry.reference_numbers[word] = value_list[word];
    }
    if (rule_code) {
        apply_rule_code(entry, *rule_code);
    }
    read_expressions(state, entry, value_list, y != nullptr, z != nullptr);
    if (y) {
        entry.current.y = *y;
    }
    if (z) {
        entry.current.z = *z;
    }
    std::copy_n(values.begin(), std::min(values.size(), entry.current.values.size()), entry.current.values.begin());
    entry.base = entry.current;
    entry.variable_y.fill(entry.current.y);
    entry.variable_z.fill(entry.current.z);
    ++state.entry_count;
    state.entry(state.entry_count) = entry;
    return state.entry_count;
}

int OND_REF_GET(ReferenceState& state, int type, int number, int sub_number, float* y, float* z,
                std::span<float> values, int* item_flags) {
    const auto no_point = [&](int result) {
        if (y) {
            *y = 0;
        }
        if (z) {
            *z = 0;
        }
        return result;
    };
    int found = 0;
    if (type != 0 && state.sequence_counter >= 0) {
        ++state.sequence_counter;
        if (state.sequence_counter > state.entry_count) {
            return no_point(state.sequence_counter);
        }
        found = state.sequence_counter;
    } else {
        const int wanted = magnitude(number);
        for (int index = 1; index <= state.entry_count && found == 0; ++index) {
            const ReferenceEntry& entry = state.entry(index);
            const bool fits = type == 0 ? entry.type < first_nongeometric_type
                                        : entry.type == type && entry.status <= entry_status::pending;
            found = entry.number == wanted && entry.sub_number == sub_number && fits ? index : 0;
        }
        if (found == 0) {
            return no_point(0);
        }
        if (type > 0) {
            state.entry(found).status = entry_status::taken;
        }
    }
    const ReferenceEntry& entry = state.entry(found);
    std::copy_n(entry.current.values.begin(), std::min(values.size(), entry.current.values.size()), values.begin());
    if (item_flags) {
        *item_flags = entry.item_flags;
    }
    float point_y = entry.current.y * state.scale_factor;
    float point_z = entry.current.z;
    int result = found;
    if (state.offset_on) {
        // The shift moves points. A single value, a circle's radius or a plate's thickness, is a size: it stays.
        const bool point = entry.sub_number != single_value;
        point_y = (entry.base.y + (point ? state.offset_y : 0)) * state.scale_factor;
        point_z = entry.base.z + (point ? state.offset_z : 0);
    } else if (number < 0) {
        point_y = -point_y;
        point_z = -point_z;
        result = -found;
    }
    if (y) {
        *y = point_y;
    }
    if (z) {
        *z = point_z;
    }
    return result;
}

void SET_REFOFFSET(ReferenceState& state, std::span<const float, 2> offset) {
    state.offset_y = offset[0];
    state.offset_z = offset[1];
    // A shift with a coordinate that is no finite number, from a reference point of none or a move beyond the
    // largest float, would put every later item at no number or at infinity: it moves nothing.
    const bool finite = std::isfinite(offset[0]) && std::isfinite(offset[1]);
    state.offset_on = finite && std::hypot(offset[0], offset[1]) > offset_threshold;
}

void list_variable_name(ReferenceState& state, std::string_view name, std::size_t limit,
                        std::string_view location) {
    std::string padded(name.substr(0, std::min(name.size(), variable_name_characters)));
    padded.resize(variable_name_characters, ' ');
    const bool known =
        std::find(state.variable_names.begin(), state.variable_names.end(), padded) != state.variable_names.end();
    if (known) {
        return;
    }
    if (state.variable_names.size() < limit) {
        state.variable_names.push_back(padded);
    } else if (!state.variable_names_cut) {
        // Its values would not be written back with the section; told once, with the first name left out.
        state.variable_names_cut = true;
        const int values[] = {static_cast<int>(state.variable_names.size()), state.target_section};
        q::report_numbered_message(names_cut_message, location, values, q::trim_blanks(padded));
    }
}

void OND_REF_MARKVAR(ReferenceState& state, std::string_view name, int length) {
    const auto kept = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(name.size())));
    list_variable_name(state, name.substr(0, kept), variable_name_limit - 1, "OND_REF_MARKVAR");
}

}  // namespace qvx::h::sections
