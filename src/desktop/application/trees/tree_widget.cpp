#include <qvx/qt/blockers.h>
#include <qvx/qt/held_keys.h>
#include <qvx/qt/formatting.h>
#include <qvx/qt/tree_widget.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <vector>

#include "expand_actions.h"
#include "tree_tip.h"

namespace {

// The state that an item's children give it, once `changed`, one of them, has changed: checked or unchecked
// when all are, else partly checked. A partly checked child decides at once; otherwise the children are read
// outwards from the changed one, where the next different state usually is, up to the first that differs.
Qt::CheckState state_after_change(const QTreeWidgetItem& item, QTreeWidgetItem* changed, const int column) {
    const Qt::CheckState state = changed->checkState(column);
    if (state == Qt::PartiallyChecked) {
        return state;
    }
    const int at = item.indexOfChild(changed);
    const int count = item.childCount();
    for (int distance = 1; at - distance >= 0 || at + distance < count; ++distance) {
        for (const int index : {at - distance, at + distance}) {
            if (index >= 0 && index < count && item.child(index)->checkState(column) != state) {
                return Qt::PartiallyChecked;
            }
        }
    }
    return state;
}

}  // namespace

struct QVX_QT_TreeWidget::Impl {
    std::unique_ptr<TreeTip> tip;
    bool automatic_check_state_update = false;
    TreeExpandActions expand_actions;
};

QVX_QT_TreeWidget::QVX_QT_TreeWidget(QWidget* parent, const char* name)
    : QTreeWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    qvx_connect(this, SIGNAL(itemChanged(QTreeWidgetItem*, int)), this, SLOT(updateCheckState(QTreeWidgetItem*, int)));
}

QVX_QT_TreeWidget::~QVX_QT_TreeWidget() = default;

void QVX_QT_TreeWidget::setAutomaticCheckStateUpdate(const bool enabled) {
    impl_->automatic_check_state_update = enabled;
}

// Only the changed item's branch is walked down, and each item above it is given the state of its children
// on the way up, read from the child on the way: everything else keeps the states it had, which already
// agree with their children.
//
// Qt tells of every change of an item, typed text among them: a column where the item shows no check box
// has no check state to pass on, and its neighbours get none either.
void QVX_QT_TreeWidget::updateCheckState(QTreeWidgetItem* item, const int col) {
    if (!impl_->automatic_check_state_update || item == nullptr || !item->data(col, Qt::CheckStateRole).isValid()) {
        return;
    }
    const QVX_QT_SignalBlocker quiet(this);
    setCheckStateOnChildren(item, col);
    QTreeWidgetItem* changed = item;
    for (QTreeWidgetItem* above = item->parent(); above != nullptr; changed = above, above = above->parent()) {
        above->setCheckState(col, state_after_change(*above, changed, col));
    }
}

void QVX_QT_TreeWidget::setCheckStateOnChildren(QTreeWidgetItem* item, const int column) {
    if (item == nullptr) {
        return;
    }
    const QVX_QT_SignalBlocker quiet(this);
    std::vector<QTreeWidgetItem*> branches{item};
    while (!branches.empty()) {
        const QTreeWidgetItem* branch = branches.back();
        branches.pop_back();
        const Qt::CheckState state = branch->checkState(column);
        for (int index = 0; index < branch->childCount(); ++index) {
            QTreeWidgetItem* child = branch->child(index);
            if (state != Qt::PartiallyChecked) {
                child->setCheckState(column, state);
            }
            if (child->childCount() > 0) {
                branches.push_back(child);
            }
        }
    }
}

void QVX_QT_TreeWidget::setTreeTipEnabled(const bool enabled) {
    if (!enabled) {
        impl_->tip.reset();
    } else if (impl_->tip == nullptr) {
        impl_->tip = std::make_unique<TreeTip>(this);
    }
}

bool QVX_QT_TreeWidget::treeTipEnabled() const {
    return impl_->tip != nullptr;
}

QVX_QT_Action* QVX_QT_TreeWidget::addExpandAll(QVX_QT_Menu* menu) {
    return impl_->expand_actions.addExpandAll(*this, menu);
}

QVX_QT_Action* QVX_QT_TreeWidget::addCollapseAll(QVX_QT_Menu* menu) {
    return impl_->expand_actions.addCollapseAll(*this, menu);
}

bool QVX_QT_TreeWidget::viewportEvent(QEvent* event) {
    if (impl_->tip == nullptr || event->type() != QEvent::ToolTip) {
        return QTreeView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const QTreeWidgetItem* item = itemAt(help->pos())) {
        TreeTipItem tip_item{visualItemRect(item), -1, item->text(0)};
        if (const QIcon icon = item->icon(0); !icon.isNull()) {
            if (const QPixmap picture = icon.pixmap(tip_item.rect.size()); !picture.isNull()) {
                tip_item.icon_width = picture.width() + 7;
            }
        }
        offerTreeTip(*impl_->tip, *this, tip_item, header()->sectionSize(0), help->globalPos());
    }
    event->accept();  // the items' own tool tips stay hidden while tree tips are on
    return true;
}

bool QVX_QT_TreeWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return qvx_qt_isRepeatedToggleKey(event) || QTreeWidget::edit(index, trigger, event);
}
