// The layer head of layered quad results: the two layers around a fibre, for the items to interpolate.

#include <algorithm>
#include <bit>

#include "qvx/dbo/elem_quad.h"
#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/qdb.h"
#include "qvx/dbo/quad_stress_formulas.h"

namespace {

constexpr int record_skipped = -2;
constexpr int code_defined = 2;
constexpr int position_word = 2;
/// The fibre position of the empty kept layer, below every layer.
constexpr float nothing_kept = -2.0f;

float position_of(const std::int32_t* record) {
    return std::bit_cast<float>(record[position_word]);
}

}  // namespace

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadQUAD__LAData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadQUAD__LAData(*this));
}

void QVX_DBO_ItemHeadQUAD__LAData::reset() {
    thickness = 1.0f;
    zeta = 0.0f;
    element = 0;
    factor = 0.0f;
    done = false;
    kept.fill(0);
    kept[0] = -1;
    kept[1] = -1;
    kept[position_word] = std::bit_cast<std::int32_t>(nothing_kept);
}

QVX_DBO_ItemHeadQUAD__LA::QVX_DBO_ItemHeadQUAD__LA(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHead(
          makeDefinition(args.id, args.refShortName, args.defaultShortName, args.refLongName, args.defaultLongName,
                         args.bitsDef, args.minChkLevel, args.etypId, args.kwLen, args.kwh, args.kwlId, args.kwlStr,
                         args.maxRec, args.nSel, args.selCodes, args.selNames, args.selExtras, args.version),
          std::make_unique<QVX_DBO_ItemHeadQUAD__LAData>(), head_quad_la_class) {
    layerData().reset();
}

QVX_DBO_ItemHeadQUAD__LA::QVX_DBO_ItemHeadQUAD__LA(QVX_DBO_ItemHeadQUAD__LA* origin)
    : QVX_DBO_ItemHead(nullptr, std::make_unique<QVX_DBO_ItemHeadQUAD__LAData>(origin), head_quad_la_class) {
    layerData().reset();
    if (origin) {
        setXi(origin->getXi());
    }
}

QVX_DBO_Item* QVX_DBO_ItemHeadQUAD__LA::newRef() {
    return new QVX_DBO_ItemHeadQUAD__LA(this);
}

void QVX_DBO_ItemHeadQUAD__LA::reinitNextKwl() {
    layerData().reset();
}

bool QVX_DBO_ItemHeadQUAD__LA::define(QVX_DBO_ItemList* list) {
    QVX_DBO_ItemHeadQUAD__LAData& data = layerData();
    data.reset();
    QVX_DBO_Qdb* database = list ? list->getDatabase() : nullptr;
    data.quads = database ? database->getElemQuad() : nullptr;
    return data.quads && data.quads->initThickness();
}

float QVX_DBO_ItemHeadQUAD__LA::getFak(const std::int32_t** kept) const {
    if (kept) {
        *kept = layerData().kept.data();
    }
    return layerData().factor;
}

int QVX_DBO_ItemHeadQUAD__LA::scan(strcDBO_Qdb_Get& request) {
    if (const int answer = QVX_DBO_ItemHead::scan(request); answer != 0) {
        return answer;
    }
    return layerStep(request);
}

int QVX_DBO_ItemHeadQUAD__LA::read(strcDBO_Qdb_Get& request) {
    return scan(request);
}

int QVX_DBO_ItemHeadQUAD__LA::layerStep(const strcDBO_Qdb_Get& request) {
    if (!request.buffer || request.recordWords <= position_word) {
        return record_skipped;
    }
    QVX_DBO_ItemHeadQUAD__LAData& data = layerData();
    const auto* record = static_cast<const std::int32_t*>(request.buffer);
    if (record[0] != data.element) {
        // A new quad interpolates between its own layers only.
        data.reset();
        data.element = record[0];
        data.thickness = data.quads ? data.quads->getThickness(record[0]) : 0.0f;
        if (calculateQuadXi(data.xi, data.thickness, data.zeta) != code_defined) {
            // A fibre outside this quad: none of its layers is read.
            data.done = true;
            return record_skipped;
        }
    } else if (data.done) {
        return record_skipped;
    }
    const float position = position_of(record);
    if (data.kept[0] < 0 || position <= data.zeta) {
        const int words = std::min(request.recordWords, QVX_DBO_ItemHeadQUAD__LAData::kept_words);
        std::fill(std::copy(record, record + words, data.kept.begin()), data.kept.end(), 0);
        if (position < data.zeta) {
            return record_skipped;
        }
    }
    data.done = true;
    const float distance = position - position_of(data.kept.data());
    data.factor = position > data.zeta && distance > 0.0f ? 1.0f - (position - data.zeta) / distance : 1.0f;
    return 0;
}
