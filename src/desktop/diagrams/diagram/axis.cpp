/*
 * Holds the settings of a diagram axis: value range, ticks, texts, colours and transformation.
 * QVX_G_Axis is a front that owns its QVX_G_AxisImp and keeps the state there, so copying an axis
 * copies that object and then restores what belongs to one axis alone. Several setters ignore
 * unusable values and keep the previous setting, without telling the caller.
 */
#include <cmath>

#include "diagram/diagram_data.h"
#include "diagram/text_components.h"

using qvx::diagram::atLeast;
using qvx::diagram::keepFinite;
using qvx::diagram::nearlyEqual;

void qvx::diagram::defaultTickText(float value, QString& text, QVX_G_Axis* axis) {
    text = qvx::diagram::draw::tickValueText(value, axis ? axis->getDimensionPrecision() : 2);
}

namespace {

bool isPaletteIndex(int index) { return index >= 1 && index <= 14; }

}  // namespace

// A negative length is a multiple of the text height: -0.5 at a text height of 4 gives 2. Without
// a positive text height it gives 0.
float QVX_G_AxisImp::effectiveTickLength() const
{
    if (tickLineLength >= 0)
        return tickLineLength;
    return textHeight > 0 ? textHeight * -tickLineLength : 0.0f;
}

float QVX_G_AxisImp::effectiveTickTextDistance() const
{
    if (tickTextDistance >= 0)
        return tickTextDistance;
    // A relative distance is measured from the end of the tick, an absolute one is returned as
    // given. With text height 4, distance -0.25 and tick length -0.5 the result is 1 + 2 = 3.
    return (textHeight > 0 ? textHeight * -tickTextDistance : 0.0f) + effectiveTickLength();
}

// Either replaces the stored transformation or multiplies it, with the rows of t on the left and
// the stored rows on the right. A t whose r0 is (2, 0, 0) makes the new r0 twice the stored r0.
void applyTransformation(QVX_Trans& stored, const QVX_Trans& t, bool compose)
{
    if (!compose) {
        stored = t;
        return;
    }
    // Both sets of rows are copied before anything is written, because out points into stored and
    // later rows still need the old values, also when t is stored itself.
    const QVX_Point3d rows[3] = {t.r0, t.r1, t.r2};
    QVX_Point3d* out[3] = {&stored.r0, &stored.r1, &stored.r2};
    const QVX_Point3d m[3] = {stored.r0, stored.r1, stored.r2};
    for (int i = 0; i < 3; ++i) {
        const QVX_Point3d& r = rows[i];
        *out[i] = {r.x * m[0].x + r.y * m[1].x + r.z * m[2].x, r.x * m[0].y + r.y * m[1].y + r.z * m[2].y,
                   r.x * m[0].z + r.y * m[1].z + r.z * m[2].z};
    }
}

QVX_G_Axis::QVX_G_Axis() : m_pImp(new QVX_G_AxisImp(this)) {
    m_pImp->value2TickText = &qvx::diagram::defaultTickText;
}

QVX_G_Axis::QVX_G_Axis(const QVX_G_Axis& other) : m_pImp(new QVX_G_AxisImp(*other.m_pImp))
{
    // The copied implementation still names the other axis as owner and shares its alive token, so
    // both are replaced.
    m_pImp->owner = this;
    m_pImp->alive = std::make_shared<const bool>(true);
}

QVX_G_Axis& QVX_G_Axis::operator=(const QVX_G_Axis& other)
{
    if (this == &other)
        return *this;
    // Assigning the whole implementation would overwrite this axis's own token, so it is saved
    // here and put back afterwards.
    const auto alive = m_pImp->alive;
    *m_pImp = *other.m_pImp;
    m_pImp->owner = this;
    m_pImp->alive = alive;
    return *this;
}

QVX_G_Axis::~QVX_G_Axis() { delete m_pImp; }

void QVX_G_Axis::appendTickValue(float value, bool withText, bool explicitOnly)
{
    // The range is checked only now, so it has to be set before ticks are appended. A rejected
    // value also leaves the step mode unchanged, even with explicitOnly.
    if (!atLeast(value, m_pImp->minValue) || !atLeast(m_pImp->maxValue, value))
        return;
    m_pImp->appendedTicks.push_back({value, withText});
    if (explicitOnly)
        m_pImp->tickStepMode = AppendedOnly;
}

