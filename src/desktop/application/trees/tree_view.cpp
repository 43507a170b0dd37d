#include <qvx/qt/tree_view.h>
#include <qvx/qt/held_keys.h>

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "expand_actions.h"
#include "tree_tip.h"

namespace {

// How long the mouse rests over an item during a drag before the item opens.
constexpr int auto_open_delay_ms = 750;
// The size of the pictures that a drag and the insertion line take from the items.
constexpr int drag_picture_size = 16;

QIcon decoration_icon(const QModelIndex& index) {
    const QVariant decoration = index.data(Qt::DecorationRole);
    return decoration.canConvert<QIcon>() ? qvariant_cast<QIcon>(decoration) : QIcon();
}

// Whether `y` lies in the upper half of `rect`, its middle included.
bool in_upper_half(const int y, const QRect& rect) {
    return y <= rect.top() + rect.height() / 2;
}

}  // namespace

struct QVX_QT_TreeViewData::Fields {
    int button_state = 0;
    std::unique_ptr<TreeTip> tip;
    // Persistent, so that a model changed during a press or a drag leaves no dangling index.
    QPersistentModelIndex drag_index;
    QPoint press_position;
    QTimer auto_open_timer;
    bool drag_pending = false;
    TreeExpandActions expand_actions;
};

QVX_QT_TreeViewData::QVX_QT_TreeViewData() : fields_(std::make_unique<Fields>()) {}

QVX_QT_TreeViewData::~QVX_QT_TreeViewData() = default;

QVX_QT_TreeView::QVX_QT_TreeView(QWidget* parent, const char* name)
    : QVX_QT_TreeView(new QVX_QT_TreeViewData, parent, name) {}

QVX_QT_TreeView::QVX_QT_TreeView(QVX_QT_TreeViewData* data, QWidget* parent, const char* name)
    : QTreeView(parent), data_(data) {
    setObjectName(QString::fromUtf8(name));
    setDropIndicatorShown(false);
    setDragDropMode(NoDragDrop);
    setDragEnabled(false);
}

QVX_QT_TreeView::~QVX_QT_TreeView() = default;

QVX_QT_TreeViewData* QVX_QT_TreeView::data() const {
    return data_.get();
}

QVX_QT_TreeViewData::Fields& QVX_QT_TreeView::fields() const {
    return *data_->fields_;
}

void QVX_QT_TreeView::setInternalDragDropEnabled(const bool enabled, const bool showDropIndicator) {
    QVX_QT_TreeViewData::Fields& fields = this->fields();
    setDropIndicatorShown(enabled && showDropIndicator);
    setDragDropMode(enabled ? InternalMove : NoDragDrop);
    if (enabled) {
        connect(&fields.auto_open_timer, &QTimer::timeout, this, &QVX_QT_TreeView::slotAutoOpenItem,
                Qt::UniqueConnection);
    } else {
        disconnect(&fields.auto_open_timer, &QTimer::timeout, this, &QVX_QT_TreeView::slotAutoOpenItem);
    }
}

void QVX_QT_TreeView::setTreeTipEnabled(const bool enabled) {
    QVX_QT_TreeViewData::Fields& fields = this->fields();
    if (!enabled) {
        fields.tip.reset();
    } else if (fields.tip == nullptr) {
        fields.tip = std::make_unique<TreeTip>(this);
    }
}

bool QVX_QT_TreeView::treeTipEnabled() const {
    return fields().tip != nullptr;
}

int QVX_QT_TreeView::buttonState() const {
    return fields().button_state;
}

QVX_QT_Action* QVX_QT_TreeView::addExpandAll(QVX_QT_Menu* menu) {
    return fields().expand_actions.addExpandAll(*this, menu);
}

QVX_QT_Action* QVX_QT_TreeView::addCollapseAll(QVX_QT_Menu* menu) {
    return fields().expand_actions.addCollapseAll(*this, menu);
}

