// The classes of the catalogue's heads, by record key.

#include <algorithm>
#include <array>
#include <vector>

#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_keys.h"

namespace {

namespace keys = qvx::dbo::record_keys;

using HeadFactory = QVX_DBO_ItemHead* (*)(const CatalogHeadDefinition&);

/// A head of class `Head`, which takes the arguments of the plain head's constructor.
template <class Head>
QVX_DBO_ItemHead* makeHead(const CatalogHeadDefinition& d) {
    return new Head(d.id, d.refShortName, d.defaultShortName, d.refLongName, d.defaultLongName, d.bitsDef,
                    d.minChkLevel, d.etypId, d.kwLen, d.kwh, d.kwlId, d.kwlStr.c_str(), d.maxRec,
                    static_cast<int>(d.selCodes.size()), d.selCodes.data(), d.selNames.data(), d.selExtras.data(),
                    d.version);
}

struct HeadClass {
    std::array<strcItemId, 6> records;  ///< zero ids fill a row
    HeadFactory make;
};

// The record keys whose heads have a class of their own. A record key missing here gets a plain head.
const std::vector<HeadClass> head_classes = {
};

/// Stress heads of constructed records: every record is read, and a scan stops after the first ones.
constexpr std::array<strcItemId, 4> constructed_stress_heads = {keys::beam_stc, keys::bsct_stc, keys::trus_stc,
                                                                keys::cabl_stc};
constexpr std::array<strcItemId, 4> stress_heads = {keys::beam_str, keys::bsct_str, keys::trus_str,
                                                    keys::cabl_str};

template <std::size_t N>
bool isOneOf(const strcItemId& id, const std::array<strcItemId, N>& ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

HeadFactory factoryOf(const strcItemId& id) {
    for (const HeadClass& row : head_classes) {
        if (isOneOf(id, row.records)) {
            return row.make;
        }
    }
    return &makeHead<QVX_DBO_ItemHead>;
}

}  // namespace

QVX_DBO_ItemHead* makeCatalogHead(const CatalogHeadDefinition& definition) {
    const bool constructed = isOneOf(definition.id, constructed_stress_heads);
    CatalogHeadDefinition adjusted = definition;
    if (constructed || isOneOf(definition.id, stress_heads)) {
        adjusted.maxRec = 0;
    }
    QVX_DBO_ItemHead* head = factoryOf(definition.id)(adjusted);
    if (constructed) {
        head->setMaxRecScan(true);
    }
    return head;
}
