// Where a line meets an area: the plane scan over the line's segments and the window scan over its stations.

#include "qvx/geo/evaluation/area_line_intersection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "area_lines.h"
#include "line_search_support.h"
#include "plane_crossings.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/evaluation_distance.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_queries.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/printer.h"

namespace qvx::geo {

namespace {

constexpr int routine_name_width = 16;
constexpr double real_format = 10.3;
/// The least number of windows of the scan, and windows a segment.
constexpr int least_windows = 4;
constexpr int windows_a_segment = 2;
/// A crossing the plane scan finds is the meeting of a row stored before where the line stays within the tolerance
/// of the plane between them, as seen at this many intervals.
constexpr int samples_between_meetings = 8;

/// What a call found.
struct Outcome {
    std::vector<AreaLineRow> rows;
    int result = 0;
};

/// The bounds of (u, v, s): the area's rectangle and a station range.
SolverLimits<3> bounds_of(const Area& area, double s_low, double s_high) {
    const std::vector<double>& p = area.parameters;
    return {p[1], p[2], p[3], p[4], s_low, s_high};
}

/// One solver run from `x` (overwritten with its end) within `bounds`. The solver lets a parameter pass a bound by
/// its step tolerance; read clamped (no domain-handling bit), the area and the line give the points of the
/// rectangle's edge and of the line's end there, so the parameters are taken within the rectangle and the line's
/// domain with the meeting unchanged.
SolverResult solve(const Area& end, const LineView& line, Options options, std::array<double, 3>& x,
                   const SolverLimits<3>& bounds) {
    QDB_GEO_GARGLN_SOLVER objective(end, line, options);
    const SolverResult solved = QDB_GEOX_SOLVE<3>(objective, options.word(), x, bounds, QDB_GEOX_GET_DLTOL());
    if (!is_failure(solved.status) && options.station_handling() == 0) {
        x[0] = std::clamp(x[0], bounds[0], bounds[1]);
        x[1] = std::clamp(x[1], bounds[2], bounds[3]);
        x[2] = search::within_clamped_domain(line, options, x[2]);
    }
    return solved;
}

// Writes a row while there is room; answers whether the scan should go on.
bool store(Outcome& outcome, std::size_t capacity, const AreaLineRow& row) {
    if (outcome.rows.size() < capacity) {
        outcome.rows.push_back(row);
        outcome.result |= row.flags;
    }
    return outcome.rows.size() < capacity;
}

/// One solver run from the first row: the row when it lies within the tolerance; none when there is no row
/// to start from or the run fails.
std::optional<Outcome> start_value_run(const Area& end, const LineView& line, Options options,
                                       const SolverLimits<3>& bounds, std::span<const AreaLineRow> rows,
                                       double tolerance) {
    // A start that is no finite number leaves nothing to search from.
    if (rows.empty() || !std::isfinite(rows[0].u) || !std::isfinite(rows[0].v) || !std::isfinite(rows[0].s)) {
        return std::nullopt;
    }
    std::array<double, 3> x{rows[0].u, rows[0].v, rows[0].s};
    const SolverResult solved = solve(end, line, options, x, bounds);
    if (is_failure(solved.status)) {
        return std::nullopt;
    }
    Outcome outcome;
    outcome.result = solved.status;
    const double distance = std::sqrt(solved.objective);
    if (distance <= tolerance) {
        outcome.rows.push_back({distance, x[0], x[1], x[2], solved.status});
    }
    return outcome;
}

// ---- The plane scan ----

/// `value` snapped to `low` or `high` when it lies within `tolerance` of it (or beyond), with `bit` set.
double snapped(double value, double low, double high, double tolerance, int bit, int& flags) {
    if (value - low < tolerance) {
        flags |= bit;
        return low;
    }
    if (value - high > -tolerance) {
        flags |= bit;
        return high;
    }
    return value;
}

/// The distance of a straight chord from a plane by the heights of its ends: the smaller signed one when
/// they lie on both sides (zero or below: the chord pierces it), else the smaller absolute one.
double chord_height(double ha, double hb) {
    if ((ha <= 0) != (hb <= 0) || ha == 0 || hb == 0) {
        return std::min(ha, hb);
    }
    return std::min(std::fabs(ha), std::fabs(hb));
}

class PlaneScan {
  public:
    PlaneScan(const Area& given, const LineView& line, Options options, double tolerance, std::size_t capacity)
        : end_(last_area(given)),
          line_(line),
          options_(options),
          tolerance_(tolerance),
          capacity_(capacity),
          bounds_(bounds_of(given, line.given->smin, line.given->smax)) {}

