// Fillets, chamfers, arcs through two vertices and edge subdivision of polygon outlines.

#include "qvx/h/sections/polygon_fillets.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "qvx/q/section_calls.h"

namespace qvx::h::sections {
namespace {

/// Points closer than this are one point; shorter edges carry no fillet.
constexpr float same_point = 1e-4f;
/// A turn of the outline smaller than this has no bisector.
constexpr float no_turn = 1e-6f;
/// An arc whose half chord exceeds the radius by more than this does not exist.
constexpr float chord_slack = 1.0001f;
/// The default chord tolerance, relative to the radius, and the step angles' bounds (30 and 1 degrees).
constexpr float default_chord_tolerance = 0.0038f;
constexpr float largest_step = 0.5236f;
constexpr float smallest_step = 0.017453f;

/// Vertices generated on one straight edge at most: a damaged edge or segment length must not make the
/// target section grow without bound. An edge that needs more is reported.
constexpr int most_subdivisions = 10000;
constexpr int too_many_subdivisions_message = 10513;

constexpr int corner_mode = 1;
constexpr int closing_mode = 128;
constexpr int second_vertex_mode = 256;

constexpr std::size_t flags_word = section_word::flags;
constexpr std::size_t y_word = 4;
constexpr std::size_t z_word = 5;
constexpr std::size_t radius_word = 6;

PlanePoint operator+(PlanePoint a, PlanePoint b) {
    return {a.y + b.y, a.z + b.z};
}
PlanePoint operator-(PlanePoint a, PlanePoint b) {
    return {a.y - b.y, a.z - b.z};
}
PlanePoint operator*(float factor, PlanePoint a) {
    return {factor * a.y, factor * a.z};
}
float length(PlanePoint a) {
    return std::hypot(a.y, a.z);
}
float dot(PlanePoint a, PlanePoint b) {
    return a.y * b.y + a.z * b.z;
}
float cross(PlanePoint a, PlanePoint b) {
    return a.y * b.z - a.z * b.y;
}
/// `a` turned by `angle` (radians) from y towards z.
PlanePoint rotated(PlanePoint a, float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return {a.y * cosine - a.z * sine, a.z * cosine + a.y * sine};
}
bool close(PlanePoint a, PlanePoint b) {
    return length(a - b) < same_point;
}

float real_at(const RecordBuffer& record, std::size_t word) {
    return std::bit_cast<float>(record[word]);
}
void set_real(RecordBuffer& record, std::size_t word, float value) {
    record[word] = std::bit_cast<Word>(value);
}
PlanePoint point_of(const RecordBuffer& record) {
    return {real_at(record, y_word), real_at(record, z_word)};
}
void set_point(RecordBuffer& record, PlanePoint point) {
    set_real(record, y_word, point.y);
    set_real(record, z_word, point.z);
}
/// Replaces the vertex flags (low byte of word 2), keeping the polygon number.
void set_flags(RecordBuffer& record, Word flags) {
    record[flags_word] = (record[flags_word] & ~0xff) | (flags & 0xff);
}
Word flags_of(const RecordBuffer& record) {
    return record[flags_word] & 0xff;
}

/// The radial factor that puts the chords of an arc of steps `step` as far outside the circle as inside.
float segment_factor_of(float step, int count) {
    return (std::sqrt(step / std::sin(step)) - 1.0f) * (1.0f / static_cast<float>(count) + 1.0f) + 1.0f;
}

}  // namespace

void PolygonFillets::start_polygon(PlanePoint first) {
    pending_ = 0;
    vertex_counter_ = 0;
    arc_flag_ = 0;
    first_ = first;
    last_written_ = first;
}

void PolygonFillets::write_record(const RecordBuffer& record, int length) {
    write_(std::span<const Word>(record).first(static_cast<std::size_t>(length)));
}

/// Writes the held record; the edge divisions that follow in the same fillet copy the vertex being stepped.
void PolygonFillets::write_held() {
    write_record(held_, held_length_);
    if (source_ != nullptr) {
        last_vertex_ = *source_;
        last_vertex_length_ = source_length_;
    }
}

PolygonFillets::Segmentation PolygonFillets::segmentation(float half_angle, float radius) const {
    const float magnitude = std::abs(radius);
    float tolerance = 0;
    if (chord_tolerance_ > 0) {
        tolerance = chord_tolerance_ / magnitude;
    } else {
        const float relative = chord_tolerance_ != 0 ? std::abs(chord_tolerance_) : default_chord_tolerance;
        tolerance = std::max(1.0f, (1.0f / magnitude - 14.0f) / 6.0f) * relative;
    }
    float step = std::min(largest_step, std::acos(std::max(0.0f, 1.0f - std::abs(tolerance))));
    if (maximum_segment_ > 0 && magnitude > 0) {
        step = std::min(step, maximum_segment_ * 0.5f / magnitude);
    }
    step = std::max(step, smallest_step);
    // The count truncates, as the core library's conversion of a real to an integer does.
    int count = truncated(std::abs(half_angle) / step) + 1;
    count = std::max(count, 2);
    count += count % 2;
    return {count, 2.0f * half_angle / static_cast<float>(count)};
}

void PolygonFillets::write_held_at(PlanePoint point, float radius_value) {
    held_[section_word::name] = 0;
    set_point(held_, point);
    set_real(held_, radius_word, radius_value);
    write_held();
}

VertexAction PolygonFillets::vertex_step(const RecordBuffer& vertex, int length, bool marked, Word vertex_mask) {
    source_ = &vertex;
    source_length_ = length;
    const VertexAction action = step(vertex, length, marked, vertex_mask);
    source_ = nullptr;
    return action;
}

VertexAction PolygonFillets::step(const RecordBuffer& vertex, int length, bool marked, Word vertex_mask) {
    const PlanePoint point = point_of(vertex);
    const Word flags = flags_of(vertex);
    current_ = point;
    bool go_to_marker = marked;
    if (pending_ > 0) {
        if ((flags & vertex_flag::generated) != 0) {
            return VertexAction::drop;
        }
        ADD_FILLET(arc_flag_ + (vertex_counter_ == 2 ? second_vertex_mode : 0));
        pending_ = 0;
        previous_ = arc_flag_ == 0 ? current_ : corner_;
    } else if (marked && pending_ < 0) {
        return VertexAction::drop;
    }
    if (go_to_marker) {
        const float marker_radius = real_at(vertex, radius_word);
        if (vertex_counter_ == 0 || marker_radius == 0 || !std::isfinite(marker_radius)) {
            return VertexAction::drop;
        }
        pending_ = length;
        arc_flag_ = 0;
        held_ = vertex;
        held_length_ = length;
        radius_ = real_at(vertex, radius_word);
        return VertexAction::hold;
    }
    if (vertex_mask > 0 && vertex_counter_ > 0 && arc_flag_ == 0 && (flags & vertex_flag::corner) == 0) {
        ADD_VERTIC(previous_.y, previous_.z, current_.y, current_.z);
    }
    ++vertex_counter_;
    last_vertex_ = vertex;
    last_vertex_length_ = length;
    if (vertex_counter_ == 2) {
        second_ = point;
    }
    if (vertex_counter_ >= 2 && (flags & vertex_flag::corner) != 0) {
        if (marked) {
            pending_ = -length;
            return VertexAction::drop;
        }
        pending_ = length;
        arc_flag_ = 1;
        held_ = vertex;
        held_length_ = length;
        corner_ = point;
        corner_name_ = vertex[section_word::name];
        radius_ = real_at(vertex, radius_word);
        if ((flags & vertex_flag::closing) != 0) {
            current_ = second_;
            ADD_FILLET(corner_mode | closing_mode);
            pending_ = 0;
        }
        return VertexAction::write;
    }
    previous_ = point;
    arc_flag_ = 0;
    last_written_ = point;
    return VertexAction::write;
}

void PolygonFillets::ADD_FILLET(int mode) {
    if ((mode & corner_mode) != 0) {
        corner_fillet(mode);
    } else {
        arc_through_vertices();
    }
}

void PolygonFillets::arc_through_vertices() {
    const PlanePoint start = previous_;
    const PlanePoint end = current_;
    PlanePoint normal{end.z - start.z, start.y - end.y};
    if (radius_ < 0) {
        normal = -1.0f * normal;
    }
    const float chord = length(normal);
    if (chord > 0) {
        normal = (1.0f / chord) * normal;
    }
    // A chord that is not a number (beside a vertex that is none) has no arc, as one too short has none.
    if (radius_ == 0 || !(chord >= no_turn)) {
        return;
    }
    const float ratio = chord / 2.0f / radius_;
    if (std::abs(ratio) > chord_slack) {
        return;
    }
    const float rest = std::max(0.0f, 1.0f - ratio * ratio);
    const float half_angle = std::atan2(ratio, std::sqrt(rest));
    const float magnitude = std::abs(radius_);
    const PlanePoint centre = 0.5f * (start + end) - (magnitude * std::sqrt(rest)) * normal;
    const PlanePoint radial = start - centre;
    const Segmentation steps = segmentation(half_angle, radius_);
    // Each arc takes the factor of its own steps.
    const float factor = segment_factor_of(steps.step, steps.count);
    held_[flags_word] |= vertex_flag::generated;
    for (int index = 1; index < steps.count; ++index) {
        const PlanePoint point = centre + factor * rotated(radial, static_cast<float>(index) * steps.step);
        write_held_at(point, half_angle >= 0 ? magnitude : -magnitude);
    }
}

void PolygonFillets::corner_fillet(int mode) {
    const PlanePoint start = previous_;
    const PlanePoint corner = corner_;
    const PlanePoint end = current_;
    PlanePoint incoming = corner - start;
    PlanePoint outgoing = end - corner;
    const bool closing = (mode & closing_mode) != 0;
    const float magnitude = std::abs(radius_);
    const float incoming_length = length(incoming);
    const float outgoing_length = length(outgoing);
    const bool long_enough =
        incoming_length >= same_point && outgoing_length >= same_point && length(end - start) >= same_point;
    if (long_enough) {
        incoming = (1.0f / incoming_length) * incoming;
        outgoing = (1.0f / outgoing_length) * outgoing;
        PlanePoint bisector = incoming - outgoing;
        const float bisector_length = length(bisector);
        if (bisector_length <= no_turn) {
            return;
        }
        bisector = (1.0f / bisector_length) * bisector;
        set_flags(held_, (flags_of(held_) & ~vertex_flag::closing) | vertex_flag::generated);
        if (closing) {
            write_held();
        }
        set_flags(held_, flags_of(held_) & ~vertex_flag::corner);
        const auto clear_values = [this] {
            std::fill(held_.begin() + section_word::name, held_.begin() + radius_word + 1, 0);
        };
        // A radius that is not a number or infinite is no fillet, and an edge of no finite length (to a vertex at
        // infinity, or longer than a real holds) has no direction to round or cut along: the corner stays sharp.
        const bool finite_edges = std::isfinite(incoming_length) && std::isfinite(outgoing_length);
        if (magnitude < same_point || !std::isfinite(radius_) || !finite_edges) {
            clear_values();
            set_point(held_, corner);
            write_held();
            last_written_ = corner;
        } else if (radius_ < 0) {
            clear_values();
            PlanePoint first_cut = corner - magnitude * incoming;
            if (close(first_cut, last_written_)) {
                first_cut = last_written_;
            }
            set_point(held_, first_cut);
            write_held();
            if ((mode & second_vertex_mode) != 0) {
                first_ = first_cut;
            }
            const PlanePoint second_cut = corner + magnitude * outgoing;
            set_point(held_, second_cut);
            write_held();
            last_written_ = second_cut;
        } else {
            round_corner(mode, {incoming, outgoing, bisector, incoming_length, outgoing_length});
        }
    }
    set_flags(held_, flags_of(held_) | vertex_flag::corner | (closing ? vertex_flag::closing : 0));
    held_[section_word::name] = corner_name_;
    set_point(held_, corner);
    set_real(held_, radius_word, radius_);
    if (!closing) {
        write_held();
    }
}

void PolygonFillets::round_corner(int mode, const CornerEdges& edges) {
    const PlanePoint start = previous_;
    const PlanePoint corner = corner_;
    const PlanePoint end = current_;
    const float magnitude = std::abs(radius_);
    const float opening = std::atan2(cross(edges.incoming, edges.outgoing), dot(edges.incoming, edges.outgoing)) / 2.0f;
    float half_angle = opening;
    const float shorter = std::min(edges.incoming_length, edges.outgoing_length);
    const float fitting = std::abs(shorter * std::cos(opening) / std::sin(opening));
    PlanePoint radial;
    PlanePoint centre;
    if (magnitude <= fitting) {
        const float distance = magnitude / std::cos(opening);
        radial = distance * (edges.bisector - std::abs(std::sin(opening)) * edges.incoming);
        centre = corner - distance * edges.bisector;
    } else {
        // The radius does not fit between the edges: the arc keeps it and becomes shorter.
        const float distance = fitting / std::cos(opening);
        radial = (-distance * std::abs(std::sin(opening))) * edges.incoming;
        half_angle = std::asin(fitting * std::sin(opening) / magnitude);
        const float height = (distance - std::cos(opening) * fitting) + std::cos(half_angle) * magnitude;
        radial = radial + height * edges.bisector;
        centre = corner - height * edges.bisector;
    }
    const Segmentation steps = segmentation(half_angle, radius_);
    state_.segment_factor = segment_factor_of(steps.step, steps.count);
    PlanePoint arc_start = centre + radial;
    PlanePoint arc_end = centre + rotated(radial, 2.0f * half_angle);
    if (close(arc_start, last_written_)) {
        arc_start = last_written_;
    }
    if (!close(arc_start, start)) {
        ADD_VERTIC(start.y, start.z, arc_start.y, arc_start.z);
    }
    if (maximum_segment_ <= 0 && (mode & second_vertex_mode) != 0) {
        first_ = arc_start;
    }
    set_flags(held_, flags_of(held_) | vertex_flag::generated);
    held_[section_word::name] = 0;
    const float radius_value = half_angle >= 0 ? magnitude : -magnitude;
    for (int index = 0; index <= steps.count; ++index) {
        PlanePoint point;
        if (index == 0) {
            point = close(arc_start, start) ? start : arc_start;
        } else if (index < steps.count) {
            point = centre + state_.segment_factor * rotated(radial, static_cast<float>(index) * steps.step);
        } else {
            if ((mode & closing_mode) != 0 && close(arc_end, first_)) {
                arc_end = first_;
            }
            point = close(arc_end, end) ? end : arc_end;
            last_written_ = point;
        }
        write_held_at(point, radius_value);
    }
    if (!close(arc_end, end)) {
        ADD_VERTIC(arc_end.y, arc_end.z, end.y, end.z);
    }
}

void PolygonFillets::ADD_VERTIC(float y0, float z0, float y1, float z1) {
    const float edge = std::hypot(y1 - y0, z1 - z0);
    // An edge without a finite length has no pieces to divide it into.
    if (maximum_segment_ <= 0 || edge <= maximum_segment_ || !std::isfinite(edge)) {
        return;
    }
    const int count = std::min(truncated(edge / maximum_segment_), most_subdivisions);
    // `count` vertices divide the edge into count + 1 pieces; only pieces longer than asked for are reported.
    if (static_cast<double>(edge) / (count + 1) > maximum_segment_) {
        const int values[] = {count + 1, target_section_};
        q::report_numbered_message(too_many_subdivisions_message, "OND_SAVE_TEMPLATE:ADD_VERTIC", values);
    }
    if (count >= 1) {
        RecordBuffer divider = last_vertex_;
        set_flags(divider,
                  (flags_of(divider) & ~(vertex_flag::corner | vertex_flag::generated | vertex_flag::closing)) |
                      vertex_flag::generated);
        divider[section_word::name] = 0;
        divider[radius_word] = 0;
        for (int index = 1; index <= count; ++index) {
            const float t = static_cast<float>(index) / static_cast<float>(count + 1);
            set_point(divider, {t * y1 + (1 - t) * y0, t * z1 + (1 - t) * z0});
            write_record(divider, last_vertex_length_);
        }
    }
    last_written_ = point_of(held_);
}

}  // namespace qvx::h::sections
