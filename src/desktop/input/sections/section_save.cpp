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

namespace qvx::h::sections {
namespace {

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
    int polygon = -1;
    Word vertex_mask = 0;
    Word previous_vertex_flags = 0;
    std::string suffix{};
    bool suffix_used = false;
    bool inte_written = false;
    int last_lookup = 0;
    std::optional<PolygonFillets> fillets{};

    RecordBuffer& record() { return state.record; }
    Word& word(std::size_t index) { return state.record[index]; }
    float real(std::size_t index) const { return std::bit_cast<float>(state.record[index]); }
    void set_real(std::size_t index, float value) { state.record[index] = std::bit_cast<Word>(value); }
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

void write(SaveRun& run, std::span<const Word> record) {
    run.output.emplace_back(record.begin(), record.end());
    if ((run.options & save_option::trace_records) != 0) {
        trace_record(run, record);
    }
}

void write_current(SaveRun& run) {
    write(run, std::span<const Word>(run.record()).first(static_cast<std::size_t>(run.length)));
}

/// Looks the record's item up in the reference table (kind: the sub-number) and returns its point into
/// words `y_word` and `z_word` (none for 0), its values into the words from `values_word`.
void look_up(SaveRun& run, int kind, std::size_t y_word, std::size_t z_word, std::size_t values_word = 0,
             std::size_t value_count = 0, Word* item_flags = nullptr) {
    float y = 0;
    float z = 0;
    std::array<float, 12> values{};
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
    auto& values = run.geometry.values;
    values[geom_word::least_y] = std::min(values[geom_word::least_y], y);
    values[geom_word::greatest_y] = std::max(values[geom_word::greatest_y], y);
    values[geom_word::least_z] = std::min(values[geom_word::least_z], z);
    values[geom_word::greatest_z] = std::max(values[geom_word::greatest_z], z);
}

void ADD_MAT(SaveRun& run, Word material) {
    if (material == 0) {
        return;
    }
    auto found = std::find_if(run.materials.begin(), run.materials.end(),
                              [material](const auto& pair) { return pair[0] == material; });
    if (found == run.materials.end()) {
        if (run.materials.size() >= material_limit) {
            return;
        }
        run.materials.push_back({material, 0});
        found = run.materials.end() - 1;
    }
    (*found)[1] |= 1 << run.group;
}

void report_zero_size(SaveRun& run, std::string_view location) {
    if ((run.options & save_option::report_zero_size) != 0) {
        const int values[] = {run.word(section_word::type), run.target_section};
        q::report_numbered_message(10512, location, values, q::word_text(run.word(section_word::name)));
    }
}

/// The value the group variable "#CSI_SELECT" + `suffix` holds, trying "#CSI_NEW" for the first group.
std::optional<double> group_variable(SaveRun& run) {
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
    OND_REF_MARKVAR(run.state, name, static_cast<int>(name.size()));
    return element.value;
}

Fate group_start(SaveRun& run) {
    const Word number = run.word(section_word::number);
    if (number == 0) {
        return Fate::drop;
    }
    if (number > run.largest_group) {
        run.largest_group = number;
        run.group = std::min(run.group + 1, group_limit);
        if ((run.options & save_option::group_variables) != 0) {
            if (const auto value = group_variable(run)) {
                run.group_offset =
                    wrapped_sum(std::max(truncated(static_cast<float>(*value)), run.last_assigned), -number);
            }
        }
    }
    run.word(section_word::number) = wrapped_sum(number, run.group_offset);
    run.last_assigned = run.word(section_word::number);
    if (run.word(section_word::type) == 18 && run.word(2) > 0) {
        run.word(2) = wrapped_sum(run.word(2), run.group_offset);
    }
    auto& pair = run.groups[static_cast<std::size_t>(run.group)];
    pair[0] = std::max(pair[0], run.word(1));
    pair[1] = std::max(pair[1], run.word(2));
    return Fate::common;
}

void text_suffix(SaveRun& run) {
    const Word property[] = {90, 6, run.source_section};
    write(run, property);
    const std::size_t data_words = static_cast<std::size_t>(std::max(run.length - 3, 0));
    const std::span<Word> text_words = std::span<Word>(run.record()).subspan(3, data_words);
    std::string text = q::unpack_text(text_words, 128);
    text = std::string(q::trim_blanks(text)) + run.suffix;
    q::pack_text(text, data_words * q::characters_per_word, text_words);
    run.suffix_used = true;
}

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
    if (number >= 91 && number <= 99) {
        number += 110;
    }
    const Word value = run.word(2);
    if (number >= 1 && number <= 3) {
        if (run.length <= 3) {
            run.summary(static_cast<std::size_t>(number)) = value;
        }
    } else if (number == 13) {
        run.summary(info_word::property_13) = value;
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
        if (number > 232 || run.summary(slot) == info_word::preset_property) {
            run.summary(slot) = value;
            run.geometry.values[static_cast<std::size_t>(number - 201)] = run.real(3);
        }
    }
    return Fate::common;
}

void parametric_profile(SaveRun& run) {
    const float old_y = run.real(17);
    const float old_z = run.real(18);
    run.working_name = q::text_code(std::span<const Word>(&run.word(25), 1));
    std::array<float, 12> values{};
    float y = 0;
    float z = 0;
    run.last_lookup = OND_REF_GET(run.state, run.lookup_type, run.working_name, 0, &y, &z, values);
    run.set_real(17, y);
    run.set_real(18, z);
    run.set_real(7, values[3]);
    constexpr std::pair<std::size_t, std::size_t> compared[] = {{5, 11}, {6, 12},  {7, 13},  {8, 14},
                                                                {9, 15}, {10, 16}, {11, 33}, {12, 50}};
    for (const auto& [value, word] : compared) {
        if (std::abs(values[value - 1] - run.real(word)) >= zero_size) {
            run.set_real(word, values[value - 1]);
            run.word(2) |= 512;
        }
    }
    if (((run.word(2) - 15) & 63) <= 1) {
        for (std::size_t index = 0; index < 3; ++index) {
            run.set_real(4 + index, values[index]);
        }
        run.word(2) &= ~512;
    }
    const float shift[] = {y - old_y, z - old_z};
    SET_REFOFFSET(run.state, shift);
}

Fate polygon_vertex(SaveRun& run) {
    if (run.word(1) < 0 && run.strip()) {
        return Fate::drop;
    }
    const Word flags = run.word(2);
    const int polygon = flags / 256;
    if (polygon != run.polygon) {
        run.polygon = polygon;
        run.count(info_word::polygons);
        if ((flags & 65) == 1) {
            run.count(info_word::open_polygons);
        }
        run.vertex_mask = (flags & 64) == 0 ? 64 : 0;
        if (polygon > 99 && (flags & 65) == 65) {
            run.vertex_mask = 65;
        }
        if (run.fillets) {
            run.fillets->start_polygon({run.real(4), run.real(5)});
        }
    }
    const bool marked = (flags & run.vertex_mask) != 0;
    if (run.strip() && marked && ((run.previous_vertex_flags & (32 | 64)) != 0 || run.word(6) == 0)) {
        return Fate::drop;
    }
    run.previous_vertex_flags = flags;
    if ((flags & 64) != 0) {
        run.working_name = 0;
    }
    if (run.state.generation_mark == 1) {
        run.lookup_type = std::min(polygon, 99);
    }
    if (run.reference()) {
        look_up(run, 0, 4, 5);
        look_up(run, -1, 6, 0, 0, 0, &run.word(2));
        run.word(2) = polygon * 256 + (run.word(2) & 255);
    }
    ADD_MAT(run, run.word(1));
    run.set_low_level(4);
    extend_range(run, run.real(4), run.real(5));
    if ((run.word(2) & 30) != 0) {
        run.flags |= 512;
    }
    if (run.fillets) {
        const VertexAction action = run.fillets->vertex_step(run.record(), run.length, marked, run.vertex_mask);
        if (action != VertexAction::write) {
            return Fate::drop;
        }
    }
    return Fate::write;
}

Fate point_record(SaveRun& run) {
    if (run.strip()) {
        if (OND_REF_STRIP_100(std::span<Word>(run.record())) != 0) {
            return Fate::drop;
        }
        run.working_name = q::text_code(std::span<const Word>(&run.word(3), 1));
    }
    const Word flags = run.word(2);
    if ((flags & 128) != 0) {
        if ((flags & 64) != 0) {
            run.raise_level(4);
            if (run.strip()) {
                return Fate::drop;
            }
        } else {
            run.raise_level(6);
            run.count(info_word::marked_points);
        }
    } else if (run.word(1) > 0) {
        run.count(info_word::points);
    }
    ADD_MAT(run, run.word(1));
    if (run.reference()) {
        look_up(run, 0, 4, 5);
        look_up(run, -1, 6, 0);
    }
    extend_range(run, run.real(4), run.real(5));
    return Fate::write;
}

Fate circle_record(SaveRun& run) {
    if (run.word(2) < 0 && run.strip()) {
        return Fate::drop;
    }
    run.count(info_word::circles);
    ADD_MAT(run, run.word(1));
    run.set_low_level(4);
    if (run.reference()) {
        look_up(run, 0, 4, 5);
        look_up(run, -1, 6, 0);
    }
    const float radius = std::abs(run.real(6));
    if (radius < zero_size) {
        report_zero_size(run, "OND_SAVE_TEMPLATE:CIRC");
        return Fate::drop;
    }
    extend_range(run, run.real(4) - radius, run.real(5) - radius);
    extend_range(run, run.real(4) + radius, run.real(5) + radius);
    return Fate::write;
}

float span_length(const SaveRun& run) {
    return std::hypot(run.real(6) - run.real(4), run.real(7) - run.real(5));
}

Fate plate_record(SaveRun& run) {
    if (run.strip()) {
        if (OND_REF_STRIP_103(run.state, run.record()) != 0) {
            return Fate::drop;
        }
        run.word(2) &= ~(7 << 10);
    }
    run.count(info_word::plates);
    if ((run.word(2) & 32) != 0) {
        run.flags |= 512;
    }
    ADD_MAT(run, run.word(1));
    run.set_low_level(3);
    if (run.reference()) {
        look_up(run, 1, 4, 5);
        look_up(run, 2, 6, 7);
        look_up(run, -1, 8, 0);
    }
    if (span_length(run) < zero_size) {
        report_zero_size(run, "OND_SAVE_TEMPLATE:PLATE");
        return Fate::drop;
    }
    auto& values = run.geometry.values;
    values[geom_word::thinnest_plate] = std::min(values[geom_word::thinnest_plate], std::abs(run.real(8)));
    values[geom_word::widest_plate] = std::max(values[geom_word::widest_plate], std::abs(run.real(9)));
    extend_range(run, run.real(4), run.real(5));
    extend_range(run, run.real(6), run.real(7));
    return Fate::write;
}

Fate weld_record(SaveRun& run) {
    run.count(info_word::welds);
    ADD_MAT(run, run.word(1));
    if (run.reference()) {
        look_up(run, 1, 4, 5);
        look_up(run, 2, 6, 7);
        look_up(run, -1, 8, 0);
    }
    if (span_length(run) < zero_size) {
        report_zero_size(run, "OND_SAVE_TEMPLATE:WELD");
        return Fate::drop;
    }
    return Fate::write;
}

Fate effective_width_record(SaveRun& run) {
    if (run.strip() && (run.word(2) & 64) != 0) {
        return Fate::drop;
    }
    run.flags |= 512;
    if (run.length <= 8) {
        if (run.length > 7) {
            run.word(8) = run.word(7);
        } else {
            run.word(7) = run.word(8) = 0;
        }
        run.length = 9;
        q::pack_text("NEFF", 4, std::span<Word>(&run.word(3), 1));
        run.working_name = q::text_code(std::span<const Word>(&run.word(3), 1));
    }
    if (run.reference()) {
        look_up(run, 1, 4, 5);
        look_up(run, 2, 6, 7);
    }
    return Fate::write;
}

Fate line_record(SaveRun& run) {
    run.count(info_word::lines);
    if (!run.reference()) {
        return Fate::write;
    }
    if ((run.word(2) & (1 << 17)) == 0) {
        look_up(run, 1, 4, 5, 20, 4);
        look_up(run, 2, 6, 7);
        return Fate::write;
    }
    const bool crosses = std::abs(run.real(4)) < not_given && std::abs(run.real(7) - run.real(5)) >= zero_size;
    if (crosses && !(std::abs(run.real(5)) >= not_given || std::abs(run.real(6) - run.real(4)) < zero_size)) {
        look_up(run, 1, 4, 5, 20, 4);
        look_up(run, 2, 6, 7);
    } else if (crosses) {
        look_up(run, 1, 4, 0, 20, 4);
        look_up(run, 2, 0, 0);
        run.word(6) = run.word(4);
    } else {
        look_up(run, 1, 0, 5, 20, 4);
        look_up(run, 2, 0, 0);
        run.word(7) = run.word(5);
    }
    return Fate::write;
}

/// Types from 99 on.
Fate item_record(SaveRun& run, Word type) {
    switch (type) {
        case 99:
            SET_REFOFFSET(run.state, std::array<float, 2>{});
            if (run.word(1) >= 100 && run.word(1) <= 198) {
                run.flags |= 2048;
                if (run.length > 6) {
                    run.flags |= 4096;
                }
                if ((run.word(2) & (64 | 128 | 256 | 512)) != 0) {
                    run.flags |= 8192;
                }
            }
            return Fate::write;
        case 100:
            return point_record(run);
        case 101:
            return polygon_vertex(run);
        case 102:
            return circle_record(run);
        case 103:
            return plate_record(run);
        case 104:
            return weld_record(run);
        case 190:
            return effective_width_record(run);
        case 200:
            run.count(info_word::items_200);
            if (run.reference()) {
                look_up(run, 0, 4, 5, 6, 4);
            }
            return Fate::write;
        case 201:
        case 211:
            run.count(info_word::items_201);
            if (run.reference()) {
                look_up(run, 1, 4, 5, 8, 2);
                look_up(run, 2, 6, 7);
            }
            return Fate::write;
        case 202:
        case 212:
            run.count(info_word::items_202);
            if (run.reference()) {
                look_up(run, 0, 4, 5, 8, 2);
                look_up(run, -1, 6, 0);
            }
            return Fate::write;
        case 203:
            run.count(info_word::items_203);
            if (run.reference()) {
                look_up(run, 1, 4, 5);
                look_up(run, 2, 6, 7);
            }
            return Fate::write;
        case 301:
            return line_record(run);
        default:
            break;
    }
    const bool auxiliary = (type >= 110 && type <= 119) || type == 191 || (type >= 300 && type <= 399);
    if (type >= 100000 || (auxiliary && run.strip())) {
        return Fate::drop;
    }
    return Fate::write;
}

/// Types below 99. `Fate::common` means: as every such record, dropped when merging, else written.
Fate header_record(SaveRun& run, Word type) {
    switch (type) {
        case -1:
        case 0:
            run.summary(1) = run.word(1);
            run.summary(2) = run.word(2);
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
            run.summary(3) = run.word(2) + ((run.word(2) & 127) == 6 ? 128 : 0);
            if (run.options > 0) {
                return Fate::drop;
            }
            run.length = std::min(run.length, 8);
            return Fate::common;
        case 6:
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
            run.working_name = first >= ' ' && first <= 'Z' ? run.word(3) : 0;
            return Fate::write;
        }
        case 10:
        case 11:
        case 12:
            run.raise_level(2);
            for (std::size_t index = 0; index < 3; ++index) {
                run.summary(info_word::parametric + index) = run.word(index);
            }
            if (type == 12) {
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
            if (run.summary(info_word::three_points) > 2 && run.word(1) == 0) {
                return Fate::drop;
            }
            run.working_name = wrapped_sum(run.group * 1000 + 1000, run.word(2));
            if (run.reference()) {
                look_up(run, -1, 0, 0, 3, 3);
            }
            return Fate::common;
        case 81:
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

/// Handles the record in the state's buffer; writes what is kept.
void handle_record(SaveRun& run) {
    const Word type = run.word(section_word::type);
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
        run.working_name = q::text_code(std::span<const Word>(&run.word(3), 1));
    }
    if (item_record(run, type) == Fate::drop) {
        return;
    }
    if (run.strip() && type >= 210 && type <= 220) {
        write_current(run);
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

void clear_summary(TEMPLATE_INFO& info, TEMPLATE_GEOM& geometry) {
    std::fill(info.words.begin(), info.words.begin() + 100, 0);
    std::fill(info.words.begin() + 133, info.words.begin() + 321, 0);
    info.words[info_word::value_record] = info_word::unset_value_record;
    auto& values = geometry.values;
    std::fill(values.begin() + 32, values.end(), 0.0f);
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
        std::vector<q::Record> records = run.merge() ? target->records(key) : std::vector<q::Record>();
        records.insert(records.end(), run.output.begin(), run.output.end());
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

void finish_summary(SaveRun& run) {
    run.summary(info_word::material_count) = static_cast<Word>(run.materials.size());
    run.state.scale_factor = 1.0f;
    for (std::size_t index = 0; index < run.materials.size(); ++index) {
        run.summary(info_word::material_list + 2 * index) = run.materials[index][0];
        run.summary(info_word::material_list + 2 * index + 1) = run.materials[index][1];
    }
    run.summary(info_word::flags_and_level) = run.flags + run.level;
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

void OND_SAVE_TEMPLATE(ReferenceState& state, int options, int target_index, int target_section, int source_index,
                       int source_section, TEMPLATE_INFO& summary, TEMPLATE_GEOM& geometry) {
    clear_summary(summary, geometry);
    if ((options & save_option::reference_mode) != 0) {
        SET_REFSEQUENCE(state, 0);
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
    run.suffix = run.suffix.substr(0, 7);
    if ((options & save_option::fillets) != 0) {
        run.fillets.emplace(state, geometry.values[geom_word::maximum_segment],
                            geometry.values[geom_word::chord_tolerance],
                            [&run](std::span<const Word> record) { write(run, record); });
    }
    bool first = true;
    while (true) {
        int status = stream.next(state.record, run.length);
        state.record_length = run.length;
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
    if (summary.words[info_word::status] == q::to_int(q::Status::end_of_key)) {
        if (run.groups[static_cast<std::size_t>(run.group)][1] > 0 && run.group < group_limit) {
            ++run.group;
            run.groups[static_cast<std::size_t>(run.group)] = {run.groups[static_cast<std::size_t>(run.group - 1)][1],
                                                               0};
        }
        summary.words[info_word::status] = run.last_lookup < 0 ? save_result::mirrored : save_result::copied;
    }
    finish_summary(run);
    if (!store_target(run, target_index, target_section)) {
        summary.words[info_word::status] = save_result::write_failed;
        return;
    }
    if (run.reference() && summary.words[info_word::status] <= save_result::mirrored) {
        OND_REF_SAVE_VAR(state, target_index, target_section);
    }
}

void OND_REF_SAVE_RAW(ReferenceState& state, int source_index, int source_section, int target_section, int& result) {
    OND_SAVE_TEMPLATE(state, 0, q::Databases::work_index, target_section, source_index, source_section,
                      state.raw_save.info, state.raw_save.geometry);
    result = state.raw_save.info.words[info_word::status];
}

void OND_REF_SAVE(ReferenceState& state, int source_index, int target_section, int source_section, int& result) {
    constexpr int options = save_option::reference_mode | save_option::group_variables;
    OND_SAVE_TEMPLATE(state, options, q::Databases::work_index, target_section, source_index, source_section,
                      state.reference_save.info, state.reference_save.geometry);
    result = state.reference_save.info.words[info_word::status];
}

}  // namespace qvx::h::sections
