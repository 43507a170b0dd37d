#include <qvx/qt/table_widget.h>

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <algorithm>

namespace {

const QString text_separator = QStringLiteral("  ");
const QString spreadsheet_separator = QStringLiteral("\t");

struct ValueForm {
    bool pad;
    bool replace_decimal_point;
    QString decimal_point;
};

QString field(const QString& value, const QList<int>& widths, int column, bool pad) {
    return pad ? value.rightJustified(widths.at(column), QLatin1Char(' ')) : value;
}

bool has_title(const QTableWidget& table, const std::set<int>& columns) {
    return std::any_of(columns.begin(), columns.end(),
                       [&table](int column) { return table.horizontalHeaderItem(column) != nullptr; });
}

// The titles of the columns; a column without title keeps its place.
QString titles_line(const QTableWidget& table, const QString& separator, const QList<int>& widths,
                    const std::set<int>& columns, bool pad) {
    QStringList titles;
    for (const int column : columns) {
        const QTableWidgetItem* title = table.horizontalHeaderItem(column);
        titles.append(field(title != nullptr ? title->text() : QString(), widths, column, pad));
    }
    return titles.join(separator);
}

// A line for every row, empty ones too.
QStringList row_lines(const QTableWidget& table, const QString& separator, const std::set<int>& rows,
                      const std::set<int>& columns, const QList<int>& widths, const ValueForm& form) {
    QStringList lines;
    for (const int row : rows) {
        QStringList values;
        for (const int column : columns) {
            const QTableWidgetItem* cell = table.item(row, column);
            QString value = field(cell != nullptr ? cell->text() : QString(), widths, column, form.pad);
            if (form.replace_decimal_point)
                value.replace(QLatin1Char('.'), form.decimal_point);
            values.append(value);
        }
        lines.append(values.join(separator));
    }
    return lines;
}

}  // namespace

QString qvx_qt_decimalPoint() {
    return QString(QLocale().decimalPoint());
}

std::set<int> QVX_QT_TableWidget::getColsToCopy(bool selectedOnly) const {
    std::set<int> columns;
    if (selectedOnly) {
        for (const QModelIndex& index : selectedIndexes())
            columns.insert(index.column());
    } else {
        for (int column = 0; column < columnCount(); ++column)
            columns.insert(column);
    }
    return columns;
}

std::set<int> QVX_QT_TableWidget::getRowsToCopy(bool selectedOnly) const {
    if (selectedOnly)
        return getSelectetRows();
    std::set<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        rows.insert(row);
    return rows;
}

QList<int> QVX_QT_TableWidget::getMaxTextLength(bool withHeader) const {
    QList<int> widths;
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem* title = horizontalHeaderItem(column);
        widths.append(withHeader && title != nullptr ? title->text().size() : 0);
    }
    // Row by row, in the order the cells are kept, so that a large table is read through once.
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (const QTableWidgetItem* cell = item(row, column))
                widths[column] = std::max(widths[column], static_cast<int>(cell->text().size()));
        }
    }
    return widths;
}

QString QVX_QT_TableWidget::getClipboardString(bool selectedOnly, bool withHeader, bool pad, const QString& separator,
                                               bool replaceDecimalPoint, const QString& decimalPoint) const {
    if (rowCount() == 0 || columnCount() == 0)
        return QString();
    const std::set<int> rows = getRowsToCopy(selectedOnly);
    const std::set<int> columns = getColsToCopy(selectedOnly);
    if (rows.empty() || columns.empty())
        return QString();
    const QList<int> widths = getMaxTextLength(withHeader);
    QStringList lines;
    if (withHeader && has_title(*this, columns))
        lines.append(titles_line(*this, separator, widths, columns, pad));
    lines.append(row_lines(*this, separator, rows, columns, widths, {pad, replaceDecimalPoint, decimalPoint}));
    return lines.join(QLatin1Char('\n'));
}

QString QVX_QT_TableWidget::getClipboardTextString(bool selectedOnly, bool withHeader,
                                                   const QString& decimalPoint) const {
    return getClipboardString(selectedOnly, withHeader, true, text_separator, false, decimalPoint);
}

QString QVX_QT_TableWidget::getClipboardExcelString(bool selectedOnly, bool withHeader,
                                                    const QString& decimalPoint) const {
    return getClipboardString(selectedOnly, withHeader, false, spreadsheet_separator, true, decimalPoint);
}

void QVX_QT_TableWidget::copy_text(bool selected_only, bool with_header) const {
    // The text form writes numbers as they stand, so its decimal point is never used.
    QApplication::clipboard()->setText(getClipboardTextString(selected_only, with_header, text_separator),
                                       QClipboard::Clipboard);
}

void QVX_QT_TableWidget::copy_to_excel(bool selected_only, bool with_header) const {
    QApplication::clipboard()->setText(getClipboardExcelString(selected_only, with_header, qvx_qt_decimalPoint()),
                                       QClipboard::Clipboard);
}

void QVX_QT_TableWidget::slotCopyClipboardSelection() {
    copy_text(true, false);
}

void QVX_QT_TableWidget::slotCopyClipboardSelectionWithHead() {
    copy_text(true, true);
}

void QVX_QT_TableWidget::slotCopyClipboardTable() {
    copy_text(false, false);
}

void QVX_QT_TableWidget::slotCopyClipboardTableWithHead() {
    copy_text(false, true);
}

void QVX_QT_TableWidget::slotCopyExcelSelection() {
    copy_to_excel(true, false);
}

void QVX_QT_TableWidget::slotCopyExcelSelectionWithHead() {
    copy_to_excel(true, true);
}

void QVX_QT_TableWidget::slotCopyExcelTable() {
    copy_to_excel(false, false);
}

void QVX_QT_TableWidget::slotCopyExcelTableWithHead() {
    copy_to_excel(false, true);
}

QString QVX_QT_TableWidget::createTableContentText(const QString& separator, const std::set<int>& rows,
                                                   const std::set<int>& columns, const QList<int>& widths,
                                                   bool pad) const {
    return row_lines(*this, separator, rows, columns, widths, {pad, !pad, qvx_qt_decimalPoint()})
        .join(QLatin1Char('\n'));
}

QString QVX_QT_TableWidget::createHeaderText(const QString& separator, const QList<int>& widths,
                                             const std::set<int>& columns, bool pad) const {
    return has_title(*this, columns) ? titles_line(*this, separator, widths, columns, pad) : QString();
}
