// Lines through a matrix, shifted along their chord, and reversed.

#include "qvx/geo/curves/line_transforms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "curves/nurbs_geometry.h"
#include "evaluation/line_geometry.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

constexpr double shortest_chord = 1.0e-6f;

bool is_projective(const Transform& m) {
    return m[12] != 0 || m[13] != 0 || m[14] != 0;
}

// The box that encloses the images of the eight corners of `box`. A box without extent (a negative half
// extent, as a box of no points has) is left as it is.
template <class Map>
ItemBox enclosing_mapped_box(const ItemBox& box, Map map) {
    const Vec3& half = box.half_extents;
    if (half.x < 0 || half.y < 0 || half.z < 0) {
        return box;
    }
    curves::BoxAccumulator accumulator;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 point;
        for (int axis = 0; axis < 3; ++axis) {
            const double sign = (corner >> axis) & 1 ? 1.0 : -1.0;
            point[axis] = box.centre[axis] + sign * half[axis];
        }
        accumulator.add(map(point));
    }
    return accumulator.box();
}

// Calls `visit` with the first value of every control point in use.
template <class Visit>
void for_each_control_point(Line& line, Visit visit) {
    const int rows = line.cpt_rows;
    const int columns = rows > 0 ? std::min(line.nseg, static_cast<int>(line.cpt.size()) / rows) : 0;
    for (int column = 0; column < columns; ++column) {
        visit(line.cpt.data() + static_cast<std::ptrdiff_t>(column) * rows);
    }
}

// What a move of a line may change, kept to be put back.
struct MovedParts {
    std::vector<LineSegment> geo;
    std::vector<double> cpt;
    int cpt_rows;
    int type;
    ItemBox cbox;
    Vec3 tnorm;
};

MovedParts moved_parts_of(const Line& line) {
    return {line.geo, line.cpt, line.cpt_rows, line.type, line.cbox, line.tnorm};
}

void put_back(Line& line, MovedParts parts) {
    line.geo = std::move(parts.geo);
    line.cpt = std::move(parts.cpt);
    line.cpt_rows = parts.cpt_rows;
    line.type = parts.type;
    line.cbox = parts.cbox;
    line.tnorm = parts.tnorm;
}

// The 3 x 3 block of a matrix that maps points.
Mat3 linear_part(const Transform& matrix) {
    Mat3 m;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            m(row, column) = matrix[static_cast<std::size_t>(4 * row + column)];
        }
    }
    return m;
}

// The value of the other sign; 0 stays 0 rather than becoming -0.
double opposite(double value) {
    return value == 0 ? value : -value;
}

// The line's normal after `m` has moved its points: the normal of the moved plane, m^-T applied to it (as the
// cofactor matrix (det m) m^-T, at unit length, with the sign of det m taken off). It stays on the side of the
// image of the normal (m n), so that a z reference still points where the moved member's up direction points. A
// mirror reverses the way a line turns about that normal: the signed radii and curvatures, which count about it,
// change sign with it, so that an arc or a whole circle bent about the normal is still the image of the one
// before. Where the result has no direction (a singular block) the normal and the signs stay. The block is
// scaled to its largest entry first, which changes only the length.
void carry_normal(Line& line, const Mat3& m) {
    double largest = 0;
    for (const Vec3& column : m.columns) {
        largest = std::max({largest, std::abs(column.x), std::abs(column.y), std::abs(column.z)});
    }
    if (!(largest > 0) || !std::isfinite(largest)) {
        return;
    }
    const Vec3 a = m.column(0) / largest;
    const Vec3 b = m.column(1) / largest;
    const Vec3 c = m.column(2) / largest;
    const Vec3& n = line.tnorm;
    const std::optional<Vec3> cofactor_image = direction_of(n.x * cross(b, c) + n.y * cross(c, a) + n.z * cross(a, b));
    if (!cofactor_image) {
        return;
    }
    const bool mirrors = dot(a, cross(b, c)) < 0;
    line.tnorm = mirrors ? Vec3{} - *cofactor_image : *cofactor_image;
    if (mirrors) {
        for (LineSegment& segment : line.geo) {
            segment.radius = opposite(segment.radius);
            segment.k0 = opposite(segment.k0);
            segment.k1 = opposite(segment.k1);
        }
    }
}

