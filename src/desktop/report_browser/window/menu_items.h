#pragma once
// Filling a menu from a list of actions.

#include <QMenu>
#include <initializer_list>

/// Appends the actions in order; a null entry is a separator.
inline void addMenuItems(QMenu& menu, std::initializer_list<QAction*> items) {
    for (QAction* action : items) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
}
