#pragma once

// The beams of a result database (100/0) and their result stations: each beam record is followed by the
// records of its stations, so one pass fills both tables; asking the station table reads the beams.
//
// Beam columns by bit: 0x100000 hinge codes (the first station's released degrees of freedom, the later
// stations' shifted by 7), 0x200000 the first and a later station position, 0x400000 record word 3,
// 0x800000 the number of stations and the row of the first, 0x1000000 the eccentricities at start and end,
// 0x2000000 reference, spar at begin, spar at end.
// Station columns: 2 the station's index along its beam, 4 the row of the node it stands at (-99999 between
// the nodes), 0x40 the section number, 0x100000 the position x, 0x200000 the flags (0x20 at a node; bit 0
// set at the end node) and the hinge code.

#include <qvx/dbo/elem.h>

#include <QString>

class QVX_DBO_ElemBeam : public QVX_DBO_Elem {
  public:
    static constexpr int hinge_bit = 0x100000;
    static constexpr int station_position_bit = 0x200000;
    static constexpr int word3_bit = 0x400000;
    static constexpr int stations_bit = 0x800000;
    static constexpr int eccentricity_bit = 0x1000000;
    static constexpr int reference_bit = 0x2000000;

    explicit QVX_DBO_ElemBeam(QVX_DBO_Qdb* db = nullptr);

    /// (0, 0, 0) for a beam not found; a column not read leaves its coordinate 0.
    QVX_Point3d getEccentricityAtStart(int element) const;
    QVX_Point3d getEccentricityAtEnd(int element) const;
    /// 0 when the beam or the column is missing.
    int getReference(int element) const;
    /// -99999 when the beam or the column is missing.
    float getSparAtBegin(int element) const;
    float getSparAtEnd(int element) const;
    bool initEccentricity() { return initInformation(eccentricity_bit); }
    bool initReference() { return initInformation(reference_bit); }
};

class QVX_DBO_ElemBeamX : public QVX_DBO_Elem {
  public:
    static constexpr int position_bit = 0x100000;
    static constexpr int flags_bit = 0x200000;
    /// `getVal` types of the two station texts.
    static constexpr int position_text_type = 1;
    static constexpr int hinge_text_type = 2;

    explicit QVX_DBO_ElemBeamX(QVX_DBO_Qdb* db = nullptr);

    /// The position of a result record: its word 1.
    float getErgX(strcDBO_Qdb_Get& request) const;
    /// The station row of a result record (beam in word 0, position in word 1); a position between two
    /// stations answers the station before it with `count` 1. `x` becomes -0.0001.
    int getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) override;
    using QVX_DBO_Elem::getInr;
    /// The station of beam `number` at `x` (within 0.0001): its row and (count) the rows there; -2 no such
    /// beam, -1 none at or before x, -(r + 10) for the last station r before x.
    int getInr(int number, float x, int* count) const;
    /// The station of beam `number` with station index `index`: -2 no such beam, -1 none.
    int getInr(int number, int index, int* count) const;
    /// The position of a row; -99999 when missing.
    float getX(int row) const;
    /// The section at `x` along beam `number`: a station's own, -s1 - 10000 × s2 between two stations of
    /// different sections, the last station's own past it; 0 without a section column.
    int getSectionNo(int number, float x) const;
    /// The local system of the station; the identity, as beam stations carry none.
    QVX_Trans getTran(int number, float x);
    using QVX_DBO_Elem::getTran;
    /// The station's text ("start node" or "end node"; the released degrees of freedom), packed into `dst`
    /// (at most `len` words) when given: its length in characters / 2 + 1, 0 without a text, -1 column not
    /// read, -2 and -3 no such station.
    int getPos(int number, float x, int* dst, int len, int language) const;
    int getHinge(int number, float x, int* dst, int len, int language) const;
    /// Types 1 and 2 give the position and the hinge text (2, or 128 with -99999.0 when there is none).
    int getVal(int row, int position, int type, dboReadVal* out, int language) override;
    bool initSectionNo() { return initInformation(0x40); }
};
