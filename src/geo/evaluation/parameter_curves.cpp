// The boundary curves of areas' parameter rectangles as new axes.

#include "qvx/geo/evaluation/parameter_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "area_lines.h"
#include "derived_lines.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_intersection.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"

namespace qvx::geo {

namespace {

using namespace parameter_curve;

/// An arc whose start lies closer to the axis than this share of the length tolerance has no radius.
constexpr double least_radius_share = 0.1f;

/// What a boundary of one area type became: built and stored under the number, or not.
enum class Built { no, yes };

using derived_lines::put_point;

// Takes the rectangle from the given area but the origin and axes from the end of its chain, so a
// trimmed plane keeps its own limits while lying in the last area's frame. The caller must have
// checked that `given` has at least five parameters and that `boundary` is 1 to 4, as both are
// used as indices here.
Built plane_boundary(const Area& given, const Area& end, int boundary, int number) {
    const std::vector<double>& p = given.parameters;
    const auto at = [&](double u, double v) { return end.origin + u * end.axes[0] + v * end.axes[1]; };
    const Vec3 corners[][2] = {{at(p[1], p[3]), at(p[2], p[3])},
                               {at(p[1], p[3]), at(p[1], p[4])},
                               {at(p[2], p[4]), at(p[1], p[4])},
                               {at(p[2], p[4]), at(p[2], p[3])}};
    std::array<float, axis_input::reals> input{};
    put_point(input, axis_input::start, corners[boundary - 1][0]);
    put_point(input, axis_input::end, corners[boundary - 1][1]);
    put_point(input, axis_input::normal, end.axes[2]);
    // The builder stores the straight under the number itself, so nothing is left to write here.
    return derived_lines::build_axis(end.slot, number, axis_build::straight, input, 0) == axis_build::done
               ? Built::yes
               : Built::no;
}

/// A row (boundaries 1 and 3) or column (2 and 4) of the control net, with its knots and degree.
Built nurbs_boundary(const Area& end, int selector, Line& line, double length_tolerance) {
    const int boundary = selector & boundary_bits;
    // Type `nurbs_7` gives three coordinates a point whatever its net holds; the other type gives
    // up to four, the fourth being the weight.
    const int coordinates = end.type == AreaType::nurbs_7 ? 3 : std::min(end.control_points.components, 4);
    const ControlNet& net = end.control_points;
    const bool row = boundary == v_low || boundary == v_high;
    const int count = row ? net.nu : net.nv;
    const int degree = row ? end.definition[2] : end.definition[3];
    // A copy, as the reversal below changes the knots and the area must keep its own.
    std::vector<double> knots = row ? end.u_knots : end.v_knots;
    if (coordinates < 3 || count < 2 || net.empty()) {
        return Built::no;
    }
    std::vector<double> points;
    for (int k = 0; k < count; ++k) {
        // One index runs and the other stays at an edge: with a net of 5 by 3, boundary 3 takes i
        // = 0 to 4 at j = 2, and boundary 2 takes j = 0 to 2 at i = 4.
        const int i = row ? k : (boundary == u_high ? net.nu - 1 : 0);
        const int j = row ? (boundary == v_low ? 0 : net.nv - 1) : k;
        for (int c = 0; c < coordinates; ++c) {
            points.push_back(net.at(c, i, j));
        }
    }
    if ((selector & reversed) != 0) {
        // Whole points change places, so the coordinates within each keep their order. With five
        // points, 0 and 4 then 1 and 3 are swapped, and the middle one stays.
        for (int k = 0; k < count / 2; ++k) {
            std::swap_ranges(points.begin() + k * coordinates, points.begin() + (k + 1) * coordinates,
                             points.end() - (k + 1) * coordinates);
        }
        // Reversed knots would fall, so each is subtracted from the former last one, which makes
        // them rise again from 0: 0, 0, 1, 3, 3 becomes 3, 3, 1, 0, 0 and then 0, 0, 2, 3, 3.
        std::reverse(knots.begin(), knots.end());
        const double first = knots.empty() ? 0 : knots.front();
        std::transform(knots.begin(), knots.end(), knots.begin(), [first](double k) { return first - k; });
    }
    // The net's rational points are stored with their weights applied.
    const int type = coordinates + 2;
    // Three coordinates give type 5, four give type 6 with the homogeneous flag.
    const int options = type | (coordinates == 4 ? nurbs_setup::homogeneous : 0);
    // The station range is read only once the setup has succeeded; a boundary with a range below
    // the tolerance, such as an edge shrunk to a point, is refused.
    if (QDB_GEO_GLN_SETUPNURBS(line, options, degree, PointList{points, coordinates}, knots) != GeoStatus::ok ||
        line.smax - line.smin < length_tolerance) {
        return Built::no;
    }
    return QDB_GEO_WRITE_GLN(line) == GeoStatus::ok ? Built::yes : Built::no;
}

/// The generating line turned to the angle of vmin (boundary 1) or vmax (3).
Built turned_generator(const Area& end, int boundary, Line& line) {
    const std::array<int, 3> descriptor{end.slot, 0, end.definition[0]};
    const LineHandle generator = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (!generator) {
        return Built::no;
    }
    // The turn is applied to a copy, so the stored generator stays where it is.
    QDB_GEO_GLN_COPY(*generator, line, true);
    const std::vector<double>& p = end.parameters;
    // The parameter v is scaled by p[13] to give the angle: v = 3 with p[13] = 2 turns by 1.5. The
    // caller has ruled out a p[13] of 0.
    const double angle = (boundary == v_low ? p[3] : p[4]) / p[13];
    // The two shifts by the origin make the turn run about the axis through `end.origin` instead
    // of the coordinate origin.
    QDB_GEO_GLN_TRANS_0(line, QDB_GEOX_GET_ROTATION(angle, end.axes[0]), -end.origin, end.origin);
    // Must follow the turn and precede the write, so that the stored box fits the turned line.
    QDB_GEO_GLN_UPDATEBBOX(line);
    return QDB_GEO_WRITE_GLN(line) == GeoStatus::ok ? Built::yes : Built::no;
}

/// The arc the point at umax (boundary 2) or umin (4) sweeps about the axis from vmin to vmax.
Built swept_arc(const Area& end, int boundary, int number, double length_tolerance) {
    const std::vector<double>& p = end.parameters;
    const double u = boundary == u_high ? p[2] : p[1];
    AreaPoint start;
    AreaPoint finish;
    QDB_GEO_GAREA8(&end, Options(), u, p[3], {}, start);
    QDB_GEO_GAREA8(&end, Options(), u, p[4], {}, finish);
    // The builder's input is single precision, so the radius test below measures the same rounded
    // start that the arc is built from.
    const Vec3f s = convert<float>(start.point);
    const Vec3f e = convert<float>(finish.point);
    const Vec3 axis = end.axes[0];
    // The foot of the start point on the axis, which holds for an axis of unit length: with the
    // origin at 0, the axis (0, 0, 1) and the start (3, 4, 5), the centre is (0, 0, 5) and the
    // radius 5.
    const Vec3 centre = end.origin + dot(convert<double>(s) - end.origin, axis) * axis;
    if (length(s - convert<float>(centre)) < least_radius_share * length_tolerance) {
        return Built::no;
    }
    std::array<float, axis_input::reals> input{};
    put_point(input, axis_input::centre, centre);
    put_point(input, axis_input::start, convert<double>(s));
    put_point(input, axis_input::end, convert<double>(e));
    put_point(input, axis_input::normal, axis);
    // On a whole turn the start and end coincide and cannot tell a full circle from an empty arc,
    // so the option has to say it.
    const int options = area_lines::turns_whole(end) ? axis_build::full_circle : axis_build::arc_about_centre;
    return derived_lines::build_axis(end.slot, number, options, input, 0) == axis_build::done ? Built::yes
                                                                                              : Built::no;
}

// Picks the builder by the type of the last area. NURBS boundaries and turned generators are made
// in `line` and written from it, while planes and swept arcs go through the axis builder and leave
// `line` alone. Only the NURBS case receives the whole selector, so the reversed bit has no effect
// on the others.
Built boundary_of(const Area& given, const Area& end, int selector, Line& line, int number) {
    const int boundary = selector & boundary_bits;
    if (boundary < v_low || boundary > u_low) {
        return Built::no;
    }
    const double length_tolerance = QDB_GEOX_GET_LTOL();
    switch (end.type) {
    case AreaType::plane:
        return plane_boundary(given, end, boundary, number);
    case AreaType::nurbs_7:
    case AreaType::rational_nurbs:
        return nurbs_boundary(end, selector, line, length_tolerance);
    case AreaType::rotation:
        // Index 13 is read as the divisor of the angle, so it must exist and not be 0.
        if (end.parameters.size() < 14 || end.parameters[13] == 0) {
            return Built::no;
        }
        return boundary == v_low || boundary == v_high ? turned_generator(end, boundary, line)
                                                       : swept_arc(end, boundary, number, length_tolerance);
    default:
        return Built::no;
    }
}

}  // namespace

// Null comes back for a missing area, too few parameters, no number to store under, or a boundary
// that could not be built.
LineHandle QDB_GEO_GARPARAMCURVE(const Area* area, int selector, std::optional<int> number) {
    // Five parameters are needed because the limits of u and v stand at indices 1 to 4. The last
    // area is checked likewise below, as the plane case reads the given area's limits and the
    // other cases the last one's.
    if (!area || area->parameters.size() < 5) {
        return nullptr;
    }
    const Area& end = last_area(*area);
    // The caller's number wins; otherwise one is derived from the slot, which may yield none.
    const std::optional<int> chosen = number ? number : derived_line_number(end.slot);
    if (!chosen || end.parameters.size() < 5) {
        return nullptr;
    }
    return derived_lines::stored_and_read_back(end.slot, *chosen, false, [&] {
        // This line is only a workspace for the builders; the caller gets the line read back from
        // storage.
        LineHandle line = QDB_GEO_GLN_ALLOCATE(end.slot, line_kind::axis, *chosen);
        line->tnorm = -end.axes[2];
        const Built built = boundary_of(*area, end, selector, *line, *chosen);
        // Released whether or not the build succeeded, and only after the builders have finished
        // with the reference to it.
        QDB_GEO_GLN_DEALLOCATE(line);
        return built == Built::yes;
    });
}

}  // namespace qvx::geo
