#pragma once

// The axes of the structural model (key high 3) and three tables built on them: which structural lines
// lie on an axis and where, the beam stations along an axis, and the placements of an axis. Every row is
// addressed by an axis number (four packed characters, or with bit 0x400000 of the axis reader also a plain
// positive number) and a secondary-axis number (0 for the main axis, 1 for "A"); identifiers as texts are
// the name, optionally followed by a point and the letter ("A1.B").
//
// Axis columns: 0x200000 the secondary number, 0x100000 the axis type; 0x400000 also reads plain numbers,
// 0x800000 brings the structural-line references up to date. Line columns: 0x100000 the secondary number,
// 0x200000 line number and stations 1 and 2. Beam columns: 0x100000 the secondary number, 0x200000 the
// station, 0x400000 beam number and x in the beam. Placement columns (0x100000): secondary number, station,
// placement number, placement flags.

#include <qvx/dbo/elem.h>

#include <QString>
#include <list>
#include <memory>

namespace qvx::dbo {

/// What an identifier shows of secondary number `part` after the point: its characters when it is packed text,
/// else the letter `part` + 64 ('A' for 1); empty below 1 and where no such character exists (beyond U+FFFF, and
/// in the surrogates).
QString axis_part_text(int part);

}  // namespace qvx::dbo

/// What the four axis tables share: the secondary number of a row and its identifier.
class QVX_DBO_ElemAxisTable : public QVX_DBO_Elem {
  public:
    /// `getVal` types: the secondary axis's letter, the identifier, the placement flags (placements only).
    static constexpr int letter_type = 1;
    static constexpr int identifier_type = 2;
    static constexpr int flags_type = 3;

    /// The secondary number of row -`row`; -99999 for a positive argument or a missing row or column.
    int getIds(int row) const;

  protected:
    using QVX_DBO_Elem::QVX_DBO_Elem;
    /// The identifier of a row; empty when it is missing.
    QString identifierOf(int row) const;
    /// The axis number an identifier names, with `secondary` its secondary number; -3 for no name.
    static int parseIdentifier(const QString& identifier, int* secondary);
    /// What `lookup(number, secondary)` answers for the axis an identifier names; -3 for no name.
    template <class Lookup>
    static int byIdentifier(const QString& identifier, Lookup&& lookup) {
        int secondary = 0;
        const int number = parseIdentifier(identifier, &secondary);
        return number <= 0 ? number : lookup(number, secondary);
    }
};

class QVX_DBO_ElemAxis : public QVX_DBO_ElemAxisTable {
  public:
    static constexpr int type_bit = 0x100000;
    static constexpr int secondary_bit = 0x200000;
    static constexpr int numbers_bit = 0x400000;
    static constexpr int lines_bit = 0x800000;

    explicit QVX_DBO_ElemAxis(QVX_DBO_Qdb* db = nullptr);

    int getErgEnr(strcDBO_Qdb_Get& request) override;
    using QVX_DBO_Elem::getInr;
    /// The main axis row (secondary 0 or below) or that secondary axis's: -3 no such axis, -2 no such
    /// secondary axis or no secondary column.
    int getInr(int number, int secondary) const;
    /// The row of an identifier; -3 for a text that names no axis.
    int getInr(const QString& identifier) const;
    QString getAxisId(int element, int secondary) const;
    using QVX_DBO_Elem::getTitle;
    /// A secondary axis's title is the catalogue's name for it (language 0 or more) and its letter.
    QString getTitle(int element, int secondary, int language);
    /// The axis type; 0 when missing, -3 for an axis number not found.
    int getType(int element) const;
    /// The structural lines on the axis, in row order, into `lines` (may be null): their number; -1 no such
    /// axis, -2 references not read, -3 no line table, -4 none.
    int getRefSln(int element, int secondary, std::list<int>* lines) const;
};

class QVX_DBO_ElemAxisSln : public QVX_DBO_ElemAxisTable {
  public:
    static constexpr int secondary_bit = 0x100000;
    static constexpr int line_bit = 0x200000;

    explicit QVX_DBO_ElemAxisSln(QVX_DBO_Qdb* db = nullptr);

    using QVX_DBO_Elem::getInr;
    /// The first row of (number, secondary), with `count` the rows of it that follow: -2 no such axis, -1
    /// none, -(10 + r) for the last row r of a smaller secondary number (count 1).
    int getInr(int number, int secondary, int* count) const;
    int getInr(const QString& identifier) const;
    QString getAxisId(int element, int secondary) const;
    /// The structural line of a row; -99999 when missing.
    int getSln(int element, int secondary) const;
    /// Station 1 of a row, with `station2` (may be null) station 2; -99999 when missing.
    float getS(int element, int secondary, float* station2) const;
};

class QVX_DBO_ElemAxisBeamX : public QVX_DBO_ElemAxisTable {
  public:
    static constexpr int secondary_bit = 0x100000;
    static constexpr int station_bit = 0x200000;
    static constexpr int beam_bit = 0x400000;

    explicit QVX_DBO_ElemAxisBeamX(QVX_DBO_Qdb* db = nullptr);

    using QVX_DBO_Elem::getInr;
    /// The row of (number, secondary) at station `x` (within 0.0001), with `count` the rows there: -3 no such
    /// axis, -2 no such secondary axis, -1 none at or before x, -(10 + r) for the last row r before x (count 1).
    int getInr(int number, int secondary, float x, int* count) const;
    int getInr(const QString& identifier) const;
    QString getAxisId(int element, int secondary, float x) const;
    /// The station of row -`row`; -99999 when missing.
    float getS(int row) const;
    /// The beam at the station, with `xInBeam` (may be null) the position in it; 0 when none.
    int getBeam(int element, int secondary, float x, float* xInBeam) const;
};

class QVX_DBO_ElemAxisPlacement : public QVX_DBO_ElemAxisTable {
  public:
    static constexpr int placement_bit = 0x100000;

    explicit QVX_DBO_ElemAxisPlacement(QVX_DBO_Qdb* db = nullptr);

    using QVX_DBO_Elem::getInr;
    /// The row of (number, secondary) at station `x` (within 0.0001): -2 none of the axis or no such
    /// secondary axis, -1 none there.
    int getInr(int number, int secondary, float x) const;
    int getInr(const QString& identifier) const;
    QString getAxisId(int element, int secondary, float x) const;
    float getS(int row) const;
    /// The placement number and flags of a row; -99999 when missing.
    int getIdp(int element, int secondary, float x) const;
    int getType(int element, int secondary, float x) const;
};
