#pragma once
// The point table of a bending shape: the bar as a polyline with arcs in the shape's own plane, in the length
// unit of the steel list, with the value, label and dimensioning of every segment. The bending list builds it
// for each row; the picture fitting, the dimension labels and the BVBS records read it.

#include <cstddef>
#include <vector>

#include "reader/records.h"

namespace kolt {

/// Direction or bend angle not yet set.
inline constexpr float notSet = -999.0f;

/// One point of a shape. Fields about "the segment ending here" describe the segment from the point before.
struct BIEGEPUNKT {
    float x = 0, y = 0, z = 0;  ///< z only for free forms
    float offsetX = 0, offsetY = 0;  ///< added when drawn, so that overlapping legs show side by side
    float dx = 0, dy = 0, dz = 0;    ///< difference to the point before
    float value = 0;      ///< length shown for the segment to the next point; 0 takes the geometric length
    float bulge = 0;      ///< tan(theta / 4) of the arc to the next point, 0 for a straight segment
    float radius = 0, arcLength = 0;  ///< of the arc starting here, set by the picture
    float direction = notSet;          ///< of the segment ending here, radians
    float rise = 0;
    float arcAngle = 0;  ///< degrees
    int kind = 1;        ///< 1 normal, 0 none, 2 and 3 inclined with projections, 4 curve or free form
    int label = 0;       ///< 0 none, 1 to 7 for the letters a to g
    int labelShift = 1;  ///< 1 along the segment, -1 the other way, 0 not moved
    int pointNumber = 0;
    int hookType = 0;
    float bendAngle = notSet;  ///< degrees
    int section = -1;          ///< the entry of the coordinate list a free-form point stands for; -1 for others
};

/// A hook direction in the frame of the adjoining segment, per unit of hook length.
struct HookVector {
    float along = 0;
    float across = 0;
};

/// What the point builder needs of the document beside the shape.
struct ShapeSetting {
    int norm = 0;                         ///< 0 DIN, 1 ISO, 2 BS
    float hookAngle = 0.78539819f;        ///< the hook record's angle less pi/2
    float rowHeight = 0;                  ///< of the list, in its page unit; shape 33 keeps its legs apart by it
    bool formatDeclared = false;          ///< the file declared its format version
    const std::vector<XABSCHN>* sections = nullptr;  ///< the coordinates of the free forms
};

/// The point table of one shape with what was worked out beside it.
struct ShapePoints {
    std::vector<BIEGEPUNKT> points;
    HookVector startHook;
    HookVector endHook;
    int hookFlags = 0;           ///< 3 an end with side, 2 a start, 1 an end without side; 0 no hook
    int startHookPoints = 0;     ///< the points drawn for the start hook, before the bar's own first point
    float smallestSize = 0;      ///< smallest picture size in the list unit, 0 none
    int specialPoint = none;     ///< corner of shapes 15 and 19 to 24 (angle mark of 19, 20, 23, 24)
};

/// Builds the point table of `shape`. The hook signs of `shape` are set on the way, as the picture reads them.
/// A free form whose coordinates lie outside the section list throws std::invalid_argument.
ShapePoints BuildShapePoints(BIEGEFORM& shape, const ShapeSetting& setting);

/// Whether shape number `shapeNumber` has a picture whose points `BuildShapePoints` builds: not the straight shapes
/// "VE" and of a code-less shape line, which are drawn by their length, nor the further British codes. Degenerate
/// values, as an arc on no radius, may still leave a shape with a picture without points.
bool HasShapePoints(int shapeNumber);

/// Rewrites the letter shapes that ISO and BS lists draw as their own shapes; nothing under DIN.
void NormaliseShapeForNorm(BIEGEFORM& shape, int norm);

/// `row`, a variant of `letterShape` as the list gives it, with every value of the bar in the slot that
/// `NormaliseShapeForNorm` gives it under `norm`: the variant of the shape its picture is drawn as. Values the row
/// does not vary are the shape's. Under DIN, and for a shape that keeps its slots, `row` as it is.
VARL NormaliseVariantForNorm(const BIEGEFORM& letterShape, const VARL& row, int norm);

/// The segment value that holds the bending radius of the shapes "12" and "67": e under BS, f otherwise.
std::size_t radiusValueIndex(int norm);

}  // namespace kolt
