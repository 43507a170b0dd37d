#pragma once
// Arrows between two points and vectors from a point, drawn through any drawer: a shaft, heads of sixteen
// shapes at either or both ends, flat in the plane of the shaft or as small pyramids, and a text. An arrow
// that points almost along the viewing axis can be shown as a circle symbol instead. The view transformation
// only decides how the arrow looks on the screen; everything is drawn in world coordinates with the drawer's
// current colours and widths.

#include <memory>

#include "qvx/q/drawing_types.h"

class CQvxBaseDraw;
struct QVX_G_ArrowData;

class QVX_G_Arrow {
  public:
    /// Where a head or the text goes. As head position, any value but 1 to 3 draws no head; as text
    /// position, any value but 0 and 2 puts the text at the first point.
    enum Position : int { Middle = 0, FirstPoint = 1, SecondPoint = 2, BothPoints = 3 };
    /// How the text is turned; any other value leaves the drawer's text direction.
    enum TextDirection : int { AlongArrow = 0, AcrossArrow = 1, Horizontal = 2 };
    /// Flat or 3D heads, or the circle symbol. Values beyond these draw flat heads.
    enum HeadSelection : int {
        Heads3d = 0,
        FlatHeads = 1,
        AlwaysSymbol = 2,
        /// The symbol within 20° of the viewing axis, else 3D heads.
        SymbolOr3d = 3,
        /// As SymbolOr3d for an arrow with a z component, else flat heads (or the symbol).
        SymbolOrFlatInPlane = 4,
    };
    /// 1 to 24 draw the circle symbol where it applies; any other value draws nothing in its place.
    enum HeadTypeUp : int { NoSymbol = 0 };
    /// 1 a bar; 2 to 4 open heads (plain, reversed, doubled); 5 to 7 outlined; 8 to 10 filled; 11, 12, 14,
    /// 15 outlined as open in 3D; 13, 16 the same doubled. 0, negative and above 16 draw no head.
    enum HeadType : int {
        NoHead = 0,
        Bar = 1,
        Open = 2,
        OpenReversed = 3,
        OpenDouble = 4,
        Outline = 5,
        OutlineReversed = 6,
        OutlineDouble = 7,
        Filled = 8,
        FilledReversed = 9,
        FilledDouble = 10,
    };

    /// From p1 to p2.
    QVX_G_Arrow(const QVX_Point3d& p1, const QVX_Point3d& p2, float headLength, float headWidthFactor,
                HeadType headType, const char* text, Position textPosition, TextDirection textDirection);
    /// From P along D, its length |D| held between the two bounds.
    QVX_G_Arrow(const QVX_Point3d& P, float headLength, const QVX_Point3d& D, float minLength, float maxLength,
                float headWidthFactor, HeadType headType, const char* text, Position textPosition,
                TextDirection textDirection);
    /// `length` along D about the reference point P: lengthFactor of it lies before P.
    QVX_G_Arrow(const QVX_Point3d& P, float headLength, float length, float lengthFactor, const QVX_Point3d& D,
                float headWidthFactor, HeadType headType, const char* text, Position textPosition,
                TextDirection textDirection);
    /// Both points at the origin, no text.
    explicit QVX_G_Arrow(float headLength = 0.1f, float headWidthFactor = 0.4f, HeadType headType = Filled,
                         Position textPosition = Middle, TextDirection textDirection = AlongArrow,
                         float minLength = 0, float maxLength = 1e30f, float lengthFactor = 0,
                         Position headPosition = FirstPoint);
    QVX_G_Arrow(const QVX_G_Arrow& other);
    QVX_G_Arrow& operator=(const QVX_G_Arrow& other);
    ~QVX_G_Arrow();

    void setFacLength(float factor);
    void setHeadPos(Position position);
    void setHeadSelection(HeadSelection selection);
    void setHeadType(HeadType type);
    void setHeadTypeUp(HeadTypeUp type);
    void setTextPos(Position position);
    void textAttributes(Position position, TextDirection direction);

    /// The stored points and text.
    void draw(CQvxBaseDraw* drawer, const QVX_Trans& view) const;
    void draw(CQvxBaseDraw* drawer, const QVX_Point3d& p1, const QVX_Point3d& p2, const char* text,
              const QVX_Trans& view) const;
    /// `length` along D about the reference point P, with the stored length factor.
    void draw(CQvxBaseDraw* drawer, float length, const QVX_Point3d& P, const QVX_Point3d& D, const char* text,
              const QVX_Trans& view) const;
    /// From P along D with the stored length bounds and factor.
    void drawVector(CQvxBaseDraw* drawer, const QVX_Point3d& P, const QVX_Point3d& D, const char* text,
                    const QVX_Trans& view) const;

    /// One arrow from p1 to p2, its head at p1.
    static void draw(CQvxBaseDraw* drawer, const QVX_Point3d& p1, const QVX_Point3d& p2, float headLength,
                     float headWidthFactor, HeadType headType, HeadSelection selection, const char* text,
                     Position textPosition, TextDirection textDirection, const QVX_Trans& view);
    /// One arrow from P along D, its length |D| held between the bounds.
    static void draw(CQvxBaseDraw* drawer, const QVX_Point3d& P, float headLength, const QVX_Point3d& D,
                     float minLength, float maxLength, float headWidthFactor, HeadType headType,
                     HeadSelection selection, const char* text, Position textPosition,
                     TextDirection textDirection, const QVX_Trans& view);
    /// One arrow of `length` along D about the reference point P.
    static void draw(CQvxBaseDraw* drawer, const QVX_Point3d& P, float headLength, float length,
                     float lengthFactor, const QVX_Point3d& D, float headWidthFactor, HeadType headType,
                     HeadSelection selection, const char* text, Position textPosition,
                     TextDirection textDirection, const QVX_Trans& view);

  private:
    std::unique_ptr<QVX_G_ArrowData> m_pData;
};
