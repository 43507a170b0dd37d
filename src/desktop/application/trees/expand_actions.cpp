#include "expand_actions.h"

#include <qvx/qt/action.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>

#include <QCoreApplication>
#include <QTreeView>

namespace {

// The entries' pictures. Their texts are the same for the tree view and the tree widget, translated in the tree
// view's context.
constexpr int expand_all_picture = 2431;
constexpr int collapse_all_picture = 2432;

// The item after `index` in depth-first pre-order over column 0, collapsed branches included; invalid after
// the last one.
QModelIndex next_in_pre_order(const QAbstractItemModel& model, QModelIndex index) {
    if (model.rowCount(index) > 0) {
        return model.index(0, 0, index);
    }
    while (index.isValid()) {
        const QModelIndex parent = index.parent();
        if (index.row() + 1 < model.rowCount(parent)) {
            return model.index(index.row() + 1, 0, parent);
        }
        index = parent;
    }
    return {};
}

// Whether the tree has an item with children that is expanded (or, for false, collapsed).
bool has_branch(const QTreeView& view, const bool expanded) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) {
        return false;
    }
    for (QModelIndex index = model->index(0, 0); index.isValid(); index = next_in_pre_order(*model, index)) {
        if (model->rowCount(index) > 0 && view.isExpanded(index) == expanded) {
            return true;
        }
    }
    return false;
}

QVX_QT_Action* make_action(QTreeView& view, const int picture, const QString& text, const char* slot) {
    auto* action = new QVX_QT_Action(qvx_qt_icon(picture, 16), text, &view, "action_expand");
    QObject::connect(action, SIGNAL(triggered()), &view, slot);
    return action;
}

QVX_QT_Action* add_and_enable(QVX_QT_Action* action, QVX_QT_Menu* menu, const bool enabled) {
    if (menu != nullptr) {
        menu->addAction(action);
    }
    action->setEnabled(enabled);
    return action;
}

}  // namespace

QVX_QT_Action* TreeExpandActions::addExpandAll(QTreeView& view, QVX_QT_Menu* menu) {
    if (expand_all_ == nullptr) {
        expand_all_ = make_action(view, expand_all_picture,
                                  QCoreApplication::translate("QVX_QT_TreeView", "&Expand All"), SLOT(expandAll()));
    }
    return add_and_enable(expand_all_, menu, has_branch(view, false));
}

QVX_QT_Action* TreeExpandActions::addCollapseAll(QTreeView& view, QVX_QT_Menu* menu) {
    if (collapse_all_ == nullptr) {
        collapse_all_ =
            make_action(view, collapse_all_picture, QCoreApplication::translate("QVX_QT_TreeView", "&Collapse All"),
                        SLOT(collapseAll()));
    }
    return add_and_enable(collapse_all_, menu, has_branch(view, true));
}
