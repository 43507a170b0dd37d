#pragma once

// A small catalogue in the static item list: node, beam and quad heads with a few columns, a node head
// whose key the test files leave empty, and a column without a record name.

#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>

namespace qvx::dbo::test {

namespace catalogue_ids {
inline constexpr strcItemId node_head = strcItemId::of("tnode");
inline constexpr strcItemId node_ux = strcItemId::of("tnode", "ux");
inline constexpr strcItemId node_uy = strcItemId::of("tnode", "uy");
inline constexpr strcItemId beam_head = strcItemId::of("tbeam");
inline constexpr strcItemId beam_n = strcItemId::of("tbeam", "n");
inline constexpr strcItemId quad_head = strcItemId::of("tquad");
inline constexpr strcItemId quad_sx = strcItemId::of("tquad", "sx");
inline constexpr strcItemId node_kwl = strcItemId::of("tnode", "__kwl");
inline constexpr strcItemId empty_head = strcItemId::of("tnodx");
inline constexpr strcItemId empty_v = strcItemId::of("tnodx", "v");
inline constexpr strcItemId orphan = strcItemId::of("", "orphan");
}  // namespace catalogue_ids

/// A catalogue head: records of `words` words under key high `kwh`, one per element `etypId`, in every
/// load case.
inline QVX_DBO_ItemHead* catalogue_head(const strcItemId& id, int kwh, int words, int etypId) {
    return new QVX_DBO_ItemHead(id, QString(), id.getFullName(), QString(), id.getFullName(), 0, 511, etypId, words,
                                kwh, -10000072, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
}

/// A catalogue column of one float word at `pos`.
inline QVX_DBO_ItemBasic* catalogue_column(const strcItemId& id, QVX_DBO_ItemHead* head, int pos) {
    return new QVX_DBO_ItemBasic(id, QString(), id.getFullName(), QString(), id.getFullName(), 1, 0, 0, 511,
                                 -10000000, 1, head, strcItemId{}, pos);
}

/// The static list, holding the test catalogue.
inline QVX_DBO_ItemList& test_catalogue() {
    static QVX_DBO_ItemList* list = [] {
        QVX_DBO_ItemList* statics = QVX_DBO_ItemList::getStaticPtList();
        QVX_DBO_ItemHead* node = catalogue_head(catalogue_ids::node_head, 100, 20, -10000013);
        QVX_DBO_ItemHead* beam = catalogue_head(catalogue_ids::beam_head, 102, 16, -10000015);
        QVX_DBO_ItemHead* quad = catalogue_head(catalogue_ids::quad_head, 210, 24, -10000023);
        QVX_DBO_ItemHead* empty = catalogue_head(catalogue_ids::empty_head, 101, 4, -10000013);
        for (QVX_DBO_ItemHead* head : {node, beam, quad, empty}) {
            statics->addItem(head);
        }
        statics->addItem(catalogue_column(catalogue_ids::node_ux, node, 1));
        statics->addItem(catalogue_column(catalogue_ids::node_uy, node, 2));
        statics->addItem(catalogue_column(catalogue_ids::beam_n, beam, 3));
        statics->addItem(catalogue_column(catalogue_ids::quad_sx, quad, 4));
        statics->addItem(catalogue_column(catalogue_ids::node_kwl, node, 0));
        statics->addItem(catalogue_column(catalogue_ids::empty_v, empty, 1));
        statics->addItem(catalogue_column(catalogue_ids::orphan, nullptr, 1));
        return statics;
    }();
    return *list;
}

}  // namespace qvx::dbo::test
