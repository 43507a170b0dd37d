#pragma once
// The working state of a bending list while it is drawn: the placed columns of the current list kind, the
// picture ranges, the current table's title and sums, and the connecting elements of the row.

#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <vector>

#include "settings/table_layouts.h"

/// The symbol of a connecting element at one bar end, drawn beside the picture.
struct ConnectionSymbol {
    int type = 0;  ///< 0 none, 1 thread, 2 collar, 3 anchor
    std::array<float, 9> x{};  ///< points 0 to 7 end four strokes, point 8 anchors the letter
    std::array<float, 9> y{};
    QString letter;
    QString description;  ///< printed under the picture
};

/// The column kinds of a bending list that get a cell.
namespace BendingColumn {
constexpr int mark = 1, count = 2, diameter = 3, length = 4, mandrel = 5, shapeCode = 6, picture = 7, total = 8,
              weight = 9, member = 11, material = 12, memberCount = 13, perMember = 14, hooks = 15, width = 17,
              typeSize = 23;
constexpr int kinds = 26;
}  // namespace BendingColumn

/// The graphic lists: the cutting sketch and the bending lists of bars and of meshes.
namespace GraphicListKind {
constexpr int sketch = 0;
}
namespace BendingListKind {
constexpr int bars = 1, meshes = 2;
}

/// Whether shape number `number` is one of the free forms.
inline bool isFreeFormShape(int number) {
    return number >= 34 && number <= 38;
}

/// Files of this version or older store the round bend's radius to the bar's outside.
inline constexpr int outsideRadiusVersion = 1911;
/// The file-format version of the steel list read last as one whole number: its digits without "." and "-"
/// ("19.1-1" is 1911); 0 when that gives no number.
int fileFormatNumber();

/// A layout table placed on the page: sorted by column number, each record's width its right edge.
struct PlacedColumns {
    std::vector<SPALTE> columns;
    /// The right edge of column `k`; column k spans right(k - 1) to right(k).
    int right(int k) const { return columns[std::size_t(k)].m_Breite; }
    int last() const { return int(columns.size()) - 1; }
};

/// Sorts the columns of `records` behind its head record by column number and turns their widths, times `scale`,
/// into right edges.
PlacedColumns placeColumns(std::vector<SPALTE> records, float scale = 1.0f);

/// Widens `record` so that, times `scale`, it holds a text of `characters` characters with one character of room
/// beside it, so that the text never touches the one in the next column; `charWidth` is that of the text.
void fitWidth(SPALTE& record, int characters, int charWidth, float scale);

/// Widens each shown column of `records` (not a table's head record) whose longest caption line, with a
/// character of room beside it, is wider than the column's width times `scale`; `charWidth` is that of the
/// caption text.
void fitCaptions(std::span<SPALTE> records, int charWidth, float scale);

/// `words` joined by blanks in lines of at most `characters` characters; a word longer than a line is broken
/// between its characters, never between the two halves of one.
QStringList joinedInLines(const QStringList& words, int characters);

/// A stretch that the column lines of a bending list leave open, where a table under a row reaches over columns.
struct ColumnLineGap {
    int left, right;  ///< the lines at x from `left` to before `right` stop
    int top, bottom;  ///< from `top` down to `bottom`
};

/// Where a coordinate table stands on its page: its left edge and width, its top and the y of its last line.
struct CoordinateTablePlace {
    int x0, end;
    int top, y;
};

struct BendingListState {
    int listKind = GraphicListKind::sketch;  ///< the graphic list being drawn
    PlacedColumns list;        ///< records 0 to n of the list's layout
    PlacedColumns dimensions;  ///< the dimension columns, records 1 to m
    std::vector<int> dimensionLeft;  ///< left edge of dimension column i (index 1 to m); [0] unused
    std::array<int, BendingColumn::kinds> columnOf{};  ///< the column of each kind, 0 none
    int pictureBefore = 0;  ///< the column before the picture column
    int columnsWidth = 0;   ///< right edge of the last column
    int headerLines = 1;
    int dimensionHeaderLines = 1;
    float oneRange = 0, twoRange = 0, threeRange = 0;  ///< picture widths in list units at scale 1
    float textHeight = 0;                              ///< the row height in list units
    float pictureFactor = 0.3f;

    double weightSum = 0;
    QString pageTitle;
    int rowTop = 0;
    int valueRowHeight = 0;
    int titleBottom = 0;  ///< where the column lines of the table start
    std::vector<ColumnLineGap> lineGaps;  ///< where the column lines of the page drawn next stop
    ConnectionSymbol startConnection, endConnection;

    int x(int k) const { return list.right(k); }
    /// Whether column kind `kind` has a column that is shown.
    bool shown(int kind) const;
};
