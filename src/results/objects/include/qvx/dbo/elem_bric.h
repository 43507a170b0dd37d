#pragma once

// The brick (solid) elements of a result database (300/0), and the brick nodes: one row for each pair of
// node and element group that bricks meet at, with the bricks there. One pass over the brick records fills
// both tables; asking the brick nodes for anything reads the bricks.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemBric : public QVX_DBO_Elem {
  public:
    /// Record word 10 (0xFFFF from records shorter than 44 bytes).
    static constexpr int option_bit = 0x100000;
    /// No column: reading it fills the brick nodes.
    static constexpr int brick_nodes_bit = 0x200000;

    explicit QVX_DBO_ElemBric(QVX_DBO_Qdb* db = nullptr);
};

class QVX_DBO_ElemBnod : public QVX_DBO_Elem {
  public:
    explicit QVX_DBO_ElemBnod(QVX_DBO_Qdb* db = nullptr);

    using QVX_DBO_Elem::getInr;
    /// The row of (node, group) and (count, may be null) the rows of the node in that group; -1 no such group
    /// at the node, -2 no such node. Without a group column the node's first row, with count 0.
    int getInr(int node, int group, int* count) const;
    /// The node of a result record: its word 1.
    int getErgEnr(strcDBO_Qdb_Get& request) override;
    /// The row of (node = word 1, group = word 0).
    int getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) override;
};
