#pragma once
// The texts of a diagram: a plain text at a device point, the number text of a tick and the dimension text
// at the end of an axis. The last two work out their text and position at every pass, so a change of the
// tick, the axis or the style shows at once; they draw nothing once their tick or axis is gone.

#include <QString>
#include <QWeakPointer>
#include <functional>

#include "diagram/axis_components.h"
#include "diagram/tick_numbers.h"

namespace qvx::diagram::draw {

class Text : public DiagramComponent {
  public:
    void setText(const QString& text) { text_ = text; }
    QString text() const { return text_; }
    /// The anchor; the style's alignment says where the text lies around it.
    void setPosition(const Point& position) { position_ = position; }
    Point position() const { return position_; }

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    /// The box the text covers with the style's alignment, direction and normal; the anchor alone for an
    /// empty text or without a drawer to measure with.
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    QString text_;
    Point position_;
};

/// Makes the text of a tick value.
using TickTextCallback = std::function<void(float value, QString& text)>;

class TickText : public DiagramComponent {
  public:
    TickText(const QSharedPointer<Tick>& tick, int side);
    /// Decimals of the number text, in fixed notation.
    void setPrecision(int precision) { form_ = {precision, false}; }
    /// How the number text is written.
    void setNumberForm(const TickNumberForm& form) { form_ = form; }
    /// From the tick's base point; a negative distance is that multiple of the text height beyond the tick.
    void setDistance(float distance) { distance_ = distance; }
    /// Makes the text in place of the number formatting.
    void setTextCallback(TickTextCallback callback) { textCallback_ = std::move(callback); }

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    bool prepare(Text& text) const;

    QWeakPointer<Tick> tick_;
    TickNumberForm form_;
    float distance_ = 0;
    int side_;
    TickTextCallback textCallback_;
};

class AxisDimensionText : public DiagramComponent {
  public:
    AxisDimensionText(const QSharedPointer<Axis>& axis, int side);
    /// Empty: the axis's unit label in brackets.
    void setText(const QString& text) { text_ = text; }
    /// From the end of the axis toward the side.
    void setDistance(float distance) { distance_ = distance; }
    void setOffset(const qvx::geo::Vector2d& offset) { offset_ = offset; }
    /// The text shown.
    QString label() const;

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    bool prepare(Text& text) const;

    QWeakPointer<Axis> axis_;
    QString text_;
    float distance_ = 0;
    int side_;
    qvx::geo::Vector2d offset_{0, 0};
};

/// The text alignment of a label beside an axis: across the axis the text begins at the axis (left or
/// right aligned, centred in height); along it the text is centred and stands on or hangs from its anchor.
void labelAlignment(const qvx::geo::Vector2d& axisDirection, const qvx::geo::Vector2d& textDirection,
                    const qvx::geo::Vector2d& textNormal, int side, bool textAcrossAxis, int& horizontal,
                    int& vertical);

/// `vector` (turned a quarter to the right for a text across the axis) made to point into the right half
/// plane of (0, 1), and normalised: texts written along it are never upside down.
void uprightDirection(const qvx::geo::Vector2d& vector, bool textAcrossAxis, qvx::geo::Vector2d& result);

}  // namespace qvx::diagram::draw
