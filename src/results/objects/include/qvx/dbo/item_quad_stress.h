#pragma once

// Quad stress items: plate stresses that no record holds, computed while the records of quad forces per unit
// width ("quad_for" at elements, "quad_nfo" at element nodes) or of layer stresses are read.
//
// - `QVX_DBO_ItemQuadStress2D` (class 6): one normal stress at a fibre, n/t + 6·z·m/t².
// - `QVX_DBO_ItemQuadStressMore2D` (7): a principal stress (with its direction), the mean or the determinant
//   of the three stresses at a fibre.
// - `QVX_DBO_ItemQuadStressVMises2D` (8): the von Mises stress at a face, in the middle, at the item's fibre
//   or the largest through the thickness, with transverse shear.
// - `QVX_DBO_ItemQuadStressXi` (9): layer stresses interpolated to the fibre of its `QVX_DBO_ItemHeadQUAD__LA`
//   head, or their principal stress, invariant or von Mises stress.
//
// The fibre position runs from -1 (the top face) to +1 (the bottom face); -99999 as a definition's z takes the
// item's own thickness setting `xi` (see `calculateQuadXi`). The first three skip every record of a load case
// that holds records under key high 215 (read and scan answer 4), and give 1226 for a quad without thickness
// or whose material is of type 999.
//
// Read answers: 0 stored, 3 stored but rejected by the item's filter, 4 the load case is not evaluated, -2
// rejected (undefined, not computable), -3 rejected (zero). Scan answers -2 while the item still needs
// scanning, else 0 (or 4).

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>

#include "qvx/dbo/elem_quad.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/qdb.h"
#include "qvx/dbo/quad_stress_formulas.h"
#include "qvx/dbo/result_values.h"

class QVX_DBO_ItemHeadQUAD__LA;
class QVX_DBO_Qdb;

inline constexpr float qvx_dbo_xi_of_item = -99999.0f;

class QVX_DBO_ItemQuadStress2DDataDef : public QVX_DBO_ItemBasicDataDef {
  public:
    using QVX_DBO_ItemBasicDataDef::QVX_DBO_ItemBasicDataDef;
    std::shared_ptr<QVX_DBO_ItemDataDef> clone() const override;

    int normalForceWord = -1;
    int momentWord = -1;
    float z = 0.0f;

  protected:
    QVX_DBO_ItemQuadStress2DDataDef(const QVX_DBO_ItemQuadStress2DDataDef&) = default;
};

class QVX_DBO_ItemQuadStressMore2DDataDef : public QVX_DBO_ItemBasicDataDef {
  public:
    using QVX_DBO_ItemBasicDataDef::QVX_DBO_ItemBasicDataDef;
    std::shared_ptr<QVX_DBO_ItemDataDef> clone() const override;

    std::array<int, 3> normalForceWords{-1, -1, -1};  ///< nx, ny, nxy
    std::array<int, 3> momentWords{-1, -1, -1};       ///< mxx, myy, mxy
    float z = 0.0f;
    int type = 0;  ///< 1 principal stress I, 2 mean, 3 determinant, others principal stress II

  protected:
    QVX_DBO_ItemQuadStressMore2DDataDef(const QVX_DBO_ItemQuadStressMore2DDataDef&) = default;
};

class QVX_DBO_ItemQuadStressVMises2DDataDef : public QVX_DBO_ItemBasicDataDef {
  public:
    using QVX_DBO_ItemBasicDataDef::QVX_DBO_ItemBasicDataDef;
    std::shared_ptr<QVX_DBO_ItemDataDef> clone() const override;

    std::array<int, 3> normalForceWords{-1, -1, -1};
    std::array<int, 3> momentWords{-1, -1, -1};
    std::array<int, 2> shearForceWords{-1, -1};  ///< vx, vy
    int type = 5;  ///< 4 top face, 5 largest through the thickness, 6 bottom face, 7 middle, 8 the item's fibre

  protected:
    QVX_DBO_ItemQuadStressVMises2DDataDef(const QVX_DBO_ItemQuadStressVMises2DDataDef&) = default;
};

class QVX_DBO_ItemQuadStressXiDataDef : public QVX_DBO_ItemBasicDataDef {
  public:
    static constexpr int max_components = 6;

    using QVX_DBO_ItemBasicDataDef::QVX_DBO_ItemBasicDataDef;
    std::shared_ptr<QVX_DBO_ItemDataDef> clone() const override;

