// The axis, frame, parametrisation and box of an area of rotation.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "builders/area_builder_parts.h"
#include "qvx/geo/builders/area_builder.h"
#include "qvx/geo/evaluation/area_types.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

constexpr float empty_range = 1.1920929e-7F;
constexpr float pi = std::numbers::pi_v<float>;
/// An angle range above 2.2 pi is taken as degrees.
constexpr float degree_range = 6.9115043F;
constexpr float full_turn = 6.2831855F;
/// The polar form needs a line from near the axis outwards (sine of chord and axis, cosine of the outer
/// tangent with the radius) turned by more than 1.8 pi.
constexpr float polar_sine = 0.7071F;
constexpr float polar_turn = 5.6548667F;
constexpr float polar_cosine = 0.0871F;
/// The box points: a grid of 9 x 9 over the parameter ranges, the maxima widened by 1 % of their size.
constexpr int box_steps = 8;
constexpr float box_margin = 0.01F;

struct LineEnd {
    Vec3f point;
    Vec3f tangent;
};

/// The generating line at the three stations that the builder looks at.
struct Samples {
    LineEnd first;
    LineEnd last;
    Vec3f middle;
};

LineEnd evaluate(std::span<const int> line, float station) {
    LinePointf result;
    QDB_GEO_GAXIS1(line, Options(0), station, LineRequest{.tangent = true}, result);
    return {result.point, result.tangent};
}

/// The stations: ordered, within the domain, and the whole domain for a range that is empty or lies beyond
/// the line's ends (clamped, such a range would run backwards over the line's extension), as a sweep takes its
/// path.
std::pair<float, float> station_range(const tagQDB_AREA& area, float domain_start, float domain_end) {
    float s1 = area.u_start;
    float s2 = area.u_end;
    if (s1 > s2) {
        std::swap(s1, s2);
    }
    s1 = std::max(s1, domain_start);
    s2 = std::min(s2, domain_end);
    if (!(s2 - s1 >= empty_range)) {
        return {domain_start, domain_end};
    }
    return {s1, s2};
}

/// The angles in radians: ordered, half a turn for an empty range, degrees above 2.2 pi converted.
std::pair<float, float> angle_range(const tagQDB_AREA& area) {
    float a1 = area.v_start;
    float a2 = area.v_end;
    if (a2 < a1) {
        std::swap(a1, a2);
    }
    const float range = a2 - a1;
    if (range < empty_range) {
        a2 = a1 + pi;
    } else if (range > degree_range) {
        a1 = a1 * pi / 180;
        a2 = a2 * pi / 180;
    }
    return {a1, a2};
}

/// The axis: the given direction, else the chord, else that of the axis code; a unit vector.
Vec3f axis_direction(const tagQDB_AREA& area, const Samples& line, float tolerance, int axis_code) {
    Vec3f axis = load3(area.vector_1);
    if (length(axis) < tolerance) {
        axis = line.last.point - line.first.point;
        if (length(axis) < tolerance) {
            axis = area_axis_direction(axis_code);
        }
    }
    return unit_vector(axis);
}

Vec3f foot(const Vec3f& origin, const Vec3f& axis, const Vec3f& point) {
    return origin + dot(point - origin, axis) * axis;
}

struct Parametrisation {
    float u_start, u_end, v_start, v_end;
    float station_factor, cone_angle, reference_radius, cone_cos, cone_sin;
};

/// The area's stored point (u, v) through the evaluation that reads it back.
Vec3f area_point(int slot, const tagQDB_AREA& record, double u, double v) {
    Area area;
    area.slot = slot;
    area.type = AreaType::rotation;
    area.definition[0] = record.line;
    area.axes = {convert<double>(load3(record.vector_1)), convert<double>(load3(record.vector_2)),
                 convert<double>(load3(record.vector_3))};
    area.origin = convert<double>(load3(record.origin));
    const float* parameters = &record.parameter_area;
    area.parameters.assign(parameters, parameters + 16);
    AreaPoint point;
    QDB_GEO_GAREA_ROT(area, u, v, AreaDerivatives::point, point);
    return convert<float>(point.point);
}

