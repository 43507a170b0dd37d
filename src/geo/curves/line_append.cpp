// Lines made rational, raised in degree and joined end to start.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "curves/nurbs_geometry.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/curves/point_list.h"
#include "qvx/geo/numeric/nurbs_construction.h"
#include "storage/line_room.h"

namespace qvx::geo {
namespace {

constexpr double gap_fraction = 0.05f;

using curves::at;

// Keeps only the rows the line's type reads, and only the control points and knots in use.
void trim_to_type(Line& line) {
    const int rows = control_rows_for(line.type);
    if (line.cpt_rows != rows) {
        std::vector<double> points(at(line.nseg, rows));
        for (int column = 0; column < line.nseg; ++column) {
            std::copy_n(line.cpt.begin() + static_cast<std::ptrdiff_t>(at(column, line.cpt_rows)), rows,
                        points.begin() + static_cast<std::ptrdiff_t>(at(column, rows)));
        }
        line.cpt = std::move(points);
        line.cpt_rows = rows;
    }
    line.cpt.resize(at(line.nseg, rows));
    line.knot.resize(static_cast<std::size_t>(line.nseg + line.degree - 1));
}

// Brings the line into NURBS form; false when it has none or one of its values is unsound.
bool make_nurbs(Line& line) {
    if (!is_nurbs_type(line.type)) {
        QDB_GEO_GLN_TONURBS(line);
    }
    return curves::nurbs_view(line).has_value();
}

// `make_nurbs` for the line appended to. One that is NURBS already is extended in place, and only the values
// the join reads of it are checked (its last control point and end knots), so that an append costs what the
// piece costs however long the line has grown. A value spoilt elsewhere in it is refused by the next
// operation that reads the whole line.
bool make_nurbs_to_extend(Line& first) {
    if (!is_nurbs_type(first.type)) {
        return make_nurbs(first);
    }
    const auto view = curves::nurbs_layout(first);
    return view && all_finite(view->control_points.last(static_cast<std::size_t>(view->rows))) &&
           std::isfinite(view->knots.front()) && std::isfinite(view->knots.back());
}

double half_diagonal(const ItemBox& box) {
    return length(box.half_extents);
}

Vec3 last_point(const Line& line) {
    return curves::cartesian_point(line.cpt, line.cpt_rows, line.type, line.nseg - 1);
}

Vec3 first_point(const Line& line) {
    return curves::cartesian_point(line.cpt, line.cpt_rows, line.type, 0);
}

// The box that holds both boxes; a box of no points (negative half extents) adds nothing.
ItemBox box_of_both(const ItemBox& a, const ItemBox& b) {
    curves::BoxAccumulator accumulator;
    for (const ItemBox* box : {&a, &b}) {
        const Vec3& half = box->half_extents;
        if (half.x >= 0 && half.y >= 0 && half.z >= 0) {
            accumulator.add(box->centre - half);
            accumulator.add(box->centre + half);
        }
    }
    return accumulator.box();
}

// The arc length the line's segments reach.
double arc_length_reached(const Line& line) {
    return line.geo.empty() ? 0.0 : line.geo.back().u0 + line.geo.back().du;
}

// Scales the homogeneous points of a rational `tail` so that its first weight is the last of `first`, which keeps
// its shape; false when that weight is 0.
bool weigh_to_joint(Line& tail, const Line& first) {
    if (tail.type != line_type::rational_nurbs) {
        return true;
    }
    const double tail_weight = curves::point_weight(tail.cpt, tail.cpt_rows, tail.type, 0);
    if (tail_weight == 0) {
        return false;
    }
    const double factor = curves::point_weight(first.cpt, first.cpt_rows, first.type, first.nseg - 1) / tail_weight;
    for (double& value : tail.cpt) {
        value *= factor;
    }
    return true;
}

// Appends the tail's control points after the joint, its knots, stations and arc-length positions shifted to
// follow the first's, and widens the box by the tail's. Both are of one type, degree and row count.
void join(Line& first, const Line& tail) {
    const int rows = first.cpt_rows;
    const double knot_shift = first.knot.back() - tail.knot.front();
    const double arc_shift = arc_length_reached(first);
    storage::reserve_line_array(first.cpt, first.cpt.size() + tail.cpt.size() - static_cast<std::size_t>(rows));
    storage::reserve_line_array(first.knot,
                                first.knot.size() + tail.knot.size() - static_cast<std::size_t>(tail.degree));
    storage::reserve_line_array(first.geo, first.geo.size() + tail.geo.size());
    first.cpt.insert(first.cpt.end(), tail.cpt.begin() + rows, tail.cpt.end());
    for (auto knot = tail.knot.begin() + tail.degree; knot != tail.knot.end(); ++knot) {
        first.knot.push_back(*knot + knot_shift);
    }
    for (LineSegment segment : tail.geo) {
        segment.s0 += knot_shift;
        segment.s1 += knot_shift;
        segment.u0 += arc_shift;
        first.geo.push_back(segment);
    }
    first.nseg += tail.nseg - 1;
    first.smin = first.knot.front();
    first.smax = first.knot.back();
    // A tail whose weights are of both signs leaves its control points' hull; its own box, taken in pieces, holds it.
    const ItemBox tail_box = curves::weights_of_both_signs(tail.cpt, rows, tail.type, tail.nseg)
                                 ? tail.cbox
                                 : curves::control_point_box(tail.cpt, rows, tail.type, tail.nseg);
    first.cbox = box_of_both(first.cbox, tail_box);
}

}  // namespace

void QDB_GEO_GLN_MAKERATIONAL(Line& line) {
    if (line.cpt.empty() || line.type != line_type::nurbs) {
        return;
    }
    const int rows = line.cpt_rows;
    const int columns = std::min(line.nseg, static_cast<int>(line.cpt.size()) / rows);
    std::vector<double> weighted(at(columns, 4));
    for (int column = 0; column < columns; ++column) {
        std::copy_n(line.cpt.begin() + static_cast<std::ptrdiff_t>(at(column, rows)), 3,
                    weighted.begin() + static_cast<std::ptrdiff_t>(at(column, 4)));
        weighted[at(column, 4) + 3] = 1.0;
    }
    line.cpt = std::move(weighted);
    line.cpt_rows = 4;
    line.type = line_type::rational_nurbs;
}

void QDB_GEO_GLN_DEGREEELEVATE(Line& line, int degree) {
    if (line.degree >= degree) {
        return;
    }
    const auto view = curves::nurbs_view(line);
    if (!view) {
        return;
    }
    const int n = view->count;
    const int p = view->degree;
    std::vector<double> full_knots;
    full_knots.reserve(view->knots.size() + 2);
    full_knots.push_back(view->knots.front());
    full_knots.insert(full_knots.end(), view->knots.begin(), view->knots.end());
    full_knots.push_back(view->knots.back());
    ElevatedCurve elevated =
        QDB_GEO_DEGREEELEVATECURVE(view->control_points, full_knots, view->rows, n - 1, p, degree - p);
    if (elevated.last_index < 1) {
        return;
    }
    line.cpt = std::move(elevated.control_points);
    line.knot.assign(elevated.knots.begin() + 1, elevated.knots.end() - 1);
    line.nseg = elevated.last_index + 1;
    line.degree = degree;
}

GeoStatus QDB_GEO_GLN_APPEND(Line& first, const Line& second) {
    // A second line that refers to another has no geometry of its own: the whole main axis of the line it refers
    // to would be appended in place of an offset axis or a part of it.
    if (first.ref || second.ref) {
        return GeoStatus::failed;
    }
    const LineHandle tail_copy = curves::geometry_copy(second);
    Line& tail = *tail_copy;
    if (!make_nurbs_to_extend(first) || !make_nurbs(tail)) {
        return GeoStatus::failed;
    }
    const double gap_limit = gap_fraction * std::min(half_diagonal(first.cbox), half_diagonal(tail.cbox));
    if (length(first_point(tail) - last_point(first)) > gap_limit ||
        std::max(first.type, tail.type) > line_type::rational_nurbs) {
        return GeoStatus::failed;
    }
    trim_to_type(first);
    trim_to_type(tail);
    if (std::max(first.type, tail.type) == line_type::rational_nurbs) {
        QDB_GEO_GLN_MAKERATIONAL(first);
        QDB_GEO_GLN_MAKERATIONAL(tail);
    }
    const int p = std::max(first.degree, tail.degree);
    QDB_GEO_GLN_DEGREEELEVATE(first, p);
    QDB_GEO_GLN_DEGREEELEVATE(tail, p);
    if (first.degree != p || tail.degree != p || !weigh_to_joint(tail, first)) {
        return GeoStatus::failed;
    }
    join(first, tail);
    return GeoStatus::ok;
}

}  // namespace qvx::geo
