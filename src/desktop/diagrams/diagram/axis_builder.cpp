#include "diagram/axis_builder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>

namespace qvx::diagram::draw {

namespace {

/// More ticks than this on one axis are not generated: the step is too fine to show.
constexpr double max_generated_ticks = 100000;
/// The first tick is moved up by at most this many steps onto the minimum; rounding needs no more.
constexpr int max_first_tick_steps = 3;
/// Neither the ends nor the step are exact as floats, so a multiple of the step that is an end in decimals
/// misses it by a few roundings of the ends' size; a tick that near an end, and nearer than this share of a
/// step, stands at that end.
constexpr double end_roundings = 16;
constexpr double end_share_of_step = 1e-4;
/// Half the length of the line along the axis through the overlap of the texts.
constexpr double overlap_line_reach = 9999999;
/// The room left between the dimension text and the tick texts it is moved clear of.
constexpr float dimension_text_clearance = 3.0f;
/// Ticks closer than this many text heights are thinned.
constexpr float tick_spacing_in_heights = 1.5f;
/// The room, in text heights, a tick text keeps from the one before; a text that would come nearer is left out.
constexpr float text_clearance_in_heights = 1.5f;

bool atMost(float a, float b) { return atLeast(b, a); }

/// How far from an end of the range (min, max) a tick may be and still stand at it.
double endSlack(double step, double min, double max)
{
    const double size = std::max(std::fabs(min), std::fabs(max));
    return std::max(double(tolerance), std::min(step * end_share_of_step, end_roundings * tolerance * size));
}

/// The decimal that `value` is the float of (0.1 for the float nearest 0.1), as a double. A step of thousands of
/// ticks is added thousands of times: the float's own rounding would take the last tick off the end of the range.
/// The ends are taken the same way: at 734.84 a float is 3e-5 off its decimal, more than a step of 0.02 may
/// slip, so a multiple of the step at an end would otherwise miss it.
double decimalOf(float value)
{
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    double decimal = value;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, decimal);
    return decimal;
}

/// Within the tolerance of 0, compared in double so that a length beyond the float range is not.
bool isNegligible(double v) { return std::fabs(v) < tolerance; }

float gap(const Point& a, const Point& b) { return static_cast<float>((b - a).length()); }

/// Whether `next` comes nearer to `last` than `clearance` in both directions.
bool crowds(const ValueBox& last, const ValueBox& next, float clearance) {
    const ValueBox grown{last.minX - clearance, last.minY - clearance, last.maxX + clearance, last.maxY + clearance};
    ValueBox overlap;
    return projectionOverlap(grown, next, overlap) == (OverlapInX | OverlapInY);
}

}  // namespace

namespace {

/// A tick text of an axis, the tick that holds it, and where it stands.
struct PlacedTickText {
    QSharedPointer<DiagramComponent> tick;
    QSharedPointer<DiagramComponent> text;
    ValueBox box;
};

/// The tick texts of `axis`, in its "Ticks" segments, with their boxes as they stand now.
std::vector<PlacedTickText> placedTickTexts(const Axis& axis, CQvxBaseDraw* target) {
    std::vector<PlacedTickText> placed;
    for (const auto& segment : axis.children()) {
        for (const auto& tick : segment->children()) {
            for (const auto& child : tick->children()) {
                if (!child.dynamicCast<TickText>())
                    continue;
                const StyleScope scope(target, child->style());
                placed.push_back({tick, child, child->boundingBox(target)});
            }
        }
    }
    return placed;
}

}  // namespace

void leaveOutTickTextsWhereAxesMeet(const Axis& xAxis, const Axis& yAxis, float textHeight, CQvxBaseDraw* target) {
    // The room kept is that between the texts of one axis: the boxes are estimates of the texts drawn.
    const float clearance = text_clearance_in_heights * textHeight;
    std::vector<PlacedTickText> kept = placedTickTexts(xAxis, target);
    std::vector<PlacedTickText> thinned = placedTickTexts(yAxis, target);
    if (kept.size() > thinned.size())
        std::swap(kept, thinned);
    for (const PlacedTickText& text : thinned) {
        const bool crowded = std::any_of(kept.begin(), kept.end(), [&](const PlacedTickText& other) {
            return crowds(other.box, text.box, clearance);
        });
        if (crowded)
            text.tick->removeChild(text.text);
    }
}