// The z reference that a type-7 line carries in rows 4 to 6 of its control points goes through `m` as the
// direction it is: weighted by the point's weight, it stays so, and the evaluation takes its direction alone.
void turn_carried_references(Line& line, const Mat3& m) {
    if (line.type != line_type::rational_nurbs_7) {
        return;
    }
    for_each_control_point(line, [&](double* values) { store3(m * load3(values + 3), values + 3); });
}

// The derivative of the image of a curve that passes `point` with the derivative `tangent`: the block's image of it
// under an affine matrix, and (A t - P' (r . t)) / w under a projective one, P' being the point's image, w its
// weight and r the first three entries of the last row, so that a straight's tangents run along its image.
Vec3 tangent_image(const Transform& matrix, const Vec3& point, const Vec3& tangent) {
    const Vec3 mapped = QDB_GEO_TRANS_3DVECTOR(matrix, tangent);
    if (!is_projective(matrix)) {
        return mapped;
    }
    const TransformedPoint image = QDB_GEO_TRANS_3DPOINT(matrix, point);
    const double rise = matrix[12] * tangent.x + matrix[13] * tangent.y + matrix[14] * tangent.z;
    return (mapped - image.point * rise) / image.weight;
}

void map_through(Line& line, const Transform& matrix) {
    // The weights come first: they are the only step that needs memory.
    if (line.type == line_type::nurbs && is_projective(matrix) && !line.cpt.empty()) {
        QDB_GEO_GLN_MAKERATIONAL(line);
    }
    for (LineSegment& segment : line.geo) {
        segment.t0 = tangent_image(matrix, segment.p0, segment.t0);
        segment.t1 = tangent_image(matrix, segment.p1, segment.t1);
        segment.p0 = QDB_GEO_TRANS_3DPOINT(matrix, segment.p0).point;
        segment.p1 = QDB_GEO_TRANS_3DPOINT(matrix, segment.p1).point;
    }
    if (line.type == line_type::nurbs) {
        for_each_control_point(
            line, [&](double* values) { store3(QDB_GEO_TRANS_3DPOINT(matrix, load3(values)).point, values); });
    } else if (line.type == line_type::rational_nurbs || line.type == line_type::rational_nurbs_7) {
        const int weight_row = control_rows_for(line.type) - 1;
        for_each_control_point(line, [&](double* values) {
            const std::array<double, 4> r = {values[0], values[1], values[2], values[weight_row]};
            std::array<double, 4> mapped{};
            for (std::size_t row = 0; row < 4; ++row) {
                mapped[row] = matrix[4 * row] * r[0] + matrix[4 * row + 1] * r[1] + matrix[4 * row + 2] * r[2] +
                              matrix[4 * row + 3] * r[3];
            }
            std::copy_n(mapped.begin(), 3, values);
            values[weight_row] = mapped[3];
        });
    }
    turn_carried_references(line, linear_part(matrix));
    line.cbox =
        enclosing_mapped_box(line.cbox, [&](const Vec3& point) { return QDB_GEO_TRANS_3DPOINT(matrix, point).point; });
    carry_normal(line, linear_part(matrix));
}

// How far from equal two squared stretches, or from 0 the product of two images at right angles, may be, as a
// share of the larger squared stretch, for a block still to count as stretching them alike: a turn whose entries
// were rounded to single precision still does.
constexpr double similarity_tolerance = 1e-6;

