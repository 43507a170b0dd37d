// The records of an area numbered above 1,000,000 (kind 5): a main record first, then the Coons data,
// control points and knot runs. Older files store the last two in single precision; they are widened as
// they are read.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "area_reading.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/record_conversion.h"
#include "qvx/geo/storage/record_layouts.h"
#include "whole_records.h"

namespace qvx::geo {
namespace {

using records::LargeAreaPointRecord;
using records::word_of;
namespace record_type = records::large_area_record;

/// Records are read up to this length; no area record of this kind is longer.
constexpr std::size_t longest_record = records::area_nurbs_data::longest_words;

constexpr q::Word main_record = 0;
constexpr std::size_t main_record_words = sizeof(tagQDB_AREA) / sizeof(q::Word);

constexpr std::size_t type_word = word_of(offsetof(tagQDB_AREA, area_type));
constexpr std::size_t definition_word = word_of(offsetof(tagQDB_AREA, line));
constexpr std::size_t nurbs_count_word = word_of(offsetof(tagQDB_AREA, count_u));
constexpr std::size_t extension_word = word_of(offsetof(tagQDB_AREA, flags));
constexpr std::size_t system_word = word_of(offsetof(tagQDB_AREA, vector_1));
constexpr std::size_t parameter_word = word_of(offsetof(tagQDB_AREA, parameter_area));
constexpr std::size_t box_word = word_of(offsetof(tagQDB_AREA, x_min));

constexpr std::size_t point_code_word = word_of(offsetof(LargeAreaPointRecord, code));
constexpr std::size_t point_weight_word = word_of(offsetof(LargeAreaPointRecord, weight));
constexpr std::size_t point_value_word = word_of(offsetof(LargeAreaPointRecord, x));
constexpr std::size_t point_fifth_word = word_of(offsetof(LargeAreaPointRecord, fifth));
/// A knot run: its type, a word not read, then the knots as doubles.
constexpr std::size_t knot_value_word = 2;

/// A NURBS area has a fifth value to each control point when its last two parameters differ by more.
constexpr double fifth_value_spread = 1.0e-12;
/// A weight of less magnitude counts as none, and the point keeps weight 1.
constexpr double least_weight = 1.0e-6f;

constexpr int fifth_value = 4;

class Kind5Reader {
  public:
    explicit Kind5Reader(Area& area) : area_(area) {}

    GeoStatus read() {
        INIT_QDB_STATE(area_.slot);
        const q::Key key{area_.kind, area_.nr};
        WholeRecord record = read_whole_record(area_.slot, key, 0, longest_record);
        // A failure is kept in the state word also when it comes with the first record.
        const bool database_failed = ASSERT_QDB_STATE(area_.slot, record.status);
        if (database_failed || !record.delivered() || !take_main(record.words)) {
            return failed_read(area_);
        }
        for (;;) {
            record = read_whole_record(area_.slot, key, 1, longest_record);
            if (!record.delivered()) {
                break;
            }
            take_further(record.words);
        }
        if (ASSERT_QDB_STATE(area_.slot, record.status)) {
            return failed_read(area_);
        }
        return finished_read(area_);
    }

  private:
    bool take_main(const q::Record& words) {
        const q::RecordView record(words);
        // A main record cut short would leave its parameters, box or counts made up as zeros.
        if (record.word(0) != main_record || !record.holds(0, main_record_words)) {
            return false;
        }
        switch (take_large_area_head(area_, record)) {
            case HeadTaken::complete:
                return true;
            case HeadTaken::nurbs:
                return take_nurbs_header(record);
            case HeadTaken::unknown:
                break;
        }
        // Any other type is no geometry this reader knows.
        return false;
    }

    bool take_nurbs_header(const q::RecordView& record) {
        std::array<q::Word, 4> counts{};
        for (std::size_t index = 0; index < counts.size(); ++index) {
            counts[index] = record.word(nurbs_count_word + index);
            area_.definition[index] = counts[index];
        }
        area_.parameters = reals(record, parameter_word, area_parameters::nurbs);
        const int components = area_.parameters[8] - area_.parameters[7] > fifth_value_spread ? 5 : 4;
        nurbs_lists_ = make_nurbs_lists(area_, counts[0], counts[1], counts[2], counts[3], components);
        return nurbs_lists_;
    }

