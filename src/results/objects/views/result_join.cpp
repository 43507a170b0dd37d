// The join view.

#include "qvx/dbo/result_join.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

#include "views/column_reader.h"
#include "views/value_order.h"
#include "views/view_pairs.h"

namespace {

using qvx::dbo::views::compare_texts;
using qvx::dbo::views::compare_values;

/// One key value: the first 32 bits of a cell, or a text.
struct KeyValue {
    // Filled for kinds other than -22, which use the text instead. The dimension of the column
    // decides which of the two is compared.
    dboReadVal cell;
    std::string text;
};

using Key = std::vector<KeyValue>;

KeyValue key_value(QVX_DBO_Result& view, int line, const QVX_DBO_ColumnProp& column) {
    KeyValue value;
    if (column.getDim() == -22) {
        // Such texts can be longer than one cell value, so the whole text is needed to tell two
        // keys apart.
        value.text = qvx::dbo::views::cell_text(view, line, column);
    } else {
        value.cell = view.getValue(line, column);
    }
    return value;
}

}  // namespace

QVX_DBO_ResultJoin::QVX_DBO_ResultJoin(QVX_DBO_Result* master, QVX_DBO_Result* slave)
    : QVX_DBO_ResultPaired(master, slave) {}

QVX_DBO_ResultJoin::~QVX_DBO_ResultJoin() = default;

bool QVX_DBO_ResultJoin::setReferenceResult(QVX_DBO_Result* master, QVX_DBO_Result* slave) {
    // If the base refuses the views, the properties stay; otherwise they belong to the former pair
    // and are cleared.
    if (!QVX_DBO_ResultPaired::setReferenceResult(master, slave)) {
        return false;
    }
    clearProp();
    return true;
}

int QVX_DBO_ResultJoin::sizeLines() {
    // Both sides are refreshed on each call, even if the last build then turns out to hold, since
    // the line counts for a rebuild come from here.
    const auto [master_lines, slave_lines] = refresh();
    if (total_ >= 0 && valid_) {
        return total_;
    }
    build_columns(master_lines, slave_lines);
    return total_;
}

