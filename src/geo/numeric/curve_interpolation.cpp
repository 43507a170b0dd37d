#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>

#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

constexpr double coincident = 1e-6f;
constexpr double equal_parameters = 1e-7f;
constexpr double vanishing_diagonal = 1e-8f;
constexpr double distinct_parameter_share = 0.01f;

std::size_t at(int value) {
    return static_cast<std::size_t>(value);
}

// One row of the tridiagonal system: a on V_r, b on V_(r+1), c on V_(r+2).
struct Row {
    double a = 0;
    double b = 0;
    double c = 0;
    Vec3 right;
};

// The points a cubic interpolation works on, after duplicates at the ends have been dropped.
struct CubicInput {
    std::vector<double> columns;  // rows x count, the columns that remain first
    std::vector<Vec3> points;
    std::vector<double> chords;  // 0 for a coincident pair
    std::vector<Vec3> chord_vectors;
    std::vector<int> marks;  // how many neighbours each point coincides with
    std::vector<double> parameters;
    double longest_chord = 0;
    bool coincident_points = false;
};

// The parameter steps of the chords, 0 outside them, and the first parameter.
struct ParameterSteps {
    std::vector<double> steps;
    double first = 0;

    double operator()(int k) const { return k < 0 || at(k) >= steps.size() ? 0.0 : steps[at(k)]; }
};

// The first `count` points with their chords; points closer than 1e-6 are marked as coinciding.
CubicInput read_input(const PointColumns& points, int count, std::span<const double> parameters) {
    const int rows = points.rows;
    CubicInput input;
    input.columns.assign(points.values.begin(), points.values.end());
    input.parameters.assign(parameters.begin(), parameters.end());
    input.marks.assign(at(count), 0);
    for (int i = 0; i < count; ++i) {
        input.points.push_back(load3(input.columns.data() + static_cast<std::ptrdiff_t>(i) * rows));
    }
    for (int i = 0; i + 1 < count; ++i) {
        const Vec3 chord = input.points[at(i + 1)] - input.points[at(i)];
        double size = length(chord);
        input.longest_chord = std::max(input.longest_chord, size);
        if (size < coincident) {
            size = 0;
            ++input.marks[at(i)];
            ++input.marks[at(i + 1)];
            input.coincident_points = true;
        }
        input.chords.push_back(size);
        input.chord_vectors.push_back(chord);
    }
    return input;
}

// All points coincide: copies of the first with uniform knots from 0 to 1.
CubicInterpolation coincident_copies(const PointColumns& points, int count) {
    CubicInterpolation result;
    result.control_point_count = count + 2;
    for (int i = 0; i < count + 2; ++i) {
        result.control_points.insert(result.control_points.end(), points.values.begin(),
                                     points.values.begin() + points.rows);
    }
    result.knots = {0, 0, 0};
    for (int k = 1; k <= count - 2; ++k) {
        result.knots.push_back(static_cast<double>(k) / (count - 1));
    }
    result.knots.insert(result.knots.end(), {1, 1, 1});
    return result;
}

int parameterisation(int flags) {
    using namespace interpolation_flag;
    if (flags & centripetal) {
        return centripetal;
    }
    if (flags & chord_length) {
        return chord_length;
    }
    if (flags & given_parameters) {
        return given_parameters;
    }
    return 0;
}

int end_condition(int flags) {
    using namespace interpolation_flag;
    if (flags & natural_ends) {
        return natural_ends;
    }
    if (flags & given_tangents) {
        return given_tangents;
    }
    return 0;
}

// Drops `count` points from the front of the input.
void drop_leading(CubicInput& input, int count, int rows) {
    if (count <= 0) {
        return;
    }
    input.columns.erase(input.columns.begin(), input.columns.begin() + count * rows);
    input.points.erase(input.points.begin(), input.points.begin() + count);
    input.chords.erase(input.chords.begin(), input.chords.begin() + count);
    input.chord_vectors.erase(input.chord_vectors.begin(), input.chord_vectors.begin() + count);
    input.marks.erase(input.marks.begin(), input.marks.begin() + count);
    const auto parameters_dropped = std::min<std::size_t>(at(count), input.parameters.size());
    input.parameters.erase(input.parameters.begin(), input.parameters.begin() + static_cast<long>(parameters_dropped));
}

