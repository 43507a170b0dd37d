// Line types, summary properties and structural-line data.

#include "qvx/geo/evaluation/line_properties.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/line_queries.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

namespace {

/// The descriptor entry that names a secondary axis, counted from 0.
constexpr std::size_t secondary_entry = 3;

LineSummary<double> summary_of(const Line& item) {
    LineSummary<double> summary;
    summary.start = GLN_SMIN(item);
    summary.end = GLN_SMAX(item);
    summary.start_point = GLN_XYZA(item);
    summary.end_point = GLN_XYZE(item);
    summary.length = GLN_AL(item);
    summary.z_reference = GLN_TNORM(item);
    if (!item.geo.empty()) {
        summary.segments = static_cast<int>(item.geo.size());
    }
    return summary;
}

/// Whether the descriptor names a secondary axis that its line does not have. The secondary axes are those
/// of the line's geometry, which a referring line shares.
bool lacks_secondary_axis(std::span<const int> descriptor) {
    if (descriptor.size() <= secondary_entry || descriptor[secondary_entry] <= 0) {
        return false;
    }
    const LineView line = view_line(descriptor);
    return GLN_SECONDARY_INDEX(*line.geometry, line.secondary) == 0;
}

LineSummary<float> narrowed(const LineSummary<double>& wide) {
    return {static_cast<float>(wide.start),
            static_cast<float>(wide.end),
            convert<float>(wide.start_point),
            convert<float>(wide.end_point),
            static_cast<float>(wide.length),
            convert<float>(wide.z_reference),
            wide.segments};
}

/// Structural-line records are read into this many words.
constexpr std::size_t structural_record_words = 256;

/// Where a form of the first record keeps the header values and the text (words from 0).
struct FirstRecordForm {
    std::array<int, 4> header_words;  ///< -1: the value is 0
    std::size_t text_word;
    int fourth_mask = -1;  ///< the bits of the fourth header value that count
};
constexpr int no_word = -1;
/// Of the fourth header value of the old form only this bit counts.
constexpr int old_form_flag = 32768;
constexpr FirstRecordForm new_form{{4, 5, 6, 7}, 25};
constexpr FirstRecordForm old_form{{1, 2, no_word, 5}, 22, old_form_flag};
constexpr FirstRecordForm short_key_form{{0, 1, 2, 3}, 6};
/// The length of a new-form first record, and the kinds it may begin with.
constexpr std::size_t new_form_words = 42;
constexpr q::Word head_kind = 0;
constexpr q::Word attributes_kind = 100;

/// The form of a line's first record, or none for a record that the line's kind does not allow.
std::optional<FirstRecordForm> form_of(int kind, const q::RecordView& record, std::size_t length) {
    const q::Word first = record.word(0);
    if (kind == line_kind::structural) {
        if ((first == head_kind || first == attributes_kind) && length == new_form_words) {
            return new_form;
        }
        return first == head_kind ? std::optional(old_form) : std::nullopt;
    }
    return first == head_kind ? std::optional(short_key_form) : std::nullopt;
}

void take_first_record(StructuralLineData& data, const FirstRecordForm& form, const q::RecordView& record) {
    for (std::size_t index = 0; index < data.header.size(); ++index) {
        const int word = form.header_words[index];
        data.header[index] = word == no_word ? 0 : record.word(static_cast<std::size_t>(word));
    }
    data.header[3] &= form.fourth_mask;
    for (std::size_t index = 0; index < data.text.size(); ++index) {
        data.text[index] = record.word(form.text_word + index);
    }
}

/// Kinds of the following records, and where they keep what is taken from them.
constexpr q::Word properties_kind = 101;
constexpr q::Word second_section_kind = 102;
constexpr std::size_t first_section_word = 1;
constexpr std::size_t axis_code_word = 11;
constexpr std::size_t axis_value_word = 22;
constexpr std::size_t axis_direction_word = 23;
constexpr std::size_t second_section_word = 3;

/// A stored real truncated to an integer; 0 for one that no integer holds.
int truncated(float value) {
    constexpr float limit = 2147483520.0f;  // the largest float below 2^31
    return std::isfinite(value) && std::fabs(value) <= limit ? static_cast<int>(value) : 0;
}

void take_following_record(StructuralLineData& data, const q::RecordView& record) {
    const q::Word kind = record.word(0);
    if (kind == properties_kind) {
        for (std::size_t index = 0; index < data.sections.size(); ++index) {
            data.sections[index] = record.word(first_section_word + index);
        }
        data.axis_code = truncated(record.real(axis_code_word));
        data.axis_value = record.real(axis_value_word);
        data.axis_direction = {record.real(axis_direction_word), record.real(axis_direction_word + 1),
                               record.real(axis_direction_word + 2)};
    } else if (kind == second_section_kind && data.sections[1] == 0) {
        data.sections[1] = record.word(second_section_word);
    }
}

/// Reads the structural-line records of `item` into `data`: false for a line without records, with a first
/// record of another form, or with a record that could not be read.
bool read_structural_records(const Line& item, bool with_axis_data, StructuralLineData& data) {
    const q::Key key{item.kind, item.nr};
    std::vector<q::Word> buffer(structural_record_words);
    const q::ReadResult first = q::CORE_QDB_READ_WORDS(item.slot, key, buffer, 0);
    bool known = q::delivered(first.status);
    if (known && (item.kind == line_kind::structural || item.kind == line_kind::axis)) {
        const q::RecordView record(std::span<const q::Word>(buffer.data(), first.delivered));
        const std::optional<FirstRecordForm> form = form_of(item.kind, record, first.length);
        known = form.has_value();
        if (form) {
            take_first_record(data, *form, record);
        }
    }
    if (known && with_axis_data && item.kind == line_kind::structural) {
        q::ReadResult next = q::CORE_QDB_READ_WORDS(item.slot, key, buffer, 1);
        for (; q::delivered(next.status); next = q::CORE_QDB_READ_WORDS(item.slot, key, buffer, 1)) {
            take_following_record(data, std::span<const q::Word>(buffer.data(), next.delivered));
        }
        // A record that cannot be read is not the end of the records: what follows it is unknown.
        known = !q::failed(next.status);
    }
    q::CORE_QDB_RELEASE_KEY(item.slot, key);
    return known;
}

}  // namespace

