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

class ShapeLabels {
  public:
    /// `rowHeight` is the height of a list row (the step of a move is a fifth of it); `scale` the picture's.
    ShapeLabels(int rowHeight, float scale) : rowHeight_(rowHeight), scale_(scale) {}
    /// Empties the table for a new picture.
    void reset(int rowHeight, float scale) {
        rowHeight_ = rowHeight;
        scale_ = scale;
        labels_.clear();
        boxes_.clear();
        grid_.clear();
    }

    /// Places `text` at (x, y), list units, with the text turned by `angle` radians. `mode` 0 keeps it there;
    /// 1 or -1 moves it along the text, 2 or -2 across it, by |mode| fifths of the row height a step, until
    /// its rectangle crosses no label placed before. The label's corners widen `extents`.
    const GEOMBEM& AddShapeLabel(float x, float y, double angle, int mode, const LabelText& text,
                                 Extents& extents);

    const std::vector<GEOMBEM>& labels() const { return labels_; }

  private:
    /// The smallest upright rectangle around a label's corners.
    struct Box {
        float left, right, bottom, top;
        bool overlaps(const Box& other) const {
            return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
        }
    };
    /// The cells of the grid that a box touches, as a range of columns and rows.
    struct CellRange {
        std::int64_t firstColumn, lastColumn, firstRow, lastRow;
    };

    /// A label's rectangle at any anchor, with what depends on its text and angle alone worked out once.
    class Outline {
      public:
        Outline(double angle, const LabelText& text, int rowHeight);
        /// The corners and sides at `anchor`, display units, and the anchor as the label's position.
        GEOMBEM at(PlanePoint anchor) const;

      private:
        LineDirection base_;
        LineDirection across_;
        float nearSide_, farSide_;    ///< offsets of the sides from the base line
        float firstEnd_, secondEnd_;  ///< offsets of the ends from the anchor
    };

    /// The index of a placed label that `label` crosses, or none.
    std::optional<std::size_t> crossedLabel(const GEOMBEM& label) const;
    bool crosses(const GEOMBEM& label, const Box& box, std::size_t placed) const;
    CellRange cellsOf(const Box& box) const;
    static Box boxOf(const GEOMBEM& label);
    static std::int64_t cellKey(std::int64_t column, std::int64_t row) {
        return column * (std::int64_t(1) << 32) + row;
    }

    int rowHeight_;
    float scale_;
    std::vector<GEOMBEM> labels_;
    std::vector<Box> boxes_;  ///< of each placed label
    /// The placed labels by the grid cells their boxes touch, so that a new label is tried only against its
    /// neighbours: two rectangles whose sides cross have overlapping boxes.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> grid_;
};

/// Whether side `a` of one rectangle crosses side `b` of another: the point where their lines meet lies on
/// both, judged by x, or by y on a side that runs (almost) vertically.
bool sidesCross(const GEOMBEM& first, int sideOfFirst, const GEOMBEM& second, int sideOfSecond);

/// Whether any side of `first` crosses any side of `second`.
bool labelsCross(const GEOMBEM& first, const GEOMBEM& second);

}  // namespace kolt
