// The append view.

#include "qvx/dbo/result_append.h"

#include "views/view_pairs.h"

QVX_DBO_ResultAppend::QVX_DBO_ResultAppend(QVX_DBO_Result* master, QVX_DBO_Result* slave)
    : QVX_DBO_ResultProp(master), slave_(slave) {}

QVX_DBO_ResultAppend::~QVX_DBO_ResultAppend() = default;

void QVX_DBO_ResultAppend::setReferenceResult(QVX_DBO_Result* master, QVX_DBO_Result* slave) {
    const int before = updateNoResult();
    QVX_DBO_ResultProp::setReferenceResult(master);
    if (updateNoResult() == before && slave_ && slave) {
        return;
    }
    increaseUpdateNoResult();
    increaseUpdateNoColumns();
    resetLocalData();
    slave_ = slave;
}

QVX_DBO_Result* QVX_DBO_ResultAppend::getReferenceResult(QVX_DBO_Result** slave) const {
    if (slave) {
        *slave = slave_;
    }
    return QVX_DBO_ResultProp::getReferenceResult();
}

int QVX_DBO_ResultAppend::sizeLines() {
    const int master_lines = QVX_DBO_ResultProp::sizeLines();
    const int slave_lines = slave_ ? slave_->sizeLines() : 0;
    const int slave_update = slave_ ? slave_->updateNoResult() : 0;
    if (updateNoResult() != seenUpdateNoResult_ || slave_update != seenSlaveUpdate_) {
        seenUpdateNoResult_ = updateNoResult();
        seenSlaveUpdate_ = slave_update;
        resetLocalData();
    }
    const bool changed = (total_ < 0 || !valid_) && build(master_lines, slave_lines);
    if (!changed && updateNoColumns() != seenUpdateNoColumns_) {
        reapply_joined();
    }
    seenUpdateNoColumns_ = updateNoColumns();
    return total_;
}

bool QVX_DBO_ResultAppend::build(int masterLines, int slaveLines) {
    masterLines_ = masterLines;
    slaveLines_ = 0;
    total_ = masterLines;
    bool changed = false;
    if (!slaveColumns_.empty()) {
        for (const strcColumnId& id : slaveColumns_) {
            delProp(id);
        }
        slaveColumns_.clear();
        changed = true;
    }
    joined_.clear();
    valid_ = true;
    QVX_DBO_Result* master = QVX_DBO_ResultProp::getReferenceResult();
    if (!slave_) {
        return changed;
    }
    slaveLines_ = slaveLines;
    total_ += slaveLines;
    ColumnMap master_columns;
    ColumnMap slave_columns;
    if (master) {
        master->sizeColumns(false, &master_columns);
    }
    if (master_columns.empty()) {
        return changed;
    }
    slave_->sizeColumns(false, &slave_columns);
    if (slave_columns.empty()) {
        return changed;
    }
    for (const auto& [id, column] : slave_columns) {
        slaveColumns_.insert(id);
    }
    std::set<strcColumnId> partners;
    for (const auto& [master_id, slave_id] : pairs_) {
        const QVX_DBO_ColumnProp* master_column = qvx::dbo::views::find_column(master_columns, master_id, false);
        const QVX_DBO_ColumnProp* slave_column = qvx::dbo::views::find_column(slave_columns, slave_id, false);
        if (!master_column || !slave_column) {
            continue;
        }
        int master_dim = 0;
        int slave_dim = 0;
        QVX_DBO_ColumnCompare::convertDim(master_column->getDim(), &master_dim);
        QVX_DBO_ColumnCompare::convertDim(slave_column->getDim(), &slave_dim);
        if (master_dim != slave_dim) {
            continue;
        }
        joined_.insert_or_assign(master_column->getItemId(), std::pair(*master_column, *slave_column));
        partners.insert(slave_column->getColumnId());
        QVX_DBO_ColumnProp merged(*slave_column);
        merged.set(*master_column, false);
        setProp(qvx::dbo::views::hidden(merged));
        changed = true;
    }
    for (const auto& [id, column] : slave_columns) {
        if (joined_.contains(id.itemId) || partners.contains(id)) {
            continue;
        }
        setProp((mode_ & DBO_ColumnsWithJoinOnly_Slave) ? *column : qvx::dbo::views::hidden(*column));
        changed = true;
    }
    if (!(mode_ & DBO_ColumnsWithJoinOnly_Master)) {
        for (const auto& [id, column] : master_columns) {
            if (!joined_.contains(id.itemId) && column->isVisible()) {
                setProp(qvx::dbo::views::hidden(*column));
                changed = true;
            }
        }
    }
    return changed;
}

