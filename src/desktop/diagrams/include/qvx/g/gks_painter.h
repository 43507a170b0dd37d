#pragma once
// A drawing device on the application library's painter: it maps a world window onto a viewport of device
// pixels (keeping the window's aspect when asked, turned by 0, 90, 180 or 270 degrees), keeps the drawing
// attributes (qvx/g/gks_attributes.h), and draws the primitives directly or from stored drawing items
// (InterpreteItem).
//
// Colours are indices into a table of 64 entries (0xAARRGGBB); an index outside 0 to 63 stands for 1. A
// colour word carries the index in its low byte (64 and above: 1; in black and white an index above 1 becomes
// 1) and text flags above it: 0x200 underline, 0x1000 bold, 0x2000 italic. Line types are 1 (solid) to 10,
// drawn with cosmetic dashed pens. Fill styles: 0 hollow, 1 solid, 2 pattern (index 1 to 10), 3 hatch (index
// 0 to 27); an index above 32 draws the same less 32 on a transparent background. Markers: 1 dot, 2 plus,
// 3 asterisk, 4 circle, 5 cross. Texts may hold the tags <b>, <i>, <u> (any "<...>" is markup). Text
// alignment: horizontal 2 centre, 3 right, else left; vertical 1 top, 3 half, 5 bottom, else the base line.
// Text paths 0 and 1 draw left to right, 2 and 3 the characters one below the other.
//
// Copies share one drawing state. The painter must outlive the device or be detached first.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

#include "qvx/g/gks_attributes.h"
#include "qvx/g/gks_types.h"

class QVX_QT_Painter;
class tColorInfo;

class QVX_G_GksPainter : public QVX_G_GksAttributes {
  public:
    /// A device with the defaults and no painter.
    QVX_G_GksPainter();
    /// A device attached to `painter`.
    QVX_G_GksPainter(QVX_QT_Painter* painter, int keepAspect);
    /// As above; the map mode is not used.
    QVX_G_GksPainter(QVX_QT_Painter* painter, unsigned mapMode, int keepAspect);
    /// Detaches the painter (restoring its state) when this is the last device of the drawing state.
    ~QVX_G_GksPainter();
    QVX_G_GksPainter(const QVX_G_GksPainter&) = default;
    QVX_G_GksPainter& operator=(const QVX_G_GksPainter&) = default;

    /// Binds `painter`: saves its state, takes its device's resolution and clip region, resets the width
    /// factors to 1 and forgets the pen, brush and font given last.
    void Attach(QVX_QT_Painter* painter, int keepAspect);
    void Attach(QVX_QT_Painter* painter, unsigned mapMode, int keepAspect);
    /// Restores the painter's saved state and forgets it.
    void Detach();
    /// Default colours and attributes, the unit window and a viewport of 100 × 100 pixels at (0, 0).
    void SetDefaults();

    /// The world window. A window without width or height is refused (false); the previous one stays.
    bool SetWindow(float xmin, float xmax, float ymin, float ymax);
    bool SetWindow(tagKoord2D min, tagKoord2D max);
    /// The viewport in device pixels, from two corners, a corner and a size, or a rectangle (its width taken
    /// as right − left and its height as bottom − top). A viewport without size draws nothing.
    void SetViewport(QPoint first, QPoint second);
    void SetViewport(QPoint corner, QSize size);
    void SetViewport(QRect rect);
    /// Turns the output by 0, 90, 180 or 270 degrees counter-clockwise; other values are ignored.
    void SetDrehung(int degrees);
    /// The part of the viewport that the window is drawn into; `rect` unchanged when there is none.
    void GetUsedViewport(QRect* rect);
    /// The device pixel of a world point, a coordinate that is no finite number taken as 0; (0, 0) without a
    /// painter.
    QPoint WCtoLC(float x, float y);
    /// The world point of a device pixel, the rotation inverted; the outputs unchanged without a painter.
    void LCtoWC(int px, int py, float* x, float* y);

