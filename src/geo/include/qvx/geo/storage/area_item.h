#pragma once

// Area items: the areas of a QDB (record kind 32, and kind 5 for numbers above 1,000,000) as the store
// keeps them, and their readers.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/item_basics.h"

namespace qvx::geo {

/// The geometry of an area. Other numbers do not occur in an item.
enum class AreaType : std::int32_t {
    plane = 0,    ///< through `origin`, spanned by the first two axes
    nurbs = 3,    ///< NURBS surface, the weights not applied
    coons_4 = 4,  ///< Coons patch over four boundary lines
    coons_5 = 5,
    coons_6 = 6,
    nurbs_7 = 7,         ///< NURBS surface, as 3
    rational_nurbs = 8,  ///< NURBS surface with weighted control points
    rotation = 11,       ///< a generating line turned about an axis
    sweep = 12,          ///< a profile line moved along a direction or a path line
};

/// Whether the type is a NURBS surface (3, 7 or 8).
constexpr bool is_nurbs(AreaType type) {
    return type == AreaType::nurbs || type == AreaType::nurbs_7 || type == AreaType::rational_nurbs;
}
/// Whether the type is a Coons patch (4, 5 or 6).
constexpr bool is_coons(AreaType type) {
    return type == AreaType::coons_4 || type == AreaType::coons_5 || type == AreaType::coons_6;
}

/// The control points of a NURBS area (`CPT`): `components` values for each of `nu` x `nv` points, the
/// components fastest, then the first parameter's index, then the second's. Indexes from 0.
struct ControlNet {
    int components = 0;  ///< 4 (x, y, z, weight), or 5 with a fifth value
    int nu = 0;
    int nv = 0;
    std::vector<double> values;

    ControlNet() = default;
    /// All values 0; a count below 0 counts as 0.
    ControlNet(int component_count, int u_count, int v_count)
        : components(std::max(component_count, 0)),
          nu(std::max(u_count, 0)),
          nv(std::max(v_count, 0)),
          values(static_cast<std::size_t>(components) * static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv)) {}

    double& at(int component, int i, int j) { return values[offset(component, i, j)]; }
    double at(int component, int i, int j) const { return values[offset(component, i, j)]; }
    bool empty() const { return values.empty(); }

  private:
    std::size_t offset(int component, int i, int j) const {
        return static_cast<std::size_t>(component) +
               static_cast<std::size_t>(components) *
                   (static_cast<std::size_t>(i) + static_cast<std::size_t>(nu) * static_cast<std::size_t>(j));
    }
};

/// The boxes of a parameter grid's cells, which the start point search of the evaluation layer makes.
struct ParameterGridCells;

struct Line;

/// What a cache of an area took from one of the lines the area is built on: the items the line was read through
/// (the one named, and the end of its reference chain) and a digest of what its evaluation depends on, so that a
/// line released, made again or changed in place since can be told.
struct LineStamp {
    std::int32_t number = 0;
    std::weak_ptr<const Line> given;
    std::weak_ptr<const Line> geometry;
    std::uint64_t digest = 0;
};

/// The parameter grid the evaluation layer builds on an area for fast point lookup: the grid values of
/// each parameter and the surface point at each pair, `u` fastest.
struct ParameterGrid {
    std::vector<double> u;     ///< `GU`; its size is `NGU`
    std::vector<double> v;     ///< `GV`; its size is `NGV`
    std::vector<Vec3> points;  ///< `GPTS`: point (i, j) at i + u.size() * j
    /// The cells' boxes, made by the first start point search; whoever changes the grid resets them.
    std::shared_ptr<const ParameterGridCells> cells;
    /// The lines its points were taken from, as they were then.
    std::vector<LineStamp> lines;
};

/// An area of a slot (`CGEO_GAR`).
///
/// `parameters` (`GPAR`) holds the area value at 0, the range of the first surface parameter at 1 and 2 and
/// of the second at 3 and 4, and further values by type: 16 for planes, rotations and sweeps, 9 for NURBS
/// surfaces, 73 for Coons patches (9 to 72 from the Coons record); it is empty when the area has none.
/// `definition` (`IDEF`): for NURBS surfaces `nu`, `nv` and the degrees `ku`, `kv`; for Coons patches the
/// mode and the four boundary line numbers; for rotations and sweeps the line numbers; for planes of kind 32
/// two integers at 2 and 3.
struct Area : ItemIdentity {
    Area() = default;
    Area(int slot_index, int record_kind, int item_number) : ItemIdentity{slot_index, record_kind, item_number} {}

    ItemBox box;                               ///< `CBOX`
    std::array<Vec3, 3> axes{};                ///< `AXES`: the local system's three directions
    Vec3 origin;                               ///< `ORIGIN`
    std::int32_t spare = 0;                    ///< `SPARE`
    AreaType type = AreaType::plane;           ///< `TYPE`
    std::array<std::int32_t, 5> definition{};  ///< `IDEF`
    std::int32_t extension = 0;                ///< `IEXT`: word 8 of a kind-5 main record
    std::vector<double> parameters;            ///< `GPAR`, from 0
    std::vector<std::int32_t> list;            ///< `LIST`: the integers of the list record
    std::vector<double> u_knots;               ///< `UKNOT`: nu + ku - 1 knots, the clamped ends left out
    std::vector<double> v_knots;               ///< `VKNOT`: nv + kv - 1 knots
    ControlNet control_points;                 ///< `CPT`
    /// A cache of the evaluation layer, built on areas that are otherwise read only.
    mutable ParameterGrid grid;
    /// `REF`: the base area this one copies its geometry from, kept alive by this share. Knots, control
    /// points and Coons values stay with the base.
    std::shared_ptr<const Area> base;

    ItemCounter<ItemFamily::area> counted;
};

/// The cube an area is entered in the octree with.
inline OctCube octree_cube(const Area& area) {
    return octree_cube(area.box);
}

/// The numbers of the lines an area is built on: a rotation's generating line, a sweep's profile and path, a
/// Coons patch's four sides. None for NURBS areas and planes.
std::vector<std::int32_t> lines_built_on(const Area& area);

/// `QDB_GEO_GAR_CLEAR`: releases the area's lists, arrays and grid; its other fields stay.
void QDB_GEO_GAR_CLEAR(Area& area);

/// Fills `area` (slot, kind 32 and number set) from its records of kind 32: ok when a main record or a base
/// reference was taken and the database did not fail; failed otherwise, and then the key is released.
GeoStatus READ_GAR_32(Area& area);

/// Fills `area` (slot, kind 5 and number set) from its records of kind 5, as `READ_GAR_32`.
GeoStatus READ_GAR_05(Area& area);

/// The area of slot `slot`, kind 32 or 5, number `number`, read on first request. Null for another kind, a
/// number below 1, a slot outside 0..99 or an area that cannot be read (which is read again next time).
/// Without a number: reads every area of the kind not yet kept and answers the last one, null when there
/// was none or at the first that cannot be read.
std::shared_ptr<Area> QDB_GEO_GET_GAR(int slot, std::int32_t kind, std::optional<std::int32_t> number);

/// The same by a key list: (number), (kind, number) or (slot, kind, number, ...), the current database
/// where no slot is given; kind 0 takes 5 above 1,000,000 and 32 else. Null for an empty key.
std::shared_ptr<Area> QDB_GEO_GET_GAR_ITEM(std::span<const std::int32_t> key);

}  // namespace qvx::geo