void keep_first(CubicInput& input, int count) {
    input.points.resize(at(count));
    input.chords.resize(at(count - 1));
    input.chord_vectors.resize(at(count - 1));
    input.marks.resize(at(count));
}

// Drops the duplicates at both ends: the points before the one in front of the first point that coincides
// with no neighbour, and those after the one behind the last such point. False when there is no such point.
bool drop_end_duplicates(CubicInput& input, int rows) {
    const int count = static_cast<int>(input.points.size());
    if (input.marks.front() > 0) {
        int first_free = 1;
        while (first_free < count && input.marks[at(first_free)] > 0) {
            ++first_free;
        }
        if (first_free == count) {
            return false;
        }
        drop_leading(input, first_free - 1, rows);
    }
    const int kept = static_cast<int>(input.points.size());
    if (input.marks.back() > 0) {
        int last_free = kept - 2;
        while (last_free >= 0 && input.marks[at(last_free)] > 0) {
            --last_free;
        }
        if (last_free < 0) {
            return false;
        }
        keep_first(input, last_free + 2);
    }
    return true;
}

// The given parameters from the first that differs from its successor by 0.01 x the length tolerance on;
// empty when there is none, too few after it, or when they run back (the knots would fall).
std::optional<ParameterSteps> given_steps(const CubicInput& input) {
    const std::size_t chords = input.chords.size();
    const double least_step = distinct_parameter_share * QDB_GEOX_GET_DLTOL();
    const auto& T = input.parameters;
    for (std::size_t j = 0; j + 1 < T.size(); ++j) {
        if (std::abs(T[j + 1] - T[j]) >= least_step) {
            if (j + chords >= T.size()) {
                return std::nullopt;
            }
            ParameterSteps result{std::vector<double>(chords), T[j]};
            for (std::size_t k = 0; k < chords; ++k) {
                result.steps[k] = T[j + k + 1] - T[j + k];
            }
            if (std::ranges::any_of(result.steps, [](double step) { return step < 0; })) {
                return std::nullopt;
            }
            return result;
        }
    }
    return std::nullopt;
}

// The chord lengths, lengthened by the turning angles at both ends of each chord (each at most a right
// angle); the chord before the first is taken as the second one.
ParameterSteps angle_modified_steps(const CubicInput& input) {
    const int n = static_cast<int>(input.points.size());
    const auto& L = input.chords;
    std::vector<double> angles(at(n), 0.0);
    for (int i = 1; i <= n - 2; ++i) {
        const double product = L[at(i - 1)] * L[at(i)];
        double cosine = 1;
        if (std::abs(product) > coincident) {
            cosine = dot(input.chord_vectors[at(i - 1)], input.chord_vectors[at(i)]) / product;
        }
        angles[at(i)] = std::min(std::acos(std::clamp(cosine, -1.0, 1.0)), std::numbers::pi / 2);
    }
    angles[0] = angles[1];
    angles[at(n - 1)] = angles[at(n - 2)];
    // Before the first chord stands the second, or the only one of two points.
    auto chord = [&](int k) { return k < 0 ? L[at(std::min(1, n - 2))] : (k > n - 2 ? L[at(n - 2)] : L[at(k)]); };
    ParameterSteps result{std::vector<double>(at(n - 1)), 0.0};
    for (int k = 0; k <= n - 2; ++k) {
        const double before = chord(k - 1);
        const double after = chord(k + 1);
        const double here = chord(k);
        result.steps[at(k)] = here * (1 + 1.5 * angles[at(k)] * before / (2 * before + here) +
                                      1.5 * angles[at(k + 1)] * after / (2 * here + after));
    }
    return result;
}

std::optional<ParameterSteps> parameter_steps(int method, const CubicInput& input) {
    switch (method) {
        case interpolation_flag::centripetal: {
            ParameterSteps result{input.chords, 0.0};
            std::transform(result.steps.begin(), result.steps.end(), result.steps.begin(),
                           [](double chord) { return std::sqrt(chord); });
            return result;
        }
        case interpolation_flag::chord_length:
            return ParameterSteps{input.chords, 0.0};
        case interpolation_flag::given_parameters:
            return given_steps(input);
        default:
            return angle_modified_steps(input);
    }
}

