// Lines in normal form and the directions of vectors.

#include "bending/lines.h"

#include <cmath>
#include <numbers>

#include "bending/shape_points.h"
#include "reader/angles.h"

namespace kolt {
namespace {

constexpr float nullPart = 1e-10f;
constexpr float onLine = 1e-6f;
// A normal whose direction strays this far from the wanted one points the wrong way and is turned round.
constexpr float directionSlack = 0.01f;

/// One turn as the float constants count it: directions made by adding `pi` and `halfPi` reach it at a right angle.
constexpr float floatTurn = 2 * pi;

/// Within a turn either side, by one float turn, which is exact and keeps sums of the float constants on their right
/// angles (`halfPi` past three quarters of a turn is 0 to the bit). Further out from the angle's sine and cosine,
/// which reduce any angle exactly and at once: float's turn, 1.7e-7 longer than the true one, strays by that much
/// every turn, by 0.27 radians at 1e7.
float withinFullTurn(float radians) {
    if (radians >= -floatTurn && radians < 2 * floatTurn) {
        const float turned = radians < 0 ? radians + floatTurn : radians >= floatTurn ? radians - floatTurn : radians;
        return turned >= floatTurn ? 0.0f : turned;
    }
    double angle = std::atan2(std::sin(double(radians)), std::cos(double(radians)));
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    const float turned = static_cast<float>(angle);
    return turned >= floatTurn ? 0.0f : turned;
}

/// The directions along the axes other than 0, as the float constants give them, with their normals to the right. A
/// float quarter or half turn has a tangent that is large or small but neither infinite nor 0, which left such lines a
/// hair off their axis: a leg pointing left or up was not parallel to one pointing right or down, and the two met some
/// millions of units away.
struct AxisDirection {
    float angle;
    PlanePoint normal;
};
constexpr AxisDirection axisDirections[] = {{halfPi, {1, 0}}, {pi, {0, 1}}, {pi + halfPi, {-1, 0}}};

}  // namespace

float DirectionAngle(float dx, float dy) {
    if (std::fabs(dx) < nullPart && std::fabs(dy) < nullPart)
        return notSet;
    if (dy == 0)
        return dx > 0 ? 0.0f : pi;
    float angle = 0;
    if (std::fabs(dy) <= std::fabs(dx)) {
        angle = std::atan(dy / dx);
        if (angle <= 0)
            angle += pi;
    } else {
        angle = halfPi - std::atan(dx / dy);
    }
    if (dy < 0)
        angle += pi;
    return angle;
}

NormalLine MakeLine(PlanePoint from, PlanePoint to) {
    const float direction = DirectionAngle(to.x - from.x, to.y - from.y);
    if (direction == notSet)
        return {};
    return MakeLineWithDirection(from, direction);
}

NormalLine MakeLineWithDirection(PlanePoint point, float radians) {
    return LineDirection(radians).through(point);
}

LineDirection::LineDirection(float radians) : slope_(0), e_(0), turned_(false) {
    // No number gives the line of no direction, as a null vector does.
    if (!std::isfinite(radians))
        return;
    const float angle = withinFullTurn(radians);
    for (const AxisDirection& axis : axisDirections) {
        if (angle == axis.angle) {
            unit_ = {axis.normal.x, axis.normal.y, 0.0f, angle};
            alongAxis_ = true;
            return;
        }
    }
    slope_ = std::tan(angle);
    e_ = -1.0f / std::sqrt(slope_ * slope_ + 1.0f);
    unit_ = {e_ * slope_, -e_, 0.0f, angle};
    turned_ = std::fabs(DirectionAngle(-unit_.ny, unit_.nx) - angle) > directionSlack;
    if (turned_) {
        unit_.direction = DirectionAngle(unit_.ny, -unit_.nx);
        unit_.nx = -unit_.nx;
        unit_.ny = -unit_.ny;
    }
}

NormalLine LineDirection::through(PlanePoint point) const {
    NormalLine line = unit_;
    if (alongAxis_) {
        line.c = -(unit_.nx * point.x + unit_.ny * point.y);
        return line;
    }
    const float c = (point.y - point.x * slope_) * e_;
    line.c = turned_ ? -c : c;
    return line;
}

NormalLine MakeLineWithDegrees(PlanePoint point, float degrees) {
    // Whole turns go in degrees, exactly, so that 450 and -270 degrees are the line of 90 to the bit.
    constexpr float degreesInTurn = 360.0f;
    float within = std::fmod(degrees, degreesInTurn);
    if (within < 0)
        within += degreesInTurn;
    return MakeLineWithDirection(point, within >= degreesInTurn ? 0.0f : within * degree);
}

NormalLine PerpendicularLine(const NormalLine& line, PlanePoint point) {
    return MakeLineWithDirection(point, line.direction + halfPi);
}

float SignedDistanceToLine(PlanePoint point, const NormalLine& line) {
    const float distance = line.nx * point.x + line.ny * point.y + line.c;
    return std::fabs(distance) < onLine ? 0.0f : distance;
}

}  // namespace kolt
