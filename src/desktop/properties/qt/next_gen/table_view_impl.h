#pragma once
// The table inside the nextGen table view: owns the table model, shows it through the sort and filter
// proxy, edits cells with the property delegate, shares its selection with the selection manager and turns
// the clipboard keys into the table commands.

#include <QPersistentModelIndex>
#include <QTableView>
#include <boost/signals2/connection.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "next_gen/sort_filter_model.h"
#include "next_gen/table_model.h"
#include "table/deferred_call.h"

namespace qvx::properties::detail {
class SelectionSync;
}

namespace qvx::properties::nextGen::detail {

class QTableViewImpl : public QTableView {
  public:
    /// Makes a new object for a pasted line past the last row; an empty key when it made none.
    using PasteRowCreator = std::function<ObjectKey(const std::vector<std::wstring>& pieces)>;

    QTableViewImpl(std::unique_ptr<QtTableModelBase> table_model, Context& context, QWidget* parent);
    ~QTableViewImpl() override;

    QtTableModelBase& table_model() const { return *source_model; }
    SortFilterModel& proxy() const { return *sort_filter_model; }
    /// The selected cells in the selection model's order, as cells of the table model. They follow their objects as
    /// rows come and go, and turn invalid when an object is removed. A cell of a column hidden through the column
    /// menu is invalid from the start, so that the commands on the selection leave it alone.
    QList<QPersistentModelIndex> selected_source_indexes() const;
    /// The view index of an object's row, in the first column the proxy shows; invalid when it is hidden.
    QModelIndex view_index_of(const ObjectKey& key) const;

    PasteRowCreator paste_row_creator;

    /// Runs a command that writes cells, such as a paste or an activation: the rows are sorted and laid out once
    /// after it, and an object that cannot be made or written ends it with the tool bar's warning, the cells
    /// written before it kept.
    void write_cells(const std::function<void(QTableViewImpl&)>& command);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reset() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                     const QVector<int>& roles = QVector<int>()) override;

  private:
    /// Makes the rows from `first` to `last` as tall as their contents.
    void fit_rows(int first, int last);
    /// Runs `command`, ending an exception it throws with the warning the tool bar shows for its buttons.
    void warning_of_failure(const std::function<void()>& command);
    void clear_current_if_on(const ObjectKey& key);

    std::unique_ptr<QtTableModelBase> source_model;
    SortFilterModel* sort_filter_model;
    bool first_show = true;
    properties::detail::DeferredCall resort;
    properties::detail::DeferredCall refit_all;
    boost::signals2::scoped_connection removal_guard;
    std::unique_ptr<properties::detail::SelectionSync> selection_sync;
};

}  // namespace qvx::properties::nextGen::detail
