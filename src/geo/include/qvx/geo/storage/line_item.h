#pragma once

// The in-memory form of one line or axis of a QDB: its segments, NURBS data, alignment and vertical
// tables, secondary axes and axis variables, its reference to another line, its station domain and box.
//
// Items live on the heap behind a `LineHandle` and are made by `QDB_GEO_GLN_ALLOCATE`. A line table of a
// data slot holds the items read for keeping; an item read for a caller belongs to that caller. A line
// may refer to another line (`ref`): it then has no geometry lists of its own, and the geometry is that of
// the end of its reference chain. The reference is counted on the item referred to, which lives as long
// as anything holds or refers to it.
//
// Lists are 0-based; numbers that are results or stored (secondary-axis variable positions) count from 1.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/item_basics.h"
#include "qvx/geo/storage/item_box.h"
#include "qvx/q/key.h"

namespace qvx::geo {

/// The record kinds of line items.
namespace line_kind {
inline constexpr int axis = 3;         ///< numbers above `axis_number_base`
inline constexpr int structural = 31;  ///< numbers 1 to `axis_number_base`
}  // namespace line_kind

/// Axes are numbered above this; a structural line n without records of its own may be the axis n + this.
inline constexpr int axis_number_base = 1000000;

/// `Line::type`, the geometry type of a line.
namespace line_type {
inline constexpr int undefined = -1;  ///< a new or cleared item
inline constexpr int straight = 0;    ///< exactly one segment, of segment type 1 with radius 0
/// 1 to 4: a line of segments; the type is the largest segment type that occurs.
inline constexpr int arcs = 1;  ///< straights and circular arcs of constant signed radius
inline constexpr int largest_segment_type = 4;
inline constexpr int nurbs = 5;             ///< control points of 3 rows (x, y, z)
inline constexpr int rational_nurbs = 6;    ///< 4 rows (x w, y w, z w, w)
inline constexpr int rational_nurbs_7 = 7;  ///< 7 rows (x w, y w, z w, three weighted values, w)
}  // namespace line_type

/// Whether `type` is one of the NURBS types 5 to 7.
constexpr bool is_nurbs_type(int type) {
    return type >= line_type::nurbs && type <= line_type::rational_nurbs_7;
}

/// The rows of a control point of a NURBS line of `type`: 3, 4 or 7; 0 for a type without control points.
constexpr int control_rows_for(int type) {
    switch (type) {
        case line_type::nurbs:
            return 3;
        case line_type::rational_nurbs:
            return 4;
        case line_type::rational_nurbs_7:
            return 7;
        default:
            return 0;
    }
}

/// Bits of `Line::options`.
namespace line_option {
inline constexpr int keep = 1;       ///< the item is kept in its slot's line table and octree
inline constexpr int defaults = -1;  ///< what a reader given no options uses: kept
}  // namespace line_option

/// One segment of a line, laid out as the double-precision segment record of an axis (words 0 and 1 the
/// integers, then 22 doubles), so that the record's bytes are the segment.
struct LineSegment {
    std::int32_t type = 0;     ///< 1 to 7
    std::int32_t subtype = 0;  ///< the variant of a type-2 segment, else 0
    double radius = 0;         ///< signed; 0 for a straight
    double u0 = 0;             ///< start parameter (NURBS spans)
    double du = 0;             ///< parameter length: a station distance maps to du / (s1 - s0) of it
    double s0 = 0;             ///< start station
    Vec3 p0;                   ///< start point
    Vec3 t0;                   ///< unit start tangent
    double k0 = 0;             ///< start curvature
    double extra0 = 0;         ///< carried unchanged
    double s1 = 0;             ///< end station
    Vec3 p1;                   ///< end point
    Vec3 t1;                   ///< unit end tangent
    double k1 = 0;             ///< end curvature
    double extra1 = 0;         ///< carried unchanged
    double extra2 = 0;         ///< carried unchanged; 0 when read from a single-precision record

