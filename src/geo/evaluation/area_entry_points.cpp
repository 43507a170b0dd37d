// The members of the area evaluation by precision and addressing, the centre evaluation and the property
// queries.

#include "qvx/geo/evaluation/area_entry_points.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "qvx/geo/evaluation/area_item_queries.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

namespace {

// Answers area evaluations by descriptor or by item, and queries on stored areas. The descriptor
// forms look the item up through named_area; the evaluations then end in QDB_GEO_GAREA8, which
// works in double precision. The single-precision forms narrow its answer in local values and hand
// it over only if it still is finite. The structural query goes another way: it reads the raw
// record under the area's key, picks a layout by the record's content and releases the key.
const Area* named_area(std::span<const int> descriptor) {
    return QDB_GEO_GET_GAR_ITEM(descriptor).get();
}

bool wants_more_than_point(const AreaRequest& request) {
    return request.frame || request.element || request.second_derivatives;
}

// Parts not requested keep what `result` held before. The conditions must stay matched with those
// of finite_parts, which checks just what is written here.
void narrow_requested(const AreaPoint& wide, const AreaRequest& request, AreaPointf& result) {
    result.point = convert<float>(wide.point);
    if (request.frame) {
        result.normal = convert<float>(wide.normal);
        result.du = convert<float>(wide.du);
        result.dv = convert<float>(wide.dv);
    }
    if (request.element) {
        result.element = static_cast<float>(wide.element);
    }
    if (request.second_derivatives) {
        result.duu = convert<float>(wide.duu);
        result.duv = convert<float>(wide.duv);
        result.dvv = convert<float>(wide.dvv);
    }
}

/// Whether the point and every part `request` asks for have a single-precision form.
bool finite_parts(const AreaPointf& narrow, const AreaRequest& request) {
    // A part that was not requested still holds the caller's old value, so it must not decide the
    // outcome.
    return is_finite(narrow.point) && (!request.frame || all_finite_vectors(narrow.normal, narrow.du, narrow.dv)) &&
           (!request.element || std::isfinite(narrow.element)) &&
           (!request.second_derivatives || all_finite_vectors(narrow.duu, narrow.duv, narrow.dvv));
}

/// Whether every value of `properties` is a number.
bool finite_properties(const AreaProperties& properties) {
    const auto finite = [](const auto& values) {
        return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
    };
    return finite(properties.domain) && std::isfinite(properties.value) && finite(properties.axes) &&
           finite(properties.origin) && finite(properties.box);
}

/// Where the values of a structural area's record lie, by the area's kind, word 1 and the record's length.
/// Positions count words from 0; -1 is a value the layout lacks.
struct RecordLayout {
    int kind;
    // A layout that takes a single value repeats it, as in {0, 0}.
    std::array<q::Word, 2> first_words;  ///< the values of word 1 (index 0) it takes
    int length;                          ///< the record's length it takes; 0 any
    int values;
    int integer;
    int real;
    int reals;
    // Unlike the other positions this one has no -1 case: values_of reads it unchecked, so a new
    // layout must give it.
    int text;
};

/// The layouts, the first that fits taking the record. A kind-32 record of word 1 = 200 and another length
/// than 48 fits none.
constexpr RecordLayout record_layouts[] = {
    {record_kind::large_area, {0, 0}, 0, -1, -1, -1, -1, 43},
    {record_kind::structural_area, {0, 200}, 48, 3, 8, 20, 21, 31},
    {record_kind::structural_area, {0, 0}, 0, 1, -1, 13, -1, 17},
};

constexpr std::size_t record_capacity = 256;

// The order of the table matters: a structural record of word 1 = 0 and length 48 fits both
// structural layouts and takes the earlier one, while the same word with length 40 falls through
// to the last.
const RecordLayout* layout_for(int kind, const q::RecordView& record) {
    for (const RecordLayout& layout : record_layouts) {
        const bool word_fits = record.word(0) == layout.first_words[0] || record.word(0) == layout.first_words[1];
        const bool length_fits = layout.length == 0 || record.size() == static_cast<std::size_t>(layout.length);
        if (layout.kind == kind && word_fits && length_fits) {
            return &layout;
        }
    }
    return nullptr;
}

StructuralAreaValues values_of(const RecordLayout* layout, const q::RecordView& record) {
    StructuralAreaValues result;
    // A record that fits no layout gives the default values, not a failure.
    if (!layout) {
        return result;
    }
    const auto word = [&](int position, std::size_t offset) {
        return record.word(static_cast<std::size_t>(position) + offset);
    };
    if (layout->values >= 0) {
        for (std::size_t k = 0; k < result.values.size(); ++k) {
            result.values[k] = word(layout->values, k);
        }
    }
    if (layout->integer >= 0) {
        result.integer = word(layout->integer, 0);
    }
    if (layout->real >= 0) {
        // The word holds the bits of a float, which are reinterpreted and not converted:
        // 0x3F800000 reads as 1.0.
        result.real = std::bit_cast<float>(word(layout->real, 0));
    }
    if (layout->reals >= 0) {
        for (std::size_t k = 0; k < result.reals.size(); ++k) {
            result.reals[k] = std::bit_cast<float>(word(layout->reals, k));
        }
    }
    for (std::size_t k = 0; k < result.text.size(); ++k) {
        result.text[k] = word(layout->text, k);
    }
    return result;
}

}  // namespace

int QDB_GEO_GAREA7(std::span<const int> descriptor, Options options, double u, double v, const AreaRequest& request,
                   AreaPoint& result) {
    return QDB_GEO_GAREA8(named_area(descriptor), options, u, v, request, result);
}

