#include "qvx/gs/vg/xform.h"

#include <algorithm>
#include <boost/qvm/mat_operations.hpp>
#include <boost/qvm/vec_operations.hpp>
#include <cmath>

#include "qvx/gs/vg/qvm.h"

namespace qvx::gs::vg {

Xform translation(float dx, float dy) {
    return Xform{{1, 0, dx, 0, 1, dy, 0, 0, 1}};
}

Xform scaling(float sx, float sy) {
    return Xform{{sx, 0, 0, 0, sy, 0, 0, 0, 1}};
}

Xform rotation(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Xform{{c, -s, 0, s, c, 0, 0, 0, 1}};
}

bool has_finite_entries(const Xform& m) {
    return std::all_of(std::begin(m.a), std::end(m.a), [](float entry) { return std::isfinite(entry); });
}

Xform operator*(const Xform& a, const Xform& b) {
    return boost::qvm::operator*(a, b);
}

Xform inverse(const Xform& m) {
    if (std::isnormal(boost::qvm::determinant(m))) {
        const Xform result = boost::qvm::inverse(m);
        if (has_finite_entries(result)) {
            return result;
        }
    }
    // A scaling whose square is beyond the floats, as a view zoomed far in or out, or whose product with the
    // translation is: the columns of the linear part are brought near 1 by a power of two, and the rows of the
    // inverse scaled back by it, exactly.
    const auto& a = m.a;
    const float largest = std::max({std::abs(a[0]), std::abs(a[1]), std::abs(a[3]), std::abs(a[4])});
    if (!std::isnormal(largest)) {
        return boost::qvm::inverse(m);
    }
    const int exponent = std::ilogb(largest);
    const Xform unit = m * scaling(std::ldexp(1.0f, -exponent), std::ldexp(1.0f, -exponent));
    Xform result = boost::qvm::inverse(unit);
    constexpr int entries_of_the_first_two_rows = 6;
    for (int i = 0; i < entries_of_the_first_two_rows; ++i) {
        result.a[i] = std::ldexp(result.a[i], -exponent);
    }
    return result;
}

Point apply(const Xform& m, Point p) {
    const auto& a = m.a;
    return {a[0] * p.x + a[1] * p.y + a[2], a[3] * p.x + a[4] * p.y + a[5]};
}

Vector apply_linear(const Xform& m, Vector v) {
    const auto& a = m.a;
    return {a[0] * v.x + a[1] * v.y, a[3] * v.x + a[4] * v.y};
}

float size_scale(const Xform& m) {
    const auto& a = m.a;
    const float squared = a[0] * a[0] + a[3] * a[3] + a[6] * a[6];
    return std::isnormal(squared) ? std::sqrt(squared) : std::hypot(a[0], a[3], a[6]);
}

float linear_determinant(const Xform& m) {
    return m.a[0] * m.a[4] - m.a[1] * m.a[3];
}

float length(Vector v) {
    return boost::qvm::mag(v);
}

float length_in_range(Vector v) {
    const float squared = v.x * v.x + v.y * v.y;
    return std::isnormal(squared) ? length(v) : std::hypot(v.x, v.y);
}

Vector normalized(Vector v) {
    if (std::isnormal(v.x * v.x + v.y * v.y)) {
        return boost::qvm::normalized(v);
    }
    // Scaled by its larger component first, so that its square neither overflows nor vanishes.
    const float largest = std::max(std::abs(v.x), std::abs(v.y));
    return boost::qvm::normalized(largest > 0 ? Vector{v.x / largest, v.y / largest} : v);
}

}  // namespace qvx::gs::vg
