// The local axes of a line element by the structural system's axis convention.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "qvx/d/structure/lookup.h"

namespace qvx::d::structure {
namespace {

/// Below this length the reference axis is taken as parallel to the first axis.
constexpr float parallel_length = 1e-5f;
/// The x component counts as at most this large when the smallest component is chosen.
constexpr float largest_component = 1e10f;

using Axis = std::array<float, 3>;

/// The length of `v`, taken in double precision so that no square of a component passes the float range.
double length_of(const Axis& v) {
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    return std::sqrt(x * x + y * y + z * z);
}

/// An axis with infinite components points along those components alone.
double point_along_infinite_components(Axis& v) {
    for (float& component : v) {
        component = std::isinf(component) ? std::copysign(1.0f, component) : 0.0f;
    }
    return length_of(v);
}

void divide(Axis& v, double length) {
    for (float& component : v) {
        component = static_cast<float>(component / length);
    }
}

/// A third axis square to `a` when `a` lies along the reference axis: in the plane of the two components of
/// `a` other than its smallest one.
void perpendicular_third(const Axis& a, Axis& c) {
    const float x = std::min(std::fabs(a[0]), largest_component);
    const float y = std::fabs(a[1]);
    const float z = std::fabs(a[2]);
    const int smallest = std::min(x, y) >= z ? 2 : (x >= y ? 1 : 0);
    const int p = (smallest + 1) % 3;
    const int q = (p + 1) % 3;
    const float j = std::sqrt(a[p] * a[p] + a[q] * a[q]);
    if (j != 0) {
        c[p] = a[q] / j;
        c[q] = -a[p] / j;
    } else {
        c[p] = c[q] = 0;
        c[smallest] = 1;
    }
}

}  // namespace

void QDB_INI_TRAN(std::span<float, 9> axes, std::optional<int> system_index) {
    struct RestoreMapping {
        ~RestoreMapping() { map_current_system(); }
    } restore;
    if (system_index) {
        QDB_MAP(system_index);
    }
    const C_SYSTEM& system = mapped_system();
    Axis a{axes[0], axes[1], axes[2]};
    if (system.ISYST > 0) {
        a[2] = 0;
    }
    double length = length_of(a);
    if (std::isinf(length)) {
        length = point_along_infinite_components(a);
    }
    if (length != 0) {
        divide(a, length);
    } else {
        a[0] = 1;
    }
    Axis b{};
    Axis c{};
    if (system.ISYST == 1) {
        // Kept left-handed as stored files expect: the second axis is global Z whatever the third.
        const float sense = system.ISYST_FLAG == 0 ? 1.0f : -1.0f;
        c = {-sense * a[1], sense * a[0], 0};
        b = {0, 0, sense};
    } else {
        const int g = std::clamp(system.IGDIR, 1, 3) - 1;
        const float sign = system.IACHS < 0 ? -1.0f : 1.0f;
        const float along = a[static_cast<std::size_t>(g)];
        for (std::size_t axis = 0; axis < 3; ++axis) {
            c[axis] = -sign * along * a[axis];
        }
        c[static_cast<std::size_t>(g)] += sign;
        const double w = length_of(c);
        if (w >= parallel_length) {
            divide(c, w);
        } else {
            perpendicular_third(a, c);
        }
        b = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2], c[0] * a[1] - c[1] * a[0]};
    }
    std::copy(a.begin(), a.end(), axes.begin());
    std::copy(b.begin(), b.end(), axes.begin() + 3);
    std::copy(c.begin(), c.end(), axes.begin() + 6);
}

}  // namespace qvx::d::structure
