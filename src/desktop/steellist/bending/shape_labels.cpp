// Placing the dimension labels of a shape picture so that their rectangles do not cross.

#include "bending/shape_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <tuple>

#include "reader/angles.h"

namespace kolt {

namespace {

/// The advance of a printed character, in font sizes (the row height): the labels are printed in a fixed font.
constexpr float characterAdvance = 0.6f;
/// Half a blank, in font sizes: what a label keeps free beyond each end of its text.
constexpr float halfBlank = 0.5f * characterAdvance;
/// What a label keeps free on each side of its text, in font sizes: labels stacked over each other stand at least
/// 1.25 font sizes apart, more than a printed line's ascent and descent, so that their lines never touch.
constexpr float halfLineGap = 0.25f;
/// How many times a label moved across its text may step along it, to either side, by its own width and a blank:
/// room for a row of labels beside each other.
constexpr int sidewaysReach = 4;
/// How many times a label moved along its text may step away from its segment, by its depth and the gaps: room
/// for a second and a third row.
constexpr int awayReach = 2;
/// How far, display units, a tried place may lie from the line its steps follow: its x is cut to whole units.
constexpr float positionSlack = 1.0f;
/// The side of a cell of the grid of placed labels, in row heights: about the height of two labels, so that
/// a label touches few cells and a cell holds few labels.
constexpr float cellSizeInRows = 2.0f;
/// Cells beyond this many from the origin are taken as the last one, so that a label far out stays in reach.
constexpr float farthestCell = 1.0e6f;

/// Where the digits of the text lie across its base line, in font sizes: the near and the far side. The printer
/// puts a top-aligned text's ascent at its anchor and a bottom-aligned text's underline; digits and degree
/// signs reach about 0.73 of the font size above their base line.
std::pair<float, float> sideOffsets(int alignVertical) {
    switch (alignVertical) {
        case 1:
            return {-0.2f, -0.95f};  // top: the text hangs below its anchor
        case 5:
            return {0.1f, 0.85f};  // bottom: the text stands above it
        default:
            return {0.0f, 0.75f};
    }
}

/// The two ends of the text, in text widths from the anchor.
std::pair<float, float> endOffsets(int alignHorizontal) {
    switch (alignHorizontal) {
        case 2:
            return {0.5f, -0.5f};
        case 3:
            return {0.0f, -1.0f};
        default:
            return {0.0f, 1.0f};
    }
}

/// The offsets `first` and `second` of two opposite sides, each moved outwards, away from the other, by `by`.
std::pair<float, float> apart(float first, float second, float by) {
    return first <= second ? std::pair{first - by, second + by} : std::pair{first + by, second - by};
}

PlanePoint meet(const NormalLine& first, const NormalLine& second, PlanePoint fallback) {
    return IntersectLines(first, second).value_or(fallback);
}

}  // namespace

LabelOutline::LabelOutline(double angle, const LabelText& text, int rowHeight)
    : base_(float(angle)), across_(base_.direction() + halfPi) {
    const float H = float(rowHeight);
    const float width = float(text.text.size()) * characterAdvance * H;
    const auto [nearSide, farSide] = sideOffsets(text.alignVertical);
    const auto [firstEnd, secondEnd] = endOffsets(text.alignHorizontal);
    printed_ = {nearSide * H, farSide * H, firstEnd * width, secondEnd * width};
    const float gap = halfLineGap * H, blank = halfBlank * H;
    const auto [spacedNear, spacedFar] = apart(printed_.nearSide, printed_.farSide, gap);
    const auto [spacedFirst, spacedSecond] = apart(printed_.firstEnd, printed_.secondEnd, blank);
    spaced_ = {spacedNear, spacedFar, spacedFirst, spacedSecond};
}

LabelFrame LabelOutline::at(PlanePoint anchor) const {
    return frame(anchor, printed_);
}

LabelFrame LabelOutline::spaced(PlanePoint anchor) const {
    return frame(anchor, spaced_);
}

LabelFrame LabelOutline::frame(PlanePoint anchor, const Offsets& offsets) const {
    LabelFrame frame;
    const NormalLine base = base_.through(anchor);
    const NormalLine nearSide = ParallelLine(offsets.nearSide, base);
    const NormalLine farSide = ParallelLine(offsets.farSide, base);
    // A line moves to the left of its direction, which for a line across the text is back along the text: the ends
    // move the other way, so that a left-aligned text reaches on from its anchor and a right-aligned one ends there.
    const NormalLine perpendicular = across_.through(anchor);
    const NormalLine firstEnd = ParallelLine(-offsets.firstEnd, perpendicular);
    const NormalLine secondEnd = ParallelLine(-offsets.secondEnd, perpendicular);
    frame.sides = {nearSide, secondEnd, farSide, firstEnd};
    const PlanePoint corners[] = {meet(nearSide, firstEnd, anchor), meet(nearSide, secondEnd, anchor),
                                  meet(farSide, secondEnd, anchor), meet(farSide, firstEnd, anchor)};
    for (std::size_t k = 0; k < 4; ++k) {
        frame.x[k] = corners[k].x;
        frame.y[k] = corners[k].y;
    }
    return frame;
}

LabelRectangle::LabelRectangle(const LabelFrame& frame) {
    for (std::size_t k = 0; k < 4; ++k)
        corners_[k] = {frame.x[k], frame.y[k]};
    // The normals of a side and an end are the directions of the other two.
    axes_ = {PlanePoint{frame.sides[0].nx, frame.sides[0].ny}, PlanePoint{frame.sides[1].nx, frame.sides[1].ny}};
    for (std::size_t k = 0; k < 2; ++k)
        spans_[k] = projected(axes_[k]);
    const auto [left, right] = std::ranges::minmax(frame.x);
    const auto [bottom, top] = std::ranges::minmax(frame.y);
    box_ = {left, right, bottom, top};
}

std::pair<float, float> LabelRectangle::projected(PlanePoint axis) const {
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const PlanePoint& corner : corners_) {
        const float at = corner.x * axis.x + corner.y * axis.y;
        low = std::min(low, at);
        high = std::max(high, at);
    }
    return {low, high};
}

