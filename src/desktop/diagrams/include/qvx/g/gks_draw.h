#pragma once
// The drawer that writes into the core library's drawing layer (qvx/q/gks.h): each call becomes one or a few
// layer calls, attribute codes passed on unchanged. It captures the layer's attributes when made (or at init)
// and puts them back at reset and when destroyed.

#include "qvx/g/base_draw.h"

class CQvxGksDraw : public CQvxBaseDraw {
  public:
    /// Captures the layer's current attributes.
    CQvxGksDraw();
    /// Puts back the attributes captured last.
    ~CQvxGksDraw() override;

    /// Captures the layer's line colour and width, fill colour and style, text colour, character height and
    /// text alignment; shells are culled and filled again.
    void init();
    /// Puts back what init captured.
    void reset();

    using CQvxBaseDraw::setFillareaColor;
    using CQvxBaseDraw::setLineColor;
    using CQvxBaseDraw::setMarkerColor;
    using CQvxBaseDraw::setTextColor;

    void setLineColor(int index) override;
    /// The RGBA setters define colour 15 of workstation 2 and select it: one RGBA colour is in effect at a
    /// time, for lines, markers, texts and fills alike.
    void setLineColor(int red, int green, int blue, int alpha) override;
    void setLineType(int type) override;
    void setLineWidth(float width) override;
    void setLineWidth_mm(float millimetres) override;
    void setMarkerColor(int index) override;
    void setMarkerColor(int red, int green, int blue, int alpha) override;
    void setMarkerType(int type) override;
    void setMarkerHeight(float size) override;
    void setTextColor(int index) override;
    void setTextColor(int red, int green, int blue, int alpha) override;
    void setTextAlignment(int horizontal, int vertical) override;
    /// The character height becomes |height|.
    void setTextHeight(float height) override;
    /// The up vector becomes the direction turned by 90 degrees counter-clockwise in x and y (z ignored); a
    /// zero direction gives the up vector (0, 0).
    void setTextDirection(QVX_Point3d direction) override;
    /// An estimate: height = the character height; width = bytes × height × 0.5 for a text that starts with
    /// "-" or a digit, × 0.8 otherwise.
    void getTextExtents(const char* text, float& width, float& height) override;
    /// Sets the line colour too.
    void setFillareaColor(int index) override;
    void setFillareaColor(int red, int green, int blue, int alpha) override;
    void setFillareaStyle(int style) override;
    void Polyline(int count, QVX_Point3d* points) override;
    void Marker(int count, QVX_Point3d* points) override;
    void Text(QVX_Point3d position, const char* text) override;
    void Fillarea(int count, QVX_Point3d* corners) override;
    /// Fills the faces in the fill colour and outlines them in black; or, with filling off, outlines them in
    /// the fill colour. The line colour is put back afterwards.
    void Shell(int pointCount, QVX_Point3d* points, int indexCount, int* indices) override;
    /// ESC_On writes escape 300, ESC_Off escape 301; another value nothing.
    void setMetafileESC(ESC_Type escape) override;

  private:
    int saved_line_colour_ = 0;
    float saved_line_width_ = 0;
    int saved_fill_colour_ = 0;
    int saved_fill_style_ = 0;
    int saved_text_colour_ = 0;
    float saved_char_height_ = 0;
    int saved_text_alignment_[2] = {0, 0};
    bool cull_shells_ = true;
    bool fill_shells_ = true;
};
