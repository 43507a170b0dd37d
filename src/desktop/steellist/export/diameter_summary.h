#pragma once
// The layout of the project total by diameter, shared by the table and its head.

#include <QString>
#include <vector>

/// Column borders and the frame heights of the part of the table being drawn.
struct DiameterSummaryLayout {
    std::vector<int> borders;  ///< b0 (the plan column) to bn, one diameter column between each two
    int step = 0;              ///< the vertical step and the margin of texts from their borders
    QString title;
    int frameTop = 0;    ///< y of the line atop the current part
    int underTitle = 0;  ///< y of the line under its title
    std::vector<double> columnSums;

    int width() const { return borders.empty() ? 0 : borders.back(); }
};
