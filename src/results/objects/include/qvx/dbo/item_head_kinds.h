#pragma once

// Record heads of the record families that need more than the selector test: heads that skip records by their
// leading words, heads that complete compact records before their items read them (see
// `qvx/dbo/record_completion.h`), and heads that keep state across the records of a key (group counts, the
// load factor of a load case, the layer pair around a fibre).
//
// A completing head completes a copy of its own of the fetched record and lets its items read that copy, so
// that other heads of the same key see the record as fetched. Every head answers as the plain head: 0 taken,
// -2 skipped, 4 no more records of the key.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "qvx/dbo/item_head.h"

class QVX_DBO_ElemLc;
class QVX_DBO_ElemQuad;
class QVX_DBO_ItemList;
class QVX_DBO_IterCros;

/// The arguments of a record head's full constructor, in its order.
struct QVX_DBO_HeadArgs {
    strcItemId id;
    QString refShortName, defaultShortName, refLongName, defaultLongName;
    int bitsDef = 0;
    int minChkLevel = 511;
    int etypId = 0;
    int kwLen = 0;
    int kwh = 0;
    int kwlId = qvx_dbo_no_kwl_id;
    const char* kwlStr = nullptr;
    int maxRec = 0;
    int nSel = 0;
    const int* selCodes = nullptr;
    const std::string* selNames = nullptr;
    const int* selExtras = nullptr;
    int version = 0;
};

/// The private data of a head that completes records: the copy its items read.
class QVX_DBO_ItemHeadCompletionData : public QVX_DBO_ItemHeadData {
  public:
    using QVX_DBO_ItemHeadData::QVX_DBO_ItemHeadData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    std::vector<std::int32_t> record;

  protected:
    QVX_DBO_ItemHeadCompletionData(const QVX_DBO_ItemHeadCompletionData&) = default;
};

/// A head that tests a record by its leading words and completes it before its items read it. A completion
/// works on a copy of the head's own.
class QVX_DBO_ItemHeadCompleting : public QVX_DBO_ItemHead {
  public:
    int scan(strcDBO_Qdb_Get& request) override;
    int read(strcDBO_Qdb_Get& request) override;

  protected:
    /// What the test and completion of a record made of it: read on as a record of `length` words, or (for a
    /// `length` of 0) answer `answer`.
    struct Completion {
        int answer = -2;
        int length = 0;
    };

    QVX_DBO_ItemHeadCompleting(const QVX_DBO_HeadArgs& args, std::unique_ptr<QVX_DBO_ItemHeadCompletionData> data,
                               int classId);
    QVX_DBO_ItemHeadCompleting(std::unique_ptr<QVX_DBO_ItemHeadCompletionData> data, int classId);

    /// The record's test and completion, for a read or (`forScan`) a scan.
    virtual Completion complete(strcDBO_Qdb_Get& request, bool forScan) = 0;
    /// Copies the request's record into the head's own buffer of at least `length` words, the rest 0, and points
    /// the request at it: the buffer to complete.
    std::int32_t* ownCopy(strcDBO_Qdb_Get& request, int length);
    /// Record word `at`; 0 beyond the record.
    static std::int32_t wordOf(const strcDBO_Qdb_Get& request, int at);
    /// 4 when the head ends a scan at a record whose word 0 is not 0 (`maxRecScan`).
    bool endsScan(const strcDBO_Qdb_Get& request, bool forScan) const;
    QVX_DBO_ItemHeadCompletionData& completionData() const {
        return static_cast<QVX_DBO_ItemHeadCompletionData&>(*getPtData());
    }
};

/// The heads of the record families that a test of their leading words and a completion describe; the class
/// id names the family.
template <int Family>
class QVX_DBO_ItemHeadFamily : public QVX_DBO_ItemHeadCompleting {
  public:
    explicit QVX_DBO_ItemHeadFamily(const QVX_DBO_HeadArgs& args = {});
    /// A reference of `origin`.
    explicit QVX_DBO_ItemHeadFamily(QVX_DBO_ItemHeadFamily* origin);
    QVX_DBO_Item* newRef() override { return new QVX_DBO_ItemHeadFamily(this); }

  protected:
    Completion complete(strcDBO_Qdb_Get& request, bool forScan) override;
};

