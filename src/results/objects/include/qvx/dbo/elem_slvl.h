#pragma once

// The storey levels of a building model (key 87/0): number, z level, height, plan extent, mass and its point,
// stiffnesses and their point, capacities, creator and title. Each level keeps its record whole; a query of a
// word the record is too short for answers -99999 (an empty text for creator and title).
//
// An element argument above 0 is a level number; 0 or -i is the level at index i of the levels in number
// order.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemSlvlData;

class QVX_DBO_ElemSlvl : public QVX_DBO_Elem {
  public:
    explicit QVX_DBO_ElemSlvl(QVX_DBO_Qdb* db = nullptr);

    /// The index of level `number`: -1 none, -3 no level read.
    int getInr(int number, int* count) const override;
    QString getTitle(int element, int language) override;
    int getVal(int row, int position, int type, dboReadVal* out, int language) override;
    int getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) override;
    /// The number of level -`row`; -1 for a positive argument or no such level.
    int getNr(int row) const override;
    using QVX_DBO_Elem::getNr;
    /// Node `k` (0 or 1): -1 level not found, -3 index out of range, -2 another k.
    int getNode(int element, int k) const override;

    int getNrCom(int element) const;
    int getNrCor(int element) const;
    /// "Trelkc" (code 0), "Zudo" (code 1), else empty.
    QString getCreator(int element) const;
    float getZlevel(int element) const;
    float getHeight(int element) const;
    float getDimensionX(int element) const;
    float getDimensionY(int element) const;
    float getMass(int element) const;
    float getStiffnessX(int element) const;
    float getStiffnessY(int element) const;
    float getCapacityX(int element) const;
    float getCapacityY(int element) const;
    /// Coordinate k (0, 1, 2) of the mass point; -99999 for another k.
    float getXyzCom(int element, int k) const;
    /// Coordinate k (0, 1, 2) of the stiffness point; -99999 for another k.
    float getXyzCor(int element, int k) const;

  private:
    QVX_DBO_ElemSlvlData& levels() const;
};
