// The records of a structural area (kind 32): a main record or a reference to a base area, control points
// and knots of a NURBS surface, the Coons data and a list of integers, each record starting with its
// identifier. The head record of the area builders (identifier 0) serves as the main record too.

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "area_reading.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/record_layouts.h"
#include "whole_records.h"

namespace qvx::geo {
namespace {

using records::AreaMainRecord;
using records::AreaPointRecord;
using records::word_of;
namespace nurbs_data = records::area_nurbs_data;

/// Record identifiers (word 0); a negative identifier refers to the base area of that number.
constexpr q::Word main_record = 10;
/// The head record of the area builders, in the layout of the kind-5 main record.
constexpr q::Word builders_head = 0;
constexpr std::size_t builders_head_words = sizeof(tagQDB_AREA) / sizeof(q::Word);
constexpr q::Word point_record = 11;
constexpr q::Word coons_record = 12;
constexpr q::Word list_record = 998;

constexpr std::size_t shortest_main_record = 40;
constexpr std::size_t shortest_point_record = 10;
constexpr std::size_t shortest_coons_record = 70;
/// A reference record longer than this gives the parameter ranges of its own.
constexpr std::size_t plain_reference_length = 5;

constexpr std::size_t code_word = word_of(offsetof(AreaMainRecord, code));
constexpr std::size_t count_word = word_of(offsetof(AreaMainRecord, counts));
constexpr std::size_t system_word = word_of(offsetof(AreaMainRecord, axes));
constexpr std::size_t parameter_word = word_of(offsetof(AreaMainRecord, parameters));
constexpr std::size_t box_word = word_of(offsetof(AreaMainRecord, box));

constexpr std::size_t point_code_word = word_of(offsetof(AreaPointRecord, code));
constexpr std::size_t point_weight_word = word_of(offsetof(AreaPointRecord, weight));
constexpr std::size_t point_value_word = word_of(offsetof(AreaPointRecord, x));

constexpr int inline_point_components = static_cast<int>(nurbs_data::values_per_point);

/// True when a main record holds the NURBS data its counts claim: each knot vector within its 128 slots and
/// every control point within the record's own words (never more than it was read up to). A record claiming
/// more is damaged; reading it would make the rest up as zeros.
bool holds_inline_nurbs(const q::RecordView& record, long long nu, long long nv, long long ku, long long kv) {
    constexpr auto knots_room = static_cast<long long>(nurbs_data::knots_per_parameter);
    if (nu + ku - 1 > knots_room || nv + kv - 1 > knots_room) {
        return false;
    }
    const auto points = static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
    return record.holds(nurbs_data::point_word, nurbs_data::values_per_point * points);
}

class Kind32Reader {
  public:
    Kind32Reader(Area& area, AreaReadChain& chain) : area_(area), chain_(chain) {}

    GeoStatus read() {
        area_.spare = 0;
        area_.type = AreaType::plane;
        area_.definition = {};
        area_.extension = 0;
        INIT_QDB_STATE(area_.slot);
        const q::Key key{area_.kind, area_.nr};
        WholeRecord record;
        for (int position = 0;; position = 1) {
            record = read_whole_record(area_.slot, key, position, nurbs_data::longest_words);
            if (!record.delivered()) {
                break;
            }
            if (!take(record)) {
                return failed_read(area_);
            }
        }
        if (ASSERT_QDB_STATE(area_.slot, record.status) || !taken_) {
            return failed_read(area_);
        }
        return finished_read(area_);
    }

  private:
    /// Takes one record; false when the area cannot be read.
    bool take(const WholeRecord& whole) {
        const q::RecordView record(whole.words);
        const q::Word identifier = record.word(0);
        if (identifier < 0) {
            const long long base_number = -static_cast<long long>(identifier);
            return taken_ || base_number == area_.nr || take_reference(record, base_number);
        }
        switch (identifier) {
            case main_record:
                return take_main(record, whole.length);
            case builders_head:
                take_builders_head(record);
                return true;
            case point_record:
                take_point(record);
                return true;
            case coons_record:
                if (record.size() >= shortest_coons_record) {
                    take_coons(area_, record);
                }
                return true;
            case list_record:
                area_.list.assign(record.words().begin() + 1, record.words().end());
                return true;
            default:
                return true;
        }
    }

    /// The area copies the base's system, box, type and first parameters; its own parameter ranges follow
    /// when the record gives them.
    bool take_reference(const q::RecordView& record, long long base_number) {
        if (base_number > std::numeric_limits<int>::max()) {
            return false;
        }
        const int base_kind = base_number > axis_number_base ? record_kind::large_area : record_kind::structural_area;
        std::shared_ptr<Area> base = fetch_area(area_.slot, base_kind, static_cast<int>(base_number), chain_);
        if (!base) {
            return false;
        }
        area_.box = base->box;
        area_.axes = base->axes;
        area_.origin = base->origin;
        area_.spare = base->spare;
        area_.type = base->type;
        area_.definition = base->definition;
        area_.extension = base->extension;
        area_.parameters.assign(area_parameters::nurbs, 0.0);
        std::copy_n(base->parameters.begin(), std::min(base->parameters.size(), area_parameters::nurbs),
                    area_.parameters.begin());
        if (record.size() > plain_reference_length) {
            for (std::size_t index = 1; index <= 4; ++index) {
                area_.parameters[index] = record.word(index);
            }
            area_.parameters[0] = 0;
        }
        area_.base = std::move(base);
        taken_ = true;
        return true;
    }

