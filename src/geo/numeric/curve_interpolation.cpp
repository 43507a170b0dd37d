#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>

#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {
namespace {

constexpr double coincident = 1e-6f;
constexpr double equal_parameters = 1e-7f;
constexpr double vanishing_diagonal = 1e-8f;
constexpr double distinct_parameter_share = 0.01f;

std::size_t at(int value) {
    return static_cast<std::size_t>(value);
}

Vec3 point_of(const double* column) {
    return load3(column);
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
    bool coincident_points = false;
};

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

// The parameter steps of the chords, and the first parameter; empty when given parameters never differ.
std::optional<std::pair<std::vector<double>, double>> parameter_steps(int method, const CubicInput& input) {
    const int n = static_cast<int>(input.points.size());
    std::vector<double> steps(at(n - 1));
    const auto& L = input.chords;
    if (method == interpolation_flag::centripetal) {
        std::transform(L.begin(), L.end(), steps.begin(), [](double chord) { return std::sqrt(chord); });
        return std::pair{steps, 0.0};
    }
    if (method == interpolation_flag::chord_length) {
        return std::pair{L, 0.0};
    }
    if (method == interpolation_flag::given_parameters) {
        const double least_step = distinct_parameter_share * QDB_GEOX_GET_DLTOL();
        const auto& T = input.parameters;
        for (std::size_t j = 0; j + 1 < T.size(); ++j) {
            if (std::abs(T[j + 1] - T[j]) >= least_step) {
                if (j + at(n - 1) >= T.size()) {
                    return std::nullopt;
                }
                for (int k = 0; k < n - 1; ++k) {
                    steps[at(k)] = T[j + at(k) + 1] - T[j + at(k)];
                }
                return std::pair{steps, T[j]};
            }
        }
        return std::nullopt;
    }
    // The chord length, lengthened by the turning angles at both ends of each chord.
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
    auto chord = [&](int k) { return k < 0 ? L[1] : (k > n - 2 ? L[at(n - 2)] : L[at(k)]); };
    for (int k = 0; k <= n - 2; ++k) {
        const double before = chord(k - 1);
        const double after = chord(k + 1);
        const double here = chord(k);
        steps[at(k)] = here * (1 + 1.5 * angles[at(k)] * before / (2 * before + here) +
                               1.5 * angles[at(k + 1)] * after / (2 * here + after));
    }
    return std::pair{steps, 0.0};
}

// The angle-free end tangent condition: the row's right side for a unit tangent `direction` at `end` over
// the chord `chord` of length `chord_length`.
Vec3 tangent_end(const Vec3& end, const Vec3& direction, const Vec3& chord, double chord_length, double sign) {
    const double cosine = dot(chord, direction) / chord_length;
    const double distance = cosine < 0.5 ? 2 * chord_length / 3 : chord_length / (3 * cosine);
    return end + (sign * distance) * direction;
}

std::optional<Vec3> unit(const double* values) {
    const Vec3 vector = load3(values);
    const double size = length(vector);
    if (!(size > 0)) {
        return std::nullopt;
    }
    return vector / size;
}

}  // namespace

