#pragma once
// The legend row of a diagram: an entry for every graph with legend mode 1, in a centred row along the
// lower edge of the device rectangle that wraps upwards when it does not fit.

#include <vector>

#include "diagram/diagram_data.h"
#include "diagram/legend.h"

namespace qvx::diagram::draw {

using LegendList = std::vector<QSharedPointer<GraphLegend>>;

class LegendRow {
  public:
    LegendRow(const QVX_G_DiagramImp& diagram, CQvxBaseDraw* target) : diagram_(diagram), target_(target) {}

    /// The entries of the legend row, in graph order, and those of a second row, which holds none: graphs of
    /// legend mode 2 get no entry.
    void layoutLegends(const Point& corner, float width, LegendList& first, LegendList& second) const;
    /// The entries of `graphs` in rows of equal slots of the widest entry, `gap` apart.
    LegendList legendRow(const Point& corner, float width, float gap,
                         const std::vector<QVX_G_SplineGraphImp>& graphs) const;
    static QSharedPointer<GraphLegend> makeLegend(const Point& position, const QVX_G_SplineGraphImp& graph,
                                                  float lineLength, float textHeight);

  private:
    const QVX_G_DiagramImp& diagram_;
    CQvxBaseDraw* target_;
};

}  // namespace qvx::diagram::draw
