// The exported routine of the structural polylines.

#include "qvx/geo/evaluation/structural_line_polygons.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "exports/forward.h"

using namespace qvx::geo;
using exports::count_of;
using exports::descriptor_of;
using exports::optional_argument;
using exports::store_optional;

/// The structural polyline of the line the descriptor names, with room for CAPACITY points: HEADER (6),
/// COUNT, FLAGS and RECORDS (11 values a point: station, point, section box, and the centre vector, written
/// only for points that carry one), and the text in TEXT_LENGTH characters (TEXT may be null). 0; 1 for a
/// line without a first record that begins with 0; 2 for a missing line (COUNT and HEADER cleared); 128, with
/// COUNT 0, where a point cannot be evaluated or lies beyond the largest float.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAX1(const int* descriptor, const int* length, const int* capacity, int* header,
                                          int* count, int* flags, float* records, char* text,
                                          int text_length) noexcept {
    *count = 0;
    std::fill_n(header, 6, 0);
    return exports::guarded([&] {
        StructuralPolygon polygon;
        const int code = QDB_GEO_GAX1(descriptor_of(descriptor, length), count_of(*capacity), polygon);
        std::copy(polygon.header.begin(), polygon.header.end(), header);
        for (std::size_t index = 0; index < polygon.points.size(); ++index) {
            const StructuralPoint& point = polygon.points[index];
            float* record = records + 11 * index;
            record[0] = point.station;
            store3(point.point, record + 1);
            std::copy(point.section.begin(), point.section.end(), record + 4);
            if ((point.flag & structural_flag::centre) != 0) {
                store3(point.centre, record + 8);
            }
            flags[index] = point.flag;
        }
        *count = static_cast<int>(polygon.points.size());
        if (code == structural_code::done) {
            if (text && text_length > 1) {
                copy_text(polygon.text, text, count_of(text_length));
            }
        }
        return code;
    });
}
