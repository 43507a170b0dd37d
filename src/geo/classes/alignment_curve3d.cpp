// Alignment curves, the pieces of their vertical profiles, and the maker of their records.

#include "qvx/geo/classes/alignment_curve3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

#include "qvx/geo/builders/line_handles.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

/// Tangent points closer than this to the next one are skipped.
constexpr double same_station = 1e-6;
/// Radii and gradient changes up to this are none.
constexpr double no_vertical_curve = 1e-6;
/// Pieces shorter than this are not made.
constexpr double shortest_piece = 1e-5;
/// A piece is curved above this radius; its polyline is a parabola above the second.
constexpr double curved_radius = 1e-8;
constexpr double parabolic_radius = 1e-5;
/// Gradients closer than this continue one another.
constexpr double same_gradient = 1e-8;

/// The start record's given-bits: station, direction and point.
constexpr std::int32_t start_record_options =
    alignment_given::station | alignment_given::direction | alignment_given::point;

using Segment = AlignmentCurve3d::VtbCalculatedSegment;

Segment piece(double a, double b, double ha, double hb, double ga, double gb, double radius) {
    Segment segment;
    segment.station[0] = a;
    segment.station[1] = b;
    segment.height[0] = ha;
    segment.height[1] = hb;
    segment.inclination[0] = ga;
    segment.inclination[1] = gb;
    segment.length = b - a;
    segment.radius = radius;
    return segment;
}

/// Copies of `count` records at `records`.
template <class Record>
std::vector<Record> records_of(const void* records, int count) {
    std::vector<Record> copies(static_cast<std::size_t>(std::max(count, 0)));
    if (!copies.empty()) {
        std::memcpy(copies.data(), records, copies.size() * sizeof(Record));
    }
    return copies;
}

Line& item_of(void* handle) {
    return *static_cast<Line*>(handle);
}

}  // namespace

// The profile's pieces

bool AlignmentCurve3d::VtbCalculatedSegment::isCurved() const {
    return std::abs(radius) > curved_radius;
}

std::vector<Point2d> AlignmentCurve3d::VtbCalculatedSegment::getPolygonalApproximation(int n) const {
    std::vector<Point2d> points;
    if (n <= 0 || n > most_polygon_points) {
        return points;
    }
    if (n == 1) {
        points.emplace_back(station[0], height[0]);
        return points;
    }
    points.reserve(static_cast<std::size_t>(n));
    const bool parabolic = std::abs(radius) > parabolic_radius;
    for (int k = 0; k < n; ++k) {
        const double u = (station[1] - station[0]) * k / (n - 1);
        const double elevation =
            parabolic ? height[0] + u * inclination[0] - u * 0.5 * u / radius : height[0] + u * inclination[0];
        points.emplace_back(station[0] + u, elevation);
    }
    return points;
}

namespace {

/// The points with finite station, height and radius, in order.
std::vector<tagQDB_GAXD_VTB> usable_points(const std::vector<tagQDB_GAXD_VTB>& given) {
    std::vector<tagQDB_GAXD_VTB> points;
    std::copy_if(given.begin(), given.end(), std::back_inserter(points), [](const tagQDB_GAXD_VTB& point) {
        return std::isfinite(point.station) && std::isfinite(point.height) && std::isfinite(point.radius);
    });
    return points;
}

/// A point of the profile as its pieces are built: the change of gradient there and the tangent length of its
/// vertical curve (0 without one).
struct TangentPoint {
    double station = 0;
    double kink = 0;
    double tangent = 0;
    bool curved = false;  // whether the profile draws its curve
};

/// The profile's points, from its first point not followed by one at the same station to the last point, with
/// the gradients and tangent lengths that `calculateVtbSegments` takes.
std::vector<TangentPoint> tangent_points(const std::vector<tagQDB_GAXD_VTB>& points) {
    std::vector<TangentPoint> profile;
    double arriving = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double d = points[i + 1].station - points[i].station;
        if (d < same_station) {
            continue;
        }
        const double leaving = (points[i + 1].height - points[i].height) / d;
        // The first point has no gradient arriving, so no curve.
        const double kink = profile.empty() ? 0 : arriving - leaving;
        const double radius = std::abs(points[i].radius) > no_vertical_curve ? points[i].radius : 0;
        const double tangent = std::abs(radius * kink) / 2;
        profile.push_back({points[i].station, kink, tangent, 2 * tangent > shortest_piece});
        arriving = leaving;
    }
    profile.push_back({points.back().station, 0, 0, false});
    return profile;
}

