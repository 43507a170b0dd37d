#include "stored_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "qvx/gs/vg/xform.h"
#include "qvx/model/cad/picture_support.h"

namespace qvx::model::cad {
namespace {

namespace vg = gs::vg;
namespace model = ::quorvex::model::cad;

struct AngleLabel {
    std::string text;
    model::GeometryObjectType type;
    std::size_t segment;
};

// The curve is drawn in single precision: a stored value that is no number there, or too large for it, counts
// as absent, so that it neither turns the rest of the bar into NaN nor labels a kink with no angle.
struct Values {
    std::optional<float> length;
    std::optional<float> angle;
    std::optional<float> radius;
};

std::optional<float> drawable(const bond::nullable<double>& value) {
    if (!value.has_value() || !std::isfinite(static_cast<float>(*value))) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

/// A stored turn as the float the maker turns by: within half a revolution where it is beyond, exactly, since a
/// float cannot hold a turn of many revolutions to the direction it points.
float drawn_turn(double radians) {
    return static_cast<float>(std::abs(radians) <= std::numbers::pi ? radians
                                                                    : std::atan2(std::sin(radians), std::cos(radians)));
}

Values values_of(const model::GeometryObject& object) {
    return {drawable(object.length), drawable(object.angle), drawable(object.radius)};
}

// The turn of an arc whose length alone is beyond the floats, as a half turn of radius 1.5e38 is; none for others.
std::optional<float> turn_of_long_arc(const model::GeometryObject& stored, const Values& object) {
    if (object.length.has_value() || !object.radius.has_value() || !stored.length.has_value() ||
        !std::isfinite(*stored.length)) {
        return std::nullopt;
    }
    return static_cast<float>(*stored.length / -*stored.radius);
}

// The turn of a stored arc: its length over its radius, else its angle, else that of an arc longer than the floats.
std::optional<float> sweep_of(const model::GeometryObject& stored, const Values& object) {
    if (!object.radius.has_value()) {
        return std::nullopt;
    }
    if (object.length.has_value()) {
        return *object.length / -*object.radius;
    }
    if (object.angle.has_value()) {
        return *object.angle;
    }
    return turn_of_long_arc(stored, object);
}

void add_arc(vg::CreatePolyCurve& maker, const model::GeometryObject& stored, const Values& object) {
    const std::optional<float> sweep = sweep_of(stored, object);
    if (sweep && std::isfinite(*sweep) && std::abs(static_cast<double>(*sweep)) <= geo::v2::largest_sweep) {
        maker.arc_along(std::abs(*object.radius), *sweep);
    }
}

void add_arc_angle_text(ShapeScriptState& state, double angle) {
    // In whole degrees however large, as a stored angle of a damaged record may be, and halves rounded as the
    // degrees the angle was converted from.
    const double degrees = rounded_as_given(angle * radians_to_degrees);
    const std::optional<std::string> text = whole_number_text(degrees);
    if (!text || degrees == 90 || degrees >= 180) {
        return;
    }
    const Middle m = middle_of(state.mastercurve.curve.segments.back());
    add_label_span(state, m.point, m.tangent, -m.tenth, *text + degree_sign);
}

void add_object(ShapeScriptState& state, const model::GeometryObject& stored) {
    auto& maker = state.mastercurve;
    const Values object = values_of(stored);
    switch (stored.type) {
        case model::kLine:
            if (object.angle.has_value()) {
                maker.rotate_direction(drawn_turn(*stored.angle));
            }
            if (object.length.has_value()) {
                maker.line_along(*object.length);
            }
            break;
        case model::kArc:
            add_arc(maker, stored, object);
            if (object.angle.has_value() && maker.curve.size() > 0) {
                add_arc_angle_text(state, *stored.angle);
            }
            break;
        case model::kKink:
            if (object.angle.has_value()) {
                maker.rotate_direction(drawn_turn(*stored.angle));
            }
            break;
        case model::kPoint:
            break;
    }
}

// The side of a length label: below the segment where the bar has just turned clockwise from the leg before it
// (a leg with no direction is passed over).
float length_label_side(const vg::PolyCurve2d& curve) {
    const auto& segments = curve.segments;
    if (segments.size() < 2) {
        return 1;
    }
    const auto before = std::find_if(std::next(segments.rbegin()), segments.rend(), vg::has_direction);
    if (before == segments.rend()) {
        return 1;
    }
    const vg::Vector d1 = std::visit([](const auto& s) { return s.end_tangent(); }, *before);
    const vg::Vector d2 = std::visit([](const auto& s) { return s.start_tangent(); }, segments.back());
    const long turn = std::lround((std::atan2(d1.y, d1.x) - std::atan2(d2.y, d2.x)) * 360 / 6.2831855);
    return turn != 0 && d1.x * d2.y - d1.y * d2.x < -0.01f ? -1.0f : 1.0f;
}

void add_labels(ShapeScriptState& state, const model::GeometryObject& object, std::vector<AngleLabel>& angles) {
    const auto& curve = state.mastercurve.curve;
    if (curve.size() == 0) {
        return;
    }
    for (const auto& label : object.labels) {
        if (label.type == model::Length) {
            const Middle m = middle_of(curve.segments.back());
            add_label_span(state, m.point, m.tangent, length_label_side(curve) * m.tenth, label.text);
        } else if (label.type == model::Angle) {
            angles.push_back({label.text, object.type, curve.size() - 1});
        }
    }
}

}  // namespace

std::optional<double> beyond_single_precision(const model::RebarGeometry& geometry) {
    // An arc is drawn from its radius and turn, so its length alone may lie beyond (see turn_of_long_arc).
    for (const auto& object : geometry.objects) {
        const bond::nullable<double>& size = object.type == model::kArc ? object.radius : object.length;
        if (size.has_value() && !std::isnan(*size) && !within_single_precision(*size)) {
            return *size;
        }
    }
    return std::nullopt;
}

std::optional<std::string> draw_stored_geometry(ShapeScriptState& state, const model::RebarGeometry& geometry,
                                                bool label_every_kink) {
    std::vector<AngleLabel> angles;
    for (const auto& object : geometry.objects) {
        try {
            add_object(state, object);
        } catch (const std::invalid_argument& refused) {
            return std::string(refused.what());
        }
        add_labels(state, object, angles);
    }
    for (const auto& label : angles) {
        if (label.type == model::kKink && !label_every_kink) {
            add_kink_angle_label_after(state, state.mastercurve.curve, label.segment, label.text);
        }
    }
    if (label_every_kink) {
        add_kink_angle_labels(state, state.mastercurve.curve);
    }
    return std::nullopt;
}

}  // namespace qvx::model::cad
