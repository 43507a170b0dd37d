// What both area readers take from their records: the local system, box and parameters of a main record,
// the NURBS lists, knots and Coons data, and the end of a read: the area value, or the refusal of an area that
// cannot be evaluated.

#include "area_reading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "qvx/geo/numeric/knot_spans.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/core_calls.h"

namespace qvx::geo {
namespace {

/// An area value below this counts as none.
constexpr double no_area_value = 1.0e-10f;

/// Gives an area value (parameter 0) of almost 0 the size of the parameter ranges.
void complete_area_value(Area& area) {
    std::vector<double>& values = area.parameters;
    constexpr std::size_t ranges_end = 5;
    if (values.size() >= ranges_end && std::fabs(values[0]) < no_area_value) {
        values[0] = std::fabs(values[2] - values[1]) * std::fabs(values[4] - values[3]);
    }
}

}  // namespace

Vec3 real3(const q::RecordView& record, std::size_t first) {
    return {record.real(first), record.real(first + 1), record.real(first + 2)};
}

void take_system(Area& area, const q::RecordView& record, std::size_t first) {
    for (std::size_t axis = 0; axis < area.axes.size(); ++axis) {
        area.axes[axis] = real3(record, first + 3 * axis);
    }
    area.origin = real3(record, first + 9);
}

void take_box(Area& area, const q::RecordView& record, std::size_t first) {
    for (int axis = 0; axis < 3; ++axis) {
        const float low = record.real(first + 2 * static_cast<std::size_t>(axis));
        const float high = record.real(first + 2 * static_cast<std::size_t>(axis) + 1);
        area.box.centre[axis] = (low + high) * 0.5f;
        area.box.half_extents[axis] = (high - low) * 0.5f;
    }
}

std::vector<double> reals(const q::RecordView& record, std::size_t first, std::size_t count) {
    std::vector<double> values(count);
    for (std::size_t index = 0; index < count; ++index) {
        values[index] = record.real(first + index);
    }
    return values;
}

bool make_nurbs_lists(Area& area, long long nu, long long nv, long long ku, long long kv, int components) {
    const auto in_range = [](long long count) { return count >= 0 && count <= max_control_points; };
    if (!in_range(nu) || !in_range(nv) || !in_range(ku) || !in_range(kv) || !in_range(nu * nv)) {
        return false;
    }
    area.u_knots.assign(static_cast<std::size_t>(std::max(nu + ku - 1, 0LL)), 0.0);
    area.v_knots.assign(static_cast<std::size_t>(std::max(nv + kv - 1, 0LL)), 0.0);
    area.control_points = ControlNet(components, static_cast<int>(nu), static_cast<int>(nv));
    return true;
}

GeoStatus failed_read(const Area& area) {
    q::CORE_QDB_RELEASE_KEY(area.slot, {area.kind, area.nr});
    return GeoStatus::failed;
}

GeoStatus finished_read(Area& area) {
    if (!knots_in_order(area.u_knots) || !knots_in_order(area.v_knots)) {
        return failed_read(area);
    }
    q::CORE_QDB_RELEASE_KEY(area.slot, {area.kind, area.nr});
    complete_area_value(area);
    return GeoStatus::ok;
}

void take_knot(Area& area, q::Word u_index, q::Word v_index, double value) {
    const auto store = [value](std::vector<double>& knots, q::Word index) {
        if (static_cast<std::size_t>(index) <= knots.size()) {
            knots[static_cast<std::size_t>(index) - 1] = value;
        }
    };
    if (u_index >= 1) {
        store(area.u_knots, u_index);
    } else if (v_index >= 1) {
        store(area.v_knots, v_index);
    }
}

void take_coons(Area& area, const q::RecordView& record) {
    using records::AreaCoonsRecord;
    constexpr std::size_t mode_word = records::word_of(offsetof(AreaCoonsRecord, mode));
    constexpr std::size_t parameter_word = records::word_of(offsetof(AreaCoonsRecord, parameters));
    constexpr std::size_t first_parameter = 9;
    // An area that refers to a Coons patch has the first parameters only; the rest stay with its base.
    if (!is_coons(area.type) || area.parameters.size() < area_parameters::coons) {
        return;
    }
    for (std::size_t index = 0; index < area.definition.size(); ++index) {
        area.definition[index] = record.word(mode_word + index);
    }
    for (std::size_t k = 0; first_parameter + k < area_parameters::coons; ++k) {
        area.parameters[first_parameter + k] = record.real(parameter_word + k);
    }
}

}  // namespace qvx::geo
