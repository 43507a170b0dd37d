#include "diagram/coordinate_provider.h"

#include <algorithm>
#include <cmath>

namespace qvx::diagram::draw {

namespace {

/// `value` held inside the value range of `m`; values within the tolerance of a bound stay as they are.
float clamped(const PartialValueCoordinateProviderBase& m, float value)
{
    if (singleValue(m.valueMin, m.valueMax))
        return nearlyEqual(value, m.valueMin) ? value : m.valueMin;
    const float lo = std::min(m.valueMin, m.valueMax);
    const float hi = std::max(m.valueMin, m.valueMax);
    if (value < lo && !nearlyEqual(value, lo))
        return lo;
    if (value > hi && !nearlyEqual(value, hi))
        return hi;
    return value;
}

/// The share of the value range up to `value`, in [0, 1].
float shareOfRange(const PartialValueCoordinateProviderBase& m, float value)
{
    // In double: the width of a range near the float limits is beyond them.
    const double t = (double(clamped(m, value)) - m.valueMin) / (double(m.valueMax) - m.valueMin);
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

bool isZero(float v) { return nearlyEqual(v, 0.0f); }

}  // namespace

float LinearCoordinateProvider::map(float value) const
{
    value = clamped(*this, value);
    // Signed widths, so that valueMax reaches deviceMax also for a reversed value range.
    // In double: the width of a range near the float limits is beyond them.
    const double w = double(valueMax) - valueMin;
    const float d = deviceMax - deviceMin;
    if (singleValue(valueMin, valueMax)) {
        if (isZero(value))
            return deviceMin + d / 2;
        return value > 0 ? deviceMax : deviceMin;
    }
    const float t = static_cast<float>((double(value) - valueMin) / w);
    if (isZero(t))
        return deviceMin;
    if (isZero(t - 1))
        return deviceMax;
    return deviceMin + t * d;
}

float LogarithmicCoordinateProvider::map(float value) const
{
    if (!(valueMin > 0 && valueMax > 0))
        return LinearCoordinateProvider(deviceMin, deviceMax, valueMin, valueMax).map(value);
    // Held strictly inside the range: a value that the tolerance lets pass may be 0 or below, which has no
    // logarithm.
    const float v = std::clamp(value, std::min(valueMin, valueMax), std::max(valueMin, valueMax));
    // In double: the logarithms of the ends of a narrow range of large values are one float.
    const double lo = std::log10(double(valueMin));
    const double t = (std::log10(double(v)) - lo) / (std::log10(double(valueMax)) - lo);
    return static_cast<float>(deviceMin + t * (double(deviceMax) - deviceMin));
}

float ExponentialCoordinateProvider::map(float value) const
{
    const double t = shareOfRange(*this, value);
    return static_cast<float>(deviceMin + std::pow(t, exponent) * (double(deviceMax) - deviceMin));
}

namespace {

/// The mapping of one coordinate from the device range [d0, d1] and the values v0, v1.
QSharedPointer<PartialValueCoordinateProviderBase> mappingFor(float d0, float d1, float v0, float v1, int scale)
{
    if (singleValue(v0, v1)) {
        const float v = v0;
        const float lo = isZero(v) ? v : std::min(0.0f, v);
        const float hi = isZero(v) ? v : std::max(0.0f, v);
        return QSharedPointer<LinearCoordinateProvider>::create(d0, d1, lo, hi);
    }
    switch (scale) {
    case Logarithmic:
        return QSharedPointer<LogarithmicCoordinateProvider>::create(d0, d1, v0, v1);
    case Square:
        return QSharedPointer<ExponentialCoordinateProvider>::create(d0, d1, v0, v1, 2.0);
    case SquareRoot:
        return QSharedPointer<ExponentialCoordinateProvider>::create(d0, d1, v0, v1, 0.5);
    default:
        return QSharedPointer<LinearCoordinateProvider>::create(d0, d1, v0, v1);
    }
}

float mapped(const PartialValueCoordinateProviderBase& m, float value)
{
    const float device = m.map(value);
    return m.inverted ? m.deviceMax - (device - m.deviceMin) : device;
}

}  // namespace

CoordinateProvider::CoordinateProvider(const ValueBox& box, const ValuePoint& min, const ValuePoint& max,
                                       int scaleX, int scaleY)
    : x(mappingFor(box.minX, box.maxX, min.x, max.x, scaleX)),
      y(mappingFor(box.minY, box.maxY, min.y, max.y, scaleY)),
      unitX(min.unitX),
      unitY(min.unitY)
{
}

Point CoordinateProvider::map(const ValuePoint& point) const
{
    const bool same_units = point.unitX == unitX && point.unitY == unitY;
    const ValuePoint p = same_units ? point : rescaled(point, unitX, unitY);
    return {mapped(*x, p.x), mapped(*y, p.y)};
}

ValueBox CoordinateProvider::deviceBox() const { return {x->deviceMin, y->deviceMin, x->deviceMax, y->deviceMax}; }

void CoordinateProvider::setDeviceBox(const ValueBox& box)
{
    x->deviceMin = box.minX;
    x->deviceMax = box.maxX;
    y->deviceMin = box.minY;
    y->deviceMax = box.maxY;
}

ValuePoint CoordinateProvider::maxValuePoint() const { return {x->valueMax, y->valueMax, unitX, unitY}; }

ValuePoint CoordinateProvider::minValuePoint() const { return {x->valueMin, y->valueMin, unitX, unitY}; }

void CoordinateProvider::setInverted(bool invertX, bool invertY)
{
    x->inverted = invertX;
    y->inverted = invertY;
}

}  // namespace qvx::diagram::draw