    std::array<int, max_components> words{-1, -1, -1, -1, -1, -1};
    int count = -1;
    /// -1 (and any type outside 0 to 3 and 8) the first component, 1 principal stress I, 0 II, 2 mean,
    /// 3 determinant, 8 the von Mises stress of (sx, sy, tau).
    int type = -1;

  protected:
    QVX_DBO_ItemQuadStressXiDataDef(const QVX_DBO_ItemQuadStressXiDataDef&) = default;
};

/// The private data of the force-based stress items.
class QVX_DBO_ItemQuadStressData : public QVX_DBO_ItemBasicData {
  public:
    using QVX_DBO_ItemBasicData::QVX_DBO_ItemBasicData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_ElemQuad* quads = nullptr;  ///< the thickness source at elements; not owned
    QVX_DBO_ElemQnod* quadNodes = nullptr;  ///< the thickness source at element nodes; not owned
    int commonBits = 0;
    std::array<int, 2> lastPair{-1, -1};  ///< group and node of the last record at element nodes
    int row = 0;
    int pairFirstRow = 0;
    float xi = 0.0f;
    QVX_DBO_Qdb* database = nullptr;  ///< not owned
    int lastLoadCase = -99999;
    bool loadCaseEvaluated = false;
    bool useNormalForce = true;

  protected:
    QVX_DBO_ItemQuadStressData(const QVX_DBO_ItemQuadStressData&) = default;
};
using QVX_DBO_ItemQuadStress2DData = QVX_DBO_ItemQuadStressData;
using QVX_DBO_ItemQuadStressMore2DData = QVX_DBO_ItemQuadStressData;
using QVX_DBO_ItemQuadStressVMises2DData = QVX_DBO_ItemQuadStressData;

class QVX_DBO_ItemQuadStressXiData : public QVX_DBO_ItemBasicData {
  public:
    using QVX_DBO_ItemBasicData::QVX_DBO_ItemBasicData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_ItemHeadQUAD__LA* layers = nullptr;  ///< not owned
    QVX_DBO_Qdb* database = nullptr;             ///< not owned
    int lastLoadCase = -99999;
    bool integerValues = false;

  protected:
    QVX_DBO_ItemQuadStressXiData(const QVX_DBO_ItemQuadStressXiData&) = default;
};

/// What the three force-based stress items share: the thickness of a record's quad, the load-case test, the
/// general scan and the binding to a database.
class QVX_DBO_ItemQuadStressBase : public QVX_DBO_ItemBasic {
  public:
    /// Finds the thickness source of the head ("quad_for" quads, "quad_nfo" quad nodes) and whether the
    /// database holds linear quad results; else the scan status 1201 (no source or database) or 1151 (no
    /// linear results). In a model of kind of system 30 to 39 normal forces take no part.
    bool generalScan(int mode) override;
    void reinitNextKwl() override;
    /// Binds the item to the database of `list`: whether it has one.
    bool define(QVX_DBO_ItemList* list);
    void setXi(float xi) { stressData().xi = xi; }

  protected:
    /// The read and scan answer for a load case whose records are not evaluated.
    static constexpr int load_case_not_evaluated = 4;
    /// The value code of a quad without thickness.
    static constexpr int code_no_thickness = 1226;
    /// Quads of a material of this type have no thickness.
    static constexpr int material_without_thickness = 999;
    /// The common bit of quads whose materials have types.
    static constexpr int material_type_bit = 0x40;

    struct Thickness {
        float t = 0.0f;
        int materialType = 0;
    };
    /// What a read or scan of one record works with.
    struct Reading {
        std::span<const std::int32_t> record;
        float t = 0.0f;  ///< the thickness of the record's quad
    };
    /// One record's stresses, as the read and scan of a class compute them.
    struct Outcome {
        int answer = 0;     ///< the read or scan answer when `done`
        bool done = false;  ///< the record ends here
    };

    QVX_DBO_ItemQuadStressBase(std::shared_ptr<QVX_DBO_ItemDataDef> definition,
                               std::unique_ptr<QVX_DBO_ItemData> data, int classId);

