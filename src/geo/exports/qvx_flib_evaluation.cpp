// The flat QVX_FLIB_ entry points of the line and area evaluation, in single precision, every argument by
// address. Lines and areas are named by number; the status is the last argument.

#include <algorithm>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/evaluation/flat_entry_points.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

namespace {

/// The definition records at `records`, whose first word is the control word.
std::vector<DefinitionRecord> definition_records(const int* records) {
    std::vector<DefinitionRecord> result(count_of(definition_count(records[0])));
    for (DefinitionRecord& record : result) {
        record.control = records[0];
        record.key = records[1];
        std::copy_n(records + 2, record.geometry.size(), record.geometry.begin());
        records += 24;
    }
    return result;
}

}  // namespace

/// RECORDS: the definition records, 24 words each; their first word is the control word (the only word
/// read when it announces none). The outputs are written for statuses 0 and 1.
QVX_GEO_API void QVX_FLIB_GAXIS(const int* number, const int* records, float* station, float* length, float* point,
                                float* x_axis, float* side_axis, float* curvature, int* status) noexcept {
    *status = guarded([&] {
        FlatAxisPoint result;
        const int outcome = QVX_FLIB_GAXIS(*number, records[0], definition_records(records), *station, result);
        if (outcome <= flat_status::remark) {
            *length = result.length;
            store3(result.point, point);
            store3(result.x_axis, x_axis);
            store3(result.side_axis, side_axis);
            store3(result.curvature, curvature);
        }
        return outcome;
    });
}

QVX_GEO_API void QVX_FLIB_GAXLOT(const int* number, const int* records, const float* point, float* station,
                                 float* distance, int* status) noexcept {
    *status = guarded([&] {
        return QVX_FLIB_GAXLOT(*number, records[0], definition_records(records), load3(point), *station, *distance);
    });
}

/// The third argument is not read.
QVX_GEO_API void QVX_FLIB_GAXTAN(const int*, const int* control, const void*, float* value, int* status) noexcept {
    *status = QVX_FLIB_GAXTAN(*control, *value);
}

/// ELEMENT: two values, the second written only on request (bit value 4 of CONTROL); DERIVATIVES: nine
/// values (normal, u and v derivatives), written as CONTROL asks (bit values 1 and 2).
QVX_GEO_API void QVX_FLIB_GAREA(const int* number, const float* u, const float* v, float* element, float* point,
                                float* derivatives, const int* control, int* status) noexcept {
    FlatAreaPoint result;
    result.point = load3(point);
    result.element = {element[0], element[1]};
    if (derivatives) {
        std::copy_n(derivatives, result.derivatives.size(), result.derivatives.begin());
    }
    *status = guarded([&] { return QVX_FLIB_GAREA(*number, *u, *v, *control, result); });
    store3(result.point, point);
    std::copy(result.element.begin(), result.element.end(), element);
    if (derivatives) {
        std::copy(result.derivatives.begin(), result.derivatives.end(), derivatives);
    }
}

/// The structural polyline of line NUMBER with room for CAPACITY points: header values 3, 1 and 2, and 4;
/// FLAGS and RECORDS (8 values a point: station, point, section box); COUNT; the text in TEXT_LENGTH
/// characters (TEXT may be null) when the polyline was made; the polyline operation's code in CODE.
QVX_GEO_API void QVX_FLIB_GAX(const int* number, int* header3, int* header12, int* header4, int* flags, float* records,
                              int* count, const int* capacity, char* text, int text_length, int* code) noexcept {
    *count = 0;
    *code = guarded([&] {
        const FlatPolygon polygon = QVX_FLIB_GAX(*number, *capacity);
        *header3 = polygon.header[2];
        header12[0] = polygon.header[0];
        header12[1] = polygon.header[1];
        *header4 = polygon.header[3];
        for (std::size_t index = 0; index < polygon.points.size(); ++index) {
            flags[index] = polygon.points[index].flag;
            std::copy(polygon.points[index].values.begin(), polygon.points[index].values.end(), records + 8 * index);
        }
        *count = static_cast<int>(polygon.points.size());
        if (polygon.code == 0 && text && text_length > 0) {
            copy_text(polygon.text, text, count_of(text_length));
        }
        return polygon.code;
    });
}

QVX_GEO_API void QVX_FLIB_GAXSCT(const int* number1, const int* control1, const int* number2, const int* control2,
                                 const float* point, float* station1, float* station2, int* status) noexcept {
    *status = guarded(
        [&] { return QVX_FLIB_GAXSCT(*number1, *control1, *number2, *control2, load3(point), *station1, *station2); });
}

QVX_GEO_API void QVX_FLIB_GARLOT(const int* number, const float* point, float* u, float* v, float* distance,
                                 int* status) noexcept {
    *status = guarded([&] { return QVX_FLIB_GARLOT(*number, load3(point), *u, *v, *distance); });
}
