#pragma once

// The outward face of the area evaluation: the members of `QDB_GEO_GAREA8` by precision and addressing, the
// evaluation at the centre of an area, its type, its stored properties and the values of a structural area's
// record.
//
// An area descriptor is (number), (kind, number) or (slot, kind, number); kind 0 is 5 above 1,000,000 and 32
// else, and the slot is the current database's where none is given (`QDB_GEO_GET_GAR_ITEM`).

#include <array>
#include <optional>
#include <span>

#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/q/key.h"

namespace qvx::geo {

/// `AreaPoint` in single precision.
struct AreaPointf {
    Vec3f point;
    Vec3f du;
    Vec3f dv;
    Vec3f normal;
    float element = 0;
    Vec3f duu;
    Vec3f duv;
    Vec3f dvv;
};

/// `QDB_GEO_GAREA7`: `QDB_GEO_GAREA8` on the area the descriptor names; 128 when there is none.
int QDB_GEO_GAREA7(std::span<const int> descriptor, Options options, double u, double v, const AreaRequest& request,
                   AreaPoint& result);

/// `QDB_GEO_GAREA2`: `QDB_GEO_GAREA8` in single precision. When anything beyond the point is asked for, the
/// area is evaluated up to its second derivatives and the parts asked for are narrowed into `result`. A point
/// or part asked for that lies beyond the largest float answers 128 with nothing written.
int QDB_GEO_GAREA2(const Area* area, Options options, float u, float v, const AreaRequest& request, AreaPointf& result);

/// `QDB_GEO_GAREA1`: `QDB_GEO_GAREA2` on the area the descriptor names; 128 when there is none.
int QDB_GEO_GAREA1(std::span<const int> descriptor, Options options, float u, float v, const AreaRequest& request,
                   AreaPointf& result);

/// What `QDB_GEO_GAREA0` gives at the centre of an area.
struct AreaCentre {
    Vec3f point;
    Vec3f normal;
    Vec3f du;
    Vec3f dv;
    /// The area element times the domain's size: the area itself where the element is constant. Only when
    /// the evaluation did not fail.
    std::optional<float> estimate;
};

/// `QDB_GEO_GAREA0`: the named area at the centre of its domain (the end of its reference chain's domain, in
/// single precision), under `options`. Returns the evaluation's code; 128 when there is no such area, or
/// when the point, its frame or the estimate lies beyond the largest float, and then nothing is written.
int QDB_GEO_GAREA0(std::span<const int> descriptor, Options options, AreaCentre& result);

/// `QDB_GEO_GAR_TYPE1`: the type code stored in the named area itself (not the end of its chain); -1 when
/// there is no such area.
int QDB_GEO_GAR_TYPE1(std::span<const int> descriptor);

/// The stored properties of an area in single precision.
struct AreaProperties {
    int type = 0;
    std::array<float, 4> domain{};  ///< u min, u max, v min, v max
    float value = 0;                ///< parameter 0
    std::array<float, 9> axes{};    ///< the three axes, axis after axis
    std::array<float, 3> origin{};
    std::array<float, 6> box{};  ///< least corner, then greatest
};

/// The codes of `QDB_GEO_GAR_PROPERTIES1` beyond 0 and 128.
inline constexpr int area_without_parameters = 256;

/// `QDB_GEO_GAR_PROPERTIES1`: the properties of the named area itself (not the end of its chain). 0; 128 when
/// there is no such area, or when a value it would give is not finite in single precision (a damaged stored
/// definition); `area_without_parameters` when it holds no domain. `result` is written only on 0.
int QDB_GEO_GAR_PROPERTIES1(std::span<const int> descriptor, AreaProperties& result);

/// The values of a structural area's first record, by position.
struct StructuralAreaValues {
    std::array<q::Word, 5> values{};
    q::Word integer = 0;
    float real = 0;
    std::array<float, 3> reals{};
    std::array<q::Word, 17> text{};  ///< 68 characters, packed four a word

    friend bool operator==(const StructuralAreaValues&, const StructuralAreaValues&) = default;
};

/// `QDB_GEO_SAR_PROPERTIES1`: the values of the first record stored under the named area's key. The record
/// is read by its layout: an area of kind 32 with word 1 of 0 or 200 and exactly 48 words gives the values
/// from words 4 to 8, the integer from 9, the real from 21, the three reals from 22 to 24 and the text from
/// words 32 to 48; one of kind 32 with word 1 of 0 and another length gives the values from words 2 to 6,
/// the real from 14 and the text from 18 to 34; one of kind 5 with word 1 of 0 only the text, from 44 to 60
/// (words counted from 1). Any other record gives zeros, the text's words too. Returns 0; 128 when there is no
/// such area or its record cannot be read, and then `result` is not written.
int QDB_GEO_SAR_PROPERTIES1(std::span<const int> descriptor, StructuralAreaValues& result);

}  // namespace qvx::geo