void fill_box(int slot, tagQDB_AREA& area) {
    const double du = (static_cast<double>(area.u_end) - area.u_start) / box_steps;
    const double dv = (static_cast<double>(area.v_end) - area.v_start) / box_steps;
    for (int i = 0; i <= box_steps; ++i) {
        for (int j = 0; j <= box_steps; ++j) {
            widen_box(area, area_point(slot, area, area.u_start + i * du, area.v_start + j * dv));
        }
    }
    for (float* maximum : {&area.x_max, &area.y_max, &area.z_max}) {
        *maximum += box_margin * std::fabs(*maximum);
    }
}

}  // namespace

int complete_rotation_area(int slot, tagQDB_AREA& area, int axis_code) {
    const std::array<int, 3> descriptor{slot, 0, area.line};
    const LineView line = view_line(descriptor);
    if (!line) {
        return area_build::missing_line;
    }
    const auto domain_start = static_cast<float>(line.given->smin);
    const auto domain_end = static_cast<float>(line.given->smax);
    const float tolerance = std::fabs(domain_end - domain_start) * 1e-6F;
    const auto [s1, s2] = station_range(area, domain_start, domain_end);
    const auto [a1, a2] = angle_range(area);
    const Samples at{evaluate(descriptor, s1), evaluate(descriptor, s2), evaluate(descriptor, (s1 + s2) / 2).point};

    const Vec3f origin = load3(area.origin);
    const Vec3f axis = axis_direction(area, at, tolerance, axis_code);
    const Vec3f f1 = foot(origin, axis, at.first.point);
    const Vec3f f2 = foot(origin, axis, at.last.point);
    const float r1 = length(at.first.point - f1);
    const float r2 = length(at.last.point - f2);
    const float rm = length(at.middle - foot(origin, axis, at.middle));
    if (tolerance > std::max({r1, r2, rm})) {
        return area_build::failed;
    }

    // The outer end, and how the line leaves the axis there.
    const bool outwards = r2 > r1;
    const Vec3f outer = outwards ? (rm > r2 ? at.middle : at.last.point) : (rm > r1 ? at.middle : at.first.point);
    const float sine = outwards ? QDB_GEOX_RSINVEC(at.last.point - at.first.point, axis)
                                : QDB_GEOX_RSINVEC(at.first.point - at.last.point, axis);
    const float cosine = outwards ? QDB_GEOX_RCOSVEC(at.last.point - f2, at.last.tangent)
                                  : QDB_GEOX_RCOSVEC(f1 - at.first.point, at.first.tangent);

    Parametrisation p{};
    if (sine > polar_sine && a2 - a1 > polar_turn && cosine >= polar_cosine) {
        const float rho = (s2 - s1) * sine + std::min(r1, r2);
        p = {-rho,
             rho,
             -rho,
             rho,
             outwards ? 1 / sine : -1 / sine,
             std::atan2(sine, std::sqrt(1 - sine * sine)),
             outwards ? r1 : rho,
             std::sqrt(1 - sine * sine),
             sine};
    } else {
        const float radius = std::max((r1 + r2) / 2, rm);
        p = {s1, s2, a1 * radius, a2 * radius, 1, 0, radius, 0, 0};
    }
    if (a2 - a1 > full_turn) {
        area.flags |= 2;
    }

    const Framef frame = QVX_FLIB_GSET_TGZ(axis, outer - origin);
    store3(axis, area.vector_1);
    store3(frame.column(0), area.vector_2);
    store3(frame.column(1), area.vector_3);
    area.u_start = p.u_start;
    area.u_end = p.u_end;
    area.v_start = p.v_start;
    area.v_end = p.v_end;
    area.parameter_area = std::fabs(p.u_end - p.u_start) * std::fabs(p.v_end - p.v_start);
    area.station_factor = p.station_factor;
    area.cone_angle = p.cone_angle;
    area.reference_radius = p.reference_radius;
    area.cone_cos = p.cone_cos;
    area.cone_sin = p.cone_sin;
    fill_box(slot, area);
    return area_build::done;
}

}  // namespace qvx::geo
