#pragma once

// What the readers of structural lines and axes share.

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/key.h"
#include "qvx/q/record_view.h"

namespace qvx::geo::line_reading {

/// Lengths below this count as no vector: no normal, no box given.
inline constexpr double no_vector = 1.0e-8f;
/// Stations and weights closer than this count as equal.
inline constexpr double equal_values = 1.0e-6f;
/// A line is closed when its ends are closer than this part of its length.
inline constexpr double closure_fraction = 0.01f;
/// The local-axes rule of a line that names none.
inline constexpr int default_orient = 15;

/// The lines being read, outermost first: a reference back to one of them would be a cycle.
struct ReadChain {
    std::vector<q::Key> keys;
    /// Whether an axis leaves out its secondary axes whose eccentricity is not finite, rather than failing.
    bool leaves_out_damaged_secondary_axes = false;
    /// The letter indices of the secondary axes left out so.
    std::vector<int> left_out_letters;

    bool contains(q::Key key) const;
};

/// The records of `key` in the slot's database, with the slot's state word cleared; none, with the
/// failure in the state word, when the database cannot give them.
std::optional<std::vector<q::Record>> key_records(int slot, q::Key key);

/// The line of `kind` and `number`, found in the slot's table when `options` keep items, else read; null
/// when it cannot be read or is one of `chain`.
LineHandle get_line(Slot& slot, int kind, int number, int options, ReadChain& chain);

/// Fill a new item from the records of its key.
GeoStatus read_structural_line(Line& item, ReadChain& chain);
GeoStatus read_axis(Line& item, ReadChain& chain);

/// Whether `read_structural_line` passes over the stored record as a segment cut short of its values, and so
/// whether a writer keeps it as it is.
bool passed_over_in_line(const q::Record& stored);
/// Whether `read_axis` passes over the stored record as cut short of the values it carries: a writer keeps such
/// a record as it is, since nothing read from it could write it back.
bool passed_over_in_axis(const q::Record& stored);
/// Whether `read_axis` takes nothing of the stored record, a kind it does not know: a writer keeps it as it is.
/// Heads are not among them: a writer places the first itself.
bool unread_in_axis(const q::Record& stored);
/// Whether the stored record is a control point of the second form (also in its older kind), which `read_axis`
/// counts as a point at the origin with weight 0 and reads nothing else of.
bool second_form_point_in_axis(const q::Record& stored);
/// Whether the stored record is a control point of either form (also in their older kinds), each of which
/// `read_axis` counts as a column.
bool control_point_in_axis(const q::Record& stored);
/// Whether the stored record is a span of a NURBS line.
bool nurbs_span_in_axis(const q::Record& stored);
/// Whether the stored record holds knots or a control point of either form (also in their older kinds).
bool curve_point_record_in_axis(const q::Record& stored);

/// The degree, knots and control points `read_axis` gives an axis of `type` from the knot and control point
/// records among `stored`.
struct CurveRead {
    int degree = 1;
    std::vector<double> knots;
    int rows = 3;
    std::vector<double> points;  ///< column by column, as `Line::cpt`
};
CurveRead curve_read_in_axis(const std::vector<q::Record>& stored, int type);

/// Whom a reference record may name.
enum class ReferenceTarget {
    by_number,  ///< a structural line below 1,000,000, an axis from there on
    axis,
};

/// Makes `item` refer to the line the reference record names and takes over its type, normal, box, segment
/// count, degree, plane and domain; the record's own domain wins when its two stations differ, and its
/// letter when it is one. `failed` when that line cannot be read.
GeoStatus take_reference(Line& item, q::RecordView record, ReferenceTarget target, ReadChain& chain);

/// The normal of a line that gives none: the unit vector of the slot's third axis, signed by its convention.
Vec3 default_normal(const Slot& slot);

/// The smallest box holding the points offered.
class Bounds {
  public:
    explicit Bounds(double start = std::numeric_limits<double>::max())
        : minimum_{start, start, start}, maximum_{-start, -start, -start} {}

    void widen(const Vec3& point);
    /// The cubic Bezier points of the segment, from its ends, tangents and station length.
    void widen(const LineSegment& segment);
    /// Whether no point has been offered.
    bool empty() const { return maximum_.x < minimum_.x; }
    /// Centre and half extents.
    ItemBox box() const;

  private:
    Vec3 minimum_;
    Vec3 maximum_;
};

/// Widens `bounds` by the box of the pieces of `segment` along `item` or along its offset secondary axis
/// `letter` (0 the item itself) where the segment is an arc or transition of more than half a turn, whose Bezier
/// points no longer enclose it (a whole circle's lie on its tangent). Whether it did.
bool widened_in_pieces(const Line& item, const LineSegment& segment, int letter, Bounds& bounds);

/// Whether a segment read from a record can be evaluated: its numbers (all but the two carried unchanged)
/// finite, its end station not before its start and, for a transition, the stretch it covers lying within its
/// element, which turns no more than `most_transition_turning`. A damaged record holding NaN, infinities or values such
/// as 1e30 fails this; its transition would be integrated for a long time to no point, or to a wrong one.
bool sound_segment(const LineSegment& segment);

/// Whether a line's segments can be evaluated: each `sound_segment`, the domain from the first start to the
/// last end not running backwards, and every segment lying within it. Segments stored out of order would
/// otherwise leave one outside the domain, its stations answered at the domain's end. Segments that start
/// again from the first station, as the pieces of an axis built piece by piece are stored until its gaps are
/// closed, and segments that leave gaps or overlap, are kept as they stand.
bool sound_segments(const std::vector<LineSegment>& segments);

/// No curve of an axis has a higher degree; a larger degree word is damage.
inline constexpr int largest_degree = 64;

/// Whether a NURBS curve of `point_count` control points and `degree` can be evaluated from `knots`, its
/// degree + point_count - 1 knots: a degree up to `largest_degree` and below the number of points (one control
/// point is that point, of degree 1 or below), knots finite and in order, spanning a domain of some length.
bool sound_knots(std::span<const double> knots, int degree, int point_count);

/// The most a transition element may turn (radians): the integration is quick and accurate to about this,
/// while the transitions of an alignment turn by less than one turn.
inline constexpr double most_transition_turning = 1e4;

/// A segment from its single-precision record (type and 21 or 22 values).
LineSegment segment_of(const records::SegmentRecord& record);

/// A segment from its double-precision record, whose bytes are the segment; words past the end read as 0.
LineSegment double_segment_of(q::RecordView record);

}  // namespace qvx::geo::line_reading
