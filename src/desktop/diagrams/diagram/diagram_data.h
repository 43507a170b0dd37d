#pragma once
// What the public diagram classes hold, and the few values derived from it that the layout reads.

#include <QSharedPointer>
#include <memory>
#include <optional>
#include <vector>

#include "diagram/component.h"
#include "diagram/curve_data.h"
#include "qvx/g/diagram.h"

namespace qvx::diagram {
/// The tick-text callback of a new axis: fixed notation with the axis's decimals, 2 without an axis. The layout
/// writes the texts of an axis that keeps it itself, with more decimals where those do not tell its ticks apart.
void defaultTickText(float value, QString& text, QVX_G_Axis* axis);
}  // namespace qvx::diagram

/// A tick value and whether it gets a text.
struct TickValue {
    float value;
    bool withText;
};

struct QVX_G_AxisImp {
    explicit QVX_G_AxisImp(QVX_G_Axis* owner) : owner(owner) {}

    /// The axis that holds this data; tick texts call their callback with it.
    QVX_G_Axis* owner;
    /// Lives as long as `owner`: tick texts of a layout that outlives its axis see it gone.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
    int valTextPosition = QVX_G_Axis::AutoSide;
    int valTextDirection = QVX_G_Axis::AlongAxis;
    int dimTextPosition = QVX_G_Axis::AutoSide;
    int dimTextDirection = QVX_G_Axis::AlongAxis;
    int tickStepMode = QVX_G_Axis::AutoStep;
    bool niceSteps = true;
    QString dimText;
    int dimension = 1;
    int dimensionPrecision = 2;
    int colour = 1;
    float red = 0;
    float green = 0;
    float blue = 0;
    int textColour = 1;
    float lineWidthMm = 0.2f;
    int tickMode = 0;
    int scaleMode = QVX_G_Axis::Linear;
    float textHeight = 0.02f;
    float minValue = -qvx::diagram::unset_bound;
    float maxValue = qvx::diagram::unset_bound;
    float arrowHeadLength = 0.03f;
    float arrowHeadRatio = 0.4f;
    float headTickDistance = 0.01f;
    int tickZeroMode = QVX_G_Axis::MultipleOfStep;
    float tickStep = 10.0f;
    float tickLineLength = -1.0f;
    float tickTextDistance = -0.35f;
    std::vector<TickValue> appendedTicks;
    QVX_Trans transformation;
    QVX_G_Axis::Value2TickText value2TickText;

    /// The tick length in device units.
    float effectiveTickLength() const;
    /// The distance of the tick texts from the axis.
    float effectiveTickTextDistance() const;
};

struct QVX_G_SplineGraphImp {
    qvx::diagram::CurveData curve;
    qvx::diagram::draw::DrawStyle positiveStyle = defaultLineStyle();
    qvx::diagram::draw::DrawStyle negativeStyle = positiveStyle;
    int markerColour = 4;
    int markerMode = 6;
    int markerType = 3;
    float markerSize = 0.15f;
    std::vector<qvx::diagram::Point> extraMarkerPoints;
    QString legendText;
    int legendMode = 0;
    float xScale = 1.0f;
    float yScale = 1.0f;
    QVX_Trans transformation;
    std::optional<qvx::diagram::draw::DrawStyle> positiveFill;
    std::optional<qvx::diagram::draw::DrawStyle> negativeFill;

    static qvx::diagram::draw::DrawStyle defaultLineStyle();
};

struct QVX_G_DiagramImp {
    QVX_G_Axis xAxis;
    QVX_G_Axis yAxis;
    qvx::diagram::ValueBox deviceRectangle;
    QVX_Point3d origin;
    QVX_Trans transformation;
    std::vector<QVX_G_SplineGraphImp> graphs;
    /// A new diagram's arrow heads are this share of its smaller extent long.
    float arrowHeadRatio = 0.05f;
    /// A new diagram's texts are this share of its larger extent high.
    float textHeightRatio = 0.01f;
    int legendPosition = 3;
    int legendMode = 2;
    bool xInverted = false;
    bool yInverted = false;
    float textHeight = -1.0f;
    std::vector<float> xGridValues;
    std::vector<float> yGridValues;
    QSharedPointer<qvx::diagram::draw::Diagram> drawTree;
    QSharedPointer<qvx::diagram::draw::CoordinateProvider> m_coordinateProvider;

    /// The smallest and largest value points of all graphs in the axes' units; (0, 0) for both when no
    /// graph has a point.
    std::pair<qvx::diagram::ValuePoint, qvx::diagram::ValuePoint> dataRange() const;
};

/// T × M on the 3 × 3 part of `stored`, or `transformation` in place of it.
void applyTransformation(QVX_Trans& stored, const QVX_Trans& transformation, bool compose);
