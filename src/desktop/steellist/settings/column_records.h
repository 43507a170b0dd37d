#pragma once
// The column records of the printed lists: width, caption lines and the format of the values.

#include <QString>

struct ColumnRecord {
    int width = 0;
    int widthCopy = 0;
    QString firstLine;
    QString secondLine;
    QString format;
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