int projectionOverlap(const ValueBox& a, const ValueBox& b, ValueBox& i)
{
    i = {std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX), std::min(a.maxY, b.maxY)};
    const bool ox = atLeast(i.maxX - i.minX, 0);
    const bool oy = atLeast(i.maxY - i.minY, 0);
    if (!ox && !oy)
        return 0;
    int result = OverlapInX | OverlapInY;
    if (!ox) {
        result = OverlapInY;
        i.minX = -999999;
        i.maxX = 999999;
    }
    if (!oy) {
        result &= ~OverlapInY;
        i.minY = -999999;
        i.maxY = 999999;
    }
    return result;
}

float niceStep(float d)
{
    // Not a number (from a text height that is none) counts as no step; an infinite one has no nicer value.
    if (!(d > 0))
        return 1.0f;
    if (std::isinf(d))
        return d;
    const double e = std::log10(d);
    const int k = static_cast<int>(e < 0 ? e - 0.5 : e + 0.5);
    double g = std::pow(10.0, k + 1);
    // Each candidate is compared as the float it becomes, so a step that is already nice (0.1 or 0.2, which
    // a float holds only nearly) stays as it is.
    for (const double factor : {0.1, 0.2, 0.5})
        if (static_cast<float>(factor * g) >= d)
            g *= factor;
    return static_cast<float>(g);
}

AxisBuilder::AxisBuilder(const QVX_G_AxisImp& axis, const QVX_G_AxisImp& otherAxis,
                         QSharedPointer<CoordinateProvider> provider, int orientation, CQvxBaseDraw* target)
    : axis_(axis), otherAxis_(otherAxis), provider_(std::move(provider)), orientation_(orientation), target_(target)
{
}

std::pair<float, float> AxisBuilder::rangeOf(const QVX_G_AxisImp& axis, bool ownCoordinate) const
{
    const bool x = (orientation_ == 0) == ownCoordinate;
    const ValuePoint lo = provider_->minValuePoint();
    const ValuePoint hi = provider_->maxValuePoint();
    const float min = axis.minValue == -unset_bound ? (x ? lo.x : lo.y) : axis.minValue;
    const float max = axis.maxValue == unset_bound ? (x ? hi.x : hi.y) : axis.maxValue;
    return {min, max};
}

float AxisBuilder::crossingValue() const
{
    const auto [otherMin, otherMax] = rangeOf(otherAxis_, false);
    if (singleValue(otherMin, otherMax))
        return otherMin;
    // An end within the tolerance of 0 is taken as 0, but not where that is far for the range's width: the axis
    // would cross a range of 1e-20 to 3e-20 at 0, outside the plot.
    const double width = double(otherMax) - otherMin;
    const auto atZero = [width](float end) { return nearlyEqual(end, 0) && std::fabs(end) <= tolerance * width; };
    if (!atZero(otherMax) && otherMax < 0)
        return otherMax;
    if (atZero(otherMin) || otherMin < 0)
        return 0;
    return otherMin;
}

