// The frames of beams and quads, in single precision.

#include "qvx/geo/builders/element_frames.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

namespace {

/// A full turn in single precision.
constexpr float full_turn = 6.2831855f;
/// A reference's part across the tangent must be longer than this to give y.
constexpr float least_reference = 0.005f;
/// A tangent with a larger vertical component counts as vertical.
constexpr float vertical_limit = 0.999f;
/// A horizontal part of the tangent shorter than this counts as none.
constexpr float least_horizontal = 1e-10f;
/// The exponent a long reference is brought to: 2^126, with room left below the largest float.
constexpr int largest_float_exponent = 126;

/// Direction codes that take the vector handed in: as the y reference (13, 15) or the z reference (14).
constexpr int code_y_reference = 13;
constexpr int code_z_reference = 14;
constexpr int code_y_cross_reference = 15;

/// Component `axis` (1..3) of `v`.
float& at(Vec3f& v, int axis) {
    return v[axis - 1];
}

/// The unit vector of global axis `axis` (0..2) with sign `sign`.
Vec3f global_axis(int axis, float sign) {
    Vec3f e;
    e[axis] = sign;
    return e;
}

/// The reference vector of direction code `code` (1..15) for tangent `t`; `hint` is the y handed in.
Vec3f beam_reference(int code, const Vec3f& t, const Vec3f& hint) {
    switch (code) {
        case 1:
            return {t.y, -t.x, 0};
        case 2:
            return {0, t.z, -t.y};
        case 3:
            return {-t.z, 0, t.x};
        case 4:
            return {-t.y, t.x, 0};
        case 5:
            return {0, -t.z, t.y};
        case 6:
            return {t.z, 0, -t.x};
        case 7:
        case 8:
        case 9:
            return global_axis(code - 7, 1);
        case 10:
        case 11:
        case 12:
            return global_axis(code - 10, -1);
        case code_y_reference:
        case code_z_reference:
        case code_y_cross_reference:
            return hint;
        default:
            return {};
    }
}

/// The y axis a direction code gives, or nothing when its part across the tangent is too short.
std::optional<Vec3f> coded_y(int code, int mode, const Vec3f& t, const Vec3f& hint) {
    const Vec3f r = beam_reference(code, t, hint);
    const bool r_is_z_reference =
        code == code_z_reference || (mode % 2 == 1 && code != code_y_reference && code != code_y_cross_reference);
    const Vec3f y = part_across(t, r_is_z_reference ? cross(r, t) : r);
    if (length(y) > least_reference) {
        return over_length(y);
    }
    return std::nullopt;
}

/// The default y of modes 0 and 1, from the slot's axes; may replace a tangent without horizontal part.
Vec3f axis_order_y(int mode, Vec3f& t, const FrameSettings& settings) {
    const int a = settings.axis_vertical;
    const int b = settings.axis_first;
    const int c = settings.axis_second;
    Vec3f y;
    if (std::abs(at(t, a)) <= vertical_limit) {
        float r = std::sqrt(at(t, b) * at(t, b) + at(t, c) * at(t, c));
        if (std::abs(r) < least_horizontal) {
            at(t, b) = 1;
            r = 1;
        }
        at(y, b) = at(t, c) / r;
        at(y, c) = -at(t, b) / r;
        at(y, a) = 0;
        return y;
    }
    const int a1 = a % 3 + 1;
    const int a2 = a1 % 3 + 1;
    if (mode == 0) {
        const float r = std::copysign(std::sqrt(at(t, a) * at(t, a) + at(t, a1) * at(t, a1)), at(t, a));
        at(y, a1) = at(t, a) / r;
        at(y, a2) = 0;
        at(y, a) = -at(t, a1) / r;
        return y;
    }
    float r = std::sqrt(at(t, a) * at(t, a) + at(t, a2) * at(t, a2));
    if (a1 == b) {
        r = -r;
    }
    at(y, a1) = 0;
    at(y, a2) = at(t, a) / r;
    at(y, a) = -at(t, c) / r;
    return y;
}

/// The default y of modes 2 and up, around global Z; may replace a tangent without horizontal part.
Vec3f global_z_y(int mode, Vec3f& t) {
    if (std::abs(t.z) <= vertical_limit) {
        float r = std::sqrt(t.x * t.x + t.y * t.y);
        if (r < least_horizontal) {
            t.x = 1;
            r = 1;
        }
        return {-t.y / r, t.x / r, 0};
    }
    if (mode == 2) {
        return {0, t.z > 0 ? -1.0f : 1.0f, 0};
    }
    return {t.z >= 0 ? 1.0f : -1.0f, 0, 0};
}

Vec3f default_y(int mode, Vec3f& t, const FrameSettings& settings) {
    return mode <= 1 ? axis_order_y(mode, t, settings) : global_z_y(mode, t);
}

/// `turns` without its whole turns, which turn nothing: exact, and the same value below one turn, so that a
/// large angle keeps its fraction in the product with a full turn and one near the largest float stays finite.
template <typename Real>
Real part_turn(Real turns) {
    return std::fmod(turns, Real{1});
}

/// `a` and `b` turned by `angle` full turns: (cos a + sin b, cos b - sin a).
void turn(Vec3f& a, Vec3f& b, float angle) {
    const float theta = part_turn(angle) * full_turn;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const Vec3f turned_a = c * a + s * b;
    b = c * b - s * a;
    a = turned_a;
}

/// The plane-system frame of a quad.
Framef plane_quad_frame(const Framef& frame, int code, const FrameSettings& settings) {
    const int a = settings.axis_vertical;
    const int b = settings.axis_first;
    const int c = settings.axis_second;
    const int sense = settings.plane_sense;
    Vec3f x = frame.column(0);
    Vec3f y = frame.column(1);
    Vec3f z;
    at(z, a) = sense == 1 ? -1.0f : 1.0f;
    if (code >= code_y_reference) {  // x handed in
        // Any x but a zero one has a direction, however long or short it is.
        if (x != Vec3f{}) {
            x = over_length(x);
        }
        if (code == code_z_reference) {
            y = x;
            at(x, b) = sense > 0 ? -at(y, c) : at(y, c);
            at(x, c) = sense > 0 ? at(y, b) : -at(y, b);
        }
    } else if (code >= 7) {
        at(x, (code - 7) % 3 + 1) = code <= 8 ? -1.0f : 1.0f;
    } else {
        at(x, std::min(b, c)) = 1;
    }
    at(y, b) = sense >= 2 ? -at(x, c) : at(x, c);
    at(y, c) = sense >= 2 ? at(x, b) : -at(x, b);
    return {{{x, y, z}}};
}

// A reference beyond the largest float, which would be infinite in single precision, brought within range by a
// power of two: its direction counts, and the part across the tangent stays far longer than the least taken.
Vec3 within_float_range(const Vec3& v) {
    const double largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!(largest > std::numeric_limits<float>::max()) || !std::isfinite(largest)) {
        return v;
    }
    return v * std::ldexp(1.0, largest_float_exponent - std::ilogb(largest));
}

}  // namespace

