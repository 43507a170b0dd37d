#include "qvx/geo/numeric/flat_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/numeric/principal_values.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

constexpr float tiny = 1e-6f;
constexpr float short_up_part = 0.005f;
constexpr float short_vector = 0.0001f;
// The square root of 1e-5: a hint closer than this to the normal is not used.
constexpr float hint_limit = 0.0031622776f;
constexpr float nearly_vertical = 0.9999f;
/// A unit hint whose part along the normal is no more than this, some roundings of a unit vector, lies in the
/// plane.
constexpr float in_plane_rounding = 1e-6f;
constexpr int code_bits = 15;
constexpr int shifted_code_divisor = 32;
constexpr int label_width = 6;
constexpr int largest_numbered_axis = 999999;
/// Polygons whose largest coordinate lies within 2^-32 .. 2^32 are taken as they stand: in single precision the
/// products of their orientation test neither overflow nor fall below the normal numbers. Others are scaled by
/// a power of two, exactly, and their centroid scaled back.
constexpr int unscaled_exponent = 32;

// v at length 1 however long, or `fallback` when it is shorter than 1e-6.
template <class Real>
Vector3<Real> unit_or(const Vector3<Real>& v, const Vector3<Real>& fallback) {
    const Real size = length(v);
    return size < static_cast<Real>(tiny) ? fallback : over_length(v);
}

template <class Real>
Vector3<Real> normalised_if_longer(const Vector3<Real>& v, Real limit) {
    const Real size = length(v);
    return size > limit ? v / size : v;
}

// A reference vector at length 1, so that only its direction counts against the thresholds below; a zero
// one, which has none, is taken as it is.
template <class Real>
Vector3<Real> reference_direction(const Vector3<Real>& v) {
    return direction_of(v).value_or(v);
}

template <class Real>
int largest_component(const Vector3<Real>& v) {
    int largest = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (std::fabs(v[axis]) > std::fabs(v[largest])) {
            largest = axis;
        }
    }
    return largest;
}

template <class Real>
Frame3<Real> frame_from_x_and_up(const Vector3<Real>& x_direction, const Vector3<Real>& up) {
    const Vector3<Real> x = unit_or(x_direction, {1, 0, 0});
    const Vector3<Real> reference = reference_direction(up);
    Vector3<Real> z = part_across(x, reference);
    const Real across = length(z);
    if (across >= static_cast<Real>(short_up_part)) {
        z = z / across;
    } else {
        const int k = largest_component(x);
        const int m = (k + 1) % 3;
        const int third = 3 - k - m;
        const Real b = std::sqrt(x[k] * x[k] + x[m] * x[m]);
        z = {};
        if (b >= static_cast<Real>(tiny)) {
            z[k] = x[m] / b;
            z[m] = -x[k] / b;
        } else {
            z[third] = 1;
        }
    }
    return {{{x, cross(z, x), z}}};
}

// -1 for v below -0.0001, else +1.
float sign_with_margin(float v) {
    return v + short_vector >= 0 ? 1.0f : -1.0f;
}

// The x axis when the hint cannot be used: horizontal with respect to the normal's largest component.
Vec3f default_x(const Vec3f& z, int m) {
    const int a = (m + 1) % 3;
    const int b = (a + 1) % 3;
    const float p = z[a];
    const float q = z[b];
    const float r = std::sqrt(p * p + q * q);
    Vec3f x;
    if (r > tiny) {
        x[a] = std::fabs(q) / r;
        x[b] = -sign_with_margin(p) * std::fabs(p) * sign_with_margin(q) / r;
    } else {
        const float w = z[m];
        const float r2 = std::sqrt(p * p + w * w);
        x[a] = std::fabs(w) / r2;
        x[m] = -std::fabs(p) * sign_with_margin(p) * sign_with_margin(w) / r2;
    }
    return x;
}

int decoded(int code) {
    const int low = code & code_bits;
    return low == axis_code::shifted ? code / shifted_code_divisor : low;
}

// Codes 1 to 6: turns x about z until it is horizontal with respect to global axis i.
Framef x_horizontal(const Vec3f& x, const Vec3f& y, const Vec3f& z, int code) {
    const int i = (code - 1) % 3;
    int j = (i + 1) % 3;
    if (code > 3) {
        j = (j + 1) % 3;
    }
    Vec3f v;
    if (std::fabs(x[i]) > short_vector) {
        v = (-y[i] / x[i]) * x + y;
        const float size = length(v);
        if (size > short_vector) {
            v = v / (v[j] < 0 ? -size : size);
        }
    } else if (std::fabs(y[i]) > short_vector) {
        v = x[j] < 0 ? -x : x;
    } else {
        v[j] = 1;
    }
    const float cosine = dot(v, x);
    const float sine = dot(cross(x, v), z);
    return {{{cosine * x + sine * y, cosine * y - sine * x, z}}};
}

