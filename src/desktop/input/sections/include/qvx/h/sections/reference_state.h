#pragma once

// The state the cross-section reference routines share: the reference table of one section with what its
// loader keeps for the save, the factors of the last rule evaluation, the names of the variables the section
// uses, and the summaries of the two section saves. The library's exports use one process-wide instance;
// every routine takes the state it works on.

#include <array>
#include <string>
#include <vector>

#include "qvx/h/sections/section_layouts.h"

namespace qvx::h::sections {

inline constexpr int reference_table_size = 4096;
/// The published point names stop here; `OND_REF_MARKVAR` stops one name earlier.
inline constexpr std::size_t variable_name_limit = 1024;
inline constexpr std::size_t variable_name_characters = 16;

/// The single record that describes a parametric section (types 10 to 16), words kept at their positions.
struct ParametricRecord {
    std::array<Word, 67> words{};  ///< words 0 to 66: type, number, flag word, values from word 3
};

/// What the loader keeps of a section's header and properties for the save.
struct LoaderItems {
    Word kind_flags = 0;                    ///< word 2 of the type-4 record
    std::array<Word, 3> header_switches{};  ///< header gives a value in words 6, 4, 5: -1, else 0
    std::array<Word, 2> header_words{};
    float header_value = 0;  ///< word 1 of record (1, first header value) divided by 1000
    Word property_10 = 0;
    Word property_211 = 0;
    Word property_4 = 0;
    Word unit_value = 0;
    Word information_h = 0;
    std::array<std::array<Word, 18>, 2> texts{};  ///< length code, then 17 words of text
    RuleRecord rule_record;
};

/// Summary and geometry of one of the two section saves, kept between calls.
struct SaveRecords {
    TEMPLATE_INFO info;
    TEMPLATE_GEOM geometry;
};

struct ReferenceState {
    ReferenceState() : table(reference_table_size) {}

    int entry_count = 0;
    std::vector<ReferenceEntry> table;  ///< entries 1 to `entry_count` are `table[0]` on
    int sequence_counter = -1;          ///< -1 lookups by number; from 0 by table order, counting those taken
    int generation_mark = 0;
    bool offset_on = false;
    float offset_y = 0;
    float offset_z = 0;
    float secant_factor = 1;
    float scale_factor = 1;
    int target_section = 0;
    int start_section = 0;
    int end_section = 0;
    std::vector<std::string> variable_names;  ///< 16 characters each
    bool variable_names_cut = false;          ///< a name was left out since the last reset, and that was told
    std::array<Word, section_buffer_words> record{};
    int record_length = 0;  ///< of the record in `record`
    std::array<Word, section_buffer_words> saved_plate_half{};
    int saved_plate_length = 0;  ///< of the record in `saved_plate_half`
    Word section_kind = 0;
    LoaderItems loader;
    ParametricRecord parametric;
    std::array<int, 4> variable_set_key{0, 0, 9000000, -1011};
    int evaluation_level = 0;
    int variable_sub_key = 0;
    int trace_switch = 0;
    SaveRecords raw_save;
    SaveRecords reference_save;
    float segment_factor = 1;  ///< of the last corner fillet; outlives a save

    ReferenceEntry& entry(int index) { return table[static_cast<std::size_t>(index - 1)]; }
    const ReferenceEntry& entry(int index) const { return table[static_cast<std::size_t>(index - 1)]; }
    bool tracing() const { return (trace_switch & 1) != 0; }
};

/// The state the library's exports work on.
ReferenceState& module_state();

}  // namespace qvx::h::sections