// The factor by which `m` stretches every direction that the unit vectors `directions` (at right angles to one
// another) span, where it stretches them all alike and keeps them at right angles; nothing where it does not, or
// where it takes them to nothing.
std::optional<double> common_stretch(const Mat3& m, std::span<const Vec3> directions) {
    std::vector<Vec3> images;
    double largest = 0;
    double sum = 0;
    for (const Vec3& direction : directions) {
        images.push_back(m * direction);
        largest = std::max(largest, squared_length(images.back()));
        sum += squared_length(images.back());
    }
    if (!(largest > 0) || !std::isfinite(largest)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        for (std::size_t j = i + 1; j < images.size(); ++j) {
            const bool alike = std::abs(squared_length(images[i]) - squared_length(images[j])) <=
                               similarity_tolerance * largest;
            if (!alike || std::abs(dot(images[i], images[j])) > similarity_tolerance * largest) {
                return std::nullopt;
            }
        }
    }
    return std::sqrt(sum / static_cast<double>(images.size()));
}

// Two unit vectors at right angles in the plane of an arc segment: its start tangent and the direction it bends
// to there. Nothing where the segment gives no such plane.
std::optional<std::array<Vec3, 2>> arc_plane(const LineSegment& segment, const Vec3& up) {
    LinePoint start;
    evaluate_segment(segment, segment.s0, up, 2, start);
    const std::optional<Vec3> along = direction_of(start.tangent);
    const std::optional<Vec3> normal = direction_of(cross(start.tangent, start.second_derivative));
    if (!along || !normal) {
        return std::nullopt;
    }
    return std::array<Vec3, 2>{*along, cross(*normal, *along)};
}

bool is_cubic_segment(const LineSegment& segment) {
    return segment.type >= 3 && segment.type <= 7;
}

// A segment of no length is a point, whatever its kind: its points carry it through any matrix.
bool is_point_segment(const LineSegment& segment) {
    return segment.s1 == segment.s0 || segment.du == 0;
}

// The factor by which `m` scales the curve of `segment`, so that its lengths, radius and curvatures go with its
// points; 1 for a segment whose points alone carry it through any block (a cubic, a straight of an alignment),
// and nothing for a curved one whose image is no curve of its kind, as an arc squeezed into an ellipse. `whole` is
// the block's factor where it scales every direction alike.
std::optional<double> segment_stretch(const LineSegment& segment, const Mat3& m, std::optional<double> whole,
                                      const Vec3& up) {
    if (whole) {
        return whole;
    }
    if (is_cubic_segment(segment) || is_point_segment(segment) || (segment.type == 2 && segment.radius == 0)) {
        return 1.0;
    }
    if (segment.type == 2) {
        return std::nullopt;
    }
    if (segment.radius == 0) {
        const std::optional<Vec3> along = direction_of(segment.p1 - segment.p0);
        return length_in_range(m * (along ? *along : at_unit_length(segment.t0)));
    }
    const std::optional<std::array<Vec3, 2>> plane = arc_plane(segment, up);
    return plane ? common_stretch(m, *plane) : std::nullopt;
}

// The factor of every segment of a line of segments under the block `m`, in their order; nothing where one of
// them has no image of its kind. A line of NURBS keeps its segments: its control points carry it.
std::optional<std::vector<double>> segment_stretches(const Line& line, const Mat3& m) {
    if (is_nurbs_type(line.type)) {
        return std::vector<double>(line.geo.size(), 1.0);
    }
    const std::array<Vec3, 3> axes = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    const std::optional<double> whole = common_stretch(m, axes);
    std::vector<double> stretches;
    for (const LineSegment& segment : line.geo) {
        const std::optional<double> stretch = segment_stretch(segment, m, whole, line.tnorm);
        if (!stretch) {
            return std::nullopt;
        }
        stretches.push_back(*stretch);
    }
    return stretches;
}

// Whether a line of segments holds an arc, a transition or a cubic, which a projective matrix takes to no curve of
// its kind (a conic, or a rational cubic): only a straight stays one, and a point.
bool holds_curved_segment(const Line& line) {
    return !is_nurbs_type(line.type) && std::ranges::any_of(line.geo, [](const LineSegment& segment) {
        const bool curved = is_cubic_segment(segment) || is_arc_segment(segment) || is_transition_segment(segment);
        return curved && !is_point_segment(segment);
    });
}