    friend bool operator==(const LineSegment&, const LineSegment&) = default;
};
static_assert(sizeof(LineSegment) == 46 * sizeof(q::Word));

/// The length of the transition element that a segment of type 2 with a radius and two different
/// curvatures follows: r² |k1 - k0|. The segment covers `du` of it from `extra2` on.
inline double transition_length(const LineSegment& segment) {
    return std::abs(segment.radius * segment.radius * (segment.k1 - segment.k0));
}

/// A secondary axis of a line: an offset axis identified by its letter.
struct SecondaryAxis {
    int id = 0;      ///< letter index 1 to 26 (A to Z)
    int ref_nr = 0;  ///< the line that defines it; 0 when the offsets do
    double dy = 0;   ///< offset along the line's second local axis
    double dz = 0;   ///< offset along the third
    /// Positions (from 1) in `Line::var` of the first and last segment of the variables named `text1` and
    /// `text2`; 0 when there is none.
    int var1_first = 0;
    int var1_last = 0;
    int var2_first = 0;
    int var2_last = 0;
    std::array<q::Word, 4> text1{};  ///< 16 packed characters: the variable that varies `dy`; blank if none
    std::array<q::Word, 4> text2{};  ///< the variable that varies `dz`

    friend bool operator==(const SecondaryAxis&, const SecondaryAxis&) = default;
};

/// One segment of an axis variable: from `vs0` on a cubic in the station distance d = s - vs0 (d not
/// below 0), or a formula of the station variable "S_ACT".
struct AxisVariableEntry {
    std::int32_t record_type = 110;
    std::array<q::Word, 4> name{};  ///< 16 packed characters
    std::int32_t vkind = 0;         ///< bits 0-3: 0 to 4 a cubic, else `formula`
    double vs0 = 0;
    std::array<double, 4> coef{};             ///< c0 + c1 d + c2 d² + c3 d³
    std::array<q::Word, 5> carried_start{};   ///< 20 characters carried unchanged
    std::array<q::Word, 10> formula{};        ///< 40 characters
    std::array<q::Word, 10> carried_slope{};  ///< 40 characters carried unchanged

    friend bool operator==(const AxisVariableEntry&, const AxisVariableEntry&) = default;
};

/// An alignment-table record (type 121), kept whole.
using AlignmentEntry = std::array<q::Word, 46>;
/// A vertical-table record (type 122), kept whole.
using VerticalEntry = std::array<q::Word, 14>;

struct Line;
using LineHandle = std::shared_ptr<Line>;

/// A counted reference to a line: while it designates an item, that item's `ref_count` counts it, and the
/// item lives.
class LineRef {
  public:
    LineRef() = default;
    explicit LineRef(LineHandle target);
    LineRef(const LineRef& other);
    LineRef(LineRef&& other) noexcept;
    LineRef& operator=(LineRef other) noexcept;
    ~LineRef();

    Line* get() const { return target_.get(); }
    const LineHandle& handle() const { return target_; }
    Line& operator*() const { return *target_; }
    Line* operator->() const { return target_.get(); }
    explicit operator bool() const { return target_ != nullptr; }

    /// Designates nothing any more.
    void reset();

  private:
    LineHandle target_;
};

/// One line (kind 31) or axis (kind 3) of a data slot. Every field starts at zero except where noted.
///
/// For the NURBS types 5 to 7 `nseg` is the number of control points, held column by column in `cpt`
/// with `cpt_rows` rows each (homogeneous for types 6 and 7, the weight in the last row), with at least
/// `nseg` + `degree` - 1 knots in `knot` (the clamped knot vector without its two outermost values); the
/// segments are then the spans, with start parameter and parameter length. A referring item carries copies
/// of the chain end's `type`, `tnorm`, `cbox`, `nseg`, `degree` and `plane`, and its own domain and letter.
struct Line : std::enable_shared_from_this<Line> {
    Line(int slot, int kind, int number);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    /// Leaves long arrays to the next line that grows long on this thread.
    ~Line();

    int slot = 0;       ///< the data slot (0 to 99) whose database the item comes from
    int kind = 0;       ///< `line_kind`
    int nr = 0;         ///< the item number: the key of its records and in the line table
    int secondary = 0;  ///< letter index 1 to 26 of the referred item's secondary axis followed; 0 its main axis
    int options = line_option::defaults;  ///< `line_option` bits the item was read with
    int ref_count = 0;                    ///< the number of items whose `ref` designates this one
    int type = line_type::undefined;      ///< `line_type`
    int closed = 0;                       ///< 1 when the line ends where it starts
    Vec3 tnorm;                           ///< reference normal
    int orient = 0;                       ///< rule code of the local axes (15 by default when read)
    double orient_value = 0;              ///< the value belonging to that rule
    Vec3 orient_dir;                      ///< reference direction of the local axes: unit length, or zero
    ItemBox cbox;
    int nseg = 0;               ///< segments; for the NURBS types the control points
    int degree = 0;             ///< NURBS degree; 0 for items read from kind 31
    int plane = 0;              ///< signed plane code, -3 to 3
    std::array<int, 2> attr{};  ///< two integer attributes: for a structural line its start and end point
    double smin = 0;            ///< smallest station of the domain
    double smax = 0;            ///< largest station

