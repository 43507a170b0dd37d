#include <cmath>
#include <limits>

#include "qvx/h/self_test.h"

namespace {

template <class Real>
bool almostEqual(Real a, Real b, int digits) {
    // Equal values are equal at any count of digits, also infinities, whose difference is no number.
    if (a == b) {
        return true;
    }
    if (digits == 0) {
        return std::trunc(a) == std::trunc(b);
    }
    // In double, a float's difference is exact and the bound is not rounded to the float nearest it.
    const double difference = std::fabs(static_cast<double>(a) - static_cast<double>(b));
    if (digits < 0) {
        return difference < std::numeric_limits<Real>::epsilon();
    }
    return difference < std::pow(10.0, -digits);
}

}  // namespace

bool isAlmostEqual(double a, double b, int digits) {
    return almostEqual(a, b, digits);
}

bool isAlmostEqual(float a, float b, int digits) {
    return almostEqual(a, b, digits);
}