// The factor by which a projective matrix scales each straight of a line of segments: its image's length over its
// own, 1 for a point. A NURBS line keeps its segments: its control points carry it.
std::vector<double> projected_stretches(const Line& line, const Transform& matrix) {
    std::vector<double> stretches(line.geo.size(), 1.0);
    if (is_nurbs_type(line.type)) {
        return stretches;
    }
    for (std::size_t i = 0; i < line.geo.size(); ++i) {
        const LineSegment& segment = line.geo[i];
        const double chord = length_in_range(segment.p1 - segment.p0);
        if (chord > 0 && !is_point_segment(segment)) {
            const Vec3 image =
                QDB_GEO_TRANS_3DPOINT(matrix, segment.p1).point - QDB_GEO_TRANS_3DPOINT(matrix, segment.p0).point;
            stretches[i] = length_in_range(image) / chord;
        }
    }
    return stretches;
}

// Scales the lengths of a segment by `factor`: its length, radius, curvatures and, for an alignment element,
// where along the element it starts; the tangents of an alignment element count by length, so they keep theirs.
// The stations stay, so a station gives the image of the point it gave before.
void stretch_segment(LineSegment& segment, double factor) {
    // A turn's factor is 1 but for its rounding, which is left out so that a turned line keeps its lengths.
    constexpr double rounding_of_one = 4 * std::numeric_limits<double>::epsilon();
    if (std::abs(factor - 1) <= rounding_of_one || !(factor > 0)) {
        return;
    }
    segment.du *= factor;
    segment.radius *= factor;
    segment.k0 /= factor;
    segment.k1 /= factor;
    if (segment.type == 2) {
        segment.extra2 *= factor;
        segment.t0 = segment.t0 / factor;
        segment.t1 = segment.t1 / factor;
    }
}

void stretch_segments(Line& line, const std::vector<double>& stretches) {
    for (std::size_t i = 0; i < line.geo.size() && i < stretches.size(); ++i) {
        stretch_segment(line.geo[i], stretches[i]);
    }
}

// The weights a matrix gives (its last row applied to the point) at the corners of the line's box: the weight is
// affine, so they bound it over the box.
struct CornerWeights {
    bool positive = false;  ///< some corner's weight is above 0
    bool other = false;     ///< some corner's weight is 0 or below, or not a number
    bool all_negative = true;  ///< every corner's weight is below minus the one that counts as 1
};

CornerWeights corner_weights(const Line& line, const Transform& matrix) {
    const Vec3& half = line.cbox.half_extents;
    CornerWeights weights;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 point;
        for (int axis = 0; axis < 3; ++axis) {
            point[axis] = line.cbox.centre[axis] + ((corner >> axis) & 1 ? half[axis] : -half[axis]);
        }
        const double weight = matrix[12] * point.x + matrix[13] * point.y + matrix[14] * point.z + matrix[15];
        (weight > 0 ? weights.positive : weights.other) = true;
        weights.all_negative = weights.all_negative && weight <= -smallest_point_weight;
    }
    return weights;
}

// Whether the line's box holds no corners: then its weights give no answer.
bool box_without_extent(const Line& line) {
    const Vec3& half = line.cbox.half_extents;
    return !(half.x >= 0 && half.y >= 0 && half.z >= 0);
}

// How far the weight that a matrix's last row gives may stray from its own M(4,4) over the line, as a share of it
// and for each unit of the condition of the matrix's affine part, for the matrix to count as affine: a last row made
// by rounding, as in the inverse or product of affine matrices, carries rounding that grows with that condition (an
// inverse of a placement scaled by 0.01 and moved by 10 has 7e-13 there), and moves no point by more than the
// rounding of the matrix's other rows does.
constexpr double rounding_of_weight = 1e-12;