// Starts from a view that shows the master alone and adds the slave step by step. Each early
// return thus leaves something usable: the master's lines one to one and no partner for any of
// them. Once at least one pair is accepted, the slave's columns are set, its key columns hidden,
// the others placed if the mode asks for it, and build_lines matches the lines.
void QVX_DBO_ResultJoin::build_columns(int masterLines, int slaveLines) {
    viewToMaster_.reset();
    masterToSlave_.reset();
    slaveToView_.reset();
    masterLines_ = masterLines;
    slaveLines_ = 0;
    total_ = masterLines;
    // Has to happen before slaveColumns_ is cleared, as the ids of the properties set by the last
    // build are known only from there.
    for (const strcColumnId& id : slaveColumns_) {
        delProp(id);
    }
    slaveColumns_.clear();
    joined_.clear();
    valid_ = true;
    QVX_DBO_Result* master_view = master();
    if (pairs().empty() || !slave() || !master_view) {
        return;
    }
    slaveLines_ = slaveLines;
    ColumnMap master_columns;
    ColumnMap slave_columns;
    master_view->sizeColumns(false, &master_columns);
    slave()->sizeColumns(false, &slave_columns);
    if (master_columns.empty() || slave_columns.empty()) {
        return;
    }
    for (const auto& [id, column] : slave_columns) {
        // Filled before any pair is accepted, so getValuePt treats these as slave columns even
        // when no pair is; they then have no cells.
        slaveColumns_.insert(id);
    }
    const bool placing = orderMode_ != DBO_ResultJoin_KeepOrders;
    // Slave columns that still need a place, sorted by their output order so that they keep their
    // sequence when renumbered.
    std::map<int, QVX_DBO_ColumnProp> free;
    // Starting values for the minimum and maximum below. Key columns with a negative output order
    // do not take part.
    int lowest_key = 1000000;
    int highest_key = 0;
    for (const auto& [master_column, slave_column] : accepted_pairs(master_columns, slave_columns, true)) {
        const bool first = joined_.empty();
        joined_.insert_or_assign(master_column->getItemId(), std::pair(*master_column, *slave_column));
        const int order = master_column->getOutputOrder();
        if ((orderMode_ == DBO_ResultJoin_BeforeKeys || orderMode_ == DBO_ResultJoin_AfterKeys) && order >= 0) {
            highest_key = std::max(highest_key, order);
            lowest_key = std::min(lowest_key, order);
        }
        // All slave columns are set once, at the first pair and before a key is hidden. Done again
        // for a later pair, it would undo the hiding of the earlier key.
        if (first) {
            for (const auto& [id, column] : slave_columns) {
                setProp(*column);
                if (placing && column->getOutputOrder() >= 0) {
                    free.try_emplace(column->getOutputOrder(), *column);
                }
            }
        }
        if (slave_column->getOutputOrder() >= 0) {
            if (placing) {
                const auto& slave_prop = *slave_column;
                // The key column must leave the free ones, or place_free_columns would set it
                // again without the hiding done below. It is found by comparing properties, as the
                // map holds copies.
                const auto same = std::find_if(free.begin(), free.end(),
                                               [&](const auto& entry) { return entry.second == slave_prop; });
                if (same != free.end()) {
                    free.erase(same);
                }
            }
            // The master's key column stays as it is, so the matching slave column is set hidden
            // beside it.
            setProp(qvx::dbo::views::hidden(*slave_column));
        }
    }
    valid_ = true;
    if (joined_.empty()) {
        return;
    }
    if (placing && !free.empty()) {
        place_free_columns(free, lowest_key, highest_key);
    }
    build_lines();
}

void QVX_DBO_ResultJoin::place_free_columns(const std::map<int, QVX_DBO_ColumnProp>& free, int lowestKey,
                                            int highestKey) {
    ColumnMap master_columns;
    // Only visible master columns count for finding a gap or an end.
    master()->sizeColumns(true, &master_columns);
    const int count = static_cast<int>(free.size());
    int lowest = 1000000;
    int highest = 0;
    int below_keys = INT_MIN;
    for (const auto& [id, column] : master_columns) {
        const int order = column->getOutputOrder();
        lowest = std::min(lowest, order);
        highest = std::max(highest, order);
        if (order < lowestKey) {
            below_keys = std::max(below_keys, order);
        }
    }
    int start = 0;
    switch (orderMode_) {
        case DBO_ResultJoin_BeforeMaster:
            // With the lowest master order 5 and two free columns the start is 3; with the lowest
            // order 1 it is held at 0.
            start = std::max(lowest - count, 0);
            break;
        case DBO_ResultJoin_BeforeKeys:
            // Goes directly before the first key, but not onto the nearest master column below it.
            // For a key at 5, another column at 0 and two free columns, the start is max(1, 3) = 3
            // and they take 3 and 4. With that other column at 4 the start is 5.
            start = below_keys == INT_MIN ? std::max(lowestKey - count, 0) : std::max(below_keys + 1, lowestKey - count);
            break;
        case DBO_ResultJoin_AfterKeys:
            start = highestKey + 1;
            break;
        default:
            start = highest + 1;
            break;
    }
    // The numbers follow on without gaps: slave orders 1 and 4 become start and start + 1.
    for (const auto& [order, column] : free) {
        QVX_DBO_ColumnProp placed(column);
        placed.setOutputOrder(start++);
        setProp(placed);
    }
}

