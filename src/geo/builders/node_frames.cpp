// Node frames and the references that place a node.

#include "qvx/geo/builders/node_frames.h"

#include <algorithm>

#include "builders/entry_reads.h"
#include "qvx/geo/evaluation/flat_entry_points.h"

namespace qvx::geo {

namespace {

constexpr int per_item = 256;
constexpr int per_kind = 64;
/// The control word of the axis foot and evaluation: no definition records, the frame from the tangent,
/// extended beyond the ends.
constexpr int axis_control = 17;
/// The request of the area evaluation: the normal and the derivatives.
constexpr int area_control = flat_area_request::normal | flat_area_request::derivatives;
constexpr int not_main_record = 2;

Vec3f position_of(const NodeFrame& record) {
    return {record[9], record[10], record[11]};
}

int onto_axis(NodeFrame& record, int axis) {
    float station = 0;
    float distance = 0;
    const int status = QVX_FLIB_GAXLOT(axis, axis_control, {}, position_of(record), station, distance);
    if (status != flat_status::done) {
        return status;
    }
    FlatAxisPoint point;
    const int evaluated = QVX_FLIB_GAXIS(axis, axis_control, {}, station, point);
    if (evaluated == flat_status::done || evaluated == flat_status::remark) {
        store3(point.point, record.data() + 9);
    }
    return evaluated;
}

int onto_area(const NodeFrame& record, int area) {
    float u = 0;
    float v = 0;
    float distance = 0;
    const int status = QVX_FLIB_GARLOT(area, position_of(record), u, v, distance);
    if (status != flat_status::done) {
        return status;
    }
    FlatAreaPoint point;
    return QVX_FLIB_GAREA(area, u, v, area_control, point);
}

/// The status of the main point record `number`, read as the point readers read it: from database 0, else
/// from the current database, a long record whole.
int point_record_status(int number) {
    PointRecord36 words{};
    const entry_reads::Read read = entry_reads::read_point_main(number, words);
    if (read.status >= entry_reads::no_record) {
        return read.status;
    }
    return words[0] != 0 ? not_main_record : flat_status::done;
}

}  // namespace

int QVX_FLIB_GSET_TGNODE(NodeFrame& record, int node, int reference) {
    const int item = reference / per_item;
    int status = flat_status::done;
    switch ((reference % per_item) / per_kind) {
        case node_reference::axis:
            status = onto_axis(record, item);
            break;
        case node_reference::area:
            status = onto_area(record, item);
            break;
        case node_reference::point:
            status = point_record_status(item != 0 ? item : node);
            break;
        default:
            break;
    }
    const Framef identity = Framef::identity();
    store9(identity, record.data());
    return status;
}

}  // namespace qvx::geo