// The largest condition counted so: a last row that changes the weight by more than a millionth over the line is
// taken as meant, however poorly conditioned the rest of the matrix is.
constexpr double largest_counted_condition = 1e6;

// The largest row sum of magnitudes of a 4 x 4 matrix given row by row.
template <class Entry>
double largest_row_sum(Entry entry) {
    double largest = 0;
    for (int row = 0; row < 4; ++row) {
        double sum = 0;
        for (int column = 0; column < 4; ++column) {
            sum += std::abs(entry(row, column));
        }
        largest = std::max(largest, sum);
    }
    return largest;
}

// The condition of a matrix's affine part (its last row taken as (0, 0, 0, M(4,4))) in the largest row sum norm: the
// product of the norms of that part and of its inverse [B^-1, -B^-1 u / w; 0, 1 / w]. Nothing where the part has no
// inverse.
std::optional<double> affine_condition(const Transform& matrix) {
    const Mat3 block = linear_part(matrix);
    const Vec3 a = block.column(0);
    const Vec3 b = block.column(1);
    const Vec3 c = block.column(2);
    const double determinant = dot(a, cross(b, c));
    const double weight = matrix[15];
    if (!(std::abs(determinant) > 0) || weight == 0) {
        return std::nullopt;
    }
    // The rows of the block's inverse are the cross products of its columns over the determinant.
    const std::array<Vec3, 3> inverse_rows = {cross(b, c) / determinant, cross(c, a) / determinant,
                                              cross(a, b) / determinant};
    const Vec3 shift{matrix[3], matrix[7], matrix[11]};
    const double norm = largest_row_sum([&](int row, int column) {
        return row == 3 ? (column == 3 ? weight : 0.0) : matrix[static_cast<std::size_t>(4 * row + column)];
    });
    const double inverse_norm = largest_row_sum([&](int row, int column) {
        if (row == 3) {
            return column == 3 ? 1 / weight : 0.0;
        }
        const Vec3& inverse_row = inverse_rows[static_cast<std::size_t>(row)];
        return column == 3 ? -dot(inverse_row, shift) / weight : inverse_row[column];
    });
    const double condition = norm * inverse_norm;
    return std::isfinite(condition) ? std::optional(condition) : std::nullopt;
}

// A box holding the whole line: its box, and every segment, none of whose points lies farther from its start than
// its length, so that a box not yet taken cannot hide the line. A line with neither gives the box of the origin.
struct ReachBox {
    Vec3 low;
    Vec3 high;
};

ReachBox reach_box(const Line& line) {
    constexpr double none = std::numeric_limits<double>::infinity();
    ReachBox box{{none, none, none}, {-none, -none, -none}};
    const auto take = [&box](const Vec3& centre, const Vec3& half) {
        for (int axis = 0; axis < 3; ++axis) {
            box.low[axis] = std::min(box.low[axis], centre[axis] - half[axis]);
            box.high[axis] = std::max(box.high[axis], centre[axis] + half[axis]);
        }
    };
    if (!box_without_extent(line)) {
        take(line.cbox.centre, line.cbox.half_extents);
    }
    for (const LineSegment& segment : line.geo) {
        const double reach = std::abs(segment.du);
        take(segment.p0, {reach, reach, reach});
    }
    if (!(box.low.x <= box.high.x)) {
        return {};
    }
    return box;
}

// The largest magnitude of each coordinate over the line's `reach_box`.
Vec3 farthest_reach(const ReachBox& box) {
    Vec3 reach;
    for (int axis = 0; axis < 3; ++axis) {
        reach[axis] = std::max(std::abs(box.low[axis]), std::abs(box.high[axis]));
    }
    return reach;
}

// The share of the length tolerance by which leaving a last row out may move a point of the line where the row is
// taken as rounding: a row far beyond the rounding of a line's far-off coordinates (a placement moved by a million
// is conditioned as poorly as 1e12), or a share of the weight within 1e-12 under an image billions out, would move
// its points by more than the tolerance.
constexpr double share_of_tolerance_moved = 1e-3;