    void take_further(q::Record& words) {
        words = converted_record(converted_kind::area, words);
        const q::RecordView record(words);
        switch (record.word(0)) {
            case record_type::coons:
                take_coons(area_, record);
                break;
            case record_type::point:
                take_point(record);
                break;
            case record_type::u_knots:
                if (nurbs_lists_) {
                    take_knot_run(record, area_.u_knots, u_knots_stored_);
                }
                break;
            case record_type::v_knots:
                if (nurbs_lists_) {
                    take_knot_run(record, area_.v_knots, v_knots_stored_);
                }
                break;
            default:
                break;
        }
    }

    void take_point(const q::RecordView& record) {
        ControlNet& net = area_.control_points;
        if (!nurbs_lists_) {
            return;
        }
        const q::Word code = record.word(point_code_word);
        const q::Word i = record.word(point_code_word + 1);
        const q::Word j = record.word(point_code_word + 2);
        if (!record.holds(0, point_words(code))) {
            return;  // cut short: its values would be made up as zeros
        }
        if (code == area_point_code::knot) {
            take_knot(area_, i, j, record.real8(point_value_word));
            return;
        }
        if (!names_control_point(net, code, i, j)) {
            return;
        }
        double point_weight = 1;
        if (code == area_point_code::weighted) {
            const double stored = record.real8(point_weight_word);
            point_weight = std::fabs(stored) < least_weight ? 1.0 : stored;
        }
        for (int component = 0; component < 3; ++component) {
            net.at(component, i - 1, j - 1) =
                record.real8(point_value_word + 2 * static_cast<std::size_t>(component)) * point_weight;
        }
        net.at(weight_row, i - 1, j - 1) = point_weight;
        if (net.components > fifth_value) {
            net.at(fifth_value, i - 1, j - 1) = record.real8(point_fifth_word) * point_weight;
        }
    }

    /// The words a point record of `code` needs: up to the knot value, up to z, or up to the fifth value.
    std::size_t point_words(q::Word code) const {
        if (code == area_point_code::knot) {
            return point_value_word + 2;
        }
        return area_.control_points.components > fifth_value ? point_fifth_word + 2 : point_value_word + 6;
    }

    /// Appends the run's values to `knots` behind the `stored` ones, as far as the list goes.
    static void take_knot_run(const q::RecordView& record, std::vector<double>& knots, std::size_t& stored) {
        if (record.size() < knot_value_word + 2) {
            return;
        }
        const std::size_t values = (record.size() - knot_value_word) / 2;
        const std::size_t fitting = std::min(values, knots.size() - stored);
        for (std::size_t index = 0; index < fitting; ++index) {
            knots[stored + index] = record.real8(knot_value_word + 2 * index);
        }
        stored += fitting;
    }

    Area& area_;
    bool nurbs_lists_ = false;  ///< the main record made the knot and control point lists
    std::size_t u_knots_stored_ = 0;
    std::size_t v_knots_stored_ = 0;
};

}  // namespace

HeadTaken take_large_area_head(Area& area, const q::RecordView& record) {
    take_system(area, record, system_word);
    take_box(area, record, box_word);
    area.spare = 0;
    area.definition = {};
    area.extension = record.word(extension_word);
    area.type = static_cast<AreaType>(record.word(type_word));
    switch (area.type) {
        case AreaType::rotation:
        case AreaType::sweep:
            area.definition[0] = record.word(definition_word);
            area.definition[1] = record.word(definition_word + 1);
            [[fallthrough]];
        case AreaType::plane:
            area.parameters = reals(record, parameter_word, area_parameters::full);
            return HeadTaken::complete;
        case AreaType::coons_4:
        case AreaType::coons_5:
        case AreaType::coons_6:
            area.parameters = reals(record, parameter_word, area_parameters::nurbs);
            area.parameters.resize(area_parameters::coons, 0.0);
            return HeadTaken::complete;
        case AreaType::nurbs:
        case AreaType::nurbs_7:
        case AreaType::rational_nurbs:
            return HeadTaken::nurbs;
    }
    return HeadTaken::unknown;
}

GeoStatus read_area_05(Area& area) {
    return Kind5Reader(area).read();
}

}  // namespace qvx::geo
