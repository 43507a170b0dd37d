// The orientation, extents, scale and width range of a shape picture.

#include "bending/picture_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "bending/lines.h"
#include "bending/rotations.h"
#include "reader/angles.h"
#include "reader/numbers.h"

namespace kolt {
namespace {

// A value this small counts as "shows no value".
constexpr float noValue = 2.220446049250313e-10f;
// A picture more than this much higher than wide is turned on its side.
constexpr float tallness = 1.1f;
// Axis sums this close to each other give no principal direction.
constexpr float roundness = 1e-5f;
// A free form whose ends are closer than this many longest legs is laid along its longest leg.
constexpr float closedFormLegs = 5.0f;

bool isFreeForm(int number) {
    return number >= 34 && number <= 36;
}

float planeLength(const BIEGEPUNKT& from, const BIEGEPUNKT& to) {
    return std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y));
}

/// From the coordinates as written, so that a leg along an axis is as long as their difference was written.
float spaceLength(const BIEGEPUNKT& from, const BIEGEPUNKT& to) {
    const double dx = writtenDifference(from.x, to.x), dy = writtenDifference(from.y, to.y),
                 dz = writtenDifference(from.z, to.z);
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

/// The largest coordinate of the two points.
float reachOf(const BIEGEPUNKT& from, const BIEGEPUNKT& to) {
    return std::max(
        {std::fabs(from.x), std::fabs(from.y), std::fabs(from.z), std::fabs(to.x), std::fabs(to.y), std::fabs(to.z)});
}

/// Length-weighted sums of the segments' midpoints.
struct WeightedSums {
    float l = 0, x = 0, y = 0, xx = 0, yy = 0, xy = 0;

    void add(float length, float mx, float my) {
        l += length;
        x += length * mx;
        y += length * my;
        xx += length * mx * mx;
        yy += length * my * my;
        xy += length * mx * my;
    }
};

void addChord(WeightedSums& sums, PlanePoint from, PlanePoint to) {
    const float length = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y));
    sums.add(length, (from.x + to.x) / 2, (from.y + to.y) / 2);
}

/// The direction along which a free form lies: its principal axis, or its longest straight leg when the form
/// nearly closes on itself.
float mainDirection(const std::vector<BIEGEPUNKT>& points) {
    float longest = 0;
    float longestDirection = 0;
    WeightedSums sums;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const BIEGEPUNKT& from = points[i - 1];
        const BIEGEPUNKT& to = points[i];
        if (from.bulge == 0) {
            const float length = planeLength(from, to);
            if (length > longest) {
                longest = length;
                longestDirection = DirectionAngle(to.x - from.x, to.y - from.y);
            }
            sums.add(length, (from.x + to.x) / 2, (from.y + to.y) / 2);
            continue;
        }
        const ArcSegment arc = ArcOfSegment(points, i, 1.0f);
        PlanePoint previous{from.x, from.y};
        for (const PlanePoint& next : arc.chordEnds) {
            addChord(sums, previous, next);
            previous = next;
        }
    }
    float phi = 0;
    if (sums.l != 0) {
        const float meanX = sums.x / sums.l;
        const float meanY = sums.y / sums.l;
        const float a = sums.xx - meanX * meanX * sums.l;
        const float b = sums.yy - meanY * meanY * sums.l;
        if (std::fabs(b - a) > std::fabs(a + b) * roundness)
            phi = 0.5f * std::atan(2 * (sums.xy - meanX * meanY * sums.l) / (a - b));
    }
    if (longest > 0 && planeLength(points.front(), points.back()) < closedFormLegs * longest)
        phi = longestDirection;
    return phi;
}

void turnInPlane(std::vector<BIEGEPUNKT>& points, float phi) {
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    for (BIEGEPUNKT& point : points) {
        const float x = point.x;
        point.x = x * c + point.y * s;
        point.y = point.y * c - x * s;
    }
}

/// Free forms seen after their two rotations, and those laid along their main direction.
void orient(std::vector<BIEGEPUNKT>& points, const BIEGEFORM& shape) {
    if (shape.shapeNumber == 37 || shape.shapeNumber == 38) {
        TransformShapePoints(points, AxisRotationMatrix(1, -shape.angle1 * degree));
        TransformShapePoints(points, AxisRotationMatrix(2, -shape.angle2 * degree));
    }
    if (isFreeForm(shape.shapeNumber) && points.size() >= 2) {
        const float phi = mainDirection(points);
        if (phi != 0)
            turnInPlane(points, phi);
    }
}

/// The characters of the label that the shortest segment value will show.
int labelCharacters(float value, bool millimetre) {
    const int centimetres = roundToInt(100.0f * value);
    if (millimetre)
        return static_cast<int>(printedText(centimetres * 10, "%i").size());
    if (centimetres > 99)
        return static_cast<int>(printedText(value, "%1.2f").size());
    return static_cast<int>(printedText(centimetres, "%i").size());
}