    QVX_DBO_ItemQuadStressData& stressData() const {
        return static_cast<QVX_DBO_ItemQuadStressData&>(*getPtData());
    }
    /// Whether the records of load case `kwl` are evaluated (no records under key high 215); asks the database
    /// only when the load case changes.
    bool loadCaseEvaluated(int kwl) {
        return kwl == stressData().lastLoadCase ? stressData().loadCaseEvaluated : testLoadCase(kwl);
    }
    bool testLoadCase(int kwl);
    /// The thickness and material type of the quad of `record`. Inline, as `begin`, for the quads at elements:
    /// every item asks this for every record it reads.
    Thickness thicknessOf(std::span<const std::int32_t> record) {
        const QVX_DBO_ItemQuadStressData& data = stressData();
        if (!data.quads || record.empty()) {
            return nodeThicknessOf(record);
        }
        Thickness thickness;
        thickness.materialType =
            (data.commonBits & material_type_bit) != 0 ? data.quads->getMaterialType(record[0]) : 0;
        thickness.t = data.quads->getThickness(record[0]);
        return thickness;
    }
    /// The thickness and material type of a record at element nodes, following the rows of its pair.
    Thickness nodeThicknessOf(std::span<const std::int32_t> record);
    /// Judges `code` by the read rule (`forScan` false) or the scan rule: an answer when the record ends here.
    Outcome judge(int code, bool forScan) {
        if (forScan) {
            return checkIsToScan(code) ? Outcome{-2, true} : Outcome{};
        }
        return checkIsToRead(code) ? Outcome{} : Outcome{rejectionOf(code), true};
    }
    /// The checks every read and scan starts with, the load case and a material of type 999, and the record's
    /// words and thickness for the rest of it.
    Outcome begin(const strcDBO_Qdb_Get& request, bool forScan, Reading& reading) {
        if (!loadCaseEvaluated(request.kwl)) {
            return {load_case_not_evaluated, true};
        }
        reading.record = recordOf(request);
        const Thickness thickness = thicknessOf(reading.record);
        reading.t = thickness.t;
        return thickness.materialType == material_without_thickness ? judge(code_no_thickness, forScan) : Outcome{};
    }
    /// The fibre position of definition position `z`: z itself, or the item's setting at thickness `t`.
    Outcome fibre(float z, float t, bool forScan, float& position) {
        position = z;
        return z == qvx_dbo_xi_of_item ? judge(calculateQuadXi(stressData().xi, t, position), forScan) : Outcome{};
    }
    /// The answer at the end of a read (the item's filter) or a scan.
    int finish(const strcDBO_Qdb_Get& request, bool forScan) {
        if (forScan) {
            return getIsToScan() ? -2 : 0;
        }
        return checkOwnFilters(request);
    }
    /// The result cell of the request's row; null without a row.
    dboReadVal* resultCell(const strcDBO_Qdb_Get& request) const {
        return request.row ? static_cast<dboReadVal*>(request.row) + getCurResultPos() : nullptr;
    }
    static std::span<const std::int32_t> recordOf(const strcDBO_Qdb_Get& request) {
        if (!request.buffer || request.recordWords <= 0) {
            return {};
        }
        return {static_cast<const std::int32_t*>(request.buffer), static_cast<std::size_t>(request.recordWords)};
    }
    /// Word `at` of `record` as a float; -99999 beyond the record.
    static float realAt(std::span<const std::int32_t> record, int at) {
        return at >= 0 && static_cast<std::size_t>(at) < record.size()
                   ? std::bit_cast<float>(record[static_cast<std::size_t>(at)])
                   : dboReadVal::undefined_value;
    }
};

class QVX_DBO_ItemQuadStress2D : public QVX_DBO_ItemQuadStressBase {
  public:
    /// A catalogue item; the definition bits get 0x10000, the item enters `head`.
    QVX_DBO_ItemQuadStress2D(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                             const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                             int bitsDef, int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                             const strcItemId& referenceId);
    /// A reference of `origin`: fresh private data, `origin`'s definition.
    explicit QVX_DBO_ItemQuadStress2D(QVX_DBO_ItemQuadStress2D* origin);

    QVX_DBO_Item* newRef() override;
    int scan(strcDBO_Qdb_Get& request) override;
    int read(strcDBO_Qdb_Get& request) override;

    void setPosVals(int normalForceWord, int momentWord, float z);
    void getPosVals(int* normalForceWord, int* momentWord, float* z) const;
    /// Taken only while the definition's z is -99999.
    void setXi(float xi);
    float getXi() const;

  private:
    const QVX_DBO_ItemQuadStress2DDataDef& def() const { return definition<QVX_DBO_ItemQuadStress2DDataDef>(); }
    int evaluate(strcDBO_Qdb_Get& request, bool forScan);
};

