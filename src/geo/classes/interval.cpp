#include "qvx/geo/classes/interval.h"

#include <algorithm>
#include <cmath>

#include "qvx/geo/numeric/distances.h"

namespace qvx::geo {

double Interval::minVal() const {
    return std::min(m_t[0], m_t[1]);
}
double Interval::maxVal() const {
    return std::max(m_t[0], m_t[1]);
}
double Interval::mid() const {
    return (m_t[0] + m_t[1]) * 0.5;
}
double Interval::length() const {
    return std::abs(m_t[1] - m_t[0]);
}

bool Interval::contains(double x, double tolerance) const {
    if (x < m_t[0] - tolerance) {
        return false;
    }
    return x <= m_t[1] + tolerance;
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
    return (2 * s - m_t[0] - m_t[1]) / (m_t[1] - m_t[0]);
}

}  // namespace qvx::geo