bool LabelRectangle::separatedAlongOwnSides(const LabelRectangle& other) const {
    for (std::size_t k = 0; k < 2; ++k) {
        const auto [ownLow, ownHigh] = spans_[k];
        const auto [otherLow, otherHigh] = other.projected(axes_[k]);
        if (ownHigh <= otherLow || otherHigh <= ownLow)
            return true;
    }
    return false;
}

LabelRectangle LabelRectangle::moved(PlanePoint by) const {
    LabelRectangle result = *this;
    for (PlanePoint& corner : result.corners_)
        corner = {corner.x + by.x, corner.y + by.y};
    for (std::size_t k = 0; k < 2; ++k) {
        const float shift = by.x * axes_[k].x + by.y * axes_[k].y;
        result.spans_[k] = {spans_[k].first + shift, spans_[k].second + shift};
    }
    result.box_ = {box_.left + by.x, box_.right + by.x, box_.bottom + by.y, box_.top + by.y};
    return result;
}

std::optional<std::pair<float, float>> LabelRectangle::blockedAlong(const LabelRectangle& moving, PlanePoint direction,
                                                                    float slack) const {
    // They overlap where their projections on each side's direction of either overlap.
    float from = std::numeric_limits<float>::lowest(), to = std::numeric_limits<float>::max();
    for (const LabelRectangle* owner : {this, &moving}) {
        for (std::size_t k = 0; k < 2; ++k) {
            const PlanePoint& axis = owner->axes_[k];
            auto [low, high] = owner == this ? spans_[k] : projected(axis);
            low += slack;
            high -= slack;
            const auto [movingLow, movingHigh] = owner == &moving ? moving.spans_[k] : moving.projected(axis);
            const float rate = direction.x * axis.x + direction.y * axis.y;
            if (std::abs(rate) < 1e-6f) {
                if (!(movingLow < high && low < movingHigh))
                    return std::nullopt;
                continue;
            }
            float first = (low - movingHigh) / rate, second = (high - movingLow) / rate;
            if (first > second)
                std::swap(first, second);
            from = std::max(from, first);
            to = std::min(to, second);
        }
    }
    if (from >= to)
        return std::nullopt;
    return std::pair{from, to};
}