    Outcome run() {
        if (follows_offset_axis(line_)) {
            return along_followed_axis();
        }
        const bool straight = GLN_ISSTRAIGHT(*line_.geometry);
        const std::vector<LineSegment>& segments = line_.geometry->geo;
        for (const LineSegment& segment : segments) {
            if (capacity_ == 0 || !meet_from_chord(segment, straight, segments.size())) {
                break;
            }
            // A bending segment may cross the plane where its chord does not, or more than once.
            if (!straight && is_curved(segment) &&
                !meet_from_crossings(
                    segment_plane_crossing_stations(line_, segment, options_, end_.origin, plane_normal()),
                    Found::skipped)) {
                break;
            }
        }
        return std::move(outcome_);
    }

  private:
    /// Whether `segment` bends, so that its chord may cross the plane where the segment does not, or miss it
    /// where the segment crosses it once or more.
    static bool is_curved(const LineSegment& segment) { return segment.type != 1 || segment.radius != 0; }

    Vec3 plane_normal() const { return cross(end_.axes[0], end_.axes[1]); }

    /// The meeting where the chord of `segment` crosses the plane, stored; answers whether there is room for more.
    bool meet_from_chord(const LineSegment& segment, bool straight, std::size_t segment_count) {
        const LinePlaneCoordinates crossing =
            QDB_GEOX_LPLSCT2(segment.p0, segment.p1, end_.origin, end_.axes[0], end_.axes[1]);
        if (is_failure(crossing.status)) {
            return true;
        }
        const double t = crossing.coordinates.z;
        const double s0 = (1 - t) * segment.s0 + t * segment.s1;
        const std::optional<AreaLineRow> row =
            straight ? straight_meeting(segment, crossing, s0) : solved_meeting(segment_count, crossing, s0);
        return !row || !(row->distance <= tolerance_) || store(outcome_, capacity_, *row);
    }

    /// What `meet_from_crossings` does with a meeting at the station of one stored before.
    enum class Found { kept, skipped };

    /// Whether a meeting at station `s`, one of the scan's `crossings`, is stored already: one within the length
    /// tolerance, or one nearer to `s` than to any other of the crossings from which the line keeps within the
    /// tolerance of the plane up to `s`, as where a chord's run stopped within the tolerance but short of the
    /// crossing that the scan then finds.
    bool stored_at(double s, const std::vector<double>& crossings) const {
        const double lt = QDB_GEOX_GET_DLTOL();
        return std::ranges::any_of(outcome_.rows, [&](const AreaLineRow& row) {
            const auto nearer = [&](double other) { return std::fabs(row.s - other) < std::fabs(row.s - s); };
            return std::fabs(row.s - s) <= lt ||
                   (std::ranges::none_of(crossings, nearer) && keeps_near_plane(row.s, s));
        });
    }

    /// Whether the line lies within the tolerance of the plane at `samples_between_meetings` stations between
    /// `from` and `to` (the ends themselves are meetings).
    bool keeps_near_plane(double from, double to) const {
        const Vec3 normal = plane_normal();
        const double size = length(normal);
        if (!(size > 0)) {
            return false;
        }
        for (int k = 1; k < samples_between_meetings; ++k) {
            LinePoint at;
            const double station = from + (to - from) * k / samples_between_meetings;
            if (is_failure(QDB_GEO_GAXIS8(line_, options_, station, {}, at)) ||
                !(std::fabs(dot(normal, at.point - end_.origin)) / size <= tolerance_)) {
                return false;
            }
        }
        return true;
    }

    // A secondary axis off the line runs beside the stored segments and may reach the plane where their chords
    // never do, or cross it elsewhere: each search starts where the axis itself crosses the plane.
    Outcome along_followed_axis() {
        meet_from_crossings(plane_crossing_stations(line_, options_, end_.origin, plane_normal()), Found::kept);
        return std::move(outcome_);
    }

