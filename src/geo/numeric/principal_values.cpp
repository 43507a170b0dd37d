#include "qvx/geo/numeric/principal_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "qvx/geo/numeric/trace.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

// A tensor is hydrostatic when its deviator's J2 is at most this fraction of its mean's magnitude, times its
// largest component's magnitude where that is below 1: J2 grows with the square of the size and the mean
// with the size itself, so without that every tensor smaller than about 1e-10 would count as hydrostatic.
constexpr double hydrostatic_factor = 1.0e-10f;
constexpr double two_thirds_pi = 2.094395102393179;
// Component magnitudes above this do not take part in the choice of a completing axis.
constexpr double component_cap = 9999.0;
constexpr float shortest_rotation_vector = 1e-6f;

// Trace record markers.
namespace marker {
constexpr int entry = 1;
constexpr int cubic = 50;
constexpr int direction = 72;
constexpr int repeated_root = 90;
constexpr int directions_done = 100;
constexpr int end = 999;
}  // namespace marker

constexpr int trace_integer_width = 5;
constexpr int trace_real_width = 10;
constexpr int trace_real_decimals = 3;
constexpr int trace_values_indent = 17;

void trace_record(int mark, int second, std::initializer_list<double> values) {
    std::string record =
        " CTRIP " + q::int_to_text(mark, trace_integer_width) + q::int_to_text(second, trace_integer_width);
    for (const double value : values) {
        record += exponent_field(value, trace_real_width, trace_real_decimals);
    }
    write_trace_record(record);
}

template <class Real>
void trace_directions(const Matrix3<Real>& directions) {
    for (int column = 0; column < 3; ++column) {
        std::string record(trace_values_indent, ' ');
        for (int row = 0; row < 3; ++row) {
            record += exponent_field(directions(row, column), trace_real_width, trace_real_decimals);
        }
        write_trace_record(record);
    }
}

// T - value I as a full matrix; the diagonal differences are formed in the tensor's precision.
template <class Real>
Matrix3<Real> shifted(const SymmetricTensor<Real>& t, Real value) {
    Matrix3<Real> m;
    m(0, 0) = t[0] - value;
    m(1, 1) = t[1] - value;
    m(2, 2) = t[2] - value;
    m(0, 1) = m(1, 0) = t[3];
    m(0, 2) = m(2, 0) = t[4];
    m(1, 2) = m(2, 1) = t[5];
    return m;
}

template <class Real>
Vector3<double> row_of(const Matrix3<Real>& m, int row) {
    return {double(m(row, 0)), double(m(row, 1)), double(m(row, 2))};
}

// The direction from the largest diagonal cofactor of m, or nothing when all are below the tolerance.
// Cofactors grow with the square of the tensor's size: below a size of 1 their tolerance is the entries'
// tolerance times the size, so that the directions of small tensors are found as those of large ones.
template <class Real>
std::optional<Vector3<double>> cofactor_direction(const Matrix3<Real>& m, double tolerance) {
    const double c1 = double(m(1, 1)) * m(2, 2) - double(m(1, 2)) * m(1, 2);
    const double c2 = double(m(2, 2)) * m(0, 0) - double(m(0, 2)) * m(0, 2);
    const double c3 = double(m(0, 0)) * m(1, 1) - double(m(0, 1)) * m(0, 1);
    int largest = std::fabs(c1) > std::fabs(c2) ? 0 : 1;
    if (std::max(std::fabs(c1), std::fabs(c2)) <= std::fabs(c3)) {
        largest = 2;
    }
    if (std::max({std::fabs(c1), std::fabs(c2), std::fabs(c3)}) < tolerance) {
        return std::nullopt;
    }
    const Vector3<double> direction = cross(row_of(m, (largest + 1) % 3), row_of(m, (largest + 2) % 3));
    return direction / length(direction);
}

// The unit axis of the first row of m whose elements are all at most the tolerance in magnitude.
template <class Real>
std::optional<Vector3<double>> vanishing_row_axis(const Matrix3<Real>& m, double tolerance) {
    for (int row = 0; row < 3; ++row) {
        if (std::fabs(m(row, 0)) <= tolerance && std::fabs(m(row, 1)) <= tolerance &&
            std::fabs(m(row, 2)) <= tolerance) {
            Vector3<double> axis;
            axis[row] = 1;
            return axis;
        }
    }
    return std::nullopt;
}

