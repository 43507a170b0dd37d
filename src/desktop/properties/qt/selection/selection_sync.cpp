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

std::set<ObjectKey> intersection(const std::set<ObjectKey>& a, const std::set<ObjectKey>& b) {
    std::set<ObjectKey> result;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(result, result.end()));
    return result;
}

}  // namespace

SelectionSync::SelectionSync(QAbstractItemView& view, std::shared_ptr<SelectionManager<ObjectKey>> manager,
                             Mapping mapping, Places places)
    : view_(view), manager_(std::move(manager)), mapping_(std::move(mapping)), places_(places) {
    manager_connection_ = manager_->selection_changed.connect([this] { manager_to_view(); });
    view_connection_ = QObject::connect(view_.selectionModel(), &QItemSelectionModel::selectionChanged, &view_,
                                        [this] { view_to_manager(); }, Qt::DirectConnection);
    if (!view_connection_) {
        smartassert::makeSmartAssert("connected")
            .setFileContext(places_.connected.file, places_.connected.line)
            .debug("");
    }
}

SelectionSync::~SelectionSync() { QObject::disconnect(view_connection_); }

std::set<ObjectKey> SelectionSync::view_keys() const {
    std::set<ObjectKey> keys;
    const QAbstractProxyModel& proxy = *mapping_.proxy;
    for (const QModelIndex& selected : view_.selectionModel()->selectedIndexes()) {
        const QModelIndex source = proxy.mapToSource(proxy.index(selected.row(), selected.column()));
        if (!source.isValid()) {
            smartassert::makeSmartAssert("src_idx.isValid()")
                .setFileContext(places_.source_index.file, places_.source_index.line)
                .debug("");
            continue;
        }
        if (auto key = mapping_.key_of(source)) {
            keys.insert(std::move(*key));
        }
    }
    return keys;
}

void SelectionSync::view_to_manager() {
    manager_->selected_keys = view_keys();
    manager_->selection_changed();
}

void SelectionSync::manager_to_view() {
    {
        const QSignalBlocker blocker(view_.selectionModel());
        const std::set<ObjectKey> shown = view_keys();
        const std::set<ObjectKey> wanted = manager_->selected_keys;
        for (const ObjectKey& key : intersection(shown, wanted)) {
            select_row(key, std::nullopt);
        }
        for (const ObjectKey& key : difference(shown, wanted)) {
            select_row(key, QItemSelectionModel::Deselect);
        }
        for (const ObjectKey& key : difference(wanted, shown)) {
            select_row(key, QItemSelectionModel::Select);
        }
    }
    view_.updateGeometry();
    view_.viewport()->update();
}

void SelectionSync::select_row(const ObjectKey& key, std::optional<QItemSelectionModel::SelectionFlag> command) {
    const auto row = mapping_.view_row_of(key);
    if (!row) {
        return;
    }
    const QAbstractItemModel& shown = *view_.model();
    const int last_column = shown.columnCount() - 1;
    if (command && last_column >= 0) {
        view_.selectionModel()->select(QItemSelection(shown.index(*row, 0), shown.index(*row, last_column)), *command);
    }
    for (int column = 0; column <= last_column; ++column) {
        view_.update(shown.index(*row, column));
    }
}

}  // namespace qvx::properties::detail
