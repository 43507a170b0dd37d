#pragma once

// The kinematic constraints of a result database (key 21/0): constraints of a node to a fixed axis, a
// direction, a reference node, or to other nodes through a linear equation. Equal constraints are read once,
// and constraints of one node along fixed axes are merged into one row whose type is the negated set of the
// degrees of freedom they hold.
//
// - An element argument above 0 is a node number (the first row of that node), 0 or below -i the row i.
// - Degree-of-freedom bits: 1 PX, 2 PY, 4 PZ, 8 MX, 16 MY, 32 MZ, 64 MB.
// - Reading marks the constrained nodes in the node table's support column (0x1000 without, 0x2000 with a
//   reference node or equation).

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemKine : public QVX_DBO_Elem {
  public:
    explicit QVX_DBO_ElemKine(QVX_DBO_Qdb* db = nullptr);

    /// The first row entered under the node number, and (count) how many rows are; -1 none.
    int getInr(int number, int* count) const override;
    /// The node number of row -`row`; -1 outside.
    int getNr(int row) const override;
    int getGroup(int element) const override;
    /// k = 0 the node's row in the node table; k = 1 the reference node's row, or for an equation k from 1
    /// to n the node row of entry k - 1; -1 otherwise. The argument is always a row (0 or -i).
    int getNode(int element, int k) const override;
    int getVal(int row, int position, int type, dboReadVal* out, int language) override;

    /// The entries + 1 of an equation, else 2 with a reference node, 1 without; -1 outside.
    int getNumNode(int element) const;
    /// k = 0 the type; k from 1 the negated degrees of freedom of equation entry k - 1; 0 when none.
    int getType(int element, int k) const;
    /// k = 0 the value of the types 36 to 38, k from 1 the factor of equation entry k - 1; -99999 when none.
    float getFactor(int element, int k) const;
    /// The unit direction of a constraint that carries one, else (0, 0, 0).
    QVX_Point3d getDirection(int element) const;
    /// The reference node's position less the node's, for a constraint with a reference node.
    QVX_Point3d getDistance(int element) const;
    /// The distance of a constraint's two nodes; -99999 without a reference node.
    float getLength(int element) const;
    /// The type's name ("PX", "KPR" ...), or for a merged row the names of its degrees of freedom ("PP").
    QString getTypeString(int element) const;
    /// For a merged row the names of the constraints merged into it ("PX,PY,PZ", "MX,KPR->Z").
    QString getOriginalTypeString(int element) const;
    /// An equation's entries as "f*dof@node" joined by " + ".
    QString getEquationString(int element) const;
};