// The values and, when they are distinct enough, what the directions need.
template <class Real>
struct Cubic {
    Vector3<Real> values;
    double radius = 0;  // r = sqrt(J2 / 3)
    bool hydrostatic = false;
    // The power of two near the tensor's size by which it was divided, and the values and radius in that
    // unit: finite even where a value or the radius itself lies beyond the largest number.
    double unit = 1;
    Vector3<double> unit_values;
    double unit_radius = 0;
};

template <class Real>
double largest_magnitude(const SymmetricTensor<Real>& t) {
    double size = 0;
    for (const Real component : t) {
        size = std::max(size, std::fabs(double(component)));
    }
    return size;
}

// The power of two at or below a finite positive size, by which a tensor can be divided exactly; 1 otherwise.
double scale_unit(double size) {
    return std::isfinite(size) && size > 0 ? std::ldexp(1.0, std::ilogb(size)) : 1.0;
}

// The mean of the diagonal in double precision, summed in the given unit so that the sum cannot overflow;
// dividing by a power of two is exact, so in range this is the plain sum and division. A mean rounded to single
// precision would leave the deviator a trace that the closed form takes no account of, and two values far below
// the largest, as those of a long narrow polygon's scatter, would come out as one.
template <class Real>
double diagonal_mean(const SymmetricTensor<Real>& t, double unit) {
    return (double(t[0]) / unit + double(t[1]) / unit + double(t[2]) / unit) / 3 * unit;
}

template <class Real>
Cubic<Real> solve_cubic(const SymmetricTensor<Real>& t, bool with_directions) {
    const double size = largest_magnitude(t);
    // The invariants are those of the tensor divided by a power of two near its size, so that they neither
    // overflow nor underflow; for a tensor of ordinary size they are the same numbers.
    const double unit = scale_unit(size);
    const double mean = diagonal_mean(t, unit);
    const double unit_mean = mean / unit;
    const double d1 = t[0] / unit - unit_mean;
    const double d2 = t[1] / unit - unit_mean;
    const double d3 = t[2] / unit - unit_mean;
    const double t12 = t[3] / unit;
    const double t13 = t[4] / unit;
    const double t23 = t[5] / unit;
    const double j2 = 0.5 * (d1 * d1 + d2 * d2 + d3 * d3) + t12 * t12 + t13 * t13 + t23 * t23;
    if (std::fabs(unit_mean) * hydrostatic_factor * (std::min(1.0, size) / unit) >= j2) {
        const Real value = static_cast<Real>(mean);
        return {{value, value, value}, 0, true, unit, Vector3<double>{unit_mean, unit_mean, unit_mean}, 0};
    }
    const double j3 =
        d1 * d2 * d3 - d2 * (t13 * t13) + t12 * t23 * t13 - d1 * (t23 * t23) + t13 * t12 * t23 - t12 * t12 * d3;
    const double unit_radius = std::sqrt(j2 / 3);
    const double radius = unit_radius * unit;
    const double x = 0.5 * j3 / (unit_radius * unit_radius * unit_radius);
    const double theta = std::atan2(std::sqrt(std::max(0.0, 1 - x * x)), x) / 3;
    std::array<double, 3> unit_roots = {2 * unit_radius * std::cos(theta) + unit_mean,
                                        2 * unit_radius * std::cos(theta + two_thirds_pi) + unit_mean,
                                        2 * unit_radius * std::cos(theta - two_thirds_pi) + unit_mean};
    if (trace_on()) {
        trace_record(marker::cubic, with_directions, {mean, radius, j3 * unit * unit * unit, theta});
    }
    std::sort(unit_roots.begin(), unit_roots.end(), std::greater<>());
    const auto value = [unit](double unit_root) { return static_cast<Real>(unit_root * unit); };
    return {{value(unit_roots[0]), value(unit_roots[1]), value(unit_roots[2])},
            radius,
            false,
            unit,
            {unit_roots[0], unit_roots[1], unit_roots[2]},
            unit_radius};
}

