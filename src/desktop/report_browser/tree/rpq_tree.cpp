/*
 * Turns mouse, keyboard and menu input on the report tree into changes of an entry's active mark
 * and into signals for the views. The same class works over two models, the full RpqModel and the
 * picture list of RpqProxy, and asks by qobject_cast which one it has. signalTreeClicked tells
 * that an entry was chosen, signalTreeChanged that marks were switched or an update was asked for.
 * A click on an icon spans three handlers: the press clears iconSelection_, the release records
 * the selection in it, and the clicked signal applies the new mark to it. The delegate at the end
 * draws modules and chapter groups in bold.
 */
#include "pgrview/rpq_tree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "pgrview/entry_commands.h"
#include "pgrview/pgr_view.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "properties_dialog.h"
#include "qvx/qt/action.h"
#include "qvx/qt/held_keys.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/pictures.h"

namespace {
constexpr int actionIconSize = 16;
constexpr int removeIcon = 1107;
}  // namespace

RpqTree::RpqTree(PgrDoc* document, QAbstractItemModel* model, QWidget* parent, const char* name)
    : QVX_QT_TreeView(parent, name), document_(document) {
    // The model has to be set before the connections below: Qt creates the selection model in
    // setModel, and selectionModel() would return null without it. Setting another model later
    // brings a new selection model that lacks the currentChanged connection.
    setModel(model);
    setItemDelegate(new RpqTreeDelegate(this));
    header()->hide();
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setTreeTipEnabled(true);
    setInternalDragDropEnabled(true, true);
    remove_ = new QVX_QT_Action(QIcon(qvx_qt_pixmap(removeIcon, actionIconSize)), tr("&Remove"), this, "action_delete");
    update_ = new QVX_QT_Action(tr("&Update"), this, "action_update");
    properties_ = new QVX_QT_Action(tr("&Properties"), this, "action_properties");
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &RpqTree::slotCurrentChanged);
    // Return and a double click switch the entry as Space does, and the views follow as they do for Space.
    connect(this, &QAbstractItemView::activated, this, &RpqTree::switchAndAnnounce);
    connect(this, &QAbstractItemView::clicked, this, &RpqTree::slotItemClicked);
    connect(this, &QWidget::customContextMenuRequested, this, &RpqTree::slotContextMenuRequested);
    connect(remove_, &QAction::triggered, this, &RpqTree::slotRemove);
    connect(update_, &QAction::triggered, this, &RpqTree::slotUpdate);
    connect(properties_, &QAction::triggered, this, &RpqTree::slotProperties);
    expandAll();
}

RpqTree::~RpqTree() = default;

// Relies on the model storing an RpqNode pointer in its indexes. An invalid index, such as the
// current one of an empty tree, gives null, and callers test for that.
RpqNode* RpqTree::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<RpqNode*>(index.internalPointer()) : nullptr;
}

// The two models share no common interface for this lookup, so each is tried in turn. With neither
// of them the result is an invalid index.
QModelIndex RpqTree::indexOf(RpqNode* node) const {
    if (auto* full = qobject_cast<RpqModel*>(model()))
        return full->indexOf(node);
    if (auto* pictures = qobject_cast<RpqProxy*>(model()))
        return pictures->indexOf(node);
    return {};
}

bool RpqTree::isFullTree() const {
    return qobject_cast<RpqModel*>(model()) != nullptr;
}

bool RpqTree::markOf(const QModelIndex& index) const {
    if (auto* full = qobject_cast<RpqModel*>(model()))
        return full->isActive(index);
    if (auto* pictures = qobject_cast<RpqProxy*>(model()))
        return pictures->isActive(index);
    return false;
}

// Flips the mark without telling the views. switchAndAnnounce adds the signal and names the same
// entry as first and last of the changed range.
void RpqTree::slotActivated(QModelIndex index) {
    if (!index.isValid())
        return;
    setActiveTree(model(), index, !markOf(index));
}

void RpqTree::switchAndAnnounce(const QModelIndex& index) {
    if (!index.isValid())
        return;
    slotActivated(index);
    RpqNode* node = nodeOf(index);
    emit signalTreeChanged(node, node);
}

