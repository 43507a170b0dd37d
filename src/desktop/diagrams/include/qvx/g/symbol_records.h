#pragma once
// The records through which programs outside the library ask for structural symbols. Their layouts are shared
// with those programs and must not change: fields in this order, int 32-bit, float IEEE single, pointers 64-bit.
// A versioned record starts with its layout version; newer layouts only append fields, and the size each older
// version owns is listed beside the record, so that an older record is never read past its end.

#include <array>
#include <cstddef>
#include <cstdint>

#include "qvx/q/drawing_types.h"

/// One support (boundary condition) of a structural model, drawn by qvx_DrawBoundaryCond.
struct tagAuflager {
    int version = 4;
    int kind = 0;  ///< 0 or 1 spatial solids, 2 plan symbols, 3 reaction arrows, 4 text label
    std::uint32_t flags = 0;
    std::uint32_t mode = 0;  ///< 0x1 box A given, 0x2 box B and Q given, 0x4 extra points given, 0x10000 box only
    int fixity = 0;          ///< held degrees of freedom: bits 0-6 about `axes`, bits 7-12 about `axes2`
    QVX_Point3d position;
    QVX_Point3d axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    QVX_Point3d axes2[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int preferredAxis = 0;  ///< ±1 to ±3, 0 for +3
    float size = 0;
    QVX_Point3d structMin;  ///< box A, the structure near the support
    QVX_Point3d structMax;
    QVX_Point3d localMin;  ///< box B, in the coordinates of `axes`
    QVX_Point3d localMax;
    QVX_Point3d localPoint;  ///< point Q compared with box B
    QVX_Point3d extraPoints[4];
    QVX_Point3d boxMin;  ///< output with mode 0x10000
    QVX_Point3d boxMax;
    int spareA = -1;  ///< from version 2; carried, never read
    int spareB = 0;   ///< from version 3; carried, never read
    int colour = 2;   ///< from version 4 on, as the two filter switches
    int showAll = 1;
    int showRotations = 1;
};
static_assert(offsetof(tagAuflager, fixity) == 16 && offsetof(tagAuflager, axes) == 32);
static_assert(offsetof(tagAuflager, preferredAxis) == 104 && offsetof(tagAuflager, structMin) == 112);
static_assert(offsetof(tagAuflager, extraPoints) == 172 && offsetof(tagAuflager, boxMax) == 232);
static_assert(offsetof(tagAuflager, spareA) == 244 && offsetof(tagAuflager, colour) == 252);
static_assert(sizeof(tagAuflager) == 264);
/// The bytes owned by a record of version 1, 2, 3 and 4.
inline constexpr std::array<std::size_t, 4> tagAuflager_version_sizes = {244, 248, 252, 264};

/// A coordinate-system symbol, drawn by qvx_DrawCS. Only read.
struct tagDrawCoordSys {
    int version = 2;
    int axesShown = 0;  ///< 0 X, Y and Z; 1 X and Y; 2 Y and Z; other values nothing
    QVX_Point3d origin;
    QVX_Point3d xAxis{1, 0, 0};
    QVX_Point3d yAxis{0, 1, 0};
    QVX_Point3d zAxis{0, 0, 1};
    float length = 1;
    float textHeight = 0.25f;      ///< only its magnitude counts
    const char* xLabel = nullptr;  ///< null: "X"
    const char* yLabel = nullptr;
    const char* zLabel = nullptr;
    bool coloured = false;  ///< X red, Y green, Z blue; otherwise all black
};
static_assert(offsetof(tagDrawCoordSys, length) == 56 && offsetof(tagDrawCoordSys, xLabel) == 64);
static_assert(offsetof(tagDrawCoordSys, coloured) == 88 && sizeof(bool) == 1 && sizeof(tagDrawCoordSys) == 96);

/// One spring symbol, drawn by qvx_DrawFeder.
struct tagFeder {
    int version = 8;
    int type = 0;
    std::uint32_t flags = 0;  ///< 0x8 end B uses `axesB`, 0x80 bedding coil direction, 0x20000 keep attributes,
                              ///< 0x80000 coil part between two lines
    std::uint32_t mode = 0;   ///< 0x4 `frame` given, 0x10000 box only
    QVX_Point3d start;
    QVX_Point3d end;
    QVX_Point3d direction;
    float length = 0;
    float width = 0;  ///< coil diameter; 0 selects a default
    QVX_Point3d frame[3];
    QVX_Point3d boxMin;  ///< output with mode 0x10000
    QVX_Point3d boxMax;
    QVX_Point3d axes[3];  ///< from version 2
    float transValues[3] = {};
    float transValues2[3] = {};
    float rotValues[3] = {};
    int releases = 0;  ///< joint codes of both ends before version 6: bits 0-6 end A, 7-13 end B
    int bedCount = 0;
    float bedSpacing = 0;
    float bedTrans = 0;
    float bedSecond = 0;
    float bedRot = 0;
    QVX_Point3d bedDirection;
    QVX_Point3d endPointA;  ///< output of type 8
    QVX_Point3d endPointB;
    QVX_Point3d axesB[3];  ///< from version 3
    int spareA = -1;       ///< from version 4; carried, never read
    int spareB = 0;        ///< from version 5; carried, never read
    int endCodeA = 0;      ///< from version 6
    int endCodeB = 0;
    QVX_Point3d coilAxis;  ///< from version 7
    float coilLength = 0;
    int colour = 2;  ///< from version 8
};
static_assert(offsetof(tagFeder, length) == 52 && offsetof(tagFeder, boxMin) == 96 && offsetof(tagFeder, axes) == 120);
static_assert(offsetof(tagFeder, releases) == 192 && offsetof(tagFeder, endPointA) == 228);
static_assert(offsetof(tagFeder, axesB) == 252 && offsetof(tagFeder, endCodeA) == 296);
static_assert(offsetof(tagFeder, coilLength) == 316 && sizeof(tagFeder) == 324);
/// The bytes owned by a record of version 1 to 8.
inline constexpr std::array<std::size_t, 8> tagFeder_version_sizes = {120, 252, 288, 292, 296, 304, 320, 324};

/// The cross-section of a steel cable, drawn by qvx_DrawCable. Read and written: with `cableRecord` the
/// layout, diameter, kind and strand code are taken from that record, and on return `layoutCode` and
/// `diameter` hold those of the last strand drawn.
struct tagDrawCable {
    char reserved0[8] = {};
    /// A cable property record of 4-byte words (word 2 type number × 256 + kind, word 3 nominal diameter,
    /// word 7 number of strands), or null.
    const void* cableRecord = nullptr;
    char reserved1[4] = {};
    int layoutCode = 0;
    float diameter = 0;  ///< outer diameter in drawing units
    int kind = 0;        ///< core kind 0 to 6; 6 draws the centre element as a full strand
    int strandCode = 0;  ///< layout code of each single strand
    float scale = 1;     ///< from the record's diameter to drawing units
};
static_assert(offsetof(tagDrawCable, cableRecord) == 8 && offsetof(tagDrawCable, layoutCode) == 20);
static_assert(offsetof(tagDrawCable, strandCode) == 32 && sizeof(tagDrawCable) == 40);

/// One entry of the caller's list of placed outline points: `code` 2 a polygon point, 5 one of a hole,
/// negative for a loop's last point; 3 or 6 (hole) a circle, as its centre and the point at its radius in +y;
/// 0 the end after a loop.
struct tagSectionPoint {
    float code = 0;
    QVX_Point3d point;
};
static_assert(sizeof(tagSectionPoint) == 16);

/// What qvx_DrawSection draws of the cross-sections of a QDB: the outline of one section (mode 1) or the solid
/// between two (mode 0). Read, and written only in `boxMin`, `boxMax` and `pointCount`.
struct tagSectionVisualize {
    int version = 6;
    int mode = 0;
    int options = 0;   ///< 0x1 reference point to the origin, 0x2 add the offset, 0x4 plates as slabs, 0x8 member
                       ///< axis, 0x10 RGB fill, 0x10000 fixed circles without fallbacks, 0x20000 keep attributes
    int options2 = 0;  ///< 0x4 apply `placementC`, 0x10000 box only (mode 1)
    int database = 0;
    int reserved20 = 0;
    QVX_Point3d positionA;
    QVX_Point3d positionB;
    int sectionA = 0;
    int sectionB = 0;
    int reserved56 = 10;
    float scaleY = 1;
    float scaleZ = 1;
    QVX_Trans placementA;
    QVX_Trans placementB;
    QVX_Trans placementC;
    QVX_Point3d boxMin;
    QVX_Point3d boxMax;
    int pointCapacity = 0;  ///< from version 2
    int pointCount = 0;     ///< output: the entries wanted, also beyond the capacity
    tagSectionPoint* points = nullptr;
    int reserved256 = 0;      ///< from version 3
    float axisLineWidth = 0;  ///< from version 4
    int colour = 2;           ///< from version 5
    int fillRed = 0;          ///< from version 6
    int fillGreen = 0;
    int fillBlue = 0;
};
static_assert(offsetof(tagSectionVisualize, reserved20) == 20 && offsetof(tagSectionVisualize, reserved56) == 56);
static_assert(offsetof(tagSectionVisualize, placementA) == 68 && offsetof(tagSectionVisualize, boxMax) == 224);
static_assert(offsetof(tagSectionVisualize, points) == 248 && offsetof(tagSectionVisualize, reserved256) == 256);
static_assert(offsetof(tagSectionVisualize, fillRed) == 268 && sizeof(tagSectionVisualize) == 280);
/// The bytes owned by a record of version 1 to 6.
inline constexpr std::array<std::size_t, 6> tagSectionVisualize_version_sizes = {236, 256, 260, 264, 268, 280};
