// Writing, tracing and looking up the records of a section save.

#include "save_run.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/q/printer.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/text.h"

namespace qvx::h::sections::save {
namespace {

// Prints the first three words as integers and up to eleven further words as real numbers. With a
// working name set, the name is printed in place of word 3, and the reals start at word 4.
void trace_record(SaveRun& run, std::span<const Word> record) {
    q::LinePrinter& printer = q::line_printer();
    for (std::size_t index = 0; index < 3 && index < record.size(); ++index) {
        printer.integer(record[index], 10);
    }
    std::size_t first_real = 3;
    if (run.working_name != 0) {
        printer.text(" ");
        printer.text(q::label_text(run.working_name), 4);
        first_real = 4;
    }
    for (std::size_t index = first_real; index < record.size() && index < first_real + 11; ++index) {
        printer.real(std::bit_cast<float>(record[index]), 10.4);
    }
    printer.end();
}

}  // namespace

void write(SaveRun& run, std::span<const Word> record) {
    // The words are copied, so the state's buffer can be changed or refilled afterwards without
    // touching the output.
    run.output.emplace_back(record.begin(), record.end());
    if ((run.options & save_option::trace_records) != 0) {
        trace_record(run, record);
    }
}

std::span<Word> words_past_buffer(SaveRun& run) {
    // A length that reaches the buffer size is the sign that more words may follow in the stream.
    // The span refers to the stream's own words, so changes made through it, as for a text suffix,
    // are written out too.
    if (std::cmp_less(run.length, section_record_words)) {
        return {};
    }
    return run.stream.beyond_buffer();
}

void write_current(SaveRun& run) {
    // The length must lie between 0 and the buffer size, as `first` does no checking; words beyond
    // the buffer are not part of it.
    const std::span<const Word> kept = std::span<const Word>(run.record()).first(static_cast<std::size_t>(run.length));
    const std::span<const Word> beyond = words_past_buffer(run);
    if (beyond.empty()) {
        write(run, kept);
        return;
    }
    q::Record whole(kept.begin(), kept.end());
    whole.insert(whole.end(), beyond.begin(), beyond.end());
    write(run, whole);
}

void look_up(SaveRun& run, int kind, std::size_t y_word, std::size_t z_word, std::size_t values_word,
             std::size_t value_count, Word* item_flags) {
    float y = 0;
    float z = 0;
    std::array<float, 12> values{};
    // At most 12 values can be asked for, the size of the local array. Results go through
    // `set_real`, so a value other than 0 beyond the record's end lengthens the record.
    run.last_lookup = OND_REF_GET(run.state, run.lookup_type, run.working_name, kind, &y, &z,
                                  std::span<float>(values).first(value_count), item_flags);
    if (y_word != 0) {
        run.set_real(y_word, y);
    }
    if (z_word != 0) {
        run.set_real(z_word, z);
    }
    for (std::size_t index = 0; index < value_count; ++index) {
        run.set_real(values_word + index, values[index]);
    }
}

void extend_range(SaveRun& run, float y, float z) {
    // A coordinate that is no finite number stands nowhere: the other one still counts.
    auto& values = run.geometry.values;
    if (std::isfinite(y)) {
        values[geom_word::least_y] = std::min(values[geom_word::least_y], y);
        values[geom_word::greatest_y] = std::max(values[geom_word::greatest_y], y);
    }
    if (std::isfinite(z)) {
        values[geom_word::least_z] = std::min(values[geom_word::least_z], z);
        values[geom_word::greatest_z] = std::max(values[geom_word::greatest_z], z);
    }
}

// Keeps materials in the order they first appear, each with a bit mask of the groups using it: one
// used in groups 1 and 3 holds 2 + 8 = 10. Material 0 stands for none.
void ADD_MAT(SaveRun& run, Word material) {
    if (material == 0) {
        return;
    }
    auto found = std::find_if(run.materials.begin(), run.materials.end(),
                              [material](const auto& pair) { return pair[0] == material; });
    if (found == run.materials.end()) {
        // A full list refuses only new materials; those already listed still receive their group
        // bits.
        if (run.materials.size() >= material_limit) {
            report_materials_cut(run, material);
            return;
        }
        run.materials.push_back({material, 0});
        // The iterator is set anew because `push_back` may move the list's storage.
        found = run.materials.end() - 1;
    }
    (*found)[1] |= 1 << run.group;
}

void report_materials_cut(SaveRun& run, Word material) {
    if (!run.materials_cut) {
        run.materials_cut = true;
        const int values[] = {static_cast<int>(run.materials.size()), run.target_section};
        q::report_numbered_message(10516, "OND_SAVE_TEMPLATE:ADD_MAT", values, std::to_string(material));
    }
}

void report_groups_cut(SaveRun& run) {
    if (!run.groups_cut) {
        run.groups_cut = true;
        // The count reported is 32, because index 0 is in use besides 1 to 31.
        const int values[] = {group_limit + 1, run.target_section};
        q::report_numbered_message(10517, "OND_SAVE_TEMPLATE", values);
    }
}

void report_zero_size(SaveRun& run, std::string_view location) {
    // Only the message depends on the option; the callers drop the item with or without it.
    if ((run.options & save_option::report_zero_size) != 0) {
        const int values[] = {run.word(section_word::type), run.target_section};
        q::report_numbered_message(10512, location, values, q::word_text(run.word(section_word::name)));
    }
}

}  // namespace qvx::h::sections::save
