#pragma once
// The "Expand All" and "Collapse All" entries of a tree's menus, made on first request and enabled only when
// they would change something.

class QTreeView;
class QVX_QT_Action;
class QVX_QT_Menu;

class TreeExpandActions {
  public:
    /// Adds the entry to `menu`; it is enabled when the tree has a collapsed item with children.
    QVX_QT_Action* addExpandAll(QTreeView& view, QVX_QT_Menu* menu);
    /// Adds the entry to `menu`; it is enabled when the tree has an expanded item with children.
    QVX_QT_Action* addCollapseAll(QTreeView& view, QVX_QT_Menu* menu);

  private:
    QVX_QT_Action* expand_all_ = nullptr;
    QVX_QT_Action* collapse_all_ = nullptr;
};