QSharedPointer<Axis> AxisBuilder::buildAxis() const
{
    const auto [min, max] = rangeOf(axis_, true);
    auto axis = QSharedPointer<Axis>::create(provider_, orientation_, min, max);
    axis->setUnit(axis_.dimension);
    axis->setName(QStringLiteral("Axis %1").arg(orientation_));
    axis->setCrossing(crossingValue(), otherAxis_.dimension);
    axis->setArrowHead(axis_.arrowHeadLength, axis_.arrowHeadRatio);
    DrawStyle style;
    style.colorIndex = axis_.colour;
    style.red = axis_.red;
    style.green = axis_.green;
    style.blue = axis_.blue;
    style.lineWidthMm = axis_.lineWidthMm;
    axis->setStyle(style);

    const int side = axis_.valTextPosition == QVX_G_Axis::AutoSide ? autoTextSide(axis) : axis_.valTextPosition;
    const float distance = axis_.effectiveTickTextDistance();
    ValueBox tickBox;
    addTicks(side, distance, tickBox, axis);
    const int dimension_side = axis_.dimTextPosition == QVX_G_Axis::AutoSide ? side : axis_.dimTextPosition;
    const float dimension_distance = dimension_side == side ? distance : 0.2f * axis_.textHeight;
    addDimensionText(dimension_side, dimension_distance, tickBox, axis);
    return axis;
}

int AxisBuilder::autoTextSide(const QSharedPointer<Axis>& axis) const
{
    const ValueBox d = provider_->deviceBox();
    const ValueBox a = axis->boundingBox(target_);
    if (orientation_ == 0) {
        const float d0 = std::fabs(a.minY - d.minY);
        const float d1 = std::fabs(d.maxY - a.maxY);
        return nearlyEqual(d0, d1) || d1 > d0 ? RightOfAxis : LeftOfAxis;
    }
    const float d0 = std::fabs(a.minX - d.minX);
    const float d1 = std::fabs(d.maxX - a.maxX);
    return nearlyEqual(d0, d1) || d1 > d0 ? LeftOfAxis : RightOfAxis;
}

double AxisBuilder::tickStep(double range, double length) const
{
    const double s = axis_.tickStep;
    switch (axis_.tickStepMode) {
    case QVX_G_Axis::AutoStep: {
        const double quotient = length / double(2.5f * axis_.textHeight);
        if (std::isinf(quotient))
            return 1.0;
        const double count = std::floor(std::max(quotient, 1.0));
        return decimalOf(niceStep(static_cast<float>(range / count)));
    }
    case QVX_G_Axis::DeviceStep:
        return s * range / length;
    case QVX_G_Axis::ValueStep:
        return decimalOf(axis_.tickStep);
    case QVX_G_Axis::TickCount:
        return (nearlyEqual(float(s), 1) || s < 1) ? range : range / (s - 1);
    default:
        return 0;
    }
}

double AxisBuilder::firstTick(double min, double max, double step) const
{
    if (axis_.tickZeroMode != QVX_G_Axis::MultipleOfStep || !(step > 0) || !std::isfinite(step))
        return min;
    // The truncated multiple lies within a step of the minimum: below it for a positive minimum, above it for
    // a negative one, where the multiple below may still be at the minimum.
    const double slack = endSlack(step, min, max);
    double first = std::trunc(min / step) * step;
    if (first - step >= min - slack)
        first -= step;
    for (int i = 0; i < max_first_tick_steps && first < min - slack; ++i)
        first += step;
    return first;
}

