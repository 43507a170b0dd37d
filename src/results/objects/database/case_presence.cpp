// Whether a database holds records of a case kind: any key high the item catalogue registers for the kind.

#include <qvx/dbo/item_list.h>
#include <qvx/dbo/presence.h>
#include <qvx/dbo/qdb.h>

#include "list/kwl_ids.h"

namespace {

constexpr int highest_case = 999'999;
/// The registered key highs are searched from this one upward.
constexpr int lowest_case_high = -1;

/// Whether the catalogue names records of `keyHigh` under fixed keys as well (the groups under (11, 0) beside
/// the groups of each load case): their key low 0 is then no case.
bool holds_fixed_records(QVX_DBO_ItemList& catalogue, int keyHigh) {
    QVX_DBO_ItemList::HeadMap::iterator head;
    QVX_DBO_ItemList::HeadMap::iterator end;
    if (!catalogue.getMapHeadIterators(&head, &end)) {
        return false;
    }
    for (; head != end; ++head) {
        if (head->second->getKwh() == keyHigh && !qvx::dbo::kwl_ids::is_case(head->second->getKwlId())) {
            return true;
        }
    }
    return false;
}

bool has_case_records(int db, int caseKind, int* err) {
    if (err) {
        *err = 0;
    }
    QVX_DBO_ItemList* catalogue = qvx_dbo_getStaticDboItemList();
    const auto* cases = qvx_dbo_getStaticCases_LC_DC();
    if (!cases || !catalogue) {
        return false;
    }
    for (auto pair = cases->lower_bound({caseKind, lowest_case_high}); pair != cases->end() && pair->first == caseKind; ++pair) {
        int code = 0;
        const int lowest = holds_fixed_records(*catalogue, pair->second) ? 1 : 0;
        if (qvx_dbo_hasOneRecordMax(db, pair->second, lowest, highest_case, &code)) {
            return true;
        }
        if (code < -3) {
            if (err) {
                *err = code;
            }
            return false;
        }
    }
    return false;
}

}  // namespace

bool qvx_dbo_hasDC0(int db, int* err) {
    return has_case_records(db, -10000075, err);
}
bool qvx_dbo_hasDC(int db, int* err) {
    return has_case_records(db, -10000074, err);
}
bool qvx_dbo_hasLC0(int db, int* err) {
    return has_case_records(db, -10000073, err);
}
bool qvx_dbo_hasLC(int db, int* err) {
    return has_case_records(db, -10000072, err);
}
