#pragma once
// A legend entry: a short line in a graph's style, an optional marker on it and the legend text beside it.

#include "diagram/text_components.h"

namespace qvx::diagram::draw {

class GraphLegend : public DiagramComponent {
  public:
    /// The line sample starts at the position's x, half a capital letter's height above it.
    GraphLegend(const Point& position, const DrawStyle& lineStyle);
    void setPosition(const Point& position) { position_ = position; }
    void setText(const QString& text) { text_ = text; }
    void setLineLength(float length) { lineLength_ = length; }
    /// Draws a marker of this colour, type and size in the middle of the line sample.
    void setMarker(int colour, int type, float size);

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    Point position_;
    float lineLength_ = 1.0f;
    DrawStyle lineStyle_;
    QString text_;
    bool hasMarker_ = false;
    int markerColour_ = 1;
    int markerType_ = 0;
    float markerSize_ = 0;
};

}  // namespace qvx::diagram::draw
