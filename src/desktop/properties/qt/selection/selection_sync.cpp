#include "selection/selection_sync.h"

#include <qvx/assert/smart_assert.h>

#include <QSignalBlocker>
#include <algorithm>
#include <iterator>

namespace qvx::properties::detail {

namespace {

std::set<ObjectKey> difference(const std::set<ObjectKey>& a, const std::set<ObjectKey>& b) {
    std::set<ObjectKey> result;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(result, result.end()));
    return result;
}

}  // namespace

SelectionSync::SelectionSync(QAbstractItemView& view, std::shared_ptr<SelectionManager<ObjectKey>> manager,
                             Mapping mapping, Places places, ViewChanges view_changes)
    : view_(view), manager_(std::move(manager)), mapping_(std::move(mapping)), places_(places), view_changes_(view_changes) {
    // The manager's echo of a change the view made itself needs no work: the view shows it already.
    manager_connection_ = manager_->selection_changed.connect([this] {
        if (!announcing_) {
            manager_to_view();
        }
    });
    view_connection_ = QObject::connect(
        view_.selectionModel(), &QItemSelectionModel::selectionChanged, &view_,
        [this](const QItemSelection& selected, const QItemSelection& deselected) { view_to_manager(selected, deselected); },
        Qt::DirectConnection);
    if (!view_connection_) {
        smartassert::makeSmartAssert("connected")
            .setFileContext(places_.connected.file, places_.connected.line)
            .debug("");
    }
}

SelectionSync::~SelectionSync() { QObject::disconnect(view_connection_); }

std::optional<ObjectKey> SelectionSync::key_of(const QModelIndex& view_index) const {
    const QAbstractProxyModel& proxy = *mapping_.proxy;
    const QModelIndex source = proxy.mapToSource(proxy.index(view_index.row(), view_index.column()));
    if (!source.isValid()) {
        smartassert::makeSmartAssert("src_idx.isValid()")
            .setFileContext(places_.source_index.file, places_.source_index.line)
            .debug("");
        return std::nullopt;
    }
    return mapping_.key_of(source);
}

std::set<ObjectKey> SelectionSync::view_keys() const {
    std::set<ObjectKey> keys;
    for (const QModelIndex& selected : view_.selectionModel()->selectedIndexes()) {
        if (auto key = key_of(selected)) {
            keys.insert(std::move(*key));
        }
    }
    return keys;
}

void SelectionSync::view_to_manager(const QItemSelection& selected, const QItemSelection& deselected) {
    if (view_changes_ == ViewChanges::Rebuild) {
        manager_->selected_keys = view_keys();
    } else {
        update_manager(selected, deselected);
    }
    announcing_ = true;
    try {
        manager_->selection_changed();
    } catch (...) {
        announcing_ = false;
        throw;
    }
    announcing_ = false;
}

// A deselected object stays while a cell of its row is still selected.
void SelectionSync::update_manager(const QItemSelection& selected, const QItemSelection& deselected) {
    for (const QModelIndex& index : selected.indexes()) {
        if (auto key = key_of(index)) {
            manager_->selected_keys.insert(std::move(*key));
        }
    }
    for (const QModelIndex& index : deselected.indexes()) {
        if (view_.selectionModel()->rowIntersectsSelection(index.row(), index.parent())) {
            continue;
        }
        if (const auto key = key_of(index)) {
            manager_->selected_keys.erase(*key);
        }
    }
}

void SelectionSync::manager_to_view() {
    {
        const QSignalBlocker blocker(view_.selectionModel());
        const std::set<ObjectKey> shown = view_keys();
        const std::set<ObjectKey> wanted = manager_->selected_keys;
        view_.selectionModel()->select(rows_of(difference(shown, wanted)), QItemSelectionModel::Deselect);
        view_.selectionModel()->select(rows_of(difference(wanted, shown)), QItemSelectionModel::Select);
    }
    view_.updateGeometry();
    view_.viewport()->update();
}

QItemSelection SelectionSync::rows_of(const std::set<ObjectKey>& keys) const {
    std::set<int> rows;
    for (const ObjectKey& key : keys) {
        if (const auto row = mapping_.view_row_of(key)) {
            rows.insert(*row);
        }
    }
    const QAbstractItemModel& shown = *view_.model();
    const int last_column = shown.columnCount() - 1;
    QItemSelection selection;
    if (last_column < 0) {
        return selection;
    }
    for (auto row = rows.begin(); row != rows.end();) {
        const int first = *row;
        int last = first;
        while (++row != rows.end() && *row == last + 1) {
            last = *row;
        }
        selection.select(shown.index(first, 0), shown.index(last, last_column));
    }
    return selection;
}

}  // namespace qvx::properties::detail
