#include "qvx/geo/storage/line_writing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "line_record_reading.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"
#include "qvx/q/text.h"

namespace qvx::geo {

namespace {

namespace kind = records::line_record;
using q::Record;

/// The options of a line read only to be compared: a copy of its own, kept in no table.
constexpr int stored_copy = 0;
/// Segment types from here on are written as they are, without the double-precision offset.
constexpr int unshifted_segment_type = 10;
/// The segment kind of straights and arcs. The evaluation takes a segment held with kind 0 for one of this
/// kind, which is the only one the readers know.
constexpr int straight_or_arc_kind = 1;

void store_floats(float (&target)[3], const Vec3& values) {
    store3(convert<float>(values), target);
}

Record header_of(const Line& item, int words, bool with_plane) {
    records::LineHeader header{};
    header.kind = kind::header;
    if (with_plane) {
        q::pack_text(std::to_string(item.plane), 4, header.plane_text);
    }
    store_floats(header.normal, item.tnorm);
    store_floats(header.centre, item.cbox.centre);
    store_floats(header.half_extents, item.cbox.half_extents);
    Record record = records::record_of(header);
    record.resize(static_cast<std::size_t>(words));
    return record;
}

/// The segment in single precision: 22 words for a structural line, 23 for an axis.
Record single_segment_of(const LineSegment& segment, int segment_type, int words) {
    records::SegmentRecord record{};
    record.kind = segment_type;
    record.radius = static_cast<float>(segment.radius);
    record.u0 = static_cast<float>(segment.u0);
    record.du = static_cast<float>(segment.du);
    record.s0 = static_cast<float>(segment.s0);
    store_floats(record.p0, segment.p0);
    store_floats(record.t0, segment.t0);
    record.k0 = static_cast<float>(segment.k0);
    record.extra0 = static_cast<float>(segment.extra0);
    record.s1 = static_cast<float>(segment.s1);
    store_floats(record.p1, segment.p1);
    store_floats(record.t1, segment.t1);
    record.k1 = static_cast<float>(segment.k1);
    record.extra1 = static_cast<float>(segment.extra1);
    record.extra2 = static_cast<float>(segment.extra2);
    Record words_of_record = records::record_of(record);
    words_of_record.resize(static_cast<std::size_t>(words));
    return words_of_record;
}

/// Whether every value `single_segment_of` narrows to single precision keeps a finite value.
bool single_segment_fits(const LineSegment& segment) {
    constexpr double LineSegment::*numbers[] = {
        &LineSegment::radius, &LineSegment::u0, &LineSegment::du, &LineSegment::s0,     &LineSegment::k0,
        &LineSegment::extra0, &LineSegment::s1, &LineSegment::k1, &LineSegment::extra1, &LineSegment::extra2};
    constexpr Vec3 LineSegment::*vectors[] = {&LineSegment::p0, &LineSegment::t0, &LineSegment::p1, &LineSegment::t1};
    return std::all_of(std::begin(numbers), std::end(numbers),
                       [&](double LineSegment::*number) { return is_finite_float(segment.*number); }) &&
           std::all_of(std::begin(vectors), std::end(vectors),
                       [&](Vec3 LineSegment::*vector) { return all_finite_floats(segment.*vector); });
}

/// Whether a structural line holds its geometry itself, as a straight of one segment, and so writes no axis.
bool is_own_straight(const Line& item, const Line& end) {
    return &end == &item && item.type == line_type::straight && item.geo.size() == 1;
}

/// Whether the single-precision records that hold a structural line's geometry keep every value finite: its own
/// straight, or its stations on its axis. An axis holds its geometry in double precision (its segments, or its
/// knots and control points), so its header's box and a NURBS line's spans are written as they come.
bool structural_records_fit(const Line& item, const Line& end) {
    if (item.kind != line_kind::structural) {
        return true;
    }
    if (is_own_straight(item, end)) {
        return single_segment_fits(item.geo.front());
    }
    return is_finite_float(item.smin) && is_finite_float(item.smax);
}

/// The double-precision record of a segment of a line of segments. The older forms 5 to 7 are evaluated as
/// cubic segments and are stored as such, a segment of kind 0 as one of kind 1.
Record double_segment_of(LineSegment segment) {
    if (is_nurbs_type(segment.type)) {
        segment.type = 3;
    } else if (segment.type == 0) {
        segment.type = straight_or_arc_kind;
    }
    if (segment.type < unshifted_segment_type) {
        segment.type += kind::double_segment_offset;
    }
    Record record(records::double_segment_words);
    std::memcpy(record.data(), &segment, sizeof segment);
    return record;
}

/// The key's records, or none when the database cannot give them.
std::optional<std::vector<Record>> old_records(const q::Database& database, q::Key key) {
    try {
        return database.records(key);
    } catch (const q::StorageError&) {
        return std::nullopt;
    }
}

/// The records a structural line keeps when its geometry is rewritten: all but its references, segments and
/// header, and also the segments cut short that its reading passed over, which no list of the item holds.
bool kept_by_line(const Record& record) {
    const q::Word record_kind = q::RecordView(record).word(0);
    const bool geometry =
        record_kind < 0 || (record_kind >= 1 && record_kind <= kind::header) || kind::is_double_segment(record_kind);
    return !geometry || line_reading::passed_over_in_line(record);
}

/// The record kinds an axis keeps when its geometry is rewritten: placements, secondary axes, variables
/// and the records of other programs.
struct KindRange {
    q::Word first;
    q::Word last;
};
constexpr KindRange axis_kept_kinds[] = {{103, 120}, {123, 179}, {300, std::numeric_limits<q::Word>::max()}};

bool kept_by_axis(const Record& record) {
    const q::Word record_kind = q::RecordView(record).word(0);
    return std::any_of(std::begin(axis_kept_kinds), std::end(axis_kept_kinds),
                       [&](const KindRange& range) { return record_kind >= range.first && record_kind <= range.last; });
}

void append_whole(std::vector<Record>& records, std::span<const q::Word> entry) {
    records.emplace_back(entry.begin(), entry.end());
}

void append_segments(std::vector<Record>& records, const Line& end) {
    for (const LineSegment& segment : end.geo) {
        records.push_back(double_segment_of(segment));
    }
}

void append_tables(std::vector<Record>& records, const Line& end) {
    for (const AlignmentEntry& entry : end.atb) {
        if (entry[0] == kind::alignment) {
            append_whole(records, entry);
        }
    }
    for (const VerticalEntry& entry : end.vtb) {
        if (entry[0] == kind::vertical) {
            append_whole(records, entry);
        }
    }
}

void append_knots(std::vector<Record>& records, const Line& end, int point_count) {
    const auto knot_count =
        static_cast<std::size_t>(std::clamp(point_count + end.degree - 1, 0, static_cast<int>(end.knot.size())));
    for (std::size_t first = 0; first < knot_count; first += records::knots_per_record) {
        const std::size_t count = std::min<std::size_t>(records::knots_per_record, knot_count - first);
        Record record(2 + 2 * count);
        record[0] = kind::knots;
        record[1] = end.degree;
        std::memcpy(record.data() + 2, end.knot.data() + first, count * sizeof(double));
        records.push_back(std::move(record));
    }
}

/// The rows a NURBS line's control points are written with: 7, 4 or 3, as its type and rows allow.
int written_rows(const Line& end) {
    if (end.type == line_type::rational_nurbs_7 && end.cpt_rows >= 7) {
        return 7;
    }
    if (end.type >= line_type::rational_nurbs && end.cpt_rows >= 4) {
        return 4;
    }
    return 3;
}

/// The control points a NURBS line writes: one a span, as far as it has them.
int written_point_count(const Line& end) {
    return end.cpt_rows > 0 ? std::min(end.nseg, end.cpt_columns()) : 0;
}

/// Whether every control point reads back as it is: readers take a weight below `line_reading::equal_values` as 1, and
/// an unweighted value beyond the largest number is none. A weight of 0 is written as 1, as stored files have it.
bool control_points_read_back(const Line& end) {
    const int rows = written_rows(end);
    if (!is_nurbs_type(end.type) || rows == 3) {
        return true;
    }
    for (int column = 0; column < written_point_count(end); ++column) {
        const double weight = end.cpt_at(rows - 1, column);
        if (weight == 0) {
            continue;
        }
        if (std::abs(weight) < line_reading::equal_values) {
            return false;
        }
        for (int row = 0; row < rows - 1; ++row) {
            if (!std::isfinite(end.cpt_at(row, column) / weight)) {
                return false;
            }
        }
    }
    return true;
}

/// Whether a NURBS line's knots and degree read back as the same curve: the degree + points - 1 knots it writes
/// are there and sound (`line_reading::sound_knots`), and a curve's degree is 1 or more, as readers take a lower
/// one for 1.
bool knots_read_back(const Line& end) {
    const int point_count = written_point_count(end);
    if (!is_nurbs_type(end.type)) {
        return true;
    }
    const int knot_count = point_count + end.degree - 1;
    if (point_count > 1 && end.degree < 1) {
        return false;
    }
    if (knot_count <= 0) {
        return true;
    }
    if (end.knot.size() < static_cast<std::size_t>(knot_count)) {
        return false;
    }
    return line_reading::sound_knots(std::span(end.knot).first(static_cast<std::size_t>(knot_count)), end.degree,
                                     point_count);
}

void append_control_points(std::vector<Record>& records, const Line& end, int point_count) {
    const int rows = written_rows(end);
    for (int column = 0; column < point_count; ++column) {
        double weight = rows > 3 ? end.cpt_at(rows - 1, column) : 1.0;
        if (weight == 0) {
            weight = 1;
        }
        records::ControlPointRecord point{};
        point.kind = kind::control_point;
        point.weight = weight;
        for (int row = 0; row < 3; ++row) {
            point.xyz[row] = end.cpt_at(row, column) / weight;
        }
        if (rows == 7) {
            for (int row = 0; row < 3; ++row) {
                point.further[row] = end.cpt_at(3 + row, column) / weight;
            }
        }
        records.push_back(records::record_of(point));
    }
}

/// The stored control points of the second form: each is read as a point at the origin with weight 0.
std::vector<Record> second_form_points(const std::vector<Record>& old) {
    std::vector<Record> points;
    std::copy_if(old.begin(), old.end(), std::back_inserter(points), line_reading::second_form_point_in_axis);
    return points;
}

/// Whether `column` of the item is a point at the origin with weight 0, as the reader gives a stored point of the
/// second form.
bool zero_column(const Line& end, int column) {
    for (int row = 0; row < end.cpt_rows; ++row) {
        if (end.cpt_at(row, column) != 0) {
            return false;
        }
    }
    return true;
}

/// Where the item may hold the stored points of the second form. The reader puts them after those of the first
/// form, so they are the last columns of the stored count; where points were added or removed before them, they
/// are the last columns of the item's.
struct SecondFormColumns {
    std::vector<Record> stored;  ///< in the order the reader counted them
    int first = 0;               ///< the column of the first of them as read

