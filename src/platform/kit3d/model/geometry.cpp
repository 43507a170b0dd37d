#include "qvx/kit3d/geometry.h"

#include <cmath>
#include <numbers>

namespace qvx::kit3d {

Matrix Matrix::translation(Vector offset) {
    Matrix m;
    m.elements_[12] = offset.x;
    m.elements_[13] = offset.y;
    m.elements_[14] = offset.z;
    return m;
}

Matrix Matrix::rotation(Vector axis, float degrees) {
    const Vector u = normalized(axis);
    // Within one revolution first, exactly: turned to radians in floats, a turn of many revolutions is off by
    // degrees, and one beyond about 1e36 degrees is no number at all.
    const double radians = std::fmod(double{degrees}, 360.0) * (std::numbers::pi / 180);
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    const float t = 1 - c;
    Matrix m;
    const float rows[3][3] = {
        {t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
        {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
        {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            m.elements_[column * 4 + row] = rows[row][column];
    }
    return m;
}

Matrix Matrix::scaling(float x, float y, float z) {
    Matrix m;
    m.elements_[0] = x;
    m.elements_[5] = y;
    m.elements_[10] = z;
    return m;
}

Matrix Matrix::from_elements(const std::array<float, 16>& elements) {
    Matrix m;
    m.elements_ = elements;
    return m;
}

// The sums below are taken in doubles and rounded once: in floats, products beyond the floats whose sum lies
// within them (a shear of points near the floats' end) came out endless or NaN.
Matrix Matrix::operator*(const Matrix& other) const {
    Matrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(at(row, k)) * other.at(k, column);
            product.elements_[column * 4 + row] = static_cast<float>(sum);
        }
    }
    return product;
}

namespace {

// Row `row` of the turning and scaling part of `m` applied to `v`, plus `offset`, in doubles.
float row_times(const Matrix& m, int row, Vector v, double offset) {
    return static_cast<float>(static_cast<double>(m.at(row, 0)) * v.x + static_cast<double>(m.at(row, 1)) * v.y +
                              static_cast<double>(m.at(row, 2)) * v.z + offset);
}

}  // namespace

Point Matrix::transform(Point p) const {
    const Vector v{p.x, p.y, p.z};
    return {row_times(*this, 0, v, at(0, 3)), row_times(*this, 1, v, at(1, 3)), row_times(*this, 2, v, at(2, 3))};
}

Vector Matrix::transform(Vector v) const {
    return {row_times(*this, 0, v, 0), row_times(*this, 1, v, 0), row_times(*this, 2, v, 0)};
}

}  // namespace qvx::kit3d
