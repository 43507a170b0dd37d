#pragma once
// Where the keyboard focus is, as an item delegate sees it when an editor's part loses the focus.

class QWidget;

namespace qvx::qt {

/// Whether the window that has the keyboard focus now is one of `editor`'s own, such as the open list of its
/// combo box. The window system can activate that list after it has closed, when the list opened and closed
/// before the program read the activation (keys typed ahead on a busy machine); the focus has then not left
/// the editor, and it returns to it with the editor's own window. False while no window has the focus.
bool focusWindowIsPartOf(const QWidget& editor);

}  // namespace qvx::qt
