/*
 * Sends draw styles to a drawing interface and keeps the active ones on a stack, so that the end
 * of a scope can apply the enclosing style again. Scopes must end in the reverse order of their
 * start.
 */
#include "diagram/draw_style.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "diagram/geometry.h"
#include "qvx/g/base_draw.h"

namespace qvx::diagram::draw {

namespace {

std::deque<DrawStyle>& styleStack()
{
    static std::deque<DrawStyle> stack;
    return stack;
}

QVX_Point3d toPoint3d(const qvx::geo::Vector2d& v) { return {float(v.x()), float(v.y()), 0}; }

/// A colour component of 0..1 as a byte; one outside is taken at the nearer end, one that is no number as 0.
int colourByte(float component)
{
    // NaN is caught first because std::clamp would pass it through and its conversion to int is
    // undefined. The product is truncated: 0.5 gives 127.
    return std::isnan(component) ? 0 : static_cast<int>(std::clamp(component, 0.0f, 1.0f) * 255);
}

void applyColours(CQvxBaseDraw* target, const DrawStyle& style)
{
    if (style.colorIndex != -1) {
        target->setLineColor(style.colorIndex);
        target->setTextColor(style.colorIndex);
        target->setFillareaColor(style.colorIndex);
        return;
    }
    const int r = colourByte(style.red);
    const int g = colourByte(style.green);
    const int b = colourByte(style.blue);
    const int a = colourByte(style.alpha);
    // Lines and texts are always opaque here; alpha reaches the fill colour only.
    target->setLineColor(r, g, b, 255);
    target->setTextColor(r, g, b, 255);
    target->setFillareaColor(r, g, b, a);
}

}  // namespace

void applyStyle(CQvxBaseDraw* target, const DrawStyle& style)
{
    applyColours(target, style);
    target->setFillareaStyle(1);
    target->setLineType(style.lineType);
    if (isPositive(style.lineWidthMm))
        target->setLineWidth_mm(style.lineWidthMm);
    if (isPositive(style.textHeight))
        target->setTextHeight(style.textHeight);
    // Both parts must be set: the default vertical value of -1 leaves the horizontal one unused
    // too.
    if (style.textAlignH >= 0 && style.textAlignV >= 0)
        target->setTextAlignment(style.textAlignH, style.textAlignV);
    if (isPositive(style.textDirection.length()))
        target->setTextDirection(toPoint3d(style.textDirection));
    if (isPositive(style.textNormal.length()))
        target->setTextNormal(toPoint3d(style.textNormal));
}

StyleScope::StyleScope(CQvxBaseDraw* target, const DrawStyle& style) : target_(target)
{
    applyStyle(target_, style);
    styleStack().push_back(style);
}

StyleScope::~StyleScope()
{
    // Popping first makes back() the enclosing style. Attributes which that style leaves alone,
    // such as a text height of 0, keep the value from the ended scope.
    auto& stack = styleStack();
    stack.pop_back();
    applyStyle(target_, stack.empty() ? DrawStyle{} : stack.back());
}

}  // namespace qvx::diagram::draw
