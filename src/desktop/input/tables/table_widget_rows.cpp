#include "qvx/h/table_widget.h"

#include <qvx/qt/blockers.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Shows the hidden rows of a table while rows are removed, and hides them again where they then stand. The header
// works through every hidden row at each removal, so that a long selection broken into runs by hidden rows took
// time with the square of its rows. Rows are not sized to their contents meanwhile, which would size every row
// at each row shown. The changes of the row count are held meanwhile (`holds`), so that no one who hears of them
// sees the hidden rows shown; the caller tells them once the rows are hidden again.
class HiddenRowsShown {
  public:
    HiddenRowsShown(QVX_H_TableWidget& table, const std::set<int>& removed) : table_(table) {
        for (int row = 0; row < table.rowCount(); ++row)
            if (table.isRowHidden(row)) hidden_.push_back(row);
        if (hidden_.empty()) return;
        QHeaderView& header = *table.verticalHeader();
        QObject::disconnect(&header, &QHeaderView::sectionCountChanged, &table,
                            &QVX_H_TableWidget::signal_rowCountChanged);
        sizing_ = header.sectionResizeMode(hidden_.front());
        header.setSectionResizeMode(QHeaderView::Interactive);
        for (const int row : hidden_) table.setRowHidden(row, false);
        // Each kept row moves up by the rows removed above it.
        auto gone = removed.begin();
        int above = 0;
        std::vector<int> kept;
        for (const int row : hidden_) {
            for (; gone != removed.end() && *gone < row; ++gone) ++above;
            if (gone == removed.end() || *gone != row) kept.push_back(row - above);
        }
        hidden_ = std::move(kept);
    }
    HiddenRowsShown(const HiddenRowsShown&) = delete;
    HiddenRowsShown& operator=(const HiddenRowsShown&) = delete;
    ~HiddenRowsShown() {
        if (!sizing_) return;
        for (const int row : hidden_) table_.setRowHidden(row, true);
        QHeaderView& header = *table_.verticalHeader();
        header.setSectionResizeMode(*sizing_);
        QObject::connect(&header, &QHeaderView::sectionCountChanged, &table_,
                         &QVX_H_TableWidget::signal_rowCountChanged);
    }

    bool holds() const { return sizing_.has_value(); }

  private:
    QVX_H_TableWidget& table_;
    std::vector<int> hidden_;
    std::optional<QHeaderView::ResizeMode> sizing_;
};

std::set<int> row_range(int first, int count) {
    std::set<int> rows;
    for (int row = first; row < first + count; ++row) rows.insert(row);
    return rows;
}

}  // namespace

void QVX_H_TableWidget::addNewRow(bool clone) {
    setUpdatesEnabled(false);
    const std::set<int> selected = getSelectetRows();
    // The rows cloned are those shown now; a sorted table is sorted again at the end.
    const QVX_QT_SortingBlocker unsorted(this);
    const int added = selected.empty() ? 1 : static_cast<int>(selected.size());
    const int oldCount = rowCount();
    setRowCount(oldCount + added);
    if (rowCount() == 1) {
        createEmptyItems(0);
    } else if (clone && selected.empty()) {
        cloneRow(rowCount() - 2, rowCount() - 1);
    } else if (clone) {
        int to = oldCount;
        for (const int from : selected) cloneRow(from, to++);
    }
    setUpdatesEnabled(true);
    emit signal_rowsInserted(row_range(oldCount, added));
}

void QVX_H_TableWidget::insertNewRows(bool clone) {
    const std::set<int> selected = getSelectetRows();
    if (selected.empty()) return;
    setUpdatesEnabled(false);
    const QVX_QT_SortingBlocker unsorted(this);
    const int added = static_cast<int>(selected.size());
    const int first = *selected.begin();
    for (int i = 0; i < added; ++i) insertRow(first);
    if (clone) {
        int to = first;
        for (const int former : selected) cloneRow(former + added, to++);
    }
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(first, 0, first + added - 1, columnCount() - 1), true);
    setUpdatesEnabled(true);
    emit signal_rowsInserted(row_range(first, added));
}

void QVX_H_TableWidget::appendNewRows(int count, CreateType type) {
    if (count == -1) {
        if (type != EmptyItems) {
            addNewRow(type == CloneLastRow);
            return;
        }
        const int before = rowCount();
        addNewRow(false);
        if (rowCount() != before) createEmptyItems(before);
        return;
    }
    if (count <= 0) return;
    const int oldCount = rowCount();
    const QVX_QT_SortingBlocker unsorted(this);
    setRowCount(oldCount + count);
    if (type == NoItems) return;
    for (int row = oldCount; row < oldCount + count; ++row) {
        if (type == EmptyItems)
            createEmptyItems(row);
        else if (oldCount >= 1)
            cloneRow(oldCount - 1, row);
    }
}

bool QVX_H_TableWidget::cloneRow(int from, int to) {
    const auto outside = [this](int row) { return row < 0 || row >= rowCount(); };
    if (from == to || outside(from) || outside(to)) return false;
    // Each cell placed may move the row of a sorted table; the table is sorted again once the row is whole.
    const QVX_QT_SortingBlocker unsorted(this);
    for (int column = 0; column < columnCount(); ++column)
        if (const QTableWidgetItem* source = item(from, column)) placeOwn(to, column, source->clone());
    return true;
}

void QVX_H_TableWidget::deleteSelectedRows() {
    const std::set<int> selected = getSelectetRows();
    if (!selected.empty()) emit signal_rowsAboutToDelete(selected);
    // The selection goes first and each run of adjacent rows at once, the lowest run last: a long selection is
    // not removed row by row, with the selection worked out anew for every one.
    clearSelection();
    std::vector<std::pair<int, int>> held_counts;
    {
        const HiddenRowsShown kept(*this, selected);
        for (auto row = selected.rbegin(); row != selected.rend();) {
            const int bottom = *row;
            int top = bottom;
            while (++row != selected.rend() && *row == top - 1) top = *row;
            const int before = rowCount();
            model()->removeRows(top, bottom - top + 1);
            if (kept.holds()) held_counts.emplace_back(before, rowCount());
        }
    }
    for (const auto& [before, after] : held_counts) emit signal_rowCountChanged(before, after);
    if (!selected.empty()) emit signal_rowsDeleted(selected);
    if (rowCount() > 0) selectRow(rowCount() - 1);
}

void QVX_H_TableWidget::slot_addNewRow() { addNewRow(true); }

void QVX_H_TableWidget::slot_insertRow() { insertNewRows(true); }

void QVX_H_TableWidget::slot_deleteSelectedRows() { deleteSelectedRows(); }