    /// One solver run from each of the `stations` where the line crosses the plane, storing the meetings (those at
    /// the station of one stored before as `found` says); answers whether there is room for more.
    bool meet_from_crossings(const std::vector<double>& stations, Found found) {
        const Vec3 normal = plane_normal();
        for (const double station : stations) {
            if (capacity_ == 0) {
                return false;
            }
            LinePoint at;
            if (is_failure(QDB_GEO_GAXIS8(line_, options_, station, {}, at))) {
                continue;
            }
            const LinePlaneCoordinates crossing =
                QDB_GEOX_LPLSCT2(at.point, at.point + normal, end_.origin, end_.axes[0], end_.axes[1]);
            if (is_failure(crossing.status)) {
                continue;
            }
            const std::optional<AreaLineRow> row = solved_meeting(line_.geometry->geo.size(), crossing, station);
            if (!row || !(row->distance <= tolerance_) || (found == Found::skipped && stored_at(row->s, stations))) {
                continue;
            }
            if (!store(outcome_, capacity_, *row)) {
                return false;
            }
        }
        return true;
    }

    std::optional<AreaLineRow> straight_meeting(const LineSegment& segment, const LinePlaneCoordinates& crossing,
                                                double s0) const {
        const Vec3& normal = end_.axes[2];
        AreaLineRow row;
        row.distance = chord_height(dot(normal, segment.p0 - end_.origin), dot(normal, segment.p1 - end_.origin));
        row.flags = crossing.status;
        row.u = crossing.coordinates.x;
        row.v = crossing.coordinates.y;
        row.s = s0;
        if (crossing.status == line_result::crossing) {
            row.u = snapped(row.u, bounds_[0], bounds_[1], tolerance_, area_line_flag::u_at_bound, row.flags);
            row.v = snapped(row.v, bounds_[2], bounds_[3], tolerance_, area_line_flag::v_at_bound, row.flags);
            row.s = snapped(s0, bounds_[4], bounds_[5], tolerance_, area_line_flag::s_at_end, row.flags);
        }
        // A crossing of the chord's line far outside the rectangle or beyond the line's ends is no meeting.
        AreaPoint on_area;
        LinePoint on_line;
        if (is_failure(QDB_GEO_GAREA8(&end_, Options(), row.u, row.v, {}, on_area)) ||
            is_failure(QDB_GEO_GAXIS8(line_, Options(), row.s, {}, on_line)) ||
            length(on_area.point - on_line.point) > tolerance_) {
            return std::nullopt;
        }
        return row;
    }

    std::optional<AreaLineRow> solved_meeting(std::size_t segment_count, const LinePlaneCoordinates& crossing,
                                              double s0) const {
        std::array<double, 3> x{crossing.coordinates.x, crossing.coordinates.y, s0};
        const SolverResult solved = solve(end_, line_, options_, x, bounds_);
        AreaLineRow row{std::sqrt(solved.objective), x[0], x[1], x[2], solved.status};
        // On a line of several segments only the line's own ends count as ends.
        if (segment_count > 1 && (row.flags & area_line_flag::s_at_end) != 0) {
            const double lt = QDB_GEOX_GET_DLTOL();
            if (std::fabs(row.s - bounds_[4]) > lt && std::fabs(row.s - bounds_[5]) > lt) {
                row.flags &= ~area_line_flag::s_at_end;
            }
        }
        return row;
    }

