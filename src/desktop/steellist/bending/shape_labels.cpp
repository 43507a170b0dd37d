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
        case 1:
            return {-0.2f, -0.2f - 0.7f};  // top: the text hangs below its anchor
        case 5:
            return {0.25f, 0.25f + 0.7f};  // bottom: the text stands above it
        default:
            return {0.0f, -0.65f};
    }
}

/// The two ends of the rectangle along the text, in label widths from the anchor.
std::pair<float, float> endOffsets(int alignHorizontal) {
    switch (alignHorizontal) {
        case 2:
            return {0.35f, -0.35f};
        case 3:
            return {0.0f, -0.3f};
        default:
            return {0.0f, 0.3f};
    }
}

PlanePoint meet(const NormalLine& first, const NormalLine& second, PlanePoint fallback) {
    return IntersectLines(first, second).value_or(fallback);
}

PlanePoint corner(const LabelFrame& frame, std::size_t k) {
    return {frame.x[k % 4], frame.y[k % 4]};
}

}  // namespace

LabelOutline::LabelOutline(double angle, const LabelText& text, int rowHeight)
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

LabelFrame LabelOutline::at(PlanePoint anchor) const {
    LabelFrame frame;
    const NormalLine base = base_.through(anchor);
    const NormalLine nearSide = ParallelLine(nearSide_, base);
    const NormalLine farSide = ParallelLine(farSide_, base);
    const NormalLine perpendicular = across_.through(anchor);
    const NormalLine firstEnd = ParallelLine(firstEnd_, perpendicular);
    const NormalLine secondEnd = ParallelLine(secondEnd_, perpendicular);
    frame.sides = {nearSide, secondEnd, farSide, firstEnd};
    const PlanePoint corners[] = {meet(nearSide, firstEnd, anchor), meet(nearSide, secondEnd, anchor),
                                  meet(farSide, secondEnd, anchor), meet(farSide, firstEnd, anchor)};
    for (std::size_t k = 0; k < 4; ++k) {
        frame.x[k] = corners[k].x;
        frame.y[k] = corners[k].y;
    }
    return frame;
}

LabelRectangle::LabelRectangle(const LabelFrame& frame) : sides_(frame.sides) {
    for (std::size_t k = 0; k < 4; ++k) {
        const PlanePoint from = corner(frame, k), to = corner(frame, k + 1);
        const bool shortX = std::abs(to.x - from.x) <= shortSide, shortY = std::abs(to.y - from.y) <= shortSide;
        spans_[k] = shortX && shortY ? Span{Span::Axis::none, 0, 0}
                    : shortX         ? Span{Span::Axis::y, std::min(from.y, to.y), std::max(from.y, to.y)}
                                     : Span{Span::Axis::x, std::min(from.x, to.x), std::max(from.x, to.x)};
    }
    const auto [left, right] = std::ranges::minmax(frame.x);
    const auto [bottom, top] = std::ranges::minmax(frame.y);
    box_ = {left, right, bottom, top};
}

bool LabelRectangle::sidesCross(int own, const LabelRectangle& other, int others) const {
    const Span& ownSpan = spans_[std::size_t(own)];
    const Span& otherSpan = other.spans_[std::size_t(others)];
    if (ownSpan.axis == Span::Axis::none || otherSpan.axis == Span::Axis::none)
        return false;
    const NormalLine& first = sides_[std::size_t(own)];
    const NormalLine& second = other.sides_[std::size_t(others)];
    const float determinant = first.nx * second.ny - second.nx * first.ny;
    if (determinant == 0)
        return false;
    // Where the lines meet, as IntersectLines has it, in the coordinates the two sides are judged by only.
    const auto meeting = [&](Span::Axis axis) {
        return axis == Span::Axis::x ? (second.c * first.ny - first.c * second.ny) / determinant
                                     : (first.c * second.nx - second.c * first.nx) / determinant;
    };
    const float onOwn = meeting(ownSpan.axis);
    const float onOther = otherSpan.axis == ownSpan.axis ? onOwn : meeting(otherSpan.axis);
    return ownSpan.contains(onOwn) && otherSpan.contains(onOther);
}

