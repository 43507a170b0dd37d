// Column comparison rules.

#include "qvx/dbo/column_compare.h"

#include <array>
#include <optional>
#include <tuple>
#include <set>
#include <vector>

#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/result.h"

namespace {

/// The item-name groups; each member compares as the group's first name.
const std::vector<std::vector<const char*>>& name_groups() {
    // Lists are searched front to back, so a name in several lists takes the first name of the
    // earliest one. Four lists start with "nr", so "lc", "mat", "nrq" and "nrg" all compare as
    // "nr".
    static const std::vector<std::vector<const char*>> groups{
        {"inr", "_e_inr"},
        {"x", "_ex"},
        {"s", "_es", "_eSmin", "_eSmax"},
        {"xi", "_exi"},
        {"nr", "nrs", "_enr", "_eId", "_enrfix", "lc", "bc", "__kwl"},
        {"nr", "mat", "mnr", "_emat", "_emnr", "_emno", "_emrf"},
        {"nr", "nq", "nrq", "_enq", "_enrq"},
        {"nr", "nrg", "_eng", "_egrup"},
    };
    return groups;
}

/// The packed item key of a name.
strcItemId item_key(const char* name) {
    strcItemId id;
    id.setItemKey(QString::fromLatin1(name));
    return id;
}

// Looks at the two key words alone, the same ones that operator< orders by; other parts of the id
// play no role.
bool same_item_key(const strcItemId& a, const strcItemId& b) {
    return a.itemHigh == b.itemHigh && a.itemLow == b.itemLow;
}

// Swaps the two key words and keeps the rest of `id`, which is passed by value, so the caller's id
// stays unchanged.
strcItemId with_item_key_of(strcItemId id, const strcItemId& key) {
    id.itemHigh = key.itemHigh;
    id.itemLow = key.itemLow;
    return id;
}

}  // namespace

QVX_DBO_ColumnCompare::QVX_DBO_ColumnCompare() : QVX_DBO_ColumnCompare(strcColumnId{}, 0, no_element_type, 0, 0) {}

QVX_DBO_ColumnCompare::QVX_DBO_ColumnCompare(const strcColumnId& id, int dim, int etypId, int etypIdHead,
                                             int visibility) {
    // The setters store a value as both own and comparative value, so a new rule compares by its
    // own values until a comparative one is set.
    setItemId(id);
    setEtypId(etypId, etypIdHead);
    setDim(dim);
    setVisibility(visibility);
}

// The output order serves as visibility: a negative one means a hidden column.
QVX_DBO_ColumnCompare::QVX_DBO_ColumnCompare(const QVX_DBO_ColumnProp& column)
    : QVX_DBO_ColumnCompare(column.getColumnId(), column.getDim(), column.getEtypIdBase(), column.getEtypIdHead(),
                            column.getOutputOrder()) {}

QVX_DBO_ColumnCompare::QVX_DBO_ColumnCompare(const QVX_DBO_Item* item) : QVX_DBO_ColumnCompare() {
    const auto* basic = dynamic_cast<const QVX_DBO_ItemBasic*>(item);
    // A null item or one of another class leaves the default rule. An item has no output order, so
    // its visibility stays 0, which counts as visible.
    if (!basic) return;
    setItemId(basic->getItemId());
    setEtypId(basic->getEtypId(), basic->getEtypIdHead());
    setDim(basic->getDim());
}

// The getters return the comparative value and hand out the own value through the pointer, which
// may be null.
strcItemId QVX_DBO_ColumnCompare::getItemId(strcItemId* own) const {
    if (own) *own = id_.itemId;
    return comparativeItemId_;
}

int QVX_DBO_ColumnCompare::getEtypId(int* own, int* ownHead) const {
    if (own) *own = etypId_;
    if (ownHead) *ownHead = etypIdHead_;
    return comparativeEtypId_;
}

int QVX_DBO_ColumnCompare::getDim(int* own) const {
    if (own) *own = dim_;
    return comparativeDim_;
}

int QVX_DBO_ColumnCompare::getVisibility(int* own) const {
    if (own) *own = visibility_;
    return comparativeVisibility_;
}

// The whole column id is kept for the pairs reported later; comparison needs just its item part.
void QVX_DBO_ColumnCompare::setItemId(const strcColumnId& id) {
    id_ = id;
    comparativeItemId_ = id.itemId;
}

void QVX_DBO_ColumnCompare::setItemId(const strcItemId& id) {
    setItemId(strcColumnId{id, nullptr});
}

void QVX_DBO_ColumnCompare::setEtypId(int etypId, int etypIdHead) {
    etypId_ = etypId;
    // A head type of 0 means no separate head, so it becomes the base type: (7, 0) is stored as 7
    // and 7. `comparative` relies on this when it tests head against base type.
    etypIdHead_ = etypIdHead == 0 ? etypId : etypIdHead;
    comparativeEtypId_ = etypId;
}

