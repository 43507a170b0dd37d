#pragma once

// The section layout along beams (140/0): a head record per beam and one record per section position, read
// in one pass into the table of beams (`QVX_DBO_ElemBsct`) and the table of positions (`QVX_DBO_ElemBsctX`),
// which answers positions as the beam stations do and carries each position's local system.
//
// Beam columns: 8 the group (by the group table, else number / the group divisor, at most 999), 0x10 head
// word 4, 0x80 the local system of the first position, 0x200000 the number of positions and the first row.
// Position columns: 2 the index along the beam, 0x40 the section, 0x80 the local system, 0x100000 x,
// 0x200000 and 0x400000 record words 2 and 3, 0x800000 words 14 to 16, 0x1000000 17 to 22, 0x2000000 23 to
// 26, 0x4000000 27 and 28.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemBsct : public QVX_DBO_Elem {
  public:
    static constexpr int positions_bit = 0x200000;

    explicit QVX_DBO_ElemBsct(QVX_DBO_Qdb* db = nullptr);
};

class QVX_DBO_ElemBsctX : public QVX_DBO_Elem {
  public:
    static constexpr int position_bit = 0x100000;

    explicit QVX_DBO_ElemBsctX(QVX_DBO_Qdb* db = nullptr);

    using QVX_DBO_Elem::getInr;
    /// As `QVX_DBO_ElemBeamX`: the position of beam `number` at `x`, or with position index `index`.
    int getInr(int number, float x, int* count) const;
    int getInr(int number, int index, int* count) const;
    float getX(int row) const;
    int getSectionNo(int number, float x) const;
    /// The local system of the position at `x`; the identity when there is none.
    QVX_Trans getTran(int number, float x);
    using QVX_DBO_Elem::getTran;
    bool initSectionNo() { return initInformation(0x40); }
};