// Second derivative 0 at the start of the piece that starts at point i, and at the end of the piece that
// ends at point i.
Row natural_start_of_piece(const ParameterSteps& D, const std::vector<Vec3>& Q, int i) {
    return Row{0, 2 * D(i) + D(i + 1), -D(i), (D(i) + D(i + 1)) * Q[at(i)]};
}
Row natural_end_of_piece(const ParameterSteps& D, const std::vector<Vec3>& Q, int i) {
    return Row{-D(i - 1), 2 * D(i - 1) + D(i - 2), 0, (D(i - 1) + D(i - 2)) * Q[at(i)]};
}

// The rows of the interior points that coincide with no neighbour; the others stay 0.
std::vector<Row> interior_rows(const CubicInput& input, const ParameterSteps& D) {
    const int n = static_cast<int>(input.points.size());
    std::vector<Row> system(at(n));
    for (int i = 1; i <= n - 2; ++i) {
        if (input.marks[at(i)] != 0) {
            continue;
        }
        const double before = D(i - 2) + D(i - 1) + D(i);
        const double after = D(i - 1) + D(i) + D(i + 1);
        system[at(i)] = {D(i) * D(i) / before,
                         (D(i - 2) + D(i - 1)) * D(i) / before + (D(i) + D(i + 1)) * D(i - 1) / after,
                         D(i - 1) * D(i - 1) / after, (D(i - 1) + D(i)) * input.points[at(i)]};
    }
    return system;
}

// Three coincident points make a corner with the control point on it, the pieces on both sides ending
// naturally there; elsewhere a point whose row vanishes keeps its control point on itself.
void add_corners(std::vector<Row>& system, const CubicInput& input, const ParameterSteps& D) {
    const int n = static_cast<int>(input.points.size());
    const auto& Q = input.points;
    auto marks = input.marks;
    for (int i = 1; i <= n - 2; ++i) {
        if (marks[at(i)] == 2) {
            system[at(i - 1)] = natural_end_of_piece(D, Q, i - 1);
            system[at(i)] = {0, 1, 0, Q[at(i)]};
            system[at(i + 1)] = natural_start_of_piece(D, Q, i + 1);
            marks[at(i - 1)] = marks[at(i)] = marks[at(i + 1)] = 0;
        } else if (system[at(i)].b < vanishing_diagonal) {
            system[at(i)].b = 1;
            system[at(i)].right = Q[at(i)];
        }
    }
}

// The angle-free end tangent condition: the row's right side for a unit tangent `direction` at `end` over
// the chord `chord` of length `chord_length`.
Vec3 tangent_end(const Vec3& end, const Vec3& direction, const Vec3& chord, double chord_length, double sign) {
    const double cosine = dot(chord, direction) / chord_length;
    const double distance = cosine < 0.5 ? 2 * chord_length / 3 : chord_length / (3 * cosine);
    return end + (sign * distance) * direction;
}

// The first and the last row for the end condition: natural, given tangents or Bessel's. False when the
// condition cannot be set up (a null end chord or tangent, or vanishing parameter steps at an end).
bool set_end_rows(std::vector<Row>& system, int ends, const CubicInput& input, const ParameterSteps& D,
                  const std::optional<EndTangents>& tangents) {
    const int n = static_cast<int>(input.points.size());
    const auto& Q = input.points;
    const auto& L = input.chords;
    if (ends == interpolation_flag::natural_ends) {
        system[0] = natural_start_of_piece(D, Q, 0);
        system[at(n - 1)] = natural_end_of_piece(D, Q, n - 1);
        return true;
    }
    if (ends == interpolation_flag::given_tangents) {
        if (!tangents || L[0] < coincident || L[at(n - 2)] < coincident) {
            return false;
        }
        // Only the tangents' directions count, whatever their lengths.
        const auto start_direction = direction_of(load3(tangents->data()));
        const auto end_direction = direction_of(load3(tangents->data() + 3));
        if (!start_direction || !end_direction) {
            return false;
        }
        system[0] = {0, 1, 0, tangent_end(Q[0], *start_direction, input.chord_vectors[0], L[0], 1)};
        system[at(n - 1)] = {
            0, 1, 0, tangent_end(Q[at(n - 1)], *end_direction, input.chord_vectors[at(n - 2)], L[at(n - 2)], -1)};
        return true;
    }
    if (std::abs(D(0) + D(1)) < coincident || std::abs(D(n - 2) + D(n - 3)) < coincident) {
        return false;
    }
    const double t = D(0) / (D(0) + D(1));
    system[0] = {0, 3 * D(1), 0, (2 - t) * D(1) * Q[0] + (D(0) + D(1)) * Q[1] - t * D(0) * Q[2]};
    const double s = D(n - 2) / (D(n - 2) + D(n - 3));
    system[at(n - 1)] = {
        0, 3 * D(n - 3), 0,
        (2 - s) * D(n - 3) * Q[at(n - 1)] + (D(n - 2) + D(n - 3)) * Q[at(n - 2)] - s * D(n - 2) * Q[at(n - 3)]};
    return true;
}

