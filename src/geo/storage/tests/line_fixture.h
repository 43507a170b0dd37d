/*
 * Turns literal values into word records that the tests store as lines and axes. Most builders
 * zero a layout struct, fill some fields and pass it to records::record_of, while the list, the
 * knots and the double precision segment are laid out word by word. A LineSegment is made first
 * and then encoded in either precision. No state is kept, and the caller chooses the order of the
 * records.
 */
#pragma once

// Line and axis records for the storage tests, built from the shared layouts.

#include <cstring>
#include <initializer_list>
#include <vector>

#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/key.h"
#include "qvx/q/text.h"

namespace qvx::geo::line_fixture {

namespace kind = records::line_record;

inline void store_floats(float (&target)[3], const Vec3& values) {
    store3(convert<float>(values), target);
}

/// A straight or arc segment from `p0` to `p1` with the tangent along the chord.
inline LineSegment segment(Vec3 p0, Vec3 p1, double s0, double s1, double radius = 0) {
    LineSegment result;
    result.type = 1;
    result.radius = radius;
    result.du = s1 - s0;
    result.s0 = s0;
    result.s1 = s1;
    result.p0 = p0;
    result.p1 = p1;
    const Vec3 chord = p1 - p0;
    // The points must differ, since the chord's length is the divisor: (0,0,0) to (10,0,0) gives
    // (1,0,0) at both ends. For a closed circle the caller sets the tangents afterwards.
    result.t0 = result.t1 = chord / length(chord);
    return result;
}

/// The segment in single precision, of `words` words (22 for a line, 23 for an axis).
inline q::Record single_segment(const LineSegment& segment, int words = records::line_segment_words) {
    records::SegmentRecord record{};
    record.kind = segment.type;
    record.radius = static_cast<float>(segment.radius);
    record.u0 = static_cast<float>(segment.u0);
    record.du = static_cast<float>(segment.du);
    record.s0 = static_cast<float>(segment.s0);
    store_floats(record.p0, segment.p0);
    store_floats(record.t0, segment.t0);
    record.s1 = static_cast<float>(segment.s1);
    store_floats(record.p1, segment.p1);
    store_floats(record.t1, segment.t1);
    q::Record result = records::record_of(record);
    result.resize(static_cast<std::size_t>(words));
    return result;
}

/// The segment in double precision (kinds 181 to 184).
inline q::Record double_segment(LineSegment segment) {
    // The segment is a copy, so the caller's type keeps its value.
    segment.type += kind::double_segment_offset;
    q::Record result(records::double_segment_words);
    // Copies the struct's bytes as they lie, so LineSegment's memory layout must match the
    // record's and fit in its words.
    std::memcpy(result.data(), &segment, sizeof segment);
    return result;
}

// The target is stored negated: 1000007 becomes -1000007. With both stations left at 0 the line
// takes its base's domain.
inline q::Record reference(int target, int letter = 0, float start = 0, float end = 0) {
    return records::record_of(records::LineReference{-target, letter, start, end});
}

// A zero box counts as none stored. Axes pass 23 words.
inline q::Record header(Vec3 normal, Vec3 centre = {}, Vec3 half_extents = {}, const char* plane = "",
                        int words = records::line_header_words) {
    records::LineHeader record{};
    record.kind = kind::header;
    q::pack_text(plane, 4, record.plane_text);
    store_floats(record.normal, normal);
    store_floats(record.centre, centre);
    store_floats(record.half_extents, half_extents);
    q::Record result = records::record_of(record);
    result.resize(static_cast<std::size_t>(words));
    return result;
}

inline q::Record list(std::initializer_list<q::Word> numbers) {
    // Braces make the kind the first word; parentheses would take it as a length.
    q::Record result{kind::list};
    result.insert(result.end(), numbers);
    return result;
}

inline q::Record head(int first_attribute, int second_attribute) {
    records::LineHead record{};
    record.attributes[0] = first_attribute;
    record.attributes[1] = second_attribute;
    return records::record_of(record);
}

// Each knot takes two words after the kind and degree, so four knots make 10 words.
inline q::Record knots(int degree, const std::vector<double>& values) {
    q::Record result{kind::knots, degree};
    for (const double value : values) {
        q::Word words[2];
        std::memcpy(words, &value, sizeof value);
        result.insert(result.end(), std::begin(words), std::end(words));
    }
    return result;
}

// The position is stored unweighted; reading multiplies it, so weight 0.5 at (5,5,0) becomes
// (2.5,2.5,0,0.5).
inline q::Record control_point(double weight, Vec3 position, Vec3 further = {}) {
    records::ControlPointRecord record{};
    record.kind = kind::control_point;
    record.weight = weight;
    store3(position, record.xyz);
    store3(further, record.further);
    return records::record_of(record);
}

// The third word stays 0; a test writes a line number there to make the axis follow that line.
inline q::Record secondary_axis(q::Word letter, float dy, float dz, const char* variable_y = "",
                                const char* variable_z = "") {
    records::SecondaryAxisRecord record{};
    record.kind = kind::secondary_axis;
    record.letter = letter;
    record.dy = dy;
    record.dz = dz;
    q::pack_text(variable_y, 16, record.variable_y);
    q::pack_text(variable_z, 16, record.variable_z);
    return records::record_of(record);
}

inline q::Record variable(const char* name, float start, float constant) {
    records::AxisVariable record{};
    record.kind = records::axis_kind::variable;
    q::pack_text(name, 16, record.name);
    record.start = start;
    record.coefficients[0] = constant;
    return records::record_of(record);
}

}  // namespace qvx::geo::line_fixture
