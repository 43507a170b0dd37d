// The dispatcher of the catalogue builders, and the builders of the axis, design and reinforcement heads.

#include <algorithm>
#include <functional>

#include "catalogue/head_copies.h"
#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_keys.h"
#include "qvx/dbo/item_list.h"

namespace keys = qvx::dbo::record_keys;

namespace {

// Marks the heads and columns that the builders add; addHead() and addColumnTo() set it.
constexpr int catalogue_bit = 0x10000;
// Belongs to the definition bits (bitsDef) handed over when a head is made, whereas catalogue_bit
// goes through setBits().
constexpr int not_completed_bit = 0x20000;
// The columns that addDesignItems() adds take positions 40 to 49, so the record has to be 50 long.
// A further column at position 50 would need a larger value.
constexpr int design_record_words = 50;

/// A row of the dispatcher: the builder runs for a head whose record key is one of `records` or whose name
/// begins with one of `prefixes`.
struct DispatchRow {
    // Compared by record word alone. A row may leave this list or the prefixes empty, and the
    // empty one then matches nothing.
    std::vector<strcItemId> records;
    std::vector<QString> prefixes;
    std::function<void(CatalogBuilder&, QVX_DBO_ItemHead&)> build;
};

/// A row that runs the builder `member` on the current head.
DispatchRow run(std::vector<strcItemId> records, std::vector<QString> prefixes, void (CatalogBuilder::*member)()) {
    // The head argument is ignored here because dispatch() has already made that head current, and
    // the member function works on head_.
    return {std::move(records), std::move(prefixes),
            [member](CatalogBuilder& catalog, QVX_DBO_ItemHead&) { (catalog.*member)(); }};
}

// The order of the rows matters, since a head runs through every row that applies and a later
// builder works on what an earlier one left. The records quad_rei and quad_nri, for instance, pass
// addQuadReinforcementLayerItems() before setQuadLayerDirections(). The table is built once, on
// the first call.
const std::vector<DispatchRow>& dispatchRows() {
    static const std::vector<DispatchRow> rows = {
        {{keys::lc_ctrl}, {}, [](CatalogBuilder&, QVX_DBO_ItemHead& head) { head.setMaxRec(1); }},
        {{keys::slvl_dat}, {}, [](CatalogBuilder&, QVX_DBO_ItemHead& head) { head.setEtypId(-10000078); }},
        run({keys::slvl_res}, {}, &CatalogBuilder::addStoreyLevelHead),
        {{keys::beam}, {}, [](CatalogBuilder&, QVX_DBO_ItemHead& head) { head.setEtypId(-10000015); }},
        run({}, {"beam"}, &CatalogBuilder::markBeamNumberItem),
        run({keys::beam_str, keys::bsct_str, keys::trus_str, keys::cabl_str, keys::beam_stc, keys::bsct_stc,
             keys::trus_stc, keys::cabl_stc},
            {}, &CatalogBuilder::addBeamStressHeads),
        run({keys::beam_rfc, keys::bsct_rfc, keys::trus_rfc, keys::cabl_rfc}, {},
            &CatalogBuilder::addReinforcementItems),
        run({keys::beam_des, keys::bsct_des, keys::trus_des, keys::beam_de0, keys::bsct_de0, keys::trus_de0}, {},
            &CatalogBuilder::addDesignItems),
        run({keys::node_kih, keys::gpt_spr}, {"quad", "bric"}, &CatalogBuilder::markElementNumberItems),
        run({keys::quad_rei, keys::quad_nri, keys::quad_ric, keys::quad_nrc}, {},
            &CatalogBuilder::addQuadReinforcementLayerItems),
        run({keys::quad_rei, keys::quad_nri}, {}, &CatalogBuilder::setQuadLayerDirections),
        run({keys::quad_for, keys::quad_nfo}, {}, &CatalogBuilder::addQuadForceStressItems),
        run({keys::quad_rla}, {}, &CatalogBuilder::addQuadLayerStressHead),
        run({keys::spri_res}, {}, &CatalogBuilder::addSpringComponentItems),
        run({keys::node_l}, {}, &CatalogBuilder::addNodeLvHead),
        run({keys::sect}, {}, &CatalogBuilder::fixSectSelection),
        run({keys::grp_lc}, {}, &CatalogBuilder::addGroupLoadCaseHead),
        run({keys::node, keys::gpt}, {}, &CatalogBuilder::addCoordinateItems),
        run({keys::gln}, {}, &CatalogBuilder::addGlnBoxHead),
        run({keys::axis}, {}, &CatalogBuilder::addAxisHeads),
        run({keys::sect_spt}, {}, &CatalogBuilder::addSectSptHeads),
        run({keys::sect_ppt}, {}, &CatalogBuilder::addSectPptHeads),
        run({keys::sect_cpl}, {}, &CatalogBuilder::addSectCplHeads),
        run({}, {""}, &CatalogBuilder::addNodeIndexItems),
    };
    return rows;
}

// One match by record or by prefix is enough, and a head that matches both ways still runs the row
// once.
bool applies(const DispatchRow& row, const QVX_DBO_ItemHead& head, const QString& name) {
    const qint64 record = head.getItemId().recordWord;
    const bool byRecord = std::any_of(row.records.begin(), row.records.end(),
                                      [record](const strcItemId& id) { return id.recordWord == record; });
    return byRecord || std::any_of(row.prefixes.begin(), row.prefixes.end(),
                                   [&name](const QString& prefix) { return name.startsWith(prefix); });
}

/// Each reinforcement head and its second head, which is not completed from the static list.
const std::pair<strcItemId, strcItemId> second_reinforcement_heads[] = {
    {keys::beam_rfc, keys::beam_r_0},
    {keys::bsct_rfc, keys::bsct_r_0},
    {keys::trus_rfc, keys::trus_r_0},
    {keys::cabl_rfc, keys::cabl_r_0},
};

}  // namespace

