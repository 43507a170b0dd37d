// The exported routines of line types, summary properties and structural-line data.

#include "qvx/geo/evaluation/line_properties.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "exports/forward.h"

using namespace qvx::geo;
using exports::count_of;
using exports::descriptor_of;
using exports::optional_argument;
using exports::store_optional;

namespace {

template <class Real>
void store_optional3(Real* target, const Vector3<Real>& value) {
    if (target) {
        store3(value, target);
    }
}

template <class Real>
void store_summary(const LineSummary<Real>& summary, Real* start, Real* end, Real* start_point, Real* end_point,
                   Real* length, Real* z_reference) {
    store_optional(start, summary.start);
    store_optional(end, summary.end);
    store_optional3(start_point, summary.start_point);
    store_optional3(end_point, summary.end_point);
    store_optional(length, summary.length);
    store_optional3(z_reference, summary.z_reference);
}

}  // namespace

/// The type code of the line the descriptor of LENGTH entries names, or -1 when it does not exist.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GLN_TYPE1(const int* descriptor, const int* length) noexcept {
    return exports::guarded([&] { return QDB_GEO_GLN_TYPE1(descriptor_of(descriptor, length)); });
}

/// The domain, end points, length, z reference and segment count of the line (each output may be null; the
/// count is left alone for a line without segments of its own). 0; 128 for a missing line (nothing written)
/// or a fourth descriptor entry naming a secondary axis the line lacks (all written).
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GLN_PROPERTIES1(const int* descriptor, const int* length, float* start, float* end,
                                                     float* start_point, float* end_point, float* line_length,
                                                     float* z_reference, int* segments) noexcept {
    return exports::guarded([&] {
        std::optional<LineSummary<float>> summary;
        const int code = QDB_GEO_GLN_PROPERTIES1(descriptor_of(descriptor, length), summary);
        if (summary) {
            store_summary(*summary, start, end, start_point, end_point, line_length, z_reference);
            if (summary->segments) {
                store_optional(segments, *summary->segments);
            }
        }
        return code;
    });
}

/// The same in double precision, without the segment count and the secondary-axis check.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GLN_PROPERTIES8(const int* descriptor, const int* length, double* start,
                                                     double* end, double* start_point, double* end_point,
                                                     double* line_length, double* z_reference) noexcept {
    return exports::guarded([&] {
        LineSummary<double> summary;
        const int code = QDB_GEO_GLN_PROPERTIES8(descriptor_of(descriptor, length), summary);
        if (code == 0) {
            store_summary(summary, start, end, start_point, end_point, line_length, z_reference);
        }
        return code;
    });
}

/// The structural-line data of the line: up to HEADER_COUNT (at most 4) header values, up to SECTION_COUNT
/// (at most 9) section values, the axis code, value and direction, and the text in TEXT_LENGTH characters.
/// Each output may be null. 0, or 128 (nothing written) for a missing line or an unknown record form.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_SLN_PROPERTIES1(const int* descriptor, const int* length, int* header,
                                                     const int* header_count, int* sections, const int* section_count,
                                                     int* axis_code, float* axis_value, float* axis_direction,
                                                     char* text, int text_length) noexcept {
    return exports::guarded([&] {
        StructuralLineData data;
        const bool with_axis_data = sections || axis_code || axis_value || axis_direction;
        const int code = QDB_GEO_SLN_PROPERTIES1(descriptor_of(descriptor, length), with_axis_data, data);
        if (code != 0) {
            return code;
        }
        if (header) {
            std::copy_n(data.header.begin(), std::min(data.header.size(), count_of(*header_count)), header);
        }
        if (sections) {
            std::copy_n(data.sections.begin(), std::min(data.sections.size(), count_of(*section_count)), sections);
        }
        store_optional(axis_code, data.axis_code);
        store_optional(axis_value, data.axis_value);
        store_optional3(axis_direction, data.axis_direction);
        if (text && text_length > 1) {
            copy_text(data.text, text, count_of(text_length));
        }
        return code;
    });
}
