// The property view: overrides of column properties.

#include "qvx/dbo/result_prop.h"

#include <typeinfo>

// Lays a set of own column properties over the columns of a reference result. Lookups try the
// overrides first and fall back to the base, while sizeColumns merges both into one map. Changes
// to the overrides end in columns_changed, which drops local data and raises the column number.
// Setting a different reference empties the overrides.
QVX_DBO_ResultProp::QVX_DBO_ResultProp(QVX_DBO_Result* reference) : QVX_DBO_Result(reference) {}

QVX_DBO_ResultProp::~QVX_DBO_ResultProp() = default;

void QVX_DBO_ResultProp::setReferenceResult(QVX_DBO_Result* reference) {
    const int before = updateNoResult();
    QVX_DBO_Result::setReferenceResult(reference);
    if (updateNoResult() != before) {
        clearProp();
    }
}

dboCellRun QVX_DBO_ResultProp::getCellRun(int line, const QVX_DBO_ColumnProp& column) {
    // A property view shows its reference's cells line for line, so the runs are its reference's; the views
    // built on it show other lines or cells and hand out theirs one at a time unless they say otherwise.
    if (typeid(*this) == typeid(QVX_DBO_ResultProp) && getReferenceResult()) {
        return getReferenceResult()->getCellRun(line, column);
    }
    return QVX_DBO_Result::getCellRun(line, column);
}

const QVX_DBO_ColumnProp* QVX_DBO_ResultProp::getProp(const strcColumnId& id) const {
    const auto found = overrides_.find(id);
    return found != overrides_.end() ? found->second.get() : QVX_DBO_Result::getProp(id);
}

int QVX_DBO_ResultProp::sizeColumns(bool visibleOnly, ColumnMap* columns) const {
    ColumnMap own;
    ColumnMap& map = columns ? *columns : own;
    map.clear();
    const int count = QVX_DBO_Result::sizeColumns(visibleOnly, &map);
    if (overrides_.empty()) {
        return count;
    }
    // An override replaces the base column of the same id, adds one the base lacks, or takes a
    // hidden one out. With 3 visible base columns and one override that hides one of them, the
    // answer is 2.
    for (const auto& [id, column] : overrides_) {
        if (visibleOnly && !column->isVisible()) {
            map.erase(id);
        } else {
            map[id] = column.get();
        }
    }
    return static_cast<int>(map.size());
}

// Answers 0 when an existing override changed, 1 when it stayed as it was, -1 when a known column
// got its first override and -2 when the column was unknown. Values up to 0 count as a change.
int QVX_DBO_ResultProp::setProp(const QVX_DBO_ColumnProp& column) {
    const strcColumnId& id = column.getColumnId();
    int answer;
    if (const auto found = overrides_.find(id); found != overrides_.end()) {
        answer = found->second->set(column, true) ? 0 : 1;
    } else if (const QVX_DBO_ColumnProp* known = getProp(id)) {
        // The known column is copied first, so the reference's own property is not modified.
        auto added = std::make_unique<QVX_DBO_ColumnProp>(*known);
        added->set(column, false);
        overrides_.emplace(added->getColumnId(), std::move(added));
        answer = -1;
    } else {
        auto added = std::make_unique<QVX_DBO_ColumnProp>(column);
        overrides_.emplace(added->getColumnId(), std::move(added));
        answer = -2;
    }
    if (answer <= 0) {
        columns_changed();
    }
    return answer;
}

// Answers 1 when there was no override to remove, otherwise 0; the base column then shows through
// again.
int QVX_DBO_ResultProp::delProp(const strcColumnId& id) {
    const auto found = overrides_.find(id);
    if (found == overrides_.end()) {
        return 1;
    }
    overrides_.erase(found);
    columns_changed();
    return 0;
}

// Returns how many overrides went; with none, the column number is not raised.
int QVX_DBO_ResultProp::clearProp() {
    const int count = static_cast<int>(overrides_.size());
    overrides_.clear();
    if (count > 0) {
        columns_changed();
    }
    return count;
}

void QVX_DBO_ResultProp::columns_changed() {
    resetLocalData();
    increaseUpdateNoColumns();
}
