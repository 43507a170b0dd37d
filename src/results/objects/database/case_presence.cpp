// Whether a database holds records of a case kind: any key high the item catalogue registers for the kind.

#include <qvx/dbo/item_list.h>
#include <qvx/dbo/presence.h>
#include <qvx/dbo/qdb.h>

namespace {

constexpr int highest_case = 999'999;
/// The registered key highs are searched from this one upward.
constexpr int lowest_case_high = -1;

bool has_case_records(int db, int caseKind, int* err) {
    if (err) {
        *err = 0;
    }
    qvx_dbo_getStaticDboItemList();
    const auto* cases = qvx_dbo_getStaticCases_LC_DC();
    if (!cases) {
        return false;
    }
    for (auto pair = cases->lower_bound({caseKind, lowest_case_high}); pair != cases->end() && pair->first == caseKind; ++pair) {
        int code = 0;
        if (qvx_dbo_hasOneRecordMax(db, pair->second, 0, highest_case, &code)) {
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
