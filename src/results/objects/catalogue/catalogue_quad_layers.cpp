// The layer items of the quad reinforcement heads and their direction codes.

#include <array>
#include <vector>

#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_keys.h"
#include "qvx/dbo/item_list.h"

namespace keys = qvx::dbo::record_keys;

namespace {

constexpr int layer_count = 6;
constexpr int design_error_level = 127;
constexpr int direction_kind = 7;

/// What a quad reinforcement head of design results gets: its completed length, where the design error
/// stands, the record its layer items refer to and the first word of the layer directions.
struct DesignRecord {
    strcItemId record;
    int kwLen;
    int errorWord;
    strcItemId reference;
    int directionBase;
};
constexpr std::array<DesignRecord, 2> design_records{{
    {keys::quad_rei, 87, 80, keys::quad_ric, 81},
    {keys::quad_nri, 88, 81, keys::quad_nrc, 82},
}};

const DesignRecord* designRecordOf(const strcItemId& head) {
    for (const DesignRecord& record : design_records) {
        if (record.record.recordWord == head.recordWord) {
            return &record;
        }
    }
    return nullptr;
}

/// The arrays of six layer values, with the text code their layer names begin with when they have none.
struct LayerArray {
    const char* key;
    const char* fallbackCode;
};
constexpr std::array<LayerArray, 4> layer_arrays{{
    {"asbend", "@320N"},
    {"asplus", "@3240"},
    {"asposs", "@324F"},
    {"bmom", "@324B"},
}};

/// The six layers: the ending of their short names and the text behind their long names.
struct Layer {
    const char* shortSuffix;
    const char* longText;
};
constexpr std::array<Layer, layer_count> layers{{
    {"_o", " @3203 @30XO"},
    {"_oq", " @3204 @30XO"},
    {"_u", " @3205 @30XO"},
    {"_uq", " @3203 @30XU"},
    {"_oi", " @3204 @30XU"},
    {"_ui", " @3205 @30XU"},
}};

/// The items of each direction group: the area item and the layer of each array.
constexpr std::array<const char*, layer_count> area_items{"aso", "asoq", "asoi", "asu", "asuq", "asui"};

const LayerArray* layerArrayOf(const QString& key) {
    for (const LayerArray& array : layer_arrays) {
        if (key == array.key) {
            return &array;
        }
    }
    return nullptr;
}

/// The direction group (0 to 5) of an item key; -1 for none.
int directionGroupOf(const QString& key) {
    for (int group = 0; group < layer_count; ++group) {
        if (key == area_items[static_cast<std::size_t>(group)]) {
            return group;
        }
        for (const LayerArray& array : layer_arrays) {
            if (key == QString("%1[%2]").arg(array.key).arg(group)) {
                return group;
            }
        }
    }
    return -1;
}

}  // namespace

void CatalogBuilder::addQuadReinforcementLayerItems() {
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    const std::vector<QVX_DBO_ItemBasic*> columns = items_;
    const DesignRecord* design = designRecordOf(headId_);
    if (design) {
        head_->setKwLen(design->kwLen);
        addColumn(headId_.withItemKey("__derr"), QString(), "err", "@3227", "Design error", 0, 0, 0, design_error_level,
                  defaultEtypId_, 1, strcItemId{}, design->errorWord);
    }
    for (QVX_DBO_ItemBasic* column : columns) {
        const QString key = column->getItemId().getItemName();
        const LayerArray* array = layerArrayOf(key);
        if (!array) {
            continue;
        }
        // Each array's layers are named after the array itself.
        const QString prefix = column->getRefLongName().isEmpty() ? QString(array->fallbackCode)
                                                                  : column->getRefLongName();
        const QString shortName = column->getDefaultShortName(false);
        for (int at = 0; at < layer_count; ++at) {
            const Layer& layer = layers[static_cast<std::size_t>(at)];
            const QString layerKey = QString("%1[%2]").arg(key).arg(at);
            addColumn(headId_.withItemKey(layerKey), column->getRefShortName(),
                      shortName.isEmpty() ? QString() : shortName + layer.shortSuffix, prefix + layer.longText,
                      column->getDefaultLongName(false), column->getDim(), column->getRich(), column->getBitsDef(),
                      column->getMinChkLevel(), column->getEtypId(), 1,
                      design ? design->reference.withItemKey(layerKey) : strcItemId{}, column->getPos() + at);
        }
    }
}

void CatalogBuilder::setQuadLayerDirections() {
    collectHeadItems();
    const DesignRecord* design = designRecordOf(headId_);
    if (items_.empty() || !design) {
        return;
    }
    for (QVX_DBO_ItemBasic* item : items_) {
        const int group = directionGroupOf(item->getItemId().getItemName());
        if (group >= 0) {
            item->setRich(100 * (design->directionBase + group) + direction_kind);
        }
    }
}
