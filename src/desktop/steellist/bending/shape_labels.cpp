// Placing the dimension labels of a shape picture so that their rectangles do not cross.

#include "bending/shape_labels.h"

#include <algorithm>
#include <cmath>

#include "reader/angles.h"

namespace kolt {

namespace {

/// A side shorter than this along x is judged by y; one shorter along both never crosses anything.
constexpr float shortSide = 0.01f;
/// The side of a cell of the grid of placed labels, in row heights: about the height of two labels, so that
/// a label touches few cells and a cell holds few labels.
constexpr float cellSizeInRows = 2.0f;
/// Cells beyond this many from the origin are taken as the last one, so that a label far out stays in reach.
constexpr float farthestCell = 1.0e6f;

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

ShapeLabels::Outline::Outline(double angle, const LabelText& text, int rowHeight)
    : base_(float(angle)), across_(base_.direction() + halfPi) {
    const float H = float(rowHeight);
    const float width = float(text.text.size()) * 0.7f * H;
    const SideOffsets offsets = sideOffsets(text.alignVertical);
    nearSide_ = offsets.nearSide * H;
    farSide_ = offsets.farSide * H;
    const auto [startEnd, endEnd] = endOffsets(text.alignHorizontal);
    firstEnd_ = startEnd * width;
    secondEnd_ = endEnd * width;
}

GEOMBEM ShapeLabels::Outline::at(PlanePoint anchor) const {
    GEOMBEM label;
    const NormalLine base = base_.through(anchor);
    const NormalLine nearSide = ParallelLine(nearSide_, base);
    const NormalLine farSide = ParallelLine(farSide_, base);
    const NormalLine perpendicular = across_.through(anchor);
    const NormalLine firstEnd = ParallelLine(firstEnd_, perpendicular);
    const NormalLine secondEnd = ParallelLine(secondEnd_, perpendicular);
    // Side k runs from corner k to corner k + 1.
    label.sides = {nearSide, secondEnd, farSide, firstEnd};
    const PlanePoint corners[] = {meet(nearSide, firstEnd, anchor), meet(nearSide, secondEnd, anchor),
                                  meet(farSide, secondEnd, anchor), meet(farSide, firstEnd, anchor)};
    for (std::size_t k = 0; k < 4; ++k) {
        label.x[k] = corners[k].x;
        label.y[k] = corners[k].y;
    }
    label.positionX = int(anchor.x);
    label.positionY = int(anchor.y);
    return label;
}

ShapeLabels::Box ShapeLabels::boxOf(const GEOMBEM& label) {
    const auto [left, right] = std::ranges::minmax(label.x);
    const auto [bottom, top] = std::ranges::minmax(label.y);
    return {left, right, bottom, top};
}

ShapeLabels::CellRange ShapeLabels::cellsOf(const Box& box) const {
    const float size = cellSizeInRows * float(std::max(rowHeight_, 1));
    const auto cell = [&](float coordinate) {
        return std::int64_t(std::clamp(std::floor(coordinate / size), -farthestCell, farthestCell));
    };
    return {cell(box.left), cell(box.right), cell(box.bottom), cell(box.top)};
}

bool ShapeLabels::crosses(const GEOMBEM& label, const Box& box, std::size_t placed) const {
    return box.overlaps(boxes_[placed]) && labelsCross(label, labels_[placed]);
}

std::optional<std::size_t> ShapeLabels::crossedLabel(const GEOMBEM& label) const {
    const Box box = boxOf(label);
    const CellRange cells = cellsOf(box);
    for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row) {
            const auto placed = grid_.find(cellKey(column, row));
            if (placed == grid_.end())
                continue;
            for (const std::size_t at : placed->second)
                if (crosses(label, box, at))
                    return at;
        }
    }
    return std::nullopt;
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
    const Outline outline(turned, text, rowHeight_);
    GEOMBEM label = outline.at({atX, atY});
    // A label in the way mostly stays in the way for some steps, so it is tried first.
    std::optional<std::size_t> inTheWay = mode == 0 ? std::nullopt : crossedLabel(label);
    for (int moves = 0; inTheWay && moves < maximumLabelMoves; ++moves) {
        atX = std::trunc(atX + float(mode * step * std::cos(along)));
        atY = atY + float(mode) * std::trunc(float(step * std::sin(along)));
        label = outline.at({atX, atY});
        if (!crosses(label, boxOf(label), *inTheWay))
            inTheWay = crossedLabel(label);
    }
    label.angle = turned;
    label.alignHorizontal = text.alignHorizontal;
    label.alignVertical = text.alignVertical;
    label.text = text.text;
    label.layer = text.layer;
    for (std::size_t k = 0; k < 4; ++k) extents.widen(label.x[k], label.y[k]);
    const Box box = boxOf(label);
    const CellRange cells = cellsOf(box);
    for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column)
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row)
            grid_[cellKey(column, row)].push_back(labels_.size());
    labels_.push_back(std::move(label));
    boxes_.push_back(box);
    return labels_.back();
}

}  // namespace kolt
