#pragma once
// The column records of the printed lists: width, caption lines and the format of the values.

#include <QString>
#include <array>
#include <vector>

struct ColumnRecord {
    int width = 0;
    int widthCopy = 0;
    QString firstLine;
    QString secondLine;
    QString format;
};

/// The columns of one table of a printed list; `twoLines` is 1 when a caption has a second line.
struct ColumnGroup {
    std::vector<ColumnRecord> records;
    int twoLines = 0;
};

/// The column groups of the printed lists.
enum class ColumnTable {
    steelList,
    steelListSums,
    steelListComments,
    connectingElements,
    spacers,
    mountParts,
    meshList,
    meshListComments,
    meshCut,
    projectSummary,
};
inline constexpr int columnTableCount = 10;

/// The widths the read list asks of its columns at least: its longest marks, names and texts. All are 0 until
/// a list was read.
struct ColumnMinimums {
    int barMark = 0;
    int diameterText = 0;
    int spacerMark = 0;
    int spacerType = 0;
    int mountPartMark = 0;
    int mountPartTerm = 0;
    int meshMark = 0;
    int meshType = 0;
    int connectionText = 0;  ///< the longest connecting-element text
};

/// A column of the project summary.
struct SumProjColumn {
    int columnWidth = 0;
    int textWidth = 0;
    QString firstLine;
    QString secondLine;
    QString numberFormat;
    QString textFormat;
};