void QVX_DBO_ColumnCompare::setDim(int dim) {
    dim_ = comparativeDim_ = dim;
}

void QVX_DBO_ColumnCompare::setVisibility(int visibility) {
    visibility_ = comparativeVisibility_ = visibility;
}

// Orders by comparative values alone. Rules of different columns can therefore be equivalent,
// which is how a set lookup finds matching columns.
bool QVX_DBO_ColumnCompare::operator<(const QVX_DBO_ColumnCompare& other) const {
    const auto key = [](const QVX_DBO_ColumnCompare& rule) {
        return std::tuple(rule.comparativeItemId_.itemHigh, rule.comparativeItemId_.itemLow, rule.comparativeEtypId_,
                          rule.comparativeDim_, rule.comparativeVisibility_);
    };
    return key(*this) < key(other);
}

// Returns whether the name belongs to a group, not whether it changed: "x" gives true and stays
// "x". `out` may be null and is otherwise written in either case.
bool QVX_DBO_ColumnCompare::convertItemId(const strcItemId& id, int etypId, strcItemId* out) {
    for (const auto& group : name_groups()) {
        for (const char* name : group) {
            if (same_item_key(id, item_key(name))) {
                if (out) *out = with_item_key_of(id, item_key(group.front()));
                return true;
            }
        }
    }
    // Below this bound an ungrouped name compares as "nr" too, whatever it is. The bound itself is
    // excluded, so passing `no_element_type` switches this step off.
    if (etypId < no_element_type) {
        if (out) *out = with_item_key_of(id, item_key("nr"));
        return true;
    }
    if (out) *out = id;
    return false;
}

// Folds dimensions that may be compared with each other: -23 and -24 become -20, and other
// negative ones such as -3 or -13 become -10, except those listed. Zero and positive dimensions
// stay. The result tells whether the value changed, so -10 gives false.
bool QVX_DBO_ColumnCompare::convertDim(int dim, int* out) {
    int converted = dim;
    if (dim == -23 || dim == -24) {
        converted = -20;
    } else if (dim < 0 && dim != -20 && dim != -21 && dim != -22 && dim != -80 && dim != -99999) {
        converted = -10;
    }
    if (out) *out = converted;
    return converted != dim;
}

bool QVX_DBO_ColumnCompare::convertEtypId(int etypId, int* out) {
    // Types up to `no_element_type` stay distinct; those above it all become one value and match
    // each other.
    const int converted = etypId <= no_element_type ? etypId : any_element_type;
    if (out) *out = converted;
    return converted != etypId;
}

bool QVX_DBO_ColumnCompare::convertVisibility(int visibility, int* out) {
    // Reduces an output order to its sign: 5 becomes 0 and -3 becomes -1, both reported as
    // changed, while 0 and -1 stay.
    const int converted = visibility >= 0 ? 0 : -1;
    if (out) *out = converted;
    return converted != visibility;
}

