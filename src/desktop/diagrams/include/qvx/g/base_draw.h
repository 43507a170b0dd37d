#pragma once
// The one drawing interface of the graphics library: symbols, diagrams, arrows, axes and page heads draw
// through a CQvxBaseDraw and never through a device. It keeps a set of current attributes (colours, line
// type and width, marker, text and fill attributes) that the output primitives use.
//
// Attribute codes: colour index 0 white, 1 black, 2 red, 3 green, 4 blue, 5 yellow, 6 magenta, 7 cyan, 8 to
// 14 further fixed colours; RGBA forms take red, green, blue, alpha from 0 to 255. Line type 1 solid, 2 to 10
// dashed. Marker type 1 dot, 2 plus, 3 asterisk, 4 filled circle, 5 diagonal cross. Text alignment:
// horizontal 1 left, 2 centre, 3 right; vertical 2 top, 3 half, 4 base line.
//
// The base class draws nothing: every operation but Circle is empty, so a back end overrides what its device
// can do and every other call is ignored.

#include "qvx/q/drawing_types.h"

class QPixmap;

class CQvxBaseDraw {
  public:
    /// Switches the metafile's escape for the texts that follow (the page number of a page head is written
    /// between ESC_On and ESC_Off).
    enum ESC_Type { ESC_Off = 0, ESC_On = 1 };

    /// Black and white off.
    CQvxBaseDraw() = default;
    virtual ~CQvxBaseDraw() = default;
    CQvxBaseDraw(const CQvxBaseDraw&) = delete;
    CQvxBaseDraw& operator=(const CQvxBaseDraw&) = delete;

    virtual void setLineColor(int index);
    virtual void setLineColor(int red, int green, int blue, int alpha);
    virtual void setLineType(int type);
    virtual void setLineWidth(float width);
    virtual void setLineWidth_mm(float millimetres);
    virtual void setMarkerColor(int index);
    virtual void setMarkerColor(int red, int green, int blue, int alpha);
    virtual void setMarkerType(int type);
    virtual void setMarkerHeight(float size);
    virtual void setTextColor(int index);
    virtual void setTextColor(int red, int green, int blue, int alpha);
    virtual void setTextAlignment(int horizontal, int vertical);
    virtual void setTextHeight(float height);
    /// The up side of texts.
    virtual void setTextNormal(QVX_Point3d normal);
    /// The writing direction of texts.
    virtual void setTextDirection(QVX_Point3d direction);
    /// A font registered with the back end under `key`.
    virtual void setFont(int key);
    /// The size of the UTF-8 `text` in drawing units with the current text attributes; 0 by 0 here.
    virtual void getTextExtents(const char* text, float& width, float& height);
    virtual void setFillareaColor(int index);
    virtual void setFillareaColor(int red, int green, int blue, int alpha);
    virtual void setFillareaStyle(int style);
    virtual void setFillareaStyleIndex(int index);
    virtual void openSegment(const char* name);
    virtual void closeSegment();
    virtual void Polyline(int count, QVX_Point3d* points);
    virtual void Marker(int count, QVX_Point3d* points);
    /// `text` is UTF-8.
    virtual void Text(QVX_Point3d position, const char* text);
    virtual void Fillarea(int count, QVX_Point3d* corners);
    /// A set of planar faces over one corner array: `indices` holds, face after face, the number of corners
    /// followed by their indices (from 0) into `points`.
    virtual void Shell(int pointCount, QVX_Point3d* points, int indexCount, int* indices);
    /// `position` is the lower left corner of the picture.
    virtual void Image(const QVX_Point3d& position, double width, double height, const QPixmap& pixmap) const;
    /// The circle of radius |normal| around `centre` in the plane perpendicular to `normal`, drawn here as a
    /// closed polyline of 37 points (DrawCircleAsPolyline).
    virtual void Circle(const QVX_Point3d& centre, const QVX_Point3d& normal);
    virtual void setMetafileESC(ESC_Type escape);

    void setBlackWhite(bool blackWhite) { black_white_ = blackWhite; }
    bool getBlackWhite() const { return black_white_; }

    /// Draws the circle of Circle through this drawer's Polyline: 37 points in steps of 10 degrees, the first
    /// at 10 degrees, the last equal to the first. A normal of length 0 gives 37 times the centre. A circle with a
    /// point that is not finite (a radius beyond the largest float, a centre or normal not finite) is left out.
    void DrawCircleAsPolyline(const QVX_Point3d& centre, const QVX_Point3d& normal);
    /// Fills each face of a shell through this drawer's Fillarea. With `cull`, only the faces whose first
    /// three corners turn clockwise in x and y (with y up) are drawn. A face whose count runs past the index
    /// list, or that names a corner outside the `pointCount` points, is skipped; a negative count ends the
    /// walk.
    void DrawShellAsFillarea(int pointCount, QVX_Point3d* points, int indexCount, int* indices, bool cull);
    /// As DrawShellAsFillarea, outlining each face as a closed Polyline (its first corner repeated).
    void DrawShellAsLines(int pointCount, QVX_Point3d* points, int indexCount, int* indices, bool cull);

    /// Widens the box [min, max] to hold the `count` points; the box is not reset first.
    static void UpdateBoundingRect(int count, QVX_Point3d* points, QVX_Point3d& min, QVX_Point3d& max);

  private:
    bool black_white_ = false;
};

/// Two unit vectors perpendicular to `normal` and to each other: (u, v) with v = a × normal and
/// u = v × normal for an auxiliary axis a. A normal of length 0 gives two zero vectors.
struct PerpendicularAxes {
    QVX_Point3d u;
    QVX_Point3d v;
};
PerpendicularAxes perpendicularAxes(const QVX_Point3d& normal);
