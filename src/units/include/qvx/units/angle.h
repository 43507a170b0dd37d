#pragma once
// A plane angle as a value.

namespace qvx::units {

/// A plane angle, held in radians. Any value is allowed; nothing is brought into a range.
class Angle {
  public:
    constexpr Angle() = default;
    constexpr explicit Angle(double radians) : radians_(radians) {}

    static constexpr Angle from_degrees(double degrees) { return Angle(degrees * pi / 180.0); }

    constexpr double radians() const { return radians_; }
    constexpr double degrees() const { return radians_ * 180.0 / pi; }

    friend constexpr bool operator==(Angle, Angle) = default;

  private:
    static constexpr double pi = 3.14159265358979323846;
    double radians_ = 0;
};

}  // namespace qvx::units
