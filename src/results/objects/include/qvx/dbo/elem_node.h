#pragma once

// The nodes of a result database (key 20/0), one row per node in the order of their internal numbers: the
// number, coordinates, the free degrees of freedom of the support, and a map from nodes to the elements that
// meet there, which the users of the table fill. Every table that refers to nodes looks them up here.
//
// - A node is given by its number n above 0, or as -row.
// - Support column: the free degrees of freedom (1, 2, 4 displacements, 8, 16, 32, 64 rotations) times
//   65536, with the constraint bits 0x1000 and 0x2000 and the boundary bits that other tables OR in.

#include <qvx/dbo/elem.h>

#include <array>
#include <map>

/// A key of the node-to-element map: three numbers compared in order.
using strc_Kn2el_Key = std::array<int, 3>;

class QVX_DBO_ElemNode : public QVX_DBO_Elem {
  public:
    /// Coordinates (no column of their own), the support column, a constant 256 and record word 3.
    static constexpr int coordinate_bit = 0x100000;
    static constexpr int support_bit = 0x200000;
    static constexpr int constant_bit = 0x400000;
    static constexpr int word3_bit = 0x800000;
    /// Three zeroed words a node that nothing here fills.
    static constexpr int scratch_bit = 0x1000000;

    explicit QVX_DBO_ElemNode(QVX_DBO_Qdb* db = nullptr);

    /// The first row of node `number` and (count, may be null) 1 or 0: -1 when the table has no such node.
    int getInr(int number, int* count) const override;
    /// Over the number column: type 1 answers 2 when the node has a free degree of freedom or exactly one
    /// node in the constraint table, else 256; types 2, 3, 4 give x, y, z.
    int getVal(int row, int position, int type, dboReadVal* out, int language) override;

    /// (0, 0, 0) when the node or its coordinates are missing.
    QVX_Point3d getCoor(int element) const;
    /// The support column, 0 when missing.
    int getSupport(int element) const;
    /// Sets (mode 0), ANDs (1) or ORs (2) `value` into the support column of `row`; a negative row or an
    /// unread support column does nothing.
    void put_fix(int mode, int row, int value);
    bool initSupport() { return initInformation(support_bit); }
    int numFree() const;
    int numUndef() const;

    const std::map<strc_Kn2el_Key, int>& getKn2el() const;
    /// Stores `bits` under (a, b, c), ORed into what is there; ignored for a < 0, or c < 0 with b >= 0.
    void insertKn2el(int a, int b, int c, int bits);
    void evaluate() {}
    void evaluateKn2el() {}

  private:
    bool hasFreedom(int row) const;
};
