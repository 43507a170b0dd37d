#pragma once
// The dimension labels of a shape picture. Each label is placed where its text stands at least a blank apart
// from every label placed before it, along and across the text: it moves along its segment, or across it, to the
// nearest such place.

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
    std::array<float, 4> x{};  ///< corners of the rectangle its printed text covers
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

/// The most steps a label moves either way to get free; past them it stays where it was put.
inline constexpr int maximumLabelMoves = 2000;

/// The corners and sides of a label's rectangle; side k runs from corner k to corner k + 1.
struct LabelFrame {
    std::array<float, 4> x{};
    std::array<float, 4> y{};
    std::array<NormalLine, 4> sides;  ///< near side, far side and the two ends
};

/// A label's rectangle at any anchor, with what depends on its text and angle alone worked out once. The
/// rectangle is what the printed text covers: the advance of its characters along the text, and across it the
/// height of its digits where the alignment puts them.
class LabelOutline {
  public:
    /// `angle`: of the text, radians; `rowHeight`: the height of a list row, display units, which is the size
    /// of the font the labels are printed in.
    LabelOutline(double angle, const LabelText& text, int rowHeight);
    /// The rectangle with its base line through `anchor`, display units.
    LabelFrame at(PlanePoint anchor) const;
    /// The rectangle grown by half a blank at each end and by 0.15 row heights on each side, so that the texts
    /// of two such rectangles that do not overlap print a blank apart along the text, or 0.3 row heights across.
    LabelFrame spaced(PlanePoint anchor) const;

  private:
    /// Offsets of the sides from the base line and of the ends from the anchor.
    struct Offsets {
        float nearSide, farSide, firstEnd, secondEnd;
    };
    LabelFrame frame(PlanePoint anchor, const Offsets& offsets) const;

    LineDirection base_;
    LineDirection across_;
    Offsets printed_;
    Offsets spaced_;
};

/// A label's rectangle as the overlap test takes it. Two rectangles overlap when they share more than their
/// edges: a rectangle wholly inside another overlaps it too.
class LabelRectangle {
  public:
    explicit LabelRectangle(const LabelFrame& frame);

    bool overlaps(const LabelRectangle& other) const;
    /// The same rectangle moved by `by`.
    LabelRectangle moved(PlanePoint by) const;
    /// The open range of t over which `moving`, moved by t × `direction`, overlaps this rectangle with every side
    /// drawn in by `slack`; none when it never does.
    std::optional<std::pair<float, float>> blockedAlong(const LabelRectangle& moving, PlanePoint direction,
                                                        float slack) const;

    /// The smallest upright rectangle around the corners.
    struct Box {
        float left, right, bottom, top;
        bool overlaps(const Box& other) const {
            return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
        }
    };
    const Box& box() const { return box_; }

  private:
    /// Whether the two rectangles lie on either side of a line parallel to one of this one's sides.
    bool separatedAlongOwnSides(const LabelRectangle& other) const;
    /// The least and the greatest of the corners' projections on `axis`.
    std::pair<float, float> projected(PlanePoint axis) const;

    std::array<PlanePoint, 4> corners_;
    std::array<PlanePoint, 2> axes_;                ///< unit directions of the sides
    std::array<std::pair<float, float>, 2> spans_;  ///< the corners' projections on each axis, least and greatest
    Box box_;
};

/// Whether the printed rectangles of two labels overlap, as LabelRectangle judges it.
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
    /// 1 or -1 moves it along the text, 2 or -2 across it, in steps of |mode| fifths of the row height, to the
    /// nearest place where it stands apart from every label placed before, at most `maximumLabelMoves` steps
    /// either way; a label moved across its text may also step along it as far. Of two places as near, the one
    /// fewer steps aside goes first, then the one the sign of `mode` points to. A label that finds no place
    /// stays where it was put. The corners of its printed rectangle widen `extents`.
    const GEOMBEM& AddShapeLabel(float x, float y, double angle, int mode, const LabelText& text, Extents& extents);

    const std::vector<GEOMBEM>& labels() const { return labels_; }

  private:
    /// The cells of the grid that a box touches, as a range of columns and rows.
    struct CellRange {
        std::int64_t firstColumn, lastColumn, firstRow, lastRow;
    };

    /// How a label is moved: its spaced rectangle at the start, a step along and a step aside.
    struct Moves {
        LabelRectangle start;
        PlanePoint startAt, along, aside;
        int weight;     ///< how many steps along a step aside counts as; 0 where it never steps aside
        bool oneSided;  ///< whether it steps aside only the positive way
    };
    /// Steps along and aside to the nearest free place, none when there is none within reach.
    struct Place {
        int along, aside;
    };

    /// The placed label that `moving` overlaps, if any, `first` tried first.
    std::optional<std::size_t> blocker(const LabelRectangle& moving, std::optional<std::size_t> first = {}) const;
    std::optional<Place> nearestFreePlace(const Moves& moves) const;
    static PlanePoint placeOf(const Moves& moves, Place place);
    CellRange cellsOf(const LabelRectangle::Box& box) const;
    static std::int64_t cellKey(std::int64_t column, std::int64_t row) {
        return column * (std::int64_t(1) << 32) + row;
    }

    int rowHeight_;
    float scale_;
    std::vector<GEOMBEM> labels_;
    std::vector<LabelRectangle> rectangles_;  ///< the spaced rectangle of each placed label
    /// The placed labels by the grid cells their boxes touch, so that a new label is tried only against its
    /// neighbours: two rectangles that overlap have overlapping boxes.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> grid_;
};

}  // namespace kolt
