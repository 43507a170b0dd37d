#pragma once
// The report browser's commands as one table: each row makes one action of the shared set, with its text,
// shortcut, icon, first state and where its `triggered()` goes.

#include <span>

class QVX_QT_Action;

namespace action_table {

/// Where an action's `triggered()` goes.
enum class Route {
    view,        ///< the slot of the current report window
    document,    ///< the slot of the current document
    parent,      ///< the slot of the widget the set is made for (the host's main window)
    zoomMapper,  ///< the zoom mapper, with `zoom` as its value
    none,        ///< handled by the program environment itself
};

/// Bits of `Row::state`.
enum State : unsigned {
    disabled = 0x1,
    checkable = 0x2,
    checked = 0x4,
    untranslated = 0x8,  ///< the zoom presets' texts
    parentless = 0x10,   ///< has no parent; goes with the set all the same
    onParent = 0x20,     ///< added to the parent widget, so its shortcut works without a menu
    uncollected = 0x40,  ///< not registered with the collector
    hostFiles = 0x80,    ///< made only when the host opens files itself
};

struct Row {
    QVX_QT_Action** member;
    const char* objectName;  ///< null for the program environment's actions
    const char* text;
    const char* shortcuts;  ///< "; "-separated key sequences
    int icon;               ///< number in the icon catalogue, 0 for none
    unsigned state;
    Route route;
    const char* slot;       ///< a slot signature, "slotFileSave()"
    int zoom;               ///< the zoom mapper's value
    int environmentAction;  ///< the program environment's action number, 0 for an own action
    int environmentFlags;
};

/// Every action, in the order they are made.
std::span<const Row> rows();

}  // namespace action_table