    const Area& end_;
    const LineView& line_;
    Options options_;
    double tolerance_;
    std::size_t capacity_;
    SolverLimits<3> bounds_;
    Outcome outcome_;
};

// ---- The window scan ----

/// The start parameters of a window's run near `point`; `previous` where the area type has no start search.
std::array<double, 2> window_start(const Area& end, Options options, const SolverLimits<3>& bounds, const Vec3& point,
                                   const std::array<double, 2>& previous) {
    const int type = static_cast<int>(end.type);
    if (type >= 3 && type <= 9) {
        return QDB_GEO_GAR_STARTPOINT(end, {bounds[0], bounds[1], bounds[2], bounds[3]}, point);
    }
    if (end.type == AreaType::rotation) {
        return QDB_GEO_GARLOT_ROT(end, options, point);
    }
    return previous;
}

/// Whether the line's tangent at `s` lies in the area's tangent plane at (u, v) within `angle_tolerance`.
bool runs_along(const Area& end, const LineView& line, Options options, const std::array<double, 3>& x,
                double angle_tolerance) {
    LinePoint on_line;
    AreaPoint on_area;
    QDB_GEO_GAXIS8(line, options, x[2], {.tangent = true}, on_line);
    QDB_GEO_GAREA8(&end, options, x[0], x[1], {.frame = true}, on_area);
    return std::fabs(QDB_GEOX_DCOSVEC(on_line.tangent, on_area.normal)) < angle_tolerance;
}

/// A run of the window scan: where it ended, and the solver's answer.
struct WindowRun {
    std::array<double, 3> x;
    SolverResult solved;

