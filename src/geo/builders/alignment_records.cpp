/*
 * Converts an alignment main point between a flat array of floats and a record of named doubles,
 * and tests the doubles for being finite. All three operations walk the same list of field
 * pointers, so the order of the array is laid down in one place.
 */
#include "qvx/geo/builders/alignment_records.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace qvx::geo {
namespace {

/// The reals of a main point in the order of the single-precision record.
template <class Record, class Real = std::conditional_t<std::is_const_v<Record>, const double, double>>
std::array<Real*, alignment_real_count> real_fields(Record& record) {
    // The position here is the index in `values`: `arc_radius` is 6 and `point.x` is 11. Moving an
    // entry changes reading and writing alike. The pointers refer into `record` and must not
    // outlive it.
    return {&record.station,         &record.length,
            &record.straight_length, &record.entry_transition_length,
            &record.arc_length,      &record.exit_transition_length,
            &record.arc_radius,      &record.start_radius,
            &record.end_radius,      &record.entry_parameter,
            &record.exit_parameter,  &record.point.x,
            &record.point.y,         &record.point.z,
            &record.direction.x,     &record.direction.y,
            &record.direction.z,     &record.tangent_before,
            &record.start_offset,    &record.deflection};
}

}  // namespace

// The type and options come from the caller, since only the reals are taken from `record`. Float
// to double is exact.
tagQDB_GAXD_ATB widened(const tagQDB_AXIS_ATB& record, std::int32_t record_type, std::int32_t options) {
    tagQDB_GAXD_ATB wide;
    wide.record_type = record_type;
    wide.options = options;
    const auto fields = real_fields(wide);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        *fields[index] = record.values[index];
    }
    return wide;
}

bool has_finite_reals(const tagQDB_GAXD_ATB& record) {
    const auto fields = real_fields(record);
    return std::all_of(fields.begin(), fields.end(), [](const double* value) { return std::isfinite(*value); });
}

void narrow_into(const tagQDB_GAXD_ATB& record, tagQDB_AXIS_ATB& target) {
    const auto fields = real_fields(record);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        // Rounds to single precision: a station of 123456.789 becomes 123456.7890625. The type and
        // options are not written.
        target.values[index] = static_cast<float>(*fields[index]);
    }
}

}  // namespace qvx::geo
