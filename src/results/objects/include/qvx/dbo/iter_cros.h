#pragma once

// A walk over the detail model of the cross-section reader, five levels deep: section, stage entry, material
// group, element group, member (a point). Filters restrict it to a stage, to kind bits and to one element
// kind. Bind it with the reader's `initIterator`, and again after the reader read its detail again.
//
// Level steps answer 0, or: `nextCS` 12 section not placed, 19 exhausted; `nextMat` 22, 29; `nextElem` 32,
// 39; `nextPoint` 42, 49. Accessors answer their failure value (-1, -99999, 0 or 0.0 as given) when their
// level is not placed.

#include <qvx/dbo/cros_contour.h>
#include <qvx/dbo/elem.h>
#include <qvx/dbo/iter.h>

#include <cstdint>
#include <list>
#include <vector>

class QVX_DBO_ElemCros;
class QVX_DBO_ItemBasic;
class QVX_DBO_IterCrosData;

class QVX_DBO_IterCros : public QVX_DBO_Iter {
  public:
    QVX_DBO_IterCros();
    QVX_DBO_IterCros(const QVX_DBO_IterCros& other);
    QVX_DBO_IterCros& operator=(const QVX_DBO_IterCros& other);
    ~QVX_DBO_IterCros() override;

    /// Places the section (a number, 0 the first, -i the i-th detail) and, for a number, the stage and the
    /// first matching member: its kind, -1 when there is none or no such section.
    int begin(int a) override;
    /// The next element group with a matching member, placed on that member: its kind, -1 at the stage's end.
    int next() override;
    /// a above 0: places section a only (0, 1 failed); a 0 or below: the member of running number -a in the
    /// placed section's stage (0, -1 not found).
    int setIter(int a) override;
    /// The number of the placed section; -99999 when none.
    int getNr() override;

    int nextCS();
    int nextMat();
    int nextElem();
    int nextPoint();
    int increasePoint();
    int decreasePoint();

    void setCS(int stage);
    void setMrf(int kindMask);
    void setEId(int kind);
    void setModePoly(int mode);
    int getModePoly() const;
    bool setNextPointSubId(std::int64_t a);
    void setPointSubIdMax(std::int64_t n);
    std::int64_t getPointSubId() const;
    std::int64_t getPointSubIdMax() const;

    // The placed stage: gross values, effective values, further values, layers and extents.
    float getA() const;
    float getAy() const;
    float getAz() const;
    float getIt() const;
    float getIy() const;
    float getIz() const;
    float getIyz() const;
    float getYs() const;
    float getZs() const;
    float getYsc() const;
    float getZsc() const;
    float getEm() const;
    float getGm() const;
    float getGam() const;
    float getA_eff() const;
    float getAy_eff() const;
    float getAz_eff() const;
    float getIt_eff() const;
    float getIy_eff() const;
    float getIz_eff() const;
    float getIyz_eff() const;
    float getYs_eff() const;
    float getZs_eff() const;
    float getYsc_eff() const;
    float getZsc_eff() const;
    float getEm_eff() const;
    float getGm_eff() const;
    float getGam_eff() const;
    float getGamm() const;
    float getGamm_eff() const;
    float getAyyy() const;
    float getAyyz() const;
    float getAyzz() const;
    float getAzzz() const;
    float getAwy() const;
    float getAwz() const;
    float getAwyy() const;
    float getAwzz() const;
    float getCm() const;
    float getCms() const;
    float getWmin() const;
    float getWmax() const;
    float getFysw() const;
    float getFzsw() const;
    float getIpsc() const;
    int getMno() const;
    int getMrf() const;
    int getMaxShearLinksLayer() const;
    int getRang(int layer) const;
    int getRangId(int layer) const;
    float getAsum(int layer) const;
    float getALow(int layer) const;
    float getAHig(int layer) const;
    int getLayerList(std::vector<int>* layers, int kind) const;
    QVX_Point3d getPointCG() const;
    QVX_Point3d getPointCG_eff() const;
    QVX_Point3d getPointSC() const;
    QVX_Point3d getPointSC_eff() const;
    /// The centroid's y (z) plus the extents: 0, 1 the centroid undefined, 2 no stage.
    int getCoorY(float* min, float* max) const;
    int getCoorZ(float* min, float* max) const;
    int getMinCoor(float* y, float* z) const;
    int getMaxCoor(float* y, float* z) const;
    /// The larger extent of the stage, negative when it is the one in y: 0, 1 an extent undefined (the size
    /// then 0), 2 no stage.
    int getMaxSize(float* size) const;
    int getCS() const;
    int getCSend() const;
    int getSumMrf() const;

    // The placed material group and element group.
    int getMat() const;
    int getMatRef() const;
    int getElem() const;
    int getElemInr() const;
    int getElemMat() const;
    int getElemProp() const;
    int getElemName() const;

    // The placed member.
    int getEId() const;
    int getPointInr() const;
    int getPointRec() const;
    int getPointPoly() const;
    int getPointName() const;
    float getElemRadius() const;
    /// Twice the radius; undefined with it.
    float getElemDiameter() const;
    float getElemHole() const;
    float getElemRfDiameter() const;
    float getElemTemperature() const;
    float getElemFix() const;
    float getElemTeff() const;
    float getElemSigd() const;
    float getElemTaud() const;
    int getElemLitd() const;
    int getElemFixL() const;
    float getElemPhiA() const;
    float getElemPhiE() const;
    int getElemToPoint() const;

    /// The contour at the iterator's position; minus the number of points (a null vector only counts).
    /// The layer text of the placed member ("M", "Z" or "S" and the layer index, then with `w` above 2 the
    /// layer's name) packed into `w` words: the words it needs, 0 for none.
    int elemLayerDef(int* words, int w) const;

    /// What the items of `items` need of a section walk: the kind bits into `bits`, the common element kind
    /// into `kind`, the polygon modes (2, 6), the point flag (1) and bit 8 into `mode`; the number of items.
    static int getModePolyDefault(const std::list<QVX_DBO_ItemBasic*>& items, int* bits, int* kind, int* mode);

    int getContour(const QVX_DBO_CROS_CtrlContour& settings, std::vector<QVX_Point3d>* points);
    /// The outline of the placed element group from its placed member on; minus the number of points, 0
    /// without a placed element group.
    int getPoints(const QVX_DBO_CROS_CtrlContour& settings, std::vector<QVX_Point3d>* points);

  protected:
    int init(QVX_DBO_ElemData* table, int mode) override;
    /// Numbers the elements of every section's stages and answers the OR of their kind bits.
    int setIntIdMrf();

  private:
    friend class QVX_DBO_ElemCros;
    explicit QVX_DBO_IterCros(QVX_DBO_IterCrosData& fresh);
    QVX_DBO_IterCrosData* cd_;
};