int QDB_GEO_GLN_TYPE1(std::span<const int> descriptor) {
    const LineHandle item = QDB_GEO_GET_GLN_ITEM(descriptor);
    return item ? item->type : -1;
}

int QDB_GEO_GLN_PROPERTIES8(std::span<const int> descriptor, LineSummary<double>& result) {
    const LineHandle item = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (!item) {
        return eval_code::failed;
    }
    result = summary_of(*item);
    return eval_code::done;
}

int QDB_GEO_GLN_PROPERTIES1(std::span<const int> descriptor, std::optional<LineSummary<float>>& result) {
    LineSummary<double> wide;
    if (const int code = QDB_GEO_GLN_PROPERTIES8(descriptor, wide); is_failure(code)) {
        return code;
    }
    if (!all_finite_floats(wide.start_point, wide.end_point, wide.z_reference) ||
        !all_finite(std::array{static_cast<float>(wide.start), static_cast<float>(wide.end),
                               static_cast<float>(wide.length)})) {
        return eval_code::failed;
    }
    result = narrowed(wide);
    return lacks_secondary_axis(descriptor) ? eval_code::failed : eval_code::done;
}

int QDB_GEO_SLN_PROPERTIES1(std::span<const int> descriptor, bool with_axis_data, StructuralLineData& result) {
    const LineHandle item = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (!item) {
        return eval_code::failed;
    }
    StructuralLineData data;
    if (!read_structural_records(*item, with_axis_data, data)) {
        return eval_code::failed;
    }
    result = data;
    return eval_code::done;
}

}  // namespace qvx::geo
