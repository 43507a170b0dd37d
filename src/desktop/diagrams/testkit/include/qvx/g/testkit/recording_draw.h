#pragma once
// A drawer for tests: it records every call with its arguments and draws nothing. Texts measure
// characters × text height ÷ 2 across and one text height high.

#include <string>
#include <vector>

#include "qvx/g/base_draw.h"

namespace qvx::g::testkit {

/// One recorded call: its operation's name, its numbers (ints and floats in the order of the arguments), its
/// points and its text.
struct DrawCall {
    std::string name;
    std::vector<double> numbers;
    std::vector<QVX_Point3d> points;
    std::string text;
};

class RecordingDraw : public CQvxBaseDraw {
  public:
    /// The text height before any setTextHeight.
    static constexpr float default_text_height = 2.5f;

    const std::vector<DrawCall>& calls() const { return calls_; }
    /// The calls of one operation, in order.
    std::vector<DrawCall> calls(const std::string& name) const;
    void clear() { calls_.clear(); }

    void setLineColor(int index) override;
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
    void setTextHeight(float height) override;
    void setTextNormal(QVX_Point3d normal) override;
    void setTextDirection(QVX_Point3d direction) override;
    void setFont(int key) override;
    /// Width = code points × |text height| ÷ 2, height = |text height|.
    void getTextExtents(const char* text, float& width, float& height) override;
    void setFillareaColor(int index) override;
    void setFillareaColor(int red, int green, int blue, int alpha) override;
    void setFillareaStyle(int style) override;
    void setFillareaStyleIndex(int index) override;
    void openSegment(const char* name) override;
    void closeSegment() override;
    void Polyline(int count, QVX_Point3d* points) override;
    void Marker(int count, QVX_Point3d* points) override;
    void Text(QVX_Point3d position, const char* text) override;
    void Fillarea(int count, QVX_Point3d* corners) override;
    /// Recorded as one call; the faces are not drawn.
    void Shell(int pointCount, QVX_Point3d* points, int indexCount, int* indices) override;
    /// Recorded with the position and the size; the pixmap's width and height follow as numbers.
    void Image(const QVX_Point3d& position, double width, double height, const QPixmap& pixmap) const override;
    /// Recorded, then drawn as the base does (a recorded Polyline follows).
    void Circle(const QVX_Point3d& centre, const QVX_Point3d& normal) override;
    void setMetafileESC(ESC_Type escape) override;

  private:
    void record(std::string name, std::vector<double> numbers = {}, std::vector<QVX_Point3d> points = {},
                std::string text = {}) const;

    mutable std::vector<DrawCall> calls_;
    float text_height_ = default_text_height;
};

}  // namespace qvx::g::testkit