bool LabelRectangle::overlaps(const LabelRectangle& other) const {
    if (!box_.overlaps(other.box_) || separatedAlongOwnSides(other))
        return false;
    // Rectangles turned alike have the same sides' directions: the first test was the whole of it.
    const bool turnedAlike = axes_[0].x == other.axes_[0].x && axes_[0].y == other.axes_[0].y &&
                             axes_[1].x == other.axes_[1].x && axes_[1].y == other.axes_[1].y;
    return turnedAlike || !other.separatedAlongOwnSides(*this);
}

bool labelsCross(const GEOMBEM& first, const GEOMBEM& second) {
    const auto rectangle = [](const GEOMBEM& label) { return LabelRectangle({label.x, label.y, label.sides}); };
    return rectangle(first).overlaps(rectangle(second));
}

ShapeLabels::CellRange ShapeLabels::cellsOf(const LabelRectangle::Box& box) const {
    const float size = cellSizeInRows * float(std::max(rowHeight_, 1));
    const auto cell = [&](float coordinate) {
        return std::int64_t(std::clamp(std::floor(coordinate / size), -farthestCell, farthestCell));
    };
    return {cell(box.left), cell(box.right), cell(box.bottom), cell(box.top)};
}

std::optional<std::size_t> ShapeLabels::blocker(const LabelRectangle& moving, std::optional<std::size_t> first) const {
    if (first && moving.overlaps(rectangles_[*first]))
        return first;
    const CellRange cells = cellsOf(moving.box());
    for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row) {
            const auto placed = grid_.find(cellKey(column, row));
            if (placed == grid_.end())
                continue;
            for (const std::size_t at : placed->second)
                if (moving.overlaps(rectangles_[at]))
                    return at;
        }
    }
    return std::nullopt;
}

PlanePoint ShapeLabels::placeOf(const Moves& moves, Place place) {
    if (place.along == 0 && place.aside == 0)
        return moves.startAt;
    // Positions are whole display units along x; the steps across are whole units already.
    return {std::trunc(moves.startAt.x + float(place.along) * moves.along.x + float(place.aside) * moves.aside.x),
            moves.startAt.y + float(place.along) * moves.along.y + std::trunc(float(place.aside) * moves.aside.y)};
}

std::optional<ShapeLabels::Place> ShapeLabels::nearestFreePlace(const Moves& moves) const {
    // One walk a row of places aside and a way along it, each at the next place it has not tried; the nearest
    // place of all walks is tried next, so that the first free place tried is the nearest.
    struct Walk {
        int aside, way, steps;
        std::optional<LabelRectangle> row;  ///< the spaced rectangle at the row's start, once a place was tried
    };
    // Of two places as near, the one fewer steps aside goes first, then forwards, then to the positive side.
    using Order = std::tuple<std::int64_t, int, bool, bool, std::size_t>;
    const auto order = [&moves](const Walk& walk, std::size_t index) {
        const std::int64_t aside = std::int64_t(moves.weight) * walk.aside;
        return Order{std::int64_t(walk.steps) * walk.steps + aside * aside, std::abs(walk.aside), walk.way < 0,
                     walk.aside < 0, index};
    };
    const int reach = moves.weight == 0 ? 0 : moves.oneSided ? awayReach : sidewaysReach;
    std::vector<Walk> walks;
    walks.reserve(std::size_t(4 * reach + 2));
    std::vector<Order> orders;
    orders.reserve(walks.capacity());
    for (int aside = moves.oneSided ? 0 : -reach; aside <= reach; ++aside) {
        for (const int way : {1, -1}) {
            walks.push_back({aside, way, aside == 0 || way < 0 ? 1 : 0, std::nullopt});
            orders.push_back(order(walks.back(), walks.size() - 1));
        }
    }
    std::priority_queue<Order, std::vector<Order>, std::greater<>> next(std::greater<>{}, std::move(orders));
    // The label in the way of one place is often in the way of the next tried.
    std::optional<std::size_t> placed;
    while (!next.empty()) {
        Walk& walk = walks[std::get<4>(next.top())];
        next.pop();
        const PlanePoint at = placeOf(moves, {walk.way * walk.steps, walk.aside});
        placed = blocker(moves.start.moved({at.x - moves.startAt.x, at.y - moves.startAt.y}), placed);
        if (!placed)
            return Place{walk.way * walk.steps, walk.aside};
        // The steps over which the same label is still in the way need not be tried.
        // The row's places lie on a line from its start before x is cut, within a unit of it.
        if (!walk.row)
            walk.row =
                moves.start.moved({float(walk.aside) * moves.aside.x, std::trunc(float(walk.aside) * moves.aside.y)});
        const PlanePoint direction{float(walk.way) * moves.along.x, float(walk.way) * moves.along.y};
        // The range is drawn in to allow for places cut to whole units, so it may leave out the place just tried.
        auto blocked = rectangles_[*placed].blockedAlong(*walk.row, direction, positionSlack);
        if (blocked && !(blocked->first < float(walk.steps) && float(walk.steps) < blocked->second))
            blocked.reset();
        if (blocked && blocked->second > float(maximumLabelMoves))
            continue;
        walk.steps = blocked ? std::max(walk.steps + 1, int(std::ceil(blocked->second))) : walk.steps + 1;
        if (walk.steps <= maximumLabelMoves)
            next.push(order(walk, std::size_t(&walk - walks.data())));
    }
    return std::nullopt;
}