int QDB_GEO_GAREA2(const Area* area, Options options, float u, float v, const AreaRequest& request,
                   AreaPointf& result) {
    // Asking for any part beyond the point evaluates them all, so an overflow in a part the caller
    // did not ask for fails the call too.
    const AreaRequest wide_request = wants_more_than_point(request) ? AreaRequest::all() : AreaRequest{};
    AreaPoint wide;
    const int code = QDB_GEO_GAREA8(area, options, u, v, wide_request, wide);
    // Without an area `result` stays untouched. Other failures go on: the point is written, and
    // requested parts take the initial values of `wide`, which the evaluation leaves unfilled when
    // it fails.
    if (!area) {
        return code;
    }
    // Starting from the caller's values lets the whole structure be assigned back below without
    // losing the parts not requested.
    AreaPointf narrowed = result;
    narrow_requested(wide, request, narrowed);
    // A point beyond the largest float has no single-precision form.
    if (!is_failure(code) && !finite_parts(narrowed, request)) {
        // Here `result` keeps its old content. A coordinate of 1e39 is finite in double precision
        // but ends here, as the largest float is about 3.4e38.
        return eval_code::failed;
    }
    result = narrowed;
    return code;
}

int QDB_GEO_GAREA1(std::span<const int> descriptor, Options options, float u, float v, const AreaRequest& request,
                   AreaPointf& result) {
    return QDB_GEO_GAREA2(named_area(descriptor), options, u, v, request, result);
}

int QDB_GEO_GAREA0(std::span<const int> descriptor, Options options, AreaCentre& result) {
    const Area* area = named_area(descriptor);
    if (!area) {
        return eval_code::failed;
    }
    // The range comes from the end of the chain of base areas, since that is the area
    // QDB_GEO_GAREA8 evaluates.
    const Area& end = last_area(*area);
    if (!has_domain(end)) {
        return eval_code::failed;
    }
    const std::vector<double>& p = end.parameters;
    // The middle of the range, rounded to single precision before the evaluation: u from 0 to 4
    // gives 2.
    const float u = static_cast<float>((p[1] + p[2]) / 2);
    const float v = static_cast<float>((p[3] + p[4]) / 2);
    AreaPoint centre;
    // Takes the given area, not `end`, so that the trace line carries the given area's number. A
    // range that is not finite or runs backwards passes has_domain and is refused here.
    const int code = QDB_GEO_GAREA8(area, options, u, v, AreaRequest::all(), centre);
    const Vec3f point = convert<float>(centre.point);
    const Vec3f normal = convert<float>(centre.normal);
    const Vec3f du = convert<float>(centre.du);
    const Vec3f dv = convert<float>(centre.dv);
    // The element at the centre times both ranges: an element of 2 over ranges of 3 and 5 gives
    // 30. It is exact only where the element's mean over the domain equals its value at the
    // centre, as on a plane.
    const auto estimate = static_cast<float>(static_cast<float>(centre.element) * (p[2] - p[1]) * (p[4] - p[3]));
    // An area or a point beyond the largest float has no single-precision centre.
    if (!is_failure(code) && (!std::isfinite(estimate) || !all_finite_vectors(point, normal, du, dv))) {
        return eval_code::failed;
    }
    result.point = point;
    result.normal = normal;
    result.du = du;
    result.dv = dv;
    // After a failed evaluation the vectors above are overwritten, but the caller's estimate
    // stays.
    if (!is_failure(code)) {
        result.estimate = estimate;
    }
    return code;
}

int QDB_GEO_GAR_TYPE1(std::span<const int> descriptor) {
    const Area* area = named_area(descriptor);
    // The type is that of the named area itself; its chain of base areas is not followed.
    return area ? GAR_TYPE(*area) : -1;
}

int QDB_GEO_GAR_PROPERTIES1(std::span<const int> descriptor, AreaProperties& result) {
    const Area* area = named_area(descriptor);
    if (!area) {
        return eval_code::failed;
    }
    // A code of its own tells an area that lacks parameters from one that was not found. The check
    // also covers the read of parameters[0] below.
    if (!has_domain(*area)) {
        return area_without_parameters;
    }
    AreaProperties properties;
    properties.type = GAR_TYPE(*area);
    properties.domain = GAR_BDPAR(*area);
    properties.value = static_cast<float>(area->parameters[0]);
    properties.axes = GAR_TA(*area);
    properties.origin = GAR_X0(*area);
    properties.box = GAR_EBOX(*area);
    // A damaged stored definition, or one beyond the largest float, has no single-precision properties.
    if (!finite_properties(properties)) {
        return eval_code::failed;
    }
    result = properties;
    return eval_code::done;
}

int QDB_GEO_SAR_PROPERTIES1(std::span<const int> descriptor, StructuralAreaValues& result) {
    const Area* area = named_area(descriptor);
    if (!area) {
        return eval_code::failed;
    }
    const q::Key key{area->kind, area->nr};
    std::array<q::Word, record_capacity> buffer{};
    const q::ReadResult read = q::CORE_QDB_READ_WORDS(area->slot, key, buffer, 0);
    if (!q::delivered(read.status)) {
        // The key is released after a failed read too, so both ways out behind the read give it
        // back.
        q::CORE_QDB_RELEASE_KEY(area->slot, key);
        return eval_code::failed;
    }
    // The view spans the delivered words alone, so the length a layout is matched by is the
    // delivered one, not the buffer's 256.
    const q::RecordView record(std::span<const q::Word>(buffer.data(), read.delivered));
    result = values_of(layout_for(area->kind, record), record);
    q::CORE_QDB_RELEASE_KEY(area->slot, key);
    // Also returned for a record without a fitting layout, whose `result` then holds the defaults.
    return eval_code::done;
}

}  // namespace qvx::geo