    double distance() const { return std::sqrt(solved.objective); }
};

/// One run from (u, v) = `start` and station `s0` within `limits`.
WindowRun window_run(const Area& end, const LineView& line, Options options, const std::array<double, 2>& start,
                     double s0, const SolverLimits<3>& limits) {
    WindowRun run{{start[0], start[1], s0}, {}};
    run.solved = solve(end, line, options, run.x, limits);
    return run;
}

/// The v bound on the other side of the seam where `v` lies on a bound of a whole turn of rotation: a bounded
/// run stops there, though the line may meet the area just beyond, a turn on.
std::optional<double> across_seam(const Area& end, const SolverLimits<3>& bounds, double v, double lt) {
    if (end.type != AreaType::rotation || !area_lines::turns_whole(end) || end.parameters[12] != 0) {
        return std::nullopt;
    }
    if (std::fabs(v - bounds[2]) < lt) {
        return bounds[3];
    }
    if (std::fabs(v - bounds[3]) < lt) {
        return bounds[2];
    }
    return std::nullopt;
}

/// Whether the meeting at `x` is one of the rows: its parameters and station all within `lt` of that row's.
bool found_before(const Outcome& outcome, const std::array<double, 3>& x, double lt) {
    return std::any_of(outcome.rows.begin(), outcome.rows.end(), [&](const AreaLineRow& row) {
        return std::max({std::fabs(x[0] - row.u), std::fabs(x[1] - row.v), std::fabs(x[2] - row.s)}) < lt;
    });
}

/// The meetings the windows find; none where no window's run could evaluate the area and the line, which is no
/// answer of "no meeting". Each window runs from its centre; where that run stops on the seam of a whole turn
/// without meeting, it runs again from the other side of the seam. A window may hold two meetings, of which one
/// run finds one, or stop between them: the part of the window on the centre's other side from a meeting found,
/// or both parts where none was, is searched too.
std::optional<Outcome> window_scan(const Area& end, const LineView& line, Options options,
                                   const SolverLimits<3>& bounds, double tolerance, std::size_t capacity) {
    Outcome outcome;
    if (capacity == 0) {
        return outcome;
    }
    const double lt = QDB_GEOX_GET_DLTOL();
    const double angle_tolerance = QDB_GEOX_GET_DATOL();
    const double s_low = bounds[4];
    const double s_high = bounds[5];
    const int windows = std::max(least_windows, windows_a_segment * static_cast<int>(line.geometry->geo.size()));
    const double width = (s_high - s_low) / windows;
    std::array<double, 2> previous{(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2};
    bool evaluated = false;
    // Stores a run that meets the line and is no repeat; answers whether there is room for more.
    const auto take = [&](const WindowRun& run) {
        evaluated = evaluated || !is_failure(run.solved.status);
        const double distance = run.distance();
        if (!(distance <= tolerance) || found_before(outcome, run.x, lt)) {
            return true;
        }
        int flags = run.solved.status & ~area_line_flag::tangential;
        if (runs_along(end, line, options, run.x, angle_tolerance)) {
            flags |= area_line_flag::tangential;
        }
        return store(outcome, capacity, {distance, run.x[0], run.x[1], run.x[2], flags});
    };
    for (int window = 1; window <= windows; ++window) {
        const double s0 = s_low + (window - 0.5) * width;
        SolverLimits<3> limits = bounds;
        limits[4] = std::max(s_low, s0 - width);
        limits[5] = std::min(s_high, s0 + width);
        LinePoint at;
        QDB_GEO_GAXIS8(line, Options(), s0, {}, at);
        const std::array<double, 2> start = window_start(end, options, bounds, at.point, previous);
        WindowRun run = window_run(end, line, options, start, s0, limits);
        if (!(run.distance() <= tolerance) && !is_failure(run.solved.status)) {
            if (const std::optional<double> other = across_seam(end, bounds, run.x[1], lt)) {
                evaluated = true;
                run = window_run(end, line, options, {start[0], *other}, s0, limits);
            }
        }
        previous = {run.x[0], run.x[1]};
        if (!take(run)) {
            break;
        }
        // Searches the stations from `low` to `high` of the window from their middle, since a run from the
        // centre may stay on that bound; answers whether there is room for more.
        const auto search_part = [&](double low, double high) {
            if (!(high - low > lt)) {
                return true;
            }
            SolverLimits<3> part = limits;
            part[4] = low;
            part[5] = high;
            const double middle = (low + high) / 2;
            LinePoint at_middle;
            QDB_GEO_GAXIS8(line, Options(), middle, {}, at_middle);
            const std::array<double, 2> part_start = window_start(end, options, bounds, at_middle.point, previous);
            return take(window_run(end, line, options, part_start, middle, part));
        };
        // The parts of the window the run left unsearched: the other side of the centre from a meeting it found
        // away from there, and both sides where it found none (as where it stopped between two meetings close
        // together).
        const bool met = run.distance() <= tolerance;
        if ((!met || run.x[2] > s0 + lt) && !search_part(limits[4], s0)) {
            break;
        }
        if ((!met || run.x[2] < s0 - lt) && !search_part(s0, limits[5])) {
            break;
        }
    }
    if (!evaluated) {
        return std::nullopt;
    }
    return outcome;
}

// ---- The call ----

void trace(std::string_view routine, const Area* area, const LineView& line, Options options, const Outcome& outcome,
           int result, bool window_lines) {
    q::LinePrinter printer;
    printer.text(routine, routine_name_width);
    printer.text(": GAR=" + QDB_GIDTXT(area->nr));
    printer.text(" GLN=" + QDB_GIDTXT(line.given->nr));
    printer.text(" MODE=");
    printer.integer(options.word(), 3);
    printer.text(" IER=");
    printer.integer(result, 4);
    printer.end();
    int number = 0;
    for (const AreaLineRow& row : outcome.rows) {
        const auto value = [&](std::string_view label, double real) {
            printer.text(label);
            printer.real(real, real_format);
        };
        if (window_lines) {
            printer.integer(++number, 3);
            value(": DIST=", row.distance);
            value("  U=", row.u);
            value("  V=", row.v);
            value("  S=", row.s);
            printer.text("  IE=");
        } else {
            printer.integer(++number, 4);
            value(": U=", row.u);
            value(" V=", row.v);
            value(" S=", row.s);
            value(" DIST=", row.distance);
            printer.text(" IE=");
        }
        printer.integer(row.flags, 5);
        printer.end();
    }
}

/// Copies the rows found into the caller's and answers the result.
int hand_back(const Outcome& outcome, std::span<AreaLineRow> rows, int& count) {
    std::copy(outcome.rows.begin(), outcome.rows.end(), rows.begin());
    count = static_cast<int>(outcome.rows.size());
    return outcome.result;
}

/// An area whose rectangle runs backwards or is not finite, or a plane whose frame is not, has no point to meet,
/// which is no answer of "no meeting".
bool usable(const Area* area) {
    return area && has_sound_domain(last_area(*area)) && has_sound_domain(*area) && has_finite_plane(*area);
}

}  // namespace

int QDB_GEO_GARGLN_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    AreaPoint at;
    const int area_code = QDB_GEO_GAREA8(&area_, options_, x[0], x[1], AreaRequest::all(), at);
    if (is_failure(area_code)) {
        return area_code;
    }
    const search::Derivatives on_line = search::derivatives_along_axis(line_, options_, x[2]);
    if (is_failure(on_line.code)) {
        return on_line.code;
    }
    distance_of_two_evaluations<2, 1>({at.point, {at.du, at.dv}, {at.duu, at.duv, at.dvv}},
                                      {on_line.point, {on_line.first}, {on_line.second}}, value, gradient, hessian);
    return eval_code::done;
}

int QDB_GEO_GARGLNX(const Area& area, const LineView& line, Options options, std::span<AreaLineRow> rows, int& count,
                    double tolerance) {
    const Area& end = last_area(area);
    // A NaN tolerance fails every test of a hit unseen and hides the crossings.
    if (!has_sound_domain(end) || !has_finite_plane(end) || !search::searchable(line) || std::isnan(tolerance)) {
        return eval_code::failed;
    }
    const SolverLimits<3> bounds = bounds_of(end, line.geometry->smin, line.geometry->smax);
    Outcome outcome;
    if (options.has(Options::start_value_mode)) {
        const std::optional<Outcome> run = start_value_run(end, line, options, bounds, rows, tolerance);
        if (!run) {
            return eval_code::failed;
        }
        outcome = *run;
    } else {
        const std::optional<Outcome> scanned = window_scan(end, line, options, bounds, tolerance, rows.size());
        if (!scanned) {
            return eval_code::failed;
        }
        outcome = *scanned;
    }
    const int result = hand_back(outcome, rows, count);
    if (tracing(debug_bit::searches)) {
        trace("QDB_GEO_GARGLNX", &area, line, options, outcome, result, true);
    }
    return result;
}

int QDB_GEO_GARGLN8(const Area* area, const LineView& line, Options options, std::span<AreaLineRow> rows, int& count,
                    double tolerance) {
    if (!usable(area) || !search::searchable(line) || std::isnan(tolerance)) {
        return eval_code::failed;
    }
    const Area& end = last_area(*area);
    if (GAR_TYPE(end) != static_cast<int>(AreaType::plane)) {
        return QDB_GEO_GARGLNX(end, line, options, rows, count, tolerance);
    }
    Outcome outcome;
    if (options.has(Options::start_value_mode)) {
        const std::optional<Outcome> run =
            start_value_run(end, line, options, bounds_of(*area, line.given->smin, line.given->smax), rows, tolerance);
        if (!run) {
            return eval_code::failed;
        }
        outcome = *run;
    } else {
        outcome = PlaneScan(*area, line, options, tolerance, rows.size()).run();
    }
    const int result = hand_back(outcome, rows, count);
    if (tracing(debug_bit::searches)) {
        trace("QDB_GEO_GARGLN", area, line, options, outcome, result, false);
    }
    return result;
}

int QDB_GEO_GARGLN2(const Area* area, const Line* line, Options options, std::span<AreaLineRowf> rows, int& count,
                    float tolerance) {
    std::vector<AreaLineRow> wide(rows.size());
    std::transform(rows.begin(), rows.end(), wide.begin(), [](const AreaLineRowf& row) {
        return AreaLineRow{row.distance, row.u, row.v, row.s, row.flags};
    });
    int written = 0;
    const int code = QDB_GEO_GARGLN8(area, view_line(line), options, wide, written, tolerance);
    if (is_failure(code)) {
        return code;
    }
    for (int k = 0; k < written; ++k) {
        const AreaLineRow& row = wide[static_cast<std::size_t>(k)];
        rows[static_cast<std::size_t>(k)] = {static_cast<float>(row.distance), static_cast<float>(row.u),
                                             static_cast<float>(row.v), static_cast<float>(row.s), row.flags};
    }
    count = written;
    return code;
}

int QDB_GEO_GARGLN1(std::span<const int> area, std::span<const int> line, Options options, std::span<AreaLineRowf> rows,
                    int& count, float tolerance) {
    const std::shared_ptr<Area> area_item = QDB_GEO_GET_GAR_ITEM(area);
    const LineHandle line_item = QDB_GEO_GET_GLN_ITEM(line);
    return QDB_GEO_GARGLN2(area_item.get(), line_item.get(), options, rows, count, tolerance);
}

}  // namespace qvx::geo
