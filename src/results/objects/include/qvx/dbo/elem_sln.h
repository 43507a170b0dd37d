#pragma once

// The structural lines of the model (keys 31/n), from which the mesh was generated: per line its
// boundary-condition code, its title, what places it (a reference line, or an axis with two stations) and
// the elements generated along it; and the reference lines (31/0), groups of lines forming one longer line.
// The beam stations laid out along the reference lines are a table of their own, built from the lines and
// the beam stations.
//
// Line columns by bit: 0x100000 the code; 0x200000 reference number, axis name parts 1 and 2, stations 1
// and 2. Station columns: 0x100000 S along the reference line; 0x200000 line number, station along that
// line; 0x400000 beam number, x in the beam. A station row's number is its reference line's.

#include <qvx/dbo/elem.h>
#include <qvx/dbo/elem_structural.h>

#include <QString>
#include <list>

class QVX_DBO_ElemSln : public QVX_DBO_ElemKeyed {
  public:
    static constexpr int reference_bit = 0x200000;
    /// `getVal` type of the axis name.
    static constexpr int axis_text_type = 1;

    explicit QVX_DBO_ElemSln(QVX_DBO_Qdb* db = nullptr);

    /// The code word; 0 when missing.
    int getIbc(int element) const { return codeWord(element, 0); }
    /// The axis a line is placed on ("A1.B"); empty when none or not read.
    QString getAxisId(int element) const;
    /// The reference number (0 when missing), with the axis name parts and stations (0 when missing).
    int getReferences(int element, int* axisPart1, int* axisPart2, float* parameter1, float* parameter2) const;
    /// The lines of a reference line: a positive `reference` by number (-2 none), 0 or below the entry at
    /// position -reference (-1 beyond); answers the reference line number. -4 references not read, -3 none.
    int getRefSln(int reference, std::list<int>& lines) const;
    /// The elements of family `keyHigh` generated along a line (negative: against its direction); answers
    /// their number, 0 when none.
    int getRefElem(int element, int keyHigh, std::list<int>& elements) const;
};

class QVX_DBO_ElemSlnBeamX : public QVX_DBO_Elem {
  public:
    static constexpr int station_bit = 0x100000;
    static constexpr int line_bit = 0x200000;
    static constexpr int beam_bit = 0x400000;

    explicit QVX_DBO_ElemSlnBeamX(QVX_DBO_Qdb* db = nullptr);

    /// S along the reference line, and the station along the row's own line; -99999 when missing.
    float getS(int element) const;
    float getSubS(int element) const;
    /// The beam at S = `x` of reference line `element` (0 or below: the row), with `xInBeam` its position in
    /// the beam (-99999 when none); 0 when there is none.
    int getBeam(int element, float x, float* xInBeam) const;
    /// The first row of structural line `line`, with `count` (may be null) the rows that follow on it: -1 a
    /// negative line or nothing laid out, -2 none.
    int getInrOfSubSln(int line, int* count) const;
    using QVX_DBO_Elem::getInr;
    /// The station of reference line `number` at S = `x` (within 0.0001): its row; -2 no such line, -1 none at
    /// or before x, -(r + 10) for the last station r before x (count 1).
    int getInr(int number, float x, int* count) const;
};
