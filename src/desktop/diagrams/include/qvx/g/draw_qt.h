#pragma once
// The drawer on a QPainter: it draws in the painter's logical coordinates with a fixed table of 15 colours
// (0 white, 1 black, 2 red, 3 green, 4 blue, 5 yellow, 6 magenta, 7 cyan, 8 (100, 50, 25), 9 (64, 64, 64),
// 10 white, 11 (190, 0, 0), 12 (0, 160, 0), 13 (0, 0, 160), 14 (0, 185, 185); other indices an invalid
// colour), ten line types of dashes in pen widths, five marker shapes and texts placed along a writing
// direction with an up side (the normal). In black and white, line, marker and text colours above 1 become 1
// and images grey; fill colours keep their colour. The painter must outlive the drawer.

#include <memory>

#include "qvx/g/base_draw.h"

class QFont;
class QPainter;

class QVX_G_DrawQT : public CQvxBaseDraw {
  public:
    /// Sets the painter's font to "Consolas" in Qt's default size and weight.
    explicit QVX_G_DrawQT(QPainter& painter);
    ~QVX_G_DrawQT() override;

    /// Registers `font` under `key` for setFont, replacing an earlier one.
    void assocFont(const QFont& font, int key);
    /// Polylines also fill a band of a width taken from the line width (0.18 to 2.0), centred on each
    /// segment, in the line colour: the widths of printed plans.
    void setDrawLineAsRectangle(bool asRectangle);
    /// Text pixel sizes are |height| × correction, rounded; one below 1, above 65535 (more than Qt's fonts draw)
    /// or no number keeps the font's size.
    void setTextHeightCorrection(float correction);
    /// Texts are drawn shrunk by these factors in x and y, and measured so.
    void setTextScaleFactors(float x, float y);

    using CQvxBaseDraw::setFillareaColor;
    using CQvxBaseDraw::setLineColor;
    using CQvxBaseDraw::setMarkerColor;
    using CQvxBaseDraw::setTextColor;

    void setLineColor(int index) override;
    /// The pen's colour, with no black-and-white mapping.
    void setLineColor(int red, int green, int blue, int alpha) override;
    /// Types 1 to 10; another keeps the pen's style.
    void setLineType(int type) override;
    void setLineWidth(float width) override;
    /// Millimetres on the painter's device (its physical resolution; 1 unit a millimetre without one).
    void setLineWidth_mm(float millimetres) override;
    void setMarkerColor(int index) override;
    void setMarkerColor(int red, int green, int blue, int alpha) override;
    void setMarkerType(int type) override;
    void setMarkerHeight(float size) override;
    void setTextColor(int index) override;
    /// The text colour, with no black-and-white mapping.
    void setTextColor(int red, int green, int blue, int alpha) override;
    /// Horizontal 1 left, 2 centre, 3 right; vertical 2 top, 3 half, anything else the base line.
    void setTextAlignment(int horizontal, int vertical) override;
    void setTextHeight(float height) override;
    /// The up side of texts, (x, y) normalised; one that is no number, infinite, not longer than 1e-10 or
    /// within 1e-6 rad of the writing direction or its reverse changes nothing.
    void setTextNormal(QVX_Point3d normal) override;
    /// A new writing direction turns the normal with it, keeping it on the same side of the text (a normal
    /// along the old direction gives the side of the defaults); a direction within 1e-6 rad of the current one,
    /// or one that is no number or infinite, changes nothing.
    void setTextDirection(QVX_Point3d direction) override;
    /// A registered font; an unknown key keeps the painter's font.
    void setFont(int key) override;
    /// The size of the text in the current font at the text height, divided by the scale factors.
    void getTextExtents(const char* text, float& width, float& height) override;
    void setFillareaColor(int index) override;
    void setFillareaColor(int red, int green, int blue, int alpha) override;
    void Polyline(int count, QVX_Point3d* points) override;
    /// 1 a point, 2 plus, 3 plus and cross, 4 filled circle, 5 cross, of the marker size across.
    void Marker(int count, QVX_Point3d* points) override;
    void Text(QVX_Point3d position, const char* text) override;
    /// Fills the polygon of at least three corners in the fill colour, without outline; nothing where a corner is
    /// no finite number.
    void Fillarea(int count, QVX_Point3d* corners) override;
    /// Fills every face, then outlines it with the pen.
    void Shell(int pointCount, QVX_Point3d* points, int indexCount, int* indices) override;
    /// The pixmap with its lower left corner at `position`, grey in black and white (each pixel keeping its
    /// cover, so that a clear ground stays clear).
    void Image(const QVX_Point3d& position, double width, double height, const QPixmap& pixmap) const override;

    struct State;

  private:
    std::unique_ptr<State> state_;
};
