// The box of a rational curve whose weights are of both signs: its Bezier pieces, halved until each piece's
// weights share one sign, lie in the hulls of their control points.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "curves/nurbs_geometry.h"

namespace qvx::geo::curves {
namespace {

// A homogeneous control point: x w, y w, z w and w.
using Homogeneous = std::array<double, 4>;

// More halvings of a piece than a curve whose weights' blend stays clear of 0 needs; one that reaches 0 goes
// through infinity and has no box.
constexpr int most_halvings = 60;
// The most pieces boxed, a bound on the work for a blend that comes very near 0 in many places.
constexpr int most_pieces = 1 << 14;

Homogeneous blend(const Homogeneous& a, const Homogeneous& b, double part) {
    Homogeneous mixed{};
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        mixed[i] = a[i] + part * (b[i] - a[i]);
    }
    return mixed;
}

// The curve's homogeneous control points and its full knot vector (the stored one with its two outer values).
struct HomogeneousCurve {
    std::vector<Homogeneous> points;
    std::vector<double> knots;
};

HomogeneousCurve homogeneous_curve(const NurbsView& curve) {
    HomogeneousCurve result;
    const int weight_row = control_rows_for(curve.type) - 1;
    for (int column = 0; column < curve.count; ++column) {
        const double* values = curve.control_points.data() + at(column, curve.rows);
        result.points.push_back({values[0], values[1], values[2], values[weight_row]});
    }
    const std::span<const double> stored = curve.knots.first(static_cast<std::size_t>(curve.knot_count()));
    result.knots.push_back(stored.front());
    result.knots.insert(result.knots.end(), stored.begin(), stored.end());
    result.knots.push_back(stored.back());
    return result;
}

// Inserts the knot `u` once, `span` being the last index whose knot is at or below it.
void insert_knot(HomogeneousCurve& curve, int degree, std::size_t span, double u) {
    std::vector<Homogeneous> points;
    const auto p = static_cast<std::size_t>(degree);
    for (std::size_t i = 0; i <= curve.points.size(); ++i) {
        if (i + p <= span) {
            points.push_back(curve.points[i]);
        } else if (i > span) {
            points.push_back(curve.points[i - 1]);
        } else {
            const double part = (u - curve.knots[i]) / (curve.knots[i + p] - curve.knots[i]);
            points.push_back(blend(curve.points[i - 1], curve.points[i], part));
        }
    }
    curve.points = std::move(points);
    curve.knots.insert(curve.knots.begin() + static_cast<std::ptrdiff_t>(span) + 1, u);
}

// The curve's Bezier pieces, each of degree + 1 points: every inner knot raised to the degree's multiplicity. None
// where that leaves no whole pieces.
std::vector<std::vector<Homogeneous>> bezier_pieces(HomogeneousCurve curve, int degree) {
    const auto p = static_cast<std::size_t>(degree);
    for (std::size_t i = p + 1; i + p < curve.knots.size() - 1; ++i) {
        std::size_t last = i;
        while (last + 1 + p < curve.knots.size() - 1 && curve.knots[last + 1] == curve.knots[i]) {
            ++last;
        }
        for (std::size_t multiplicity = last - i + 1; multiplicity < p; ++multiplicity) {
            insert_knot(curve, degree, last, curve.knots[i]);
            ++last;
        }
        i = last;
    }
    // Knots of more than the degree's multiplicity leave no whole pieces: no box of pieces.
    std::vector<std::vector<Homogeneous>> pieces;
    if (curve.points.size() < p + 1 || (curve.points.size() - 1) % p != 0) {
        return pieces;
    }
    for (std::size_t first = 0; first + p < curve.points.size(); first += p) {
        pieces.emplace_back(curve.points.begin() + static_cast<std::ptrdiff_t>(first),
                            curve.points.begin() + static_cast<std::ptrdiff_t>(first + p + 1));
    }
    return pieces;
}

bool weights_share_a_sign(const std::vector<Homogeneous>& piece) {
    bool positive = true;
    bool negative = true;
    for (const Homogeneous& point : piece) {
        positive = positive && point[3] > 0;
        negative = negative && point[3] < 0;
    }
    return positive || negative;
}

// Adds the hull of `piece` to the box, halving it until its weights share a sign: then every point of the piece is
// a blend of its Cartesian control points. False where that takes too many halvings or pieces.
bool add_piece(const std::vector<Homogeneous>& piece, int halvings, int& pieces, BoxAccumulator& box) {
    if (++pieces > most_pieces) {
        return false;
    }
    if (weights_share_a_sign(piece)) {
        for (const Homogeneous& point : piece) {
            box.add(Vec3{point[0], point[1], point[2]} / point[3]);
        }
        return true;
    }
    if (halvings == 0) {
        return false;
    }
    // de Casteljau at the middle: the first points of each row make the left half, the last the right.
    std::vector<Homogeneous> row = piece;
    std::vector<Homogeneous> left{row.front()};
    std::vector<Homogeneous> right{row.back()};
    while (row.size() > 1) {
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            row[i] = blend(row[i], row[i + 1], 0.5);
        }
        row.pop_back();
        left.push_back(row.front());
        right.insert(right.begin(), row.back());
    }
    return add_piece(left, halvings - 1, pieces, box) && add_piece(right, halvings - 1, pieces, box);
}

}  // namespace

std::optional<ItemBox> rational_curve_box(const NurbsView& curve) {
    if (curve.type != line_type::rational_nurbs && curve.type != line_type::rational_nurbs_7) {
        return std::nullopt;
    }
    const std::vector<std::vector<Homogeneous>> bezier = bezier_pieces(homogeneous_curve(curve), curve.degree);
    if (bezier.empty()) {
        return std::nullopt;
    }
    BoxAccumulator box;
    int pieces = 0;
    for (const std::vector<Homogeneous>& piece : bezier) {
        if (!add_piece(piece, most_halvings, pieces, box)) {
            return std::nullopt;
        }
    }
    const ItemBox result = box.box();
    if (!all_finite_vectors(result.centre, result.half_extents)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace qvx::geo::curves