CatalogBuilder::CatalogBuilder(QVX_DBO_ItemList* list) : list_(list) {}

// Keeps head_ and the three values derived from it in step, so a builder that changes heads must
// go through here rather than assign head_. A null head is allowed and gives an empty id and the
// type -10000000. The list items_ is left alone and still holds the columns collected earlier.
void CatalogBuilder::setCurrentHead(QVX_DBO_ItemHead* head) {
    head_ = head;
    headId_ = head ? head->getItemId() : strcItemId{};
    headName_ = headId_.getFullName();
    defaultEtypId_ = head ? kwlIdOfKwh(head->getKwh(), head->getKwlId()) : -10000000;
}

// Takes a snapshot of the current head's columns. Builders loop over items_ while adding columns
// to the same head, so the new ones are not visited in that loop. Without a head or without
// columns the list stays empty, which the builders take as the sign to stop.
void CatalogBuilder::collectHeadItems() {
    items_.clear();
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator column;
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator end;
    if (!head_ || !head_->getMapBasicItemIterators(&column, &end)) {
        return;
    }
    for (; column != end; ++column) {
        if (column->first) {
            items_.push_back(column->first);
        }
    }
}

// Offers each head of the list to all rows of the table. A head that a builder inserts before the
// current position is not reached in this run, so its builder has to finish it.
void CatalogBuilder::dispatch() {
    QVX_DBO_ItemList::HeadMap::iterator position;
    QVX_DBO_ItemList::HeadMap::iterator end;
    if (!list_->getMapHeadIterators(&position, &end)) {
        return;
    }
    // Heads added behind the current one are visited too: a map's iterators survive insertion.
    for (; position != end; ++position) {
        QVX_DBO_ItemHead* head = position->second;
        setCurrentHead(head);
        // A builder may switch the current head while it works but must switch back before it
        // returns: the next rows are matched against headName_, which belongs to the current head.
        for (const DispatchRow& row : dispatchRows()) {
            if (head && applies(row, *head, headName_)) {
                row.build(*this, *head);
            }
        }
    }
}

// The column goes to the current head, so the id passed should carry that head's record; after a
// change of record, call setCurrentHead() first.
QVX_DBO_ItemBasic* CatalogBuilder::addColumn(const strcItemId& id, const QString& refShortName,
                                             const QString& defaultShortName, const QString& refLongName,
                                             const QString& defaultLongName, int dim, int rich, int bitsDef,
                                             int minChkLevel, int etypId, int lenVal, const strcItemId& referenceId,
                                             int pos) {
    return addColumnTo(head_, id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich, bitsDef,
                       minChkLevel, etypId, lenVal, referenceId, pos);
}

