// The exported intersections with areas (module QDB_GEO_2): where lines meet areas, the projection of lines
// onto areas, the intersection of two areas and the boundary curves of areas.
//
// An area reference is the address of a variable that holds the area (null: none); a descriptor is LENGTH
// integers. Rows of an area-line meeting are five reals each: distance, u, v, station and flags; the count
// holds the capacity in rows on entry and the rows written on return. A target is three integers: slot, kind
// and number of the new line.

#include <array>
#include <span>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/evaluation/area_intersection.h"
#include "qvx/geo/evaluation/area_line_intersection.h"
#include "qvx/geo/evaluation/line_projection.h"
#include "qvx/geo/evaluation/parameter_curves.h"
#include "qvx/geo/storage/area_item.h"

using namespace qvx::geo;
using exports::descriptor_of;
using exports::optional_argument;

namespace {

constexpr std::size_t row_values = 5;

const Area* area_of(Area* const* item) {
    return item ? *item : nullptr;
}

/// The caller's single-precision rows as row records, the core's answer, and the rows written copied back. A
/// missing array has no rows, whatever the count says; the flag words handed in are only written, so
/// whatever they hold is not read.
template <class Core>
int with_rows(float* values, int* count, Core&& core) {
    std::vector<AreaLineRowf> rows(values ? exports::count_of(*count) : 0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const float* row = values + k * row_values;
        rows[k].distance = row[0];
        rows[k].u = row[1];
        rows[k].v = row[2];
        rows[k].s = row[3];
    }
    int written = *count;
    const int code = core(std::span(rows), written);
    for (std::size_t k = 0; k < static_cast<std::size_t>(written) && code < eval_code::failed; ++k) {
        float* row = values + k * row_values;
        row[0] = rows[k].distance;
        row[1] = rows[k].u;
        row[2] = rows[k].v;
        row[3] = rows[k].s;
        row[4] = static_cast<float>(rows[k].flags);
    }
    *count = written;
    return code;
}

std::span<const int, 3> target_of(const int* target) {
    return std::span<const int, 3>(target, 3);
}

std::optional<std::array<float, 2>> offset_of(const float* offset) {
    return offset ? std::optional<std::array<float, 2>>(std::array<float, 2>{offset[0], offset[1]}) : std::nullopt;
}

}  // namespace

/// The meetings of line LINE with area AREA into ROWS (COUNT: capacity in, rows out) within TOLERANCE: the OR
/// of the rows' flags, or 128 with ROWS and COUNT unchanged (also without a TOLERANCE).
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARGLN2(Area* const* area, const Line* line, const int* options, float* rows,
                                             int* count, const float* tolerance) noexcept {
    if (!tolerance) {
        return eval_code::failed;
    }
    return exports::guarded([&] {
        return with_rows(rows, count, [&](std::span<AreaLineRowf> narrow, int& written) {
            return QDB_GEO_GARGLN2(area_of(area), line, Options(*options), narrow, written, *tolerance);
        });
    });
}

/// `QDB_GEO_2_mp_QDB_GEO_GARGLN2` on the area and the line two descriptors name.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARGLN1(const int* area, const int* area_length, const int* line,
                                             const int* line_length, const int* options, float* rows, int* count,
                                             const float* tolerance) noexcept {
    if (!tolerance) {
        return eval_code::failed;
    }
    return exports::guarded([&] {
        return with_rows(rows, count, [&](std::span<AreaLineRowf> narrow, int& written) {
            return QDB_GEO_GARGLN1(descriptor_of(area, area_length), descriptor_of(line, line_length),
                                   Options(*options), narrow, written, *tolerance);
        });
    });
}

/// Projects line LINE onto area AREA as the line TARGET; OFFSET (along, across) and EXTENSION may be null.
/// 0, or 128 when nothing was written.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARPRO2(Area* const* area, const Line* line, const int* options,
                                             const int* target, const float* offset,
                                             const float* extension) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GARPRO2(area_of(area), line, Options(*options), target_of(target), offset_of(offset),
                               optional_argument(extension));
    });
}

/// `QDB_GEO_2_mp_QDB_GEO_GARPRO2` on the area and the line two descriptors name.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARPRO1(const int* area, const int* area_length, const int* line,
                                             const int* line_length, const int* options, const int* target,
                                             const float* offset, const float* extension) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GARPRO1(descriptor_of(area, area_length), descriptor_of(line, line_length), Options(*options),
                               target_of(target), offset_of(offset), optional_argument(extension));
    });
}

/// The intersection of areas AREA1 and AREA2 as the axis numbered by the third value of TARGET (0: the next
/// free number above 2,000,000); COUNT, when not null, is set to 0; RESERVED and TOLERANCE are not read.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARSCT2(Area* const* area1, Area* const* area2, const float* reserved,
                                             const int* target, int* count, const float* tolerance) noexcept {
    static_cast<void>(reserved);
    static_cast<void>(tolerance);
    return exports::guarded(
        [&] { return QDB_GEO_GARSCT8(area_of(area1), area_of(area2), target_of(target), count); });
}

/// `QDB_GEO_2_mp_QDB_GEO_GARSCT2` on the areas two descriptors name.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARSCT1(const int* area1, const int* length1, const int* area2,
                                             const int* length2, const float* reserved, const int* target,
                                             int* count, const float* tolerance) noexcept {
    static_cast<void>(reserved);
    static_cast<void>(tolerance);
    return exports::guarded([&] {
        return QDB_GEO_GARSCT1(descriptor_of(area1, length1), descriptor_of(area2, length2), target_of(target),
                               count);
    });
}

/// The intersection of AREA1 and AREA2 through SEED, as axis NUMBER (null: the next free number), into
/// RESULT: a line kept in its slot, which the caller does not free (null on failure).
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARSCT3(Area* const* area1, Area* const* area2, const float* seed,
                                             Line** result, const int* number) noexcept {
    *result = nullptr;
    return exports::guarded([&] {
        LineHandle line;
        const int code = QDB_GEO_GARSCT3(area_of(area1), area_of(area2), load3(seed), line, optional_argument(number));
        *result = line.get();
        return code;
    });
}

/// The boundary curve SELECTOR of area AREA as axis NUMBER (null: the next free number), read back: a line
/// the caller frees with the deallocation; null when none was built. UNUSED is not read.
QVX_GEO_API Line* QDB_GEO_2_mp_QDB_GEO_GARPARAMCURVE(Area* const* area, const int* selector, const void* unused,
                                                     const int* number) noexcept {
    static_cast<void>(unused);
    Line* made = nullptr;
    exports::guarded([&] {
        LineHandle line = QDB_GEO_GARPARAMCURVE(area_of(area), *selector, optional_argument(number));
        if (line) {
            line->exported_hold = line;
        }
        made = line.get();
        return 0;
    });
    return made;
}
