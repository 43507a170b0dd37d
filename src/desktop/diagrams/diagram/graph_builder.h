#pragma once
// Turns one graph of a diagram into its `Graph` component with its markers and fill areas.

#include <vector>

#include "diagram/diagram_data.h"
#include "diagram/graph_components.h"

namespace qvx::diagram::draw {

class GraphBuilder {
  public:
    GraphBuilder(const QVX_G_SplineGraphImp& graph, QSharedPointer<CoordinateProvider> provider,
                 QSharedPointer<Axis> xAxis);

    /// The component, named "Graph n" by a count of every graph built in the process.
    QSharedPointer<Graph> buildGraph() const;
    /// The extra marker points, then with marker mode bit 4 the ends of every piece of the curve.
    std::vector<ValuePoint> markerPoints() const;
    /// Fill areas between the curve and the x axis on the sides that have a fill style.
    std::vector<QSharedPointer<Fillarea>> buildFillAreas(const QSharedPointer<IValueSource>& source) const;

  private:
    const QVX_G_SplineGraphImp& graph_;
    QSharedPointer<CoordinateProvider> provider_;
    QSharedPointer<Axis> xAxis_;
};

}  // namespace qvx::diagram::draw
