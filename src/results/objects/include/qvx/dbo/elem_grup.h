#pragma once

// The element groups of a result database (key 11/0), one row per group number: which element kinds a
// group holds, how many and the range of their numbers. The other readers ask it for the group of an element
// number, for the number of elements of their kind, and for the element bit of a family.
//
// - Element bits: 1 beams, 2 springs, 4 trusses, 8 cables, 16 pipes, 32 quads, 64 bricks, 128 boundary
//   elements, 256 nodes, 512 kinematic constraints, 1024 beam sections.
// - Counter indexes of `numberOfElements`: 0 beams, 1 springs, 2 trusses, 3 cables, 5 quads, 6 bricks, 7
//   boundary elements, 8 pipes, 9 constraints (4 is never counted); 10 to 13 the keys of key highs 30 to 33.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemGrup : public QVX_DBO_Elem {
  public:
    /// First and last element number; the element bits; the bits active in a load case; per kind count,
    /// first and last number.
    static constexpr int range_bit = 0x100000;
    static constexpr int element_bit = 0x200000;
    static constexpr int loadcase_bit = 0x400000;
    static constexpr int kinds_bit = 0x800000;

    explicit QVX_DBO_ElemGrup(QVX_DBO_Qdb* db = nullptr);

    /// The group holding an element number; a number in a gap belongs to the group after it. -1 without rows
    /// or ranges.
    int getGrup(int element) const;
    int getElementBit(int group) const;
    int getElementBitLc(int group) const;
    /// The load case whose bits `getElementBitLc` gives; -99999 none.
    int getLcOfElementBit() const;
    /// The first (last) element number of the kind of `bit` in the group, or of the group for any other bit;
    /// 0 when missing.
    int getFirstElement(int group, int bit) const;
    int getLastElement(int group, int bit) const;
    /// The elements counted under a counter index: -3 below 0, -2 above 13, -1 when they cannot be read.
    int numberOfElements(int index);
    /// The place of a record kind (key high) in the per-kind columns; -1 none.
    static int getPosOfKwh(int kind);
    /// The element bit of an element family (key-word-list id); 0 none.
    static int getBitOfElemId(int kwlId);
    /// The construction stage at which the group's elements of `kind` enter load case `loadcase`; -1 none.
    int getCSofLC(int loadcase, int group, int kind);

    bool initGrup() { return initInformation(range_bit); }
    bool initRange() { return initInformation(range_bit | kinds_bit); }
    bool initElementBit() { return initInformation(element_bit); }
    /// Makes `getElementBitLc` answer for load case `loadcase`; a negative load case empties it.
    bool initElementBitLc(int loadcase);
};