namespace {

/// The comparative form of a rule under the checks; none when the rule takes no part.
std::optional<QVX_DBO_ColumnCompare> comparative(const QVX_DBO_ColumnCompare& rule, DBO_CompareColumn_CheckName_t nameCheck,
                                                 bool etypCheck, bool dimCheck,
                                                 DBO_CompareColumn_CheckVisibility_t visibilityCheck) {
    // The copy keeps its own values, among them the column id needed for the pairs. Each
    // comparative value is worked out from the own values, so earlier comparative settings have no
    // influence.
    QVX_DBO_ColumnCompare copy = rule;
    if (visibilityCheck == DBO_CompareColumn_AnyVisibility) {
        // One common value lets a hidden column match a visible one.
        copy.setComparativeVisibility(0);
    } else {
        int visibility = 0;
        rule.getVisibility(&visibility);
        const bool hidden = visibility < 0;
        if ((visibilityCheck == DBO_CompareColumn_VisibleOnly && hidden) ||
            (visibilityCheck == DBO_CompareColumn_HiddenOnly && !hidden)) {
            return std::nullopt;
        }
        // Hidden and visible rules keep different values here, so a hidden column can match only a
        // hidden one.
        copy.setComparativeVisibility(hidden ? -1 : 0);
    }
    int etyp = 0;
    int head = 0;
    rule.getEtypId(&etyp, &head);
    // A check that is switched off gives all rules the same constant, so that part of the key
    // cannot separate them. The dimension below works the same way.
    int comparative_etyp = QVX_DBO_ColumnCompare::no_element_type;
    if (etypCheck) {
        QVX_DBO_ColumnCompare::convertEtypId(etyp, &comparative_etyp);
    }
    copy.setComparativeEtypId(comparative_etyp);
    int dim = 0;
    rule.getDim(&dim);
    int comparative_dim = 0;
    if (dimCheck) {
        QVX_DBO_ColumnCompare::convertDim(dim, &comparative_dim);
    }
    copy.setComparativeDim(comparative_dim);
    strcItemId own;
    rule.getItemId(&own);
    if (nameCheck == DBO_CompareColumn_NameOwn) {
        copy.setComparativeItemId(own);
    } else {
        // The element type takes part in the name conversion only if types are checked and the
        // head differs from the base type. Otherwise the neutral value prevents the fallback to
        // "nr".
        const int element = !etypCheck || head == etyp ? QVX_DBO_ColumnCompare::no_element_type : etyp;
        strcItemId converted;
        const bool grouped = QVX_DBO_ColumnCompare::convertItemId(own, element, &converted);
        // Names that reached "nr" through their element type count as grouped here and stay in.
        if (nameCheck == DBO_CompareColumn_NameInGroup && !grouped) {
            return std::nullopt;
        }
        copy.setComparativeItemId(converted);
    }
    return copy;
}

std::set<QVX_DBO_ColumnCompare> rule_set(const std::list<QVX_DBO_ColumnCompare>& rules, DBO_CompareColumn_CheckName_t nameCheck,
                                         bool etypCheck, bool dimCheck, DBO_CompareColumn_CheckVisibility_t visibilityCheck) {
    std::set<QVX_DBO_ColumnCompare> set;
    for (const QVX_DBO_ColumnCompare& rule : rules) {
        if (auto copy = comparative(rule, nameCheck, etypCheck, dimCheck, visibilityCheck)) {
            // An equivalent rule already in the set stays and the new one is dropped. If "nr" and
            // "mat" columns agree in the other compared values, the one earlier in the list
            // represents both.
            set.insert(*copy);
        }
    }
    return set;
}

std::list<QVX_DBO_ColumnCompare> rules_of(const QVX_DBO_Result::ColumnMap& columns) {
    std::list<QVX_DBO_ColumnCompare> rules;
    for (const auto& [id, column] : columns) {
        // Null entries in the map are skipped. The map's order decides which of several equivalent
        // columns survives in `rule_set`.
        if (column) {
            rules.emplace_back(*column);
        }
    }
    return rules;
}

}  // namespace

// Returns the number of pairs, which may be 0, or -3 or -4 when the first or second list has no
// rule left after the checks.
int qvx_dbo_compareColumn(const std::list<QVX_DBO_ColumnCompare>& first, const std::list<QVX_DBO_ColumnCompare>& second,
                          DBO_ColumnPairs* pairs, DBO_CompareColumn_CheckName_t nameCheck, bool etypCheck,
                          bool dimCheck, DBO_CompareColumn_CheckVisibility_t visibilityCheck) {
    DBO_ColumnPairs own;
    // A local container stands in when the caller wants just the count. Clearing comes before the
    // early returns, so -3 and -4 leave no old pairs behind.
    DBO_ColumnPairs& found = pairs ? *pairs : own;
    found.clear();
    const auto first_rules = rule_set(first, nameCheck, etypCheck, dimCheck, visibilityCheck);
    if (first_rules.empty()) {
        return -3;
    }
    const auto second_rules = rule_set(second, nameCheck, etypCheck, dimCheck, visibilityCheck);
    if (second_rules.empty()) {
        return -4;
    }
    for (const QVX_DBO_ColumnCompare& rule : second_rules) {
        if (const auto match = first_rules.find(rule); match != first_rules.end()) {
            // The lookup used comparative values, but the pair holds the real column ids, first
            // list before second.
            found.emplace(match->getColumnId(), rule.getColumnId());
        }
    }
    return static_cast<int>(found.size());
}

int qvx_dbo_compareColumn(const QVX_DBO_Result& first, const QVX_DBO_Result& second, DBO_ColumnPairs* pairs,
                          DBO_CompareColumn_CheckName_t nameCheck, bool etypCheck, bool dimCheck,
                          DBO_CompareColumn_CheckVisibility_t visibilityCheck) {
    QVX_DBO_Result::ColumnMap first_columns;
    // Returns -1 or -2 when the first or second result has no columns. These returns come before
    // the list version clears `pairs`, so the caller's pairs keep their former content.
    if (first.sizeColumns(false, &first_columns) <= 0 || first_columns.empty()) {
        return -1;
    }
    QVX_DBO_Result::ColumnMap second_columns;
    if (second.sizeColumns(false, &second_columns) <= 0 || second_columns.empty()) {
        return -2;
    }
    return qvx_dbo_compareColumn(rules_of(first_columns), rules_of(second_columns), pairs, nameCheck, etypCheck,
                                 dimCheck, visibilityCheck);
}