// The common path of added columns: addColumn() and addCopy() both end here, so the mark and the
// entry in the list cannot be forgotten. The returned pointer lets the caller adjust the column
// afterwards, as addBeamStressHeads() does with setPos() and setDim().
QVX_DBO_ItemBasic* CatalogBuilder::addColumnTo(QVX_DBO_ItemHead* head, const strcItemId& id,
                                               const QString& refShortName, const QString& defaultShortName,
                                               const QString& refLongName, const QString& defaultLongName, int dim,
                                               int rich, int bitsDef, int minChkLevel, int etypId, int lenVal,
                                               const strcItemId& referenceId, int pos) {
    auto* item = new QVX_DBO_ItemBasic(id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich,
                                       bitsDef, minChkLevel, etypId, lenVal, head, referenceId, pos);
    item->setBits(catalogue_bit);
    list_->addItem(item);
    return item;
}

// Takes over the texts, dimension, levels and position of the source, but not its reference, which
// the caller has to pass if the copy is to have one. Since the position is kept, the copy lies at
// the same word as its source until setPos() moves it.
QVX_DBO_ItemBasic* CatalogBuilder::addCopy(QVX_DBO_ItemHead* head, const QVX_DBO_ItemBasic& source,
                                           const strcItemId& id, const strcItemId& referenceId) {
    return addColumnTo(head, id, source.getRefShortName(), source.getDefaultShortName(false),
                       source.getRefLongName(), source.getDefaultLongName(false), source.getDim(), source.getRich(),
                       source.getBitsDef(), source.getMinChkLevel(), source.getEtypId(), source.getLenVal(),
                       referenceId, source.getPos());
}

// Copies the columns last collected in items_, so collectHeadItems() must have run on the model
// head before. The item keys stay the same and the record is replaced by that of the new head.
void CatalogBuilder::addCopies(QVX_DBO_ItemHead* head) {
    const strcItemId record = head->getItemId().head();
    for (const QVX_DBO_ItemBasic* item : items_) {
        addCopy(head, *item, record.withItemKey(item->getItemId().getItemName()));
    }
}

// Returns its argument so that a head can be made, added and kept in one expression.
QVX_DBO_ItemHead* CatalogBuilder::addHead(QVX_DBO_ItemHead* head) {
    head->setBits(catalogue_bit);
    list_->addItem(head);
    return head;
}

// Takes its layout from the model except for the record, the definition bits and the two type ids
// given here. The new head has no columns yet and does not become the current one; both are up to
// the caller.
QVX_DBO_ItemHead* CatalogBuilder::addHeadLike(const QVX_DBO_ItemHead& model, const strcItemId& record, int bitsDef,
                                              int etypId, int kwlId) {
    QVX_DBO_HeadArgs args = qvx::dbo::catalogue::headArgsLike(model, record);
    args.bitsDef = bitsDef;
    args.etypId = etypId;
    args.kwlId = kwlId;
    return addHead(qvx::dbo::catalogue::makePlainHead(args));
}

// Adds three heads modelled on the axis head, differing in record and element type. The collected
// columns serve just to skip an axis head that has none; they are not copied.
void CatalogBuilder::addAxisHeads() {
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    const QVX_DBO_ItemHead& axis = *head_;
    for (const auto& [record, etypId] : {std::pair{keys::axis_s, -10000027}, std::pair{keys::axis_bx, -10000028},
                                         std::pair{keys::axis_p, -10000029}}) {
        addHeadLike(axis, record, axis.getBitsDef(), etypId, axis.getKwlId());
    }
}

