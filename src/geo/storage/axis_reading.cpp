// The records of an axis (key high 3).

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/record_conversion.h"
#include "qvx/geo/storage/secondary_axis_offsets.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/text.h"
#include "storage/line_record_reading.h"

namespace qvx::geo::line_reading {

namespace {

namespace kind = records::line_record;

/// Starting values of the box of an axis: a box still this large holds no point.
constexpr double unbounded = 1.0e20;

/// What an axis's records give, gathered in one pass and set into the item at the end.
struct Gathered {
    std::vector<LineSegment> segments;
    double parameter_sum = 0;
    int degree = 1;
    std::vector<double> knots;
    int control_point_count = 0;  ///< also the points of the second form, which are not read
    std::vector<records::ControlPointRecord> control_points;
    bool control_point_cut_before_position = false;        ///< no axis can do without that point
    bool control_point_cut_before_further_values = false;  ///< a seven-row axis cannot do without them
    std::vector<SecondaryAxis> secondary_axes;
    std::vector<AxisVariableEntry> variables;
    std::vector<AlignmentEntry> alignment;
    std::vector<VerticalEntry> vertical;
    std::optional<records::LineHeader> header;
    bool header_holds_normal = false;  ///< a header cut within its normal gives none
};

/// The integer part of a real word, limited to what the degree may be; 0 for no number.
int degree_word(float value) {
    if (!(value > 0)) {
        return 0;
    }
    return static_cast<int>(std::min(value, static_cast<float>(largest_degree + 1)));
}

void take_single_segment(Line& item, Gathered& gathered, q::RecordView record) {
    auto layout = records::layout_of<records::SegmentRecord>(record.words());
    if (layout.kind == 1 && record.word(2) != 0) {
        layout.kind = 2;
    }
    item.type = std::max(item.type, layout.kind);
    if (layout.kind >= line_type::nurbs) {
        gathered.degree = std::max(gathered.degree, degree_word(layout.radius));
    }
    const LineSegment segment = segment_of(layout);
    gathered.parameter_sum += segment.du;
    gathered.segments.push_back(segment);
}

void take_double_segment(Line& item, Gathered& gathered, q::RecordView record) {
    LineSegment segment = double_segment_of(record);
    segment.type -= kind::double_segment_offset;
    item.type = std::max(item.type, segment.type);
    gathered.parameter_sum += segment.du;
    gathered.segments.push_back(segment);
}

void take_knots(Gathered& gathered, q::RecordView record) {
    const auto head = records::layout_of<records::KnotRecordHead>(record.words());
    gathered.degree = std::max(gathered.degree, std::min(head.degree, largest_degree + 1));
    const std::size_t count = record.size() >= 2 ? (record.size() - 2) / 2 : 0;
    for (std::size_t index = 0; index < count; ++index) {
        gathered.knots.push_back(record.real8(2 + 2 * index));
    }
}

/// A packed 16-character name padded with blanks, as this library writes it: other programs may pad it with zero
/// bytes, also after blanks, and it names the same variable.
std::array<q::Word, 4> blank_padded(const q::Word (&name)[4]) {
    std::array<q::Word, 4> words{};
    q::pack_text(q::field_text(q::unpack_text(name, q::record_name_characters)), q::record_name_characters, words);
    return words;
}

SecondaryAxis secondary_axis_of(q::RecordView record) {
    const auto layout = records::layout_of<records::SecondaryAxisRecord>(record.words());
    SecondaryAxis axis;
    axis.id = layout.letter > axis_number_base ? layout.letter - records::letter_text_base : layout.letter;
    if (axis.id < 1 || axis.id > 26) {
        axis.id = 0;
    }
    if (layout.line != 0) {
        axis.ref_nr = layout.line;
    } else {
        axis.dy = layout.dy;
        axis.dz = layout.dz;
    }
    axis.text1 = blank_padded(layout.variable_y);
    axis.text2 = blank_padded(layout.variable_z);
    return axis;
}

AxisVariableEntry variable_of(q::RecordView record) {
    const auto layout = records::layout_of<records::AxisVariable>(record.words());
    AxisVariableEntry entry;
    entry.record_type = layout.kind;
    entry.name = blank_padded(layout.name);
    entry.vkind = layout.type;
    entry.vs0 = layout.start;
    std::copy_n(layout.coefficients, 4, entry.coef.begin());
    std::copy_n(layout.start_formula, 5, entry.carried_start.begin());
    std::copy_n(layout.value_formula, 10, entry.formula.begin());
    std::copy_n(layout.slope_formula, 10, entry.carried_slope.begin());
    return entry;
}

void take_control_point(Gathered& gathered, q::RecordView record) {
    ++gathered.control_point_count;
    gathered.control_point_cut_before_position |= !record.holds(0, records::control_point_position_words);
    gathered.control_point_cut_before_further_values |=
        !record.holds(0, sizeof(records::ControlPointRecord) / sizeof(q::Word));
    gathered.control_points.push_back(records::layout_of<records::ControlPointRecord>(record.words()));
}

/// Whether the record ends within the words of a variable name, whose missing characters would make another
/// name: a name is held whole or, as in older records, not at all.
bool cut_within_a_name(q::RecordView record) {
    const std::size_t name_words = std::size(records::SecondaryAxisRecord{}.variable_y);
    const auto names_start = static_cast<std::size_t>(records::secondary_axis_offset_words);
    const std::size_t words = record.size();
    return words > names_start && (words - names_start) % name_words != 0 &&
           words < sizeof(records::SecondaryAxisRecord) / sizeof(q::Word);
}

/// Whether a secondary axis is cut before its line, or, where it names none, before its offsets, or within the
/// names of the variables that vary them: one that follows a line takes its offsets from them where that line
/// does not exist.
bool secondary_axis_cut_short(q::RecordView record) {
    if (!record.holds(0, records::secondary_axis_line_words)) {
        return true;
    }
    const bool by_offsets = record.word(records::secondary_axis_line_words - 1) == 0;
    return (by_offsets && !record.holds(0, records::secondary_axis_offset_words)) || cut_within_a_name(record);
}

/// The secondary axis of the record; one cut short of where it lies has no finite eccentricity, and is damaged
/// as one stored so.
SecondaryAxis secondary_axis_read(q::RecordView record) {
    SecondaryAxis axis = secondary_axis_of(record);
    if (secondary_axis_cut_short(record)) {
        axis.ref_nr = 0;
        axis.dy = axis.dz = std::numeric_limits<double>::quiet_NaN();
    }
    return axis;
}

/// Whether a segment, table entry or variable segment is cut short of the values it carries, so that reading
/// it would make them up as zeros, or an older record (`stored`) so short that its conversion leaves nothing of
/// it: such a record is passed over. Segments stored in single precision are read with their missing words as
/// zeros, as older files hold them.
bool cut_short(q::RecordView stored, q::RecordView record) {
    if (record.size() == 0) {
        return stored.size() != 0;
    }
    const q::Word stored_kind = stored.word(0);
    const q::Word record_kind = record.word(0);
    if (record_kind == records::axis_kind::variable) {
        return !records::holds_axis_variable_value(record.words());
    }
    if (kind::is_double_segment(record_kind)) {
        return kind::is_double_segment(stored_kind) && !record.holds(0, records::double_segment_words);
    }
    if (record_kind == kind::alignment) {
        return !record.holds(0, records::alignment_value_words);
    }
    if (record_kind == kind::vertical) {
        return !record.holds(0, records::vertical_words);
    }
    return false;
}

/// Whether `take_record` or the reference chain takes anything of a record of this kind, in its converted form:
/// references, segments, knots, control points (those of the second form only counted), secondary axes,
/// variables, table entries and the header.
bool read_kind(q::Word record_kind) {
    return record_kind < 0 || (record_kind >= 1 && record_kind <= line_type::rational_nurbs_7) ||
           record_kind == kind::header || kind::is_double_segment(record_kind) ||
           (record_kind >= kind::knots && record_kind <= kind::other_control_point) ||
           record_kind == kind::secondary_axis || record_kind == records::axis_kind::variable ||
           record_kind == kind::alignment || record_kind == kind::vertical;
}

template <class Entry>
Entry whole_record(q::RecordView record) {
    return records::layout_of<Entry>(record.words());
}

// Takes one record other than a reference, converted to its double-precision form.
void take_record(Line& item, Gathered& gathered, q::RecordView record) {
    const q::Word record_kind = record.word(0);
    if (record_kind >= 1 && record_kind <= line_type::rational_nurbs_7) {
        take_single_segment(item, gathered, record);
    } else if (kind::is_double_segment(record_kind)) {
        take_double_segment(item, gathered, record);
    } else if (record_kind == kind::knots) {
        take_knots(gathered, record);
    } else if (record_kind == kind::control_point) {
        take_control_point(gathered, record);
    } else if (record_kind == kind::other_control_point) {
        ++gathered.control_point_count;
    } else if (record_kind == kind::secondary_axis) {
        gathered.secondary_axes.push_back(secondary_axis_read(record));
    } else if (record_kind == records::axis_kind::variable) {
        gathered.variables.push_back(variable_of(record));
    } else if (record_kind == kind::alignment) {
        gathered.alignment.push_back(whole_record<AlignmentEntry>(record));
    } else if (record_kind == kind::vertical) {
        gathered.vertical.push_back(whole_record<VerticalEntry>(record));
    } else if (record_kind == kind::header) {
        gathered.header = records::layout_of<records::LineHeader>(record.words());
        gathered.header_holds_normal = record.holds(0, records::header_normal_words);
    }
}

/// The plane code of a header: the leading integer of its text, else 0.
int plane_of(const records::LineHeader& header) {
    const std::string text = q::unpack_text(header.plane_text, 4 * std::size(header.plane_text));
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) {
        return 0;
    }
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') {
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 1000; ++at) {
        value = value * 10 + (text[at] - '0');
    }
    return static_cast<int>(negative ? -value : value);
}