    explicit SecondFormColumns(const std::vector<Record>& old)
        : stored(second_form_points(old)),
          first(static_cast<int>(std::count_if(old.begin(), old.end(), line_reading::control_point_in_axis)) -
                static_cast<int>(stored.size())) {}

    int count() const { return static_cast<int>(stored.size()); }

    /// Whether `column` of the item's `point_count` is the last column but `point_count - 1 - column` and still
    /// holds the point read for the stored point in that place from the end.
    bool held_at_end(const Line& end, int point_count, int column) const {
        return column >= point_count - count() && zero_column(end, column);
    }

    /// Whether `column` may still hold the point read for one of them, counted from either end.
    bool held_as_read(const Line& end, int point_count, int column) const {
        const bool in_place = column >= first && column < first + count();
        return (in_place || column >= point_count - count()) && zero_column(end, column);
    }

    /// The stored point read for `column`, one that `held_at_end` holds.
    const Record& at_end(int point_count, int column) const {
        return stored[static_cast<std::size_t>(column - (point_count - count()))];
    }
};

/// A NURBS line's spans, knots and control points. The last of the points that the item still holds as read
/// from stored points of the second form are written back as stored, in their place. False where a point so
/// held comes before one of the item's own: as a point of the first form it would read back with weight 1, a
/// real point at the origin moving the curve, and the stored point would be lost. False too where the item
/// holds some of them but not all: they read as one and the same point, so nothing tells which of them was
/// removed or made the item's own, and the stored ones counted from the end could keep that one and lose another.
bool append_nurbs(std::vector<Record>& records, const Line& end, const SecondFormColumns& second_form) {
    for (const LineSegment& segment : end.geo) {
        // The spans carry the line's type, which tells the reader the rows of the control points.
        records.push_back(single_segment_of(segment, end.type, records::axis_header_words));
    }
    const int point_count = written_point_count(end);
    int kept_from = point_count;
    while (kept_from > 0 && second_form.held_at_end(end, point_count, kept_from - 1)) {
        --kept_from;
    }
    const int held = point_count - kept_from;
    if (held > 0 && held < second_form.count()) {
        return false;
    }
    if (written_rows(end) > 3) {
        for (int column = 0; column < kept_from; ++column) {
            if (second_form.held_as_read(end, point_count, column)) {
                return false;
            }
        }
    }
    append_knots(records, end, point_count);
    append_control_points(records, end, kept_from);
    for (int column = kept_from; column < point_count; ++column) {
        records.push_back(second_form.at_end(point_count, column));
    }
    return true;
}

/// Whether `end`, a line of segments, still holds the curve its key's knots and control points read as: the key
/// was a line of segments too, and the item has as many points as the key stores, one a segment, as the reader
/// gives it. Once its segments or points are its own, or it was a NURBS line, those records would read back as a
/// curve in their place.
bool holds_stored_curve(const Line& end, const std::vector<Record>& old) {
    const auto stored = std::count_if(old.begin(), old.end(), line_reading::control_point_in_axis);
    return stored > 0 && std::none_of(old.begin(), old.end(), line_reading::nurbs_span_in_axis) &&
           end.nseg == stored && end.cpt_columns() == stored;
}

/// Whether the degree, knots and control points of `end` are those its key's records read as: a line of segments
/// that still holds them as read writes none of its own, so an edit of them would be lost.
bool curve_as_read(const Line& end, const std::vector<Record>& old) {
    const line_reading::CurveRead read = line_reading::curve_read_in_axis(old, end.type);
    return end.degree == read.degree && end.knot == read.knots && end.cpt_rows == read.rows && end.cpt == read.points;
}

/// The new records of axis key `key`: `header_item` gives the header, `end` the geometry; none where the key
/// cannot be read, or where the item holds what the records cannot keep.
std::optional<std::vector<Record>> axis_records(const q::Database& database, q::Key key, const Line& header_item,
                                                const Line& end) {
    const auto old = old_records(database, key);
    if (!old) {
        return std::nullopt;
    }
    std::vector<Record> records;
    const auto head = std::find_if(old->begin(), old->end(),
                                   [](const Record& record) { return q::RecordView(record).word(0) == kind::head; });
    if (head != old->end()) {
        records.push_back(*head);
    }
    records.push_back(header_of(header_item, records::axis_header_words, true));
    const bool nurbs = is_nurbs_type(end.type);
    if (nurbs) {
        if (!append_nurbs(records, end, SecondFormColumns(*old))) {
            return std::nullopt;
        }
    } else if (end.type >= line_type::straight) {
        append_segments(records, end);
    }
    append_tables(records, end);
    // A record cut short was passed over when the axis was read, and one of a kind it does not know was left,
    // so no list of the item holds them: they stay as stored, and are passed over again when the axis is read
    // back. So do the heads after the first, and the knots and control points of a line of segments that still
    // holds them as read, which writes none of its own: read back, the line has the same points.
    const Record* first_head = head != old->end() ? &*head : nullptr;
    const bool keeps_curve = !nurbs && holds_stored_curve(end, *old);
    if (keeps_curve && !curve_as_read(end, *old)) {
        return std::nullopt;
    }
    for (const Record& record : *old) {
        const bool later_head = &record != first_head && q::RecordView(record).word(0) == kind::head;
        if (kept_by_axis(record) || line_reading::passed_over_in_axis(record) ||
            line_reading::unread_in_axis(record) || later_head ||
            (keeps_curve && line_reading::curve_point_record_in_axis(record))) {
            records.push_back(record);
        }
    }
    return records;
}

/// The new records of the structural line's key, referring to axis `axis` unless it is its own straight.
std::optional<std::vector<Record>> line_records(const q::Database& database, const Line& item,
                                                std::optional<int> axis) {
    const auto old = old_records(database, {line_kind::structural, item.nr});
    if (!old) {
        return std::nullopt;
    }
    std::vector<Record> kept;
    std::copy_if(old->begin(), old->end(), std::back_inserter(kept), kept_by_line);
    std::vector<Record> records;
    if (!kept.empty()) {
        records.push_back(kept.front());
    }
    records.push_back(header_of(item, records::line_header_words, false));
    if (axis) {
        records.push_back(records::record_of(records::LineReference{
            -*axis, item.secondary, static_cast<float>(item.smin), static_cast<float>(item.smax)}));
    } else {
        const LineSegment& straight = item.geo.front();
        records.push_back(single_segment_of(straight, straight_or_arc_kind, records::line_segment_words));
    }
    records.insert(records.end(), kept.begin() + std::min<std::size_t>(1, kept.size()), kept.end());
    return records;
}

bool replace(q::Database& database, q::Key key, const std::vector<Record>& records) {
    try {
        database.replace(key, records);
        return true;
    } catch (const q::StorageError&) {
        return false;
    }
}

/// The number of the axis that holds the geometry of structural line `number`; none for a number no line is
/// read under, below 1, and where no axis number is left for it, above the largest integer less 1000000.
std::optional<int> own_axis_number(int number) {
    if (number < 1 || number > std::numeric_limits<int>::max() - axis_number_base) {
        return std::nullopt;
    }
    return number + axis_number_base;
}

/// Whether structural line `number` may write its geometry on its own axis `axis`. The axes 1000000 above the
/// structural numbers are the lines' own; above them other axes are numbered (derived lines from 2000001), so
/// a line numbered beyond the structural numbers writes there only where that key holds nothing yet, or the
/// axis its stored records already refer to.
bool may_write_own_axis(const q::Database& database, int number, int axis) {
    if (number <= axis_number_base) {
        return true;
    }
    const auto axis_records = old_records(database, {line_kind::axis, axis});
    const auto line_records = old_records(database, {line_kind::structural, number});
    if (!axis_records || !line_records) {
        return false;
    }
    const auto refers_to_axis = [axis](const Record& record) { return q::RecordView(record).word(0) == -axis; };
    return axis_records->empty() || std::any_of(line_records->begin(), line_records->end(), refers_to_axis);
}

GeoStatus write_structural_line(q::Database& database, const Line& item, const Line& end) {
    const bool own_straight = is_own_straight(item, end);
    std::optional<int> axis;
    std::optional<std::vector<Record>> new_axis_records;
    if (!own_straight) {
        // An axis that the slot does not store as it is, as one of another database, gets the line an axis of
        // its own there.
        const bool end_is_axis = stores_axis_as_it_is(item.slot, end);
        axis = end_is_axis ? std::optional(end.nr) : own_axis_number(item.nr);
        if (!axis || (!end_is_axis && !may_write_own_axis(database, item.nr, *axis))) {
            return GeoStatus::failed;
        }
        if (!end_is_axis) {
            new_axis_records = axis_records(database, {line_kind::axis, *axis}, item, end);
            if (!new_axis_records) {
                return GeoStatus::failed;
            }
        }
    }
    const auto new_line_records = line_records(database, item, axis);
    if (!new_line_records) {
        return GeoStatus::failed;
    }
    try {
        // The axis is written only together with the line that refers to it.
        q::Database::Savepoint line_and_axis(database);
        if (new_axis_records && !replace(database, {line_kind::axis, *axis}, *new_axis_records)) {
            return GeoStatus::failed;
        }
        if (!replace(database, {line_kind::structural, item.nr}, *new_line_records)) {
            return GeoStatus::failed;
        }
        line_and_axis.keep();
    } catch (const q::StorageError&) {
        return GeoStatus::failed;
    }
    if (new_axis_records) {
        release_rewritten_line(item.slot, line_kind::axis, *axis);
    }
    release_rewritten_line(item.slot, line_kind::structural, item.nr);
    return GeoStatus::ok;
}

}  // namespace

bool stores_axis_as_it_is(int slot, const Line& end) {
    if (end.kind != line_kind::axis || end.nr < axis_number_base || end.slot != slot) {
        return false;
    }
    const LineHandle stored = QDB_GEO_GET_GLN(slot, line_kind::axis, end.nr, stored_copy);
    return stored && stored->type == end.type && stored->smin == end.smin && stored->smax == end.smax &&
           stored->geo == end.geo && stored->knot == end.knot && stored->cpt == end.cpt;
}

GeoStatus QDB_GEO_WRITE_GLN(const Line& item) {
    const Line& end = chain_end(item);
    // Geometry that is not finite would be stored as if it were a line (a transform by NaN, a caller's edit),
    // control points or knots that do not read back as they are, or a structural line's values beyond its
    // single-precision records, would be read as another line.
    if (end.geo.empty() || (item.kind != line_kind::structural && item.kind != line_kind::axis) ||
        !has_finite_geometry(end) || !control_points_read_back(end) || !knots_read_back(end) ||
        !structural_records_fit(item, end)) {
        return GeoStatus::failed;
    }
    // No line is read under a number below 1: one written there would be answered written and never found.
    const int key_number = item.kind == line_kind::structural ? item.nr : end.nr;
    q::Database* database = q::databases().find(item.slot);
    if (!database || key_number < 1) {
        return GeoStatus::failed;
    }
    if (item.kind == line_kind::structural) {
        return write_structural_line(*database, item, end);
    }
    const q::Key key{line_kind::axis, key_number};
    const auto records = axis_records(*database, key, item, end);
    if (!records || !replace(*database, key, *records)) {
        return GeoStatus::failed;
    }
    release_rewritten_line(item.slot, key.high, key.low);
    return GeoStatus::ok;
}

}  // namespace qvx::geo
