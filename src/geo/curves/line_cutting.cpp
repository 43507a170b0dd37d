// Knot insertion, trimming and splitting of lines on their NURBS form.

#include "qvx/geo/curves/line_cutting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "curves/nurbs_geometry.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/curves/point_list.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/nurbs_construction.h"
#include "qvx/geo/numeric/tolerances.h"

namespace qvx::geo {
namespace {

// Knots this close count as one, as the knot insertion counts them.
constexpr double equal_knots = 1.0e-6f;
constexpr double end_fraction = 1.0e-4f;
constexpr double run_search_widening = 1.01f;
// The kernel's knot insertion blends at most this many rows at once.
constexpr int rows_per_insertion = 4;

using curves::at;

// Points taken over the spans searched for the form's parameter at a station's point.
constexpr int window_samples = 48;
// Halvings of the bracket about the nearest sample.
constexpr int parameter_halvings = 64;

// The rows [first_row, first_row + block_rows) of every control point, as control points of their own.
std::vector<double> row_block(const Line& line, int first_row, int block_rows) {
    std::vector<double> block(at(line.nseg, block_rows));
    for (int column = 0; column < line.nseg; ++column) {
        std::copy_n(line.cpt.begin() + static_cast<std::ptrdiff_t>(at(column, line.cpt_rows) + first_row), block_rows,
                    block.begin() + static_cast<std::ptrdiff_t>(at(column, block_rows)));
    }
    return block;
}

// Writes rows [first_row, first_row + block_rows) of the new control points into `points`: the line's points
// before those the insertion replaces, the new ones, then the line's points after them.
void splice_rows(std::vector<double>& points, const Line& line, const KnotInsertion& block, int first_row,
                 int block_rows) {
    const int rows = line.cpt_rows;
    int target = 0;
    auto copy_old = [&](int old) {
        std::copy_n(line.cpt.begin() + static_cast<std::ptrdiff_t>(at(old, rows) + first_row), block_rows,
                    points.begin() + static_cast<std::ptrdiff_t>(at(target++, rows) + first_row));
    };
    for (int old = 0; old < block.first - 1; ++old) {
        copy_old(old);
    }
    for (int fresh = 0; fresh < block.count; ++fresh) {
        std::copy_n(block.new_points.begin() + static_cast<std::ptrdiff_t>(at(fresh, block.rows)), block_rows,
                    points.begin() + static_cast<std::ptrdiff_t>(at(target++, rows) + first_row));
    }
    for (int old = block.first - 1 + block.replaced; old < line.nseg; ++old) {
        copy_old(old);
    }
}

// The working copy to cut and, for a line of segments, the geometry it was made of. Within a segment the form's
// parameter follows the stations only nearly (an arc's rational pieces run faster in their middle), so a cut at
// a station goes at the form's parameter of the segments' own point there.
struct CuttingCopy {
    LineHandle work;
    LineHandle segments;
};

// The squared distance from `target` of the form's point at u, and the sign of its slope by u (half the slope);
// nothing where it cannot be evaluated.
std::optional<std::pair<double, double>> distance_and_slope(const curves::NurbsView& form, double u,
                                                            const Vec3& target) {
    const std::optional<curves::CurvePoint> at = curves::evaluate(form, u);
    if (!at) {
        return std::nullopt;
    }
    const Vec3 offset = at->point - target;
    return std::pair{squared_length(offset), dot(at->first, offset)};
}

// The form's parameter within [low, high] nearest the point `target`: the nearest of evenly spaced samples, then
// the root of the distance's slope between its neighbours, where the slope changes sign there.
double nearest_parameter(const curves::NurbsView& form, double low, double high, const Vec3& target, double guess) {
    const int samples = window_samples;
    const double step = (high - low) / samples;
    double best = guess;
    double best_distance = distance_and_slope(form, guess, target).value_or(std::pair{HUGE_VAL, 0.0}).first;
    for (int k = 0; k <= samples; ++k) {
        const double u = k == samples ? high : low + step * k;
        const auto here = distance_and_slope(form, u, target);
        if (here && here->first < best_distance) {
            best = u;
            best_distance = here->first;
        }
    }
    double below = std::max(low, best - step);
    double above = std::min(high, best + step);
    const auto slope = [&](double u) { return distance_and_slope(form, u, target).value_or(std::pair{0.0, 0.0}).second; };
    if (!(slope(below) < 0 && slope(above) > 0)) {
        return best;
    }
    for (int k = 0; k < parameter_halvings && below < above; ++k) {
        const double middle = below + (above - below) / 2;
        if (middle <= below || middle >= above) {
            break;
        }
        (slope(middle) < 0 ? below : above) = middle;
    }
    return below + (above - below) / 2;
}

// The parameters searched for the form's point at station u: the span that holds u and the span on either side,
// within [low, high].
std::pair<double, double> spans_about(const curves::NurbsView& form, double u, double low, double high) {
    std::vector<double> breaks{low};
    for (const double knot : form.knots) {
        if (knot > breaks.back() && knot < high) {
            breaks.push_back(knot);
        }
    }
    breaks.push_back(high);
    const auto above = std::upper_bound(breaks.begin(), breaks.end(), u);
    const std::ptrdiff_t span = std::max<std::ptrdiff_t>(above - breaks.begin() - 1, 0);
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(breaks.size()) - 1;
    return {breaks[static_cast<std::size_t>(std::max<std::ptrdiff_t>(span - 1, 0))],
            breaks[static_cast<std::size_t>(std::min(span + 2, last))]};
}

// The parameter of `copy`'s form at the segments' point at `station`: the station itself for a form made of no
// segments and for a station outside the domain, which the cut refuses or takes to the end.
double form_parameter(const CuttingCopy& copy, double station) {
    const Line& work = *copy.work;
    if (!copy.segments || !(station > work.smin && station < work.smax)) {
        return station;
    }
    const std::optional<curves::NurbsView> form = curves::nurbs_view(work);
    LinePoint point;
    if (!form || QDB_GEO_GAXIS8(view_line(copy.segments.get()), Options(0), station, LineRequest{}, point) != 0) {
        return station;
    }
    // The spans beside the one holding the station as well: a part given back its stations has its inner knots
    // moved a little.
    const auto [low, high] = spans_about(*form, station, work.smin, work.smax);
    return nearest_parameter(*form, low, high, point.point, station);
}

// A part cut from `copy`'s form between the parameters `from` and `to` given the stations asked for, where the cut
// moved them from one to the other.
void give_stations(const CuttingCopy& copy, Line& part, double from, double to) {
    if (copy.segments && part.smax > part.smin) {
        QDB_GEO_GLN_SCALEPARAM(part, from, to);
    }
}

// The station of the part's end at parameter `end`: `station` where `parameter` was cut there, else the end itself
// (a knot or a domain end, where parameter and station agree).
double station_of_end(double end, double parameter, double station) {
    return end == parameter ? station : end;
}

// Sets up `result` as the part of `copy`'s form between the stations `from` and `to`.
GeoStatus trim_copy(const CuttingCopy& copy, Line& result, double from, double to);

// The part of a referring line's working copy within the line's own domain, which may be a part of the
// geometry it follows; the copy itself when the domain covers that geometry or is empty (a line without a
// domain of its own). Empty when it cannot be cut.
CuttingCopy within_own_domain(CuttingCopy copy, const Line& line) {
    const double low = std::min(line.smin, line.smax);
    const double high = std::max(line.smin, line.smax);
    if (high <= low || (low <= copy.work->smin && high >= copy.work->smax)) {
        return copy;
    }
    LineHandle part = QDB_GEO_GLN_ALLOCATE(0, 0, 0);
    if (trim_copy(copy, *part, low, high) != GeoStatus::ok) {
        return {};
    }
    return {std::move(part), std::move(copy.segments)};
}

// The working copy of the geometry to cut, in NURBS form; empty when it has none. A referring line is cut on a
// copy of the geometry it follows, taken to its own domain; one drawn along a secondary axis has no NURBS form of
// that geometry.
CuttingCopy nurbs_working_copy(const Line& line) {
    if (line.ref && follows_secondary_axis(line)) {
        return {};
    }
    CuttingCopy copy{curves::geometry_copy(line), nullptr};
    if (!is_nurbs_type(copy.work->type)) {
        if (copy.work->type != line_type::straight) {
            copy.segments = curves::geometry_copy(line);
        }
        QDB_GEO_GLN_TONURBS(*copy.work);
    }
    if (!curves::nurbs_view(*copy.work)) {
        return {};
    }
    return line.ref ? within_own_domain(std::move(copy), line) : copy;
}

// The knot at 1-based `index`.
double knot_at(const Line& line, int index) {
    return line.knot[static_cast<std::size_t>(index - 1)];
}

// The first knot index (from 1), below the last, within `equal_knots` of u; 0 when there is none.
int first_knot_at(const Line& line, double u) {
    const int last = line.nseg + line.degree - 1;
    for (int index = 1; index < last; ++index) {
        if (std::abs(knot_at(line, index) - u) < equal_knots) {
            return index;
        }
    }
    return 0;
}

// u, or the knot within `equal_knots` of it: a cut there is made at that knot, so its run stays one value.
double snapped_to_knot(const Line& line, double u) {
    const int index = first_knot_at(line, u);
    return index > 0 ? knot_at(line, index) : u;
}

// The control points in columns [first, first + count) (from 1) as a point list.
PointList columns_of(const Line& line, int first, int count) {
    const std::size_t start = at(first - 1, line.cpt_rows);
    return {std::span(line.cpt).subspan(start, at(std::max(count, 0), line.cpt_rows)), line.cpt_rows};
}

// The knots [first, last] (from 1).
std::span<const double> knots_of(const Line& line, int first, int last) {
    return std::span(line.knot).subspan(static_cast<std::size_t>(first - 1),
                                        static_cast<std::size_t>(std::max(last - first + 1, 0)));
}

// The cut of a working copy at one end of a trim: the knot value cut, if any.
struct EndCut {
    GeoStatus status = GeoStatus::ok;
    std::optional<double> knot;
};

// Cuts the working copy at u to full multiplicity when u lies above `low` and below the domain end by more than
// `tolerance`, at u or the knot within `equal_knots` of it; 128 when the knot cannot be inserted.
EndCut cut_inside(Line& work, double u, double low, double tolerance) {
    if (!(low < u && u < work.smax - tolerance)) {
        return {};
    }
    const double knot = snapped_to_knot(work, u);
    if (QDB_GEO_GLN_INSERTKNOT(work, knot, work.degree) != GeoStatus::ok) {
        return {GeoStatus::failed, std::nullopt};
    }
    return {GeoStatus::ok, knot};
}

// The first knot index (from 1), below the last, at or after `from` within `search`; the last index when there is
// none. An uncut start begins its part there.
int first_knot_from(const Line& line, double from, double search) {
    const int m = line.nseg + line.degree - 1;
    for (int index = 1; index < m; ++index) {
        const double knot = knot_at(line, index);
        if (knot >= from + search || std::abs(knot - from) < search) {
            return index;
        }
    }
    return m;
}

// The last knot index (from 1) above `first` within `equal_knots` of u; `first` when there is none.
int last_knot_at(const Line& line, int first, double u) {
    for (int index = line.nseg + line.degree - 1; index > first; --index) {
        if (std::abs(knot_at(line, index) - u) < equal_knots) {
            return index;
        }
    }
    return first;
}

// The last knot index (from 1) above `first` at or before `to` within `search`; `first` when there is none. An
// uncut end ends its part there.
int last_knot_up_to(const Line& line, int first, double to, double search) {
    for (int index = line.nseg + line.degree - 1; index > first; --index) {
        const double knot = knot_at(line, index);
        if (knot <= to - search || std::abs(knot - to) < search) {
            return index;
        }
    }
    return first;
}

GeoStatus set_up_part(Line& part, const Line& work, int first_column, int column_count, int first_knot, int last_knot) {
    return QDB_GEO_GLN_SETUPNURBS(part, work.type + nurbs_setup::homogeneous + nurbs_setup::keep_parameters,
                                  work.degree, columns_of(work, first_column, column_count),
                                  knots_of(work, first_knot, last_knot));
}

// An open curve's knots reach beyond its domain, from the knot at the degree to the one at the point count (from
// 1). Its working copy is cut to that domain at knots of full multiplicity, so that the parts cut from it begin
// and end on the curve. Empty when it has no working copy or cannot be cut.
LineHandle clamped_to_domain(LineHandle work) {
    const int p = work->degree;
    const int m = work->nseg + p - 1;
    const double start = knot_at(*work, p);
    const double end = knot_at(*work, work->nseg);
    if (knot_at(*work, 1) >= start - equal_knots && knot_at(*work, m) <= end + equal_knots) {
        return work;
    }
    for (const double u : {start, end}) {
        if (QDB_GEO_GLN_INSERTKNOT(*work, u, p) != GeoStatus::ok) {
            return nullptr;
        }
    }
    const int first = first_knot_at(*work, start);
    const int last = last_knot_at(*work, first, end);
    LineHandle part = QDB_GEO_GLN_ALLOCATE(0, 0, 0);
    if (first == 0 || last == first ||
        set_up_part(*part, *work, first, last - first - p + 2, first, last) != GeoStatus::ok) {
        return nullptr;
    }
    return part;
}

// The working copy that trims and splits cut.
CuttingCopy cutting_copy(const Line& line) {
    CuttingCopy copy = nurbs_working_copy(line);
    if (copy.work) {
        copy.work = clamped_to_domain(std::move(copy.work));
    }
    return copy;
}

GeoStatus trim_copy(const CuttingCopy& copy, Line& result, double from_station, double to_station) {
    Line& work = *copy.work;
    const double from = form_parameter(copy, from_station);
    const double to = form_parameter(copy, to_station);
    const double tolerance = std::abs(work.smax - work.smin) * end_fraction;
    const EndCut start = cut_inside(work, from, work.smin + tolerance, tolerance);
    if (start.status != GeoStatus::ok) {
        return GeoStatus::failed;
    }
    // A range that starts before the domain is cut at its end only inside the domain.
    const double low = std::max(start.knot.value_or(from), work.smin) + tolerance;
    const EndCut end = cut_inside(work, to, low, tolerance);
    if (end.status != GeoStatus::ok) {
        return GeoStatus::failed;
    }
    const double search = run_search_widening * tolerance;
    // A cut end bounds its part at the knot run really inserted or matched there.
    const int first = start.knot ? first_knot_at(work, *start.knot) : first_knot_from(work, from, search);
    const int m = work.nseg + work.degree - 1;
    if (first == 0 || first >= m) {
        return GeoStatus::failed;
    }
    const int last = end.knot ? last_knot_at(work, first, *end.knot) : last_knot_up_to(work, first, to, search);
    if (last == first) {
        return GeoStatus::failed;
    }
    const GeoStatus status = set_up_part(result, work, first, last - first - work.degree + 2, first, last);
    if (status == GeoStatus::ok) {
        give_stations(copy, result, station_of_end(result.smin, from, from_station),
                      station_of_end(result.smax, to, to_station));
    }
    return status;
}

}  // namespace

GeoStatus QDB_GEO_GLN_INSERTKNOT(Line& line, double u, int multiplicity) {
    const auto view = curves::nurbs_view(line);
    if (!view) {
        return GeoStatus::failed;
    }
    // The domain runs from the knot at the degree to the one at the point count; an open curve's knots reach
    // beyond it, where no knot can be inserted.
    const int n = line.nseg;
    const std::size_t domain_start = static_cast<std::size_t>(line.degree - 1);
    const std::size_t domain_end = static_cast<std::size_t>(n - 1);
    if (!(u >= view->knots[domain_start] - equal_knots && u <= view->knots[domain_end] + equal_knots)) {
        return GeoStatus::failed;
    }
    const int rows = line.cpt_rows;
    std::vector<double> points;
    KnotInsertion plan;
    for (int first_row = 0; first_row < rows; first_row += rows_per_insertion) {
        const int block_rows = std::min(rows_per_insertion, rows - first_row);
        const KnotInsertion block = QDB_GEO_INSERTKNOT(row_block(line, first_row, block_rows), block_rows, n,
                                                       view->knots, line.degree, u, multiplicity);
        if (block.count == 0) {
            return GeoStatus::ok;
        }
        if (first_row == 0) {
            plan = block;
            points.assign(at(n + block.count - block.replaced, rows), 0.0);
        }
        splice_rows(points, line, block, first_row, block_rows);
    }
    const int added = plan.count - plan.replaced;
    std::vector<double> knots(view->knots.begin(), view->knots.end());
    knots.insert(knots.begin() + plan.span, static_cast<std::size_t>(added), u);
    line.cpt = std::move(points);
    line.knot = std::move(knots);
    line.nseg = n + added;
    return GeoStatus::ok;
}

GeoStatus QDB_GEO_GLN_TRIM(const Line& line, Line& result, double from, double to) {
    const CuttingCopy copy = cutting_copy(line);
    if (!copy.work) {
        return GeoStatus::failed;
    }
    return trim_copy(copy, result, from, to);
}

GeoStatus QDB_GEO_GLN_SPLIT(const Line& line, Line& first, Line& second, double at) {
    const double tolerance = QDB_GEOX_GET_LTOL();
    auto inside = [&](const Line& domain) { return at >= domain.smin + tolerance && at <= domain.smax - tolerance; };
    if (!inside(line)) {
        return GeoStatus::failed;
    }
    // A referring line's own domain may reach beyond the geometry it follows, of which the working copy holds
    // only the part within that domain.
    const CuttingCopy copy = cutting_copy(line);
    if (!copy.work || !inside(*copy.work)) {
        return GeoStatus::failed;
    }
    Line* work = copy.work.get();
    const double station = at;
    for (Line* part : {&first, &second}) {
        QDB_GEO_GLN_CLEAR(*part);
        part->tnorm = line.tnorm;
        part->orient = line.orient;
        part->orient_value = line.orient_value;
        part->orient_dir = line.orient_dir;
    }
    const int p = work->degree;
    const double parameter = form_parameter(copy, at);
    at = snapped_to_knot(*work, parameter);
    if (QDB_GEO_GLN_INSERTKNOT(*work, at, p) != GeoStatus::ok) {
        return GeoStatus::failed;
    }
    const int joint = first_knot_at(*work, at);
    if (joint == 0) {
        return GeoStatus::failed;
    }
    const int n = work->nseg;
    const int m = n + p - 1;
    const GeoStatus first_status = set_up_part(first, *work, 1, joint, 1, joint + p - 1);
    const GeoStatus second_status = set_up_part(second, *work, joint, n - joint + 1, joint, m);
    if (first_status != GeoStatus::ok || second_status != GeoStatus::ok) {
        return GeoStatus::failed;
    }
    const double joint_station = station_of_end(first.smax, parameter, station);
    give_stations(copy, first, first.smin, joint_station);
    give_stations(copy, second, joint_station, second.smax);
    return GeoStatus::ok;
}

}  // namespace qvx::geo
