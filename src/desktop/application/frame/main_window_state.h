#pragma once
// The check of a stored main-window state before Qt restores it.

class QByteArray;

namespace qvx::qt::frame {

/// Whether `state`, as `QMainWindow::saveState` writes it, holds whole records of tool bars and docks that Qt can
/// restore: known markers, dock and tool-bar areas Qt has, counts and texts within the bytes there, nesting that
/// stops, and nothing after the last record. Qt takes a damaged area or count for good and then reads or writes
/// beyond its own tables, or loops for billions of items; a state refused here is to be left unrestored. It does
/// not look at the version word, which `restoreState` compares itself.
bool is_whole_main_window_state(const QByteArray& state);

}  // namespace qvx::qt::frame