    /// A nominal width: pen numbers 1 to 10 and above (the width rounded) stand for 0.18, 0.25, 0.35, 0.5,
    /// 0.7, 1.0, 1.4, 2.0, 2.8 and 4.0 mm on the picture. Without a picture size or below 0.5 the thinnest line.
    void SetPolylineWidth(float width);
    /// A width in millimetres of the picture (item 73 gives its size), scaled to the used viewport; below one
    /// pixel, for a width that is no number, or without a picture width, the thinnest line.
    void SetPolylineWidth_mm(float millimetres);
    /// World units along the window's height; a negative height becomes 0.02.
    void SetCharacterHeight(float height);
    float GetCharacterHeight();
    /// Changes nothing in the drawing.
    void SetCharacterUp(float ux, float uy);
    /// The text angle becomes the direction of (bx, by) plus the rotation, in tenths of a degree.
    void SetCharacterUp(float ux, float uy, float bx, float by);

    /// Colour table entry `index` (outside 0 to 63: 1): opaque from bytes, from a word 0xAARRGGBB, or from
    /// components 0 to 1 with alpha; components that are no finite number leave the entry as it was.
    void SetColor(int index, int red, int green, int blue);
    void SetColor(int index, unsigned word);
    void SetColor(int index, float red, float green, float blue, float alpha);
    unsigned GetColor(int index);
    /// Loads the palette's colours (0x00BBGGRR, taken as opaque) into the first entries of the colour table
    /// and its widths into the width factors; its pen style is not used here.
    void ReloadPalette(tColorInfo& palette);
    void GetColor(int index, int& red, int& green, int& blue);
    void GetColor(int index, float& red, float& green, float& blue);

    /// Black and white: colour indices above 1 set from now on become 1.
    void setBlackWhite(bool blackWhite);
    bool getBlackWhite();

    /// Without effect on this device.
    void ReleaseObjects();
    void UpdateWindow();
    void UsePenstyle(penstyles style);
    void GetTextExtent(QString& text, float* width, float* height);

    /// Primitives: true when drawn, false when a pen or brush cannot be made.
    bool Polyline(VDI_Koord* points, int count);
    bool Polyline(tagKoord2D* points, int count);
    /// The same polyline.
    bool Spline(tagKoord2D* points, int count);
    bool Polymarker(VDI_Koord* points, int count);
    bool Polymarker(tagKoord2D* points, int count);
    bool Fillarea(VDI_Koord* points, int count);
    bool Fillarea(tagKoord2D* points, int count);
    /// p[0] the centre, p[1] a point on the circle.
    bool Circle(tagKoord2D* p, bool fill);
    /// p[0] the centre, |p[1] − p[0]| the radius in x, |p[2] − p[0]| in y.
    bool Ellipse(tagKoord2D* p, bool fill);
    /// p[0] the centre, p[1] the start, p[2] a point in the end direction, counter-clockwise.
    bool Arc(tagKoord2D* p);
    bool Pie(tagKoord2D* p);
    /// 1 circle outline, 2 arc, 3 and 8 filled circle; other kinds false.
    bool GDP(int identifier, VDI_Koord* points, int count);
    /// Not drawn on this device: false.
    bool Bezier(tagKoord2D* points, int count);
    bool SplineR(tagKoord2D* nodes, int count);
    /// Fills the viewport with colour 0.
    void ClearViewport();
    /// Texts in UTF-8 or as QString; the box argument is not written.
    bool Text(float x, float y, const char* text);
    bool Text(float x, float y, const char* text, QPoint* box);
    bool Text(VDI_Koord at, const char* text);
    bool Text(VDI_Koord at, const char* text, QPoint* box);
    bool Text(VDI_Koord at, const QString& text);
    bool Text(tagKoord2D at, const char* text);
    bool Text(tagKoord2D at, const char* text, QPoint* box);
    bool Text(tagKoord2D at, const QString& text, QPoint* box);

    /// Interprets one stored drawing item: head (code, point count, status, integer count, 0, identifier),
    /// integers and points, no shorter than the head says. Sets the status to 0. An unknown code, or an
    /// item with fewer integers or points than its code reads, answers false and changes nothing.
    bool InterpreteItem(int* head, int* values, VDI_Koord* points);

    struct State;

  private:
    std::shared_ptr<State> state_;
};
