// The append view.

#include "qvx/dbo/result_append.h"

#include "views/view_pairs.h"

// The view shows the lines of the master followed by those of the slave, and lets a matched pair
// of columns read as one column through both parts. sizeLines refreshes both sides and has build
// match the columns and set their properties when the last build no longer holds. source then
// splits a view line into a side and a line there, and getValuePt and the line mappings rest on
// it. Until the first build total_ is negative and lines map one to one to the master.
QVX_DBO_ResultAppend::QVX_DBO_ResultAppend(QVX_DBO_Result* master, QVX_DBO_Result* slave)
    : QVX_DBO_ResultPaired(master, slave) {}

QVX_DBO_ResultAppend::~QVX_DBO_ResultAppend() = default;

int QVX_DBO_ResultAppend::sizeLines() {
    const auto [master_lines, slave_lines] = refresh();
    const bool changed = (total_ < 0 || !valid_) && build(master_lines, slave_lines);
    // When no build has changed the columns but their number has moved, the merged properties are
    // put together again from the stored pairs.
    if (!changed && updateNoColumns() != seenUpdateNoColumns_) {
        reapply_joined();
    }
    // Taken after build and reapply_joined, so that what they do to the number is not seen as a
    // new change in the next call.
    seenUpdateNoColumns_ = updateNoColumns();
    return total_;
}

bool QVX_DBO_ResultAppend::build(int masterLines, int slaveLines) {
    masterLines_ = masterLines;
    slaveLines_ = 0;
    total_ = masterLines;
    bool changed = false;
    if (!slaveColumns_.empty()) {
        // The properties of the last build go first, while slaveColumns_ still knows their ids.
        for (const strcColumnId& id : slaveColumns_) {
            delProp(id);
        }
        slaveColumns_.clear();
        changed = true;
    }
    joined_.clear();
    valid_ = true;
    QVX_DBO_Result* master_view = master();
    if (!slave()) {
        return changed;
    }
    slaveLines_ = slaveLines;
    total_ += slaveLines;
    ColumnMap master_columns;
    ColumnMap slave_columns;
    if (master_view) {
        master_view->sizeColumns(false, &master_columns);
    }
    if (master_columns.empty()) {
        return changed;
    }
    slave()->sizeColumns(false, &slave_columns);
    if (slave_columns.empty()) {
        return changed;
    }
    for (const auto& [id, column] : slave_columns) {
        slaveColumns_.insert(id);
    }
    // Slave columns that have a partner, kept by id because a partner may carry another item than
    // its master column.
    std::set<strcColumnId> partners;
    for (const auto& [master_column, slave_column] : accepted_pairs(master_columns, slave_columns, false)) {
        // Keyed by the master's item, so a later pair for the same item replaces the earlier one.
        // The pair holds copies, which reapply_joined uses after the column maps here are gone.
        joined_.insert_or_assign(master_column->getItemId(), std::pair(*master_column, *slave_column));
        partners.insert(slave_column->getColumnId());
        QVX_DBO_ColumnProp merged(*slave_column);
        merged.set(*master_column, false);
        setProp(qvx::dbo::views::hidden(merged));
        changed = true;
    }
    for (const auto& [id, column] : slave_columns) {
        // A slave column with the item of a joined master column is skipped as well, because
        // getValuePt finds joined columns by item.
        if (joined_.contains(id.itemId) || partners.contains(id)) {
            continue;
        }
        // With the slave flag in the mode an unmatched column keeps its own visibility; without it
        // the column is set hidden.
        setProp((mode_ & DBO_ColumnsWithJoinOnly_Slave) ? *column : qvx::dbo::views::hidden(*column));
        changed = true;
    }
    if (!(mode_ & DBO_ColumnsWithJoinOnly_Master)) {
        for (const auto& [id, column] : master_columns) {
            // Columns that are not visible need no property of their own here.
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
        // The order is read before the master's settings are applied and put back afterwards, so
        // the slave's output order survives the merge.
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
        // A slave column has no cell on a master line.
        return slave_column ? nullptr : QVX_DBO_ResultProp::getValuePt(from->second, column);
    }
    // Looked up before the slave columns, so that a master column asked for on a slave line reads
    // the cell of its partner. A master column without a partner has no cell there.
    if (const auto joined = joined_.find(column.getItemId()); joined != joined_.end()) {
        return slave()->getValuePt(from->second, joined->second.second);
    }
    return slave_column ? slave()->getValuePt(from->second, column) : nullptr;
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
        // The mode decides which columns are shown, so the column number moves and the next
        // sizeLines builds again.
        increaseUpdateNoColumns();
        resetLocalData();
        mode_ = mode;
    }
}

bool QVX_DBO_ResultAppend::setJoin(const DBO_ColumnPairs& pairs) {
    if (!QVX_DBO_ResultPaired::setJoin(pairs)) {
        return false;
    }
    // Runs only when the base has accepted the pairs; a refused call leaves the properties as they
    // are.
    clearProp();
    return true;
}

void QVX_DBO_ResultAppend::resetLocalData() {
    QVX_DBO_ResultProp::resetLocalData();
    // total_ keeps its old count, so lines are still mapped as before until sizeLines builds
    // again.
    valid_ = false;
}
