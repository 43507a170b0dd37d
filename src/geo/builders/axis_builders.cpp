#include "qvx/geo/builders/axis_builders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

#include "builders/axis_record_writing.h"
#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"

namespace qvx::geo {
namespace {

// The thresholds are single-precision values in both precisions.
template <class Real>
struct Limits {
    static constexpr Real coincident_ends = static_cast<Real>(1e-6f);
    static constexpr Real null_vector = static_cast<Real>(1e-8f);
    static constexpr Real full_turn_below = static_cast<Real>(1e-6f);
    static constexpr Real box_half_factor = static_cast<Real>(0.6f);  ///< the box of the points plus 20 percent
    /// Pieces per half turn, so that each piece turns by at most about 60 degrees.
    static constexpr Real pieces_per_half_turn = static_cast<Real>(3.001f);
    static constexpr Real pi_for_pieces = static_cast<Real>(3.1415927f);
};

/// One segment as the builders compute it, in the precision of the input.
template <class Real>
struct Segment {
    Real radius = 0;
    Real length = 0;
    Real start_station = 0;
    Vector3<Real> start_point;
    Vector3<Real> start_tangent;
    Real curvature = 0;
    Real end_station = 0;
    Vector3<Real> end_point;
    Vector3<Real> end_tangent;
};

template <class Real>
struct Box {
    Vector3<Real> minimum;
    Vector3<Real> maximum;
};

/// The geometry of one axis before it is cut into pieces and written.
template <class Real>
struct AxisShape {
    Segment<Real> segment;
    Vector3<Real> centre;
    Vector3<Real> normal;     ///< the unit normal of the axis plane
    Vector3<Real> turn_axis;  ///< the normal, turned round for a clockwise arc
    bool arc = false;
    std::optional<Box<Real>> box;  ///< none: the head's box stays 0
};

/// The builders' input seen as points.
template <class Real>
struct Input {
    std::span<Real, axis_input::reals> reals;
    Vector3<Real> point(int first) const { return load3(reals.data() + first); }
};

/// Widens `box` to hold `point`.
template <class Real>
void widen(Box<Real>& box, const Vector3<Real>& point) {
    for (int axis = 0; axis < 3; ++axis) {
        box.minimum[axis] = std::min(box.minimum[axis], point[axis]);
        box.maximum[axis] = std::max(box.maximum[axis], point[axis]);
    }
}

template <class Real>
Box<Real> box_of(std::initializer_list<Vector3<Real>> points) {
    Box<Real> box{*points.begin(), *points.begin()};
    for (const Vector3<Real>& point : points) {
        widen(box, point);
    }
    return box;
}

/// Rotation by `angle` about the unit vector `axis`, in the input's precision.
template <class Real>
Matrix3<Real> rotation(Real angle, const Vector3<Real>& axis) {
    return convert<Real>(QDB_GEOX_GET_ROTATION(static_cast<double>(angle), convert<double>(axis)));
}

template <class Real>
std::optional<AxisShape<Real>> straight(const Input<Real>& input) {
    const Vector3<Real> start = input.point(axis_input::start);
    const Vector3<Real> end = input.point(axis_input::end);
    const Real size = length(end - start);
    if (std::abs(size) < Limits<Real>::null_vector) {
        return std::nullopt;
    }
    AxisShape<Real> shape;
    Segment<Real>& segment = shape.segment;
    segment.start_point = start;
    segment.end_point = end;
    segment.length = size;
    segment.start_tangent = segment.end_tangent = (end - start) / size;
    segment.end_station = size;
    shape.box = box_of({start, end});
    return shape;
}

/// The part of `v` across the unit normal `normal`.
template <class Real>
Vector3<Real> across(const Vector3<Real>& v, const Vector3<Real>& normal) {
    return v - normal * dot(v, normal);
}

/// The box of an arc and of the given end point: its start and end, and every point where one of its
/// coordinates is at its extreme within the arc's angle, so that no part of the arc lies outside.
template <class Real>
Box<Real> arc_box(const AxisShape<Real>& shape, const Vector3<Real>& given_end, const Vector3<Real>& start_radius,
                  Real angle) {
    const Segment<Real>& segment = shape.segment;
    Box<Real> box = box_of({segment.start_point, segment.end_point, given_end});
    // Along axis e the arc's coordinate is c + cos(t) r_e + sin(t) w_e, with w the start radius turned a
    // quarter: extreme where tan(t) = w_e / r_e, and half a turn on.
    const Vector3<Real> turned = cross(shape.turn_axis, start_radius);
    constexpr Real full_turn = 2 * std::numbers::pi_v<Real>;
    for (int axis = 0; axis < 3; ++axis) {
        const Real first = std::atan2(turned[axis], start_radius[axis]);
        for (Real turn : {first, first + std::numbers::pi_v<Real>}) {
            turn = std::fmod(turn + 2 * full_turn, full_turn);
            if (turn <= angle) {
                widen(box, shape.centre + rotation(turn, shape.turn_axis) * start_radius);
            }
        }
    }
    return box;
}

/// An arc about P0 from P1 to the ray towards `end`; a whole turn when the ray is that of P1. Empty, with
/// the reason in `status`, when the arc is degenerate.
template <class Real>
std::optional<AxisShape<Real>> arc(const Vector3<Real>& centre, const Vector3<Real>& start, const Vector3<Real>& end,
                                   const Vector3<Real>& normal, bool clockwise, int& status) {
    const Vector3<Real> start_radius = across(start - centre, normal);
    Real radius = length(start_radius);
    if (radius == 0) {
        return std::nullopt;
    }
    Vector3<Real> end_radius = across(end - centre, normal);
    status = axis_build::degenerate_arc;
    if (length(end_radius) == 0) {
        return std::nullopt;
    }
    end_radius = end_radius * (radius / length(end_radius));
    Vector3<Real> start_tangent = cross(normal, start_radius);
    Vector3<Real> end_tangent = cross(normal, end_radius);
    const Real start_size = length(start_tangent);
    const Real end_size = length(end_tangent);
    if (start_size == 0 || end_size == 0) {
        return std::nullopt;
    }
    const Real cosine = dot(start_radius, end_radius) / (start_size * end_size);
    Real sine = dot(normal, cross(start_radius, end_radius)) / (start_size * end_size);
    const Real sense = clockwise ? Real(-1) : Real(1);
    radius *= sense;
    sine *= sense;
    AxisShape<Real> shape;
    shape.arc = true;
    shape.centre = centre;
    shape.normal = normal;
    shape.turn_axis = normal * sense;
    Segment<Real>& segment = shape.segment;
    segment.start_point = start;
    segment.end_point = centre + end_radius;
    segment.start_tangent = start_tangent / (sense * start_size);
    segment.end_tangent = end_tangent / (sense * end_size);
    segment.radius = radius;
    segment.curvature = 1 / radius;
    Real angle = sine == 0 && cosine == 0 ? Real(0) : std::atan2(sine, cosine);
    if (angle < Limits<Real>::full_turn_below) {
        angle += 2 * std::numbers::pi_v<Real>;
    }
    segment.length = segment.end_station = std::abs(angle * radius);
    shape.box = arc_box(shape, end, start_radius, angle);
    return shape;
}

/// The plane normal: N at length 1 however long it is, or the unit vector of the default axis code when N is
/// (nearly) zero.
template <class Real>
Vector3<Real> plane_normal(const Vector3<Real>& given, int default_axis_code) {
    return length(given) < Limits<Real>::null_vector ? unit_of_axis_code<Real>(default_axis_code) : over_length(given);
}

/// The shape of the axis the input describes, or the builder's result when it is degenerate.
template <class Real>
std::optional<AxisShape<Real>> shape_of(Input<Real>& input, int options, int default_axis_code, int& status) {
    const int kind = options & axis_build::kind_mask;
    Vector3<Real> normal = input.point(axis_input::normal);
    const Vector3<Real> start = input.point(axis_input::start);
    const Vector3<Real> end = input.point(axis_input::end);
    if (kind == axis_build::arc_through_points) {
        const Vector3<Real> through = input.point(axis_input::through);
        const ThreePointCircle<Real> circle = circle_through(start, end, through);
        if (circle.singular_column != 0) {
            status = length(end - start) > Limits<Real>::coincident_ends ? axis_build::degenerate_arc
                                                                         : circle.singular_column;
            return std::nullopt;
        }
        store3(circle.centre, input.reals.data() + axis_input::centre);
        // The points fix their plane however small, large or thin their triangle.
        normal = plane_normal_through(start, through, end);
    }
    normal = plane_normal(normal, default_axis_code);
    status = axis_build::degenerate_input;
    const Vector3<Real> centre = input.point(axis_input::centre);
    const bool clockwise = (options & axis_build::clockwise) != 0;
    switch (kind) {
        case axis_build::straight: {
            auto shape = straight(input);
            if (shape) {
                shape->normal = normal;
                shape->centre = centre;
            }
            return shape;
        }
        case axis_build::full_circle:
            // A whole turn from P1: the arc form that every reader of axes takes.
            return arc(centre, start, start, normal, clockwise, status);
        default:
            return arc(centre, start, end, normal, clockwise, status);
    }
}

q::Record head_record(const AxisHeadRecord& head) {
    return records::record_of(head);
}

template <class Real>
AxisHeadRecord head_of(const AxisShape<Real>& shape) {
    AxisHeadRecord head;
    store3(convert<float>(shape.centre), head.origin);
    store3(convert<float>(shape.normal), head.normal);
    if (shape.box) {
        const Vector3<Real> centre = (shape.box->minimum + shape.box->maximum) / Real(2);
        const Real half = shape.arc ? Limits<Real>::box_half_factor : Real(0.5);
        store3(convert<float>(centre), head.box_centre);
        store3(convert<float>((shape.box->maximum - shape.box->minimum) * half), head.box_half_size);
    }
    return head;
}

q::Record segment_record(const Segment<float>& segment, std::int32_t type) {
    records::SegmentRecord record{};
    record.kind = type;
    record.radius = segment.radius;
    record.du = segment.length;
    record.s0 = segment.start_station;
    store3(segment.start_point, record.p0);
    store3(segment.start_tangent, record.t0);
    record.k0 = segment.curvature;
    record.s1 = segment.end_station;
    store3(segment.end_point, record.p1);
    store3(segment.end_tangent, record.t1);
    record.k1 = segment.curvature;
    return records::record_of(record);
}

q::Record segment_record(const Segment<double>& segment, std::int32_t type) {
    LineSegment record;
    record.type = type;
    record.radius = segment.radius;
    record.du = segment.length;
    record.s0 = segment.start_station;
    record.p0 = segment.start_point;
    record.t0 = segment.start_tangent;
    record.k0 = segment.curvature;
    record.s1 = segment.end_station;
    record.p1 = segment.end_point;
    record.t1 = segment.end_tangent;
    record.k1 = segment.curvature;
    return records::record_of(record);
}

template <class Real>
std::int32_t segment_type() {
    return std::is_same_v<Real, float> ? axis_segment::single_arc : axis_segment::double_arc;
}

/// The stations of the input, when the options ask for them: the end station is written back unless it
/// lies beyond the start.
template <class Real>
void take_stations(Segment<Real>& segment, Input<Real>& input) {
    Real& given_end = input.reals[axis_input::end_station];
    segment.start_station = input.reals[axis_input::start_station];
    segment.end_station = segment.start_station + segment.length;
    if (given_end > segment.start_station) {
        segment.end_station = given_end;
    } else {
        given_end = segment.start_station + segment.length;
    }
}

/// The arc cut into pieces of equal angle, each turning by at most about 60 degrees.
template <class Real>
std::vector<Segment<Real>> pieces_of(const AxisShape<Real>& shape) {
    const Segment<Real>& whole = shape.segment;
    const Real magnitude = std::abs(whole.radius);
    const int count = static_cast<int>(
        std::ceil(Limits<Real>::pieces_per_half_turn * whole.length / (Limits<Real>::pi_for_pieces * magnitude)));
    const Real piece_length = whole.length / static_cast<Real>(count);
    const Matrix3<Real> turn = rotation(piece_length / magnitude, shape.turn_axis);
    std::vector<Segment<Real>> pieces;
    Segment<Real> piece = whole;
    piece.length = piece_length;
    for (int index = 0; index < count; ++index) {
        // Each end from the start, not summed piece by piece: a sum drifts off the end by rounding, in single
        // precision far enough to run the last piece backwards. `lerp` ends exactly at the end and never passes it.
        piece.end_station =
            std::lerp(whole.start_station, whole.end_station, static_cast<Real>(index + 1) / static_cast<Real>(count));
        piece.end_point = turn * (piece.start_point - shape.centre) + shape.centre;
        piece.end_tangent = turn * piece.start_tangent;
        pieces.push_back(piece);
        piece.start_station = piece.end_station;
        piece.start_point = piece.end_point;
        piece.start_tangent = piece.end_tangent;
    }
    return pieces;
}

// Whether given stations are finite, and the range between them too where the end is taken (above the start).
template <class Real>
bool finite_stations(Real start, Real end) {
    return std::isfinite(start) && std::isfinite(end) && (end <= start || std::isfinite(end - start));
}

// Whether the input the kind in `options` reads is finite: P1, P2 and N always, P0 unless kind 3 computes it,
// P3 for kind 3, the stations when given.
template <class Real>
bool finite_input(const Input<Real>& input, int options) {
    const bool through_points = (options & axis_build::kind_mask) == axis_build::arc_through_points;
    const bool stations_given = (options & axis_build::given_stations) != 0;
    return all_finite_vectors(input.point(axis_input::start), input.point(axis_input::end),
                              input.point(axis_input::normal)) &&
           is_finite(input.point(through_points ? axis_input::through : axis_input::centre)) &&
           (!stations_given ||
            finite_stations(input.reals[axis_input::start_station], input.reals[axis_input::end_station]));
}

// Whether a segment holds only finite numbers: input of extreme size can overflow its length or centre.
template <class Real>
bool finite_segment(const Segment<Real>& segment) {
    return all_finite(std::array{segment.radius, segment.length, segment.start_station, segment.curvature,
                                 segment.end_station}) &&
           all_finite_vectors(segment.start_point, segment.start_tangent, segment.end_point, segment.end_tangent);
}

// Whether the head holds only finite numbers once in single precision.
bool finite_head(const AxisHeadRecord& head) {
    return all_finite(head.origin) && all_finite(head.normal) && all_finite(head.box_centre) &&
           all_finite(head.box_half_size);
}

template <class Real>
int build(int slot, q::Key key, int options, std::span<Real, axis_input::reals> reals, int default_axis_code) {
    Input<Real> input{reals};
    if (!finite_input(input, options)) {
        return axis_build::degenerate_input;
    }
    int status = axis_build::done;
    const std::optional<AxisShape<Real>> shape = shape_of(input, options, default_axis_code, status);
    if (!shape) {
        return status;
    }
    std::vector<q::Record> written;
    const AxisHeadRecord head = head_of(*shape);
    if ((options & axis_build::no_head) == 0) {
        written.push_back(head_record(head));
    }
    Segment<Real> whole = shape->segment;
    if ((options & axis_build::given_stations) != 0) {
        take_stations(whole, input);
    }
    std::vector<Segment<Real>> segments{whole};
    if (shape->arc && (options & axis_build::pieces) != 0) {
        AxisShape<Real> cut = *shape;
        cut.segment = whole;
        segments = pieces_of(cut);
    }
    if (!finite_head(head) || !std::ranges::all_of(segments, finite_segment<Real>)) {
        return axis_build::degenerate_input;
    }
    for (const Segment<Real>& segment : segments) {
        written.push_back(segment_record(segment, segment_type<Real>()));
    }
    if (!append_axis_records(slot, key, written)) {
        return axis_build::failed;
    }
    release_rewritten_line(slot, key.high, key.low);
    return axis_build::done;
}

}  // namespace

int QDB_GEO_GAXB(int slot, int kwh, int kwl, int options, std::span<float, axis_input::reals> input,
                 int default_axis_code) {
    return build(slot, {kwh, kwl}, options, input, default_axis_code);
}

int QDB_GEO_GAXB8(int slot, int kwh, int kwl, int options, std::span<double, axis_input::reals> input,
                  int default_axis_code) {
    return build(slot, {kwh, kwl}, options, input, default_axis_code);
}

}  // namespace qvx::geo