void apply_header(Line& item, const records::LineHeader& header, bool holds_normal) {
    item.plane = plane_of(header);
    // A normal that is not finite, or cut short, is damage: the default normal stays.
    const Vec3 normal = convert<double>(load3(header.normal));
    if (holds_normal && all_finite_vectors(normal)) {
        const double normal_length = length(normal);
        item.tnorm = normal_length > equal_values ? normal / normal_length : normal;
    }
    item.cbox = {convert<double>(load3(header.centre)), convert<double>(load3(header.half_extents))};
}

/// The control points in the rows of an axis of `type`, column by column; `bounds` widened by their positions.
std::pair<int, std::vector<double>> control_points_of(int type, const Gathered& gathered, Bounds& bounds) {
    const int rows = std::max(control_rows_for(type), 3);
    std::vector<double> points(static_cast<std::size_t>(rows) * static_cast<std::size_t>(gathered.control_point_count),
                               0.0);
    const auto at = [&](int row, std::size_t column) -> double& {
        return points[column * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
    };
    const bool rational = type == line_type::rational_nurbs || type == line_type::rational_nurbs_7;
    for (std::size_t column = 0; column < gathered.control_points.size(); ++column) {
        const records::ControlPointRecord& point = gathered.control_points[column];
        const Vec3 position = load3(point.xyz);
        bounds.widen(position);
        // A weight of about 0 reads as 1. Any other is kept, NaN too, so that a damaged weight leaves its point
        // not finite and the axis is refused below.
        const double weight = !rational || std::abs(point.weight) < equal_values ? 1.0 : point.weight;
        for (int row = 0; row < 3; ++row) {
            at(row, column) = rational ? position[row] * weight : position[row];
        }
        if (rational) {
            at(rows - 1, column) = weight;
        }
        if (type == line_type::rational_nurbs_7) {
            for (int row = 0; row < 3; ++row) {
                at(3 + row, column) = point.further[row] * weight;
            }
        }
    }
    return {rows, std::move(points)};
}

/// Sets the control points in the rows of the item's type, and widens the box by their positions.
void set_control_points(Line& item, const Gathered& gathered, Bounds& bounds) {
    std::tie(item.cpt_rows, item.cpt) = control_points_of(item.type, gathered, bounds);
}

bool variable_order(const AxisVariableEntry& a, const AxisVariableEntry& b) {
    return records::axis_variable_before(a.name, a.vs0, b.name, b.vs0);
}

/// The positions (from 1) of the first and last variable segment of `name`; blanks the name when none has it.
void link_variable(std::array<q::Word, 4>& name, const std::vector<AxisVariableEntry>& variables, int& first,
                   int& last) {
    first = 0;
    last = 0;
    for (std::size_t index = 0; index < variables.size(); ++index) {
        if (variables[index].name == name) {
            first = first == 0 ? static_cast<int>(index) + 1 : first;
            last = static_cast<int>(index) + 1;
        }
    }
    if (first == 0) {
        name.fill(q::blank_word);
    }
}

void link_secondary_axes(Line& item) {
    for (SecondaryAxis& axis : item.sec) {
        axis.var1_first = axis.var1_last = axis.var2_first = axis.var2_last = 0;
        if (!item.var.empty()) {
            link_variable(axis.text1, item.var, axis.var1_first, axis.var1_last);
            link_variable(axis.text2, item.var, axis.var2_first, axis.var2_last);
        }
    }
}

/// Widens the box by the offset curve of every secondary axis along every segment.
void widen_by_secondary_axes(const Line& item, Bounds& bounds) {
    const std::vector<AxisVariableSegment> table = axis_variable_table(item.var);
    auto offset_point = [&](const SecondaryAxis& axis, const Vec3& point, const Vec3& tangent, double station) {
        return secondary_axis_point(axis, table, point, QVX_FLIB_GSET_TGXUP8(tangent, item.tnorm), station);
    };
    for (const LineSegment& segment : item.geo) {
        for (const SecondaryAxis& axis : item.sec) {
            // An axis that another line replaces is not read while this one is.
            if (axis.ref_nr == 0 && widened_in_pieces(item, segment, axis.id, bounds)) {
                continue;
            }
            LineSegment offset = segment;
            offset.p0 = offset_point(axis, segment.p0, segment.t0, segment.s0);
            offset.p1 = offset_point(axis, segment.p1, segment.t1, segment.s1);
            bounds.widen(offset);
        }
    }
}

bool has_finite_offsets(const SecondaryAxis& axis) {
    return std::isfinite(axis.dy) && std::isfinite(axis.dz);
}

/// Moves the letter indices of the secondary axes whose eccentricity is not finite to `letters`, and removes
/// those axes.
void leave_out_damaged_secondary_axes(std::vector<SecondaryAxis>& axes, std::vector<int>& letters) {
    for (const SecondaryAxis& axis : axes) {
        if (!has_finite_offsets(axis)) {
            letters.push_back(axis.id);
        }
    }
    std::erase_if(axes, [](const SecondaryAxis& axis) { return !has_finite_offsets(axis); });
}

/// Whether a control point was cut short of what the item's type reads of it.
bool has_cut_control_point(const Line& item, const Gathered& gathered) {
    return gathered.control_point_cut_before_position ||
           (item.type == line_type::rational_nurbs_7 && gathered.control_point_cut_before_further_values);
}

/// Sets the counts, degree, knots and lists; `failed` for an axis without segments and control points, of an
/// absurd degree, with a control point cut short of what its type reads, or whose curve is damaged, which
/// would be evaluated as NaN or as one point: a degree above
/// its number of control points, or equal to it where there is more than one; knots (missing ones read as 0)
/// that are not finite or run backwards; a domain of no length; without control points, a segment that is
/// not sound; or a secondary axis whose eccentricity is not finite.
GeoStatus set_lists(Line& item, Gathered& gathered) {
    const int point_count = gathered.control_point_count;
    if (gathered.degree > largest_degree || has_cut_control_point(item, gathered)) {
        return GeoStatus::failed;
    }
    if (point_count > 0) {
        // An axis of one control point is that point, whatever its degree and knots.
        const auto knot_count =
            std::max<std::size_t>(gathered.knots.size(), static_cast<std::size_t>(gathered.degree + point_count - 1));
        gathered.knots.resize(knot_count, 0.0);
        if (!sound_knots(gathered.knots, gathered.degree, point_count)) {
            return GeoStatus::failed;
        }
        item.nseg = point_count;
        item.degree = gathered.degree;
        item.knot = std::move(gathered.knots);
    } else if (!gathered.segments.empty()) {
        if (!sound_segments(gathered.segments)) {
            return GeoStatus::failed;
        }
        item.nseg = static_cast<int>(gathered.segments.size());
    } else {
        return GeoStatus::failed;
    }
    // A damaged eccentricity would move every point of its secondary axis to NaN or beyond the largest number.
    if (!std::ranges::all_of(gathered.secondary_axes, has_finite_offsets)) {
        return GeoStatus::failed;
    }
    item.geo = std::move(gathered.segments);
    item.sec = std::move(gathered.secondary_axes);
    item.var = std::move(gathered.variables);
    item.atb = std::move(gathered.alignment);
    item.vtb = std::move(gathered.vertical);
    return GeoStatus::ok;
}

/// A line of one straight segment is a straight; the older segment forms without control points are
/// evaluated as cubics; a plane code outside -3..3 is 3.
void settle_type_and_plane(Line& item) {
    if (item.type == line_type::arcs && item.geo.size() == 1 && item.geo.front().radius == 0) {
        item.type = line_type::straight;
    } else if (item.type > line_type::largest_segment_type && item.cpt.empty()) {
        item.type = 3;
    }
    if (std::abs(item.plane) > 3) {
        item.plane = 3;
    }
}

/// The domain is that of the knots, from the knot at the degree to the one at the point count (the ends of the
/// knots where they are clamped; open knots reach beyond them), else of the segments; the line is closed when
/// its ends lie within a small part of its length (the parameter lengths `parameter_sum`, else the domain).
void set_domain(Line& item, double parameter_sum) {
    if (!item.cpt.empty()) {
        item.smin = item.knot[static_cast<std::size_t>(item.degree - 1)];
        item.smax = item.knot[static_cast<std::size_t>(item.nseg - 1)];
    } else {
        item.smin = item.geo.front().s0;
        item.smax = item.geo.back().s1;
    }
    item.closed = 0;
    if (!item.geo.empty()) {
        const double line_length = parameter_sum != 0 ? parameter_sum : std::abs(item.smax - item.smin);
        const double gap = length(item.geo.back().p1 - item.geo.front().p0);
        item.closed = gap < line_length * closure_fraction ? 1 : 0;
    }
}

/// The box of the control points (in `bounds` already), else of the segments, widened by the secondary
/// axes; each half extent at least the length tolerance.
void set_box(Line& item, Bounds& bounds) {
    if (bounds.empty()) {
        for (const LineSegment& segment : item.geo) {
            if (!widened_in_pieces(item, segment, 0, bounds)) {
                bounds.widen(segment);
            }
        }
    }
    if (!item.sec.empty()) {
        widen_by_secondary_axes(item, bounds);
    }
    item.cbox = bounds.box();
    const double smallest_half = QDB_GEOX_GET_DLTOL();
    for (int axis = 0; axis < 3; ++axis) {
        item.cbox.half_extents[axis] = std::max(item.cbox.half_extents[axis], smallest_half);
    }
}

GeoStatus set_geometry(Line& item, Gathered& gathered, const Slot& slot) {
    if (set_lists(item, gathered) != GeoStatus::ok) {
        return GeoStatus::failed;
    }
    item.orient = 0;
    item.orient_value = 0;
    item.orient_dir = {};
    item.tnorm = default_normal(slot);
    if (gathered.header) {
        apply_header(item, *gathered.header, gathered.header_holds_normal);
    }
    Bounds bounds(unbounded);
    set_control_points(item, gathered, bounds);
    // A damaged control point or weight, or a weight that takes its point beyond the largest number, would be
    // evaluated as NaN everywhere near it.
    if (!all_finite(item.cpt)) {
        return GeoStatus::failed;
    }
    settle_type_and_plane(item);
    std::stable_sort(item.var.begin(), item.var.end(), variable_order);
    link_secondary_axes(item);
    set_domain(item, gathered.parameter_sum);
    set_box(item, bounds);
    return GeoStatus::ok;
}

/// The record converted to its double-precision form in `buffer`.
q::RecordView converted(const q::Record& words, q::Record& buffer) {
    buffer = converted_record(line_kind::axis, words);
    return q::RecordView(buffer);
}

/// Whether the stored record, in its present form, is of a kind from `low` to `high`.
bool of_kinds_in_axis(const q::Record& stored, q::Word low, q::Word high) {
    q::Record buffer;
    const q::RecordView record = converted(stored, buffer);
    return record.size() != 0 && record.word(0) >= low && record.word(0) <= high;
}

}  // namespace

