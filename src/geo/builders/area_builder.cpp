#include "qvx/geo/builders/area_builder.h"

#include <optional>
#include <vector>

#include "builders/area_builder_parts.h"
#include "builders/axis_record_writing.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"

namespace qvx::geo {

namespace {

/// Makes the record the key's first record, or its only one. False when the slot's database fails; the
/// key's other records are never lost to a failed read.
bool store_definition(int slot, q::Key key, const tagQDB_AREA& area) {
    std::optional<std::vector<q::Record>> records = read_axis_records(slot, key);
    if (!records) {
        return false;
    }
    const q::Record definition = records::record_of(area);
    if (records->empty()) {
        records->push_back(definition);
    } else {
        records->front() = definition;
    }
    if (!replace_axis_records(slot, key, *records)) {
        return false;
    }
    // A kept item of the key would still show the old definition.
    QDB_GEO_FREE_GAR(slot, key.high, key.low);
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

}  // namespace

int QDB_GEO_GARA(int slot, int kwh, int kwl, tagQDB_AREA& area, int axis_code) {
    area.flags = 0;
    reset_box(area);
    if (area.area_type == area_kind::sweep) {
        return complete_swept_area(slot, kwh, kwl, area);
    }
    if (const int status = complete(slot, area, axis_code); status != area_build::done) {
        return status;
    }
    return store_definition(slot, {kwh, kwl}, area) ? area_build::done : area_build::failed;
}

}  // namespace qvx::geo