/// Quad reinforcement at elements: records of quad 0 are skipped, the others completed to 87 words.
using QVX_DBO_ItemHeadQUAD_REI = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_quad_rei_class>;
/// Quad reinforcement at nodes: records of node 0 (word 1) are skipped, the others completed to 88 words.
using QVX_DBO_ItemHeadQUAD_NRI = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_quad_nri_class>;
/// Beam design records, completed to 50 words.
using QVX_DBO_ItemHeadBEAM_DES = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_des_class>;
/// Beam stress records: those of a beam (word 0 not 0) whose word 1 lies below 1024.
using QVX_DBO_ItemHeadBEAM_STR = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_str_class>;
/// Beam stress records whose word 1 lies in 1024 to 2047 (`BEAM__SM`), 2048 to 3071 (`BEAM__ST`) or 3072 to
/// 4095 (`BEAM__SR`), completed to 30 words.
using QVX_DBO_ItemHeadBEAM__SM = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sm_class>;
using QVX_DBO_ItemHeadBEAM__ST = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_st_class>;
using QVX_DBO_ItemHeadBEAM__SR = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sr_class>;
/// Beam section point records: word 1 four characters not beginning with "|"; completed to 31 words.
using QVX_DBO_ItemHeadBEAM__SP = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sp_class>;
/// Beam section stress records: word 1 four characters beginning with "|"; completed to 30 words.
using QVX_DBO_ItemHeadBEAM__SC = QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sc_class>;

extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_quad_rei_class>;
extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_quad_nri_class>;
extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_des_class>;
extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_str_class>;
extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sm_class>;
extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_st_class>;
extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sr_class>;
extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sp_class>;
extern template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sc_class>;

/// The cross-section binding of the reinforcement head: the section iterator bound at the key's last header
/// record, and that header's word 1.
struct QVX_DBO_SectionBinding {
    QVX_DBO_SectionBinding();
    ~QVX_DBO_SectionBinding();
    /// A copy starts unbound.
    QVX_DBO_SectionBinding(const QVX_DBO_SectionBinding&);
    QVX_DBO_SectionBinding& operator=(const QVX_DBO_SectionBinding&) = delete;
    void clear();

    std::unique_ptr<QVX_DBO_IterCros> iterator;
    int header = 0;
    QVX_DBO_IterCros* bound = nullptr;
};

class QVX_DBO_ItemHeadBEAM_RFCData : public QVX_DBO_ItemHeadCompletionData {
  public:
    using QVX_DBO_ItemHeadCompletionData::QVX_DBO_ItemHeadCompletionData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_SectionBinding reading;
    QVX_DBO_SectionBinding scanning;

  protected:
    QVX_DBO_ItemHeadBEAM_RFCData(const QVX_DBO_ItemHeadBEAM_RFCData&) = default;
};

/// Beam reinforcement records. A record whose word 0 is 0 is a section header: it is skipped, and its word 1
/// (the version) and the database's cross-sections serve the records after it, which are completed to 314
/// words. Every key starts unbound.
class QVX_DBO_ItemHeadBEAM_RFC : public QVX_DBO_ItemHeadCompleting {
  public:
    explicit QVX_DBO_ItemHeadBEAM_RFC(const QVX_DBO_HeadArgs& args);
    explicit QVX_DBO_ItemHeadBEAM_RFC(QVX_DBO_ItemHeadBEAM_RFC* origin);
    QVX_DBO_Item* newRef() override;
    void reinitNextKwl() override;

  protected:
    Completion complete(strcDBO_Qdb_Get& request, bool forScan) override;

  private:
    QVX_DBO_ItemHeadBEAM_RFCData& rfcData() const { return static_cast<QVX_DBO_ItemHeadBEAM_RFCData&>(*getPtData()); }
    /// Takes a header record's version and binds the iterator to the database's cross-sections.
    void bind(QVX_DBO_SectionBinding& binding, const strcDBO_Qdb_Get& request);
};

class QVX_DBO_ItemHeadGRP_LC_0Data : public QVX_DBO_ItemHeadCompletionData {
  public:
    using QVX_DBO_ItemHeadCompletionData::QVX_DBO_ItemHeadCompletionData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    bool reread = true;
    std::map<int, std::array<std::int32_t, 9>> counts;  ///< by group: the records of each record kind
    int kinds = 0;                                      ///< the element-kind bits of the database

  protected:
    QVX_DBO_ItemHeadGRP_LC_0Data(const QVX_DBO_ItemHeadGRP_LC_0Data&) = default;
};

/// Group summary records: completed to 53 words, with the number of records of each record kind in the
/// record's group (words 39 to 47), counted once a key over the key's records.
class QVX_DBO_ItemHeadGRP_LC_0 : public QVX_DBO_ItemHeadCompleting {
  public:
    explicit QVX_DBO_ItemHeadGRP_LC_0(const QVX_DBO_HeadArgs& args);
    explicit QVX_DBO_ItemHeadGRP_LC_0(QVX_DBO_ItemHeadGRP_LC_0* origin);
    QVX_DBO_Item* newRef() override;
    /// Finds the element kinds the database holds, then the plain head's check.
    bool generalScan(int mode) override;
    void reinitNextKwl() override;

