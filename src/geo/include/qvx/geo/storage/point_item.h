#pragma once

// Point items: the points of a QDB (record kind 30, and kind 3 for numbers above 1,000,000) as the store
// keeps them, and their readers.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/spatial/octree.h"
#include "qvx/geo/storage/item_basics.h"

namespace qvx::geo {

/// Shape codes of a dimension block; a dimension record may give a positive code of its own.
namespace point_shape {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t two_sizes = -1;
inline constexpr std::int32_t one_size = -2;
}  // namespace point_shape

/// One dimension block of a point (`DIM`): its attribute and the half extents along the first and second
/// size, positive and negative.
struct PointDimensions {
    std::int32_t attribute = 0;
    float u_max = 0;
    float v_max = 0;
    float u_min = 0;
    float v_min = 0;
};

/// A point of a slot (`CGEO_GPT`). Block 0 of `shapes` and `dimensions` comes from the main point record,
/// blocks 1 to 3 from the dimension records of those numbers.
struct Point : ItemIdentity {
    Point() = default;
    Point(int slot_index, int record_kind, int item_number) : ItemIdentity{slot_index, record_kind, item_number} {}

    OctCube sphere;                        ///< `SPHERE`: the bounding sphere, radius and centre
    std::array<Vec3f, 3> directions{};     ///< `DIR`: first, second, third direction
    Vec3f coordinates;                     ///< `XYZ`
    std::array<std::int32_t, 4> shapes{};  ///< `SHAPE`, by block: a `point_shape` or a positive code
    std::array<PointDimensions, 4> dimensions{};

    ItemCounter<ItemFamily::point> counted;
};

/// The cube a point is entered in the octree with: its sphere.
inline OctCube octree_cube(const Point& point) {
    return point.sphere;
}

/// Fills `point` (its slot, kind and number set) from its records: ok when a main record was read, failed
/// when there is none or the database failed (the failure status is then in the slot's state word).
GeoStatus READ_GPT(Point& point);

/// The point `number` of slot `slot`, read on first request (as `kind`; a point already kept is answered
/// whatever its kind). Null for a number below 1, a slot outside 0..99, a point without main record or a
/// failed read. Without a number: reads every point of `kind` not yet kept and answers the last point met,
/// null when there was none or at the first that cannot be read.
std::shared_ptr<Point> QDB_GEO_GET_GPT(int slot, std::int32_t kind, std::optional<std::int32_t> number);

/// The same by a key of one to three values: (number) in the current database, as kind 30 up to 1,000,000
/// and kind 3 above; (kind, number) in the current database; (slot, kind, number). Null for other lengths.
std::shared_ptr<Point> QDB_GEO_GET_GPT_ITEM(std::span<const std::int32_t> key);

}  // namespace qvx::geo