bool is_finite_piece(const Segment& s) {
    return std::isfinite(s.station[0]) && std::isfinite(s.station[1]) && std::isfinite(s.height[0]) &&
           std::isfinite(s.height[1]) && std::isfinite(s.inclination[0]) && std::isfinite(s.inclination[1]) &&
           std::isfinite(s.length) && std::isfinite(s.radius);
}

}  // namespace

std::vector<Segment> AlignmentCurve3d::calculateVtbSegments(const std::vector<tagQDB_GAXD_VTB>& given) {
    // A point with a number that is not finite has no place on the profile: it is skipped, as one at the
    // station of the next point is.
    const std::vector<tagQDB_GAXD_VTB> v = usable_points(given);
    std::vector<Segment> segments;
    const std::size_t n = v.size();
    if (n == 0) {
        return segments;
    }
    double a = 0;  // where the next piece starts
    double h = 0;  // its height there
    double g = 0;  // the gradient arriving there
    double c = 0;  // the gradient leaving the current point
    bool started = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double d = v[i + 1].station - v[i].station;
        if (d < same_station) {
            continue;
        }
        // The profile starts at the first point that is not followed by one at the same station.
        if (!started) {
            started = true;
            h = v[i].height;
            c = (v[i + 1].height - v[i].height) / d;
            a = v[i].station;
            g = c;
            continue;
        }
        c = (v[i + 1].height - v[i].height) / d;
        double e = v[i].radius;
        if (std::abs(e) > no_vertical_curve) {
            if ((g - c) * e < 0) {
                e = -e;
            }
            const double tangent = e * 0.5 * (g - c);
            const double b = v[i].station - tangent;
            const double zb = v[i].height - g * tangent;
            const double ze = v[i].height + c * tangent;
            if (b - a > shortest_piece) {
                segments.push_back(piece(a, b, h, zb, g, g, 0));
            }
            a = v[i].station + tangent;
            if (a - b > shortest_piece) {
                segments.push_back(piece(b, a, zb, ze, g, c, e));
            }
            h = ze;
            g = c;
        } else {
            if (v[i].station - a > shortest_piece) {
                segments.push_back(piece(a, v[i].station, h, v[i].height, g, c, 0));
            }
            a = v[i].station;
            h = v[i].height;
            g = c;
        }
    }
    const tagQDB_GAXD_VTB& last = v.back();
    if (last.station - a > shortest_piece) {
        segments.push_back(piece(a, last.station, h, last.height, c, c, 0));
    }
    // Points so far apart in height or station that a gradient or a length overflows give no profile.
    if (!std::ranges::all_of(segments, is_finite_piece)) {
        segments.clear();
    }
    return segments;
}