bool QVX_QT_TreeView::isItemDragable(const QModelIndex& index, const QPoint& pos) const {
    return index.isValid() && !pos.isNull() && visualRect(index).contains(pos);
}

bool QVX_QT_TreeView::isItemDropable(const QModelIndex& dragIndex, const QModelIndex& dropIndex, const QPoint&) const {
    return !(dragIndex.isValid() && dragEnabled() && dropIndex.isValid() && dragIndex == dropIndex);
}

void QVX_QT_TreeView::mousePressEvent(QMouseEvent* event) {
    QVX_QT_TreeViewData::Fields& fields = this->fields();
    fields.button_state = event->button();
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->pos());
        if (isItemDragable(index, event->pos())) {
            fields.drag_pending = true;
            fields.press_position = event->pos();
            fields.drag_index = index;
            setDragEnabled(false);
        }
    }
    QTreeView::mousePressEvent(event);
}

void QVX_QT_TreeView::mouseMoveEvent(QMouseEvent* event) {
    QVX_QT_TreeViewData::Fields& fields = this->fields();
    if (fields.drag_pending &&
        (fields.press_position - event->pos()).manhattanLength() > QApplication::startDragDistance()) {
        fields.drag_pending = false;
        // An item that left the model since the press is dragged no more.
        if (dragDropMode() != NoDragDrop && fields.drag_index.isValid()) {
            runDrag();
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void QVX_QT_TreeView::runDrag() {
    const QModelIndex dragged = fields().drag_index;
    setDragEnabled(true);
    auto* drag = new QDrag(this);
    auto* mime_data = new QMimeData;
    mime_data->setText(dragged.data(Qt::DisplayRole).toString());
    drag->setMimeData(mime_data);
    if (const QIcon icon = decoration_icon(dragged); !icon.isNull()) {
        drag->setPixmap(icon.pixmap(drag_picture_size, drag_picture_size));
    }
    drag->exec(Qt::MoveAction);
    // The drag is over however it ended: a drop beside the items or on the dragged one leaves the flag on,
    // and the next move would start the base view's own drag, which moves the item in the model.
    setDragEnabled(false);
    if (showDropIndicator()) {
        updateRow(indexUnderCursor(), 1);  // removes the insertion line
    }
}

void QVX_QT_TreeView::mouseReleaseEvent(QMouseEvent* event) {
    fields().drag_pending = false;
    setDragEnabled(false);
    QTreeView::mouseReleaseEvent(event);
}

void QVX_QT_TreeView::dragEnterEvent(QDragEnterEvent* event) {
    // Only the view's own items are moved: a drag from elsewhere would be reported with an item that is not
    // being dragged.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTimer& timer = fields().auto_open_timer;
    timer.stop();
    event->acceptProposedAction();
    timer.start(auto_open_delay_ms);
    setDragEnabled(true);
}

void QVX_QT_TreeView::dragMoveEvent(QDragMoveEvent* event) {
    if (!dragEnabled()) {
        QTreeView::dragMoveEvent(event);
        return;
    }
    QVX_QT_TreeViewData::Fields& fields = this->fields();
    const QModelIndex index = indexAt(event->pos());
    fields.auto_open_timer.stop();
    // An item that left the model while it was dragged goes nowhere.
    if (fields.drag_index.isValid() && isItemDropable(fields.drag_index, index, event->pos())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
    if (showDropIndicator() && index.isValid()) {
        updateRow(index, 1);
    }
    fields.auto_open_timer.start(auto_open_delay_ms);
}

void QVX_QT_TreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    fields().auto_open_timer.stop();
    if (dragEnabled() && showDropIndicator()) {
        updateRow(indexUnderCursor(), 8);
    }
    setDragEnabled(false);
    event->accept();
}

void QVX_QT_TreeView::dropEvent(QDropEvent* event) {
    QVX_QT_TreeViewData::Fields& fields = this->fields();
    fields.auto_open_timer.stop();
    event->acceptProposedAction();
    const QModelIndex index = indexAt(event->pos());
    if (dragEnabled() && fields.drag_index.isValid() && index.isValid() && index != fields.drag_index &&
        isItemDropable(fields.drag_index, index, event->pos())) {
        updateRow(index, 1);
        setDragEnabled(false);
        emit signalDroped(fields.drag_index, index, in_upper_half(event->pos().y(), visualRect(index)));
    }
    QAbstractItemView::dropEvent(event);
}

void QVX_QT_TreeView::slotAutoOpenItem() {
    fields().auto_open_timer.stop();
    if (const QModelIndex index = indexUnderCursor(); index.isValid()) {
        expand(index);
    }
}

// The size the view draws its items' pictures at. The library's icons come in several sizes, so the largest
// one that would fit a bigger request is wider than the picture beside the text.
QSize QVX_QT_TreeView::decorationSize() const {
    if (iconSize().isValid()) {
        return iconSize();
    }
    const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    return QSize(extent, extent);
}

QModelIndex QVX_QT_TreeView::indexUnderCursor() const {
    return indexAt(viewport()->mapFromGlobal(QCursor::pos()));
}

void QVX_QT_TreeView::updateRow(const QModelIndex& index, const int extraBelow) {
    if (!index.isValid()) {
        return;
    }
    QRect row = visualRect(index);
    row.setLeft(0);
    row.setRight(viewport()->width());
    viewport()->update(row.adjusted(0, -1, 0, extraBelow));
}

void QVX_QT_TreeView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    if (dragEnabled() && showDropIndicator() && fields().drag_index.isValid()) {
        drawInsertionLine();
    }
}

// The width of an item's text and, when it has one, its picture with a gap.
int QVX_QT_TreeView::itemExtent(const QModelIndex& index) const {
    int extent = fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString());
    if (const QIcon icon = decoration_icon(index); !icon.isNull()) {
        extent += icon.pixmap(drag_picture_size, drag_picture_size).width() + 10;
    }
    return extent;
}

// Two lines at the edge of the item under the cursor that the drop is nearer to, as wide as the texts of
// the item and its neighbour on that side.
void QVX_QT_TreeView::drawInsertionLine() {
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex target = indexAt(cursor);
    if (!target.isValid()) {
        return;
    }
    const QRect rect = visualRect(target);
    int left = rect.left();
    int width = itemExtent(target);
    const bool after = !in_upper_half(cursor.y(), rect);
    const QModelIndex neighbour = after ? indexBelow(target) : indexAbove(target);
    const int y = after ? rect.top() - 1 + rect.height() : rect.top() - 1;
    if (neighbour.isValid()) {
        const int neighbour_left = visualRect(neighbour).left();
        if (neighbour_left < left) {
            width += left - neighbour_left;
            left = neighbour_left;
        }
        width = std::max(width, neighbour_left + itemExtent(neighbour) - left);
    }
    QPainter painter(viewport());
    painter.drawLine(left, y, left + width, y);
    painter.drawLine(left, y + 1, left + width, y + 1);
}

bool QVX_QT_TreeView::viewportEvent(QEvent* event) {
    TreeTip* tip = fields().tip.get();
    if (tip == nullptr || event->type() != QEvent::ToolTip) {
        return QTreeView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const QModelIndex index = indexAt(help->pos()); index.isValid()) {
        TreeTipItem item{visualRect(index), -1, index.data(Qt::DisplayRole).toString()};
        if (const QIcon icon = decoration_icon(index); !icon.isNull()) {
            item.icon_width = icon.actualSize(decorationSize()).width() + 7;
        }
        offerTreeTip(*tip, *this, item, viewport()->width(), help->globalPos());
    }
    event->accept();  // the model's own tool tips stay hidden while tree tips are on
    return true;
}

bool QVX_QT_TreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return qvx_qt_isRepeatedToggleKey(event) || QTreeView::edit(index, trigger, event);
}
