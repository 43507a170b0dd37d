// The heads that prepare themselves for the database of their list: the result sets, whose heads and columns
// come from the database, the springs, the load factors of node loads and the layers of quad results. A head
// whose database lacks what it needs answers false and reads nothing; the list stays usable.

#include <qvx/dbo/item_head_kinds.h>
#include <qvx/dbo/item_head_special.h>
#include <qvx/dbo/item_keys.h>

#include <memory>
#include <vector>

#include "list/item_list_data.h"

void QVX_DBO_ItemList::defineHeadsForDatabase() {
    if (isStatic() || !database_) {
        return;
    }
    Data& own = data();
    if (own.headsDefinedAt == own.updateNo) {
        return;
    }
    own.headsDefinedAt = own.updateNo;
    // The heads as they stand: defining the result sets adds heads to the map.
    std::vector<QVX_DBO_ItemHead*> present;
    present.reserve(own.heads.size());
    for (const auto& [id, head] : own.heads) {
        present.push_back(head);
    }
    for (QVX_DBO_ItemHead* head : present) {
        defineHead(*head);
    }
    // The result sets' heads and columns join the list through a reference of the catalogue's head that
    // the list does not keep: the heads it makes belong to the list, the reference itself reads nothing.
    QVX_DBO_ItemHead* sets = getStaticPtList()->findHead(qvx::dbo::head_ids::rset);
    if (sets && sets->getClassId() == QVX_DBO_Item::head_rset_class) {
        const std::unique_ptr<QVX_DBO_Item> reference(sets->newRef());
        defineHead(static_cast<QVX_DBO_ItemHead&>(*reference));
    }
}

bool QVX_DBO_ItemList::defineHead(QVX_DBO_ItemHead& head) {
    switch (head.getClassId()) {
        case QVX_DBO_Item::head_rset_class:
            return static_cast<QVX_DBO_ItemHeadRSET&>(head).define(this);
        case QVX_DBO_Item::head_spri_res_class:
            return static_cast<QVX_DBO_ItemHeadSPRI_RES&>(head).define(this);
        case QVX_DBO_Item::head_node_l_v_class:
            return static_cast<QVX_DBO_ItemHeadNODE_L_V&>(head).define(this);
        case QVX_DBO_Item::head_quad_la_class:
            return static_cast<QVX_DBO_ItemHeadQUAD__LA&>(head).define(this);
        default:
            return true;
    }
}
