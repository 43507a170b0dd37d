// The head of node load records: each record scaled once by the factor of its load case.

#include <qvx/dbo/elem_cases.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/record_completion.h>
#include <qvx/dbo/result_values.h>

#include "qvx/dbo/item_head_kinds.h"

namespace {

constexpr int no_case = -99999;
constexpr float no_factor = -99999.0f;
constexpr int record_skipped = -2;
/// The load factor: column 11 of the load cases' record words (the record's word 10), a value of type 17.
constexpr int factor_part = 11;
constexpr int factor_type = 17;
constexpr int code_defined = 2;

}  // namespace

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadNODE_L_VData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadNODE_L_VData(*this));
}

QVX_DBO_ItemHeadNODE_L_V::QVX_DBO_ItemHeadNODE_L_V(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHeadCompleting(args, std::make_unique<QVX_DBO_ItemHeadNODE_L_VData>(), head_node_l_v_class) {}

QVX_DBO_ItemHeadNODE_L_V::QVX_DBO_ItemHeadNODE_L_V(QVX_DBO_ItemHeadNODE_L_V* origin)
    : QVX_DBO_ItemHeadCompleting(std::make_unique<QVX_DBO_ItemHeadNODE_L_VData>(origin), head_node_l_v_class) {}

QVX_DBO_Item* QVX_DBO_ItemHeadNODE_L_V::newRef() {
    return new QVX_DBO_ItemHeadNODE_L_V(this);
}

bool QVX_DBO_ItemHeadNODE_L_V::findCases(QVX_DBO_ItemList* list) {
    QVX_DBO_ItemHeadNODE_L_VData& data = loadData();
    data.loadCase = no_case;
    data.factor = no_factor;
    QVX_DBO_Qdb* database = list ? list->getDatabase() : nullptr;
    data.cases = database ? database->getElemLc() : nullptr;
    return data.cases && data.cases->initInformation(QVX_DBO_ElemLc::record_bit);
}

bool QVX_DBO_ItemHeadNODE_L_V::define(QVX_DBO_ItemList* list) {
    return findCases(list);
}

bool QVX_DBO_ItemHeadNODE_L_V::generalScan(int mode) {
    findCases(getPtList());
    return QVX_DBO_ItemHead::generalScan(mode);
}

void QVX_DBO_ItemHeadNODE_L_V::reinitNextKwl() {
    loadData().loadCase = no_case;
    loadData().factor = no_factor;
}

float QVX_DBO_ItemHeadNODE_L_V::factorOf(int kwl) {
    QVX_DBO_ItemHeadNODE_L_VData& data = loadData();
    if (kwl == data.loadCase) {
        return data.factor;
    }
    data.loadCase = kwl;
    data.factor = no_factor;
    if (!data.cases || kwl == no_case) {
        return data.factor;
    }
    const int position = data.cases->getPosition(QVX_DBO_ElemLc::record_bit, factor_part);
    if (position < 0) {
        return data.factor;
    }
    const int row = data.cases->getInr(kwl, nullptr);
    dboReadVal value;
    if (row >= 0 && data.cases->getVal(row, position, factor_type, &value, 1) == code_defined) {
        data.factor = value.real();
    }
    return data.factor;
}

auto QVX_DBO_ItemHeadNODE_L_V::complete(strcDBO_Qdb_Get& request, bool /*forScan*/) -> Completion {
    const float factor = factorOf(request.kwl);
    const int words = request.recordWords;
    if (!completeNODE_L_V(ownCopy(request, words), words, factor, 0)) {
        return {record_skipped};
    }
    return {0, words};
}