  protected:
    Completion complete(strcDBO_Qdb_Get& request, bool forScan) override;

  private:
    QVX_DBO_ItemHeadGRP_LC_0Data& groupData() const { return static_cast<QVX_DBO_ItemHeadGRP_LC_0Data&>(*getPtData()); }
    void countRecords(const strcDBO_Qdb_Get& request);
};

class QVX_DBO_ItemHeadNODE_L_VData : public QVX_DBO_ItemHeadCompletionData {
  public:
    using QVX_DBO_ItemHeadCompletionData::QVX_DBO_ItemHeadCompletionData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_ElemLc* cases = nullptr;  ///< not owned
    int loadCase = -99999;
    float factor = -99999.0f;

  protected:
    QVX_DBO_ItemHeadNODE_L_VData(const QVX_DBO_ItemHeadNODE_L_VData&) = default;
};

/// Node load records: damaged records are skipped, the others scaled once by their load case's factor.
class QVX_DBO_ItemHeadNODE_L_V : public QVX_DBO_ItemHeadCompleting {
  public:
    explicit QVX_DBO_ItemHeadNODE_L_V(const QVX_DBO_HeadArgs& args);
    explicit QVX_DBO_ItemHeadNODE_L_V(QVX_DBO_ItemHeadNODE_L_V* origin);
    QVX_DBO_Item* newRef() override;
    /// Finds the load cases of the database, then the plain head's check.
    bool generalScan(int mode) override;
    void reinitNextKwl() override;
    /// Prepares the head for the database of `list`: whether its load cases can be read.
    bool define(QVX_DBO_ItemList* list);

  protected:
    Completion complete(strcDBO_Qdb_Get& request, bool forScan) override;

  private:
    QVX_DBO_ItemHeadNODE_L_VData& loadData() const { return static_cast<QVX_DBO_ItemHeadNODE_L_VData&>(*getPtData()); }
    bool findCases(QVX_DBO_ItemList* list);
    /// The factor of the request's load case.
    float factorOf(int kwl);
};

/// The layer heads of layered quad results: the two layer records around the head's fibre, for the items to
/// interpolate between. A layer record's word 0 is its quad and word 2 (float) its fibre position; the layers
/// of a quad come from the face at -1 towards the face at +1. The layer below the fibre is kept and skipped,
/// the first at or above it is read with the factor of its distance.
class QVX_DBO_ItemHeadQUAD__LAData : public QVX_DBO_ItemHeadData {
  public:
    static constexpr int kept_words = 103;

    using QVX_DBO_ItemHeadData::QVX_DBO_ItemHeadData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;
    /// No layer kept, no quad read yet.
    void reset();

    std::array<std::int32_t, kept_words> kept{};
    int element = -1;
    float thickness = 1.0f;
    float zeta = 0.0f;
    float xi = -1.0f;
    float factor = 0.0f;
    bool done = false;
    QVX_DBO_ElemQuad* quads = nullptr;  ///< not owned

  protected:
    QVX_DBO_ItemHeadQUAD__LAData(const QVX_DBO_ItemHeadQUAD__LAData&) = default;
};

class QVX_DBO_ItemHeadQUAD__LA : public QVX_DBO_ItemHead {
  public:
    explicit QVX_DBO_ItemHeadQUAD__LA(const QVX_DBO_HeadArgs& args = {});
    explicit QVX_DBO_ItemHeadQUAD__LA(QVX_DBO_ItemHeadQUAD__LA* origin);

    QVX_DBO_Item* newRef() override;
    /// Forgets the kept layer and the quad: each key starts afresh.
    void reinitNextKwl() override;
    /// The plain scan, then the layer step: -2 for a layer below the fibre (kept), for the further layers of a
    /// quad once it was read, and for a quad whose fibre lies outside it; else 0.
    int scan(strcDBO_Qdb_Get& request) override;
    int read(strcDBO_Qdb_Get& request) override;

    /// Prepares the head for the database of `list`: whether it has quads with thicknesses.
    bool define(QVX_DBO_ItemList* list);
    /// The weight of the record read in the interpolation (0 gives the kept layer's value, 1 the record's own)
    /// and, through `kept` (may be null), the kept layer.
    float getFak(const std::int32_t** kept) const;
    /// The thickness setting of the fibre, as `calculateQuadXi` takes it.
    float getXi() const { return layerData().xi; }
    void setXi(float xi) { layerData().xi = xi; }

  private:
    QVX_DBO_ItemHeadQUAD__LAData& layerData() const { return static_cast<QVX_DBO_ItemHeadQUAD__LAData&>(*getPtData()); }
    int layerStep(const strcDBO_Qdb_Get& request);
};
