#include <qvx/qt/item_delegate.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/table_widget_item.h>

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Whether the value is drawn under the column's range filter.
bool passes_range(const QVX_QT_TableWidgetItem& format, double value) {
    const bool use_min = format.getUseMin();
    const bool use_max = format.getUseMax();
    if (!format.isRangeActive() || (!use_min && !use_max))
        return true;
    const bool below = use_min && value < format.getRangeMin();
    const bool above = use_max && value > format.getRangeMax();
    return format.getShowWithInRange() ? !below && !above : below || above;
}

// The rectangle from `anchor` over the signed `width`: a negative width reaches left of the anchor.
QRect signed_rect(int anchor, int top, int width, int height) {
    return width >= 0 ? QRect(anchor, top, width, height) : QRect(anchor + width, top, -width, height);
}

struct Bar {
    QPointF from;
    QPointF to;
    QRect rect;
};

// The bar of the value v (the value over the scale) and its length o in pixels, in a cell of width w.
Bar bar(QVX_QT_TableWidget::Formats format, const QRect& cell, double w, int h, double v, double o) {
    const double x = cell.left();
    const double y = cell.top();
    const double right = cell.right();
    const double bottom = cell.bottom();
    const auto truncated = [](double length) { return static_cast<int>(length); };
    const bool positive = v > 0;
    switch (format) {
        case QVX_QT_TableWidget::CenterBar: {
            const double centre = x + w / 2;
            const double anchor = positive ? centre : centre - 1;
            return {{centre, y},
                    {centre - o / 2, bottom},
                    signed_rect(truncated(anchor), cell.top(), truncated(-o / 2), h)};
        }
        case QVX_QT_TableWidget::RightBar:
            if (positive)
                return {{x + w, y}, {right - o, bottom}, signed_rect(cell.right(), cell.top(), truncated(2 - o), h)};
            return {{x, y}, {x - o, bottom}, signed_rect(cell.left(), cell.top(), truncated(-o), cell.height())};
        case QVX_QT_TableWidget::LeftBar:
            if (positive)
                return {{x, y}, {x + o, bottom}, signed_rect(cell.left(), cell.top(), truncated(o), h)};
            return {{right, y}, {right + o, bottom}, signed_rect(cell.right(), cell.top(), truncated(o + 2), h)};
        default:
            return {};
    }
}

}  // namespace

QVX_QT_ItemDelegate::QVX_QT_ItemDelegate(QObject* parent)
    : QItemDelegate(parent), table_(dynamic_cast<QVX_QT_TableWidget*>(parent)) {}

void QVX_QT_ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    paint_format(*painter, option, index);
    QItemDelegate::paint(painter, option, index);
}

void QVX_QT_ItemDelegate::paint_format(QPainter& painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    if (table_ == nullptr || !table_->getConditionalFormatting())
        return;
    const QTableWidgetItem* cell = table_->item(index.row(), index.column());
    const auto* format = dynamic_cast<const QVX_QT_TableWidgetItem*>(table_->horizontalHeaderItem(index.column()));
    if (cell == nullptr || format == nullptr)
        return;
    bool is_number = false;
    const double t = cell->text().toDouble(&is_number);
    // A "nan" holds no value, and no format colours it.
    if (!is_number || std::isnan(t) || !passes_range(*format, t))
        return;

    const double w = table_->columnWidth(index.column());
    const int h = table_->rowHeight(index.row());
    if (format->getFormat() == QVX_QT_TableWidget::FillColor) {
        const bool negative = format->getMax() != 0 ? t / format->getMax() < 0 : t < 0;
        painter.fillRect(QRect(option.rect.left(), option.rect.top(), static_cast<int>(w), h),
                         negative ? format->getColorNeg() : format->getColorPos());
        return;
    }
    // A column without a scale has no bars.
    if (format->getMax() == 0)
        return;
    // A value beyond the scale fills its cell and no more: a longer bar would run into the next cells.
    const double v = std::clamp(t / format->getMax(), -1.0, 1.0);
    if (v == 0 || !std::isfinite(v))
        return;
    const Bar drawn = bar(format->getFormat(), option.rect, w, h, v, w * v);
    if (drawn.rect.isEmpty())
        return;
    QLinearGradient gradient(drawn.from, drawn.to);
    gradient.setColorAt(0, v > 0 ? format->getColorPos() : format->getColorNeg());
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(drawn.rect, QBrush(gradient));
}
