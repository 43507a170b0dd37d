// Copying a cross-section as a cleaned template with its summary.

#include "qvx/h/sections/section_save.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "qvx/h/sections/polygon_fillets.h"
#include "qvx/h/sections/record_stream.h"
#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/reference_table.h"
#include "qvx/q/databases.h"
#include "qvx/q/printer.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/status.h"
#include "qvx/q/text.h"
#include "save_run.h"

namespace qvx::h::sections {
namespace {

using namespace save;

// Clears what a save fills in and keeps the rest: information words 100 to 132 and the first 32
// geometry values stay as the caller left them. The trace prints geometry values 19 to 21 after
// this call, so widening the fill would lose them.
void clear_summary(TEMPLATE_INFO& info, TEMPLATE_GEOM& geometry) {
    std::fill(info.words.begin(), info.words.begin() + 100, 0);
    std::fill(info.words.begin() + 133, info.words.begin() + 321, 0);
    info.words[info_word::value_record] = info_word::unset_value_record;
    auto& values = geometry.values;
    std::fill(values.begin() + 32, values.end(), 0.0f);
    // The ranges start inverted, the least at far_away and the greatest at its negative, the usual
    // start for a running minimum and maximum.
    values[geom_word::thinnest_plate] = far_away;
    values[geom_word::widest_plate] = 0;
    values[geom_word::least_y] = values[geom_word::least_z] = far_away;
    values[geom_word::greatest_y] = values[geom_word::greatest_z] = -far_away;
}

void trace_start(int options, int target_index, int target_section, int source_index, int source_section,
                 const TEMPLATE_GEOM& geometry) {
    q::LinePrinter& printer = q::line_printer();
    printer.text("OND_SAVE_TEMPLATE");
    printer.integer(source_index, 3);
    printer.integer(source_section, 5);
    printer.text(" to");
    printer.integer(target_index, 3);
    printer.integer(target_section, 5);
    printer.text(" with");
    // The remainder prints the low 16 bits of the options, so that 65536 + 5 prints as 5 and fits
    // the five columns.
    printer.integer(options % 65536, 5);
    for (std::size_t index = 19; index <= 21; ++index) {
        printer.real(geometry.values[index], 10.4);
    }
    printer.end();
}

/// The source section's records, or the status of a read that failed (3 no section, 4, 5 no database).
int read_source(int source_index, int source_section, std::vector<q::Record>& records) {
    const q::Database* source = q::databases().find(source_index);
    if (!source) {
        return q::to_int(q::Status::no_database);
    }
    try {
        records = source->records({section_key_high, source_section});
    } catch (const q::StorageError&) {
        return q::to_int(q::Status::storage_failed);
    }
    // A key without records counts as no section, so the caller stops before it writes anything.
    return q::to_int(records.empty() ? q::Status::no_key : q::Status::ok);
}

/// Writes the target key all or nothing; false when it could not be written.
bool store_target(const SaveRun& run, int target_index, int target_section) {
    q::Database* target = q::databases().find(target_index);
    if (!target) {
        return false;
    }
    const q::Key key{section_key_high, target_section};
    try {
        // When merging, the records already under the target key come first and the new ones
        // follow; otherwise the list starts empty and the new records take the place of the old.
        std::vector<q::Record> records = run.merge() ? target->records(key) : std::vector<q::Record>();
        records.insert(records.end(), run.output.begin(), run.output.end());
        // With nothing to store the key is removed, so that no key with an empty record list is
        // left behind.
        if (records.empty()) {
            target->erase(key);
        } else {
            target->replace(key, records);
        }
    } catch (const q::StorageError&) {
        return false;
    }
    return true;
}

/// Starts the pair after the last group with that group's second value; the summary holds no pair after the
/// last group index, which is told.
void close_last_group(SaveRun& run) {
    if (run.group == group_limit) {
        report_groups_cut(run);
        return;
    }
    ++run.group;
    // With group 2 holding {5, 9}, group 3 starts as {9, 0}: it begins where the one before ended
    // and has no end yet.
    run.groups[static_cast<std::size_t>(run.group)] = {run.groups[static_cast<std::size_t>(run.group - 1)][1], 0};
}

// Moves the lists gathered in the run into the summary words. It runs however the record loop
// ended, so the summary describes what was handled up to that point.
void finish_summary(SaveRun& run) {
    run.summary(info_word::material_count) = static_cast<Word>(run.materials.size());
    run.state.scale_factor = 1.0f;
    for (std::size_t index = 0; index < run.materials.size(); ++index) {
        run.summary(info_word::material_list + 2 * index) = run.materials[index][0];
        run.summary(info_word::material_list + 2 * index + 1) = run.materials[index][1];
    }
    run.summary(info_word::flags_and_level) = run.flags + run.level;
    // The group index stands one past the last full pair once the last group is closed, so index 3
    // gives a count of 2. A run that never left index 0 gives 0, not -1.
    run.summary(info_word::group_count) = std::max(run.group - 1, 0);
    if (run.group >= 1) {
        // The pairs 0 to h + 1, as far as the group table reaches.
        const std::size_t pairs = std::min(static_cast<std::size_t>(run.group) + 2, group_pairs);
        for (std::size_t index = 0; index < pairs; ++index) {
            run.summary(info_word::group_table + 2 * index) = run.groups[index][0];
            run.summary(info_word::group_table + 2 * index + 1) = run.groups[index][1];
        }
    }
}

}  // namespace

// Saves in four steps: reset the summary, read the source whole, pass its records through
// handle_record, then store the gathered output in one write. The outcome is left in the status
// word of the summary. A failed read returns before the store, so the target key keeps its
// records.
void OND_SAVE_TEMPLATE(ReferenceState& state, int options, int target_index, int target_section, int source_index,
                       int source_section, TEMPLATE_INFO& summary, TEMPLATE_GEOM& geometry) {
    clear_summary(summary, geometry);
    // A first plate half that an earlier save left at its section's end is no half of a plate of this section.
    forget_plate_half(state);
    if ((options & save_option::reference_mode) != 0) {
        SET_REFSEQUENCE(state, 0);
        // The secant of the cut angle stretches the saved y values: a cut at 30 degrees gives 1 /
        // cos 30 = 1.1547. Both ways out of this function set the factor back to 1, since the
        // state outlives the call.
        state.scale_factor = state.secant_factor;
    } else {
        OND_REF_INI(state);
    }
    if ((options & save_option::trace_records) != 0) {
        trace_start(options, target_index, target_section, source_index, source_section, geometry);
    }
    std::vector<q::Record> source;
    const int read = read_source(source_index, source_section, source);
    if (read > 1) {
        summary.words[info_word::status] = read;
        state.scale_factor = 1.0f;
        return;
    }
    ListStream stream(source);
    SaveRun run{state, options, target_section, source_section, summary, geometry, stream};
    run.suffix = " (" + std::to_string(source_section) + ")";
    // Seven characters hold a section of up to four digits with both brackets, as in " (1234)";
    // section 12345 becomes " (12345" without the closing one.
    run.suffix = run.suffix.substr(0, 7);
    if ((options & save_option::fillets) != 0) {
        run.fillets.emplace(state, geometry.values[geom_word::maximum_segment],
                            geometry.values[geom_word::chord_tolerance], target_section,
                            [&run](std::span<const Word> record) { write(run, record); });
    }
    bool first = true;
    while (true) {
        int status = stream.next(state.record, run.length);
        state.record_length = run.length;
        // A record of type 0 ends the section just as the end of the key does, except as the first
        // record, where it is handled like any other.
        if (!first && status <= 1 && state.record[section_word::type] == 0) {
            status = std::max(status, q::to_int(q::Status::end_of_key));
        }
        first = false;
        summary.words[info_word::status] = status;
        if (status > 1) {
            break;
        }
        handle_record(run);
    }
    // A normal end is turned into copied or mirrored, by the sign of the last lookup. Any other
    // status that stopped the loop is kept for the caller.
    if (summary.words[info_word::status] == q::to_int(q::Status::end_of_key)) {
        if (run.groups[static_cast<std::size_t>(run.group)][1] > 0) {
            close_last_group(run);
        }
        summary.words[info_word::status] = run.last_lookup < 0 ? save_result::mirrored : save_result::copied;
    }
    finish_summary(run);
    if (!store_target(run, target_index, target_section)) {
        summary.words[info_word::status] = save_result::write_failed;
        return;
    }
    if (run.reference() && summary.words[info_word::status] <= save_result::mirrored) {
        // The variables go in after the records are stored, because storing replaces the whole key
        // and would take variables written earlier with it.
        OND_REF_SAVE_VAR(state, target_index, target_section);
    }
}

// Copies with no option set into the work database and keeps the summary in the state's own
// raw_save, apart from the one that OND_REF_SAVE fills.
void OND_REF_SAVE_RAW(ReferenceState& state, int source_index, int source_section, int target_section, int& result) {
    OND_SAVE_TEMPLATE(state, 0, q::Databases::work_index, target_section, source_index, source_section,
                      state.raw_save.info, state.raw_save.geometry);
    result = state.raw_save.info.words[info_word::status];
}

// Here the target section comes before the source section, the reverse of OND_REF_SAVE_RAW. Both
// are plain integers, so a swapped call still compiles.
void OND_REF_SAVE(ReferenceState& state, int source_index, int target_section, int source_section, int& result) {
    constexpr int options = save_option::reference_mode | save_option::group_variables;
    OND_SAVE_TEMPLATE(state, options, q::Databases::work_index, target_section, source_index, source_section,
                      state.reference_save.info, state.reference_save.geometry);
    result = state.reference_save.info.words[info_word::status];
}

}  // namespace qvx::h::sections
