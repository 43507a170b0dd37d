#pragma once
// Keeps the selected cells of a table view and a selection manager in step, in both directions. Both table
// views use it; each says how its view's cells map to object keys and rows.

#include <qvx/properties/object_key.h>
#include <qvx/properties/selection_manager.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <boost/optional.hpp>
#include <boost/signals2/connection.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "cells/cell_text.h"

namespace qvx::properties::detail {

class SelectionSync {
  public:
    struct Mapping {
        /// The proxy between the view and the source model.
        const QAbstractProxyModel* proxy;
        /// The object that a source-model cell shows, if any.
        std::function<boost::optional<ObjectKey>(const QModelIndex& source)> key_of;
        /// The view row of an object, if it has one.
        std::function<std::optional<int>(const ObjectKey&)> view_row_of;
    };
    /// Where the two step assertions are reported from.
    struct Places {
        ReportPlace connected;     ///< the view's selection signal could not be connected
        ReportPlace source_index;  ///< a selected view cell has no source cell
    };

    /// How a change of the view's selection reaches the manager.
    enum class ViewChanges {
        Rebuild,  ///< the manager's keys become the objects of the selected cells
        Update,   ///< newly selected objects are added; deselected ones leave unless a cell of their row stays
    };

    /// Connects `view`'s selection model and `manager`; both connections end with this object.
    SelectionSync(QAbstractItemView& view, std::shared_ptr<SelectionManager<ObjectKey>> manager, Mapping mapping,
                  Places places, ViewChanges view_changes = ViewChanges::Rebuild);
    ~SelectionSync();
    SelectionSync(const SelectionSync&) = delete;
    SelectionSync& operator=(const SelectionSync&) = delete;

    /// The objects of the view's selected cells, each once.
    std::set<ObjectKey> view_keys() const;
    /// Brings the manager's selection in line with the view's, then announces it.
    void view_to_manager(const QItemSelection& selected, const QItemSelection& deselected);
    /// Selects every cell of the manager's objects' rows and no cell of other objects, without writing back.
    void manager_to_view();

  private:
    boost::optional<ObjectKey> key_of(const QModelIndex& view_index) const;
    void update_manager(const QItemSelection& selected, const QItemSelection& deselected);
    /// The whole view rows of the objects of `keys` that `others` lacks, consecutive rows in one range.
    QItemSelection rows_missing_from(const std::set<ObjectKey>& keys, const std::set<ObjectKey>& others) const;
    void end_announcement(bool outermost);

    QAbstractItemView& view_;
    std::shared_ptr<SelectionManager<ObjectKey>> manager_;
    Mapping mapping_;
    Places places_;
    ViewChanges view_changes_;
    bool announcing_ = false;
    // While the view's change is announced, the keys it shows: those it told the manager, then those of the last
    // change a listener told; none once the rows were rebuilt. Unknown where a change of the view's within the
    // announcement was added to keys a listener had changed without telling yet, or where rows were added.
    std::optional<std::set<ObjectKey>> shown_keys_;
    boost::signals2::scoped_connection manager_connection_;
    QMetaObject::Connection view_connection_;
    QMetaObject::Connection reset_connection_;
    QMetaObject::Connection insert_connection_;
};

}  // namespace qvx::properties::detail
