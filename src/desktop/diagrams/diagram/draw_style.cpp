#include "diagram/draw_style.h"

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

void applyColours(CQvxBaseDraw* target, const DrawStyle& style)
{
    if (style.colorIndex != -1) {
        target->setLineColor(style.colorIndex);
        target->setTextColor(style.colorIndex);
        target->setFillareaColor(style.colorIndex);
        return;
    }
    const int r = static_cast<int>(style.red * 255);
    const int g = static_cast<int>(style.green * 255);
    const int b = static_cast<int>(style.blue * 255);
    const int a = static_cast<int>(style.alpha * 255);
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
    auto& stack = styleStack();
    stack.pop_back();
    applyStyle(target_, stack.empty() ? DrawStyle{} : stack.back());
}

}  // namespace qvx::diagram::draw
