#pragma once

// The materials of a result database, one row per material key (1, m), m from 1 (usually to 999): type and class,
// elastic moduli, bedding and viscosity, and a representative material shared by the materials of one type
// and class. A material is given by its number m above 0 or as -row.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemMat : public QVX_DBO_Elem {
  public:
    static constexpr int kind_bit = 0x100000;            ///< type and class
    static constexpr int representative_bit = 0x200000;  ///< see `getRepresentative`
    static constexpr int bedding_bit = 0x400000;         ///< bedding and tangential bedding
    static constexpr int moduli_bit = 0x800000;          ///< E, E90, G, K and viscosity

    explicit QVX_DBO_ElemMat(QVX_DBO_Qdb* db = nullptr);

    /// 0 when the kinds are not read or the material is unknown.
    int getType(int material) const;
    int getClass(int material) const;
    /// The first material of the same type and class, or the negated own number for the first of them (and
    /// for a material without a name record); 0 when not read.
    int getRepresentative(int material) const;
    /// -99999 when not read or unknown.
    float getEM(int material) const;
    float getEM90(int material) const;
    float getGM(int material) const;
    float getKM(int material) const;
    float getViscosity(int material) const;
    float getBedding(int material) const;
    float getTangBed(int material) const;

    /// The material of a result record: the request's key low.
    int getErgEnr(strcDBO_Qdb_Get& request) override;
};
