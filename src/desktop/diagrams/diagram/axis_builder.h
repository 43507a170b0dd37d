#pragma once
// Turns one axis of a diagram into its draw components: the axis arrow, its ticks with their texts in a
// "Ticks" segment and its dimension text in a "Dimension Text" segment.

#include <vector>

#include "diagram/diagram_data.h"
#include "diagram/text_components.h"

namespace qvx::diagram::draw {

/// Bits of `projectionOverlap`.
enum ProjectionOverlap : int { OverlapInX = 1, OverlapInY = 2 };

/// Which of the x and y ranges of two boxes overlap. `intersection` gets the overlap; a coordinate without
/// overlap spans ±999999 in it when the other one overlaps.
int projectionOverlap(const ValueBox& a, const ValueBox& b, ValueBox& intersection);

/// Rounds a step up to 1, 2 or 5 times a power of ten; 1 for a step not above 0 or not a number.
float niceStep(float step);

/// Of a tick text of each axis that come nearer to one another, as the axes stand now, than the texts of one axis of
/// `textHeight` may, leaves out the one of the axis with more tick texts (the y axis's of two with as many): where the
/// axes cross, the texts of their ticks there ("0.00" on both) would be drawn over one another. The ticks stay.
void leaveOutTickTextsWhereAxesMeet(const Axis& xAxis, const Axis& yAxis, float textHeight, CQvxBaseDraw* target);

class AxisBuilder {
  public:
    AxisBuilder(const QVX_G_AxisImp& axis, const QVX_G_AxisImp& otherAxis,
                QSharedPointer<CoordinateProvider> provider, int orientation, CQvxBaseDraw* target);

    QSharedPointer<Axis> buildAxis() const;
    /// The values the axis's ticks stand at, ascending (appended values only: in their own order).
    std::vector<TickValue> computeTickValues(const QSharedPointer<Axis>& axis) const;
    /// The side of the axis that faces the nearer edge of the plot area.
    int autoTextSide(const QSharedPointer<Axis>& axis) const;
    /// Adds the "Ticks" segment; `tickBox` grows by the box of every tick with its text.
    void addTicks(int side, float distance, ValueBox& tickBox, const QSharedPointer<Axis>& axis) const;
    /// Adds the "Dimension Text" segment, moved along the axis clear of `tickBox`.
    void addDimensionText(int side, float distance, const ValueBox& tickBox, const QSharedPointer<Axis>& axis) const;

  private:
    std::pair<float, float> rangeOf(const QVX_G_AxisImp& axis, bool ownCoordinate) const;
    /// The value step between generated ticks on an axis of `range` values and `length` device units; 0 where
    /// the step mode gives none.
    double tickStep(double range, double length) const;
    /// The minimum, or under zero mode 1 the smallest multiple of `step` not below it; a multiple a rounding
    /// below the minimum, for the range (min, max), counts as at it.
    double firstTick(double min, double max, double step) const;
    float crossingValue() const;
    bool isAppended(float value) const;
    DrawStyle textSegmentStyle(int side, int mode, const QSharedPointer<Axis>& axis) const;
    TickTextCallback tickTextCallback() const;
    /// Gives the ticks with text their texts, in a form that tells them apart, leaving out each text that would
    /// run into the one before.
    void addTickTexts(const std::vector<QSharedPointer<Tick>>& ticks, int side, float distance,
                      const DrawStyle& style) const;

    const QVX_G_AxisImp& axis_;
    const QVX_G_AxisImp& otherAxis_;
    QSharedPointer<CoordinateProvider> provider_;
    int orientation_;
    CQvxBaseDraw* target_;
};

}  // namespace qvx::diagram::draw
