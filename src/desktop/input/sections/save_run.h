#pragma once

// What the files of the section save share: the state of one run and the writing and looking up of records.

#include <array>
#include <bit>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qvx/h/sections/polygon_fillets.h"
#include "qvx/h/sections/record_stream.h"
#include "qvx/h/sections/reference_state.h"
#include "qvx/h/sections/section_save.h"
#include "generated_vertices.h"

namespace qvx::h::sections::save {

constexpr int group_limit = 31;
constexpr std::size_t group_pairs = 32;
constexpr std::size_t material_limit = 31;
/// Circles, plates and welds smaller than this are not copied.
constexpr float zero_size = 1e-4f;
constexpr float far_away = 1e10f;

/// How a record leaves the handling by type.
enum class Fate { write, drop, common };

struct SaveRun {
    ReferenceState& state;
    int options;
    int target_section;
    int source_section;
    TEMPLATE_INFO& info;
    TEMPLATE_GEOM& geometry;
    ListStream& stream;
    std::vector<q::Record> output{};
    int length = 0;
    Word working_name = 0;
    Word lookup_type = 0;
    int level = 0;
    int flags = 0;
    int group = 0;  ///< the current group index h
    int largest_group = 0;
    int group_offset = 0;
    int last_assigned = 0;
    std::array<std::array<Word, 2>, group_pairs> groups{};
    std::vector<std::array<Word, 2>> materials{};
    bool materials_cut = false;  ///< a material was left out of the summary, and that was told
    bool groups_cut = false;     ///< a group shares the last group index, and that was told
    GeneratedVertices vertices{};
    std::string suffix{};
    bool suffix_used = false;
    bool inte_written = false;
    int last_lookup = 0;
    std::optional<PolygonFillets> fillets{};

    RecordBuffer& record() { return state.record; }
    Word& word(std::size_t index) { return state.record[index]; }
    float real(std::size_t index) const { return std::bit_cast<float>(state.record[index]); }
    /// Sets a word of the record; a value other than 0 past the record's end (a lookup into an older or damaged
    /// record) lengthens it to hold the value, which the write would cut otherwise. Words past the end read as 0.
    void set_real(std::size_t index, float value) {
        state.record[index] = std::bit_cast<Word>(value);
        if (state.record[index] != 0 && std::cmp_greater_equal(index, length)) {
            length = static_cast<int>(index) + 1;
        }
    }
    bool strip() const { return (options & save_option::keep_everything) == 0; }
    bool reference() const { return (options & save_option::reference_mode) != 0; }
    bool merge() const { return (options & save_option::merge) != 0; }
    Word& summary(std::size_t index) { return info.words[index]; }
    void count(std::size_t index) { ++info.words[index]; }
    void raise_level(int at_least) { level = std::max(level, at_least); }
    void set_low_level(int value) {
        if (level < 2) {
            level = value;
        }
    }
};

/// Tells, once a run, that the summary cannot hold every material or group of the section (message 10516 or
/// 10517 with the count kept and the target section).
void report_materials_cut(SaveRun& run, Word material);
void report_groups_cut(SaveRun& run);
/// Appends a record to the target section (and traces it with options bit 16).
void write(SaveRun& run, std::span<const Word> record);
/// The words of the current record past the state's buffer, written after it; none for a record that fits or that
/// its handling cut shorter (the header to 3 words, the kind record to 8).
std::span<Word> words_past_buffer(SaveRun& run);
/// Appends the record in the state's buffer with the run's length, and the words past the buffer.
void write_current(SaveRun& run);
/// Looks the record's item up in the reference table (kind: the sub-number) and returns its point into
/// words `y_word` and `z_word` (none for 0), its values into the words from `values_word`.
void look_up(SaveRun& run, int kind, std::size_t y_word, std::size_t z_word, std::size_t values_word = 0,
             std::size_t value_count = 0, Word* item_flags = nullptr);
void extend_range(SaveRun& run, float y, float z);
/// Adds a material to the material list with the current group's bit.
void ADD_MAT(SaveRun& run, Word material);
/// Message 10512 for an item of zero size, when options bit 15 asks for it.
void report_zero_size(SaveRun& run, std::string_view location);

/// The records of types from 99 on.
Fate item_record(SaveRun& run, Word type);
/// Handles the record in the state's buffer; writes what is kept.
void handle_record(SaveRun& run);

}  // namespace qvx::h::sections::save