bool passed_over_in_axis(const q::Record& stored) {
    q::Record buffer;
    return cut_short(q::RecordView(stored), converted(stored, buffer));
}

bool unread_in_axis(const q::Record& stored) {
    q::Record buffer;
    const q::RecordView record = converted(stored, buffer);
    return record.size() != 0 && record.word(0) != kind::head && !read_kind(record.word(0));
}

bool second_form_point_in_axis(const q::Record& stored) {
    return of_kinds_in_axis(stored, kind::other_control_point, kind::other_control_point);
}

bool control_point_in_axis(const q::Record& stored) {
    return of_kinds_in_axis(stored, kind::control_point, kind::other_control_point);
}

bool nurbs_span_in_axis(const q::Record& stored) {
    return of_kinds_in_axis(stored, line_type::nurbs, line_type::rational_nurbs_7);
}

bool curve_point_record_in_axis(const q::Record& stored) {
    return of_kinds_in_axis(stored, kind::knots, kind::other_control_point);
}

CurveRead curve_read_in_axis(const std::vector<q::Record>& stored, int type) {
    Gathered gathered;
    q::Record buffer;
    for (const q::Record& words : stored) {
        const q::RecordView record = converted(words, buffer);
        if (record.size() == 0 || cut_short(q::RecordView(words), record)) {
            continue;
        }
        if (record.word(0) == kind::knots) {
            take_knots(gathered, record);
        } else if (record.word(0) == kind::control_point) {
            take_control_point(gathered, record);
        } else if (record.word(0) == kind::other_control_point) {
            ++gathered.control_point_count;
        }
    }
    // As `set_lists` completes them: knots missing at the end read as 0.
    const auto knot_count = std::max<std::size_t>(
        gathered.knots.size(),
        static_cast<std::size_t>(std::max(gathered.degree + gathered.control_point_count - 1, 0)));
    gathered.knots.resize(knot_count, 0.0);
    Bounds bounds(unbounded);
    CurveRead read{gathered.degree, std::move(gathered.knots), 3, {}};
    std::tie(read.rows, read.points) = control_points_of(type, gathered, bounds);
    return read;
}

GeoStatus read_axis(Line& item, ReadChain& chain) {
    const Slot* slot = geometry_store().slot(item.slot);
    if (!slot) {
        return GeoStatus::failed;
    }
    const auto key_records_read = key_records(item.slot, {item.kind, item.nr});
    if (!key_records_read || key_records_read->empty()) {
        return GeoStatus::failed;
    }
    Gathered gathered;
    q::Record buffer;
    for (const q::Record& words : *key_records_read) {
        const q::RecordView record = converted(words, buffer);
        const q::Word record_kind = record.word(0);
        if (record_kind < 0) {
            if (record_kind != -item.nr &&
                take_reference(item, record, ReferenceTarget::axis, chain) != GeoStatus::ok) {
                return GeoStatus::failed;
            }
        } else if (!cut_short(q::RecordView(words), record)) {
            take_record(item, gathered, record);
        }
    }
    if (item.ref) {
        return GeoStatus::ok;
    }
    if (chain.leaves_out_damaged_secondary_axes) {
        leave_out_damaged_secondary_axes(gathered.secondary_axes, chain.left_out_letters);
    }
    return set_geometry(item, gathered, *slot);
}

}  // namespace qvx::geo::line_reading
