#pragma once
// What a position's BVBS records are made from, the position itself or one of its variable-length rows, and the
// shapes, flags and angles that the record writing, its bends and its variant comparison share.

#include <quorvex/bvbs_format/as_written.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "export/bvbs_records.h"
#include "reader/numbers.h"
#include "reader/records.h"

namespace kolt::bvbs {

/// The kind of a mesh position; every other is a bar.
inline constexpr int meshKind = 1;
/// A leg shorter than this is no leg of the bending machine's.
inline constexpr float shortestLeg = 0.01f;
// A variant's radius this close to zero counts as none.
inline constexpr float noRadius = 2.22e-10f;
/// The segment flag of a value that each variant gives.
inline constexpr int variableFlag = 1;
/// The bend on a radius ("12") and the arc ("67").
inline constexpr int radiusCornerShape = 5;
inline constexpr int arcShape = 25;
/// The S bar "D3A", whose middle is a half circle drawn as chords.
inline constexpr int sBarWithCircleShape = 29;
/// The chord of a twenty-fourth of a turn per metre of its radius, 2 sin(7.5 degrees), as the half circle of "D3A" is
/// drawn.
inline constexpr double sBarChordPerRadius = 0.26105238444010315;

/// A value of the list as it was written, in double precision.
inline double writtenValue(float value) {
    return quorvex::bvbs::written_decimal(value);
}
/// How far, in degrees, a turn worked out from the drawn points in single precision may lie from the half degree
/// it is; a turn of two decimals that ends in five lies 0.005 from it.
inline constexpr float halfDegreeNoise = 0.002f;
inline constexpr float halfTurn = 180.0f;

/// The record whose values come from the position (no row) or from one variable-length row.
struct RecordSource {
    const BvbsPosition& input;
    const VARL* row = nullptr;  ///< the variant of this record; null for a single record
    int number = 0;             ///< from 1 for a variant record

    float length() const { return row != nullptr ? row->length : input.position.length; }
    /// The length as written, in double precision: the metres that a difference list left a bar in running metres.
    double writtenLength() const {
        return row != nullptr ? writtenValue(row->length) : kolt::writtenLength(input.position);
    }
    int count() const { return row != nullptr ? row->count : input.position.count; }

    /// Segment value `index` (0 for a), taken from the row for a variable dimension.
    float value(std::size_t index) const {
        if (row != nullptr && input.shape->flags[index] != 0)
            return row->values[index];
        return input.shape->values[index];
    }

    /// The radius of the arc of leg `k`: the row's second value of the dimension numbered as the leg is among the
    /// bar's own, after the start hook's legs, when it gives one, else `radius`, which is also the radius of a single
    /// record. A bar with a start hook so takes the radius that the same bar without one does.
    float arcRadius(std::size_t k, float radius) const {
        const std::size_t hookPoints = static_cast<std::size_t>(std::max(input.startHookPoints, 0));
        if (row == nullptr || k <= hookPoints || k - hookPoints > static_cast<std::size_t>(segmentCount))
            return radius;
        const float second = row->radii[k - hookPoints - 1];
        return std::fabs(second * 1000.0f) <= noRadius ? radius : second;
    }

    /// The length of a free form's leg that leaves `point`: in a variant record the row's value of that leg when
    /// it varies, as the row gives every varying leg of the form by its place among the coordinates.
    float freeFormLeg(const BIEGEPUNKT& point) const {
        const int leg = point.section - roundToInt(input.shape->values[0]);
        if (row == nullptr || point.section < 0 || leg < 0 || leg >= segmentCount ||
            input.shape->flags[static_cast<std::size_t>(leg)] != variableFlag)
            return point.value;
        return row->values[static_cast<std::size_t>(leg)];
    }

    /// The row's value of dimension `label` (1 for a), or `value` in a single record or for no label.
    float labelled(int label, float value) const {
        if (row == nullptr || label < 1 || label > segmentCount)
            return value;
        return row->values[static_cast<std::size_t>(label - 1)];
    }
};

}  // namespace kolt::bvbs