// Only the press of Space switches the entry: the repeats of a held key would switch it back and forth.
void RpqTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !qvx_qt_isRepeatedToggleKey(event))
        switchAndAnnounce(currentIndex());
    QVX_QT_TreeView::keyPressEvent(event);
}

void RpqTree::mousePressEvent(QMouseEvent* event) {
    // Drops what an earlier release may have recorded without a click following it, so that it
    // cannot be applied to this click.
    iconSelection_.clear();
    QVX_QT_TreeView::mousePressEvent(event);
}

// Compares the horizontal position with the icon of the current entry. With the entry starting at
// 40 and an icon 16 wide, x from 40 to 56 counts as on the icon.
bool RpqTree::releasedOnIcon(const QPoint& position) const {
    const QModelIndex current = currentIndex();
    if (!model() || !current.isValid())
        return false;
    const QVariant decoration = model()->data(current, Qt::DecorationRole);
    if (!decoration.canConvert<QIcon>())
        return false;
    // The width the tree draws the icon at: an icon that also holds larger pictures is drawn no wider, and the
    // entry's text begins right after it.
    const int width = decoration.value<QIcon>().actualSize(viewOptions().decorationSize).width();
    const int left = visualRect(current).left();
    return position.x() >= left && position.x() <= left + width;
}

// The selection must be recorded before the base class sees the release. That call emits clicked,
// whose slot reads iconSelection_, and it may also reduce an extended selection to the clicked
// entry.
void RpqTree::mouseReleaseEvent(QMouseEvent* event) {
    iconSelection_.clear();
    if (selectionModel() && releasedOnIcon(event->pos()))
        iconSelection_ = selectionModel()->selectedIndexes();
    QVX_QT_TreeView::mouseReleaseEvent(event);
}

// Expects iconSelection_ to be filled, because first() and last() are taken from it;
// slotItemClicked checks this before calling.
void RpqTree::toggleIconSelection(const QModelIndex& clicked) {
    if (!isFullTree()) {
        // A picture switched by its icon leaves or joins the pictures the graphic view lists, as by a key.
        switchAndAnnounce(clicked);
        return;
    }
    // The clicked entry decides for the whole selection: if it was active, all selected entries
    // become inactive, whatever their own marks were. A mixed selection thus ends up uniform
    // instead of being inverted one by one.
    const bool value = !markOf(clicked);
    for (const QModelIndex& index : iconSelection_) {
        if (!index.isValid())
            continue;
        // Selects the entry again, since the release may have taken it out of the selection.
        selectionModel()->select(index, QItemSelectionModel::Select);
        setActiveTree(model(), index, value);
    }
    if (RpqNode* first = nodeOf(iconSelection_.first()))
        emit signalTreeChanged(first, nodeOf(iconSelection_.last()));
}

void RpqTree::slotItemClicked(QModelIndex index) {
    if (buttonState() != Qt::LeftButton || !index.isValid())
        return;
    // A click on the icon switches marks and ends here, without the signalTreeClicked that a click
    // on the text sends.
    if (!iconSelection_.isEmpty()) {
        toggleIconSelection(index);
        iconSelection_.clear();
        return;
    }
    // A click on the entry that is already current changes no index, so slotCurrentChanged stays
    // silent and this signal is what reports the click.
    if (RpqNode* node = nodeOf(index))
        emit signalTreeClicked(node);
}

void RpqTree::slotCurrentChanged(QModelIndex current, QModelIndex) {
    if (RpqNode* node = nodeOf(current))
        emit signalTreeClicked(node);
}

// Makes the entry current on behalf of another part of the program, without reporting it back.
void RpqTree::slotLineClicked(RpqNode* node) {
    if (!node)
        return;
    const QModelIndex index = indexOf(node);
    if (!index.isValid())
        return;
    // The selection model is a separate object and still calls slotCurrentChanged, but the
    // signalTreeClicked emitted there is dropped while this tree is blocked. The former state is
    // put back afterwards, so a caller that had already blocked the signals keeps them blocked.
    const bool blocked = blockSignals(true);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ToggleCurrent);
    blockSignals(blocked);
}