template <class Real>
void trace_entry(const SymmetricTensor<Real>& t, bool with_directions) {
    if (trace_on()) {
        trace_record(marker::entry, with_directions, {double(t[0]), t[1], t[2], t[3], t[4], t[5]});
    }
}

template <class Real>
PrincipalValues<Real> trace_end(PrincipalValues<Real> result, bool with_directions) {
    if (trace_on()) {
        trace_record(marker::end, with_directions, {double(result.values.x), result.values.y, result.values.z});
        if (result.directions) {
            trace_directions(*result.directions);
        }
    }
    return result;
}

// A unit axis along the smallest component of x in magnitude (the first on ties; the first component is
// compared capped).
Vector3<double> completing_axis(const Vector3<double>& x) {
    const double magnitudes[3] = {std::min(std::fabs(x.x), component_cap), std::fabs(x.y), std::fabs(x.z)};
    int smallest = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (magnitudes[axis] < magnitudes[smallest]) {
            smallest = axis;
        }
    }
    Vector3<double> unit;
    unit[smallest] = 1;
    return unit;
}

// Where the middle value lies close to the first or the last, that one's direction comes from cofactors
// that are mostly rounding and may lean towards the other direction by as much as 1e-4. Any unit vector
// square to the better separated direction belongs to the (nearly) repeated value, so the closer one is made
// square to it. When too little of the closer one is left to be made square, answers the better separated
// column (from 1), from which the other two are then completed; 0 when the closer one was made square.
template <class Real>
int orthogonalise_closer_direction(const Vector3<Real>& values, Matrix3<Real>& directions) {
    const int kept = values[0] - values[1] >= values[1] - values[2] ? 0 : 2;
    const int closer = 2 - kept;
    const Vector3<Real> along = directions.column(kept);
    const Vector3<Real> square = directions.column(closer) - along * dot(directions.column(closer), along);
    const Real size = length(square);
    constexpr double least_remaining = 0.5;
    if (size < least_remaining) {
        return kept + 1;
    }
    directions.column(closer) = square / size;
    return 0;
}

}  // namespace

namespace {

// The directions of a tensor whose cubic is solved, by the rule of its precision.
Mat3f unscaled_directions(const SymmetricTensor<float>& tensor, const Cubic<float>& cubic, bool traced) {
    const double tolerance = 1.0e-8f * cubic.radius;
    const double cofactor_tolerance = tolerance * std::min(1.0, cubic.radius);
    Mat3f directions;
    for (const int k : {0, 2}) {
        const Mat3f m = shifted(tensor, cubic.values[k]);
        if (const auto direction = cofactor_direction(m, cofactor_tolerance)) {
            directions.column(k) = convert<float>(*direction);
            continue;
        }
        if (traced && trace_on()) {
            trace_record(marker::repeated_root, k + 1, {cubic.values.x, cubic.values.y, cubic.values.z});
        }
        if (const auto axis = vanishing_row_axis(m, tolerance)) {
            directions.column(k) = convert<float>(*axis);
            continue;
        }
        double pivot = m(1, 1);
        if (std::fabs(pivot) < tolerance) {
            pivot = tolerance;
        }
        const double slope = static_cast<float>(-tensor[3] / pivot);
        const double scale = 1 / std::sqrt(slope * slope + 1);
        directions.column(k) = convert<float>(Vector3<double>{scale, slope * scale, 0});
    }
    // Single precision has no completion: a direction that cannot be made square is kept as found.
    orthogonalise_closer_direction(cubic.values, directions);
    directions.column(1) = cross(directions.column(2), directions.column(0));
    return directions;
}

Mat3 unscaled_directions(const SymmetricTensor<double>& tensor, const Cubic<double>& cubic, bool traced);

// The products that give the directions grow with the fourth power of the tensor's size and overflow or
// underflow far from 1, as do the differences T - value I near the largest number, where the directions came
// out NaN or zero: there they are those of the tensor divided by a power of two near its size, which has the
// same directions.
constexpr double direction_size_limit = 0x1p64;

template <class Real>
Matrix3<Real> directions_of(const SymmetricTensor<Real>& tensor, const Cubic<Real>& cubic, bool traced) {
    const double size = largest_magnitude(tensor);
    const bool ordinary = size <= direction_size_limit && size >= 1 / direction_size_limit;
    if (ordinary || cubic.unit == 1) {
        return unscaled_directions(tensor, cubic, traced);
    }
    const Real unit = static_cast<Real>(cubic.unit);
    SymmetricTensor<Real> scaled;
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        scaled[i] = tensor[i] / unit;
    }
    Cubic<Real> scaled_cubic = cubic;
    scaled_cubic.values = convert<Real>(cubic.unit_values);
    scaled_cubic.radius = cubic.unit_radius;
    return unscaled_directions(scaled, scaled_cubic, traced);
}