int QVX_G_Axis::getDimension() const { return m_pImp->dimension; }
int QVX_G_Axis::getDimensionPrecision() const { return m_pImp->dimensionPrecision; }
float QVX_G_Axis::getMaxVal() const { return m_pImp->maxValue; }
float QVX_G_Axis::getMinVal() const { return m_pImp->minValue; }
QVX_G_Axis::ScaleMode QVX_G_Axis::getScaleMode() { return ScaleMode(m_pImp->scaleMode); }
float QVX_G_Axis::getTextHeight() const { return m_pImp->textHeight; }
QVX_G_Axis::TickZeroMode QVX_G_Axis::getTickZeroMode() { return TickZeroMode(m_pImp->tickZeroMode); }
float QVX_G_Axis::getValueRange() const { return m_pImp->maxValue - m_pImp->minValue; }

void QVX_G_Axis::getValueRange(float& min, float& max) const
{
    min = m_pImp->minValue;
    max = m_pImp->maxValue;
}

void QVX_G_Axis::setArrowHeadLength(float length)
{
    // The finite check is needed because infinity passes the comparison with 0.
    if ((length > 0 || nearlyEqual(length, 0.0f)) && std::isfinite(length))
        m_pImp->arrowHeadLength = length;
}

void QVX_G_Axis::setCallbackValue2TickText(Value2TickText callback) { m_pImp->value2TickText = callback; }

void QVX_G_Axis::setColor(int index)
{
    // An index outside 1 to 14 keeps the present colour.
    if (isPaletteIndex(index))
        m_pImp->colour = index;
}

void QVX_G_Axis::setColor(float red, float green, float blue)
{
    // No palette index is -1, so this value cannot be confused with a colour set by index.
    m_pImp->colour = -1;
    m_pImp->red = red;
    m_pImp->green = green;
    m_pImp->blue = blue;
}

void QVX_G_Axis::setTextColor(int index)
{
    if (isPaletteIndex(index))
        m_pImp->textColour = index;
}

void QVX_G_Axis::setTickMode(int mode)
{
    if (mode >= 0)
        m_pImp->tickMode = mode;
}

void QVX_G_Axis::setTickStep(float step)
{
    // The comparison is false for NaN as well as for zero and negative steps, so the previous step
    // stays.
    if (step > 0)
        m_pImp->tickStep = step;
}

void QVX_G_Axis::setDimText(const QString& text) { m_pImp->dimText = text; }
void QVX_G_Axis::setDimTextDirection(TextDirection direction) { m_pImp->dimTextDirection = direction; }
void QVX_G_Axis::setDimTextPosition(TextPosition position) { m_pImp->dimTextPosition = position; }
void QVX_G_Axis::setDimension(int unit) { m_pImp->dimension = unit; }
void QVX_G_Axis::setDimensionPrecision(int decimals) { m_pImp->dimensionPrecision = decimals; }
void QVX_G_Axis::setHeadTickDistance(float distance) { keepFinite(m_pImp->headTickDistance, distance); }
void QVX_G_Axis::setLineWidth_mm(float width) { keepFinite(m_pImp->lineWidthMm, width); }
void QVX_G_Axis::setMaxVal(float value) { m_pImp->maxValue = value; }
void QVX_G_Axis::setMinVal(float value) { m_pImp->minValue = value; }
void QVX_G_Axis::setScaleMode(ScaleMode mode) { m_pImp->scaleMode = mode; }
void QVX_G_Axis::setTextHeight(float height) { keepFinite(m_pImp->textHeight, height); }
// Negative lengths are meaningful here: effectiveTickLength scales them by the text height in
// force when it is called, so a later setTextHeight changes the result.
void QVX_G_Axis::setTickLineLength(float length) { keepFinite(m_pImp->tickLineLength, length); }
void QVX_G_Axis::setTickStepMode(TickStepMode mode) { m_pImp->tickStepMode = mode; }
void QVX_G_Axis::setTickTextDist(float distance) { keepFinite(m_pImp->tickTextDistance, distance); }
void QVX_G_Axis::setTickZeroMode(TickZeroMode mode) { m_pImp->tickZeroMode = mode; }
void QVX_G_Axis::setValTextDirection(TextDirection direction) { m_pImp->valTextDirection = direction; }
void QVX_G_Axis::setValTextPosition(TextPosition position) { m_pImp->valTextPosition = position; }

void QVX_G_Axis::setValueRange(float min, float max)
{
    m_pImp->minValue = min;
    m_pImp->maxValue = max;
}

void QVX_G_Axis::setTransformation(const QVX_Trans& transformation, bool compose)
{
    applyTransformation(m_pImp->transformation, transformation, compose);
}
