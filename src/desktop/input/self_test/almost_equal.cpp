#include <cmath>
#include <limits>

#include "qvx/h/self_test.h"

namespace {

template <class Real>
bool almostEqual(Real a, Real b, int digits) {
    if (digits == 0) {
        return std::trunc(a) == std::trunc(b);
    }
    // In double, a float's difference is exact and the bound is not rounded to the float nearest it. A bound of
    // more digits than a double holds comes out as 0, so equal values are taken as such before it.
    const double difference = std::fabs(static_cast<double>(a) - static_cast<double>(b));
    if (digits < 0) {
        return difference < std::numeric_limits<Real>::epsilon();
    }
    return difference == 0 || difference < std::pow(10.0, -digits);
}

}  // namespace

bool isAlmostEqual(double a, double b, int digits) {
    return almostEqual(a, b, digits);
}

bool isAlmostEqual(float a, float b, int digits) {
    return almostEqual(a, b, digits);
}