    std::vector<LineSegment> geo;
    std::vector<SecondaryAxis> sec;      ///< sorted by `id` when built by `QDB_GEO_GLN_ADD_SECONDARY_AXIS`
    std::vector<AxisVariableEntry> var;  ///< by name (words as signed integers), then `vs0`
    std::vector<AlignmentEntry> atb;
    std::vector<VerticalEntry> vtb;
    std::optional<std::vector<std::int32_t>> list;  ///< the integers of the line's list record, if it has one
    std::vector<double> knot;
    std::vector<double> cpt;  ///< column-major, `cpt_rows` a column
    int cpt_rows = 0;

    LineRef ref;  ///< the item this one refers to
    /// Keeps an item that a caller of the exported routines owns alive until that caller frees it.
    LineHandle exported_hold;
    ItemCounter<ItemFamily::line> counted;

    /// The number of control-point columns.
    int cpt_columns() const { return cpt_rows > 0 ? static_cast<int>(cpt.size()) / cpt_rows : 0; }
    /// Row `row` of control point `column`, both from 0.
    double& cpt_at(int row, int column) { return cpt[static_cast<std::size_t>(column * cpt_rows + row)]; }
    double cpt_at(int row, int column) const { return cpt[static_cast<std::size_t>(column * cpt_rows + row)]; }
};

/// The end of the item's reference chain: the item itself when it refers to nothing.
const Line& chain_end(const Line& item);
Line& chain_end(Line& item);

/// Whether every number of the segment's geometry is finite (the carried words are not looked at).
bool is_finite(const LineSegment& segment);

/// Whether the geometry of the item is finite: its domain, segments, knots and control points.
bool has_finite_geometry(const Line& item);

/// Whether the item is drawn along one of the secondary axes that its chain end defines, away from that
/// end's geometry: its `secondary` letter names one of them.
bool follows_secondary_axis(const Line& item);

/// The cube a line or axis is entered in the octree with.
inline OctCube octree_cube(const Line& line) {
    return octree_cube(line.cbox);
}

/// A new undefined item of the slot, kind and number: `type` -1, `options` -1, no lists, no reference.
LineHandle QDB_GEO_GLN_ALLOCATE(int slot, int kind, int number);

/// Releases the item's lists and makes it undefined (`type` -1). Its identity, reference, counts and
/// scalar geometry stay.
void QDB_GEO_GLN_CLEAR(Line& item);

/// Gives up the caller's hold on the item and empties `item`. The item goes when nothing else holds or
/// refers to it, and then releases its own reference: a referred item not kept in a table goes with its
/// last referrer. Nothing happens for an empty handle.
void QDB_GEO_GLN_DEALLOCATE(LineHandle& item);

/// Makes `target` a deep copy of the geometry of `source`, or of the end of its reference chain when
/// `follow_reference` is set. The target keeps its slot, kind, number, options, count of referrers and
/// `closed`; it gets no alignment, vertical or list records. Its old reference is dropped, and it refers to
/// what the source copied from refers to. Copying an item onto itself, or onto an item on its reference
/// chain, changes nothing.
void QDB_GEO_GLN_COPY(const Line& source, Line& target, bool follow_reference = false);

/// Makes `item` refer to `reference` in place of what it referred to. A reference that would close a
/// cycle (the reference's chain reaches `item`) is refused: false, and nothing changes.
bool QDB_GEO_GLN_CONNECT_REF(Line& item, const LineHandle& reference);

/// Stores the secondary axis in `item.sec`, which stays sorted by letter: an entry of the same letter is
/// replaced. Answers the entry's position, counted from 1, or -1 (nothing stored) for a letter of 0 or an
/// offset that is not finite.
int QDB_GEO_GLN_ADD_SECONDARY_AXIS(Line& item, const SecondaryAxis& entry);

}  // namespace qvx::geo