// The control points V_0 .. V_(n+1): the end points and the solution of the tridiagonal system, by the
// Thomas algorithm without pivoting. Empty when a pivot falls below 1e-6.
std::optional<std::vector<Vec3>> control_points_of(std::vector<Row> system, const std::vector<Vec3>& Q) {
    const int n = static_cast<int>(Q.size());
    for (int r = 1; r <= n - 1; ++r) {
        const Row& previous = system[at(r - 1)];
        if (std::abs(previous.b) < coincident) {
            return std::nullopt;
        }
        const double factor = system[at(r)].a / previous.b;
        system[at(r)].b -= factor * previous.c;
        system[at(r)].right -= factor * previous.right;
    }
    if (std::abs(system[at(n - 1)].b) < coincident) {
        return std::nullopt;
    }
    std::vector<Vec3> V(at(n + 2));
    V[0] = Q[0];
    V[at(n + 1)] = Q[at(n - 1)];
    V[at(n)] = system[at(n - 1)].right / system[at(n - 1)].b;
    for (int r = n - 2; r >= 0; --r) {
        V[at(r + 1)] = (system[at(r)].right - system[at(r)].c * V[at(r + 2)]) / system[at(r)].b;
    }
    return V;
}

// The control points as columns of the input's rows (past z each column keeps what it held after the
// dropped points moved up), and the knots from the parameter steps.
CubicInterpolation assemble(const CubicInput& input, const PointColumns& points, const std::vector<Vec3>& V,
                            const ParameterSteps& D) {
    const int rows = points.rows;
    const int n = static_cast<int>(input.points.size());
    CubicInterpolation result;
    result.control_point_count = n + 2;
    const auto columns_left = input.columns.size() / at(rows);
    for (int j = 0; j < n + 2; ++j) {
        const double* source =
            at(j) < columns_left ? input.columns.data() + at(j) * at(rows) : points.values.data() + at(j) * at(rows);
        result.control_points.insert(result.control_points.end(), source, source + rows);
        if (j > 0) {
            store3(V[at(j)], result.control_points.data() + at(j) * at(rows));
        }
    }
    double parameter = D.first;
    result.knots = {parameter, parameter, parameter};
    for (int k = 0; k <= n - 2; ++k) {
        parameter += D(k);
        if (k < n - 2) {
            result.knots.push_back(parameter);
        }
    }
    result.knots.insert(result.knots.end(), {parameter, parameter, parameter});
    return result;
}

// Whether the coordinates (the first three rows) of the first `count` columns are finite numbers.
bool finite_points(const PointColumns& points, int count) {
    for (int i = 0; i < count; ++i) {
        if (!is_finite(load3(points.values.data() + static_cast<std::ptrdiff_t>(i) * points.rows))) {
            return false;
        }
    }
    return true;
}

// Whether every number the interpolation of `count` points reads is finite: the coordinates, the given
// parameters and the end tangents where `flags` asks for them.
bool finite_input(int flags, const PointColumns& points, int count, std::span<const double> parameters,
                  const std::optional<EndTangents>& tangents) {
    // Two and three points take their given parameter range whatever the parameterisation.
    const bool parameters_read = (flags & interpolation_flag::given_parameters) != 0 &&
                                 (count < 4 || parameterisation(flags) == interpolation_flag::given_parameters);
    const bool tangents_read = count >= 4 && tangents && end_condition(flags) == interpolation_flag::given_tangents;
    return finite_points(points, count) &&
           (!parameters_read || all_finite(parameters.first(std::min(parameters.size(), at(count))))) &&
           (!tangents_read || all_finite(*tangents));
}

