#pragma once
// x-y diagrams: two axes, any number of curves, grid lines and a legend row, drawn through any drawer. A
// diagram lays itself out on its first draw and then draws that layout; after changing the model call
// initLayout to lay it out again. Copies of a diagram share the layout until one of them lays out anew.

#include <QString>
#include <vector>

#include "qvx/g/spline_point.h"
#include "qvx/q/drawing_types.h"

class CQvxBaseDraw;
struct QVX_G_AxisImp;
struct QVX_G_DiagramImp;
struct QVX_G_SplineGraphImp;

class QVX_G_Axis {
  public:
    /// 0 linear, 1 logarithmic, 2 square, 3 square root.
    enum ScaleMode : int { Linear = 0, Logarithmic = 1, Square = 2, SquareRoot = 3 };
    /// 0 automatic; 1 the tick step is a distance along the axis, 2 a value step, 3 the number of ticks;
    /// 4 the appended tick values only. Any other value gives no ticks.
    enum TickStepMode : int { AutoStep = 0, DeviceStep = 1, ValueStep = 2, TickCount = 3, AppendedOnly = 4 };
    /// 1: the first tick is the smallest multiple of the step not below the minimum; otherwise the minimum.
    enum TickZeroMode : int { FromMinimum = 0, MultipleOfStep = 1 };
    /// 0 along the axis, 1 across it, 7 along it but aligned as across, 8 automatic (value texts only).
    enum TextDirection : int { AlongAxis = 0, AcrossAxis = 1, AlongAlignedAcross = 7, AutoDirection = 8 };
    /// 1 and 2 the two sides of the axis (its direction turned by +90 and -90 degrees), 3 automatic.
    enum TextPosition : int { LeftSide = 1, RightSide = 2, AutoSide = 3 };

    /// Makes the text of a tick value; the axis is the one being drawn.
    using Value2TickText = void (*)(float value, QString& text, QVX_G_Axis* axis);

    QVX_G_Axis();
    QVX_G_Axis(const QVX_G_Axis& other);
    QVX_G_Axis& operator=(const QVX_G_Axis& other);
    ~QVX_G_Axis();

    /// Adds a tick at `value` when it lies in the axis's range; `explicitOnly` then shows appended ticks
    /// only. A value outside the range changes nothing.
    void appendTickValue(float value, bool withText, bool explicitOnly);
    int getDimension() const;
    int getDimensionPrecision() const;
    float getMaxVal() const;
    float getMinVal() const;
    ScaleMode getScaleMode();
    float getTextHeight() const;
    TickZeroMode getTickZeroMode();
    /// Maximum less minimum.
    float getValueRange() const;
    void getValueRange(float& min, float& max) const;
    /// Ignored when negative.
    void setArrowHeadLength(float length);
    void setCallbackValue2TickText(Value2TickText callback);
    /// A palette index 1 to 14; other values are ignored.
    void setColor(int index);
    void setColor(float red, float green, float blue);
    /// A palette index 1 to 14; other values are ignored.
    void setTextColor(int index);
    /// Ignored when negative.
    void setTickMode(int mode);
    /// Ignored unless positive.
    void setTickStep(float step);
    void setDimText(const QString& text);
    void setDimTextDirection(TextDirection direction);
    void setDimTextPosition(TextPosition position);
    /// The unit code of the axis's values.
    void setDimension(int unit);
    /// Decimals of the tick texts.
    void setDimensionPrecision(int decimals);
    void setHeadTickDistance(float distance);
    void setLineWidth_mm(float width);
    void setMaxVal(float value);
    void setMinVal(float value);
    void setScaleMode(ScaleMode mode);
    void setTextHeight(float height);
    /// Negative: a multiple of the text height.
    void setTickLineLength(float length);
    void setTickStepMode(TickStepMode mode);
    /// Negative: a multiple of the text height added to the tick length.
    void setTickTextDist(float distance);
    void setTickZeroMode(TickZeroMode mode);
    void setValTextDirection(TextDirection direction);
    void setValTextPosition(TextPosition position);
    void setValueRange(float min, float max);
    /// Replaces the transformation, or with `compose` multiplies its 3 × 3 part by that of `transformation`.
    void setTransformation(const QVX_Trans& transformation, bool compose);

    /// The data; for the diagram library's own use.
    QVX_G_AxisImp* imp() const { return m_pImp; }

  private:
    QVX_G_AxisImp* m_pImp;
};

