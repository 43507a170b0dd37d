#pragma once
// Where the keyboard focus and the keys go while an item delegate's editor has a list open, as the delegate's
// event filter sees them.

class QEvent;
class QObject;
class QWidget;

namespace qvx::qt {

/// Whether the window that has the keyboard focus now is one of `editor`'s own, such as the open list of its
/// combo box. The window system can activate that list after it has closed, when the list opened and closed
/// before the program read the activation (keys typed ahead on a busy machine); the focus has then not left
/// the editor, and it returns to it with the editor's own window. False while no window has the focus.
bool focusWindowIsPartOf(const QWidget& editor);

/// Has `filter` watch the lists of the combo boxes within `editor`, for `noteListKey` and `listTookKey`.
void watchListsOf(QWidget& editor, QObject& filter);

/// For the watching filter, before anything else: notes a key that an editor's open list is offered first, for
/// the rest of this turn of the event loop. True when `watched` is such a list; its events are its own.
bool noteListKey(const QObject* watched, const QEvent* event);

/// Whether `event`, at `editor` or one of its parts, is the press of a key that the editor's open list took and
/// closed on in this turn of the event loop (Escape, Return, F4); once only. A key typed before the list opened
/// is sent to the editor's window; once the list has closed on it, its press would reach the editor as well and
/// close it. A later press of the same key is the editor's.
bool listTookKey(QWidget& editor, const QEvent* event);

}  // namespace qvx::qt