// Whether every number of the parameter steps and of the system's rows is finite.
bool finite_system(const ParameterSteps& steps, const std::vector<Row>& system) {
    return all_finite(steps.steps) && std::isfinite(steps.first) && std::ranges::all_of(system, [](const Row& row) {
               return std::isfinite(row.a) && std::isfinite(row.b) && std::isfinite(row.c) && is_finite(row.right);
           });
}

// A cubic interpolation, or why there is none.
struct CubicAttempt {
    std::optional<CubicInterpolation> curve;
    bool overflow = false;  // a number on the way overflowed, rather than the system having no solution

    static CubicAttempt overflowed() { return {std::nullopt, true}; }
};

// The cubic of `QDB_GEO_INTERCUBIC` from finite input of at least two points and three rows.
CubicAttempt attempt_cubic(int flags, const PointColumns& points, int count, std::span<const double> parameters,
                           const std::optional<EndTangents>& tangents) {
    CubicInput input = read_input(points, count, parameters);
    if (input.longest_chord < coincident) {
        return {coincident_copies(points, count)};
    }
    int method = parameterisation(flags);
    int ends = end_condition(flags);
    if (input.coincident_points) {
        if (method == 0) {
            method = interpolation_flag::chord_length;
        }
        ends = interpolation_flag::natural_ends;
        if (!drop_end_duplicates(input, points.rows)) {
            return {};
        }
    }
    // Bessel's end takes three points; of two it would be their chord, as the natural end is.
    if (input.points.size() < 3 && ends != interpolation_flag::given_tangents) {
        ends = interpolation_flag::natural_ends;
    }
    const auto steps = parameter_steps(method, input);
    if (!steps) {
        return {};
    }
    std::vector<Row> system = interior_rows(input, *steps);
    if (input.coincident_points) {
        add_corners(system, input, *steps);
    }
    if (!set_end_rows(system, ends, input, *steps, tangents)) {
        return {};
    }
    // Points of extreme size can overflow on the way.
    if (!finite_system(*steps, system)) {
        return CubicAttempt::overflowed();
    }
    const auto control_points = control_points_of(std::move(system), input.points);
    if (!control_points) {
        return {};
    }
    if (!std::ranges::all_of(*control_points, is_finite<double>)) {
        return CubicAttempt::overflowed();
    }
    CubicInterpolation result = assemble(input, points, *control_points, *steps);
    if (!all_finite(result.knots)) {
        return CubicAttempt::overflowed();
    }
    return {std::move(result)};
}

}  // namespace

std::optional<CubicInterpolation> QDB_GEO_INTERCUBIC(int flags, const PointColumns& points, int count,
                                                     std::span<const double> parameters,
                                                     const std::optional<EndTangents>& tangents) {
    // Fewer rows than x, y and z would read the points over one another, or before the list; fewer than two
    // points make no curve.
    if (points.rows < 3 || count < 2 || !finite_input(flags, points, count, parameters, tangents)) {
        return std::nullopt;
    }
    return attempt_cubic(flags, points, count, parameters, tangents).curve;
}