namespace {

/// The largest radius at each tangent point of `segments`, no curve reaching past the pieces on either side.
std::vector<double> max_radii(const std::vector<Segment>& segments) {
    std::vector<double> radii{0.0};
    const std::size_t n = segments.size();
    if (n == 1 && segments[0].isCurved()) {
        radii.push_back(segments[0].radius);
    }
    // The last piece is a curve where one runs to the profile's end or past it; a straight there has no
    // tangent point of its own.
    for (std::size_t i = 0; n > 1 && i < n; ++i) {
        const Segment& s = segments[i];
        const Segment* next = i + 1 < n ? &segments[i + 1] : nullptr;
        const double dg = s.inclination[0] - s.inclination[1];
        if (s.isCurved()) {
            // A curve given too large a radius runs past the tangent points beside it, and so past the end of
            // the piece before or the start of the piece after: its room ends there.
            double left = i > 0 ? std::max(s.station[0], segments[i - 1].station[1]) : s.station[0];
            double right = next ? std::min(s.station[1], next->station[0]) : s.station[1];
            const double mid = (s.station[0] + s.station[1]) / 2;
            if (i > 0 && segments[i - 1].isStraight() &&
                std::abs(s.inclination[0] - segments[i - 1].inclination[0]) < same_gradient) {
                left = segments[i - 1].station[0];
                radii.pop_back();
            }
            const bool continues =
                next && next->isStraight() && std::abs(next->inclination[0] - s.inclination[1]) < same_gradient;
            if (continues) {
                right = next->station[1];
            }
            radii.push_back(2 * std::max(std::min(mid - left, right - mid), 0.0) / dg);
            if (next && next->isStraight() && right != next->station[1]) {
                radii.push_back(0);
            }
        } else if (!next) {
            break;
        } else if (std::abs(dg) > no_vertical_curve && next->radius == 0) {
            const double before = s.radius == 0 ? s.length : 0;
            radii.push_back(2 * std::min(before, next->length) / dg);
        } else {
            radii.push_back(0);
        }
    }
    radii.push_back(0);
    return radii;
}

/// The largest radius at each point of `profile` whose curve overlaps no other curve and reaches no further
/// than the points beside it.
std::vector<double> max_radii(const std::vector<TangentPoint>& profile) {
    const std::size_t n = profile.size();
    // How far the curves before each point reach forwards, and those after it backwards.
    std::vector<double> reach_before(n, -std::numeric_limits<double>::infinity());
    std::vector<double> reach_after(n, std::numeric_limits<double>::infinity());
    for (std::size_t i = 1; i < n; ++i) {
        reach_before[i] = std::max(reach_before[i - 1], profile[i - 1].station + profile[i - 1].tangent);
        const std::size_t k = n - 1 - i;
        reach_after[k] = std::min(reach_after[k + 1], profile[k + 1].station - profile[k + 1].tangent);
    }
    std::vector<double> radii(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const TangentPoint& p = profile[i];
        if (p.curved || std::abs(p.kink) > no_vertical_curve) {
            const double room = std::min(p.station - reach_before[i], reach_after[i] - p.station);
            radii[i] = 2 * std::max(room, 0.0) / p.kink;
        }
    }
    return radii;
}

}  // namespace

std::vector<double> AlignmentCurve3d::calculateMaxRadii(const std::vector<Segment>& segments) {
    return max_radii(segments);
}

std::vector<double> AlignmentCurve3d::calculateMaxRadiiOfPoints(const std::vector<tagQDB_GAXD_VTB>& vtb) {
    const std::vector<tagQDB_GAXD_VTB> points = usable_points(vtb);
    const std::vector<TangentPoint> profile = points.empty() ? std::vector<TangentPoint>{} : tangent_points(points);
    if (profile.size() < 2 || calculateVtbSegments(vtb).empty()) {
        return {0.0, 0.0};
    }
    return max_radii(profile);
}

std::vector<Point2d> AlignmentCurve3d::getVtbTangentialPoints(const std::vector<tagQDB_GAXD_VTB>& vtb) {
    std::vector<Point2d> points;
    points.reserve(vtb.size());
    for (const tagQDB_GAXD_VTB& record : vtb) {
        points.emplace_back(record.station, record.height);
    }
    return points;
}

// The curve

AlignmentCurve3d::AlignmentCurve3d(const AlignmentCurve3d& other) : IFCurve3d(other) {
    // The geometry copy leaves the records behind; the alignment keeps them.
    if (pData() && other.pData()) {
        item_of(pData()).atb = item_of(other.pData()).atb;
        item_of(pData()).vtb = item_of(other.pData()).vtb;
    }
}

std::unique_ptr<AlignmentCurve3d> AlignmentCurve3d::create(const tagQDB_GAXD_ATB* atb, int atbCount,
                                                           const tagQDB_GAXD_VTB* vtb, int vtbCount, int axis) {
    auto curve = std::make_unique<AlignmentCurve3d>();
    if (curve->createAlignmentCurve(atb, atbCount, vtb, vtbCount, axis) != BUILT) {
        return nullptr;
    }
    return curve;
}

std::unique_ptr<AlignmentCurve3d> AlignmentCurve3d::create(const std::vector<tagQDB_GAXD_ATB>& atb,
                                                           const std::vector<tagQDB_GAXD_VTB>& vtb, int axis) {
    return create(atb.data(), static_cast<int>(atb.size()), vtb.data(), static_cast<int>(vtb.size()), axis);
}

