// Rotations about the axes, planes through three points and the bend angles of shapes bent in space.

#include "bending/rotations.h"

#include <cmath>

#include "bending/lines.h"
#include "reader/angles.h"

namespace kolt {
namespace {

// A bend is only measured behind a segment that shows more than this length.
constexpr float shortestMeasuredLeg = 0.01f;

SpacePoint minus(SpacePoint a, SpacePoint b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

SpacePoint cross(SpacePoint a, SpacePoint b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

SpacePoint spacePointOf(const BIEGEPUNKT& point) {
    return {point.x, point.y, point.z};
}

/// The angle that turns the part `along` of a normal into the part `onto`: -atan(along/onto), or a quarter turn
/// by the sign of `along` when `onto` is 0.
float levellingAngle(float along, float onto) {
    // Dividing by an `onto` of 0 is avoided here; the quarter turn carries `along` onto the
    // positive side of `onto` whichever its sign.
    if (onto == 0)
        return along > 0 ? -halfPi : halfPi;
    return -std::atan(along / onto);
}

std::array<SpacePoint, 3> turned(const std::array<SpacePoint, 3>& points, int axis, float angle) {
    return TransformPointTriple(AxisRotationMatrix(axis, angle), points);
}

/// The three points turned so that their plane lies parallel to the x-y plane.
std::array<SpacePoint, 3> levelled(std::array<SpacePoint, 3> points) {
    SpacePoint normal = PlaneThroughPoints(points).normal;
    // The normal is already along z, or null because the points lie on one line; either way they
    // come back unturned.
    if (normal.x == 0 && normal.y == 0)
        return points;
    // Turning about z first brings the normal's x to 0, so that one turn about x can then clear
    // its y.
    points = turned(points, 3, levellingAngle(normal.x, normal.y));
    // The first turn changes the normal's y, so the second angle has to come from the turned
    // points.
    normal = PlaneThroughPoints(points).normal;
    return turned(points, 1, levellingAngle(normal.y, normal.z));
}

// Brings an angle into (-180, 180] by whole turns: 270 becomes -90, and -180 becomes 180.
float degreesWithinHalfTurn(float radians) {
    float degrees = radians * 180.0f / pi;
    while (degrees > 180)
        degrees -= 360;
    while (degrees <= -180)
        degrees += 360;
    return degrees;
}

}  // namespace

Matrix4 AxisRotationMatrix(int axis, float angle) {
    Matrix4 matrix{};
    for (std::size_t k = 0; k < 4; ++k)
        matrix[k][k] = 1;
    if (axis < 1 || axis > 3)
        return matrix;
    // The sine sits above the diagonal for each axis, so the sense differs: a quarter turn about
    // axis 3 takes (1, 0, 0) to (0, -1, 0), while one about axis 2 takes (0, 0, 1) to (1, 0, 0).
    const std::size_t low = axis == 1 ? 1 : 0;
    const std::size_t high = axis == 3 ? 1 : 2;
    matrix[low][low] = matrix[high][high] = std::cos(angle);
    matrix[low][high] = std::sin(angle);
    matrix[high][low] = -std::sin(angle);
    return matrix;
}

SpacePoint TransformPoint(const Matrix4& m, SpacePoint p) {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

void TransformShapePoints(std::vector<BIEGEPUNKT>& points, const Matrix4& matrix) {
    // Only x, y and z change; dx, dy, dz, value and bulge keep what they held before the turn.
    for (BIEGEPUNKT& point : points) {
        const SpacePoint moved = TransformPoint(matrix, spacePointOf(point));
        point.x = moved.x;
        point.y = moved.y;
        point.z = moved.z;
    }
}

std::array<SpacePoint, 3> TransformPointTriple(const Matrix4& matrix, const std::array<SpacePoint, 3>& points) {
    return {TransformPoint(matrix, points[0]), TransformPoint(matrix, points[1]), TransformPoint(matrix, points[2])};
}

Plane PlaneThroughPoints(const std::array<SpacePoint, 3>& points) {
    SpacePoint normal = cross(minus(points[1], points[0]), minus(points[2], points[0]));
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // Points on one line give a null normal, which is left undivided; d is then 0 too.
    if (length != 0)
        normal = {normal.x / length, normal.y / length, normal.z / length};
    return {normal, -(normal.x * points[0].x + normal.y * points[0].y + normal.z * points[0].z)};
}

// `i` must be at least 1, as point `i - 1` is read at once.
void ComputeBendAngle(std::vector<BIEGEPUNKT>& points, std::size_t i) {
    BIEGEPUNKT& end = points[i];
    BIEGEPUNKT& bend = points[i - 1];
    // A value already there is kept. This comes before the angle because the length test below
    // reads it.
    if (bend.value == 0)
        bend.value = std::sqrt(end.dx * end.dx + end.dy * end.dy + end.dz * end.dz);
    if (i < 2)
        return;
    const BIEGEPUNKT& start = points[i - 2];
    const SpacePoint origin = spacePointOf(start);
    const auto [a, b, c] =
        levelled({SpacePoint{}, minus(spacePointOf(bend), origin), minus(spacePointOf(end), origin)});
    const float into = DirectionAngle(b.x - a.x, b.y - a.y);
    const float outOf = DirectionAngle(c.x - b.x, c.y - b.y);
    float turn = 0;
    if (bend.value > shortestMeasuredLeg && into != notSet && outOf != notSet) {
        // Twice the arctangent of a bulge is half its arc's angle, which turns the chord's
        // direction into the tangent's at the bend: a bulge of 1, a half circle, shifts it by 90
        // degrees.
        const float before = -into - 2 * std::atan(start.bulge);
        const float after = -outOf + 2 * std::atan(bend.bulge);
        turn = degreesWithinHalfTurn(after - before);
    }
    // Both directions were negated above, so this restores the sign: straight segments heading 0
    // and then 90 degrees give a turn of -90 and a bend angle of 90.
    bend.bendAngle = -turn;
}

}  // namespace kolt