// slotLineClicked moves the current entry silently, and the signal is then sent once from here,
// even if the entry was current before.
void RpqTree::slotSetCurrent(QModelIndex index) {
    if (!index.isValid())
        return;
    slotLineClicked(nodeOf(index));
    if (RpqNode* node = nodeOf(index))
        emit signalTreeClicked(node);
}

void RpqTree::slotRemove() {
    auto* full = qobject_cast<RpqModel*>(model());
    if (full && currentIndex().isValid())
        full->removeEntry(currentIndex(), true);
}

void RpqTree::slotPaste() {
    EntryCommands(*this).paste();
}

// Null for both ends names no particular entry, unlike the signals sent after switching marks.
void RpqTree::slotUpdate() {
    emit signalTreeChanged(nullptr, nullptr);
}

void RpqTree::slotProperties() {
    RpqNode* node = nodeOf(currentIndex());
    if (!node)
        return;
    showPropertiesDialog(*this, *node);
}

// Several entries are chosen by whether an action is enabled at this moment, so the actions must
// have been brought up to date first; slotContextMenuRequested emits signalPrepareActions for
// that.
void RpqTree::addEditEntries(QMenu& menu) {
    using V = PgrView;
    menu.addMenu(V::menuSelect);
    menu.addMenu(V::menuTreeActivate);
    menu.addMenu(V::menuTreeDeactivate);
    menu.addSeparator();
    // Shows one of the two opposite commands: removing the contents is offered whenever inserting
    // them is not possible.
    menu.addAction(V::actionInsertContents->isEnabled() ? V::actionInsertContents : V::actionRemoveContents);
    menu.addSeparator();
    menu.addAction(V::actionInsertText);
    if (V::actionEditText->isEnabled()) {
        menu.addAction(V::actionEditText);
        menu.addAction(V::actionRemoveText);
    }
    menu.addSeparator();
    menu.addAction(V::actionInsertGraphic);
    if (V::actionSaveGraphic->isEnabled()) {
        menu.addAction(V::actionSaveGraphic);
        menu.addAction(V::actionEditCaption);
    }
    menu.addSeparator();
    menu.addAction(V::actionEditPaste);
    menu.addAction(remove_);
    menu.addSeparator();
    menu.addAction(update_);
    menu.addSeparator();
}

// The shared actions of PgrView are used throughout, so nothing is shown until they are available.
// The menu can live on the stack because exec does not return before it is closed.
void RpqTree::slotContextMenuRequested(QPoint point) {
    if (!PgrView::actionsAvailable())
        return;
    emit signalPrepareActions();
    QVX_QT_Menu menu(this, "tree_context");
    addExpandAll(&menu);
    addCollapseAll(&menu);
    menu.addSeparator();
    auto* full = qobject_cast<RpqModel*>(model());
    const QModelIndex current = currentIndex();
    RpqNode* node = nodeOf(current);
    if (full) {
        if (current.isValid())
            remove_->setEnabled(full->isRemovable(current));
        // When just the tree was read, a module without children may simply not be loaded yet. It
        // gets the load command in place of the editing entries.
        const bool unloaded = full->reading.treeOnly && node && node->is(RpqFlag::module) && node->children.empty();
        if (unloaded)
            menu.addAction(PgrView::actionLoadModul);
        else
            addEditEntries(menu);
    } else {
        menu.addAction(PgrView::actionFileExport);
        menu.addSeparator();
    }
    menu.addAction(properties_);
    menu.exec(viewport()->mapToGlobal(point));
}

// Modules and chapter groups are drawn bold, the groups in dark blue as well. The option is const
// and belongs to the view, so the changes go into a copy and do not carry over to the next entry.
void RpqTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* node = index.isValid() ? static_cast<const RpqNode*>(index.internalPointer()) : nullptr;
    if (!node || !(node->is(RpqFlag::module) || node->is(RpqFlag::chapterGroup))) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem bold = option;
    bold.font.setBold(true);
    if (node->is(RpqFlag::chapterGroup))
        bold.palette.setColor(QPalette::Text, Qt::darkBlue);
    QItemDelegate::paint(painter, bold, index);
}