AlignmentCurve3d::ErrorCode AlignmentCurve3d::createAlignmentCurve(const tagQDB_GAXD_ATB* atb, int atbCount,
                                                                   const tagQDB_GAXD_VTB* vtb, int vtbCount, int axis) {
    return static_cast<ErrorCode>(Y_QDB_GEO_GLN_SETUPALIGNMENT(pData(), atb, &atbCount, vtb, &vtbCount, &axis));
}

std::vector<tagQDB_GAXD_ATB> AlignmentCurve3d::getAtbRecords() const {
    const void* records = nullptr;
    int count = 0;
    Y_QDB_GEO_GLN_GET_ATB(pData(), &records, &count);
    return records_of<tagQDB_GAXD_ATB>(records, count);
}

std::vector<tagQDB_GAXD_VTB> AlignmentCurve3d::getVtbRecords() const {
    const void* records = nullptr;
    int count = 0;
    Y_QDB_GEO_GLN_GET_VTB(pData(), &records, &count);
    return records_of<tagQDB_GAXD_VTB>(records, count);
}

AlignmentCurve3d* AlignmentCurve3d::duplicate() const {
    return new AlignmentCurve3d(*this);
}

bool AlignmentCurve3d::trim(Curve3d*& result, Interval range) const {
    return trimByInterpolation(result, range);
}

std::unique_ptr<Curve3d> AlignmentCurve3d::trim(Interval range) const {
    Curve3d* result = nullptr;
    trim(result, range);
    return std::unique_ptr<Curve3d>(result);
}

// The maker

AlignmentCurve3dMaker::AlignmentCurve3dMaker() {
    tagQDB_GAXD_ATB start;
    start.options = start_record_options;
    start.direction = {1, 0, 0};
    atb.push_back(start);
}

tagQDB_GAXD_ATB& AlignmentCurve3dMaker::start_record() {
    if (atb.empty() || atb.front().options != start_record_options) {
        throw std::runtime_error("inconsistent data");
    }
    return atb.front();
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::set_station(double station) {
    start_record().station = station;
    return *this;
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::set_origin(const Point3d& p) {
    start_record().point = p.toVec3();
    return *this;
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::set_origin_direction(const Vector3d& d) {
    start_record().direction = {d.x(), d.y(), d.z()};
    return *this;
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::element(double length, int transitionKind, double arcRadius,
                                                      double startRadius, double endRadius) {
    tagQDB_GAXD_ATB record;
    record.options = alignment_given::length;
    record.transition_kind = transitionKind;
    record.length = length;
    record.arc_radius = arcRadius;
    record.start_radius = startRadius;
    record.end_radius = endRadius;
    atb.push_back(record);
    return *this;
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::line(double length) {
    return element(length, transition_kind::clothoid, 0, 0, 0);
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::arc(double length, double radius) {
    return element(length, transition_kind::clothoid, radius, radius, radius);
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::clothoid(double length, double startRadius, double endRadius) {
    return element(length, transition_kind::clothoid, 0, startRadius, endRadius);
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::bloss(double length, double startRadius, double endRadius) {
    return element(length, transition_kind::bloss, 0, startRadius, endRadius);
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::sinus(double length, double startRadius, double endRadius) {
    return element(length, transition_kind::sine_wave, 0, startRadius, endRadius);
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::cosinus(double length, double startRadius, double endRadius) {
    return element(length, transition_kind::cosine, 0, startRadius, endRadius);
}

AlignmentCurve3dMaker& AlignmentCurve3dMaker::add_elevation_point(double station, double height, double radius) {
    tagQDB_GAXD_VTB record;
    record.station = station;
    record.height = height;
    record.radius = radius;
    vtb.push_back(record);
    return *this;
}

std::unique_ptr<AlignmentCurve3d> AlignmentCurve3dMaker::create(int axis) {
    return AlignmentCurve3d::create(atb.data(), static_cast<int>(atb.size()), vtb.data(), static_cast<int>(vtb.size()),
                                    axis);
}

}  // namespace qvx::geo
