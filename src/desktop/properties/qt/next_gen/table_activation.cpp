#include <functional>
#include <optional>
#include <vector>

#include "next_gen/table_commands.h"
#include "next_gen/table_view_impl.h"

namespace qvx::properties::nextGen::detail {

namespace {

// The check state of a cell that has one; a state that does not read as a number counts as unchecked.
std::optional<Qt::CheckState> check_state_of(const QModelIndex& source) {
    const QVariant data = source.data(Qt::CheckStateRole);
    if (!data.isValid() || !data.canConvert<int>()) {
        return std::nullopt;
    }
    bool ok = false;
    const int state = data.toInt(&ok);
    return ok ? static_cast<Qt::CheckState>(state) : Qt::Unchecked;
}

void set_state(QTableViewImpl& view, const QModelIndex& source, Qt::CheckState state) {
    if (source.flags().testFlag(Qt::ItemIsUserCheckable)) {
        view.table_model().setData(source, static_cast<int>(state), Qt::CheckStateRole);
    }
}

// Gives each selected cell with a check state the state `target` answers for its current one.
void switch_selected(QTableViewImpl& view, const std::function<Qt::CheckState(Qt::CheckState)>& target) {
    for (const QModelIndex& source : view.selected_source_indexes()) {
        const auto state = check_state_of(source);
        if (state && target(*state) != *state) {
            set_state(view, source, target(*state));
        }
    }
}

}  // namespace

bool has_check_state(const QTableViewImpl& view) {
    for (const QModelIndex& source : view.selected_source_indexes()) {
        if (check_state_of(source)) {
            return true;
        }
    }
    return false;
}

void activate_selected(QTableViewImpl& view) {
    switch_selected(view, [](Qt::CheckState) { return Qt::Checked; });
}

void deactivate_selected(QTableViewImpl& view) {
    switch_selected(view, [](Qt::CheckState) { return Qt::Unchecked; });
}

void invert_activation(QTableViewImpl& view) {
    switch_selected(view, [](Qt::CheckState state) { return state == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
}

void set_all_check_states(QTableViewImpl& view, Qt::CheckState state) {
    const QModelIndex current = view.currentIndex();
    if (!current.isValid()) {
        return;
    }
    const SortFilterModel& proxy = view.proxy();
    // Found first, as a write can move rows of a sorted view, and followed as objects come and go.
    std::vector<QPersistentModelIndex> sources;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        sources.emplace_back(proxy.mapToSource(proxy.index(row, current.column())));
    }
    for (const QModelIndex& source : sources) {
        const auto current_state = check_state_of(source);
        if (current_state && *current_state != state) {
            set_state(view, source, state);
        }
    }
}

}  // namespace qvx::properties::nextGen::detail
