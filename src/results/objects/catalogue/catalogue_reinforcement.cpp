// The layer columns of the beam reinforcement heads: longitudinal layers, shift rule and shear layers.

#include <algorithm>
#include <vector>

#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_list.h"

namespace {

constexpr int version_word = 79;
constexpr int reinforcement_record_words = 314;
constexpr int text_dim = -22;

/// One family of layer columns derived from a column of the reinforcement record. A column's word position
/// is `base` (or the source column's position when `fromSource`) plus `step` times the layer; texts with
/// "%1" take the layer number.
struct LayerFamily {
    const char* suffix;
    int layers;  ///< 0 for a single column
    bool fromSource;
    int base;
    int step;
    int lenVal;  ///< 0: the source column's
    const char* shortPrefix;
    bool withSourceShort;  ///< the source's default short name, and nothing when that is empty
    const char* shortInfix;
    const char* refLongName;
    const char* defaultLongName;
    bool asText;  ///< a text column (-22, no direction, no bits) rather than the source's kind
    int minChkLevel;
};

/// The families of one source column; `interleaved` builds them layer by layer rather than one after another.
struct SourceFamilies {
    const char* source;
    bool interleaved;
    std::vector<LayerFamily> families;
};

const std::vector<SourceFamilies>& reinforcementFamilies() {
    static const std::vector<SourceFamilies> table = {
        {"asl",
         false,
         {
             {"__a[%1]", 10, false, 82, 1, 1, "", true, "", "@3D33 %1", "Longitudinal reinforcement layer %1", false,
              127},
             {"__typ[%1]", 10, false, 92, 3, 3, "typ", false, "", "@3D34 %1",
              "Type of longitudinal reinforcement layer %1", true, 127},
             {"[%1]", 10, true, 0, 1, 0, "", true, "", "@3D35 %1", "Area of layer %1", false, 127},
         }},
        {"vm",
         false,
         {
             {"__pos", 0, false, 80, 0, 1, "+", true, "", "@3D36", "Shift rule (considered in reinforcement)", false,
              95},
             // The default text lacks its closing parenthesis; stored files and their readers have it so.
             {"__neg", 0, false, 81, 0, 1, "-", true, "", "@3D37", "Shift rule (not considered in reinforcement", false,
              95},
         }},
        {"asb",
         false,
         {
             {"__derr", 0, false, 122, 0, 12, "derr", false, "", "@3D38", "Errors in the shear design of all layer",
              true, 95},
         }},
        {"asb",
         true,
         {
             {"__err[%1]", 15, false, 134, 12, 12, "err", false, "", "@3D39 %1",
              "Errors in the shear design of layer %1", true, 95},
             {"__tor[%1]", 15, true, 0, 2, 1, "", true, "_t", "@3D3A %1",
              "Transverse reinforcements, torsional contribution of layer %1", false, 95},
             {"__max[%1]", 15, true, 1, 2, 1, "", true, "_m", "@3D3B %1", "Transverse reinforcements of layer %1",
              false, 95},
         }},
    };
    return table;
}

QString layered(const char* text, int layer, bool withLayer) {
    const QString pattern = QString::fromLatin1(text);
    return withLayer ? pattern.arg(layer) : pattern;
}

QString shortNameOf(const LayerFamily& family, const QString& sourceShort, int layer) {
    if (family.withSourceShort && sourceShort.isEmpty()) {
        return {};
    }
    QString name = QString::fromLatin1(family.shortPrefix);
    if (family.withSourceShort) {
        name += sourceShort;
    }
    name += QString::fromLatin1(family.shortInfix);
    if (family.layers > 0) {
        name += QString::number(layer);
    }
    return name;
}

}  // namespace

void CatalogBuilder::addReinforcementLayers(QVX_DBO_ItemHead* head) {
    const strcItemId record = head->getItemId();
    const auto idOf = [&record](const QString& key) { return record.withItemKey(key); };
    addColumn(idOf("__vers"), QString(), "Vers", "@D3D32", "Version", 0, 0, 0, 127,
              kwlIdOfKwh(head->getKwh(), head->getKwlId()), 1, strcItemId{}, version_word);
    for (QVX_DBO_ItemBasic* source : items_) {
        const QString key = source->getItemId().getItemName();
        if (key == "asbmax") {
            source->setMinChkLevel(95);
        }
        const QString sourceShort = source->getDefaultShortName(false);
        for (const SourceFamilies& group : reinforcementFamilies()) {
            if (key != group.source) {
                continue;
            }
            const auto addLayer = [&](const LayerFamily& family, int layer) {
                const bool withLayer = family.layers > 0;
                const int pos = (family.fromSource ? source->getPos() : 0) + family.base + family.step * layer;
                addColumn(idOf(key + layered(family.suffix, layer, withLayer)), source->getRefShortName(),
                          shortNameOf(family, sourceShort, layer), layered(family.refLongName, layer, withLayer),
                          layered(family.defaultLongName, layer, withLayer),
                          family.asText ? text_dim : source->getDim(), family.asText ? 0 : source->getRich(),
                          family.asText ? 0 : source->getBitsDef(), family.minChkLevel, source->getEtypId(),
                          family.lenVal > 0 ? family.lenVal : source->getLenVal(), strcItemId{}, pos);
            };
            const int layers = group.families.front().layers;
            if (group.interleaved) {
                for (int layer = 0; layer < layers; ++layer) {
                    for (const LayerFamily& family : group.families) {
                        addLayer(family, layer);
                    }
                }
                continue;
            }
            for (const LayerFamily& family : group.families) {
                for (int layer = 0; layer < std::max(family.layers, 1); ++layer) {
                    addLayer(family, layer);
                }
            }
        }
    }
    head->setKwLen(reinforcement_record_words);
}
