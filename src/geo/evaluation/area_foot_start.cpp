// Start values of the foot on areas of rotation and swept areas, from the feet on their lines.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "area_lines.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/flat_frames.h"

namespace qvx::geo {

namespace {

constexpr double two_pi = 2 * std::numbers::pi;
/// Margins of the scaled form's u at the ends of the rectangle.
constexpr double end_margin = 1e-12;
/// A point nearer the axis than this share of the angle scale lies on it.
constexpr double on_axis = 1e-5f;
/// Frames and steps below this share of the larger parameter range count as none.
constexpr double least_share = 1e-8;

/// The angle of the point about the axis in the area's units, taken the whole turns round that bring it into
/// [low, high]; where none does, the end nearer round the circle (the nearer meridian, from which the foot is
/// found). The turn may lie any number of turns from the angles of -pi to pi.
double angle_in_rectangle(double phi, double scale, double low, double high) {
    const double turn = two_pi * std::abs(scale);
    if (!(turn > 0) || !std::isfinite(turn)) {
        return std::clamp(phi, low, high);  // no angle scale: no turn to take
    }
    const double turned = low + (phi - low - turn * std::floor((phi - low) / turn));
    if (turned <= high) {
        return turned;
    }
    return turned - high <= low + turn - turned ? high : low;
}

}  // namespace

std::array<double, 2> QDB_GEO_GARLOT_ROT(const Area& area, Options options, const Vec3& point) {
    const std::vector<double>& p = area.parameters;
    if (p.size() < area_lines::rotation_parameter_count) {
        return {};
    }
    std::array<double, 2> start{(p[1] + p[2]) / 2, (p[3] + p[4]) / 2};
    const auto& [e1, e2, e3] = area.axes;
    const Vec3 d = point - area.origin;
    const double a = dot(e1, d);
    const double b = dot(e2, d);
    const double c = dot(e3, d);
    const double rho = std::sqrt(b * b + c * c);
    const Vec3 turned = area.origin + a * e1 + rho * e2;

    const LineView generator = area_lines::line_of(area, area.definition[0]);
    double s = start[0];
    if (is_failure(QDB_GEO_GAXLOT8(generator, options, turned, s))) {
        return start;
    }
    start[0] = s;
    LinePoint on_line;
    if (is_failure(QDB_GEO_GAXIS8(generator, options, s, {}, on_line))) {
        return start;
    }
    const double scale = p[11];
    const double angle_scale = p[13];
    if (p[12] != 0) {
        const double r = (s - generator.given->smin) / scale + angle_scale;
        return rho > 1e-12 ? std::array{r * b / rho, r * c / rho} : std::array{0.0, 0.0};
    }
    start[0] = s / scale;
    if (start[0] < p[1] + end_margin) {
        start[0] = p[1];
    } else if (start[0] > p[2] - end_margin) {
        start[0] = p[2];
    }
    if (rho <= on_axis * angle_scale) {
        start[1] = p[7] * angle_scale;
        return start;
    }
    start[1] = angle_in_rectangle(std::atan2(c, b) * angle_scale, angle_scale, p[3], p[4]);
    return start;
}

namespace {

/// Where along the path the point lies (u), and the point carried back to the profile's place.
struct PathPlace {
    double u = 0;
    Vec3 carried;
    int code = 0;
};

/// The parameter of station `s` on a line of stations [s1, s2] mapped onto [low, high], reversed when the
/// scale is not positive.
double mapped(double s, double s1, double s2, double low, double high, double scale) {
    return scale > 0 ? ((s2 - s) * low + (s - s1) * high) / (high - low)
                     : ((s - s1) * low + (s2 - s) * high) / (high - low);
}

std::optional<PathPlace> along_path(const Area& area, const LineView& path, Options options, const Vec3& point) {
    const std::vector<double>& p = area.parameters;
    double s = (p[1] + p[2]) / 2;
    double distance = 0;
    PathPlace place;
    place.code = QDB_GEO_GAXLOT8(path, options, point, s, &distance);
    if (is_failure(place.code)) {
        return std::nullopt;
    }
    const auto& [e1, e2, e3] = area.axes;
    const double tau = least_share * std::max(p[2] - p[1], p[4] - p[3]);
    LinePoint at;
    place.code = QDB_GEO_GAXIS8(path, options, s, {.tangent = true}, at);
    if (is_failure(place.code)) {
        return std::nullopt;
    }
    if (squared_length(e3) > tau) {
        const Vec3& t = at.tangent;
        if (length(t) < tau) {
            return std::nullopt;
        }
        const Vec3 w = cross(e3, t);
        std::array<Vec3, 3> moving;
        if (length(w) > tau) {
            moving[0] = t / length(t);
            moving[1] = w / length(w);
            moving[2] = cross(moving[0], moving[1]);
        } else {
            const Frame frame = QVX_FLIB_GSET_TGXUP8(t, path.geometry->orient_dir);
            moving = {frame.column(0), frame.column(1), frame.column(2)};
        }
        const Vec3 local = area_lines::along(moving, point - at.point);
        place.carried = area.origin + area_lines::from_components(area.axes, local);
    } else {
        place.carried = point - at.point + area.origin;
    }
    place.u = mapped(s, path.given->smin, path.given->smax, p[1], p[2], p[9]);
    return place;
}

}  // namespace

SweepStart QDB_GEO_GARLOT_SWEE(const Area& area, Options options, const Vec3& point) {
    const std::vector<double>& p = area.parameters;
    SweepStart start;
    if (p.size() < area_lines::sweep_parameter_count) {
        start.code = eval_code::failed;
        return start;
    }
    start.v = (p[3] + p[4]) / 2;
    Vec3 carried;
    if (area.definition[1] != 0) {
        const LineView path = area_lines::line_of(area, area.definition[1]);
        const std::optional<PathPlace> place = path ? along_path(area, path, options, point) : std::nullopt;
        if (!place) {
            return {0, 0, 0, eval_code::failed};
        }
        start.u = place->u;
        carried = place->carried;
        start.code = place->code;
    } else {
        start.u = dot(area.axes[0], point - area.origin);
        carried = point - start.u * area.axes[0];
    }
    const LineView profile = area_lines::line_of(area, area.definition[0]);
    double s = profile ? (profile.given->smin + profile.given->smax) / 2 : 0;
    start.code = QDB_GEO_GAXLOT8(profile, options, carried, s, &start.distance);
    if (profile) {
        start.v = mapped(s, profile.given->smin, profile.given->smax, p[3], p[4], p[10]);
    }
    if (options.station_handling() == 0) {
        start.u = std::clamp(start.u, p[1], p[2]);
        start.v = std::clamp(start.v, p[3], p[4]);
    }
    return start;
}

}  // namespace qvx::geo