// How far, at most, leaving out the last row of `matrix`, whose weight strays by `spread` over the line's
// `reach_box`, moves a point of the line's image: that share of the farthest the affine part takes a point of the
// box from the origin, which is at one of its corners.
double largest_rounding_move(const Transform& matrix, const ReachBox& box, double spread) {
    const double weight = std::abs(matrix[15]);
    double image_reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 point;
        for (int axis = 0; axis < 3; ++axis) {
            point[axis] = (corner >> axis) & 1 ? box.high[axis] : box.low[axis];
        }
        Vec3 image;
        for (int row = 0; row < 3; ++row) {
            image[row] = matrix[static_cast<std::size_t>(4 * row + 3)];
            for (int axis = 0; axis < 3; ++axis) {
                image[row] += matrix[static_cast<std::size_t>(4 * row + axis)] * point[axis];
            }
        }
        image_reach = std::max(image_reach, length(image));
    }
    return spread < weight ? spread / (weight - spread) * image_reach / weight
                           : std::numeric_limits<double>::infinity();
}

// The matrix with its last row's rounding left out where the weight that row gives stays within that share of
// M(4,4), times the condition, over a line of segments, so that its arcs and transitions go through it as through
// the affine matrix it is; the matrix as it is otherwise. A NURBS line goes through any matrix by its control points.
Transform without_rounded_projection(const Line& line, const Transform& matrix) {
    if (!is_projective(matrix) || is_nurbs_type(line.type)) {
        return matrix;
    }
    const ReachBox box = reach_box(line);
    const Vec3 reach = farthest_reach(box);
    double spread = 0;
    for (int axis = 0; axis < 3; ++axis) {
        spread += std::abs(matrix[static_cast<std::size_t>(12 + axis)]) * reach[axis];
    }
    const double weight = std::abs(matrix[15]);
    const auto condition = [&] { return std::min(affine_condition(matrix).value_or(1.0), largest_counted_condition); };
    const bool within_rounding =
        spread <= rounding_of_weight * weight || spread <= rounding_of_weight * condition() * weight;
    if (!within_rounding ||
        !(largest_rounding_move(matrix, box, spread) <= share_of_tolerance_moved * QDB_GEOX_GET_DLTOL())) {
        return matrix;
    }
    Transform affine = matrix;
    std::fill_n(affine.begin() + 12, 3, 0.0);
    return affine;
}

// Whether the weight of a projective matrix vanishes or changes sign within the line's box: the plane where it
// vanishes goes to infinity, so the part of the line beyond it would be the image only through infinity. A box
// without extent gives no answer: false.
bool meets_vanishing_plane(const Line& line, const Transform& matrix) {
    if (!is_projective(matrix) || box_without_extent(line)) {
        return false;
    }
    const CornerWeights weights = corner_weights(line, matrix);
    return weights.positive && weights.other;
}

// The matrix, or its opposite where its weight is negative over the whole line: both take every point to the same
// image, but segment tangents go through the 3 x 3 block alone, which misses the weight's sign, and control
// points would get negative weights.
Transform with_positive_weight(const Line& line, const Transform& matrix) {
    if (box_without_extent(line) || !corner_weights(line, matrix).all_negative) {
        return matrix;
    }
    Transform opposite = matrix;
    for (double& entry : opposite) {
        entry = -entry;
    }
    return opposite;
}

// An affine matrix divided by its weight, which is then 1 everywhere: it takes every point to the same image, and
// its 3 x 3 block, which segment tangents go through, is then the map of the points. A weight that counts as 1 (one
// below the smallest in magnitude) leaves the matrix as it is, as it does the points.
Transform with_unit_weight(const Transform& matrix) {
    const double weight = matrix[15];
    if (std::abs(weight) < smallest_point_weight || weight == 1) {
        return matrix;
    }
    Transform divided = matrix;
    for (double& entry : divided) {
        entry /= weight;
    }
    return divided;
}

