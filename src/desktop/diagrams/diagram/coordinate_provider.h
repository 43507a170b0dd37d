#pragma once
// The mapping of a diagram's value points to device points: one mapping for each axis, chosen by the axis's
// scale type, and the units in which the diagram's values are expressed.

#include <QSharedPointer>

#include "diagram/curve_data.h"
#include "diagram/geometry.h"

namespace qvx::diagram::draw {

/// The mapping of one coordinate from the value range onto the device range.
class PartialValueCoordinateProviderBase {
  public:
    PartialValueCoordinateProviderBase(float deviceMin, float deviceMax, float valueMin, float valueMax)
        : deviceMin(deviceMin), deviceMax(deviceMax), valueMin(valueMin), valueMax(valueMax)
    {
    }
    virtual ~PartialValueCoordinateProviderBase() = default;
    /// The device coordinate of `value`; values beyond the range are clamped to its nearer end.
    virtual float map(float value) const = 0;

    float deviceMin;
    float deviceMax;
    float valueMin;
    float valueMax;
    /// Mirror the mapped coordinate inside the device range.
    bool inverted = false;
};

/// Proportional. valueMin gives exactly deviceMin and valueMax exactly deviceMax, for a reversed value range
/// too.
class LinearCoordinateProvider : public PartialValueCoordinateProviderBase {
  public:
    using PartialValueCoordinateProviderBase::PartialValueCoordinateProviderBase;
    float map(float value) const override;
};

/// Proportional in the decimal logarithm of the value; proportional in the value itself when a bound is not
/// above 0.
class LogarithmicCoordinateProvider : public PartialValueCoordinateProviderBase {
  public:
    using PartialValueCoordinateProviderBase::PartialValueCoordinateProviderBase;
    float map(float value) const override;
};

/// The share t of the value range, clamped to [0, 1], is shown at the share t^exponent of the device range.
class ExponentialCoordinateProvider : public PartialValueCoordinateProviderBase {
  public:
    ExponentialCoordinateProvider(float deviceMin, float deviceMax, float valueMin, float valueMax,
                                  double exponent)
        : PartialValueCoordinateProviderBase(deviceMin, deviceMax, valueMin, valueMax), exponent(exponent)
    {
    }
    float map(float value) const override;

    double exponent;
};

/// The scale types of a diagram axis.
enum ScaleType : int { Linear = 0, Logarithmic = 1, Square = 2, SquareRoot = 3 };

class CoordinateProvider {
  public:
    /// Maps the value box (min, max) onto `deviceBox`. A coordinate whose two values are equal gets a linear
    /// mapping over a range from 0 to that value, whatever its scale type; an unknown scale type is linear.
    /// The units of `min` become the diagram's units.
    CoordinateProvider(const ValueBox& deviceBox, const ValuePoint& min, const ValuePoint& max, int scaleX,
                       int scaleY);

    /// The device point of `point`, first converted into the diagram's units.
    Point map(const ValuePoint& point) const;
    ValueBox deviceBox() const;
    void setDeviceBox(const ValueBox& box);
    ValuePoint maxValuePoint() const;
    ValuePoint minValuePoint() const;
    void setInverted(bool x, bool y);

    QSharedPointer<PartialValueCoordinateProviderBase> x;
    QSharedPointer<PartialValueCoordinateProviderBase> y;
    int unitX = 0;
    int unitY = 0;
};

}  // namespace qvx::diagram::draw
