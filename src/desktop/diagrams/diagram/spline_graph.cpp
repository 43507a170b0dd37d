/*
 * The public face of a graph: a handle that owns one implementation object with the curve, the
 * line and fill styles, and the marker and legend settings. The constructors build the curve, and
 * the setters write straight into the implementation, from which the layout and the legend row
 * later read. The general colour and line setters write the styles for above and below the base
 * axis together, while the others reach one side, so the last call wins.
 */
#include "diagram/diagram_data.h"

using qvx::diagram::keepFinite;
using qvx::diagram::ValueBox;
using qvx::diagram::draw::DrawStyle;

namespace {

// The red, green and blue parts keep their old values; the index alone changes.
void setIndex(DrawStyle& style, int index) { style.colorIndex = index; }

void setRgb(DrawStyle& style, float red, float green, float blue)
{
    style.colorIndex = -1;
    style.red = red;
    style.green = green;
    style.blue = blue;
}

/// The fill style, made from the defaults on first use.
DrawStyle& fill(std::optional<DrawStyle>& style)
{
    // An empty optional means that no fill colour was ever set. Later calls reuse the style, so
    // parts they do not write, such as alpha for an index colour, are kept.
    if (!style)
        style.emplace();
    return *style;
}

}  // namespace

DrawStyle QVX_G_SplineGraphImp::defaultLineStyle()
{
    DrawStyle style;
    style.colorIndex = 1;
    style.lineType = 1;
    style.lineWidthMm = -1.0f;
    return style;
}

QVX_G_SplineGraph::QVX_G_SplineGraph(const std::vector<QVX_G_SplinePoint>& points, int mode)
    : m_pImp(new QVX_G_SplineGraphImp)
{
    m_pImp->curve.buildFromSplinePoints(points, mode);
}

QVX_G_SplineGraph::QVX_G_SplineGraph(const std::vector<QVX_Point3d>& points, int mode)
    : m_pImp(new QVX_G_SplineGraphImp)
{
    m_pImp->curve.buildFromPoints(points, mode);
}

QVX_G_SplineGraph::QVX_G_SplineGraph(float* values, int count, int mode) : m_pImp(new QVX_G_SplineGraphImp)
{
    // The destructor does not run for an object whose constructor throws, so the implementation is
    // freed here before the exception goes on to the caller.
    try {
        m_pImp->curve.buildFromFloats(values, count, mode);
    } catch (...) {
        delete m_pImp;
        throw;
    }
}

// Each handle deletes its own implementation, so a copy needs a new one; a shared pointer would be
// deleted twice.
QVX_G_SplineGraph::QVX_G_SplineGraph(const QVX_G_SplineGraph& other) : m_pImp(new QVX_G_SplineGraphImp(*other.m_pImp))
{
}

QVX_G_SplineGraph& QVX_G_SplineGraph::operator=(const QVX_G_SplineGraph& other)
{
    // Copies into the existing implementation instead of replacing it, so m_pImp stays the same
    // object for the life of the handle.
    if (this != &other)
        *m_pImp = *other.m_pImp;
    return *this;
}

QVX_G_SplineGraph::~QVX_G_SplineGraph() { delete m_pImp; }

void QVX_G_SplineGraph::getSplineExtrema(float& xMin, float& xMax, float& yMin, float& yMax) const
{
    // The scale is applied to the box and not to the stored curve, so the answer follows the
    // current scale. A curve from 0 to 10 with an x scale of 0.5 reports 0 to 5.
    const ValueBox box = m_pImp->curve.boundingBox();
    xMin = box.minX * m_pImp->xScale;
    xMax = box.maxX * m_pImp->xScale;
    yMin = box.minY * m_pImp->yScale;
    yMax = box.maxY * m_pImp->yScale;
}

// Overwrites an earlier choice for one side. Index 2 here and then 5 for the negative side gives 2
// above and 5 below; in the reverse order both are 2.
void QVX_G_SplineGraph::setColor(int index)
{
    setIndex(m_pImp->positiveStyle, index);
    setIndex(m_pImp->negativeStyle, index);
}

void QVX_G_SplineGraph::setColor(float red, float green, float blue)
{
    setRgb(m_pImp->positiveStyle, red, green, blue);
    setRgb(m_pImp->negativeStyle, red, green, blue);
}

// The legend entry copies the positive style for its line sample, so this colour shows there too.
void QVX_G_SplineGraph::setColorPositive(int index) { setIndex(m_pImp->positiveStyle, index); }

void QVX_G_SplineGraph::setColorPositive(float red, float green, float blue)
{
    setRgb(m_pImp->positiveStyle, red, green, blue);
}

void QVX_G_SplineGraph::setColorNegative(int index) { setIndex(m_pImp->negativeStyle, index); }

void QVX_G_SplineGraph::setColorNegative(float red, float green, float blue)
{
    setRgb(m_pImp->negativeStyle, red, green, blue);
}

// Only the flag changes; colour and line type stay stored for when the side is switched on again.
void QVX_G_SplineGraph::setDrawPositiveSegments(bool drawn) { m_pImp->positiveStyle.drawn = drawn; }
void QVX_G_SplineGraph::setDrawNegativeSegments(bool drawn) { m_pImp->negativeStyle.drawn = drawn; }
void QVX_G_SplineGraph::setFillColorPositive(int index) { setIndex(fill(m_pImp->positiveFill), index); }
void QVX_G_SplineGraph::setFillColorNegative(int index) { setIndex(fill(m_pImp->negativeFill), index); }

void QVX_G_SplineGraph::setFillColorPositive(float red, float green, float blue, float alpha)
{
    setRgb(fill(m_pImp->positiveFill), red, green, blue);
    // The call to fill above guarantees that the optional holds a style, which the arrow access
    // needs. setRgb leaves alpha alone, so it is set separately.
    m_pImp->positiveFill->alpha = alpha;
}

void QVX_G_SplineGraph::setFillColorNegative(float red, float green, float blue, float alpha)
{
    setRgb(fill(m_pImp->negativeFill), red, green, blue);
    m_pImp->negativeFill->alpha = alpha;
}

// Mode 1 gives the graph an entry in the legend row, provided the diagram's own legend mode is not
// 0.
void QVX_G_SplineGraph::setLegendMode(int mode) { m_pImp->legendMode = mode; }
// With an empty text the entry still shows its line sample and marker.
void QVX_G_SplineGraph::setLegendText(const QString& text) { m_pImp->legendText = text; }

void QVX_G_SplineGraph::setLineType(int type)
{
    m_pImp->positiveStyle.lineType = type;
    m_pImp->negativeStyle.lineType = type;
}

void QVX_G_SplineGraph::setLineWidth_mm(float width)
{
    keepFinite(m_pImp->positiveStyle.lineWidthMm, width);
    keepFinite(m_pImp->negativeStyle.lineWidthMm, width);
}

void QVX_G_SplineGraph::setMarkerColor(int index) { m_pImp->markerColour = index; }
// Any mode above 0 also puts the marker on the graph's legend sample.
void QVX_G_SplineGraph::setMarkerMode(int mode) { m_pImp->markerMode = mode; }
// The legend sample uses this size as well, and since the slots of the row are equal, a large
// marker can widen them for all entries.
void QVX_G_SplineGraph::setMarkerSize(float size) { keepFinite(m_pImp->markerSize, size); }
void QVX_G_SplineGraph::setMarkerType(int type) { m_pImp->markerType = type; }