class QVX_DBO_ItemQuadStressMore2D : public QVX_DBO_ItemQuadStressBase {
  public:
    QVX_DBO_ItemQuadStressMore2D(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                                 const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                                 int bitsDef, int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                 const strcItemId& referenceId);
    explicit QVX_DBO_ItemQuadStressMore2D(QVX_DBO_ItemQuadStressMore2D* origin);

    QVX_DBO_Item* newRef() override;
    int scan(strcDBO_Qdb_Get& request) override;
    int read(strcDBO_Qdb_Get& request) override;

    void setPosVals(const int* normalForceWords, const int* momentWords, float z, int type);
    void getPosVals(int* normalForceWords, int* momentWords, float* z, int* type) const;
    /// Taken only while the definition's z is -99999.
    void setXi(float xi);
    float getXi() const;

  private:
    const QVX_DBO_ItemQuadStressMore2DDataDef& def() const {
        return definition<QVX_DBO_ItemQuadStressMore2DDataDef>();
    }
    int evaluate(strcDBO_Qdb_Get& request, bool forScan);
};

class QVX_DBO_ItemQuadStressVMises2D : public QVX_DBO_ItemQuadStressBase {
  public:
    QVX_DBO_ItemQuadStressVMises2D(const strcItemId& id, const QString& refShortName,
                                   const QString& defaultShortName, const QString& refLongName,
                                   const QString& defaultLongName, int dim, int rich, int bitsDef, int minChkLevel,
                                   int etypId, int lenVal, QVX_DBO_ItemHead* head, const strcItemId& referenceId);
    explicit QVX_DBO_ItemQuadStressVMises2D(QVX_DBO_ItemQuadStressVMises2D* origin);

    QVX_DBO_Item* newRef() override;
    int scan(strcDBO_Qdb_Get& request) override;
    int read(strcDBO_Qdb_Get& request) override;

    void setPosVals(const int* normalForceWords, const int* momentWords, const int* shearForceWords, int type);
    void getPosVals(int* normalForceWords, int* momentWords, int* shearForceWords, int* type) const;
    /// Taken only by type 8.
    void setXi(float xi);
    float getXi() const;

  private:
    const QVX_DBO_ItemQuadStressVMises2DDataDef& def() const {
        return definition<QVX_DBO_ItemQuadStressVMises2DDataDef>();
    }
    int evaluate(strcDBO_Qdb_Get& request, bool forScan);
};

class QVX_DBO_ItemQuadStressXi : public QVX_DBO_ItemBasic {
  public:
    QVX_DBO_ItemQuadStressXi(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                             const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                             int bitsDef, int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                             const strcItemId& referenceId);
    explicit QVX_DBO_ItemQuadStressXi(QVX_DBO_ItemQuadStressXi* origin);

    QVX_DBO_Item* newRef() override;
    /// Passes when the item's head is a layer head that `define`s itself for the list; else false (1201 without
    /// a database or when the head cannot define itself).
    bool generalScan(int mode) override;
    /// Restarts the layer head's reading.
    void reinitNextKwl() override;
    int scan(strcDBO_Qdb_Get& request) override;
    int read(strcDBO_Qdb_Get& request) override;
    bool define(QVX_DBO_ItemList* list);

    /// `count` words (at most 6) and the type.
    void setPosVals(const int* words, int count, int type);
    void getPosVals(int* words, int* count, int* type) const;
    /// The fibre of the layer head; -99999 without one.
    void setXi(float xi);
    float getXi() const;

  private:
    const QVX_DBO_ItemQuadStressXiDataDef& def() const { return definition<QVX_DBO_ItemQuadStressXiDataDef>(); }
    QVX_DBO_ItemQuadStressXiData& xiData() const { return static_cast<QVX_DBO_ItemQuadStressXiData&>(*getPtData()); }
    /// The layer head of the item's head, or null.
    QVX_DBO_ItemHeadQUAD__LA* layerHead();
    /// The value at word `at` between the kept layer and the request's record, and its code (63 defined, 96
    /// zero, 160 undefined or not finite, 288 no such word or no layer head).
    int interpolated(const strcDBO_Qdb_Get& request, int at, std::int32_t& value);
    int evaluate(strcDBO_Qdb_Get& request, bool forScan);
    /// 3 with the cell zeroed when the item's own filters reject the row, else 0.
    int filtered(const strcDBO_Qdb_Get& request, dboReadVal* cell) const;
};
