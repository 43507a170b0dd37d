// The area of rotation: a generating line turned about the first axis of the area's frame.

#include <cmath>

#include "area_lines.h"
#include "qvx/geo/evaluation/area_types.h"
#include "qvx/geo/evaluation/line_evaluation.h"

namespace qvx::geo {

namespace {

/// The line is clamped to its domain and continued linearly beyond it.
constexpr Options clamp_and_extend{Options::extend};

/// Local coordinates turned by `angle` (radians) about the first axis.
struct Turn {
    double cosine;
    double sine;

    Vec3 operator()(const Vec3& a) const { return {a.x, cosine * a.y - sine * a.z, sine * a.y + cosine * a.z}; }
};

/// The derivative of turned coordinates by the angle: (0, -b3, b2).
Vec3 quarter_turn(const Vec3& b) {
    return {0, -b.z, b.y};
}

/// Where the evaluation stands: the station on the line and the angle, and for the polar form the radius.
struct Position {
    double station;
    double angle;
    double radius;
};

/// The local derivatives of the turned coordinates B(station, angle) by the radius (or u) and the angle.
struct TurnedDerivatives {
    Vec3 b;       ///< B
    Vec3 w;       ///< by the station scaled to the parameter
    Vec3 z;       ///< by the angle
    Vec3 q;       ///< second by the scaled station
    Vec3 w_turn;  ///< by the scaled station and the angle
    Vec3 b_turn;  ///< second by the angle: (0, -b2, -b3)
};

struct LocalDerivatives {
    Vec3 du;
    Vec3 dv;
    Vec3 duu;
    Vec3 duv;
    Vec3 dvv;
};

LocalDerivatives scaled_form(const TurnedDerivatives& d, double divisor) {
    return {d.w, d.z / divisor, d.q, d.w_turn / divisor, d.b_turn / (divisor * divisor)};
}

/// The derivatives by u and v of the polar form, through r = |(u, v)| and the angle atan2(v, u).
LocalDerivatives polar_form(const TurnedDerivatives& d, const Position& at) {
    if (at.radius <= 0) {
        // The limits along the angle 0; the second derivatives have none.
        return {d.w, d.w_turn, {}, {}, {}};
    }
    const double c = std::cos(at.angle);
    const double s = std::sin(at.angle);
    const double r = at.radius;
    LocalDerivatives result;
    result.du = c * d.w - (s / r) * d.z;
    result.dv = s * d.w + (c / r) * d.z;
    result.duu = (c * c) * d.q - (2 * c * s / r) * d.w_turn + (s * s / (r * r)) * d.b_turn + (s * s / r) * d.w +
                 (2 * c * s / (r * r)) * d.z;
    result.duv = (c * s) * d.q + ((c * c - s * s) / r) * d.w_turn - (c * s / (r * r)) * d.b_turn - (c * s / r) * d.w +
                 ((s * s - c * c) / (r * r)) * d.z;
    result.dvv = (s * s) * d.q + (2 * c * s / r) * d.w_turn + (c * c / (r * r)) * d.b_turn + (c * c / r) * d.w -
                 (2 * c * s / (r * r)) * d.z;
    return result;
}

}  // namespace

int QDB_GEO_GAREA_ROT(const Area& area, double u, double v, AreaDerivatives derivatives, AreaPoint& result) {
    const LineView line = area_lines::line_of(area, area.definition[0]);
    const std::vector<double>& p = area.parameters;
    if (!line || p.size() < area_lines::rotation_parameter_count) {
        return eval_code::failed;
    }
    const double station_scale = p[11];
    const bool polar = p[12] != 0;
    Position at{};
    if (polar) {
        at.radius = std::sqrt(u * u + v * v);
        at.angle = at.radius > 0 ? std::atan2(v, u) : 0;
        at.station = (at.radius - p[13]) * station_scale + line.given->smin;
    } else {
        at.station = station_scale * u;
        at.angle = v / p[13];
    }
    LinePoint on_line;
    const LineRequest request{.tangent = derivatives != AreaDerivatives::point,
                              .second_derivative = derivatives == AreaDerivatives::second};
    if (const int status = QDB_GEO_GAXIS8(line, clamp_and_extend, at.station, request, on_line);
        status != eval_code::done) {
        return status;
    }
    const auto& axes = area.axes;
    const Turn turn{std::cos(at.angle), std::sin(at.angle)};
    TurnedDerivatives d;
    d.b = turn(area_lines::along(axes, on_line.point - area.origin));
    result.point = area.origin + area_lines::from_components(axes, d.b);
    if (derivatives == AreaDerivatives::point) {
        return eval_code::done;
    }
    d.w = turn(station_scale * area_lines::along(axes, on_line.tangent));
    d.z = quarter_turn(d.b);
    d.w_turn = quarter_turn(d.w);
    d.b_turn = {0, -d.b.y, -d.b.z};
    d.q = turn((station_scale * station_scale) * area_lines::along(axes, on_line.second_derivative));
    const LocalDerivatives local = polar ? polar_form(d, at) : scaled_form(d, p[13]);
    result.du = area_lines::from_components(axes, local.du);
    result.dv = area_lines::from_components(axes, local.dv);
    result.normal = cross(result.du, result.dv);
    result.element = length(result.normal);
    if (derivatives == AreaDerivatives::second) {
        result.duu = area_lines::from_components(axes, local.duu);
        result.duv = area_lines::from_components(axes, local.duv);
        result.dvv = area_lines::from_components(axes, local.dvv);
    }
    return eval_code::done;
}

}  // namespace qvx::geo