// A cubic parabola is laid along its own start tangent, so run from its other end it would be a different
// curve: a line holding one has no reversal of its segments.
bool holds_cubic_parabola(const Line& line) {
    return std::ranges::any_of(line.geo, [](const LineSegment& segment) {
        return is_transition_segment(segment) && segment.subtype == transition_kind::cubic_parabola;
    });
}

}  // namespace

bool move_keeping_finite(Line& line, const std::function<void(Line&)>& move) {
    MovedParts before = moved_parts_of(line);
    move(line);
    if (has_finite_geometry(line) && all_finite_vectors(line.cbox.centre, line.cbox.half_extents)) {
        return true;
    }
    put_back(line, std::move(before));
    return false;
}

bool QDB_GEO_GLN_TRANS(Line& line, const Transform& given) {
    // A referring line has no geometry of its own to move: mapping its box alone would part it from its curve.
    if (line.ref) {
        return true;
    }
    // An infinite weight would take every segment point to the origin, which is finite and no line either.
    if (!all_finite(given)) {
        return false;
    }
    const Transform matrix = without_rounded_projection(line, given);
    if (meets_vanishing_plane(line, matrix)) {
        return false;
    }
    // An affine matrix scales the segments' lengths with their points, and refuses a curved segment it would bend
    // out of its kind. A projective one bends every arc, transition and cubic so (an arc of radius 5 kept its radius
    // while its image was 0.2 across, and ended 5.7 off its end): it carries only straights, by their ends, with
    // their lengths and tangents those of their images.
    const bool projective = is_projective(matrix);
    if (projective && holds_curved_segment(line)) {
        return false;
    }
    const Transform oriented = projective ? with_positive_weight(line, matrix) : with_unit_weight(matrix);
    std::vector<double> stretches;
    if (projective) {
        stretches = projected_stretches(line, oriented);
    } else {
        std::optional<std::vector<double>> found = segment_stretches(line, linear_part(oriented));
        if (!found) {
            return false;
        }
        stretches = std::move(*found);
    }
    return move_keeping_finite(line, [&](Line& moved) {
        stretch_segments(moved, stretches);
        map_through(moved, oriented);
    });
}

void QDB_GEO_GLN_TRANS_0(Line& line, const Mat3& m, const Vec3& a, const Vec3& b) {
    // A referring line's normal is a copy of its chain end's: turning it alone would turn the line's local axes
    // while the line stays where it is.
    if (line.ref) {
        return;
    }
    // A line that the block would bend out of its kind keeps all its lengths: this move has no answer to refuse it.
    if (const std::optional<std::vector<double>> stretches = segment_stretches(line, m)) {
        stretch_segments(line, *stretches);
    }
    auto moved = [&](const Vec3& point) { return m * (point + a) + b; };
    for (LineSegment& segment : line.geo) {
        segment.p0 = moved(segment.p0);
        segment.p1 = moved(segment.p1);
        segment.t0 = m * segment.t0;
        segment.t1 = m * segment.t1;
    }
    if (line.type == line_type::nurbs) {
        for_each_control_point(line, [&](double* values) { store3(moved(load3(values)), values); });
    } else if (line.type == line_type::rational_nurbs || line.type == line_type::rational_nurbs_7) {
        const int weight_row = control_rows_for(line.type) - 1;
        // w (m (P + a) + b) for the point P = Pw / w, formed without dividing by w: a weight of 0 (a
        // direction) is only turned, and a tiny one cannot overflow the point.
        const Vec3 shift = m * a + b;
        for_each_control_point(line, [&](double* values) {
            const double w = values[weight_row];
            store3(m * load3(values) + w * shift, values);
        });
    }
    turn_carried_references(line, m);
    carry_normal(line, m);
}

