#pragma once
// Lays a diagram out: the legend row, the value range, the coordinate provider, the axes, the plot area that
// leaves room for their texts, then the grid lines and graphs, all under one root component.

#include "diagram/axis_components.h"
#include "diagram/diagram_data.h"

namespace qvx::diagram::draw {

class DiagramLayout {
  public:
    /// A diagram text height not yet set becomes the larger of the axes' text heights.
    DiagramLayout(QVX_G_DiagramImp& diagram, CQvxBaseDraw* target);

    /// Builds the tree into `tree` and the provider into `provider`. False when the device rectangle has no
    /// end, the legend row does not fit or the axes leave no plot area (both holders then cleared), or when the value
    /// range is a single point (the new root with its legends stays, the provider is left alone).
    bool build(QSharedPointer<Diagram>& tree, QSharedPointer<CoordinateProvider>& provider);
    /// The value range of the graphs widened by the axes' own ranges and the grid values.
    void valueRange(ValuePoint& min, ValuePoint& max) const;

  private:
    /// Adds the legend row to the root and answers the room it keeps, unset without one.
    ValueBox addLegends(Diagram& root, const ValueBox& deviceRectangle) const;
    /// The plot area `p` less the room the axes' texts and heads take beyond it.
    ValueBox shrunkByAxes(const ValueBox& p, Axis& xAxis, Axis& yAxis) const;
    void addGridLines(Diagram& root, const QSharedPointer<CoordinateProvider>& provider) const;

    QVX_G_DiagramImp& diagram_;
    CQvxBaseDraw* target_;
};

/// The first grid line of `orientation` among the root's children; null when there is none.
GridLine* findGridLine(const Diagram& root, int orientation);
/// The axis component of `orientation` among the root's children; null when there is none.
Axis* findAxis(const Diagram& root, int orientation);

}  // namespace qvx::diagram::draw