void QVX_DBO_ResultJoin::build_lines() {
    std::vector<const QVX_DBO_ColumnProp*> master_keys;
    std::vector<const QVX_DBO_ColumnProp*> slave_keys;
    std::vector<int> master_dims;
    std::vector<int> slave_dims;
    // Both sides are gathered in one pass, so position n names the same pair in all four lists.
    // The pointers lead into joined_, which must not change while they are in use.
    for (const auto& [item, columns] : joined_) {
        master_keys.push_back(&columns.first);
        slave_keys.push_back(&columns.second);
        master_dims.push_back(columns.first.getDim());
        slave_dims.push_back(columns.second.getDim());
    }
    QVX_DBO_Result& master_view = *master();
    const auto partners = [&](auto&& partner_of) {
        total_ = joinOnly_ ? 0 : masterLines_;
        masterToSlave_.emplace(static_cast<std::size_t>(masterLines_), -1);
        slaveToView_.emplace(static_cast<std::size_t>(slaveLines_), -1);
        if (joinOnly_) {
            viewToMaster_.emplace();
        }
        for (int line = 0; line < masterLines_; ++line) {
            const std::optional<int> slave_line = partner_of(line);
            if (!slave_line) {
                continue;
            }
            (*masterToSlave_)[static_cast<std::size_t>(line)] = *slave_line;
            int& shown = (*slaveToView_)[static_cast<std::size_t>(*slave_line)];
            // Several master lines can share a slave line; the first view line that shows it is
            // kept.
            if (shown == -1) {
                // total_ is still the count before this line is added, which is the number the
                // line gets in the view.
                shown = joinOnly_ ? total_ : line;
            }
            if (joinOnly_) {
                // Added in rising order, which the binary search in lineFromRef depends on.
                viewToMaster_->push_back(line);
                ++total_;
            }
        }
    };
    const auto cell_of = [](QVX_DBO_Result& view, int line, const std::vector<const QVX_DBO_ColumnProp*>& keys) {
        return [&view, line, &keys](std::size_t at) { return view.getValue(line, *keys[at]); };
    };
    // Both sides have to qualify, because keys packed from the master are looked up among those
    // packed from the slave. Each side is packed by its own dimensions.
    if (qvx::dbo::views::packable(slave_dims) && qvx::dbo::views::packable(master_dims)) {
        // Up to two numeric keys: one packed number each, in a hash map.
        std::unordered_map<std::uint64_t, int> slave_lines;
        slave_lines.reserve(static_cast<std::size_t>(slaveLines_));
        for (int line = 0; line < slaveLines_; ++line) {
            // The first slave line with a key is kept. Later lines with the same key are no one's
            // partner and have no view line.
            slave_lines.try_emplace(qvx::dbo::views::packed_key(slave_dims, cell_of(*slave(), line, slave_keys)), line);
        }
        if (slave_lines.empty()) {
            return;
        }
        partners([&](int line) -> std::optional<int> {
            const auto found = slave_lines.find(qvx::dbo::views::packed_key(master_dims, cell_of(master_view, line, master_keys)));
            return found == slave_lines.end() ? std::nullopt : std::optional(found->second);
        });
        return;
    }
    // The comparison reaches the dimensions through this pointer, captured by reference, so
    // setting it later also affects the copy of the comparison inside the map.
    const std::vector<int>* dims = &slave_dims;
    // The first column that differs decides. Keys equal in all columns are not less either way,
    // which makes them the same key for the map.
    const auto key_less = [&dims](const Key& a, const Key& b) {
        for (std::size_t at = 0; at < a.size(); ++at) {
            const int dim = (*dims)[at];
            const int order = dim == -22 ? compare_texts(a[at].text, b[at].text) : compare_values(a[at].cell, b[at].cell, dim);
            if (order != 0) {
                return order < 0;
            }
        }
        return false;
    };
    std::map<Key, int, decltype(key_less)> slave_lines(key_less);
    for (int line = 0; line < slaveLines_; ++line) {
        Key key;
        for (const QVX_DBO_ColumnProp* column : slave_keys) {
            key.push_back(key_value(*slave(), line, *column));
        }
        // As with packed keys, the first slave line of a key stays.
        slave_lines.try_emplace(std::move(key), line);
    }
    if (slave_lines.empty()) {
        return;
    }
    // From here on keys built from master cells are looked up, and the comparison goes by the
    // master's dimensions.
    dims = &master_dims;
    partners([&](int line) -> std::optional<int> {
        Key key;
        for (const QVX_DBO_ColumnProp* column : master_keys) {
            key.push_back(key_value(master_view, line, *column));
        }
        const auto found = slave_lines.find(key);
        return found == slave_lines.end() ? std::nullopt : std::optional(found->second);
    });
}