std::optional<CubicInterpolation> QDB_GEO_INTERCUBIC(int flags, const PointColumns& points, int count,
                                                     std::span<const double> parameters,
                                                     const std::optional<EndTangents>& tangents) {
    const int rows = points.rows;
    const int N = count;
    CubicInput input;
    input.columns.assign(points.values.begin(), points.values.end());
    input.parameters.assign(parameters.begin(), parameters.end());
    input.marks.assign(at(N), 0);
    for (int i = 0; i < N; ++i) {
        input.points.push_back(point_of(input.columns.data() + static_cast<std::ptrdiff_t>(i) * rows));
    }
    double longest = 0;
    for (int i = 0; i + 1 < N; ++i) {
        const Vec3 chord = input.points[at(i + 1)] - input.points[at(i)];
        double size = length(chord);
        longest = std::max(longest, size);
        if (size < coincident) {
            size = 0;
            ++input.marks[at(i)];
            ++input.marks[at(i + 1)];
            input.coincident_points = true;
        }
        input.chords.push_back(size);
        input.chord_vectors.push_back(chord);
    }

    if (longest < coincident) {
        // All points coincide: copies of the first with uniform knots.
        CubicInterpolation result;
        result.control_point_count = N + 2;
        for (int i = 0; i < N + 2; ++i) {
            result.control_points.insert(result.control_points.end(), points.values.begin(),
                                         points.values.begin() + rows);
        }
        result.knots = {0, 0, 0};
        for (int k = 1; k <= N - 2; ++k) {
            result.knots.push_back(static_cast<double>(k) / (N - 1));
        }
        result.knots.insert(result.knots.end(), {1, 1, 1});
        return result;
    }

    int method = parameterisation(flags);
    int ends = (flags & interpolation_flag::natural_ends)     ? interpolation_flag::natural_ends
               : (flags & interpolation_flag::given_tangents) ? interpolation_flag::given_tangents
                                                              : 0;
    if (input.coincident_points) {
        if (method == 0) {
            method = interpolation_flag::chord_length;
        }
        ends = interpolation_flag::natural_ends;
        if (input.marks.front() > 0) {
            int first_free = 1;
            while (first_free < N && input.marks[at(first_free)] > 0) {
                ++first_free;
            }
            if (first_free == N) {
                return std::nullopt;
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
                return std::nullopt;
            }
            keep_first(input, last_free + 2);
        }
    }
    const int n = static_cast<int>(input.points.size());
    const auto steps = parameter_steps(method, input);
    if (!steps) {
        return std::nullopt;
    }
    const std::vector<double>& Ds = steps->first;
    const double first_parameter = steps->second;
    auto D = [&](int k) { return k < 0 || k > n - 2 ? 0.0 : Ds[at(k)]; };
    const auto& Q = input.points;
    const auto& L = input.chords;

    std::vector<Row> system(at(n));
    for (int i = 1; i <= n - 2; ++i) {
        if (input.marks[at(i)] != 0) {
            continue;
        }
        const double before = D(i - 2) + D(i - 1) + D(i);
        const double after = D(i - 1) + D(i) + D(i + 1);
        system[at(i)] = {D(i) * D(i) / before,
                         (D(i - 2) + D(i - 1)) * D(i) / before + (D(i) + D(i + 1)) * D(i - 1) / after,
                         D(i - 1) * D(i - 1) / after, (D(i - 1) + D(i)) * Q[at(i)]};
    }
    auto natural_end_of_piece = [&](int i) {
        return Row{-D(i - 1), 2 * D(i - 1) + D(i - 2), 0, (D(i - 1) + D(i - 2)) * Q[at(i)]};
    };
    auto natural_start_of_piece = [&](int i) {
        return Row{0, 2 * D(i) + D(i + 1), -D(i), (D(i) + D(i + 1)) * Q[at(i)]};
    };
    if (input.coincident_points) {
        auto marks = input.marks;
        for (int i = 1; i <= n - 2; ++i) {
            if (marks[at(i)] == 2) {
                // Three coincident points make a corner with the control point on it.
                system[at(i - 1)] = natural_end_of_piece(i - 1);
                system[at(i)] = {0, 1, 0, Q[at(i)]};
                system[at(i + 1)] = natural_start_of_piece(i + 1);
                marks[at(i - 1)] = marks[at(i)] = marks[at(i + 1)] = 0;
            } else if (system[at(i)].b < vanishing_diagonal) {
                system[at(i)].b = 1;
                system[at(i)].right = Q[at(i)];
            }
        }
    }

    if (ends == interpolation_flag::natural_ends) {
        system[0] = natural_start_of_piece(0);
        system[at(n - 1)] = natural_end_of_piece(n - 1);
    } else if (ends == interpolation_flag::given_tangents) {
        if (!tangents || L[0] < coincident || L[at(n - 2)] < coincident) {
            return std::nullopt;
        }
        const auto start_direction = unit(tangents->data());
        const auto end_direction = unit(tangents->data() + 3);
        if (!start_direction || !end_direction) {
            return std::nullopt;
        }
        system[0] = {0, 1, 0, tangent_end(Q[0], *start_direction, input.chord_vectors[0], L[0], 1)};
        system[at(n - 1)] = {
            0, 1, 0, tangent_end(Q[at(n - 1)], *end_direction, input.chord_vectors[at(n - 2)], L[at(n - 2)], -1)};
    } else {
        if (std::abs(D(0) + D(1)) < coincident || std::abs(D(n - 2) + D(n - 3)) < coincident) {
            return std::nullopt;
        }
        const double t = D(0) / (D(0) + D(1));
        system[0] = {0, 3 * D(1), 0, (2 - t) * D(1) * Q[0] + (D(0) + D(1)) * Q[1] - t * D(0) * Q[2]};
        const double s = D(n - 2) / (D(n - 2) + D(n - 3));
        system[at(n - 1)] = {
            0, 3 * D(n - 3), 0,
            (2 - s) * D(n - 3) * Q[at(n - 1)] + (D(n - 2) + D(n - 3)) * Q[at(n - 2)] - s * D(n - 2) * Q[at(n - 3)]};
    }

    // Thomas algorithm, without pivoting.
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

    CubicInterpolation result;
    result.control_point_count = n + 2;
    // Rows past z keep what their columns held, after the dropped points moved up.
    const auto columns_left = input.columns.size() / at(rows);
    for (int j = 0; j < n + 2; ++j) {
        const double* source =
            at(j) < columns_left ? input.columns.data() + at(j) * at(rows) : points.values.data() + at(j) * at(rows);
        result.control_points.insert(result.control_points.end(), source, source + rows);
        if (j > 0) {
            store3(V[at(j)], result.control_points.data() + at(j) * at(rows));
        }
    }
    double parameter = first_parameter;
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

namespace {

void set_knots(std::span<double> knots, std::initializer_list<double> values) {
    std::copy(values.begin(), values.end(), knots.begin());
}

int interpolate_segment(CurveHeader& header, PointColumns points, std::span<double> knots) {
    header = {header.FLAGS, 2, 2, 1};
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
        }
    } else {
        knots[0] = 0;
        knots[1] = chord;
    }
    return interpolation_status::ok;
}

int interpolate_quadratic(CurveHeader& header, PointColumns points, std::span<double> knots) {
    header = {header.FLAGS, 3, 4, 2};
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

}  // namespace

int QDB_GEOX_GAXINTER(CurveHeader& header, PointColumns points, std::span<double> knots,
                      const std::optional<EndTangents>& tangents) {
    if (points.rows < 3) {
        return interpolation_status::not_possible;
    }
    const int count = std::min(header.N, points.columns());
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
    const auto cubic = QDB_GEO_INTERCUBIC(header.FLAGS, points, count, knots, tangents);
    if (!cubic) {
        return interpolation_status::not_solvable;
    }
    std::copy(cubic->control_points.begin(), cubic->control_points.end(), points.values.begin());
    std::copy(cubic->knots.begin(), cubic->knots.end(), knots.begin());
    header.N = cubic->control_point_count;
    header.NK = cubic->control_point_count + 2;
    header.DEG = 3;
    return interpolation_status::ok;
}

}  // namespace qvx::geo
