#pragma once
// A drawing device on a device context, here a QPainter: it maps a world window onto R logical units across
// (isotropic or anisotropic) and those onto a viewport of device pixels, keeps the drawing attributes
// (qvx/g/gks_attributes.h), and draws the primitives directly or from stored drawing items (InterpreteItem).
// CGksDCX adds quarter turns of the whole output, texts at any angle and its own reading of text and
// character-vector items.
//
// Colours are indices into 64 entries 0x00BBGGRR; the low byte of a colour word is the index, 255 meaning 0
// and 64 and above 1. Flags above it: 0x400 XOR drawing (polylines and markers invert what they cover), text
// flags 0x100 inverse, 0x200 underline, 0x800 grey, 0x1000 bold, 0x2000 italic, 0x80000 a background box in
// the colour of bits 20 to 27. Line types 1 to 10 draw by the pen mode (penstyles). Fill styles, markers and
// text markup are those of the painter device (qvx/g/gks_painter.h). Text alignment: horizontal 0 by the text
// path, 1 left, 2 centre, 3 right; vertical 0 by the path, 1 top, 2 cap (the top of capitals at the point),
// 3 half, 4 base line, 5 bottom. Text paths: 0 right, 1 left (the text reversed), 2 up, 3 down (characters one
// above or below the other).

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

#include "qvx/g/gks_attributes.h"
#include "qvx/g/gks_types.h"

class QPainter;
class tColorInfo;

/// The mapping of logical units onto pixels: isotropic keeps the units square, anisotropic stretches the
/// window onto the whole used viewport.
inline constexpr unsigned GksIsotropic = 7;
inline constexpr unsigned GksAnisotropic = 8;

class CGksDC : public QVX_G_GksAttributes {
  public:
    /// A device without a painter; R logical units across the window.
    explicit CGksDC(int resolution = 10000);
    /// A device attached to `painter`, isotropic.
    CGksDC(QPainter* painter, int resolution, int keepAspect);
    CGksDC(QPainter* painter, unsigned mapMode, int resolution, int keepAspect);
    virtual ~CGksDC();
    CGksDC(const CGksDC&) = delete;
    CGksDC& operator=(const CGksDC&) = delete;

    /// Binds `painter`: saves its state, takes its resolution and clip box, its background becomes colour 0
    /// and the width factors 1.
    void Attach(QPainter* painter, int keepAspect);
    void Attach(QPainter* painter, unsigned mapMode, int keepAspect);
    /// Restores the painter's saved state and forgets it.
    void Detach();
    /// Nothing is kept between primitives here, so there is nothing to release.
    void ReleaseObjects();
    /// Default colours and attributes, the unit window and the default viewport.
    void SetDefaults();

    /// The world window. A window without width or height is refused (false); the previous one stays.
    bool SetWindow(float xmin, float xmax, float ymin, float ymax);
    bool SetWindow(tagKoord2D min, tagKoord2D max);
    /// The viewport in device pixels, from two corners, a corner and a size, or a rectangle (right − left by
    /// bottom − top). A viewport without size draws nothing.
    void SetViewport(QPoint first, QPoint second);
    void SetViewport(QPoint corner, QSize size);
    void SetViewport(QRect rect);
    /// The part of the viewport that the window is drawn into; `rect` unchanged when there is none.
    void GetUsedViewport(QRect* rect);
    /// Fills the window's logical rectangle with colour 0.
    void ClearViewport();
    /// The device pixel of a world point; coordinates above 1e12 or below 1e-12 in magnitude, and NaN, count as 0.
    /// (0, 0) without a painter.
    QPoint WCtoLC(float x, float y);
    /// The logical point (R units across) of a world point, with the same rules.
    QPoint WCtoLogical(float x, float y);
    /// The world point of a device pixel, the rotation inverted; the outputs unchanged without a painter.
    void LCtoWC(int px, int py, float* x, float* y);

    /// Logical units, truncated when drawn (0 draws 1).
    void SetPolylineWidth(float width);
    /// World units along the window's height; at least one logical unit.
    void SetCharacterHeight(float height);
    float GetCharacterHeight();
    /// The up direction of texts; (0, 0) and a direction that is no finite number are ignored.
    void SetCharacterUp(float ux, float uy);
    void SetFont(const char* face);
    void SetFont(const QString& face);
    QString GetFont();

