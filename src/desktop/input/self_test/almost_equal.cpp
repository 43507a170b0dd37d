#include <cmath>
#include <limits>

#include "qvx/h/self_test.h"

namespace {

template <class Real>
bool almostEqual(Real a, Real b, int digits) {
    if (digits == 0) {
        return std::trunc(a) == std::trunc(b);
    }
    const Real difference = std::fabs(a - b);
    if (digits < 0) {
        return difference < std::numeric_limits<Real>::epsilon();
    }
    return difference < static_cast<Real>(std::pow(10.0, -digits));
}

}  // namespace

bool isAlmostEqual(double a, double b, int digits) {
    return almostEqual(a, b, digits);
}

bool isAlmostEqual(float a, float b, int digits) {
    return almostEqual(a, b, digits);
}
