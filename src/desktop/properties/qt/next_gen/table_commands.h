#pragma once
// The nextGen table's commands on its selected cells: clear, copy, cut and paste through the clipboard as
// tab-separated text, and switching the check state of boolean cells. Rows and columns are those the view
// shows; every write goes to the table model and passes by a cell its flags keep from being changed.

#include <Qt>

namespace qvx::properties::nextGen::detail {

class QTableViewImpl;

void clear_selected_cells(QTableViewImpl& view);
void copy_to_clipboard(QTableViewImpl& view);
void cut_to_clipboard(QTableViewImpl& view);
void paste_from_clipboard(QTableViewImpl& view);

/// Whether a selected cell has a check state.
bool has_check_state(const QTableViewImpl& view);
void activate_selected(QTableViewImpl& view);
void deactivate_selected(QTableViewImpl& view);
void invert_activation(QTableViewImpl& view);
/// Sets every shown row's cell in the current index's column to `state`; nothing without a current index.
void set_all_check_states(QTableViewImpl& view, Qt::CheckState state);

}  // namespace qvx::properties::nextGen::detail