std::optional<int> LabelRectangle::crossingSides(const LabelRectangle& other, int first) const {
    if (sidesCross(first / 4, other, first % 4))
        return first;
    for (int pair = 0; pair < 16; ++pair)
        if (pair != first && sidesCross(pair / 4, other, pair % 4))
            return pair;
    return std::nullopt;
}

bool labelsCross(const GEOMBEM& first, const GEOMBEM& second) {
    const auto rectangle = [](const GEOMBEM& label) { return LabelRectangle({label.x, label.y, label.sides}); };
    return rectangle(first).crossingSides(rectangle(second)).has_value();
}

ShapeLabels::CellRange ShapeLabels::cellsOf(const LabelRectangle::Box& box) const {
    const float size = cellSizeInRows * float(std::max(rowHeight_, 1));
    const auto cell = [&](float coordinate) {
        return std::int64_t(std::clamp(std::floor(coordinate / size), -farthestCell, farthestCell));
    };
    return {cell(box.left), cell(box.right), cell(box.bottom), cell(box.top)};
}

std::optional<ShapeLabels::Crossing> ShapeLabels::crossing(const LabelRectangle& moving, std::size_t placed,
                                                           int firstSides) const {
    const LabelRectangle& other = rectangles_[placed];
    if (!moving.box().overlaps(other.box()))
        return std::nullopt;
    if (const std::optional<int> sides = moving.crossingSides(other, firstSides))
        return Crossing{placed, *sides};
    return std::nullopt;
}

std::optional<ShapeLabels::Crossing> ShapeLabels::crossedLabel(const LabelRectangle& moving,
                                                               std::optional<Crossing> last) const {
    if (last)
        if (const std::optional<Crossing> again = crossing(moving, last->placed, last->sides))
            return again;
    // The label that crossed a step before and crosses no more need not be tried again.
    const std::size_t tried = last ? last->placed : rectangles_.size();
    const CellRange cells = cellsOf(moving.box());
    for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row) {
            const auto placed = grid_.find(cellKey(column, row));
            if (placed == grid_.end())
                continue;
            for (const std::size_t at : placed->second)
                if (at != tried)
                    if (const std::optional<Crossing> found = crossing(moving, at, 0))
                        return found;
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
    const LabelOutline outline(turned, text, rowHeight_);
    LabelFrame frame = outline.at({atX, atY});
    LabelRectangle rectangle(frame);
    std::optional<Crossing> inTheWay = mode == 0 ? std::nullopt : crossedLabel(rectangle, std::nullopt);
    const float stepX = float(mode * step * std::cos(along));
    const float stepY = float(mode) * std::trunc(float(step * std::sin(along)));
    for (int moves = 0; inTheWay && moves < maximumLabelMoves; ++moves) {
        atX = std::trunc(atX + stepX);
        atY = atY + stepY;
        frame = outline.at({atX, atY});
        rectangle = LabelRectangle(frame);
        inTheWay = crossedLabel(rectangle, inTheWay);
    }
    GEOMBEM& label = labels_.emplace_back();
    label.x = frame.x;
    label.y = frame.y;
    label.sides = frame.sides;
    label.positionX = int(atX);
    label.positionY = int(atY);
    label.angle = turned;
    label.alignHorizontal = text.alignHorizontal;
    label.alignVertical = text.alignVertical;
    label.text = text.text;
    label.layer = text.layer;
    for (std::size_t k = 0; k < 4; ++k)
        extents.widen(label.x[k], label.y[k]);
    const CellRange cells = cellsOf(rectangle.box());
    for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column)
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row)
            grid_[cellKey(column, row)].push_back(rectangles_.size());
    rectangles_.push_back(rectangle);
    return label;
}

}  // namespace kolt
