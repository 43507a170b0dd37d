#pragma once
// Lines of the plane in normal form, as the shape pictures measure with them: nx·x + ny·y + c = 0 with (nx, ny) of
// length 1 pointing to the right of the line's direction. Directions are in radians, from 0 up to 2 pi; notSet
// stands for the direction of a null vector. Everything is single precision, as the pictures have always been; a line
// at a quarter, half or three quarters of a turn, as the float constants give them, has its normal on an axis exactly.

#include <optional>

namespace kolt {

/// A point of the picture plane.
struct PlanePoint {
    float x = 0;
    float y = 0;
};

/// A line in normal form with its direction.
struct NormalLine {
    float nx = 0;
    float ny = 0;
    float c = 0;
    float direction = -999.0f;  ///< radians in [0, 2 pi); -999 for a line through a null vector
};

/// The direction of the vector (dx, dy) in [0, 2 pi): 0 along x, pi/2 along y. -999 when both parts are below
/// 1e-10 in magnitude.
float DirectionAngle(float dx, float dy);

/// The line from `from` towards `to`; a line of direction -999 and no normal when the points coincide.
NormalLine MakeLine(PlanePoint from, PlanePoint to);

/// The line through `point` with `radians` as its direction, brought into [0, 2 pi) first.
NormalLine MakeLineWithDirection(PlanePoint point, float radians);

/// The lines of one direction: through(point) gives MakeLineWithDirection(point, radians) to the last bit, with
/// the work that depends on the direction alone done once, for a label that tries many places.
class LineDirection {
  public:
    explicit LineDirection(float radians);
    NormalLine through(PlanePoint point) const;
    /// The direction of the lines, in [0, 2 pi).
    float direction() const { return unit_.direction; }

  private:
    float slope_;
    float e_;
    bool turned_;      ///< whether the normal is turned round to point to the right
    bool alongAxis_ = false;  ///< a quarter, half or three quarters of a turn: its normal lies on an axis exactly
    NormalLine unit_;  ///< the line through the origin
};

/// The same with the direction given in degrees, brought into [0, 360) in degrees first.
NormalLine MakeLineWithDegrees(PlanePoint point, float degrees);

/// The line through `point` turned a quarter turn to the left of `line`.
NormalLine PerpendicularLine(const NormalLine& line, PlanePoint point);

/// `line` moved by `offset` to the left of its direction (its constant grows by `offset`).
inline NormalLine ParallelLine(float offset, const NormalLine& line) {
    NormalLine moved = line;
    moved.c += offset;
    return moved;
}

/// Where the two lines meet; nothing for parallel lines (a determinant of exactly 0). Inline, as the dimension
/// labels call it for every step a label moves.
inline std::optional<PlanePoint> IntersectLines(const NormalLine& first, const NormalLine& second) {
    const float determinant = first.nx * second.ny - second.nx * first.ny;
    if (determinant == 0)
        return std::nullopt;
    return PlanePoint{(second.c * first.ny - first.c * second.ny) / determinant,
                      (first.c * second.nx - second.c * first.nx) / determinant};
}

/// The signed distance of `point` from `line`, positive to its right; 0 below 1e-6 in magnitude.
float SignedDistanceToLine(PlanePoint point, const NormalLine& line);

}  // namespace kolt