// The closed form finds two values far below the largest, as those of the scatter of a long narrow polygon or
// bar, only to about the square root of the rounding times the largest, and where they lie closer than that their
// directions not at all. Its directions are therefore refined by plane rotations in double precision (Jacobi's
// method) until the tensor has no coupling between them, and the values are those along them. A coupling this
// small against the tensor's size is rounding: there the closed form's directions stand bit for bit.
constexpr double rounding_coupling = 0x1p-47;
// Rotations converge quadratically from directions this near; more sweeps over the three pairs than this would
// only turn within rounding.
constexpr int most_sweeps = 8;

/// The tensor divided by `unit` as a full matrix.
Mat3 full_matrix(const SymmetricTensor<double>& t, double unit) {
    Mat3 m;
    m(0, 0) = t[0] / unit;
    m(1, 1) = t[1] / unit;
    m(2, 2) = t[2] / unit;
    m(0, 1) = m(1, 0) = t[3] / unit;
    m(0, 2) = m(2, 0) = t[4] / unit;
    m(1, 2) = m(2, 1) = t[5] / unit;
    return m;
}

/// m in the axes of the columns of `directions`: directionsᵀ m directions.
Mat3 in_axes(const Mat3& m, const Mat3& directions) {
    Mat3 result;
    for (int p = 0; p < 3; ++p) {
        for (int q = 0; q < 3; ++q) {
            result(p, q) = dot(directions.column(p), m * directions.column(q));
        }
    }
    return result;
}

double frobenius_norm(const Mat3& m) {
    double sum = 0;
    for (const Vec3& column : m.columns) {
        sum += squared_length(column);
    }
    return std::sqrt(sum);
}

/// Turns columns p and q of `directions` in their plane by the angle that leaves `in_axes` (the tensor in those
/// directions) no coupling between them, the larger value along p. A rotation keeps the set right-handed.
void rotate_pair(Mat3& directions, const Mat3& in_axes, int p, int q) {
    const double angle = 0.5 * std::atan2(2 * in_axes(p, q), in_axes(p, p) - in_axes(q, q));
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Vec3 along_p = directions.column(p);
    const Vec3 along_q = directions.column(q);
    directions.column(p) = along_p * c + along_q * s;
    directions.column(q) = along_q * c - along_p * s;
}

/// Turns the pairs of `directions` that the tensor `m` couples by more than `coupling_limit`; whether any turned.
bool decouple(const Mat3& m, double coupling_limit, Mat3& directions) {
    bool turned = false;
    for (int sweep = 0; sweep < most_sweeps; ++sweep) {
        bool turned_in_sweep = false;
        for (const auto& [p, q] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
            const Mat3 a = in_axes(m, directions);
            if (std::fabs(a(p, q)) > coupling_limit) {
                rotate_pair(directions, a, p, q);
                turned_in_sweep = true;
            }
        }
        if (!turned_in_sweep) {
            break;
        }
        turned = true;
    }
    return turned;
}

