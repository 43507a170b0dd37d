/*
 * Draws and measures the texts of a diagram. Text alone deals with the drawer; the tick and
 * dimension texts hold their tick or axis weakly and fill a temporary Text in prepare, which is
 * then drawn or measured. Since both passes go through prepare, the box belongs to the text as
 * drawn. The two free functions at the end work out alignments and reading directions for labels
 * beside an axis.
 */
#include "diagram/text_components.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "qvx/g/base_draw.h"
#include "qvx/units/c_face.h"

namespace qvx::diagram::draw {

namespace {

constexpr double pi = 3.141592653589793;
/// The room the unit-text function is given.
constexpr int unit_text_room = 256;

/// How far a text reaches on each side of its anchor, along and across its direction.
struct TextReach {
    float before = 0;
    float after = 0;
    float above = 0;
    float below = 0;
};

// Vertical 2 hangs the text below its anchor, 3 centres it and 4 stands it on the anchor;
// horizontal 1 begins there, 2 centres and 3 ends there. Other codes give no reach in their
// direction. A text of 20 by 6 with horizontal 2 and vertical 4 reaches 10 before, 10 after and 6
// above.
TextReach reachOf(const DrawStyle& style, float width, float height)
{
    TextReach r;
    if (style.textAlignV == 2)
        r.below = height;
    else if (style.textAlignV == 3)
        r.below = r.above = height / 2;
    else if (style.textAlignV == 4)
        r.above = height;
    if (style.textAlignH == 1)
        r.after = width;
    else if (style.textAlignH == 2)
        r.before = r.after = width / 2;
    else if (style.textAlignH == 3)
        r.before = width;
    return r;
}

}  // namespace

// The temporary UTF-8 array lives until the end of the full expression, so the pointer is valid
// during the call but must not be kept.
void Text::drawComponent(CQvxBaseDraw* target) { target->Text(toPoint3d(position_), text_.toUtf8().constData()); }

ValueBox Text::componentBox(CQvxBaseDraw* target)
{
    float w = 0;
    float h = 0;
    if (target && !text_.isEmpty())
        target->getTextExtents(text_.toUtf8().constData(), w, h);
    const DrawStyle s = style();
    const TextReach r = reachOf(s, w, h);
    const auto& dir = s.textDirection;
    const auto& nrm = s.textNormal;
    const auto part = [](double component, float amount) { return static_cast<float>(std::fabs(component * amount)); };
    const float x = position_.x;
    const float y = position_.y;
    // That text of 20 by 6, level and anchored at (10, 20), covers x from 0 to 20 and y from 20 to
    // 26. For a text reading upwards with the normal (-1, 0), what lies above it goes to the
    // smaller x.
    return {x - part(dir.x(), r.before) - part(nrm.x(), r.above), y - part(dir.y(), r.before) - part(nrm.y(), r.below),
            x + part(dir.x(), r.after) + part(nrm.x(), r.below), y + part(dir.y(), r.after) + part(nrm.y(), r.above)};
}

TickText::TickText(const QSharedPointer<Tick>& tick, int side) : tick_(tick), side_(side) {}

bool TickText::prepare(Text& text) const
{
    // The strong reference keeps the tick alive until the text is worked out.
    const QSharedPointer<Tick> tick = tick_.toStrongRef();
    if (!tick || !tick->hasAxis())
        return false;
    const DrawStyle s = style();
    text.setStyle(s);
    QString content;
    // A callback that leaves the string alone gives an empty text, not the formatted number.
    if (textCallback_)
        textCallback_(tick->value(), content);
    else
        content = tickValueText(tick->value(), form_);
    text.setText(content);
    float d = distance_;
    // A tick of length 3, a distance of -0.5 and a text height of 4 give 3 + 2 = 5. The maximum
    // keeps a negative text height from pulling the text back over the tick. A distance of 0 or
    // more ignores the tick's length.
    if (distance_ < 0)
        d = tick->length() + std::max(0.0f, -distance_ * s.textHeight);
    const qvx::geo::Vector2d v = towardSide(tick->direction(), side_).normal();
    text.setPosition(tick->basePoint() + v * d);
    return true;
}

void TickText::drawComponent(CQvxBaseDraw* target)
{
    Text text;
    if (prepare(text))
        text.draw(target);
}

ValueBox TickText::componentBox(CQvxBaseDraw* target)
{
    Text text;
    // A text whose tick is gone answers an unset box, not one at the origin that would stretch a
    // union.
    return prepare(text) ? text.boundingBox(target) : ValueBox{};
}

AxisDimensionText::AxisDimensionText(const QSharedPointer<Axis>& axis, int side) : axis_(axis), side_(side) {}

QString AxisDimensionText::label() const
{
    if (!text_.isEmpty())
        return text_;
    const QSharedPointer<Axis> axis = axis_.toStrongRef();
    // Filled with zeros, so the string ends properly even if nothing is written into it.
    std::array<char, unit_text_room> buffer{};
    // The label can be asked for after the axis is gone; the unit 0 then stands in.
    qvx_q_unit_text(axis ? axis->unit() : 0, 1, buffer.data(), unit_text_room);
    return QStringLiteral("[%1]").arg(QString::fromUtf8(buffer.data()));
}

bool AxisDimensionText::prepare(Text& text) const
{
    const QSharedPointer<Axis> axis = axis_.toStrongRef();
    if (!axis)
        return false;
    text.setStyle(style());
    text.setText(label());
    const Point end = axis->endPoints().second;
    const qvx::geo::Vector2d v = towardSide(axis->direction(), side_).normal();
    // The offset is added in device coordinates and does not turn with the axis. An end at (100,
    // 10), a side vector (0, -1), a distance of 5 and an offset of (3, 0) give (103, 5).
    text.setPosition(end + v * distance_ + offset_);
    return true;
}

void AxisDimensionText::drawComponent(CQvxBaseDraw* target)
{
    Text text;
    if (prepare(text))
        text.draw(target);
}

ValueBox AxisDimensionText::componentBox(CQvxBaseDraw* target)
{
    Text text;
    return prepare(text) ? text.boundingBox(target) : ValueBox{};
}

void labelAlignment(const qvx::geo::Vector2d& axisDirection, const qvx::geo::Vector2d& textDirection,
                    const qvx::geo::Vector2d& textNormal, int side, bool textAcrossAxis, int& horizontal,
                    int& vertical)
{
    const qvx::geo::Vector2d v = towardSide(axisDirection, side);
    if (textAcrossAxis) {
        vertical = 3;
        // A text running away from the axis begins at it, one running toward it ends there. For a
        // side vector (-1, 0) and a text direction (1, 0) the product is -1, so the text is right
        // aligned.
        horizontal = isPositive(qvx::geo::dotProduct(v, textDirection)) ? 1 : 3;
    } else {
        horizontal = 2;
        // A side vector against the text normal gives 2, so the text hangs from its anchor, away
        // from the axis.
        vertical = isPositive(qvx::geo::dotProduct(v, textNormal)) ? 4 : 2;
    }
}

void uprightDirection(const qvx::geo::Vector2d& vector, bool textAcrossAxis, qvx::geo::Vector2d& result)
{
    result = textAcrossAxis ? towardSide(vector, RightOfAxis) : vector;
    const double angle = qvx::geo::angleBetween(qvx::geo::Vector2d(0, 1), result);
    // Straight down is tested by the size of the angle, since a half turn may come out with either
    // sign. So (0, -1) becomes (0, 1), while (0, 1) itself, at angle 0, stays.
    const bool half_turn = std::fabs(std::fabs(angle) - pi) < tolerance;
    if (half_turn || isPositive(angle))
        result.reverse();
    result.normalize();
}

}  // namespace qvx::diagram::draw