    /// Entry `index` (outside 0 to 63: 1): a word 0x00BBGGRR, bytes, or components 0 to 1; components that are
    /// no finite number leave the entry as it was.
    void SetColor(int index, unsigned long word);
    void SetColor(int index, int red, int green, int blue);
    void SetColor(int index, float red, float green, float blue);
    unsigned long GetColor(int index);
    void GetColor(int index, int& red, int& green, int& blue);
    void GetColor(int index, float& red, float& green, float& blue);
    /// Pen mode 0, 1 or 2; other values are ignored.
    void UsePenstyle(penstyles style);
    /// The text's size in world units with the current font; the outputs unchanged for a rotation that is no
    /// quarter turn.
    void GetTextExtent(QString& text, float* width, float* height);

    /// Primitives: 1 when drawn, 0 when they cannot be.
    int Polyline(VDI_Koord* points, int count);
    int Polyline(tagKoord2D* points, int count);
    int Spline(tagKoord2D* points, int count);
    /// A Bezier curve through 3k + 1 points.
    int Bezier(tagKoord2D* points, int count);
    /// `count` nodes, each a point followed by its tangent: one Bezier segment between neighbours.
    int SplineR(tagKoord2D* nodes, int count);
    int Polymarker(VDI_Koord* points, int count);
    int Polymarker(tagKoord2D* points, int count);
    int Fillarea(VDI_Koord* points, int count);
    int Fillarea(tagKoord2D* points, int count);
    /// p[0] the centre, p[1] on the circle; outlines only.
    int Circle(tagKoord2D* p);
    /// The same circle: p[2] is not used.
    int Ellipse(tagKoord2D* p);
    /// p[0] the centre, p[1] the start, p[2] the end, counter-clockwise; outlines only.
    int Arc(tagKoord2D* p);
    int Pie(tagKoord2D* p);
    /// 1 circle, 2 arc, 3 filled circle; other kinds 0.
    int GDP(int identifier, VDI_Koord* points, int count);
    /// Texts in UTF-8, as wide text or as QString; with a box, its four corners in logical units.
    int Text(float x, float y, const char* text, QPoint* box = nullptr);
    int Text(float x, float y, const wchar_t* text, QPoint* box = nullptr);
    int Text(VDI_Koord at, const char* text, QPoint* box = nullptr);
    int Text(VDI_Koord at, const wchar_t* text, QPoint* box = nullptr);
    int Text(tagKoord2D at, const char* text, QPoint* box = nullptr);
    int Text(tagKoord2D at, const wchar_t* text, QPoint* box = nullptr);
    virtual int Text(tagKoord2D at, const QString& text, QPoint* box);

    /// Interprets one stored drawing item: head (code, point count, status, integer count, 0, identifier),
    /// integers and points, no shorter than the head says. 1 done; 0 for an unknown code, an item with too few
    /// values for its code, the width in millimetres (44) and the picture size (73), or a primitive that failed.
    virtual int InterpreteItem(int* head, int* values, VDI_Koord* points);

    struct State;

  protected:
    std::unique_ptr<State> state_;
};

class CGksDCX : public CGksDC {
  public:
    explicit CGksDCX(int resolution = 10000);
    CGksDCX(QPainter* painter, int resolution, int keepAspect);
    CGksDCX(QPainter* painter, unsigned mapMode, int resolution, int keepAspect);

    /// Turns the output by 0, 90, 180 or 270 degrees; other values are ignored.
    void SetDrehung(int degrees);
    using CGksDC::SetCharacterUp;
    /// The up direction, and the text angle from the base vector (bx, by) plus the rotation.
    void SetCharacterUp(float ux, float uy, float bx, float by);
    /// Loads the palette's colours into the first entries of the colour table (entry 0 is the background),
    /// its widths into the width factors and its pen style as UsePenstyle does.
    void ReloadPalette(tColorInfo& palette);

    using CGksDC::Text;
    /// Texts at the text angle.
    int Text(tagKoord2D at, const QString& text, QPoint* box) override;
    /// As CGksDC, with texts of at most 1023 characters at the text angle and the character vectors setting
    /// the angle too.
    int InterpreteItem(int* head, int* values, VDI_Koord* points) override;
};
