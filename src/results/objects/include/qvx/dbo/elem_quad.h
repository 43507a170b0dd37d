#pragma once

// The quad (shell) elements of a result database (200/0), and the quad nodes: one or more rows for each pair
// of node and element group that quads meet at (211/0, or 200/1 from older writers), each with its own
// thickness and its list of quads. Plate results ask them for thickness, material and eccentricity.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemQuad : public QVX_DBO_Elem {
  public:
    static constexpr int thickness_bit = 0x100000;
    static constexpr int flags_bit = 0x200000;  ///< record word 7

    explicit QVX_DBO_ElemQuad(QVX_DBO_Qdb* db = nullptr);

    /// 0 when the quad or the column is missing.
    float getThickness(int element) const;
    int getMaterial(int element) const;
    /// The type of the quad's material; 0 without one.
    int getMaterialType(int element) const;
    /// -1 eccentric to one side (flag 0x40), 1 to the other (0x80), else 0.
    int getEccentricity(int element) const;
    bool initThickness() { return initInformation(0x100020); }
    bool initMaterial() { return initInformation(0x20); }
    bool initMaterialType() { return initInformation(0x20); }
    bool initEccentricity() { return initInformation(flags_bit); }
    /// The key of the quad-node records into `key` (0, 0 first; left so when there are none): 0, 1 without a
    /// database, 3 when a record cannot be read.
    int checkQkno(int key[2]);
};

class QVX_DBO_ElemQnod : public QVX_DBO_Elem {
  public:
    static constexpr int thickness_bit = 0x100000;

    explicit QVX_DBO_ElemQnod(QVX_DBO_Qdb* db = nullptr);

    /// Row k (from 0) of the pair (node n, group g), or row -n for n <= 0; 0 when missing.
    float getThickness(int n, int g, int k) const;
    /// The material, its type and the eccentricity of the first quad of the row's list (row -n for n < 0).
    int getMaterial(int n, int g, int k) const;
    int getMaterialType(int n, int g, int k) const;
    int getEccentricity(int n, int g, int k) const;
    /// The largest thickness of node n's rows (those of group *g with `group`, row *k of them with `index`),
    /// with the smallest in `minimum`; 0 and 1e12 without rows.
    float getMaxThickness(int n, float& minimum, const int* group, const int* index) const;
    bool initThickness() { return initInformation(0x100200); }
    bool initMaterial() { return initInformation(0x200); }
    bool initMaterialType() { return initInformation(0x200); }
    bool initEccentricity() { return initInformation(0x200); }

    /// The node of a result record: its word 1.
    int getErgEnr(strcDBO_Qdb_Get& request) override;
    /// The first row of (node = word 1, group = word 0) and the count of that pair's rows.
    int getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) override;
    /// The first row of the pair (node, group) and (count, may be null) its number of rows; -1 none.
    int pairRow(int node, int group, int* count) const;
};