/// Refines `directions` of the finite `tensor` (whose size is near `unit`, a power of two) where the closed form
/// left them coupled, and gives `values` as those along them, largest first. Column 2 stays column 3 x column 1.
void refine(const SymmetricTensor<double>& tensor, double unit, Vec3& values, Mat3& directions) {
    if (!std::all_of(tensor.begin(), tensor.end(), [](double component) { return std::isfinite(component); })) {
        return;
    }
    const Mat3 m = full_matrix(tensor, unit);
    const double coupling_limit = rounding_coupling * frobenius_norm(m);
    const bool turned = decouple(m, coupling_limit, directions);
    Mat3 a = in_axes(m, directions);
    for (const auto& [p, q] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{0, 1}}) {
        if (a(p, p) < a(q, q) - coupling_limit) {
            // A quarter turn in their plane exchanges the two, keeping the set right-handed.
            const Vec3 along_p = directions.column(p);
            directions.column(p) = directions.column(q);
            directions.column(q) = -along_p;
        }
        // Values that the rounding alone put out of order keep their directions.
        if (a(p, p) < a(q, q)) {
            std::swap(a(p, p), a(q, q));
        }
    }
    if (turned) {
        directions.column(1) = cross(directions.column(2), directions.column(0));
    }
    values = Vec3{a(0, 0), a(1, 1), a(2, 2)} * unit;
}

template <class Real>
PrincipalValues<Real> principal_values(const SymmetricTensor<Real>& tensor, bool with_directions) {
    trace_entry(tensor, with_directions);
    const Cubic<Real> cubic = solve_cubic(tensor, with_directions);
    PrincipalValues<Real> result{cubic.values, std::nullopt};
    if (cubic.hydrostatic) {
        if (with_directions) {
            result.directions = Matrix3<Real>::identity();
        }
    } else if constexpr (std::is_same_v<Real, double>) {
        // The values are refined along the directions, so these are found even where they are not asked for;
        // only asked for are they traced.
        Mat3 directions = directions_of(tensor, cubic, with_directions);
        refine(tensor, cubic.unit, result.values, directions);
        if (with_directions) {
            result.directions = directions;
        }
    } else if (with_directions) {
        result.directions = directions_of(tensor, cubic, true);
    }
    return trace_end(result, with_directions);
}

Mat3 unscaled_directions(const SymmetricTensor<double>& tensor, const Cubic<double>& cubic, bool traced) {
    const double tolerance = 1.0e-14f * cubic.radius;
    const double cofactor_tolerance = tolerance * std::min(1.0, cubic.radius);
    Mat3 directions;
    // The column (from 1) from which the other two are completed: 3 when column 1 could not be found, 1 when
    // column 3 could not; 0 when both were found.
    int complete_from = 0;
    int columns_left = 0;
    for (const int k : {0, 2}) {
        if (traced && trace_on()) {
            trace_record(marker::direction, k + 1, {cubic.values.x, cubic.values.y, cubic.values.z});
        }
        const Mat3 m = shifted(tensor, cubic.values[k]);
        if (const auto axis = vanishing_row_axis(m, tolerance)) {
            directions.column(k) = *axis;
        } else if (const auto direction = cofactor_direction(m, cofactor_tolerance)) {
            directions.column(k) = *direction;
        } else {
            complete_from = k == 0 ? 3 : 1;
            ++columns_left;
        }
    }
    if (columns_left == 0) {
        complete_from = orthogonalise_closer_direction(cubic.values, directions);
    }
    if (traced && trace_on()) {
        trace_record(marker::directions_done, complete_from, {tolerance});
    }
    if (columns_left == 2) {
        // Neither direction can be told apart (a tensor so small that its cofactors fall below the
        // tolerance): there is nothing to complete from.
        directions = Mat3::identity();
    } else if (complete_from == 0) {
        directions.column(1) = cross(directions.column(2), directions.column(0));
    } else {
        const int known = complete_from == 3 ? 2 : 0;
        const int first_completed = complete_from == 3 ? 0 : 1;
        const int second_completed = complete_from == 3 ? 1 : 2;
        const Vec3 x = directions.column(known);
        const Vec3 normal = cross(completing_axis(x), x);
        directions.column(first_completed) = normal / length(normal);
        directions.column(second_completed) = cross(x, directions.column(first_completed));
    }
    return directions;
}

}  // namespace

PrincipalValues<float> CTRIP(const SymmetricTensor<float>& tensor, bool with_directions) {
    return principal_values(tensor, with_directions);
}

PrincipalValues<double> DTRIP(const SymmetricTensor<double>& tensor, bool with_directions) {
    return principal_values(tensor, with_directions);
}

