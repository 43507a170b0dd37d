// Placing the dimension labels of a shape picture so that their rectangles do not cross.

#include "bending/shape_labels.h"

#include <algorithm>
#include <cmath>

namespace kolt {

namespace {

/// A side shorter than this along x is judged by y; one shorter along both never crosses anything.
constexpr float shortSide = 0.01f;

/// Where the label's text lies across its base line, in row heights: the near and the far side.
struct SideOffsets {
    float nearSide;
    float farSide;
};

SideOffsets sideOffsets(int alignVertical) {
    switch (alignVertical) {
    case 1: return {-0.2f, -0.2f - 0.7f};    // top: the text hangs below its anchor
    case 5: return {0.25f, 0.25f + 0.7f};    // bottom: the text stands above it
    default: return {0.0f, -0.65f};
    }
}

/// The two ends of the rectangle along the text, in label widths from the anchor.
std::pair<float, float> endOffsets(int alignHorizontal) {
    switch (alignHorizontal) {
    case 2: return {0.35f, -0.35f};
    case 3: return {0.0f, -0.3f};
    default: return {0.0f, 0.3f};
    }
}

PlanePoint meet(const NormalLine& first, const NormalLine& second, PlanePoint fallback) {
    return IntersectLines(first, second).value_or(fallback);
}

/// Whether `at` lies on the side from corner `from` to corner `to`.
bool onSide(PlanePoint at, PlanePoint from, PlanePoint to) {
    const float spanX = std::abs(to.x - from.x);
    const float spanY = std::abs(to.y - from.y);
    if (spanX <= shortSide && spanY <= shortSide)
        return false;
    if (spanX <= shortSide)
        return at.y >= std::min(from.y, to.y) && at.y <= std::max(from.y, to.y);
    return at.x >= std::min(from.x, to.x) && at.x <= std::max(from.x, to.x);
}

PlanePoint corner(const GEOMBEM& label, int k) {
    return {label.x[std::size_t(k % 4)], label.y[std::size_t(k % 4)]};
}

}  // namespace

bool sidesCross(const GEOMBEM& first, int sideOfFirst, const GEOMBEM& second, int sideOfSecond) {
    const std::optional<PlanePoint> at =
        IntersectLines(first.sides[std::size_t(sideOfFirst)], second.sides[std::size_t(sideOfSecond)]);
    return at && onSide(*at, corner(first, sideOfFirst), corner(first, sideOfFirst + 1)) &&
           onSide(*at, corner(second, sideOfSecond), corner(second, sideOfSecond + 1));
}

bool labelsCross(const GEOMBEM& first, const GEOMBEM& second) {
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            if (sidesCross(first, a, second, b))
                return true;
    return false;
}

GEOMBEM ShapeLabels::rectangle(float x, float y, double angle, const LabelText& text) const {
    GEOMBEM label;
    const PlanePoint anchor{x, y};
    const float H = float(rowHeight_);
    const float width = float(text.text.size()) * 0.7f * H;
    const NormalLine base = MakeLineWithDirection(anchor, float(angle));
    const SideOffsets across = sideOffsets(text.alignVertical);
    const NormalLine nearSide = ParallelLine(across.nearSide * H, base);
    const NormalLine farSide = ParallelLine(across.farSide * H, base);
    const NormalLine perpendicular = PerpendicularLine(base, anchor);
    const auto [startEnd, endEnd] = endOffsets(text.alignHorizontal);
    const NormalLine firstEnd = ParallelLine(startEnd * width, perpendicular);
    const NormalLine secondEnd = ParallelLine(endEnd * width, perpendicular);
    // Side k runs from corner k to corner k + 1.
    label.sides = {nearSide, secondEnd, farSide, firstEnd};
    const PlanePoint corners[] = {meet(nearSide, firstEnd, anchor), meet(nearSide, secondEnd, anchor),
                                  meet(farSide, secondEnd, anchor), meet(farSide, firstEnd, anchor)};
    for (std::size_t k = 0; k < 4; ++k) {
        label.x[k] = corners[k].x;
        label.y[k] = corners[k].y;
    }
    label.angle = angle;
    label.positionX = int(x);
    label.positionY = int(y);
    label.alignHorizontal = text.alignHorizontal;
    label.alignVertical = text.alignVertical;
    label.text = text.text;
    label.layer = text.layer;
    return label;
}

bool ShapeLabels::crossesPlaced(const GEOMBEM& label) const {
    return std::ranges::any_of(labels_, [&](const GEOMBEM& placed) { return labelsCross(label, placed); });
}

const GEOMBEM& ShapeLabels::AddShapeLabel(float x, float y, double angle, int mode, const LabelText& text,
                                          Extents& extents) {
    float atX = x * 100.0f * scale_;
    float atY = y * 100.0f * scale_;
    // The text is turned in steps of a tenth of a degree.
    const double degrees = std::trunc(angle * 180.0 / M_PI * 10.0) / 10.0;
    const double turned = degrees * M_PI / 180.0;
    const double step = 0.2 * rowHeight_;
    const double along = std::abs(mode) == 2 ? turned + M_PI / 2 : turned;
    GEOMBEM label = rectangle(atX, atY, turned, text);
    for (int moves = 0; mode != 0 && moves < maximumLabelMoves && crossesPlaced(label); ++moves) {
        atX = std::trunc(atX + float(mode * step * std::cos(along)));
        atY = atY + float(mode) * std::trunc(float(step * std::sin(along)));
        label = rectangle(atX, atY, turned, text);
    }
    for (std::size_t k = 0; k < 4; ++k) extents.widen(label.x[k], label.y[k]);
    labels_.push_back(std::move(label));
    return labels_.back();
}

}  // namespace kolt
