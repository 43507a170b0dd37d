#pragma once
// Where an item delegate's event filter sends the events of an editor made of several widgets: the keys of the
// widget with the focus close or commit the editor, as on a one-widget editor; the other parts and the open
// lists of its combo boxes keep theirs; the focus leaving the editor as a whole commits it; and a click on an
// entry of an open list commits it at once.

#include <functional>

class QEvent;
class QObject;
class QWidget;

namespace qvx::qt {

class SimpleEnumBox;

/// Has `filter` watch the widgets of `editor` for `routeEditorEvent`: the end of its chain of focus proxies, the
/// other parts and the lists of its combo boxes. The view watches the editor itself.
void watchEditorParts(QWidget& editor, QObject& filter);

/// Where a delegate's event filter sends an event at a widget it watches.
struct EditorEventRoute {
    enum class To {
        watched,   ///< the base delegate's filter, at the watched widget: it is no part of an editor
        editor,    ///< the base delegate's filter, at `editor`: the event is the editor's as a whole
        part,      ///< on to the watched part itself, which keeps the event
        nowhere,   ///< swallowed
        finished,  ///< the editor is being deleted by itself with a value to be written: commit it, then close it
    };
    To to;
    QWidget* editor = nullptr;
};

/// Routes `event` at `watched`. Of an editor's parts other than its focus widget, and of its open lists, only the
/// focus leaving the editor is the editor's; the focus moving on to a window of the editor's own, such as its
/// list, is not. A key press that an open list took and closed on in this turn of the event loop is swallowed: a
/// key typed before the list opened is sent to the editor's window, and once the list has closed on it, its press
/// would reach the editor as well and close it. Notes what later events need: the clicks for
/// `commitOnClickedEntry` and the keys that the open lists are offered.
EditorEventRoute routeEditorEvent(QObject* watched, QEvent* event);

/// Marks `editor`, which deletes itself once its value is settled (as the callback editor does after its dialog),
/// as holding a value to be written: when its deletion comes while its view still shows it, `routeEditorEvent`
/// answers `To::finished`.
void markEditorFinished(QWidget& editor);

/// Deletes `editor` later, as an editor that ends itself: the focus leaving it meanwhile writes nothing, so that only
/// a value marked by `markEditorFinished` is written.
void endEditorItself(QWidget& editor);

/// Has `editor` end with `part`, a widget within it that deletes itself as the callback editor does: the part's
/// deletion deletes `editor` instead, the part with it, and a part marked by `markEditorFinished` marks `editor`.
void endWithEditorPart(QWidget& editor, QWidget& part);

/// Runs `call`, which may open a dialog as a child of `editor`, with every deletion of `editor` or of a widget around
/// it that is asked for meanwhile (a view letting go of an editor whose row was removed or whose model was reset) put
/// off until `call` is back, and asked for again then. Meanwhile the focus leaving `editor` for a dialog of any parent
/// does not end the edit. Answers whether `editor` is still there: a widget deleted outright, such as its view, takes
/// it along all the same.
bool whileEditorHeld(QWidget& editor, const std::function<void()>& call);

/// Runs `command`, a handler the user started from `editor` (a button beside its field, a callback editor's dialog),
/// as `whileEditorHeld` does. A std::exception it throws ends the command in the tool bar's warning box over
/// `editor`, which the view meanwhile keeps open. Answers whether the command ran to its end and `editor` is still
/// there.
bool runEditorCommand(QWidget& editor, const std::function<void()>& command);

/// Calls `commit` when `box` is activated by a click: a mouse release within the box that `routeEditorEvent` saw
/// in this turn of the event loop. Arrow keys and typing activate without committing.
void commitOnClickedEntry(SimpleEnumBox& box, std::function<void()> commit);

}  // namespace qvx::qt
