/*
 * Keeps a diagram's data in one implementation object and hands it to DiagramLayout, which
 * supplies the draw tree and the coordinate provider. Setters write only to that object. draw
 * starts the layout itself when no tree exists yet, whereas both mapToDevice overloads report and
 * return a default point as long as there is no provider.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "diagram/diagram_data.h"
#include "diagram/layout.h"
#include "qvx/assert/smart_assert.h"

using namespace qvx::diagram;
using namespace qvx::diagram::draw;

namespace {

/// The distance between the axis head and the last tick, in text heights, of a new diagram's axes.
constexpr float head_tick_share_of_text = 0.7f;

/// The place the diagram's reports are known by, whichever tree built the library.
constexpr const char* reported_source = "fea\\lib\\glib\\diagram\\diagram";
constexpr int init_layout_line = 479;
constexpr int map_point_line = 378;
constexpr int map_mark_line = 404;

// Reports under the fixed source name and numbers above, not the real file and line, so these
// numbers do not follow the code when it moves.
void reportMissing(const char* expression, int line)
{
    qvx::smartassert::makeSmartAssert(expression).setFileContext(reported_source, line).debug("");
}

QVX_Point3d point3d(const Point& p) { return {p.x, p.y, 0}; }

/// Arrow heads and texts of a new diagram's axes are sized by its extent.
void applyAxisDefaults(QVX_G_Axis& axis, const QVX_G_DiagramImp& diagram, float width, float height)
{
    // The full float range leaves the axis without bounds of its own. For a 200 by 100 diagram
    // with the default ratios, arrow heads become 100 × 0.05 = 5 long, texts 200 × 0.01 = 2 high
    // and the head distance 2 × 0.7 = 1.4.
    axis.setValueRange(-unset_bound, unset_bound);
    axis.setArrowHeadLength(std::min(width, height) * diagram.arrowHeadRatio);
    const float text_height = std::max(width, height) * diagram.textHeightRatio;
    axis.setTextHeight(text_height);
    axis.setHeadTickDistance(text_height * head_tick_share_of_text);
}

}  // namespace

std::pair<ValuePoint, ValuePoint> QVX_G_DiagramImp::dataRange() const
{
    const int unitX = xAxis.getDimension();
    const int unitY = yAxis.getDimension();
    // The corners start inside out, so the first valid box replaces them; boxes with x from 0 to 2
    // and from 1 to 5 give 0 to 5.
    ValuePoint lo{unset_bound, unset_bound};
    ValuePoint hi{-unset_bound, -unset_bound};
    bool anyPoints = false;
    for (const QVX_G_SplineGraphImp& graph : graphs) {
        const ValueBox box = graph.curve.boundingBox();
        // A graph without points has the unset box, which would open the whole range and collapse it.
        if (!box.isValid())
            continue;
        anyPoints = true;
        const ValuePoint m = rescaled({box.minX, box.minY, 0, 0}, unitX, unitY);
        const ValuePoint M = rescaled({box.maxX, box.maxY, 0, 0}, unitX, unitY);
        lo = {std::min(lo.x, m.x), std::min(lo.y, m.y), m.unitX, m.unitY};
        hi = {std::max(hi.x, M.x), std::max(hi.y, M.y), M.unitX, M.unitY};
    }
    // Keeps the inside-out start corners from reaching the caller.
    if (!anyPoints)
        return {};
    return {lo, hi};
}

QVX_G_Diagram::QVX_G_Diagram(float width, float height, const QVX_Point3d& origin) : m_pImp(new QVX_G_DiagramImp)
{
    m_pImp->deviceRectangle = {0, 0, width, height};
    m_pImp->origin = origin;
    applyAxisDefaults(m_pImp->xAxis, *m_pImp, width, height);
    applyAxisDefaults(m_pImp->yAxis, *m_pImp, width, height);
    m_pImp->yAxis.setDimTextPosition(QVX_G_Axis::AutoSide);
    m_pImp->yAxis.setDimTextDirection(QVX_G_Axis::AcrossAxis);
    m_pImp->xAxis.setDimTextDirection(QVX_G_Axis::AlongAxis);
    m_pImp->xAxis.setDimTextPosition(QVX_G_Axis::AutoSide);
}

// The copy owns a separate data object, but the shared pointers in it still refer to the same draw
// tree and coordinate provider.
QVX_G_Diagram::QVX_G_Diagram(const QVX_G_Diagram& other) : m_pImp(new QVX_G_DiagramImp(*other.m_pImp)) {}

QVX_G_Diagram& QVX_G_Diagram::operator=(const QVX_G_Diagram& other)
{
    // Assigning into the existing object keeps the pointers handed out by getXAxis and getYAxis
    // valid.
    if (this != &other)
        *m_pImp = *other.m_pImp;
    return *this;
}

QVX_G_Diagram::~QVX_G_Diagram() { delete m_pImp; }

void QVX_G_Diagram::addGraph(const QVX_G_SplineGraph& graph) { m_pImp->graphs.push_back(*graph.imp()); }

void QVX_G_Diagram::draw(CQvxBaseDraw* target)
{
    if (!target)
        return;
    // An existing tree is reused, so data changed after the first layout need another initLayout
    // call to be laid out.
    if (!m_pImp->drawTree)
        initLayout(target);
    // The result of initLayout is not looked at; what counts is whether there is a tree now.
    if (m_pImp->drawTree)
        m_pImp->drawTree->draw(target);
}

void QVX_G_Diagram::draw(QVX_Point3d*, int, int, int, CQvxBaseDraw*) {}

bool QVX_G_Diagram::initLayout(CQvxBaseDraw* target)
{
    if (!target) {
        reportMissing("drawTarget", init_layout_line);
        return false;
    }
    return DiagramLayout(*m_pImp, target).build(m_pImp->drawTree, m_pImp->m_coordinateProvider);
}

// The stored height starts at -1 and may be negative.
float QVX_G_Diagram::getTextHeight() const { return m_pImp->textHeight; }

QVX_G_Axis* QVX_G_Diagram::getXAxis() { return &m_pImp->xAxis; }

QVX_G_Axis* QVX_G_Diagram::getYAxis() { return &m_pImp->yAxis; }

QVX_Point3d QVX_G_Diagram::mapToDevice(float x, float y) const
{
    if (!m_pImp->m_coordinateProvider) {
        reportMissing("m_pImp->m_coordinateProvider", map_point_line);
        return {};
    }
    return point3d(m_pImp->m_coordinateProvider->map({x, y, 0, 0}));
}

QVX_Point3d QVX_G_Diagram::mapToDevice(POI point) const
{
    if (!m_pImp->m_coordinateProvider) {
        reportMissing("m_pImp->m_coordinateProvider", map_mark_line);
        return {};
    }
    if (!m_pImp->drawTree || point < XAxisStart || point > YGridEnd)
        return {};
    const Diagram& root = *m_pImp->drawTree;
    // This arithmetic needs the enumerators in start and end pairs that alternate between the
    // orientations, with the axes before the grid lines. Value 3 gives 3 / 2 = 1, so orientation
    // 1, and is odd, so the end point.
    const int orientation = (point / 2) % 2;
    const bool start = point % 2 == 0;
    std::pair<Point, Point> ends;
    if (point <= YAxisEnd) {
        const Axis* axis = findAxis(root, orientation);
        if (!axis)
            return {};
        ends = axis->endPoints();
    } else {
        const GridLine* line = findGridLine(root, orientation);
        if (!line)
            return {};
        ends = line->endPoints();
    }
    return point3d(start ? ends.first : ends.second);
}

void QVX_G_Diagram::setGridLines(const std::vector<float>& x, const std::vector<float>& y)
{
    // A grid value that is not finite has no place on the axis.
    const auto finite = [](const std::vector<float>& values) {
        std::vector<float> kept;
        std::copy_if(values.begin(), values.end(), std::back_inserter(kept), [](float v) { return std::isfinite(v); });
        return kept;
    };
    m_pImp->xGridValues = finite(x);
    m_pImp->yGridValues = finite(y);
}

// Mode 1 is stored as 2; other values are kept unchecked.
void QVX_G_Diagram::setLegendMode(int mode) { m_pImp->legendMode = mode == 1 ? 2 : mode; }

void QVX_G_Diagram::setLegendPosition(int position) { m_pImp->legendPosition = position; }

void QVX_G_Diagram::setMargin(float left, float right, float top, float bottom)
{
    // All four are checked before one is applied, so a single negative or NaN margin leaves the
    // rectangle as it was.
    for (const float margin : {left, right, top, bottom})
        if (!atLeast(margin, 0))
            return;
    ValueBox& r = m_pImp->deviceRectangle;
    // Margins come off the current rectangle, so repeated calls add up. Bottom raises minY and top
    // lowers maxY: 0 to 100 by 0 to 50 with left 10, right 5, top 4 and bottom 6 becomes 10 to 95
    // by 6 to 46.
    r = {r.minX + left, r.minY + bottom, r.maxX - right, r.maxY - top};
}

void QVX_G_Diagram::setTextHeight(float height) { keepFinite(m_pImp->textHeight, height); }

void QVX_G_Diagram::setTransformation(const QVX_Trans& transformation, bool compose)
{
    applyTransformation(m_pImp->transformation, transformation, compose);
}

void QVX_G_Diagram::setXAxisInversion(bool inverted) { m_pImp->xInverted = inverted; }

void QVX_G_Diagram::setYAxisInversion(bool inverted) { m_pImp->yInverted = inverted; }