    /// Planes, rotations, sweeps and Coons patches that the area builders stored under this kind. Only the
    /// first main record counts; a surface whose data would follow in records of its own is passed over.
    void take_builders_head(const q::RecordView& record) {
        if (taken_ || record.size() < builders_head_words) {
            return;
        }
        Area head = area_;
        if (take_large_area_head(head, record) == HeadTaken::complete) {
            area_ = std::move(head);
            taken_ = true;
        }
    }

    bool take_main(const q::RecordView& record, std::size_t length) {
        // Only the first main record or reference counts.
        if (taken_ || !GEO_FASSERT(record.size() >= shortest_main_record, "QDB_GEO_READ_GAR")) {
            return true;
        }
        take_system(area_, record, system_word);
        take_box(area_, record, box_word);
        taken_ = true;
        const bool inline_data = length >= nurbs_data::shortest_words;
        const q::Word code = inline_data ? -7 : record.word(code_word);
        if (code == 0) {
            area_.definition = {0, 0, record.word(count_word), record.word(count_word + 1), 0};
            area_.parameters = reals(record, parameter_word, area_parameters::full);
        } else if (code > 0) {
            area_.type = AreaType::rotation;
            area_.definition = {code, 0, record.word(count_word), record.word(count_word + 1), 0};
            area_.parameters = reals(record, parameter_word, area_parameters::full);
        } else if (code == -4 || code == -5 || code == -6) {
            area_.type = static_cast<AreaType>(-code);
            area_.parameters = reals(record, parameter_word, area_parameters::nurbs);
            area_.parameters.resize(area_parameters::coons, 0.0);
        } else if (code == -3 || code == -7 || code == -8) {
            return take_nurbs_header(record, static_cast<AreaType>(-code), inline_data);
        }
        return true;
    }

    bool take_nurbs_header(const q::RecordView& record, AreaType type, bool inline_data) {
        const long long nu = static_cast<long long>(record.word(count_word)) + 1;
        const long long nv = static_cast<long long>(record.word(count_word + 1)) + 1;
        const q::Word ku = record.word(count_word + 2);
        const q::Word kv = record.word(count_word + 3);
        if (!make_nurbs_lists(area_, nu, nv, ku, kv, inline_point_components) ||
            (inline_data && !holds_inline_nurbs(record, nu, nv, ku, kv))) {
            return false;
        }
        nurbs_lists_ = true;
        area_.type = type;
        area_.definition = {static_cast<int>(nu), static_cast<int>(nv), ku, kv, 0};
        area_.parameters = reals(record, parameter_word, area_parameters::nurbs);
        if (inline_data) {
            take_inline_nurbs(record);
            nurbs_inline_ = true;
        }
        return true;
    }

    void take_inline_nurbs(const q::RecordView& record) {
        const auto fill_knots = [&](std::vector<double>& knots, std::size_t first) {
            for (std::size_t index = 0; index < knots.size(); ++index) {
                knots[index] = record.real(first + index);
            }
        };
        fill_knots(area_.u_knots, nurbs_data::u_knot_word);
        fill_knots(area_.v_knots, nurbs_data::v_knot_word);
        ControlNet& net = area_.control_points;
        std::size_t word = nurbs_data::point_word;
        for (int i = 0; i < net.nu; ++i) {
            for (int j = 0; j < net.nv; ++j) {
                for (int component = 0; component < inline_point_components; ++component) {
                    net.at(component, i, j) = record.real(word++);
                }
            }
        }
    }

    void take_point(const q::RecordView& record) {
        ControlNet& net = area_.control_points;
        if (record.size() < shortest_point_record || nurbs_inline_ || !nurbs_lists_) {
            return;
        }
        const q::Word code = record.word(point_code_word);
        const q::Word i = record.word(point_code_word + 1);
        const q::Word j = record.word(point_code_word + 2);
        if (code == area_point_code::knot) {
            take_knot(area_, i, j, record.real(point_value_word));
            return;
        }
        if (!names_control_point(net, code, i, j)) {
            return;
        }
        for (int component = 0; component < 3; ++component) {
            net.at(component, i - 1, j - 1) = record.real(point_value_word + static_cast<std::size_t>(component));
        }
        // Points of codes 3 and 7 carry no weight.
        net.at(weight_row, i - 1, j - 1) = code == area_point_code::weighted ? record.real(point_weight_word) : 1.0;
    }

    Area& area_;
    AreaReadChain& chain_;
    bool taken_ = false;         ///< a main record or a reference has been taken
    bool nurbs_lists_ = false;   ///< the main record made the knot and control point lists
    bool nurbs_inline_ = false;  ///< the NURBS data came with the main record
};

}  // namespace

GeoStatus read_area_32(Area& area, AreaReadChain& chain) {
    return Kind32Reader(area, chain).read();
}

}  // namespace qvx::geo
