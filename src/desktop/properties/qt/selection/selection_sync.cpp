#include "selection/selection_sync.h"

#include <qvx/assert/smart_assert.h>
#include <qvx/editors/toolbar.h>

#include <QSignalBlocker>
#include <algorithm>
#include <utility>
#include <vector>

namespace qvx::properties::detail {

namespace {

// Calls `missing` for each key of `keys` that `others` lacks, in one walk over both sorted sets.
template <typename Missing>
void for_each_missing(const std::set<ObjectKey>& keys, const std::set<ObjectKey>& others, Missing missing) {
    auto other = others.begin();
    for (const ObjectKey& key : keys) {
        while (other != others.end() && *other < key) {
            ++other;
        }
        if (other == others.end() || key < *other) {
            missing(key);
        }
    }
}

}  // namespace

SelectionSync::SelectionSync(QAbstractItemView& view, std::shared_ptr<SelectionManager<ObjectKey>> manager,
                             Mapping mapping, Places places, ViewChanges view_changes)
    : view_(view),
      manager_(std::move(manager)),
      mapping_(std::move(mapping)),
      places_(places),
      view_changes_(view_changes) {
    // The manager's echo of a change the view made itself needs no work: the view shows it already. A listener
    // that changes the keys and tells the manager again while the view's change is announced is shown, and so is
    // a later one that turns them back to what the view told.
    manager_connection_ = manager_->selection_changed.connect([this] {
        if (!announcing_ || manager_->selected_keys != shown_keys_) {
            manager_to_view();
            if (announcing_) {
                shown_keys_ = manager_->selected_keys;
            }
        }
    });
    // Rows rebuilt while the change is announced (by a listener, say) take the view's selection with them, unseen
    // by its signals: the view shows none then.
    reset_connection_ =
        QObject::connect(view_.model(), &QAbstractItemModel::modelReset, &view_, [this] { shown_keys_.emplace(); });
    // A row added meanwhile may be one of an object the manager holds already, which the view does not show yet.
    insert_connection_ = QObject::connect(view_.model(), &QAbstractItemModel::rowsInserted, &view_, [this] {
        if (announcing_) {
            shown_keys_.reset();
        }
    });
    view_connection_ = QObject::connect(
        view_.selectionModel(), &QItemSelectionModel::selectionChanged, &view_,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            view_to_manager(selected, deselected);
        },
        Qt::DirectConnection);
    if (!view_connection_) {
        smartassert::makeSmartAssert("connected")
            .setFileContext(places_.connected.file, places_.connected.line)
            .debug("");
    }
}

SelectionSync::~SelectionSync() {
    QObject::disconnect(view_connection_);
    QObject::disconnect(reset_connection_);
    QObject::disconnect(insert_connection_);
}

boost::optional<ObjectKey> SelectionSync::key_of(const QModelIndex& view_index) const {
    const QAbstractProxyModel& proxy = *mapping_.proxy;
    const QModelIndex source = proxy.mapToSource(proxy.index(view_index.row(), view_index.column()));
    if (!source.isValid()) {
        smartassert::makeSmartAssert("src_idx.isValid()")
            .setFileContext(places_.source_index.file, places_.source_index.line)
            .debug("");
        return boost::none;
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
    // An update keeps the keys a listener changed within the announcement without telling yet: the view does not
    // show them, so what it shows is then unknown.
    const bool view_showed_keys =
        view_changes_ == ViewChanges::Rebuild || !announcing_ || manager_->selected_keys == shown_keys_;
    if (view_changes_ == ViewChanges::Rebuild) {
        manager_->selected_keys = view_keys();
    } else {
        update_manager(selected, deselected);
    }
    // A listener that fails, reading a property say, must not end the click or key that changed the selection.
    // A listener may change the view's selection from code meanwhile, which is announced within this one.
    const bool outermost = !std::exchange(announcing_, true);
    shown_keys_ = view_showed_keys ? std::make_optional(manager_->selected_keys) : std::nullopt;
    try {
        manager_->selection_changed();
    } catch (const std::exception& error) {
        qt::Toolbar::showExceptionSoon(view_.window(), error);
    } catch (...) {
        end_announcement(outermost);
        throw;
    }
    end_announcement(outermost);
}

void SelectionSync::end_announcement(bool outermost) {
    if (outermost) {
        announcing_ = false;
        shown_keys_.emplace();
    }
}

// A deselected object stays while a cell of its row is still selected.
void SelectionSync::update_manager(const QItemSelection& selected, const QItemSelection& deselected) {
    for (const QModelIndex& index : selected.indexes()) {
        if (auto key = key_of(index)) {
            manager_->selected_keys.insert(std::move(*key));
        }
    }
    std::set<ObjectKey>& keys = manager_->selected_keys;
    auto after_erased = keys.end();  // rows often go in key order: the key after the last one erased is tried first
    for (const QModelIndex& index : deselected.indexes()) {
        if (view_.selectionModel()->rowIntersectsSelection(index.row(), index.parent())) {
            continue;
        }
        if (const auto key = key_of(index)) {
            const auto found = after_erased != keys.end() && *after_erased == *key ? after_erased : keys.find(*key);
            if (found != keys.end()) {
                after_erased = keys.erase(found);
            }
        }
    }
}

void SelectionSync::manager_to_view() {
    {
        // The manager's keys are read in place: nothing can change them while the view's signals are blocked.
        const QSignalBlocker blocker(view_.selectionModel());
        const std::set<ObjectKey> shown = view_keys();
        const std::set<ObjectKey>& wanted = manager_->selected_keys;
        view_.selectionModel()->select(rows_missing_from(shown, wanted), QItemSelectionModel::Deselect);
        view_.selectionModel()->select(rows_missing_from(wanted, shown), QItemSelectionModel::Select);
    }
    view_.updateGeometry();
    view_.viewport()->update();
}

QItemSelection SelectionSync::rows_missing_from(const std::set<ObjectKey>& keys,
                                                const std::set<ObjectKey>& others) const {
    std::vector<int> rows;
    for_each_missing(keys, others, [this, &rows](const ObjectKey& key) {
        if (const auto row = mapping_.view_row_of(key)) {
            rows.push_back(*row);
        }
    });
    std::sort(rows.begin(), rows.end());
    const QAbstractItemModel& shown = *view_.model();
    const int last_column = shown.columnCount() - 1;
    QItemSelection selection;
    if (last_column < 0) {
        return selection;
    }
    for (auto row = rows.begin(); row != rows.end();) {
        const int first = *row;
        int last = first;
        while (++row != rows.end() && *row <= last + 1) {
            last = *row;
        }
        selection.select(shown.index(first, 0), shown.index(last, last_column));
    }
    return selection;
}

}  // namespace qvx::properties::detail
