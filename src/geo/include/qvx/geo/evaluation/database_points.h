#pragma once

// The points of a QDB as callers ask about them: where a point is and how it is oriented, what it stores
// besides (property codes and blocks, its descriptive text), and which point lies nearest given
// coordinates. Everything is in single precision, as the points are stored.
//
// A point is named by a descriptor of one to three integers: (number), (kind, number) or (slot, kind,
// number), read into its slot on demand (qvx/geo/storage/point_item.h).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "qvx/geo/evaluation/record_text.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/point_item.h"

namespace qvx::geo {

/// The coordinates of a point that was not found.
inline constexpr float missing_point_coordinate = -1.0e30f;

/// Where a point is: its coordinates and its three local axes (first, second, third direction).
struct PointPlacement {
    Vec3f coordinates{missing_point_coordinate, missing_point_coordinate, missing_point_coordinate};
    std::array<Vec3f, 3> axes{};
};

/// The coordinates and local axes of the point the descriptor names: 0, or 128 for a point that does not
/// exist, whose coordinates are then -1e30 each.
int QDB_GEO_GPT1(std::span<const int> descriptor, PointPlacement& result);

/// The text record of a point: the integer and the packed text of its records that begin with the word 0.
struct PointText {
    q::Word value = 0;
    RecordText text{};
};

/// What a point stores besides its position: its four property codes and blocks and, when asked for and
/// present, its text.
struct PointProperties {
    std::array<std::int32_t, 4> codes{};
    std::array<PointDimensions, 4> blocks{};
    std::optional<PointText> text;  ///< from the last record that begins with 0; none without such a record
};

/// The properties of the point the descriptor names; its records are read for the text only when
/// `with_text` is set. 0, or 128 for a point that does not exist or whose records cannot be read (`result` is
/// then untouched).
int QDB_GEO_GPT_PROPERTIES1(std::span<const int> descriptor, bool with_text, PointProperties& result);

/// The point nearest to given coordinates, and its distance.
struct NearestPoint {
    std::shared_ptr<Point> point;  ///< null when no point lies within the tolerance
    /// The distance of the nearest point, also when it lay beyond the tolerance; about 1.8e19 (the root of
    /// the largest float) when the slot has no point at all.
    float distance = 0;
};

/// The point of slot `slot` nearest to `coordinates`, if it lies within `tolerance` (a point at exactly
/// that distance is found; none within a negative tolerance or one that is not a number). With the slot's octree only
/// the points it holds near the coordinates (in the cube of twice the tolerance about them) are looked at; without one
/// every point of the database is read. Of points at the same distance the first met wins: the octree's order, or else
/// ascending numbers. Distances are computed in single precision. Where the database's points cannot be walked, or a
/// candidate cannot be read, none is found, as in a database without points, and the failure is kept in the slot's
/// state.
NearestPoint QDB_GEO_FIND_GPT2(int slot, const Vec3f& coordinates, float tolerance);

/// The number of the point `QDB_GEO_FIND_GPT2` finds (0 for none), and the distance.
struct NearestPointNumber {
    int number = 0;
    float distance = 0;
};
NearestPointNumber QDB_GEO_FIND_GPT1(int slot, const Vec3f& coordinates, float tolerance);

}  // namespace qvx::geo