int widthRange(int number, float width, const PictureFrame& frame) {
    if (number == 1 || number == 2 || number == 39)
        return 1;
    int range = 1;
    if (width > frame.twoRangeWidth)
        range = 3;
    else if (width > frame.oneRangeWidth)
        range = 2;
    return std::min(range, frame.rangeLimit);
}

float fittedScale(float scale, float width, int range, float smallestSize, const PictureFrame& frame) {
    if (width == 0)
        return scale;
    if (range == 2) {
        if (width * scale > frame.twoRangeWidth)
            scale = frame.twoRangeWidth / width;
    } else if (range == 3) {
        if (width * scale > frame.threeRangeWidth)
            scale = frame.threeRangeWidth / width;
    } else {
        scale = frame.oneRangeWidth / width * frame.pictureFactor;
    }
    if (smallestSize > width * scale)
        scale = smallestSize / width;
    return scale;
}

}  // namespace

float shownLength(const BIEGEFORM& shape, float drawn, float reach) {
    // A few units in the last place of single precision, relative to the value or to the coordinates, which drawing
    // a leg from an angle or from other legs gives or takes. Far from the origin that spans values a little apart,
    // 0.01249 and 0.0125 m at 10 m, and the nearest of them is the one drawn.
    constexpr float sameLength = 4e-6f;
    float shown = drawn;
    float nearest = std::numeric_limits<float>::infinity();
    for (const float value : shape.values) {
        const float gap = std::fabs(drawn - value);
        if (value > 0 && gap <= sameLength * std::max(value, reach) && gap < nearest) {
            shown = value;
            nearest = gap;
        }
    }
    return shown;
}

PictureFit FitShapePicture(ShapePoints& table, const BIEGEFORM& shape, const PictureFrame& frame) {
    std::vector<BIEGEPUNKT>& points = table.points;
    const int number = shape.shapeNumber;
    PictureFit fit;
    // Legs are as long as the points give them as built: turning a free form moves its coordinates off the decimals
    // they were written as.
    const std::vector<BIEGEPUNKT> built = points;
    orient(points, shape);
    const std::size_t first = (table.hookFlags & 1) != 0 ? 2 : 0;
    const std::size_t last = (table.hookFlags & 2) != 0 ? points.size() - 1 : points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        fit.extents.widen(points[i].x, points[i].y);
        if (i == 0)
            continue;
        BIEGEPUNKT& start = points[i - 1];
        if (points[i].kind == 4)
            ++fit.freeFormPointCount;
        if (number == 5 || number == 6 || number == 17)
            --fit.freeFormPointCount;
        if (start.bulge != 0) {
            const float arcLength = WidenExtentsByArc(points, i, fit.extents);
            if (start.arcLength == 0)
                start.arcLength = arcLength;
        } else if (std::fabs(start.value) <= noValue) {
            // A leg of a form from coordinates may rise or drop as well: it is as long as it runs in space.
            start.value = shownLength(shape, spaceLength(built[i - 1], built[i]), reachOf(built[i - 1], built[i]));
        }
        if (i >= first && i < last && points[i].kind >= 1 && start.value > 0 && start.value < fit.shortestValue)
            fit.shortestValue = start.value;
    }
    Extents& e = fit.extents;
    float height = e.maxY - e.minY;
    float width = e.maxX - e.minX;
    fit.height = height;
    if (height > tallness * width) {
        for (BIEGEPUNKT& point : points) {
            const float x = point.x;
            point.x = point.y;
            point.y = -x;
            std::swap(point.dx, point.dy);
        }
        e = {e.maxY, -e.minX, e.minY, -e.maxX};
        std::swap(height, width);
    }
    // A round stirrup is drawn at a fixed size; one of no diameter keeps scale 1.
    float scale = number == 33 && shape.values[0] != 0 ? 0.7f / shape.values[0] : 1.0f;
    const float labelSize =
        isFreeForm(number)
            ? frame.textHeight
            : static_cast<float>(labelCharacters(fit.shortestValue, frame.millimetre)) * frame.textHeight * 0.5f;
    if (labelSize > fit.shortestValue * scale)
        scale = labelSize / fit.shortestValue;
    fit.widthRange = widthRange(number, width * scale, frame);
    fit.scale = fittedScale(scale, width, fit.widthRange, table.smallestSize, frame);
    // A picture so small (legs of 1e-37 m, a float's denormals) that no float scale brings it to size in display units
    // would be drawn at infinity, and the page with it: it is drawn as a picture of no size is.
    if (!std::isfinite(fit.scale * displayUnitsPerListUnit) || !std::isfinite(width)) {
        fit.widthRange = widthRange(number, width, frame);
        fit.scale = 1;
    }
    return fit;
}

}  // namespace kolt