// Codes 7 to 12: turns y about z until it is horizontal with respect to global axis i.
Framef y_horizontal(Vec3f x, Vec3f y, const Vec3f& z, int code) {
    const int i = (code - 1) % 3;
    if (std::fabs(z[i]) <= nearly_vertical) {
        Vec3f u = z;
        u[i] = code <= 9 ? 1.0f : -1.0f;
        const Vec3f w = cross(z, u);
        const float size = length(w);
        if (size >= short_vector) {
            y = w / size;
            x = cross(y, z);
        }
    }
    return {{{x, y, z}}};
}

}  // namespace

Vec3f QVX_FLIB_VECPROD(const Vec3f& a, const Vec3f& b) {
    return cross(a, b);
}

Framef QVX_FLIB_GSET_TGX(const Vec3f& x_direction, const Vec3f& y_reference) {
    const Vec3f x = unit_or(x_direction, {1, 0, 0});
    const Vec3f reference = reference_direction(y_reference);
    Vec3f y = part_across(x, reference);
    const float across = length(y);
    if (across >= tiny) {
        y = y / across;
    } else {
        const float u = std::sqrt(x.x * x.x + x.y * x.y);
        y = u < tiny ? Vec3f{0, 1, 0} : Vec3f{x.y / u, -x.x / u, y.z};
    }
    return {{{x, y, cross(x, y)}}};
}

Framef QVX_FLIB_GSET_TGXUP(const Vec3f& x_direction, const Vec3f& up) {
    return frame_from_x_and_up(x_direction, up);
}

Frame QVX_FLIB_GSET_TGXUP8(const Vec3& x_direction, const Vec3& up) {
    return frame_from_x_and_up(x_direction, up);
}

Framef QVX_FLIB_GSET_TGZ(const Vec3f& z_direction, const Vec3f& x_reference) {
    const Vec3f z = unit_or(z_direction, {0, 0, 1});
    const Vec3f reference = reference_direction(x_reference);
    Vec3f x = part_across(z, reference);
    const float across = length(x);
    if (across >= tiny) {
        x = x / across;
    } else {
        const float t = std::sqrt(z.x * z.x + z.z * z.z);
        const float s = z.z < 0 ? -1.0f : 1.0f;
        x = t < tiny ? Vec3f{1, 0, 0} : Vec3f{std::fabs(z.z) / t, x.y, -s * z.x / t};
    }
    return {{{x, cross(z, x), z}}};
}

Framef QVX_FLIB_GSET_TG(const Framef& frame, int code) {
    const Vec3f normal = frame.column(2);
    // Only a zero normal has no direction; the squared length of a short one may vanish.
    if (normal == Vec3f{}) {
        return Framef::identity();
    }
    const Vec3f z = over_length(normal);
    const int m = largest_component(z);
    Vec3f x = frame.column(0);
    const float hint_length = length(x);
    if (hint_length > short_vector) {
        x = over_length(x);
    }
    Vec3f y = cross(z, x);
    const float y_length = length(y);
    bool usable = false;
    if (y_length > hint_limit) {
        y = y / y_length;
        usable = hint_length >= hint_limit;
        // The hint's part across the normal: every code below turns x about z, which keeps a frame only
        // when x lies in the plane. A hint in the plane to its rounding is taken as it is, to the last bit.
        if (std::fabs(dot(x, z)) > in_plane_rounding) {
            x = cross(y, z);
        }
    }
    if (!usable) {
        x = normalised_if_longer(default_x(z, m), short_vector);
        y = normalised_if_longer(cross(z, x), short_vector);
    }
    int c = decoded(code);
    if (c == axis_code::by_normal) {
        c = m + 1;
    }
    if (c >= 1 && c <= 6) {
        return x_horizontal(x, y, z, c);
    }
    if (c >= 7 && c <= 12) {
        return y_horizontal(x, y, z, c);
    }
    if (c == axis_code::x_from_hint) {
        y = normalised_if_longer(cross(z, x), short_vector);
        return {{{cross(y, z), y, z}}};
    }
    if (c == axis_code::y_from_hint) {
        y = x;
        x = normalised_if_longer(cross(y, z), short_vector);
        return {{{x, cross(z, x), z}}};
    }
    return {{{x, y, z}}};
}

