// The master and slave of the append and join views.

#include "qvx/dbo/result_paired.h"

#include "views/view_pairs.h"

// Pairs a master result with a slave result and keeps the column pairs that join them, building on
// the property view for the master side. Changing either the pairs or the results raises the
// result and column numbers and drops local data, so that whatever was derived from them is
// computed again. A deriving view calls refresh before using its lines, and accepted_pairs to
// learn which stored pairs can really be compared.
QVX_DBO_ResultPaired::QVX_DBO_ResultPaired(QVX_DBO_Result* master, QVX_DBO_Result* slave)
    : QVX_DBO_ResultProp(master), slave_(slave) {}

QVX_DBO_ResultPaired::~QVX_DBO_ResultPaired() = default;

bool QVX_DBO_ResultPaired::setReferenceResult(QVX_DBO_Result* master, QVX_DBO_Result* slave) {
    // The base call returns nothing, so a change of master is recognised by comparing this number
    // before and after it.
    const int before = updateNoResult();
    QVX_DBO_ResultProp::setReferenceResult(master);
    if (updateNoResult() == before && slave_ && slave) {
        return false;
    }
    increaseUpdateNoResult();
    increaseUpdateNoColumns();
    resetLocalData();
    slave_ = slave;
    return true;
}

QVX_DBO_Result* QVX_DBO_ResultPaired::getReferenceResult(QVX_DBO_Result** slave) const {
    if (slave) {
        *slave = slave_;
    }
    return master();
}

// Pairs equal to the stored ones leave the update numbers alone, so nothing is recomputed for
// them.
bool QVX_DBO_ResultPaired::setJoin(const DBO_ColumnPairs& pairs) {
    if (qvx::dbo::views::same_pairs(pairs, pairs_)) {
        return false;
    }
    pairs_ = pairs;
    increaseUpdateNoResult();
    increaseUpdateNoColumns();
    resetLocalData();
    return true;
}

int QVX_DBO_ResultPaired::getJoin(DBO_ColumnPairs* pairs) const {
    if (pairs && pairs != &pairs_) {
        *pairs = pairs_;
    }
    return static_cast<int>(pairs_.size());
}

std::pair<int, int> QVX_DBO_ResultPaired::refresh() {
    // The lines are counted before the update numbers are compared, because counting can itself
    // raise a number, as the reading view does when it rebuilds its index. A null slave counts as
    // 0 lines with number 0.
    const int master_lines = QVX_DBO_ResultProp::sizeLines();
    const int slave_lines = slave_ ? slave_->sizeLines() : 0;
    const int slave_update = slave_ ? slave_->updateNoResult() : 0;
    if (updateNoResult() != seenUpdateNoResult_ || slave_update != seenSlaveUpdate_) {
        seenUpdateNoResult_ = updateNoResult();
        seenSlaveUpdate_ = slave_update;
        resetLocalData();
    }
    return {master_lines, slave_lines};
}

std::vector<std::pair<const QVX_DBO_ColumnProp*, const QVX_DBO_ColumnProp*>> QVX_DBO_ResultPaired::accepted_pairs(
    const ColumnMap& masterColumns, const ColumnMap& slaveColumns, bool preferVisible) const {
    std::vector<std::pair<const QVX_DBO_ColumnProp*, const QVX_DBO_ColumnProp*>> accepted;
    // A pair is dropped when either column is missing or when the dims still differ after
    // convertDim; the others keep their order. The result holds raw pointers, so the columns must
    // outlive it.
    for (const auto& [master_id, slave_id] : pairs_) {
        const QVX_DBO_ColumnProp* master_column = qvx::dbo::views::find_column(masterColumns, master_id, preferVisible);
        const QVX_DBO_ColumnProp* slave_column = qvx::dbo::views::find_column(slaveColumns, slave_id, preferVisible);
        if (!master_column || !slave_column) {
            continue;
        }
        int master_dim = 0;
        int slave_dim = 0;
        QVX_DBO_ColumnCompare::convertDim(master_column->getDim(), &master_dim);
        QVX_DBO_ColumnCompare::convertDim(slave_column->getDim(), &slave_dim);
        if (master_dim == slave_dim) {
            accepted.emplace_back(master_column, slave_column);
        }
    }
    return accepted;
}