void QVX_DBO_ResultAppend::reapply_joined() {
    for (const auto& [item, columns] : joined_) {
        QVX_DBO_ColumnProp merged(columns.second);
        const int order = merged.getOutputOrder();
        merged.set(columns.first, false);
        merged.setOutputOrder(order);
        setProp(qvx::dbo::views::hidden(merged));
    }
    valid_ = true;
}

std::optional<std::pair<bool, int>> QVX_DBO_ResultAppend::source(int line) const {
    if (total_ < 0) {
        return std::pair(true, line);
    }
    if (line < 0 || line >= total_) {
        return std::nullopt;
    }
    return line >= masterLines_ ? std::pair(false, line - masterLines_) : std::pair(true, line);
}

const dboReadVal* QVX_DBO_ResultAppend::getValuePt(int line, const QVX_DBO_ColumnProp& column) {
    const auto from = source(line);
    if (!from) {
        return nullptr;
    }
    const bool slave_column = slaveColumns_.contains(column.getColumnId());
    if (from->first) {
        return slave_column ? nullptr : QVX_DBO_ResultProp::getValuePt(from->second, column);
    }
    if (const auto joined = joined_.find(column.getItemId()); joined != joined_.end()) {
        return slave_->getValuePt(from->second, joined->second.second);
    }
    return slave_column ? slave_->getValuePt(from->second, column) : nullptr;
}

int QVX_DBO_ResultAppend::lineToRef(int line) const {
    const auto from = source(line);
    return from && from->first ? from->second : -1;
}

int QVX_DBO_ResultAppend::lineToRefSlave(int line) const {
    const auto from = source(line);
    return from && !from->first ? from->second : -1;
}

int QVX_DBO_ResultAppend::lineFromRef(int line) const {
    if (total_ < 0) {
        return line;
    }
    return line >= 0 && line < masterLines_ ? line : -1;
}

int QVX_DBO_ResultAppend::lineFromRefSlave(int line) const {
    if (total_ < 0) {
        return line;
    }
    return line >= 0 && line < slaveLines_ ? line + masterLines_ : -1;
}

int QVX_DBO_ResultAppend::numbEqualColumns() const {
    return static_cast<int>(joined_.size());
}

void QVX_DBO_ResultAppend::setColumnsWithJoinOnly(DBO_ColumnsWithJoinOnly_t mode) {
    if (mode != mode_) {
        increaseUpdateNoColumns();
        resetLocalData();
        mode_ = mode;
    }
}

bool QVX_DBO_ResultAppend::setJoin(const DBO_ColumnPairs& pairs) {
    if (qvx::dbo::views::same_pairs(pairs, pairs_)) {
        return false;
    }
    pairs_ = pairs;
    clearProp();
    increaseUpdateNoResult();
    increaseUpdateNoColumns();
    resetLocalData();
    return true;
}

int QVX_DBO_ResultAppend::getJoin(DBO_ColumnPairs* pairs) const {
    if (pairs && pairs != &pairs_) {
        *pairs = pairs_;
    }
    return static_cast<int>(pairs_.size());
}

void QVX_DBO_ResultAppend::resetLocalData() {
    QVX_DBO_ResultProp::resetLocalData();
    valid_ = false;
}