namespace {

/// The power of two by which a polygon is divided before its scatter is summed: 0 for one of moderate size,
/// else the binary exponent of its largest coordinate.
int scale_exponent(std::span<const Vec3f> points) {
    float largest = 0;
    for (const Vec3f& point : points) {
        largest = std::max({largest, std::abs(point.x), std::abs(point.y), std::abs(point.z)});
    }
    if (!(largest > 0) || !std::isfinite(largest)) {
        return 0;
    }
    const int exponent = binary_exponent(largest);
    return std::abs(exponent) <= unscaled_exponent ? 0 : exponent;
}

PlaneFrame plane_frame(std::span<const Vec3f> points, const Vec3f& hint, int c) {
    const int low = c & code_bits;
    const bool keeps_hint = low == axis_code::x_from_hint || low == axis_code::y_from_hint;
    // The centroid and the scatter about it are summed, and the scatter solved, in double precision: rounded to
    // single precision, the least value's direction of a long narrow polygon moves by the rounding times the
    // square of the polygon's aspect ratio.
    Vec3 mean;
    for (const Vec3f& point : points) {
        mean += convert<double>(point);
    }
    if (points.size() > 1) {
        mean = mean / static_cast<double>(points.size());
    }
    const Vec3f centroid = convert<float>(mean);
    SymmetricTensor<double> scatter{};
    for (const Vec3f& point : points) {
        const Vec3 d = convert<double>(point) - mean;
        scatter[0] += d.x * d.x;
        scatter[1] += d.y * d.y;
        scatter[2] += d.z * d.z;
        scatter[3] += d.x * d.y;
        scatter[4] += d.x * d.z;
        scatter[5] += d.y * d.z;
    }
    const PrincipalValues<double> principal = DTRIP(scatter, true);
    Framef frame = convert<float>(*principal.directions);
    if (keeps_hint) {
        frame.column(0) = hint;
    }
    frame = QVX_FLIB_GSET_TG(frame, c);
    if (!points.empty()) {
        // Twice the signed area in the new axes, counter-clockwise positive.
        float doubled_area = 0;
        auto coordinates = [&](const Vec3f& point) {
            const Vec3f d = point - centroid;
            return Vec2f{dot(d, frame.column(0)), dot(d, frame.column(1))};
        };
        Vec2f previous = coordinates(points[0]);
        for (std::size_t k = 1; k <= points.size(); ++k) {
            const Vec2f current = coordinates(points[k % points.size()]);
            doubled_area += (previous.x - current.x) * (previous.y + current.y);
            previous = current;
        }
        if (doubled_area < 0) {
            const int turned = decoded(c) == axis_code::y_from_hint ? 0 : 1;
            frame.column(turned) = -frame.column(turned);
            frame.column(2) = -frame.column(2);
        }
    }
    return {frame, centroid};
}

}  // namespace

PlaneFrame QVX_FLIB_GARTRAX(std::span<const Vec3f> points, const Vec3f& hint, int code) {
    // The lowest integer has no magnitude in an int; its code bits, those of 2^31, are all 0.
    const int c = code == std::numeric_limits<int>::min() ? 0 : std::abs(code);
    const int exponent = scale_exponent(points);
    if (exponent == 0) {
        return plane_frame(points, hint, c);
    }
    std::vector<Vec3f> scaled(points.begin(), points.end());
    for (Vec3f& point : scaled) {
        point = times_power_of_two(point, -exponent);
    }
    PlaneFrame plane = plane_frame(scaled, hint, c);
    plane.centroid = times_power_of_two(plane.centroid, exponent);
    return plane;
}

FlatCircle QVX_FLIB_CENTER(const Vec3f& p1, const Vec3f& p2, const Vec3f& p3) {
    if (!all_finite_vectors(p1, p2, p3)) {
        return {{}, 0, centre_status::not_finite};
    }
    const ThreePointCircle<float> circle = circle_through(p1, p2, p3);
    if (circle.singular_column == 0 && (!is_finite(circle.centre) || !std::isfinite(circle.radius))) {
        return {{}, 0, centre_status::not_finite};
    }
    return {circle.centre, circle.radius, circle.singular_column};
}

std::string QVX_FLIB_GAXTXT(int axis) {
    const long long magnitude = std::llabs(static_cast<long long>(axis));
    if (magnitude > largest_numbered_axis) {
        return "  " + q::word_text(static_cast<q::Word>(axis));
    }
    std::string text(label_width, ' ');
    long long rest = magnitude;
    int position = label_width;
    do {
        text[static_cast<std::size_t>(--position)] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    return text;
}

}  // namespace qvx::geo
