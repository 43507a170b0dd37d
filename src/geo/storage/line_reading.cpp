/*
 * Reads axes and structural lines from the database into line items, and checks the segments and
 * knots they are made of. A request enters through `QDB_GEO_GET_GLN` and reaches `get_line`, which
 * reads the line directly or by way of the slot's table. When a record names another line,
 * `take_reference` comes back to `get_line` with the same `ReadChain`, whose keys tell which lines
 * are still being read. Failures come back as null handles, empty optionals or a failed status,
 * and a database failure met by `key_records` is also noted in the slot's state, which callers can
 * ask about afterwards.
 */
#include "qvx/geo/storage/line_reading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>

#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/evaluation/line_boxes.h"
#include "qvx/geo/numeric/knot_spans.h"
#include "qvx/geo/numeric/nurbs_construction.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/databases.h"
#include "qvx/q/printer.h"
#include "storage/line_record_reading.h"

namespace qvx::geo {

namespace line_reading {

namespace {

// Each reference is read within the one that names it. As for areas, a chain longer than this is taken for
// damage (no line refers to a copy of a copy so far), refused before it exhausts the stack.
constexpr std::size_t most_chained_references = 64;

LineHandle read_new_line(int slot, int kind, int number, int options, ReadChain& chain) {
    const q::Key key{kind, number};
    if (chain.keys.size() >= most_chained_references || chain.contains(key)) {
        return nullptr;
    }
    LineHandle item = QDB_GEO_GLN_ALLOCATE(slot, kind, number);
    // Set before reading, because `take_reference` passes the item's options on to the line it
    // refers to.
    item->options = options;
    chain.keys.push_back(key);
    const GeoStatus status =
        kind == line_kind::structural ? read_structural_line(*item, chain) : read_axis(*item, chain);
    // Taken off again so that the same line may be named a second time beside this one; only
    // nesting is refused.
    chain.keys.pop_back();
    return status == GeoStatus::ok ? item : nullptr;
}

ItemTable<Line>& table_of(Slot& slot, int kind) {
    return kind == line_kind::axis ? slot.axes : slot.lines;
}

}  // namespace

bool ReadChain::contains(q::Key key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::optional<std::vector<q::Record>> key_records(int slot, q::Key key) {
    // Clears what an earlier read left behind, so that the state afterwards speaks of this read
    // alone.
    INIT_QDB_STATE(slot);
    const q::Database* database = q::databases().find(slot);
    if (!database) {
        ASSERT_QDB_STATE(slot, q::Status::no_database);
        return std::nullopt;
    }
    try {
        return database->records(key);
    } catch (const q::StorageError&) {
        ASSERT_QDB_STATE(slot, q::Status::storage_failed);
        return std::nullopt;
    }
}

// Numbers below 1 give null without touching the database or the slot's state. Without `keep` the
// line is read anew for each call and does not pass through the slot's table.
LineHandle get_line(Slot& slot, int kind, int number, int options, ReadChain& chain) {
    if (number < 1) {
        return nullptr;
    }
    auto read = [&](int slot_index, int item_kind, int item_number) {
        return read_new_line(slot_index, item_kind, item_number, options, chain);
    };
    if ((options & line_option::keep) == 0) {
        return read(slot.index, kind, number);
    }
    return fetch_item(slot, table_of(slot, kind), kind, number, read);
}

GeoStatus take_reference(Line& item, q::RecordView record, ReferenceTarget target, ReadChain& chain) {
    const q::Word negated = record.word(0);
    if (negated == std::numeric_limits<q::Word>::min()) {
        return GeoStatus::failed;
    }
    // A reference whose domain is not finite or runs backwards is damaged: its line could not be evaluated at
    // its ends, or every station would clamp to its end.
    const auto reference = records::layout_of<records::LineReference>(record.words());
    if (!all_finite(std::array{reference.start, reference.end}) ||
        static_cast<double>(reference.start) - reference.end > equal_values) {
        return GeoStatus::failed;
    }
    const int number = -negated;
    // A number from `axis_number_base` up means an axis even where the record does not ask for
    // one.
    const bool is_axis = target == ReferenceTarget::axis || number >= axis_number_base;
    // `item.slot` must be a valid slot index, since `slot` gives null for one out of range.
    Slot& slot = *geometry_store().slot(item.slot);
    const LineHandle referenced =
        get_line(slot, is_axis ? line_kind::axis : line_kind::structural, number, item.options, chain);
    if (!referenced || !QDB_GEO_GLN_CONNECT_REF(item, referenced)) {
        return GeoStatus::failed;
    }
    // These are copied so that they can be asked of the item directly; the segments and secondary
    // axes stay with the referenced line.
    item.type = referenced->type;
    item.tnorm = referenced->tnorm;
    item.cbox = referenced->cbox;
    item.nseg = referenced->nseg;
    item.degree = referenced->degree;
    item.plane = referenced->plane;
    item.secondary = reference.letter >= 1 && reference.letter <= 26 ? reference.letter : 0;
    item.smin = referenced->smin;
    item.smax = referenced->smax;
    // Equal start and end stand for the whole referenced line. With a referenced domain of 0 to
    // 50, a record of 0 and 0 keeps 0 to 50, while 10 and 20 cut it to that stretch.
    if (std::abs(static_cast<double>(reference.start) - reference.end) > equal_values) {
        item.smin = reference.start;
        item.smax = reference.end;
    }
    // Only a reference over the full length stays closed: 10 to 20 of a closed line from 0 to 50
    // differs by 40 and is open.
    const double length_difference = (referenced->smax - referenced->smin) - (item.smax - item.smin);
    if (referenced->closed != 0 && std::abs(length_difference) < equal_values) {
        item.closed = 1;
    }
    return GeoStatus::ok;
}

Vec3 default_normal(const Slot& slot) {
    Vec3 normal;
    // The axis order counts from 1. The clamp keeps the index within the three components even for
    // a value out of range: 3 gives index 2, and so does 7.
    const int third_axis = std::clamp(slot.axis_order[2], 1, 3) - 1;
    normal[third_axis] = slot.axis_convention < 0 ? -1.0 : 1.0;
    return normal;
}

void Bounds::widen(const Vec3& point) {
    for (int axis = 0; axis < 3; ++axis) {
        // A NaN coordinate changes nothing, as its comparisons are false and the old limit is
        // kept.
        minimum_[axis] = std::min(minimum_[axis], point[axis]);
        maximum_[axis] = std::max(maximum_[axis], point[axis]);
    }
}

void Bounds::widen(const LineSegment& segment) {
    // A Bezier curve stays within the hull of its control points, so a box around them holds the
    // curve without sampling it, though it may be larger than the curve needs.
    for (const Vec3& point :
         QDB_GEOX_SEGMENT_TO_BEZIER(segment.p0, segment.t0, segment.p1, segment.t1, segment.s1 - segment.s0)) {
        widen(point);
    }
}

// False means that `bounds` is unchanged and the segment still has to be added in another way:
// either it is a single piece or no box could be found for it.
bool widened_in_pieces(const Line& item, const LineSegment& segment, int letter, Bounds& bounds) {
    if (arc_piece_count(segment, segment.s0, segment.s1) == 1) {
        return false;
    }
    const std::optional<ItemBox> part =
        QDB_GEO_BBOX8(view_line(&item, letter), std::array<double, 2>{segment.s0, segment.s1});
    if (!part) {
        return false;
    }
    // Two opposite corners are enough for a box: centre 5 and half extent 2 on an axis widen it to
    // 3 and 7.
    bounds.widen(part->centre - part->half_extents);
    bounds.widen(part->centre + part->half_extents);
    return true;
}

ItemBox Bounds::box() const {
    return {(minimum_ + maximum_) / 2.0, (maximum_ - minimum_) / 2.0};
}

namespace {

/// How far a transition's stretch may reach beyond its element: the rounding of its single-precision
/// record, with room to spare.
constexpr double element_overrun = 1e-3;

/// Whether the transition the segment follows is one: a finite length, the segment's stretch within it and
/// a turning within bounds.
bool sound_transition(const LineSegment& segment) {
    const double element = transition_length(segment);
    if (!std::isfinite(element) || !(element > 0)) {
        return false;
    }
    // For an element of length 100 the stretch may overrun by 0.1 plus the length tolerance, so a
    // start at -0.05 still passes.
    const double slack = element_overrun * element + QDB_GEOX_GET_DLTOL();
    const double from = segment.extra2;
    const double to = segment.extra2 + segment.du;
    // Curvature times length bounds the angle turned: 0.01 over a length of 200 is at most 2
    // radians.
    const double largest_curvature = std::max(std::abs(segment.k0), std::abs(segment.k1));
    return from >= -slack && to >= from && to <= element + slack &&
           largest_curvature * element <= most_transition_turning;
}

}  // namespace

bool sound_segment(const LineSegment& segment) {
    const double reals[] = {segment.radius, segment.u0, segment.du, segment.s0,
                            segment.k0,     segment.s1, segment.k1, segment.extra2};
    // Comes before the comparisons below, which are false for NaN and would let it through.
    if (!all_finite(reals) || !all_finite_vectors(segment.p0, segment.t0, segment.p1, segment.t1)) {
        return false;
    }
    // Stations that run backwards would clamp every station of the line to the segment's end point.
    if (segment.s0 - segment.s1 > equal_values) {
        return false;
    }
    constexpr int alignment_element = 2;
    // With equal curvatures at both ends the segment is no transition, and its stretch within an
    // element is not checked.
    const bool transition = segment.type == alignment_element && segment.radius != 0 && segment.k0 != segment.k1;
    return !transition || sound_transition(segment);
}

bool sound_segments(const std::vector<LineSegment>& segments) {
    if (!std::ranges::all_of(segments, sound_segment)) {
        return false;
    }
    // A line without segments is sound; the calls of `front` and `back` below need at least one.
    if (segments.empty()) {
        return true;
    }
    const double start = segments.front().s0;
    const double end = segments.back().s1;
    // Pieces of an axis built piece by piece each start again from the first station until their gaps are
    // closed, and are read as they stand.
    const auto within = [&](const LineSegment& segment) {
        // A segment that starts at the first station passes whatever its end: for pieces 0 to 10
        // and 0 to 5 the end is 5, yet the first piece is accepted. One that starts later must end
        // by the last segment's end.
        const bool restarts = std::abs(segment.s0 - start) <= equal_values;
        return restarts || (segment.s0 >= start - equal_values && segment.s1 <= end + equal_values);
    };
    return start - end <= equal_values && std::ranges::all_of(segments, within);
}

// For a curve of degree 1 or more, `knots` must hold at least `point_count` values. With degree 3
// and 4 points, the knots 0 0 0 1 1 1 give a domain from the third to the fourth, 0 to 1, and
// pass.
bool sound_knots(std::span<const double> knots, int degree, int point_count) {
    const bool curve = point_count > 1;
    // For a curve, a degree equal to the point count would make both ends of the domain the same
    // knot.
    if (degree > largest_degree || degree > point_count || (curve && degree == point_count)) {
        return false;
    }
    if (!knots_in_order(knots)) {
        return false;
    }
    // The domain runs from the knot at the degree to the one at the point count, counted from 1.
    return !curve || degree < 1 ||
           knots[static_cast<std::size_t>(degree - 1)] < knots[static_cast<std::size_t>(point_count - 1)];
}

LineSegment segment_of(const records::SegmentRecord& record) {
    auto vector = [](const float(&values)[3]) { return convert<double>(load3(values)); };
    LineSegment segment;
    segment.type = record.kind;
    segment.radius = record.radius;
    segment.u0 = record.u0;
    segment.du = record.du;
    segment.s0 = record.s0;
    segment.p0 = vector(record.p0);
    segment.t0 = vector(record.t0);
    segment.k0 = record.k0;
    segment.extra0 = record.extra0;
    segment.s1 = record.s1;
    segment.p1 = vector(record.p1);
    segment.t1 = vector(record.t1);
    segment.k1 = record.k1;
    segment.extra1 = record.extra1;
    segment.extra2 = record.extra2;
    return segment;
}

LineSegment double_segment_of(q::RecordView record) {
    const auto words = records::layout_of<std::array<q::Word, records::double_segment_words>>(record.words());
    LineSegment segment;
    // Copies the words as they lie, so the order and size of the fields in `LineSegment` are part
    // of the record format here. Moving or adding a field changes what is read, unlike in
    // `segment_of`, which assigns by name.
    std::memcpy(static_cast<void*>(&segment), words.data(), sizeof segment);
    return segment;
}

}  // namespace line_reading

using namespace line_reading;

namespace {

/// The three lines of segment `number`: its stations, its end points and its end tangents.
void dump_segment(q::LinePrinter& line, int number, const LineSegment& segment) {
    auto reals = [&line](const Vec3& values) {
        for (int axis = 0; axis < 3; ++axis) {
            line.real(values[axis], 10.3);
        }
    };
    line.text("SEGMENT ");
    line.integer(number, 3);
    line.text(": S1=");
    line.real(segment.s0, 10.3);
    line.text(" S2=");
    line.real(segment.s1, 10.3);
    line.end();
    line.text("  XYZ1=");
    reals(segment.p0);
    line.text("  XYZ2=");
    reals(segment.p1);
    line.end();
    line.text(" DXYZ1=");
    reals(segment.t0);
    line.text(" DXYZ2=");
    reals(segment.t1);
    line.end();
}

}  // namespace

// Without a number, goes through the keys of the kind and returns the last line. A line that
// cannot be read ends the walk, and the result is then null, as it is when there are no keys.
LineHandle QDB_GEO_GET_GLN(std::optional<int> slot_index, int kind, std::optional<int> number, int options) {
    Slot* slot = geometry_store().slot(slot_index.value_or(q::CORE_QDB_INDEX(-1)));
    if (!slot || (kind != line_kind::axis && kind != line_kind::structural)) {
        return nullptr;
    }
    ReadChain chain;
    if (number) {
        return get_line(*slot, kind, *number, options, chain);
    }
    LineHandle last;
    const bool walked = for_each_key(slot->index, kind, [&](int key_number) {
        // Looks in the slot's table first whatever the options say, so a line held there is not
        // read again.
        last = kind == line_kind::axis ? slot->axes.find(key_number) : slot->lines.find(key_number);
        if (!last) {
            last = get_line(*slot, kind, key_number, options, chain);
        }
        return last != nullptr;
    });
    return walked ? last : nullptr;
}

// Three answers: no value where the database could not be read, false where the key has no
// records, true otherwise. Callers should not take the first for the second.
std::optional<bool> line_has_records(int slot, int kind, int number) {
    const std::optional<std::vector<q::Record>> records = line_reading::key_records(slot, {kind, number});
    if (!records) {
        return std::nullopt;
    }
    return !records->empty();
}

LineHandle read_axis_without_damaged_secondary_axes(int slot_index, int number, std::vector<int>& left_out) {
    Slot* slot = geometry_store().slot(slot_index);
    if (!slot) {
        return nullptr;
    }
    ReadChain chain;
    chain.leaves_out_damaged_secondary_axes = true;
    // Options of 0 leave out `keep`, so an axis lacking some of its secondary axes does not get
    // into the slot's table. `left_out` is written only on success.
    const LineHandle item = get_line(*slot, line_kind::axis, number, 0, chain);
    if (item) {
        left_out = std::move(chain.left_out_letters);
    }
    return item;
}

LineHandle QDB_GEO_GET_GLN_ITEM(std::span<const int> descriptor) {
    auto named = identity_named(descriptor, q::CORE_QDB_INDEX(-1));
    if (!named) {
        return nullptr;
    }
    const int number = named->nr;
    // Kind 0 leaves the choice open, and the number decides it.
    if (named->kind == 0) {
        named->kind = number > axis_number_base ? line_kind::axis : line_kind::structural;
    }
    // Needed for the state check below: a number below 1 returns before `key_records` would clear
    // the state, and an old failure would be taken for a new one.
    INIT_QDB_STATE(named->slot);
    LineHandle line = QDB_GEO_GET_GLN(named->slot, named->kind, number);
    // A structural line whose records cannot be read is not one without records: the axis is another line.
    if (!line && named->kind == line_kind::structural && !ASSERT_QDB_STATE(named->slot) &&
        number <= std::numeric_limits<int>::max() - axis_number_base) {
        // A structural number 5 without a line leads to axis `axis_number_base` + 5. The limit
        // checked above keeps this sum from overflowing.
        line = QDB_GEO_GET_GLN(named->slot, line_kind::axis, number + axis_number_base);
        // Only an axis reached by this way round gets the default orientation; one asked for as an
        // axis keeps its 0.
        if (line && line->orient == 0) {
            line->orient = default_orient;
        }
    }
    return line;
}

GeoStatus READ_GLN_31(Line& item) {
    ReadChain chain;
    // The item did not come through `read_new_line`, so its own key is entered here; otherwise a
    // reference back to it would not be noticed at its first return.
    chain.keys.push_back({item.kind, item.nr});
    return read_structural_line(item, chain);
}

// Reads the item as an axis whatever its `kind` says; the kind only goes into the key that guards
// against loops.
GeoStatus READ_GLN_03(Line& item) {
    ReadChain chain;
    chain.keys.push_back({item.kind, item.nr});
    return read_axis(item, chain);
}

void QDB_GEO_DUMP_GLN(const Line* item) {
    if (!item) {
        return;
    }
    q::LinePrinter line;
    line.text("GLN: KWH=");
    line.integer(item->kind, 5);
    line.text(" KWL=" + QDB_GIDTXT(item->nr));
    line.end();
    line.text("TYP=");
    line.integer(item->type, 0);
    line.end();
    line.text("S=");
    line.real(item->smin, 15.6);
    line.real(item->smax, 15.6);
    line.end();
    // Kind, number, type and domain are the item's own, but the segments come from the end of its
    // chain. An item that shows 10 to 20 of a line from 0 to 50 therefore lists segments beyond
    // its own domain.
    const Line& end = chain_end(*item);
    if (item->ref) {
        line.text("CURVE HAS REFERENCE KWL=");
        line.integer(end.nr, 0);
        line.end();
    }
    for (std::size_t index = 0; index < end.geo.size(); ++index) {
        dump_segment(line, static_cast<int>(index) + 1, end.geo[index]);
    }
}

}  // namespace qvx::geo
