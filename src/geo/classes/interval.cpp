#include "qvx/geo/classes/interval.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "qvx/geo/numeric/distances.h"

namespace qvx::geo {

double Interval::minVal() const {
    return std::min(m_t[0], m_t[1]);
}
double Interval::maxVal() const {
    return std::max(m_t[0], m_t[1]);
}
double Interval::mid() const {
    // Also where the sum of the ends lies beyond the largest double.
    return std::midpoint(m_t[0], m_t[1]);
}
double Interval::length() const {
    return std::abs(m_t[1] - m_t[0]);
}

bool Interval::contains(double x, double tolerance) const {
    // Written so that an end, parameter or tolerance that is not a number contains nothing.
    return x >= m_t[0] - tolerance && x <= m_t[1] + tolerance;
}

double Interval::sFromXi(double xi) const {
    if (length() < zero_length) {
        return mid();
    }
    return at_symmetric_parameter(m_t[0], m_t[1], xi);
}

double Interval::xiFromS(double s) const {
    if (length() < zero_length) {
        return 0;
    }
    const double xi = (2 * s - m_t[0] - m_t[1]) / (m_t[1] - m_t[0]);
    if (std::isfinite(xi) || !std::isfinite(s) || !std::isfinite(m_t[0]) || !std::isfinite(m_t[1])) {
        return xi;
    }
    // A sum or difference beyond the largest double: taken of halves, which elsewhere would round otherwise.
    return (s - mid()) / (m_t[1] / 2 - m_t[0] / 2);
}

}  // namespace qvx::geo