const dboReadVal* QVX_DBO_ResultJoin::getValuePt(int line, const QVX_DBO_ColumnProp& column) {
    // A slave column is read from the partner line and has no cell where the master line has none.
    // Other columns are read from the master line.
    if (slaveColumns_.contains(column.getColumnId())) {
        const int slave_line = lineToRefSlave(line);
        return slave_line < 0 || !slave() ? nullptr : slave()->getValuePt(slave_line, column);
    }
    const int master_line = lineToRef(line);
    return master_line < 0 ? nullptr : QVX_DBO_ResultProp::getValuePt(master_line, column);
}

int QVX_DBO_ResultJoin::lineToRef(int line) const {
    if (total_ < 0) {
        return line;
    }
    if (line < 0 || line >= total_) {
        return -1;
    }
    return viewToMaster_ ? (*viewToMaster_)[static_cast<std::size_t>(line)] : line;
}

int QVX_DBO_ResultJoin::lineToRefSlave(int line) const {
    if (total_ < 0) {
        // Before the first build no partner is known, so the answer is -1 and not the line itself.
        return -1;
    }
    // Two steps, from view line to master line and from there to the partner, since masterToSlave_
    // is indexed by master lines.
    const int master_line = lineToRef(line);
    if (master_line < 0 || !masterToSlave_) {
        return -1;
    }
    return (*masterToSlave_)[static_cast<std::size_t>(master_line)];
}

int QVX_DBO_ResultJoin::lineFromRef(int line) const {
    if (total_ < 0) {
        return line;
    }
    if (line < 0) {
        return -1;
    }
    if (!viewToMaster_) {
        return line;
    }
    const auto found = std::lower_bound(viewToMaster_->begin(), viewToMaster_->end(), line);
    return found != viewToMaster_->end() && *found == line ? static_cast<int>(found - viewToMaster_->begin()) : -1;
}

// Once lines are matched, gives the first view line that shows the slave line, or -1 if it is no
// one's partner.
int QVX_DBO_ResultJoin::lineFromRefSlave(int line) const {
    if (total_ < 0) {
        return line;
    }
    if (line < 0 || line >= slaveLines_) {
        return -1;
    }
    return slaveToView_ ? (*slaveToView_)[static_cast<std::size_t>(line)] : line;
}

int QVX_DBO_ResultJoin::numbEqualColumns() const {
    return static_cast<int>(joined_.size());
}

void QVX_DBO_ResultJoin::setLinesWithJoinOnly(bool joinOnly) {
    if (joinOnly != joinOnly_) {
        // The choice changes which lines exist, so the result number moves; setOrderMode changes
        // only where columns stand and raises the column number.
        increaseUpdateNoResult();
        resetLocalData();
        joinOnly_ = joinOnly;
    }
}

// Tells whether the mode has changed. The columns are placed anew at the next sizeLines.
bool QVX_DBO_ResultJoin::setOrderMode(DBO_ResultJoin_OrderMode_t mode) {
    if (mode == orderMode_) {
        return false;
    }
    increaseUpdateNoColumns();
    resetLocalData();
    orderMode_ = mode;
    return true;
}

void QVX_DBO_ResultJoin::resetLocalData() {
    QVX_DBO_ResultProp::resetLocalData();
    // total_ and the line maps keep their old content until sizeLines builds again.
    valid_ = false;
}