std::vector<TickValue> AxisBuilder::computeTickValues(const QSharedPointer<Axis>& axis) const
{
    if (axis_.tickStepMode == QVX_G_Axis::AppendedOnly)
        return axis_.appendedTicks;
    const auto [min, max] = axis->range();
    const float range = std::fabs(max - min);
    if (!nearlyEqual(range, 0) && atLeast(range, unset_bound))
        return {};
    const double length = (axis->pointAt(max) - axis->pointAt(min)).length();
    if (isNegligible(length))
        return {};

    const bool no_range = singleValue(min, max);
    const double low = decimalOf(min);
    const double high = decimalOf(max);
    // Steps made from the range, as the count of ticks makes them, then land on the ends' decimals too.
    const double span = std::fabs(high - low);
    const double step = no_range ? max : tickStep(span, length);
    if (!no_range && isNegligible(step * length / span))
        return {};
    const double first = firstTick(low, high, step);
    // A first tick beyond the maximum leaves nothing to show, and might not fit a float.
    if (!(first <= high + tolerance))
        return {};
    // A first multiple a rounding below the minimum stands at it.
    const float g = std::max(static_cast<float>(first), min);

    std::vector<TickValue> result;
    const bool countable = step > 0 && std::isfinite(step) && (high - g) / step < max_generated_ticks;
    if (countable) {
        // A last step that passes the end by a rounding puts its tick at the end, and a tick that misses zero
        // by a rounding, as one stepped from a minimum of -0.3 does, stands at 0 rather than reading "-0.0".
        // A step finer than the floats at the range's size gives each float it reaches once.
        const double slack = endSlack(step, low, high);
        const double end = high + slack;
        // A step below the floor of the slack keeps its ticks beside zero.
        const double zero_slack = std::min(slack, step / 2);
        for (double v = first; v <= end; v += step) {
            const float value = std::clamp(std::fabs(v) <= zero_slack ? 0.0f : static_cast<float>(v), g, max);
            if (result.empty() || result.back().value != value)
                result.push_back({value, true});
            // Every step past the end would only repeat its tick: a step finer than the end's slack, which is a
            // tolerance at the least, would walk on for slack / step rounds.
            if (v >= high)
                break;
        }
    }
    for (const TickValue& appended : axis_.appendedTicks)
        if (atLeast(appended.value, g) && atMost(appended.value, max))
            result.push_back({appended.value, true});
    std::sort(result.begin(), result.end(), [](const TickValue& a, const TickValue& b) { return a.value < b.value; });
    return result;
}

bool AxisBuilder::isAppended(float value) const
{
    return std::any_of(axis_.appendedTicks.begin(), axis_.appendedTicks.end(),
                       [value](const TickValue& t) { return nearlyEqual(t.value, value); });
}

DrawStyle AxisBuilder::textSegmentStyle(int side, int mode, const QSharedPointer<Axis>& axis) const
{
    DrawStyle style;
    style.colorIndex = axis_.textColour;
    style.textHeight = axis_.textHeight;
    uprightDirection(axis->direction(), mode == QVX_G_Axis::AcrossAxis, style.textDirection);
    style.textNormal = style.textDirection.rotated(1.5707963267948966);
    labelAlignment(axis->direction(), style.textDirection, style.textNormal, side, mode != QVX_G_Axis::AlongAxis,
                   style.textAlignH, style.textAlignV);
    return style;
}

TickTextCallback AxisBuilder::tickTextCallback() const
{
    const QVX_G_Axis::Value2TickText callback = axis_.value2TickText;
    // The texts of the default callback are written here, in the form that tells the ticks apart.
    if (!callback || callback == &defaultTickText)
        return {};
    QVX_G_Axis* owner = axis_.owner;
    const std::weak_ptr<const bool> alive = axis_.alive;
    const int precision = axis_.dimensionPrecision;
    // A copy of the diagram keeps this tree; once the axis is gone the value is formatted here instead.
    return [callback, owner, alive, precision](float value, QString& text) {
        if (alive.expired())
            text = tickValueText(value, precision);
        else
            callback(value, text, owner);
    };
}

void AxisBuilder::addTicks(int side, float distance, ValueBox& tickBox, const QSharedPointer<Axis>& axis) const
{
    const std::vector<TickValue> values = computeTickValues(axis);
    const float length = axis_.effectiveTickLength();
    const float height = axis_.textHeight;
    int mode = axis_.valTextDirection;
    std::vector<QSharedPointer<Tick>> kept;
    for (const TickValue& v : values) {
        auto tick = QSharedPointer<Tick>::create(axis, v.value, v.withText, side);
        tick->setLength(length);
        if (!kept.empty()) {
            const QSharedPointer<Tick> prev = kept.back();
            const float d = gap(prev->basePoint(), tick->basePoint());
            if (atMost(d, tick_spacing_in_heights * height)) {
                if (!isAppended(v.value))
                    continue;
                if (!isAppended(prev->value()))
                    kept.pop_back();
            }
            if (mode == QVX_G_Axis::AutoDirection) {
                const float w_prev = prev->boundingBox(target_).width();
                const float w_this = tick->boundingBox(target_).width();
                if (0.5f * height + (w_prev + w_this) * 0.5f > d)
                    mode = QVX_G_Axis::AlongAlignedAcross;
            }
        }
        kept.push_back(tick);
    }

    auto segment = QSharedPointer<Segment>::create(QStringLiteral("Ticks"));
    axis->addChild(segment);
    const DrawStyle style = textSegmentStyle(side, mode == QVX_G_Axis::AutoDirection ? 0 : mode, axis);
    segment->setStyle(style);
    addTickTexts(kept, side, distance, style);
    for (const auto& tick : kept)
        segment->addChild(tick);
    for (const auto& tick : kept)
        tickBox = unite(tickBox, tick->boundingBox(target_));
}