// Sorts the columns of a design record into four cases: those that just get a new check level,
// those that get a twin under the key with "__pl" added, and the two special columns "c2t" and
// "class", each with a companion of its own. The column "scn", for instance, gets the twin
// "scn__pl" at position 40.
void CatalogBuilder::addDesignItems() {
    struct SplitItem {
        const char* key;
        int pos;
        const char* newRefLongName;
        const char* refLongName;
    };
    static constexpr SplitItem split_items[] = {
        {"scn", 40, "@343B", "@342B"},  {"scvy", 41, "@343C", "@342C"}, {"scvz", 42, "@343D", "@342D"},
        {"scmt", 43, "@343E", "@342E"}, {"scmy", 44, "@343F", "@342F"}, {"scmz", 45, "@343G", "@342G"},
        {"scmb", 46, "@343H", "@342H"}, {"sct2", 47, "@343I", "@342I"},
    };
    static const QStringList level_only = {"tcf",  "sccomb", "scbn", "csigc", "csigt", "ctau",
                                           "csgv", "csgr",   "cas",  "casl",  "ccw",   "csgd"};
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    for (QVX_DBO_ItemBasic* item : items_) {
        const QString key = item->getItemId().getItemName();
        const bool referenced = item->getReferenceItemId().recordWord != 0;
        // 111 is 95 + 16, the same raise by 16 that the beam stress heads give a copy that refers
        // to another record.
        const int level = referenced ? 111 : 95;
        // The new column refers to its counterpart in the record that the original refers to: the
        // same record, but the new key. If the original refers to nothing, neither does the new
        // column.
        const auto referenceTo = [&](const QString& newKey) {
            return referenced ? item->getReferenceItemId().withItemKey(newKey) : strcItemId{};
        };
        if (level_only.contains(key)) {
            item->setMinChkLevel(level);
        } else if (const auto* split = std::find_if(std::begin(split_items), std::end(split_items),
                                                    [&key](const SplitItem& s) { return key == s.key; });
                   split != std::end(split_items)) {
            const QString newKey = key + "__pl";
            addColumn(headId_.withItemKey(newKey), item->getRefShortName(), item->getDefaultShortName(false),
                      split->newRefLongName, item->getDefaultLongName(false), item->getDim(), item->getRich(),
                      item->getBitsDef(), level, item->getEtypId(), item->getLenVal(), referenceTo(newKey), split->pos);
            item->setMinChkLevel(level);
            // The original is renamed as well, so that it and its twin carry different long names:
            // "@342B" and "@343B" for "scn".
            item->setRefLongName(split->refLongName);
        } else if (key == "c2t") {
            addColumn(headId_.withItemKey("__c2t"), item->getRefShortName(), "c/t", "@342K",
                      "c/t Stress dependant utilisation level", item->getDim(), item->getRich(), item->getBitsDef(),
                      level, item->getEtypId(), 1, referenceTo("__c2t"), 48);
            item->setMinChkLevel(level);
        } else if (key == "class") {
            // Unlike the twins above, this column has dimension 0 and value length 1 whatever the
            // original has, and its texts are its own.
            addColumn(headId_.withItemKey("__scl"), QString(), "|0:QKL|1:SCL", "@342N", "Cross section class", 0,
                      item->getRich(), item->getBitsDef(), level, item->getEtypId(), 1, referenceTo("__scl"), 49);
            item->setMinChkLevel(level);
            item->setRefLongName("@342M");
            item->setDefaultShortName("IND");
        }
    }
    head_->setKwLen(design_record_words);
}

// Adds the layers to the current head, then makes its second head with the seven columns listed
// here, where present, and the layers again.
void CatalogBuilder::addReinforcementItems() {
    static const QStringList copied = {"nr", "nq", "x", "vm", "asum", "ator", "asbmax"};
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    QVX_DBO_ItemHead* first = head_;
    // A copy of the list is needed because items_ is a member shared with the other builders,
    // while the second head must start from the columns the first had before its layers were
    // added.
    const std::vector<QVX_DBO_ItemBasic*> items = items_;
    addReinforcementLayers(first);
    for (const auto& [record, second] : second_reinforcement_heads) {
        if (record.recordWord != headId_.recordWord) {
            continue;
        }
        QVX_DBO_ItemHead* copy =
            addHeadLike(*first, second, first->getBitsDef() | not_completed_bit, first->getEtypId(), 0);
        // addColumn() writes to the current head, so without this switch the columns would be
        // added to the first head under ids of the second record.
        setCurrentHead(copy);
        for (QVX_DBO_ItemBasic* item : items) {
            if (copied.contains(item->getItemId().getItemName())) {
                // The empty id drops any reference of the original; the position is kept.
                addColumn(second.withItemKey(item->getItemId().getItemName()), item->getRefShortName(),
                          item->getDefaultShortName(false), item->getRefLongName(), item->getDefaultLongName(false),
                          item->getDim(), item->getRich(), item->getBitsDef(), item->getMinChkLevel(),
                          item->getEtypId(), item->getLenVal(), strcItemId{}, item->getPos());
            }
        }
        // Gives the second call of addReinforcementLayers() the same starting list as the first.
        items_ = items;
        addReinforcementLayers(copy);
        // Both loops depend on this return: the one here compares headId_ with the remaining
        // records, and dispatch() matches its remaining rows against headName_.
        setCurrentHead(first);
    }
}
