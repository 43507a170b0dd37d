/*
 * Draws and measures one legend entry. GraphLegend only stores the settings; for each drawing and
 * each measurement it has a fresh LegendComposite built from them, so a changed position or text
 * counts from the next pass. The composite derives the line sample from the measured height of a
 * letter and anchors its text child behind the line's end, in the same way for both passes, so the
 * box fits what is drawn.
 */
#include "diagram/legend.h"

#include "diagram/graph_components.h"
#include "qvx/g/base_draw.h"

namespace qvx::diagram::draw {

namespace {

/// The entry laid out for one pass: the line sample, the marker and the text as a child.
class LegendComposite : public DiagramComponent {
  public:
    LegendComposite(const Point& position, float lineLength, DrawStyle style)
        : position_(position), lineLength_(lineLength)
    {
        // The text begins at its anchor and is centred on it in height, which lines it up with the
        // line sample. Direction and normal are set level whatever the graph's style held.
        style.textAlignH = 1;
        style.textAlignV = 3;
        style.textDirection = qvx::geo::Vector2d(1, 0);
        style.textNormal = qvx::geo::Vector2d(0, 1);
        setStyle(style);
    }

    void setMarker(int colour, int type, float size)
    {
        markerColour_ = colour;
        markerType_ = type;
        markerSize_ = size;
        hasMarker_ = true;
    }

    void setText(const QString& text)
    {
        if (!textChild_) {
            textChild_ = QSharedPointer<Text>::create();
            DrawStyle textStyle = style();
            // The text takes over the entry's style, except for the colour, which is fixed so that
            // it does not follow the graph's line.
            textStyle.colorIndex = 1;
            textChild_->setStyle(textStyle);
            textChild_->setName(name() + QStringLiteral("_text"));
            addChild(textChild_);
        }
        textChild_->setText(text);
    }

  protected:
    void drawComponent(CQvxBaseDraw* target) override
    {
        const auto [p1, p2] = lineSample(target);
        // The anchor depends on the letter height measured in this pass, so it is set anew here
        // and in componentBox before the child is used.
        placeText(p2);
        drawLine(target, p1, p2);
        if (!hasMarker_)
            return;
        QVX_Point3d m = toPoint3d(middle(p1, p2));
        target->setMarkerColor(markerColour_);
        target->setMarkerType(markerType_);
        target->setMarkerHeight(markerSize_);
        target->Marker(1, &m);
    }

    ValueBox componentBox(CQvxBaseDraw* target) override
    {
        const auto [p1, p2] = lineSample(target);
        placeText(p2);
        ValueBox box = boxOfLine(p1, p2);
        // A marker can reach beyond the line: one of size 6 adds 3 above and 3 below it.
        if (hasMarker_)
            box = unite(box, markerBox(middle(p1, p2), markerSize_));
        return box;
    }

  private:
    static Point middle(const Point& a, const Point& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

    /// The line at half a capital letter's height above the position.
    std::pair<Point, Point> lineSample(CQvxBaseDraw* target) const
    {
        // Without a drawer the height stays 0 and the line runs through the position itself. With
        // a letter height of 4, a length of 20 and the position (10, 5), the line goes from (10,
        // 7) to (30, 7) and placeText anchors the text at (32, 7).
        float w = 0;
        float h = 0;
        if (target)
            target->getTextExtents("A", w, h);
        const Point p1{position_.x, position_.y + h / 2};
        return {p1, {p1.x + lineLength_, p1.y}};
    }

    void placeText(const Point& lineEnd)
    {
        if (textChild_)
            textChild_->setPosition({lineEnd.x + lineLength_ * 0.1f, lineEnd.y});
    }

    // Null as long as no text was set; otherwise the same object that was added as a child.
    QSharedPointer<Text> textChild_;
    Point position_;
    int markerColour_ = 1;
    int markerType_ = 0;
    float markerSize_ = 0;
    float lineLength_;
    bool hasMarker_ = false;
};

}  // namespace

GraphLegend::GraphLegend(const Point& position, const DrawStyle& lineStyle)
    : position_(position), lineStyle_(lineStyle)
{
}

void GraphLegend::setMarker(int colour, int type, float size)
{
    markerColour_ = colour;
    markerType_ = type;
    markerSize_ = size;
    hasMarker_ = true;
}

namespace {

QSharedPointer<LegendComposite> composite(const Point& position, float lineLength, const DrawStyle& style,
                                          const QString& text, bool hasMarker, int colour, int type, float size)
{
    auto entry = QSharedPointer<LegendComposite>::create(position, lineLength, style);
    // The name must be set before the text, because setText builds the child's name from it once,
    // when it makes the child.
    entry->setName(text);
    if (hasMarker)
        entry->setMarker(colour, type, size);
    if (!text.isEmpty())
        entry->setText(text);
    return entry;
}

}  // namespace

void GraphLegend::drawComponent(CQvxBaseDraw* target)
{
    composite(position_, lineLength_, lineStyle_, text_, hasMarker_, markerColour_, markerType_, markerSize_)
        ->draw(target);
}

ValueBox GraphLegend::componentBox(CQvxBaseDraw* target)
{
    // Uses the same settings as drawing does. LegendRow relies on this when it measures an entry,
    // shifts its position by the difference and measures again.
    return composite(position_, lineLength_, lineStyle_, text_, hasMarker_, markerColour_, markerType_, markerSize_)
        ->boundingBox(target);
}

}  // namespace qvx::diagram::draw