void QDB_GEO_GLN_SHIFT(Line& line, const Vec3& at_start, const Vec3& at_end) {
    if (line.geo.empty()) {
        return;
    }
    const Vec3 start = line.geo.front().p0;
    const Vec3 chord = line.geo.back().p1 - start;
    const double chord_length = length_in_range(chord);
    if (chord_length < shortest_chord) {
        return;
    }
    const Vec3 direction = chord / chord_length;
    // The shift is affine, so a homogeneous point (w P, w) moves to w times the shifted P without dividing
    // by w, which also serves a control point of weight 0.
    auto shifted_homogeneous = [&](const Vec3& weighted, double w) {
        const double t = dot(weighted - w * start, direction) / chord_length;
        return weighted + (w - t) * at_start + t * at_end;
    };
    auto shifted = [&](const Vec3& point) { return shifted_homogeneous(point, 1.0); };
    for (LineSegment& segment : line.geo) {
        segment.p0 = shifted(segment.p0);
        segment.p1 = shifted(segment.p1);
    }
    if (line.type == line_type::nurbs) {
        for_each_control_point(line, [&](double* values) { store3(shifted(load3(values)), values); });
    } else if (line.type == line_type::rational_nurbs || line.type == line_type::rational_nurbs_7) {
        const int weight_row = control_rows_for(line.type) - 1;
        for_each_control_point(
            line, [&](double* values) { store3(shifted_homogeneous(load3(values), values[weight_row]), values); });
    }
    // Segments keep their tangents and radii, so the line shifted is no image of the line before: its box is taken
    // anew: an arc of 300 degrees and radius 7 lay 1.56 outside the box shifted with it.
    QDB_GEO_GLN_UPDATEBBOX(line);
}

GeoStatus QDB_GEO_GLN_REVERTSENSE(Line& line) {
    if (line.ref) {
        return GeoStatus::ok;
    }
    if (holds_cubic_parabola(line)) {
        return GeoStatus::failed;
    }
    if (!line.geo.empty()) {
        double station = line.geo.front().s0;
        std::reverse(line.geo.begin(), line.geo.end());
        for (LineSegment& segment : line.geo) {
            const double station_length = segment.s1 - segment.s0;
            segment.s0 = station;
            segment.s1 = station + station_length;
            station = segment.s1;
            segment.radius = -segment.radius;
            std::swap(segment.p0, segment.p1);
            const Vec3 old_t0 = segment.t0;
            segment.t0 = -segment.t1;
            segment.t1 = -old_t0;
            const double old_k0 = segment.k0;
            segment.k0 = -segment.k1;
            segment.k1 = -old_k0;
            std::swap(segment.extra0, segment.extra1);
            if (is_transition_segment(segment)) {
                // A piece of a transition now runs from the other end of it, which is also its start reversed.
                segment.extra2 = std::max(0.0, transition_length(segment) - segment.extra2 - segment.du);
            }
        }
        if (is_nurbs_type(line.type)) {
            double position = 0;
            for (LineSegment& segment : line.geo) {
                segment.u0 = position;
                position += segment.du;
            }
        }
    }
    if (!line.cpt.empty()) {
        const int rows = line.cpt_rows;
        const int columns = std::min(line.nseg, static_cast<int>(line.cpt.size()) / rows);
        for (int k = 0; k < columns / 2; ++k) {
            std::swap_ranges(line.cpt.begin() + static_cast<std::ptrdiff_t>(k) * rows,
                             line.cpt.begin() + static_cast<std::ptrdiff_t>(k + 1) * rows,
                             line.cpt.begin() + static_cast<std::ptrdiff_t>(columns - 1 - k) * rows);
        }
    }
    if (!line.knot.empty()) {
        const std::size_t count =
            std::min(line.knot.size(), static_cast<std::size_t>(std::max(line.nseg + line.degree - 1, 0)));
        const auto knots = std::span(line.knot).first(count);
        std::reverse(knots.begin(), knots.end());
        if (!knots.empty()) {
            const double sum = knots.front() + knots.back();
            for (double& knot : knots) {
                knot = sum - knot;
            }
        }
    }
    return GeoStatus::ok;
}

}  // namespace qvx::geo