Framef QVX_FLIB_GSET_TGBEAM(const Framef& frame, int code, std::optional<float> angle, int mode,
                            const FrameSettings& settings) {
    const int m = mode == default_frame_mode ? settings.frame_mode : (mode & 3);
    const int direction = code & element_code::direction;
    Vec3f t = frame.column(0);
    std::optional<Vec3f> y;
    if (settings.system_kind == 1) {
        y = Vec3f{0, 0, settings.plane_sense == 0 ? -1.0f : 1.0f};
    } else if (settings.system_kind == 0 && code != 0) {
        y = coded_y(direction, m, t, frame.column(1));
    }
    if (!y) {
        y = default_y(m, t, settings);
    }
    Vec3f z = cross(t, *y);
    if (settings.system_kind == 0 && (code & element_code::rotate) != 0 && angle) {
        turn(*y, z, *angle);
    }
    return {{{t, *y, z}}};
}

Frame QVX_FLIB_GSET_TGBEAM8(const Frame& frame, int code, std::optional<double> angle, int mode,
                            const FrameSettings& settings) {
    Framef handed = convert<float>(frame);
    handed.column(1) = convert<float>(within_float_range(frame.column(1)));
    const Framef computed =
        QVX_FLIB_GSET_TGBEAM(handed, code, static_cast<float>(part_turn(angle.value_or(0.0))), mode, settings);
    Frame result = convert<double>(computed);
    // The tangent is the caller's own, except for a component the fallback for a missing tangent set.
    for (int axis = 0; axis < 3; ++axis) {
        if (computed.column(0)[axis] == handed.column(0)[axis]) {
            result.column(0)[axis] = frame.column(0)[axis];
        }
    }
    return result;
}

Framef QVX_FLIB_GSET_TGQUAD(const Framef& frame, int code, std::optional<float> angle, const FrameSettings& settings) {
    const int direction = code & element_code::direction;
    Framef result;
    if (settings.system_kind <= 0) {
        Framef oriented = frame;
        if (settings.plane_sense < 2) {
            oriented.column(2) = -oriented.column(2);
        }
        result = QVX_FLIB_GSET_TG(oriented, direction);
    } else {
        result = plane_quad_frame(frame, direction, settings);
    }
    if (angle && *angle != 0) {
        turn(result.column(0), result.column(1), *angle);
    }
    return result;
}

}  // namespace qvx::geo