void AxisBuilder::addTickTexts(const std::vector<QSharedPointer<Tick>>& ticks, int side, float distance,
                               const DrawStyle& style) const {
    // Along the axis, also where appended values stand in the order they were given.
    std::vector<QSharedPointer<Tick>> labelled;
    std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(labelled), [](const auto& t) { return t->withText(); });
    std::stable_sort(labelled.begin(), labelled.end(),
                     [](const auto& a, const auto& b) { return a->value() < b->value(); });
    std::vector<float> values;
    for (const auto& tick : labelled)
        values.push_back(tick->value());
    const TickNumberForm form = tickNumberForm(values, axis_.dimensionPrecision);
    const TickTextCallback callback = tickTextCallback();
    const float clearance = text_clearance_in_heights * axis_.textHeight;
    std::optional<ValueBox> last;
    std::vector<QSharedPointer<TickText>> shown;
    std::vector<float> shown_values;
    for (const auto& tick : labelled) {
        auto text = QSharedPointer<TickText>::create(tick, side);
        text->setNumberForm(form);
        text->setDistance(distance);
        if (callback)
            text->setTextCallback(callback);
        text->inheritStyle(style);
        ValueBox box;
        {
            const StyleScope scope(target_, style);
            box = text->boundingBox(target_);
        }
        // Texts that would run into one another are thinned, as ticks that stand too close are.
        if (last && crowds(*last, box, clearance))
            continue;
        tick->addChild(text);
        last = box;
        shown.push_back(text);
        shown_values.push_back(tick->value());
    }
    // The texts left may need fewer decimals; written shorter they stand further apart still.
    const TickNumberForm shown_form = tickNumberForm(shown_values, axis_.dimensionPrecision);
    for (const auto& text : shown)
        text->setNumberForm(shown_form);
}

void AxisBuilder::addDimensionText(int side, float distance, const ValueBox& tickBox,
                                   const QSharedPointer<Axis>& axis) const
{
    auto text = QSharedPointer<AxisDimensionText>::create(axis, side);
    text->setText(axis_.dimText);
    text->setDistance(distance);
    auto segment = QSharedPointer<Segment>::create(QStringLiteral("Dimension Text"));
    segment->setStyle(textSegmentStyle(side, axis_.dimTextDirection, axis));
    segment->addChild(text);

    const auto [a, b] = axis->endPoints();
    const qvx::geo::Vector2d dir = (b - a).normal();
    const ValueBox d = text->boundingBox(target_);
    ValueBox overlap;
    const int flags = projectionOverlap(tickBox, d, overlap);
    const bool along = orientation_ == 0 ? (flags & OverlapInX) : (flags & OverlapInY);
    if (along) {
        const Point p{overlap.minX, overlap.minY};
        const std::vector<Point> ends = crossings(p - dir * overlap_line_reach, p + dir * overlap_line_reach, overlap);
        const float diagonal = std::hypot(d.width(), d.height());
        if (ends.size() == 2) {
            float u = gap(ends[0], ends[1]);
            if (u > diagonal && !nearlyEqual(u, diagonal))
                u = diagonal;
            if (u > 0)
                text->setOffset(dir * (u + dimension_text_clearance));
        }
    }
    axis->addChild(segment);
}

}  // namespace qvx::diagram::draw
