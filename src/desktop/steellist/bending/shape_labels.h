#pragma once
// The dimension labels of a shape picture. Each label is placed where its rectangle crosses no label placed
// before it: it moves along its segment, or across it, in small steps until it is free.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bending/arc_trace.h"
#include "bending/lines.h"

namespace kolt {

/// One placed label. Coordinates are display units relative to the picture origin.
struct GEOMBEM {
    std::array<float, 4> x{};  ///< corners of the label's rectangle
    std::array<float, 4> y{};
    double angle = 0;  ///< of the text, radians
    int positionX = 0, positionY = 0;
    int alignHorizontal = 1, alignVertical = 1;
    std::array<NormalLine, 4> sides;  ///< near side, far side and the two ends
    QString text;
    int layer = 0;  ///< the drawing layer the label is drawn on
};

/// What a label needs to know of the text it stands for.
struct LabelText {
    QString text;
    int alignHorizontal = 1;  ///< 1 left, 2 centre, 3 right
    int alignVertical = 1;    ///< 1 top, 5 bottom, else base
    int layer = 0;            ///< the drawing layer current when the label was placed
};

/// The most steps a label moves to get free; past it the label stays where the last step put it.
inline constexpr int maximumLabelMoves = 2000;

/// The corners and sides of a label's rectangle; side k runs from corner k to corner k + 1.
struct LabelFrame {
    std::array<float, 4> x{};
    std::array<float, 4> y{};
    std::array<NormalLine, 4> sides;  ///< near side, far side and the two ends
};

/// A label's rectangle at any anchor, with what depends on its text and angle alone worked out once.
class LabelOutline {
  public:
    /// `angle`: of the text, radians; `rowHeight`: the height of a list row, display units.
    LabelOutline(double angle, const LabelText& text, int rowHeight);
    /// The rectangle with its base line through `anchor`, display units.
    LabelFrame at(PlanePoint anchor) const;

  private:
    LineDirection base_;
    LineDirection across_;
    float nearSide_, farSide_;    ///< offsets of the sides from the base line
    float firstEnd_, secondEnd_;  ///< offsets of the ends from the anchor
};

/// A label's rectangle as the crossing test takes it, with what the test needs of each side worked out once.
/// Two rectangles cross when a side of one crosses a side of the other: the point where the sides' lines meet
/// lies on both, judged by x, or by y on a side that runs (almost) vertically; a side of (almost) no length
/// crosses nothing. One rectangle wholly inside the other does not cross it.
class LabelRectangle {
  public:
    explicit LabelRectangle(const LabelFrame& frame);

    /// The pair of sides (4 × a side of this + a side of `other`) by which the two cross, the pair `first`
    /// tried first, as the pair that crossed a step before mostly crosses again; none when they do not cross.
    std::optional<int> crossingSides(const LabelRectangle& other, int first = 0) const;

    /// The smallest upright rectangle around the corners.
    struct Box {
        float left, right, bottom, top;
        bool overlaps(const Box& other) const {
            return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
        }
    };
    const Box& box() const { return box_; }

  private:
    /// The coordinate by which a point is judged to lie on a side, and the side's extent in it.
    struct Span {
        enum class Axis : std::uint8_t { x, y, none } axis;
        float low, high;
        bool contains(float coordinate) const { return coordinate >= low && coordinate <= high; }
    };
    bool sidesCross(int own, const LabelRectangle& other, int others) const;

    std::array<NormalLine, 4> sides_;
    std::array<Span, 4> spans_;
    Box box_;
};

/// Whether the rectangles of two labels cross, as LabelRectangle judges it.
bool labelsCross(const GEOMBEM& first, const GEOMBEM& second);

class ShapeLabels {
  public:
    /// `rowHeight` is the height of a list row (the step of a move is a fifth of it); `scale` the picture's.
    ShapeLabels(int rowHeight, float scale) : rowHeight_(rowHeight), scale_(scale) {}
    /// Empties the table for a new picture.
    void reset(int rowHeight, float scale) {
        rowHeight_ = rowHeight;
        scale_ = scale;
        labels_.clear();
        rectangles_.clear();
        grid_.clear();
    }

    /// Places `text` at (x, y), list units, with the text turned by `angle` radians. `mode` 0 keeps it there;
    /// 1 or -1 moves it along the text, 2 or -2 across it, by |mode| fifths of the row height a step, until
    /// its rectangle crosses no label placed before. The label's corners widen `extents`.
    const GEOMBEM& AddShapeLabel(float x, float y, double angle, int mode, const LabelText& text, Extents& extents);

    const std::vector<GEOMBEM>& labels() const { return labels_; }

  private:
    /// A placed label that a rectangle crosses, and the pair of sides that cross.
    struct Crossing {
        std::size_t placed;
        int sides;
    };
    /// The cells of the grid that a box touches, as a range of columns and rows.
    struct CellRange {
        std::int64_t firstColumn, lastColumn, firstRow, lastRow;
    };

    /// The placed label that `moving` crosses, `last` (the one that crossed it a step before) tried first.
    std::optional<Crossing> crossedLabel(const LabelRectangle& moving, std::optional<Crossing> last) const;
    std::optional<Crossing> crossing(const LabelRectangle& moving, std::size_t placed, int firstSides) const;
    CellRange cellsOf(const LabelRectangle::Box& box) const;
    static std::int64_t cellKey(std::int64_t column, std::int64_t row) {
        return column * (std::int64_t(1) << 32) + row;
    }

    int rowHeight_;
    float scale_;
    std::vector<GEOMBEM> labels_;
    std::vector<LabelRectangle> rectangles_;  ///< of each placed label
    /// The placed labels by the grid cells their boxes touch, so that a new label is tried only against its
    /// neighbours: two rectangles whose sides cross have overlapping boxes.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> grid_;
};

}  // namespace kolt