Mat3f CTRIT(float a1, float a2, float a3, int axis_order) {
    const float c1 = std::cos(a1), s1 = std::sin(a1);
    const float c2 = std::cos(a2), s2 = std::sin(a2);
    const float c3 = std::cos(a3), s3 = std::sin(a3);
    const int shift = static_cast<int>(std::llabs(std::int64_t{axis_order}) % 3);
    const auto axis = [shift](int index) { return (index + shift) % 3; };
    Mat3f rotation;
    rotation(axis(0), axis(0)) = c1 * c2 - s2 * (c3 * s1);
    rotation(axis(1), axis(0)) = s1 * c2 + c1 * c3 * s2;
    rotation(axis(2), axis(0)) = s2 * s3;
    rotation(axis(0), axis(1)) = -(c1 * s2) - (c3 * s1) * c2;
    rotation(axis(1), axis(1)) = c2 * (c1 * c3) - s1 * s2;
    rotation(axis(2), axis(1)) = c2 * s3;
    rotation(axis(0), axis(2)) = s1 * s3;
    rotation(axis(1), axis(2)) = -(c1 * s3);
    rotation(axis(2), axis(2)) = c3;
    return rotation;
}

Mat3f CTRITA(int mode, const Vec3f& values) {
    Vec3f axis;
    float angle = 0;
    bool from_angles = false;
    if (mode == rotation_input::projected_angles) {
        const float cos1 = std::cos(values.x), cos2 = std::cos(values.y), cos3 = std::cos(values.z);
        const Vec3f sines{std::sin(values.x) * cos2 * cos3, std::sin(values.y) * cos3 * cos1,
                          cos1 * std::sin(values.z) * cos2};
        const float w = cos1 * cos2 * cos3;
        const float size = length(sines);
        if (size > shortest_rotation_vector) {
            axis = sines / size;
            angle = std::atan2(size, w);
            from_angles = true;
        }
    }
    if (!from_angles) {
        angle = length(values);
        axis = angle > shortest_rotation_vector ? values / angle : Vec3f{};
    }
    const float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const auto [x, y, z] = axis;
    Mat3f rotation;
    rotation(0, 0) = 1 - (y * y + z * z) * k;
    rotation(1, 1) = 1 - (z * z + x * x) * k;
    rotation(2, 2) = 1 - (y * y + x * x) * k;
    rotation(1, 0) = z * s + y * x * k;
    rotation(0, 1) = y * x * k - z * s;
    rotation(2, 0) = z * x * k - y * s;
    rotation(0, 2) = y * s + z * x * k;
    rotation(2, 1) = x * s + y * z * k;
    rotation(1, 2) = y * z * k - x * s;
    return rotation;
}

namespace {

// The component (a, b) of the rotated tensor for the axis vectors u and v.
float rotated_component(const SymmetricTensor<float>& t, const Vec3f& u, const Vec3f& v) {
    return u.x * v.x * t[0] + u.x * v.y * t[3] + u.x * v.z * t[4] + u.y * v.x * t[3] + u.y * v.y * t[1] +
           u.y * v.z * t[5] + v.x * u.z * t[4] + v.y * u.z * t[5] + v.z * u.z * t[2];
}

SymmetricTensor<float> rotated(const SymmetricTensor<float>& t, const std::array<Vec3f, 3>& axes) {
    return {rotated_component(t, axes[0], axes[0]), rotated_component(t, axes[1], axes[1]),
            rotated_component(t, axes[2], axes[2]), rotated_component(t, axes[0], axes[1]),
            rotated_component(t, axes[0], axes[2]), rotated_component(t, axes[1], axes[2])};
}

}  // namespace

SymmetricTensor<float> CTRITL(const SymmetricTensor<float>& tensor, const Mat3f& rotation) {
    return rotated(tensor, rotation.columns);
}

SymmetricTensor<float> CTRITG(const SymmetricTensor<float>& tensor, const Mat3f& rotation) {
    std::array<Vec3f, 3> rows;
    for (int row = 0; row < 3; ++row) {
        rows[static_cast<std::size_t>(row)] = {rotation(row, 0), rotation(row, 1), rotation(row, 2)};
    }
    return rotated(tensor, rows);
}

}  // namespace qvx::geo
