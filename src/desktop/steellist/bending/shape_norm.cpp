// The letter shapes that ISO and BS lists draw as their two-digit shapes.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "bending/shape_points.h"

namespace kolt {
namespace {

constexpr int normIso = 1;
constexpr int normBs = 2;
/// The flag of a value that each variant gives.
constexpr int varying = 1;

/// Every right-hand side reads the values as they were before the shape was rewritten.
void stirrupFromB1(BIEGEFORM& shape, const std::array<float, segmentCount>& old) {
    shape.values[2] = old[0];
    shape.values[3] = old[1];
    shape.lengthCorrection = -2 * (old[0] + old[1]);
}

/// The flag of a slot that holds one or more values of the letter shape: varying when any of them varies, else
/// `fixed`.
int flagFrom(std::initializer_list<int> oldFlags, int fixed) {
    return std::find(oldFlags.begin(), oldFlags.end(), varying) != oldFlags.end() ? varying : fixed;
}

void variableFlagsFromLegs(BIEGEFORM& shape, const std::array<int, segmentCount>& oldFlags) {
    shape.flags[2] = flagFrom({oldFlags[0]}, 0);
    shape.flags[3] = flagFrom({oldFlags[1]}, 0);
}

/// The angle of "B2" and "B4" moves to g, and varies there where it varied before.
void angleMovesToG(BIEGEFORM& shape, int oldFlag) {
    if (oldFlag == varying)
        shape.flags[6] = varying;
}

/// The inclined leg of a trapezoid over `run` and `height`. It keeps the sign of a run below zero, so that it stays a
/// leg no machine bends; a run of zero, "-0" as well, gives the height.
float inclinedLeg(float run, float height) {
    const float leg = std::sqrt(run * run + height * height);
    return run < 0 ? -leg : leg;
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
            angleMovesToG(shape, oldFlags[2]);
            shape.startHookType = shape.endHookType = 1;
            shape.startHookSide = shape.endHookSide = 1;
            shape.hookCount = 2;
            break;
        case 13:
            becomes(shape, 15, "25");
            v[0] = inclinedLeg(old[0], old[1]);
            v[1] = old[2];
            v[2] = inclinedLeg(old[3], old[1]);
            v[3] = v[4] = old[1];
            v[5] = 0;
            // Each leg of the "25" varies with the values of the trapezoid it is made of.
            shape.flags[0] = flagFrom({oldFlags[0], oldFlags[1]}, oldFlags[0]);
            shape.flags[1] = oldFlags[2];
            shape.flags[2] = flagFrom({oldFlags[3], oldFlags[1]}, oldFlags[3]);
            shape.flags[3] = oldFlags[1];
            shape.flags[4] = flagFrom({oldFlags[1]}, 0);
            shape.flags[5] = -1;
            break;
        case 14:
            becomes(shape, 16, "31");
            v[6] = old[4];
            v[3] = old[1];
            shape.flags[3] = flagFrom({oldFlags[1]}, 0);
            shape.flags[4] = -1;
            angleMovesToG(shape, oldFlags[4]);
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

VARL NormaliseVariantForNorm(const BIEGEFORM& letterShape, const VARL& row, int norm) {
    BIEGEFORM shape = letterShape;
    for (std::size_t i = 0; i < shape.values.size(); ++i) {
        if (letterShape.flags[i] == varying)
            shape.values[i] = row.values[i];
    }
    NormaliseShapeForNorm(shape, norm);
    if (shape.shapeNumber == letterShape.shapeNumber)
        return row;
    VARL normalised = row;
    normalised.values = shape.values;
    return normalised;
}

}  // namespace kolt
