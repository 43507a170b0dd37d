#pragma once

// The two-node bars of a result database: trusses (150/0), which carry axial force only, and cables (160/0).
// A row holds the bar's number, its two node rows, group, length, section number and the index of its local
// frame: x along the stored direction, y normal to x and the model's vertical axis (or, where that is x
// itself, normal to x and global x), z = x × y.
//
// A bar whose node the node table does not hold keeps its row, with node row -1 and its other columns
// undefined.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemTrus : public QVX_DBO_Elem {
  public:
    explicit QVX_DBO_ElemTrus(QVX_DBO_Qdb* db = nullptr);

    /// The section number; 0 when the truss or the column is missing.
    int getSectionNo(int element) const;
    bool initSectionNo() { return initInformation(0x40); }
};

class QVX_DBO_ElemCabl : public QVX_DBO_Elem {
  public:
    explicit QVX_DBO_ElemCabl(QVX_DBO_Qdb* db = nullptr);

    /// The section number; 0 when the cable or the column is missing.
    int getSectionNo(int element) const;
    bool initSectionNo() { return initInformation(0x40); }
};
