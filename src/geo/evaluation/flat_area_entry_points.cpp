// The flat entry points on areas: evaluation and perpendicular foot.

#include <algorithm>

#include "qvx/geo/evaluation/area_entry_points.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/flat_entry_points.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

namespace {

// Wraps the number in a one-element descriptor for the item lookup; both entry points below turn a
// null result into the invalid status.
std::shared_ptr<Area> area_numbered(int number) {
    const int descriptor[] = {number};
    return QDB_GEO_GET_GAR_ITEM(descriptor);
}

}  // namespace

int QVX_FLIB_GAREA(int number, float u, float v, int control, FlatAreaPoint& result) {
    const auto area = area_numbered(number);
    if (!area) {
        return flat_status::invalid;
    }
    // Either bit makes the evaluation deliver its frame part, since the normal and the two
    // derivatives copied out below come from the same request.
    const bool wants_frame = (control & (flat_area_request::normal | flat_area_request::derivatives)) != 0;
    AreaPointf point;
    const int code = QDB_GEO_GAREA2(area.get(), Options(0), u, v, AreaRequest{wants_frame, true, false}, point);
    // The results are stored before the code is examined, so a caller has to go by the returned
    // status and not by whether `result` changed.
    result.point = point.point;
    result.element[0] = point.element;
    if ((control & flat_area_request::normal) != 0) {
        store3(point.normal, result.derivatives.data());
    }
    // `derivatives` holds three triples: the normal from index 0, du from 3, dv from 6. A triple
    // whose bit is not set keeps what the caller had there.
    if ((control & flat_area_request::derivatives) != 0) {
        store3(point.du, result.derivatives.data() + 3);
        store3(point.dv, result.derivatives.data() + 6);
    }
    if ((control & flat_area_request::mark) != 0) {
        result.element[1] = 1.0f;
    }
    if (is_failure(code)) {
        return flat_status::invalid;
    }
    return (code & 3) != 0 ? flat_status::remark : flat_status::done;
}

int QVX_FLIB_GARLOT(int number, const Vec3f& point, float& u, float& v, float& distance) {
    const auto area = area_numbered(number);
    if (!area) {
        return flat_status::invalid;
    }
    const int code = QDB_GEO_GARLOT2(area.get(), Options(Options::extend), point, u, v, &distance);
    if ((code & eval_code::failed) != 0) {
        return flat_status::invalid;
    }
    if (code < eval_code::failed) {
        return (code & 6) != 0 ? flat_status::remark : flat_status::done;
    }
    // Reached only by codes above `eval_code::failed` that do not contain its bit.
    return flat_status::failed;
}

}  // namespace qvx::geo
