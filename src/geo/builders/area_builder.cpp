#include "qvx/geo/builders/area_builder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "builders/area_builder_parts.h"
#include "builders/axis_record_writing.h"
#include "builders/boundary_faces.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"

namespace qvx::geo {

namespace {

/// Puts the record in the place of the key's definition record. A key without one gets it added, never written
/// over another record: behind an area record standing first, which the thickness and the boundary builder
/// read there, else first. The boundary builder keeps a definition behind the area record it puts first, so
/// that the definition need not stand first. False when the slot's database fails; the key's other records are
/// never lost to a failed read.
bool store_definition(int slot, q::Key key, const tagQDB_AREA& area) {
    std::optional<std::vector<q::Record>> records = read_axis_records(slot, key);
    if (!records) {
        return false;
    }
    const q::Record definition = records::record_of(area);
    const auto stored = std::find_if(records->begin(), records->end(),
                                     [](const q::Record& record) { return is_area_definition(record); });
    if (stored != records->end()) {
        *stored = definition;
    } else {
        boundary::add_definition(*records, definition);
    }
    if (!replace_axis_records(slot, key, *records)) {
        return false;
    }
    release_rewritten_area(slot, key.high, key.low);
    return true;
}

int complete(int slot, tagQDB_AREA& area, int axis_code) {
    switch (area.area_type) {
        case area_kind::plane:
            return complete_plane_area(area);
        case area_kind::rotation:
            return complete_rotation_area(slot, area, axis_code);
        default:
            return area_build::done;
    }
}

// Whether every real of the definition is a finite number: its vectors, ranges, rotation values and box.
bool finite_definition(const tagQDB_AREA& area) {
    return all_finite(area.vector_1) && all_finite(area.vector_2) && all_finite(area.vector_3) &&
           all_finite(area.origin) &&
           all_finite(std::array{area.parameter_area, area.u_start, area.u_end, area.v_start, area.v_end,
                                 area.w_start, area.w_end, area.t_min, area.t_max, area.station_factor,
                                 area.cone_angle, area.reference_radius, area.cone_cos, area.cone_sin, area.x_min,
                                 area.x_max, area.y_min, area.y_max, area.z_min, area.z_max});
}

}  // namespace

int QDB_GEO_GARA(int slot, int kwh, int kwl, tagQDB_AREA& area, int axis_code) {
    area.flags = 0;
    reset_box(area);
    if (!finite_definition(area)) {
        return area_build::failed;
    }
    if (area.area_type == area_kind::sweep) {
        return complete_swept_area(slot, kwh, kwl, area);
    }
    if (const int status = complete(slot, area, axis_code); status != area_build::done) {
        return status;
    }
    // Values of extreme size can overflow on the way.
    if (!finite_definition(area)) {
        return area_build::failed;
    }
    return store_definition(slot, {kwh, kwl}, area) ? area_build::done : area_build::failed;
}

}  // namespace qvx::geo
