/*
 * Turns local frames by azimuths and by angles about their own axes, and builds and applies 4 by 4
 * matrices. Frames hold their axes in columns: a factor on the left turns them in the outer
 * system, one on the right about their own axes. The 4 by 4 matrices are stored row by row and act
 * on column vectors, with the translation in elements 3, 7 and 11. Points take part in that
 * translation and in the division by the weight, vectors in neither.
 */
#include "qvx/geo/numeric/transforms.h"

#include <cmath>
#include <cstdlib>

namespace qvx::geo {
namespace {

constexpr double smallest_angle = 1e-8f;
// Compared with a squared length: a column whose horizontal part is 0.01 or shorter counts as
// vertical.
constexpr double smallest_horizontal_part = 1e-4f;
constexpr double smallest_centre = 1e-6f;

// The vertical axis (from 0) and the sense of the azimuths.
struct Vertical {
    int axis = 2;
    double sense = 1;
};

// A code from 1 to 3 names the axis and a minus sign reverses the azimuths: -2 gives axis 1 and
// sense -1. The range is tested before std::abs, which therefore never meets the smallest int.
Vertical vertical_of(std::optional<int> code) {
    if (!code || *code == 0 || *code < -3 || *code > 3) {
        return {};
    }
    return {std::abs(*code) - 1, *code < 0 ? -1.0 : 1.0};
}

// Turns the frame about the vertical so that its `lead` column points at `angle` in the horizontal plane;
// the rotation matrix places cos and sin in the lead and trailing columns and 1 at (3, fixed).
Frame azimuth_step(const Frame& frame, double angle, double sense, int lead, int trailing, int fixed) {
    // An azimuth of zero means "leave the frame as it is", not "turn the column to azimuth zero".
    if (std::fabs(angle) <= smallest_angle) {
        return frame;
    }
    const double horizontal = frame(0, lead) * frame(0, lead) + frame(1, lead) * frame(1, lead);
    // A nearly vertical column has no dependable direction in the plane, and atan2 would turn the
    // frame by rounding noise.
    if (horizontal <= smallest_horizontal_part) {
        return frame;
    }
    // The angle still to turn: the wanted azimuth less the present one. A column at pi/4 asked to
    // point at pi/2 gives pi/4.
    const double phi = sense * angle - std::atan2(frame(1, lead), frame(0, lead));
    Mat3 rotation;
    rotation(0, lead) = std::cos(phi);
    rotation(1, lead) = std::sin(phi);
    rotation(0, trailing) = -std::sin(phi);
    rotation(1, trailing) = std::cos(phi);
    rotation(2, fixed) = 1;
    return rotation * frame;
}

// The rotation by `angle` about local axis `axis` (from 0), applied on the right.
Frame about_own_axis(const Frame& frame, double angle, int axis) {
    if (std::fabs(angle) <= smallest_angle) {
        return frame;
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Taking the other two axes in cyclic order keeps the turn counter-clockwise for each axis;
    // axis 1 gives 2 and 0.
    const int first = (axis + 1) % 3;
    const int second = (axis + 2) % 3;
    Mat3 rotation;
    rotation(axis, axis) = 1;
    rotation(first, first) = c;
    rotation(second, second) = c;
    rotation(first, second) = -s;
    rotation(second, first) = s;
    return frame * rotation;
}

Transform identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Applied to a point, the product acts as b first and then a.
Transform product(const Transform& a, const Transform& b) {
    Transform result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a[static_cast<std::size_t>(4 * row + k)] * b[static_cast<std::size_t>(4 * k + column)];
            }
            result[static_cast<std::size_t>(4 * row + column)] = sum;
        }
    }
    return result;
}

// The factor w is 1 for points and 0 for vectors, which drops the translation column.
double row_times(const Transform& m, int row, const Vec3& p, double w) {
    const auto at = [&](int column) { return m[static_cast<std::size_t>(4 * row + column)]; };
    return at(0) * p.x + at(1) * p.y + at(2) * p.z + at(3) * w;
}

}  // namespace

