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

/// A head whose records its items read completed, from a copy of their own.
class QVX_DBO_ItemHeadCompleting : public QVX_DBO_ItemHead {
  protected:
    QVX_DBO_ItemHeadCompleting(const QVX_DBO_HeadArgs& args, std::unique_ptr<QVX_DBO_ItemHeadCompletionData> data,
                               int classId);
    QVX_DBO_ItemHeadCompleting(QVX_DBO_ItemHead* origin, std::unique_ptr<QVX_DBO_ItemHeadCompletionData> data,
                               int classId);

    /// Copies the request's record into the head's own buffer of at least `length` words and points the request
    /// at it: the buffer to complete.
    std::int32_t* ownCopy(strcDBO_Qdb_Get& request, int length);
    /// The request read as a record of `length` words, then the plain head's test (`forScan`: its scan).
    int completed(strcDBO_Qdb_Get& request, int length, bool forScan);
    QVX_DBO_ItemHeadCompletionData& completionData() const {
        return static_cast<QVX_DBO_ItemHeadCompletionData&>(*getPtData());
    }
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
    explicit QVX_DBO_ItemHeadQUAD__LA(const QVX_DBO_HeadArgs& args);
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
    /// The factor of the record read (1 at the kept layer's side is 0) and (`kept`, may be null) the kept layer.
    float getFak(const std::int32_t** kept) const;
    /// The thickness setting of the fibre, as `calculateQuadXi` takes it.
    float getXi() const { return layerData().xi; }
    void setXi(float xi) { layerData().xi = xi; }

  private:
    QVX_DBO_ItemHeadQUAD__LAData& layerData() const {
        return static_cast<QVX_DBO_ItemHeadQUAD__LAData&>(*getPtData());
    }
    int layerStep(const strcDBO_Qdb_Get& request);
};
