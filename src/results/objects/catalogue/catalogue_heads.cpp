// The classes of the catalogue's heads, by record key.

#include <algorithm>
#include <array>
#include <vector>

#include "catalogue/head_copies.h"
#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/item_head_special.h"
#include "qvx/dbo/item_keys.h"

namespace {

namespace keys = qvx::dbo::record_keys;

namespace ids = qvx::dbo::head_ids;
using qvx::dbo::catalogue::makeHead;
using qvx::dbo::catalogue::makePlainHead;

using HeadFactory = QVX_DBO_ItemHead* (*)(const QVX_DBO_HeadArgs&);

struct HeadClass {
    std::array<strcItemId, 8> records;  ///< zero ids fill a row
    HeadFactory make;
};

// The record keys whose heads have a class of their own. A record key missing here gets a plain head.
const std::vector<HeadClass> head_classes = {
    {{ids::quad_rei}, &makeHead<QVX_DBO_ItemHeadQUAD_REI>},
    {{ids::quad_nri}, &makeHead<QVX_DBO_ItemHeadQUAD_NRI>},
    {{ids::rset}, &makeHead<QVX_DBO_ItemHeadRSET>},
    {{ids::spri_res}, &makeHead<QVX_DBO_ItemHeadSPRI_RES>},
    {{ids::beam_des, ids::bsct_des, ids::trus_des, ids::beam_de0, ids::bsct_de0, ids::trus_de0},
     &makeHead<QVX_DBO_ItemHeadBEAM_DES>},
    {{ids::beam_rfc, ids::bsct_rfc, ids::trus_rfc, ids::cabl_rfc}, &makeHead<QVX_DBO_ItemHeadBEAM_RFC>},
    {{ids::beam_stc, ids::bsct_stc, ids::trus_stc, ids::cabl_stc, ids::beam_str, ids::bsct_str, ids::trus_str,
      ids::cabl_str},
     &makeHead<QVX_DBO_ItemHeadBEAM_STR>},
};

/// Stress heads of constructed records: every record is read, and a scan stops after the first ones.
constexpr std::array<strcItemId, 4> constructed_stress_heads = {keys::beam_stc, keys::bsct_stc, keys::trus_stc,
                                                                keys::cabl_stc};
constexpr std::array<strcItemId, 4> stress_heads = {keys::beam_str, keys::bsct_str, keys::trus_str, keys::cabl_str};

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
    return &makePlainHead;
}

}  // namespace

QVX_DBO_ItemHead* makeCatalogHead(const QVX_DBO_HeadArgs& definition) {
    const bool constructed = isOneOf(definition.id, constructed_stress_heads);
    QVX_DBO_HeadArgs adjusted = definition;
    if (constructed || isOneOf(definition.id, stress_heads)) {
        adjusted.maxRec = 0;
    }
    QVX_DBO_ItemHead* head = factoryOf(definition.id)(adjusted);
    if (constructed) {
        head->setMaxRecScan(true);
    }
    return head;
}
