#pragma once

// What the two area readers share: the chain of areas being read, the fetch of a base area through it, and
// the steps both take from their main records.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "qvx/geo/storage/area_item.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

/// The areas (kind, number) whose reading is under way, outermost first. A reference back into the chain
/// is a cycle, and the area that makes it does not read.
class AreaReadChain {
  public:
    /// Reference chains longer than this are taken for damage: no real area copies a copy of a copy so far.
    static constexpr std::size_t max_depth = 64;

    /// Starts the reading of (kind, number); false for a cycle or a chain too long.
    bool enter(int kind, int number);
    void leave() { areas_.pop_back(); }

  private:
    std::vector<std::pair<int, int>> areas_;
};

/// Counts from a record that make an area's lists: each one and their product must lie in 0 to this.
/// A surface of a structure never needs a million control points, and the limit keeps a damaged count
/// from claiming gigabytes.
inline constexpr long long max_control_points = 1'000'000;

/// The area of slot `slot`, kind 32 or 5, number `number`, read as part of `chain`: see `QDB_GEO_GET_GAR`.
std::shared_ptr<Area> fetch_area(int slot, int kind, int number, AreaReadChain& chain);

/// Fills a kind-32 or kind-5 area as part of `chain`.
GeoStatus read_area_32(Area& area, AreaReadChain& chain);
GeoStatus read_area_05(Area& area);

/// Parameter counts by geometry: planes, rotations and sweeps; NURBS surfaces (and the share a referring area
/// copies); Coons patches, whose parameters from 9 on come with the Coons record.
namespace area_parameters {
inline constexpr std::size_t full = 16;
inline constexpr std::size_t nurbs = 9;
inline constexpr std::size_t coons = 73;
}  // namespace area_parameters

/// Codes of a point record: a control point (3 and 7 unweighted, 8 weighted) or a knot.
namespace area_point_code {
inline constexpr q::Word unweighted = 3;
inline constexpr q::Word unweighted_7 = 7;
inline constexpr q::Word weighted = 8;
inline constexpr q::Word knot = 9;
}  // namespace area_point_code

/// Whether a point record of `code` carries control point (`i`, `j`), counted from 1, of `net`.
constexpr bool names_control_point(const ControlNet& net, q::Word code, q::Word i, q::Word j) {
    const bool control_point = code == area_point_code::unweighted || code == area_point_code::unweighted_7 ||
                               code == area_point_code::weighted;
    return control_point && i >= 1 && i <= net.nu && j >= 1 && j <= net.nv;
}

/// The row of a control point's weight.
inline constexpr int weight_row = 3;

/// Ends a failed read: releases the area's key and answers failed.
GeoStatus failed_read(const Area& area);

/// Ends a read whose records are all taken: an area whose knots are not finite or run backwards is refused as a
/// line's are (`failed_read`); any other releases its key, gets its area value and answers ok.
GeoStatus finished_read(Area& area);

/// Stores a knot of a point record: at `u_index` (from 1) of the u knots when that is 1 or more, else at
/// `v_index` of the v knots; an index past the list is passed over.
void take_knot(Area& area, q::Word u_index, q::Word v_index, double value);

/// Takes the Coons record (mode, boundary lines, parameters 9 to 72) into a Coons patch with all its
/// parameters; any other area passes it over.
void take_coons(Area& area, const q::RecordView& record);

/// Three reals from `first` on, widened.
Vec3 real3(const q::RecordView& record, std::size_t first);

/// The local system: three directions and the origin, 12 reals from `first` on.
void take_system(Area& area, const q::RecordView& record, std::size_t first);

/// The box from its extents x min, x max, y min, y max, z min, z max from `first` on, centre and half
/// extents computed in single precision.
void take_box(Area& area, const q::RecordView& record, std::size_t first);

/// `count` parameters from word `first` on, widened.
std::vector<double> reals(const q::RecordView& record, std::size_t first, std::size_t count);

/// Whether the NURBS counts can make the area's lists; if so, makes them (knots and `components` x nu x nv
/// control points, all 0).
bool make_nurbs_lists(Area& area, long long nu, long long nv, long long ku, long long kv, int components);

/// What `take_large_area_head` made of a main record: all of the area, a NURBS surface whose lists are
/// still to be made from the record's counts, or a type that is no geometry.
enum class HeadTaken { complete, nurbs, unknown };

/// Takes the 60-word main record of the kind-5 layout (word 0 is 0): system, box, type, definition words
/// and parameters. The area builders store the same record as the head of a kind-32 area.
HeadTaken take_large_area_head(Area& area, const q::RecordView& record);

}  // namespace qvx::geo