// The order matters, since each step starts from the frame the last one left: azimuths z, y, x,
// then own-axis turns z, y, x. The vertical axis shifts which column each azimuth step leads with
// (code 3 gives 0, 2, 1), but has no effect on the own-axis turns.
Frame QDB_GEO_GSET_ROTP8(const Frame& frame, const Vec3& azimuths, const Vec3& rotations,
                         std::optional<int> vertical_axis) {
    const Vertical vertical = vertical_of(vertical_axis);
    const int k = vertical.axis;
    const int i1 = (k + 1) % 3;
    const int i2 = (i1 + 1) % 3;
    Frame turned = azimuth_step(frame, azimuths.z, vertical.sense, i1, i2, k);
    turned = azimuth_step(turned, azimuths.y, vertical.sense, k, i1, i2);
    turned = azimuth_step(turned, azimuths.x, vertical.sense, i2, k, i1);
    turned = about_own_axis(turned, rotations.z, 2);
    turned = about_own_axis(turned, rotations.y, 1);
    return about_own_axis(turned, rotations.x, 0);
}

// Works in double throughout and rounds to float once, at the end.
Framef QDB_GEO_GSET_ROTP4(const Framef& frame, const Vec3f& azimuths, const Vec3f& rotations,
                          std::optional<int> vertical_axis) {
    return convert<float>(QDB_GEO_GSET_ROTP8(convert<double>(frame), convert<double>(azimuths),
                                             convert<double>(rotations), vertical_axis));
}

Transform QDB_GEO_CREATE_TRANSLATION(const Vec3& offset) {
    Transform m = identity();
    m[3] = offset.x;
    m[7] = offset.y;
    m[11] = offset.z;
    return m;
}

Transform QDB_GEO_CREATE_SCALING(const Vec3& factors, std::optional<Vec3> centre) {
    Transform scaling = identity();
    scaling[0] = factors.x;
    scaling[5] = factors.y;
    scaling[10] = factors.z;
    if (!centre || length(*centre) <= smallest_centre) {
        return scaling;
    }
    // Moves the centre to the origin, scales, and moves back, so the centre stays fixed. With
    // factor 2 and centre x = 1, x = 3 goes to 2, 4 and then 5.
    return product(product(QDB_GEO_CREATE_TRANSLATION(*centre), scaling), QDB_GEO_CREATE_TRANSLATION(-*centre));
}

TransformedPoint QDB_GEO_TRANS_3DPOINT(const Transform& matrix, const Vec3& point) {
    double weight = row_times(matrix, 3, point, 1);
    // A weight too close to zero to divide by is replaced by 1, and the caller gets that 1 back,
    // not the computed weight. Negative weights of sufficient size are kept.
    if (std::fabs(weight) < smallest_point_weight) {
        weight = 1;
    }
    const Vec3 mapped{row_times(matrix, 0, point, 1), row_times(matrix, 1, point, 1), row_times(matrix, 2, point, 1)};
    return {mapped / weight, weight};
}

// The result is neither divided by a weight nor brought back to its former length, so scaling
// changes it.
Vec3 QDB_GEO_TRANS_3DVECTOR(const Transform& matrix, const Vec3& v) {
    return {row_times(matrix, 0, v, 0), row_times(matrix, 1, v, 0), row_times(matrix, 2, v, 0)};
}

// The vector keeps its signs: a half turn about Z makes positive x and y components negative.
PointWithVector QDB_GEO_TRANS_3DBBOX(const Transform& matrix, const PointWithVector& record) {
    return {QDB_GEO_TRANS_3DPOINT(matrix, record.point).point, QDB_GEO_TRANS_3DVECTOR(matrix, record.vector)};
}

// The braces choose the iterator-range constructor, as iterators do not convert to double;
// widening loses nothing.
std::vector<double> QDB_GEOX_R2D(std::span<const float> values) {
    return {values.begin(), values.end()};
}

// Each value is rounded to float, so a round trip through QDB_GEOX_R2D need not restore the
// doubles.
std::vector<float> QDB_GEOX_D2R(std::span<const double> values) {
    std::vector<float> narrowed(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        narrowed[i] = static_cast<float>(values[i]);
    }
    return narrowed;
}

}  // namespace qvx::geo
