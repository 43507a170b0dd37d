/*
 * Sets how the values of a column are displayed, keeping the settings in the column's header item.
 * The setters forward to that item, while updateMinMax() works out the scale from the cells.
 */
#include <qvx/qt/table_widget.h>
#include <qvx/qt/table_widget_item.h>

#include <algorithm>
#include <cmath>

namespace {

// Null when the column has no header item or one of another class; the callers then leave the
// column as it is.
QVX_QT_TableWidgetItem* column_format(const QTableWidget& table, int column) {
    return dynamic_cast<QVX_QT_TableWidgetItem*>(table.horizontalHeaderItem(column));
}

}  // namespace

void QVX_QT_TableWidget::setFormatInCol(int column, Formats format) {
    if (QVX_QT_TableWidgetItem* title = column_format(*this, column))
        title->setFormat(format);
}

void QVX_QT_TableWidget::setMinMaxInCol(int column, double min, double max) {
    // The larger magnitude becomes the maximum: -8 and 5 give -8 and 8, while -3 and 5 stay as
    // they are.
    if (QVX_QT_TableWidgetItem* title = column_format(*this, column))
        title->setMinMax(min, std::abs(min) > std::abs(max) ? std::abs(min) : max);
}

void QVX_QT_TableWidget::setRange(int column, double min, double max, bool showWithinRange) {
    if (QVX_QT_TableWidgetItem* title = column_format(*this, column))
        title->setRange(min, max, showWithinRange);
}

void QVX_QT_TableWidget::setRangeActive(int column, bool active) {
    if (QVX_QT_TableWidgetItem* title = column_format(*this, column))
        title->setRangeActive(active);
}

void QVX_QT_TableWidget::setUseMin(int column, bool use) {
    if (QVX_QT_TableWidgetItem* title = column_format(*this, column))
        title->setUseMin(use);
}

void QVX_QT_TableWidget::setUseMax(int column, bool use) {
    if (QVX_QT_TableWidgetItem* title = column_format(*this, column))
        title->setUseMax(use);
}

void QVX_QT_TableWidget::setColorInCol(int column, const QColor& positive, const QColor& negative) {
    if (QVX_QT_TableWidgetItem* title = column_format(*this, column))
        title->setColor(positive, negative);
}

void QVX_QT_TableWidget::updateMinMax(int column) {
    QVX_QT_TableWidgetItem* title = column_format(*this, column);
    if (title == nullptr || item(currentRow(), column) == nullptr)
        return;
    // Starting from 0 keeps zero within the scale: values 3 to 7 give 0 to 7.
    double min = 0;
    double max = 0;
    for (int row = 0; row < rowCount(); ++row) {
        // Rows without an item in the column have no value, and neither do texts such as "inf" or "nan": a
        // scale of infinity would leave every other value without a bar.
        if (const QTableWidgetItem* cell = item(row, column)) {
            const double value = cell->text().toDouble();
            if (!std::isfinite(value))
                continue;
            min = std::min(min, value);
            max = std::max(max, value);
        }
    }
    // Makes the maximum at least as large as the lowest value's magnitude: -8 and 5 give -8 and 8.
    title->setMinMax(min, std::max(max, -min));
}
