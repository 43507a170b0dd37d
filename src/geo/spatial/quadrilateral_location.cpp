// Natural coordinates in quadrilaterals: in their x-y projection against one prepared quadrilateral, and in
// space by Newton steps on the distance.

#include <algorithm>
#include <cmath>
#include <optional>

#include "qvx/geo/spatial/point_location.h"

namespace qvx::geo {

namespace {

// The shapes a prepared quadrilateral can take: general, or a triangle left by two coincident corners.
enum class Shape { general, corners_1_4, corners_1_2, corners_2_3, corners_3_4 };

constexpr double relative_size = 1e-5;
// Keeps the length scale from falling to zero for a tiny quadrilateral, so epsilon stays above
// zero when the tolerance is above zero.
constexpr double smallest_size = 0.001;
constexpr double narrow_factor = 2.5;
constexpr double quadratic_scale = 1e5;
constexpr double merged_corner_reach = 0.001;
constexpr double below_zero = -1e-5f;
// The inside limit lies slightly beyond 1 and the edge limit slightly below it, so a point on a
// side counts as inside and on the edge despite rounding: xi = 1.0002 passes both tests, while
// 1.001 is outside.
constexpr float inside_reach = 1.0005f;
constexpr float edge_reach = 0.9999f;

struct Triangle {
    Vec2 a, b, c;
};

// The quadrilateral of the last prepare call, in double precision.
struct PreparedQuadrilateral {
    bool prepared = false;
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    // A length: corners closer than this are merged, and bilinear coefficients smaller than this
    // are treated as zero.
    double epsilon = 0;
    double epsilon2 = 0;
    Shape shape = Shape::general;
    // Coefficients of the bilinear map multiplied by 4: 4x = sum_x + a_xi xi + a_eta eta +
    // a_xi_eta xi eta, and the same for y with sum_y and the b values. Corners 1 to 4 sit at (xi,
    // eta) = (-1, -1), (1, -1), (1, 1) and (-1, 1).
    double sum_x = 0, sum_y = 0;
    double a_xi = 0, a_eta = 0, a_xi_eta = 0;
    double b_xi = 0, b_eta = 0, b_xi_eta = 0;
    double quadratic = 0;    // Q
    // Four times the signed area for a general shape, twice the signed area for a triangle; the
    // mapping divides by it, so it must not be zero.
    double determinant = 1;  // D
    Triangle triangle;
};

// State shared between calls of CQHIDD: a mapping call answers for whichever quadrilateral was
// prepared last, so a caller that alternates between two of them must prepare again at each
// change.
PreparedQuadrilateral prepared_quadrilateral;

double squared_distance(const Vec2& a, const Vec2& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

void prepare_general(PreparedQuadrilateral& quad, const std::array<Vec2, 4>& p) {
    quad.sum_x = p[0].x + p[1].x + p[2].x + p[3].x;
    quad.sum_y = p[0].y + p[1].y + p[2].y + p[3].y;
    quad.a_xi = -p[0].x + p[1].x + p[2].x - p[3].x;
    quad.a_eta = -p[0].x - p[1].x + p[2].x + p[3].x;
    quad.a_xi_eta = p[0].x - p[1].x + p[2].x - p[3].x;
    quad.b_xi = -p[0].y + p[1].y + p[2].y - p[3].y;
    quad.b_eta = -p[0].y - p[1].y + p[2].y + p[3].y;
    quad.b_xi_eta = p[0].y - p[1].y + p[2].y - p[3].y;
    // Factor of xi² once eta is eliminated from the two equations. It vanishes for a
    // parallelogram, whose mixed coefficients are both zero.
    quad.quadratic = quad.b_xi_eta * quad.a_xi - quad.a_xi_eta * quad.b_xi;
    quad.determinant = quad.a_xi * quad.b_eta - quad.b_xi * quad.a_eta;
}

// Twice the signed area of the triangle.
double doubled_area(const Triangle& t) {
    return (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y);
}

// Returns false when the quadrilateral is narrower than half the tolerance.
bool prepare(PreparedQuadrilateral& quad, const std::array<Vec2, 4>& p, double tolerance) {
    // Starts from the defaults, so that no triangle or coefficient of the previous quadrilateral
    // survives into this one.
    quad = {};
    quad.prepared = true;
    quad.x_min = std::min({p[0].x, p[1].x, p[2].x, p[3].x}) - tolerance;
    quad.x_max = std::max({p[0].x, p[1].x, p[2].x, p[3].x}) + tolerance;
    quad.y_min = std::min({p[0].y, p[1].y, p[2].y, p[3].y}) - tolerance;
    quad.y_max = std::max({p[0].y, p[1].y, p[2].y, p[3].y}) + tolerance;
    const double width = quad.x_max - quad.x_min;
    const double height = quad.y_max - quad.y_min;
    // With sides of 10 and 5 and a tolerance of 0.01, the widened box is 10.02 by 5.02, so epsilon
    // is 1.002e-4 and epsilon2 1.002e-9. A tolerance below the relative size takes its place.
    quad.epsilon = std::min(tolerance, relative_size * std::max({width, height, smallest_size}));
    quad.epsilon2 = relative_size * quad.epsilon;
    // The extents already include the tolerance on both sides, so 2.5 tolerances here means half a
    // tolerance of real width: with tolerance 0.1, a width of 0.04 becomes 0.24, which is below
    // 0.25. A narrow shape skips the merging of corners and is prepared as general.
    const bool narrow = narrow_factor * tolerance > std::min(width, height);
    if (!narrow) {
        const double limit = quad.epsilon * quad.epsilon;
        // A later coincident pair overrides an earlier one.
        if (squared_distance(p[0], p[3]) < limit) {
            // The triangle keeps its corners in the order of the quadrilateral, with one of the
            // merged pair standing for both. in_triangle relies on which of a, b and c is the
            // merged one: a here and for corners 1 and 2, b for 2 and 3, c for 3 and 4.
            quad.shape = Shape::corners_1_4;
            quad.triangle = {p[3], p[1], p[2]};
        }
        if (squared_distance(p[1], p[0]) < limit) {
            quad.shape = Shape::corners_1_2;
            quad.triangle = {p[0], p[2], p[3]};
        }
        if (squared_distance(p[2], p[1]) < limit) {
            quad.shape = Shape::corners_2_3;
            quad.triangle = {p[0], p[1], p[3]};
        }
        if (squared_distance(p[3], p[2]) < limit) {
            quad.shape = Shape::corners_3_4;
            quad.triangle = {p[0], p[1], p[2]};
        }
    }
    if (quad.shape == Shape::general) {
        prepare_general(quad, p);
    } else {
        quad.determinant = doubled_area(quad.triangle);
    }
    // Lets the later divisions go through for a shape without area; the linear estimate is then
    // simply left unscaled.
    if (quad.determinant == 0) {
        quad.determinant = 1;
    }
    return !narrow;
}

struct Natural {
    double xi = 0;
    double eta = 0;
};

// The second coordinate from the first, from whichever equation depends on it more strongly.
// With (p, q) the factors of the unknown in the two equations, and the equations' remainders.
double other_coordinate(double p, double q, double remainder_q, double remainder_p, double epsilon2) {
    // Dividing by the larger factor keeps rounding errors small. If even that one is no larger
    // than epsilon2, the remainder is returned undivided instead of dividing by almost nothing.
    if (std::abs(p) < std::abs(q)) {
        return std::abs(q) > epsilon2 ? -remainder_q / q : remainder_q;
    }
    return std::abs(p) > epsilon2 ? -remainder_p / p : remainder_p;
}

// The constant parts of the two equations for one point, sum - 4x and sum - 4y. For the unit
// square and x = 0.75, rx is 2 - 3 = -1, and with a_xi = 2 this gives xi = 0.5.
struct Remainders {
    double rx = 0;
    double ry = 0;
};

// With xi fixed, both equations are linear in eta: q and p are its factors in the x and y
// equations, and the remainders take in the xi terms. with_eta does the same with the roles
// exchanged.
Natural with_xi(const PreparedQuadrilateral& quad, const Remainders& r, double xi) {
    const double p = quad.b_eta + quad.b_xi_eta * xi;
    const double q = quad.a_eta + quad.a_xi_eta * xi;
    return {xi, other_coordinate(p, q, r.rx + quad.a_xi * xi, r.ry + quad.b_xi * xi, quad.epsilon2)};
}

Natural with_eta(const PreparedQuadrilateral& quad, const Remainders& r, double eta) {
    const double p = quad.b_xi + quad.b_xi_eta * eta;
    const double q = quad.a_xi + quad.a_xi_eta * eta;
    return {other_coordinate(p, q, r.rx + quad.a_eta * eta, r.ry + quad.b_eta * eta, quad.epsilon2), eta};
}

// The equations reduced to a quadratic in xi.
std::optional<Natural> solve_quadratic(const PreparedQuadrilateral& quad, const Remainders& r) {
    // Eliminating eta gives Q xi² + k xi + c = 0, where Q is the prepared quadratic factor. k and
    // c depend on the point through the remainders, so they are computed anew for it.
    const double k = (quad.a_xi * quad.b_eta - quad.a_eta * quad.b_xi) + quad.b_xi_eta * r.rx - quad.a_xi_eta * r.ry;
    const double c = quad.b_eta * r.rx - quad.a_eta * r.ry;
    // The factors compared with this are products of two lengths, hence epsilon squared. Where
    // epsilon is 1e-5 of the size, the limit comes to 1e-5 of the size squared.
    const double small = quadratic_scale * quad.epsilon * quad.epsilon;
    if (std::abs(quad.quadratic) < small) {
        if (std::abs(k) >= small) {
            return with_xi(quad, r, -c / k);
        }
        // Neither Q nor k is usable, so the mixed terms are dropped and the two remaining linear
        // equations are solved by Cramer's rule.
        const double d = quad.a_eta * quad.b_xi - quad.a_xi * quad.b_eta;
        if (d == 0) {
            return std::nullopt;
        }
        return Natural{c / d, (quad.a_xi * r.ry - quad.b_xi * r.rx) / d};
    }
    const double discriminant = k * k - 4 * quad.quadratic * c;
    // A slightly negative value is taken as rounding of a double root and raised to zero below; a
    // clearly negative one means that no real xi maps to the point.
    if (discriminant < -quad.epsilon2) {
        return std::nullopt;
    }
    const double root = std::sqrt(std::max(discriminant, 0.0));
    const double xi1 = -(k - root) / (2 * quad.quadratic);
    const double xi2 = -(k + root) / (2 * quad.quadratic);
    // Of the two solutions the one nearer the centre is taken, since the inside range is centred
    // on 0. Comparing in single precision makes roots that differ by less than that a tie, which
    // goes to xi1.
    const bool second_nearer = std::abs(static_cast<float>(xi2)) < std::abs(static_cast<float>(xi1));
    return with_xi(quad, r, second_nearer ? xi2 : xi1);
}

std::optional<Natural> solve_general(const PreparedQuadrilateral& quad, const Remainders& r) {
    const auto small = [&](double value) { return std::abs(value) < quad.epsilon; };
    // Without its mixed term the x equation may hold a single unknown, which then follows directly
    // and avoids the quadratic. An equation left with neither unknown cannot locate the point, so
    // there is no answer. The y equation is tried next in the same way.
    if (small(quad.a_xi_eta)) {
        if (small(quad.a_eta)) {
            if (small(quad.a_xi)) {
                return std::nullopt;
            }
            return with_xi(quad, r, -r.rx / quad.a_xi);
        }
        if (small(quad.a_xi)) {
            return with_eta(quad, r, -r.rx / quad.a_eta);
        }
    }
    if (small(quad.b_xi_eta)) {
        if (small(quad.b_eta)) {
            if (small(quad.b_xi)) {
                return std::nullopt;
            }
            return with_xi(quad, r, -r.ry / quad.b_xi);
        }
        if (small(quad.b_xi)) {
            return with_eta(quad, r, -r.ry / quad.b_eta);
        }
    }
    return solve_quadratic(quad, r);
}

// The coordinate along the side opposite the merged corner: at that corner the one area coordinate that
// has gone negative says on which side the point lies.
double at_merged_corner(double first, double second) {
    // The result lies just beyond 1 or -1, by as much as the area coordinate is negative: -0.0002
    // gives 1.0002, which classify still accepts as an edge, while -0.01 gives 1.01, which is
    // outside. With neither negative, the middle of the collapsed side is answered.
    if (first < below_zero) {
        return 1 - first;
    }
    if (second < below_zero) {
        return second - 1;
    }
    return 0;
}

Natural in_triangle(const PreparedQuadrilateral& quad, double x, double y) {
    const auto& [a, b, c] = quad.triangle;
    const double d = quad.determinant;
    // Area coordinates: each is 1 at its own corner and 0 on the opposite side, and the three add
    // up to 1. The signed area in d makes them independent of the direction in which the corners
    // run.
    const double la = ((b.y - c.y) * x + (c.x - b.x) * y + b.x * c.y - c.x * b.y) / d;
    const double lb = ((c.y - a.y) * x + (a.x - c.x) * y + c.x * a.y - a.x * c.y) / d;
    const double lc = ((a.y - b.y) * x + (b.x - a.x) * y + a.x * b.y - b.x * a.y) / d;
    switch (quad.shape) {
        case Shape::corners_1_4: {
            const double xi = 1 - 2 * la;
            // At the merged corner the other two area coordinates add up to nearly zero, so their
            // ratio is undefined and at_merged_corner answers in its place. The other shapes guard
            // their ratios likewise.
            const bool merged = std::abs(xi + 1) <= merged_corner_reach;
            return {xi, merged ? at_merged_corner(lb, lc) : 2 * lc / (lc + lb) - 1};
        }
        case Shape::corners_1_2: {
            const double eta = 1 - 2 * la;
            const bool merged = std::abs(eta + 1) <= merged_corner_reach;
            return {merged ? at_merged_corner(lc, lb) : 2 * lb / (lc + lb) - 1, eta};
        }
        case Shape::corners_2_3: {
            const double xi = 2 * lb - 1;
            const bool merged = std::abs(xi - 1) <= merged_corner_reach;
            return {xi, merged ? at_merged_corner(la, lc) : 2 * lc / (lc + la) - 1};
        }
        default: {
            const double eta = 2 * lc - 1;
            const bool merged = std::abs(eta - 1) <= merged_corner_reach;
            return {merged ? at_merged_corner(la, lb) : 2 * lb / (lb + la) - 1, eta};
        }
    }
}

int classify(float xi, float eta) {
    // Written as a negated range test so that a NaN coordinate, for which every comparison is
    // false, also counts as outside.
    if (!(-inside_reach < xi && xi < inside_reach && -inside_reach < eta && eta < inside_reach)) {
        return 0;
    }
    int flag = quad_flag::inside;
    // The edge flags add up, so a corner carries two of them: (-1, -1) gives inside plus the low
    // eta and low xi edges.
    flag += eta < -edge_reach ? quad_flag::on_edge_eta_low : 0;
    flag += xi > edge_reach ? quad_flag::on_edge_xi_high : 0;
    flag += eta > edge_reach ? quad_flag::on_edge_eta_high : 0;
    flag += xi < -edge_reach ? quad_flag::on_edge_xi_low : 0;
    return flag;
}

// Maps one point; writes the natural coordinates (or the linear estimate) back when asked.
int map_point(const PreparedQuadrilateral& quad, PointColumn& column, bool write_back) {
    // Copied first, because the column's x and y may be overwritten below while the position is
    // still needed.
    const double x = column.x;
    const double y = column.y;
    std::optional<Natural> natural;
    if (quad.shape == Shape::general) {
        const Remainders r{quad.sum_x - 4 * x, quad.sum_y - 4 * y};
        if (write_back) {
            // The solution with the mixed terms left out, exact for a parallelogram. It is written
            // before the box test, so a point found outside a general shape keeps this estimate;
            // for a triangle, a point outside keeps its own x and y.
            column.x = static_cast<float>((quad.a_eta * r.ry - quad.b_eta * r.rx) / quad.determinant);
            column.y = static_cast<float>((quad.b_xi * r.rx - quad.a_xi * r.ry) / quad.determinant);
        }
        if (x < quad.x_min || x > quad.x_max || y < quad.y_min || y > quad.y_max) {
            return 0;
        }
        natural = solve_general(quad, r);
    } else {
        natural = in_triangle(quad, x, y);
    }
    if (!natural) {
        return 0;
    }
    const float xi = static_cast<float>(natural->xi);
    const float eta = static_cast<float>(natural->eta);
    const int flag = classify(xi, eta);
    if (flag != 0 && write_back) {
        column.x = xi;
        column.y = eta;
    }
    return flag;
}

}  // namespace

// npt[0] selects the work: zero prepares the quadrilateral from the first four points, with the
// tolerance in the first one's w; another value maps points, and a negative one also writes their
// coordinates back. The flag of pts[i] goes to npt[i + 1].
void CQHIDD(std::span<int> npt, std::span<PointColumn> pts) {
    if (npt.empty()) {
        return;
    }
    if (npt[0] == 0) {
        if (pts.size() < 4) {
            return;
        }
        const std::array<Vec2, 4> corners{
            {{pts[0].x, pts[0].y}, {pts[1].x, pts[1].y}, {pts[2].x, pts[2].y}, {pts[3].x, pts[3].y}}};
        if (!prepare(prepared_quadrilateral, corners, pts[0].w)) {
            // Reports a narrow quadrilateral, which nevertheless stays prepared. The same value at
            // the next call would ask for mapping with write-back, so npt[0] must be set again
            // before then.
            npt[0] = -1;
        }
        return;
    }
    const bool write_back = npt[0] < 0;
    // The requested count is cut to what both spans can hold. npt is not empty here, so the
    // subtraction cannot wrap around.
    const std::size_t count = std::min({mapped_point_count(npt[0]), npt.size() - 1, pts.size()});
    for (std::size_t i = 0; i < count; ++i) {
        npt[i + 1] = prepared_quadrilateral.prepared ? map_point(prepared_quadrilateral, pts[i], write_back) : 0;
    }
}

namespace {

constexpr int quad_iteration_limit = 50;
constexpr double singular_determinant = 1e-12f;
/// Tangents at a smaller angle (sine squared) than this span no plane: the corners lie on one line or point.
constexpr double collinear_sine_squared = 1e-24;

// The weights add up to 1 and follow the corner order (-1, -1), (1, -1), (1, 1), (-1, 1): at xi =
// 0.5, eta = 0 they are 0.125, 0.375, 0.375 and 0.125.
std::array<double, 4> bilinear_weights(double xi, double eta) {
    return {(1 - xi) * (1 - eta) / 4, (1 + xi) * (1 - eta) / 4, (1 + xi) * (1 + eta) / 4, (1 - xi) * (1 + eta) / 4};
}

Vec3 combine(const std::array<double, 4>& weights, const std::array<Vec3, 4>& corners) {
    Vec3 sum;
    for (std::size_t k = 0; k < 4; ++k) {
        sum += weights[k] * corners[k];
    }
    return sum;
}

double triple(const Vec3& a, const Vec3& b, const Vec3& c) {
    return dot(a, cross(b, c));
}

/// The answer for corners that span no plane: the centre, with a quarter to each corner.
QuadLocation singular_quadrilateral(const Vec3& offset) {
    QuadLocation location;
    location.weights = bilinear_weights(0, 0);
    location.distance = length(offset);
    location.status = quad_status::singular_start;
    return location;
}

}  // namespace

// Minimises half the squared distance from the point to the bilinear surface, starting from the
// solution on the plane spanned by the tangents at the centre.
QuadLocation DCQHIDD4(const Vec3& point, const std::array<Vec3, 4>& corners, double tolerance) {
    const auto& [x1, x2, x3, x4] = corners;
    const Vec3 offset = point - 0.25 * (x1 + x2 + x3 + x4);
    const Vec3 tangent_xi = 0.25 * (x2 + x3 - x1 - x4);
    const Vec3 tangent_eta = 0.25 * (x3 + x4 - x1 - x2);
    const Vec3 twist = 0.25 * (x1 - x2 + x3 - x4);
    const Vec3 normal = cross(tangent_xi, tangent_eta);
    const double system = triple(tangent_xi, tangent_eta, normal);
    // The system equals the squared length of the normal, that is, the product of the squared
    // tangent lengths and the squared sine of their angle, so the test does not depend on size.
    // The negated form also catches zero tangents and NaN.
    if (!(system > collinear_sine_squared * dot(tangent_xi, tangent_xi) * dot(tangent_eta, tangent_eta))) {
        return singular_quadrilateral(offset);
    }

    QuadLocation location;
    location.xi = triple(offset, tangent_eta, normal) / system;
    location.eta = triple(tangent_xi, offset, normal) / system;
    double reference = triple(tangent_xi, tangent_eta, offset) / system;
    double previous_determinant = 0;
    for (int step = 1;; ++step) {
        const std::array<double, 4> weights = bilinear_weights(location.xi, location.eta);
        const Vec3 residual = combine(weights, corners) - point;
        const double distance = length(residual);
        // Convergence is judged by the change in distance between steps, not by the change in xi
        // and eta. The first pass compares with the starting estimate: for a parallelogram with
        // the point in its plane both are zero up to rounding, and the loop ends at once.
        if (std::abs(distance - reference) < tolerance) {
            location.weights = weights;
            location.distance = reference;
            location.status = step < quad_iteration_limit ? quad_status::located : quad_status::iteration_limit;
            break;
        }
        const std::array<double, 4> d_xi{-(1 - location.eta) / 4, (1 - location.eta) / 4, (1 + location.eta) / 4,
                                         -(1 + location.eta) / 4};
        const std::array<double, 4> d_eta{-(1 - location.xi) / 4, -(1 + location.xi) / 4, (1 + location.xi) / 4,
                                          (1 - location.xi) / 4};
        const Vec3 t_xi = combine(d_xi, corners);
        const Vec3 t_eta = combine(d_eta, corners);
        const double f_xi = dot(residual, t_xi);
        const double f_eta = dot(residual, t_eta);
        const double h11 = dot(t_xi, t_xi);
        const double h22 = dot(t_eta, t_eta);
        // The surface's mixed second derivative is the constant twist, which couples with the
        // residual here. Its pure second derivatives are zero, so h11 and h22 have no such term.
        const double h12 = dot(t_xi, t_eta) + dot(residual, twist);
        double determinant = h11 * h22 - h12 * h12;
        if (std::abs(determinant) < singular_determinant) {
            if (step == 1) {
                location.weights = weights;
                location.distance = distance;
                location.status = quad_status::singular_start;
                break;
            }
            // Reuses the last usable determinant to keep the step finite. One exists by now,
            // because a singular first step has already left the loop.
            determinant = previous_determinant;
        }
        location.xi += (-h22 * f_xi + h12 * f_eta) / determinant;
        location.eta += (-h11 * f_eta + h12 * f_xi) / determinant;
        reference = distance;
        previous_determinant = determinant;
        if (step + 1 > quad_iteration_limit) {
            location.weights = weights;
            location.distance = distance;
            location.status = quad_status::iteration_limit;
            break;
        }
    }
    // Added to whatever status the loop ended with, so one value tells both how the search ended
    // and which coordinates lie outside. The tolerance serves here as a margin in natural
    // coordinates, whereas in the loop it is a length.
    if (std::abs(location.xi) > 1 + tolerance) {
        location.status += quad_status::xi_outside;
    }
    if (std::abs(location.eta) > 1 + tolerance) {
        location.status += quad_status::eta_outside;
    }
    return location;
}

}  // namespace qvx::geo
