/*
 * Gives the inspector's tree its space-key action, its resize signal and a way to drop an open
 * editor, and draws the category headers. A row counts as a header when it has no parent, which
 * sizing and painting both go by. The size hint makes a header taller, then the painter fills only
 * the band from category_band, so a gap stays above the bar.
 */
#include "inspector/inspector_tree.h"

#include <qvx/qt/held_keys.h>

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace qvx::properties::detail {
namespace {

constexpr double kBandShrink = 1.2;
constexpr double kHeaderHeightFactor = 1.4;
constexpr int kBold = 75;

bool is_category_row(const QModelIndex& index) {
    return index.isValid() && !index.parent().isValid();
}

}  // namespace

void PITreeWidget::discard_open_editor() {
    if (QWidget* editor = indexWidget(currentIndex())) {
        // No commitData precedes this, so the model keeps its value; NoHint stops the view from
        // going on to edit a neighbouring cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void PITreeWidget::discard_editor_of_locked_cell() {
    const QModelIndex cell = currentIndex();
    const QTreeWidgetItem* item = itemFromIndex(cell);
    // Without a current cell the item is null and nothing is closed.
    if (item && (item->isHidden() || !cell.flags().testFlag(Qt::ItemIsEditable))) {
        discard_open_editor();
    }
}

// A held key repeats its press; the action belongs to the press alone, so that holding Space a moment too long
// does not run it again and again.
bool PITreeWidget::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && space_action) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && !qvx_qt_isRepeatedToggleKey(event)) {
            space_action();
        }
    }
    return QTreeWidget::event(event);
}

void PITreeWidget::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    resized();
}

QRect category_band(const QRect& cell) {
    QRect band = cell;
    const int h = cell.height();
    const double x = h / kBandShrink;
    // A cell with top 100 and height 28 gives x = 23.33, hence a band with top 104 and height 23;
    // cutting the fractions can leave one pixel free at the bottom.
    band.moveTop(static_cast<int>(cell.top() + h - x));
    band.setHeight(static_cast<int>(x));
    return band;
}

void StyledPINoopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.parent().isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    QStyleOptionViewItem shrunk = option;
    shrunk.rect = category_band(option.rect);
    const QRect& r = shrunk.rect;

    painter->save();
    painter->setPen(QColor("#8b8b8b"));
    painter->drawRect(r);
    const QRect r3 = r.adjusted(1, 1, -1, -1);
    painter->setPen(QColor("#a4a4a4"));
    painter->drawRect(r3);
    // drawRect's outline reaches one pixel past the right and bottom of r3, so trimming only the
    // left and top fits the fill exactly inside the inner frame.
    const QRect r4 = r3.adjusted(1, 1, 0, 0);
    QLinearGradient gradient(r4.topLeft(), r4.bottomLeft());
    gradient.setColorAt(0, QColor("#b1b1b1"));
    gradient.setColorAt(1, QColor("#9b9b9b"));
    painter->setBrush(gradient);
    painter->fillRect(r4, gradient);
    painter->setPen(QColor("black"));
    QFont font = option.font;
    font.setWeight(kBold);
    painter->setFont(font);
    painter->drawText(QRectF(r4.adjusted(1, 0, 0, 0)), text, QTextOption());
    painter->restore();
}

QSize StyledPINoopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A hint of 20 becomes 28 for a header. This needs a tree without uniform row heights.
    if (is_category_row(index)) {
        size.setHeight(static_cast<int>(size.height() * kHeaderHeightFactor));
    }
    return size;
}

}  // namespace qvx::properties::detail
