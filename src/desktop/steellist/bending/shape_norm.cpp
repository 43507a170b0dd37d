// The letter shapes that ISO and BS lists draw as their two-digit shapes.

#include <cmath>

#include "bending/shape_points.h"

namespace kolt {
namespace {

constexpr int normIso = 1;
constexpr int normBs = 2;

/// Every right-hand side reads the values as they were before the shape was rewritten.
void stirrupFromB1(BIEGEFORM& shape, const std::array<float, segmentCount>& old) {
    shape.values[2] = old[0];
    shape.values[3] = old[1];
    shape.lengthCorrection = -2 * (old[0] + old[1]);
}

void variableFlagsFromLegs(BIEGEFORM& shape, const std::array<int, segmentCount>& oldFlags) {
    shape.flags[2] = oldFlags[0] == 1 ? 1 : 0;
    shape.flags[3] = oldFlags[1] == 1 ? 1 : 0;
}

void becomes(BIEGEFORM& shape, int number, const char* code) {
    shape.shapeNumber = number;
    shape.code = QLatin1String(code);
}

}  // namespace

void NormaliseShapeForNorm(BIEGEFORM& shape, int norm) {
    if (norm != normIso && norm != normBs) return;
    const auto old = shape.values;
    const auto oldFlags = shape.flags;
    auto& v = shape.values;
    switch (shape.shapeNumber) {
        case 11:
            becomes(shape, 16, "31");
            stirrupFromB1(shape, old);
            variableFlagsFromLegs(shape, oldFlags);
            break;
        case 12:
            becomes(shape, 16, "31");
            v[6] = old[2];
            stirrupFromB1(shape, old);
            variableFlagsFromLegs(shape, oldFlags);
            shape.startHookType = shape.endHookType = 1;
            shape.startHookSide = shape.endHookSide = 1;
            shape.hookCount = 2;
            break;
        case 13:
            becomes(shape, 15, "25");
            v[0] = std::sqrt(old[0] * old[0] + old[1] * old[1]);
            v[1] = old[2];
            v[2] = std::sqrt(old[3] * old[3] + old[1] * old[1]);
            v[3] = v[4] = old[1];
            v[5] = 0;
            shape.flags[4] = 0;
            shape.flags[5] = -1;
            break;
        case 14:
            becomes(shape, 16, "31");
            v[6] = old[4];
            v[3] = old[1];
            shape.flags[4] = -1;
            shape.lengthCorrection = -(2 * old[1] + old[0] + old[2]);
            shape.startHookType = 1;
            shape.endHookSide = 1;
            shape.hookCount = 1;
            break;
        case 33: shape.code = QStringLiteral("67"); break;
        case 30: shape.code = QStringLiteral("77"); break;
        default: break;
    }
}

}  // namespace kolt
