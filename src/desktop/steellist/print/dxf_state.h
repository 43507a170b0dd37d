#pragma once
// The state of a DXF export of the printed lists. While it runs, the drawing primitives write DXF entities
// through the sink instead of recording the page.

#include <QString>
#include <functional>

struct DxfState {
    int g_DxfMode = 0;  ///< 1 while the export runs
    double g_DxfPointX = 0, g_DxfPointY = 0;
    double g_DxfScale = 1;
    int g_DxfOffsetX = 0, g_DxfOffsetY = 0;
    int g_DxfLayer = 0;  ///< index of the layer name in the DXF keyword table
    double g_DxfTextHeight = 0;
    double g_DxfTextAngle = 0;
    int g_DxfHJust = 0, g_DxfVJust = 0;
    double textHeight1 = 35;  ///< "SchriftHoehe1/FontHeight1"
    double textHeight2 = 25;  ///< "SchriftHoehe2/FontHeight2"
    /// The writer of the export: a TEXT entity at the point, on the layer.
    std::function<void(const DxfState&, const QString& text)> writeText;
    /// A LINE entity from (x1, y1) to (x2, y2), on the layer.
    std::function<void(const DxfState&, double x1, double y1, double x2, double y2)> writeLine;
};

/// The layer of table lines.
inline constexpr int dxfTableLayer = 17;

DxfState& koltDxf();