class QVX_G_SplineGraph {
  public:
    /// Through spline points; the mode says how the cubic of each point is measured: 1 from x = 0, otherwise
    /// from the point's own x. Mode 4 joins the points by straight lines instead and leaves the last one out.
    QVX_G_SplineGraph(const std::vector<QVX_G_SplinePoint>& points, int mode);
    /// Through plain points: mode 4 straight lines, mode 8 a natural cubic spline.
    QVX_G_SplineGraph(const std::vector<QVX_Point3d>& points, int mode);
    /// `count` spline points of five floats each (x, a0, a1, a2, a3). A negative count throws
    /// std::length_error.
    QVX_G_SplineGraph(float* values, int count, int mode);
    QVX_G_SplineGraph(const QVX_G_SplineGraph& other);
    QVX_G_SplineGraph& operator=(const QVX_G_SplineGraph& other);
    ~QVX_G_SplineGraph();

    /// The box of the drawn curve; the unset box (±3.4028235e38) without a curve.
    void getSplineExtrema(float& xMin, float& xMax, float& yMin, float& yMax) const;
    /// The colour of the curve on both sides of the x axis.
    void setColor(int index);
    void setColor(float red, float green, float blue);
    void setColorPositive(int index);
    void setColorPositive(float red, float green, float blue);
    void setColorNegative(int index);
    void setColorNegative(float red, float green, float blue);
    void setDrawPositiveSegments(bool drawn);
    void setDrawNegativeSegments(bool drawn);
    /// Fills between the curve and the x axis where the curve lies above it.
    void setFillColorPositive(int index);
    void setFillColorPositive(float red, float green, float blue, float alpha);
    /// Fills where the curve lies below the x axis.
    void setFillColorNegative(int index);
    void setFillColorNegative(float red, float green, float blue, float alpha);
    /// 0 no entry, 1 an entry in the legend row, 2 no entry either.
    void setLegendMode(int mode);
    void setLegendText(const QString& text);
    void setLineType(int type);
    void setLineWidth_mm(float width);
    void setMarkerColor(int index);
    /// Bit 0 markers on the curve, bit 4 also at the ends of every piece; above 0 a marker in the legend.
    void setMarkerMode(int mode);
    /// A size that is no finite number changes nothing.
    void setMarkerSize(float size);
    void setMarkerType(int type);

    /// The data; for the diagram library's own use.
    QVX_G_SplineGraphImp* imp() const { return m_pImp; }

  private:
    QVX_G_SplineGraphImp* m_pImp;
};

class QVX_G_Diagram {
  public:
    /// Points of the laid-out diagram: the ends of the x axis, of the y axis, of the first x grid line and
    /// of the first y grid line.
    enum POI : int {
        XAxisStart = 0,
        XAxisEnd = 1,
        YAxisStart = 2,
        YAxisEnd = 3,
        XGridStart = 4,
        XGridEnd = 5,
        YGridStart = 6,
        YGridEnd = 7,
    };

    QVX_G_Diagram(float width, float height, const QVX_Point3d& origin);
    QVX_G_Diagram(const QVX_G_Diagram& other);
    QVX_G_Diagram& operator=(const QVX_G_Diagram& other);
    ~QVX_G_Diagram();

    void addGraph(const QVX_G_SplineGraph& graph);
    /// Lays out on first use, then draws the layout. Nothing without a drawer.
    void draw(CQvxBaseDraw* target);
    /// Does nothing.
    static void draw(QVX_Point3d* points, int count, int a, int b, CQvxBaseDraw* target);
    /// Lays the diagram out anew, measuring texts with `target`. False when the device rectangle has no end,
    /// the value range is a single point, or the legends or the axes' texts leave no room.
    bool initLayout(CQvxBaseDraw* target);
    /// -1 until set or laid out.
    float getTextHeight() const;
    QVX_G_Axis* getXAxis();
    QVX_G_Axis* getYAxis();
    /// The device point of a value point of the laid-out diagram; (0, 0, 0) before a layout.
    QVX_Point3d mapToDevice(float x, float y) const;
    /// A point of the laid-out diagram; (0, 0, 0) before a layout or where it has no such point.
    QVX_Point3d mapToDevice(POI point) const;
    void setGridLines(const std::vector<float>& x, const std::vector<float>& y);
    /// 0 no legends; 1 is kept as 2.
    void setLegendMode(int mode);
    void setLegendPosition(int position);
    /// Shrinks the device rectangle; ignored when any margin is negative.
    void setMargin(float left, float right, float top, float bottom);
    void setTextHeight(float height);
    void setTransformation(const QVX_Trans& transformation, bool compose);
    void setXAxisInversion(bool inverted);
    void setYAxisInversion(bool inverted);

    /// The data; for the diagram library's own use.
    QVX_G_DiagramImp* imp() const { return m_pImp; }

  private:
    QVX_G_DiagramImp* m_pImp;
};