const GEOMBEM& ShapeLabels::AddShapeLabel(float x, float y, double angle, int mode, const LabelText& text,
                                          Extents& extents) {
    const PlanePoint start{x * 100.0f * scale_, y * 100.0f * scale_};
    // The text is turned in steps of a tenth of a degree.
    const double degrees = std::trunc(angle * 180.0 / M_PI * 10.0) / 10.0;
    const double turned = degrees * M_PI / 180.0;
    const LabelOutline outline(turned, text, rowHeight_);
    const double step = 0.2 * rowHeight_;
    const double along = std::abs(mode) == 2 ? turned + M_PI / 2 : turned;
    // A label moved across its text may step along it, either way, by its width with a blank. One moved along its
    // text may step away from its segment by its depth with the gap, to stand in a second row rather than far
    // along; such a step counts as twice its length, so that it stays by its segment while it finds room near.
    const bool acrossText = std::abs(mode) == 2;
    const float width = (float(text.text.size()) + 1.0f) * characterAdvance * float(rowHeight_);
    const auto [nearSide, farSide] = sideOffsets(text.alignVertical);
    const float depth = (std::abs(farSide - nearSide) + 2 * halfLineGap) * float(rowHeight_);
    const double stepLength = std::abs(mode) * step;
    // A label that does not move (mode 0, or rows of no height) takes no steps: its stride is one.
    const int stride =
        stepLength > 0 ? std::max(1, int(std::ceil((acrossText ? width : depth) / float(stepLength)))) : 1;
    const float away = acrossText || farSide > nearSide ? 1.0f : -1.0f;
    const Moves moves{
        LabelRectangle(outline.spaced(start)),
        start,
        {float(mode * step * std::cos(along)), float(mode) * std::trunc(float(step * std::sin(along)))},
        {float(-away * stride * stepLength * std::sin(along)), float(away * stride * stepLength * std::cos(along))},
        mode == 0    ? 0
        : acrossText ? stride
                     : 2 * stride,
        !acrossText};
    PlanePoint at = start;
    if (mode != 0 && blocker(moves.start))
        if (const std::optional<Place> place = nearestFreePlace(moves))
            at = placeOf(moves, *place);
    const LabelFrame frame = outline.at(at);
    GEOMBEM& label = labels_.emplace_back();
    label.x = frame.x;
    label.y = frame.y;
    label.sides = frame.sides;
    label.positionX = int(at.x);
    label.positionY = int(at.y);
    label.angle = turned;
    label.alignHorizontal = text.alignHorizontal;
    label.alignVertical = text.alignVertical;
    label.text = text.text;
    label.layer = text.layer;
    for (std::size_t k = 0; k < 4; ++k)
        extents.widen(label.x[k], label.y[k]);
    const LabelRectangle spaced(outline.spaced(at));
    const CellRange cells = cellsOf(spaced.box());
    for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column)
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row)
            grid_[cellKey(column, row)].push_back(rectangles_.size());
    rectangles_.push_back(spaced);
    return label;
}

}  // namespace kolt
