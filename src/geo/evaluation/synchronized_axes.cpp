// Secondary axes fitted through the cuts of a reference line with the normal planes of a primary axis.

#include "qvx/geo/evaluation/synchronized_axes.h"

#include <cmath>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_plane_intersection.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

namespace {

/// Below this length the logarithmic spacing gives no usable count (e, where it gives 25 itself).
constexpr double shortest_logarithmic_length = 2.72;
constexpr int short_domain_samples = 25;
/// Points closer than this are one point to the spline fit, which makes a line lying still at the first of
/// them, over the stations 0 to 1, where all of them are.
constexpr double coincident_cuts = 1e-6f;

/// Option words of the cut (start value and extension beyond the reference's ends) and of the evaluation of
/// the reference at the cut (extension).
constexpr Options cut_options{Options::start_value_mode | Options::extend};
constexpr Options extended{Options::extend};

/// The cut points and the primary stations at which they were taken.
struct Samples {
    std::vector<double> points;  ///< x, y, z a point
    std::vector<double> stations;
};

/// Whether some two neighbouring cut points lie apart, so that the fit through them makes a line.
bool cuts_span_a_line(const std::vector<double>& points) {
    for (std::size_t at = 3; at + 2 < points.size(); at += 3) {
        if (length(load3(&points[at]) - load3(&points[at - 3])) >= coincident_cuts) {
            return true;
        }
    }
    return false;
}

/// The samples over the primary's domain; empty where the primary or the reference has no point at a sample,
/// as a line never set up or cleared has none, where a normal plane does not meet the reference within the
/// length tolerance, and where the cut points all coincide, as on a reference of no length.
std::optional<Samples> sample(const LineView& primary, const LineView& reference, double start, double length,
                              int count) {
    Samples samples;
    const auto entries = static_cast<std::size_t>(count + 1);
    samples.points.reserve(3 * entries);
    samples.stations.reserve(entries);

    LinePoint at_start;
    QDB_GEO_GAXIS8(primary, Options{}, start, {}, at_start);
    double sigma = 0;
    QDB_GEO_GAXLOT8(reference, Options{}, at_start.point, sigma);
    // The way the reference crosses the planes, against the primary's tangent; the first sample sets it.
    double previous_heading = 0;

    for (int i = 0; i <= count; ++i) {
        const double fraction = static_cast<float>(i) / static_cast<float>(count);
        const double station = start + fraction * length;
        samples.stations.push_back(station);
        LinePoint on_primary;
        if (is_failure(QDB_GEO_GAXIS8(primary, Options{}, station, {.frame = true}, on_primary))) {
            return std::nullopt;
        }
        double distance = 0;
        const int crossing =
            QDB_GEO_GAXPLANE8(reference, cut_options, on_primary.point, on_primary.frame.column(0), sigma, &distance);
        // A plane that the reference does not reach, even on its extension, gives no point of the secondary: the
        // station kept from the cut before lies off this plane, and the fit through it would pass for the axis.
        // So does a cut that failed, which leaves that station and the distance as they were.
        if (is_failure(crossing) || !(distance <= QDB_GEOX_GET_DLTOL())) {
            return std::nullopt;
        }
        LinePoint cut;
        if (is_failure(QDB_GEO_GAXIS8(reference, extended, sigma, {.tangent = true}, cut))) {
            return std::nullopt;
        }
        // Between two samples whose planes meet the reference heading to opposite sides, some plane runs along
        // it: there the cut runs off to infinity, and the fit between the samples lies far off its planes.
        const double heading = dot(on_primary.frame.column(0), cut.tangent);
        if (i > 0 && !(heading * previous_heading > 0)) {
            return std::nullopt;
        }
        previous_heading = heading;
        samples.points.insert(samples.points.end(), {cut.point.x, cut.point.y, cut.point.z});
    }
    if (!cuts_span_a_line(samples.points)) {
        return std::nullopt;
    }
    return samples;
}

/// Fits `secondary` through the samples. The fit rebuilds the end of its line's chain, which for a secondary
/// that follows another line is that line: the secondary is fitted as a line of its own, and where the fit
/// fails it follows as before.
bool fit_as_line_of_its_own(Line& secondary, const Samples& samples) {
    LineRef followed = std::exchange(secondary.ref, LineRef{});
    const int followed_letter = std::exchange(secondary.secondary, 0);
    bool fitted = false;
    try {
        fitted = QDB_GEO_GLN_SPLINEINTER(secondary, line_interpolation::keep_parameters, spline_mode::global,
                                         PointList{samples.points, 3},
                                         std::span<const double>(samples.stations)) == GeoStatus::ok;
    } catch (const std::bad_alloc&) {
    }
    if (!fitted) {
        secondary.ref = std::move(followed);
        secondary.secondary = followed_letter;
    }
    return fitted;
}

}  // namespace

int synchronized_sample_count(double length) {
    if (!(length >= shortest_logarithmic_length)) {
        return short_domain_samples;
    }
    const double count = std::trunc(length / (0.25 * std::log10(length)));
    // The samples are one more than the intervals, and are as many points as a polygon may hold.
    return count < most_polygon_points ? static_cast<int>(count) : too_many_samples;
}

int QDB_GEO_GAX_CREATE_SYNCHRONIZED(const Line& primary, const Line& reference, Line* secondary) {
    if (!secondary) {
        return -1;
    }
    const double start = primary.smin;
    const double length = std::abs(primary.smax - primary.smin);
    const int count = synchronized_sample_count(length);
    // A domain of no length gives every sample the same station, which no spline of the station can pass.
    if (!(length > 0) || count == too_many_samples) {
        return -1;
    }
    try {
        const std::optional<Samples> samples = sample(view_line(&primary), view_line(&reference), start, length, count);
        return samples && fit_as_line_of_its_own(*secondary, *samples) ? 0 : -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

}  // namespace qvx::geo