namespace {

void set_knots(std::span<double> knots, std::initializer_list<double> values) {
    std::copy(values.begin(), values.end(), knots.begin());
}

// The header of the two- and three-point cases, which they give before any check, so also on a failure.
void preset_header(CurveHeader& header, int count) {
    if (count == 2) {
        header = {header.FLAGS, 2, 2, 1};
    } else if (count == 3) {
        header = {header.FLAGS, 3, 4, 2};
    }
}

int interpolate_segment(CurveHeader& header, PointColumns points, std::span<double> knots) {
    if (points.columns() < 2 || knots.size() < 2) {
        return interpolation_status::not_possible;
    }
    double* first = points.column(0);
    double* second = points.column(1);
    const double chord = length(load3(second) - load3(first));
    if (chord < coincident) {
        std::copy_n(first, 3, second);
        knots[0] = 0;
        knots[1] = 1;
    } else if (header.FLAGS & interpolation_flag::given_parameters) {
        if (std::abs(knots[1] - knots[0]) < equal_parameters) {
            knots[1] = knots[0] + chord;
        } else if (knots[1] < knots[0]) {
            return interpolation_status::not_possible;  // the knots would fall
        }
    } else {
        knots[0] = 0;
        knots[1] = chord;
    }
    return interpolation_status::ok;
}

int interpolate_quadratic(CurveHeader& header, PointColumns points, std::span<double> knots) {
    if (knots.size() < 4) {
        return interpolation_status::not_possible;
    }
    const Vec3 q0 = load3(points.column(0));
    const Vec3 q1 = load3(points.column(1));
    const Vec3 q2 = load3(points.column(2));
    const double f = std::sqrt(length(q1 - q0));
    const double g = std::sqrt(length(q2 - q1));
    if (f < coincident && g < coincident) {
        std::copy_n(points.column(0), 3, points.column(1));
        std::copy_n(points.column(0), 3, points.column(2));
        set_knots(knots, {0.0, 0.0, 1.0, 1.0});
        return interpolation_status::ok;
    }
    if (f < equal_parameters || g < equal_parameters) {
        return interpolation_status::not_possible;
    }
    const double u = f / (f + g);
    store3((q1 - (1 - u) * (1 - u) * q0 - u * u * q2) / (2 * u * (1 - u)), points.column(1));
    if (header.FLAGS & interpolation_flag::given_parameters) {
        if (knots[2] < knots[0] - equal_parameters) {
            return interpolation_status::not_possible;  // the knots would fall
        }
        knots[3] = knots[2];
        knots[1] = knots[0];
        if (std::abs(knots[2] - knots[0]) < equal_parameters) {
            knots[2] = knots[3] = knots[0] + f + g;
        }
    } else {
        set_knots(knots, {0.0, 0.0, f + g, f + g});
    }
    return interpolation_status::ok;
}

int interpolate(CurveHeader& header, PointColumns points, std::span<double> knots, int count,
                const std::optional<EndTangents>& tangents) {
    if (count == 2) {
        return interpolate_segment(header, points, knots);
    }
    if (count == 3) {
        return interpolate_quadratic(header, points, knots);
    }
    if (count <= 1) {
        return interpolation_status::not_possible;
    }
    if (points.columns() < count + 2 || static_cast<int>(knots.size()) < count + 4) {
        return interpolation_status::not_possible;
    }
    const auto attempt = attempt_cubic(header.FLAGS, points, count, knots, tangents);
    if (!attempt.curve) {
        return attempt.overflow ? interpolation_status::not_possible : interpolation_status::not_solvable;
    }
    const auto& cubic = attempt.curve;
    std::copy(cubic->control_points.begin(), cubic->control_points.end(), points.values.begin());
    std::copy(cubic->knots.begin(), cubic->knots.end(), knots.begin());
    header.N = cubic->control_point_count;
    header.NK = cubic->control_point_count + 2;
    header.DEG = 3;
    return interpolation_status::ok;
}

// Whether the control points (their coordinates) and the knots that `header` counts are finite numbers.
bool finite_result(const CurveHeader& header, PointColumns points, std::span<const double> knots) {
    return finite_points(points, std::min(header.N, points.columns())) &&
           all_finite(knots.first(std::min(knots.size(), at(header.NK))));
}

}  // namespace

int QDB_GEOX_GAXINTER(CurveHeader& header, PointColumns points, std::span<double> knots,
                      const std::optional<EndTangents>& tangents) {
    if (points.rows < 3) {
        return interpolation_status::not_possible;
    }
    const int count = std::min(header.N, points.columns());
    const CurveHeader given = header;
    preset_header(header, count);
    if (!finite_input(header.FLAGS, points, std::max(count, 0), knots, tangents)) {
        return interpolation_status::not_possible;
    }
    // Worked on copies, so that a result that overflows is never written.
    std::vector<double> work_points(points.values.begin(), points.values.end());
    std::vector<double> work_knots(knots.begin(), knots.end());
    const PointColumns work{work_points, points.rows};
    const int status = interpolate(header, work, work_knots, count, tangents);
    if (status != interpolation_status::ok) {
        return status;
    }
    if (!finite_result(header, work, work_knots)) {
        if (count >= 4) {
            header = given;
        }
        return interpolation_status::not_possible;
    }
    std::copy(work_points.begin(), work_points.end(), points.values.begin());
    std::copy(work_knots.begin(), work_knots.end(), knots.begin());
    return interpolation_status::ok;
}

}  // namespace qvx::geo
