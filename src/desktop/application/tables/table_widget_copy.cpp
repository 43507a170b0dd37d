#include <qvx/qt/table_widget.h>

#include <qvx/qt/clipboard_cells.h>

#include "table_widget_data.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

const QString text_separator = QStringLiteral("  ");
const QString spreadsheet_separator = QStringLiteral("\t");
const QString line_break = QStringLiteral("\n");

struct ValueForm {
    bool pad;
    bool replace_decimal_point;
    QString decimal_point;
    /// Spreadsheet text: a cell holding a tab or a line break goes in double quotes, so that it pastes back whole.
    bool quote_cells = false;
    /// The copy begins with the column titles.
    bool titled = false;
};

// Cells are quoted as spreadsheets exchange them where they stand between tabs, unpadded.
bool quotes_cells(const QString& separator, bool pad) {
    return !pad && separator == QLatin1String("\t");
}

QString field(const QString& value, const QList<int>& widths, int column, bool pad) {
    return pad ? value.rightJustified(widths.at(column), QLatin1Char(' ')) : value;
}

bool has_title(const QTableWidget& table, const std::set<int>& columns) {
    return std::any_of(columns.begin(), columns.end(),
                       [&table](int column) { return table.horizontalHeaderItem(column) != nullptr; });
}

// The titles of the columns; a column without title keeps its place. In spreadsheet text a title is quoted as a
// cell is, so that a title of two lines, such as a name over its unit, stays one cell of the first row.
QString titles_line(const QTableWidget& table, const QString& separator, const QList<int>& widths,
                    const std::set<int>& columns, bool pad) {
    const bool quoted = quotes_cells(separator, pad);
    QStringList titles;
    for (const int column : columns) {
        const QTableWidgetItem* title = table.horizontalHeaderItem(column);
        const QString text = title != nullptr ? title->text() : QString();
        titles.append(quoted ? qvx::qt::clipboard_cell_text(text) : field(text, widths, column, pad));
    }
    return titles.join(separator);
}

// The length of `value` as append_value writes it.
int value_length(const QString& value, int width, bool number, const ValueForm& form) {
    int length = value.size();
    if (number)
        length += static_cast<int>(value.count(QLatin1Char('.'))) * (form.decimal_point.size() - 1);
    if (form.pad && value.size() < width)
        length += width - value.size();
    return length;
}

// Appends `value` as a field of a row: right-aligned in its column's width with `pad`, the "." of a `number`
// written as the form's decimal point.
void append_value(QString& text, const QString& value, int width, bool number, const ValueForm& form) {
    if (form.pad && value.size() < width)
        text.resize(text.size() + width - value.size(), QLatin1Char(' '));
    if (!number) {
        text += value;
        return;
    }
    int from = 0;
    for (int point = value.indexOf(QLatin1Char('.')); point >= 0; point = value.indexOf(QLatin1Char('.'), from)) {
        text.append(value.constData() + from, point - from);
        text += form.decimal_point;
        from = point + 1;
    }
    text.append(value.constData() + from, value.size() - from);
}

// A line for every row, empty ones too.
struct RowLines {
    const QVX_QT_TableWidget& table;
    const QString& separator;
    const std::set<int>& rows;
    const std::set<int>& columns;
    const QList<int>& widths;
    const ValueForm& form;

    // Passes the pieces of the lines in their order: to `literal` the line break before every line but the
    // first and the separators, to `value` each value with its column's width and its cell (null for none).
    template <typename Literal, typename Value>
    void visit(Literal&& literal, Value&& value) const {
        bool first_line = true;
        for (const int row : rows) {
            if (!first_line)
                literal(line_break);
            first_line = false;
            bool first_value = true;
            for (const int column : columns) {
                if (!first_value)
                    literal(separator);
                first_value = false;
                const QTableWidgetItem* cell = table.item(row, column);
                const QString text = cell != nullptr ? table.copiedText(*cell, form.titled) : QString();
                value(form.quote_cells ? qvx::qt::clipboard_cell_text(text) : text, form.pad ? widths.at(column) : 0,
                      cell);
            }
        }
    }

    // Whether the points of `cell` are written as the form's decimal point.
    bool writes_decimal_point(const QTableWidgetItem* cell) const {
        return form.replace_decimal_point && cell != nullptr && table.copiesPointAsDecimal(*cell);
    }
};

// The length of the lines as append_row_lines writes them. Padded lines take it from the widths, which are
// those of the longest texts of their columns; values written longer than their widths only make the text grow
// past it.
int lines_length(const RowLines& lines) {
    long long length = 0;
    if (lines.form.pad) {
        long long line = 0;
        for (const int column : lines.columns)
            line += lines.widths.at(column) + (column == *lines.columns.begin() ? 0 : lines.separator.size());
        const auto rows = static_cast<long long>(lines.rows.size());
        length = rows * line + (rows - 1) * line_break.size();
    } else {
        lines.visit(
            [&length](const QString& literal) { length += literal.size(); },
            [&length, &lines](const QString& value, int width, const QTableWidgetItem* cell) {
                // A decimal point of one character keeps the length, so the cell need not be asked twice.
                const bool grows = lines.form.decimal_point.size() != 1 && lines.writes_decimal_point(cell);
                length += value_length(value, width, grows, lines.form);
            });
    }
    return static_cast<int>(std::min<long long>(length, std::numeric_limits<int>::max()));
}

// Appends the lines to `text`, after a line break where `after_line`. The room is taken once, of the lines'
// size, and the lines are written straight into it: a large table then makes no string per line or per value
// to be joined, nor grows its text step by step through ever larger blocks of fresh memory.
void append_row_lines(QString& text, bool after_line, const RowLines& lines) {
    if (lines.rows.empty())
        return;
    const long long room =
        static_cast<long long>(text.size()) + (after_line ? line_break.size() : 0) + lines_length(lines);
    text.reserve(static_cast<int>(std::min<long long>(room, std::numeric_limits<int>::max())));
    if (after_line)
        text += line_break;
    lines.visit([&text](const QString& literal) { text += literal; },
                [&text, &lines](const QString& value, int width, const QTableWidgetItem* cell) {
                    append_value(text, value, width, lines.writes_decimal_point(cell), lines.form);
                });
}

}  // namespace

QString QVX_QT_TableWidget::copiedText(const QTableWidgetItem& cell, bool /*titled*/) const {
    return cell.text();
}

bool QVX_QT_TableWidget::copiesPointAsDecimal(const QTableWidgetItem& cell) const {
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?( +[^\\s0-9.][^\\s.]*)?\\s*$"));
    const QString text = cell.text();
    return text.contains(QLatin1Char('.')) && number.match(text).hasMatch();
}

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
    std::erase_if(columns, [this](int column) { return isColumnHidden(column); });
    return columns;
}

std::set<int> QVX_QT_TableWidget::getRowsToCopy(bool selectedOnly) const {
    std::set<int> rows;
    if (selectedOnly) {
        rows = getSelectetRows();
    } else {
        for (int row = 0; row < rowCount(); ++row)
            rows.insert(row);
    }
    std::erase_if(rows, [this](int row) { return isRowHidden(row); });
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
        if (isRowHidden(row))
            continue;
        for (int column = 0; column < columnCount(); ++column) {
            if (const QTableWidgetItem* cell = item(row, column))
                widths[column] = std::max(widths[column], static_cast<int>(copiedText(*cell, withHeader).size()));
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
    // Unpadded values need no widths, which would take a pass over every cell for nothing.
    const QList<int> widths = pad ? getMaxTextLength(withHeader) : QList<int>();
    QString text;
    const bool titled = withHeader && has_title(*this, columns);
    if (titled)
        text = titles_line(*this, separator, widths, columns, pad);
    const ValueForm form{pad, replaceDecimalPoint, decimalPoint, quotes_cells(separator, pad), titled};
    append_row_lines(text, titled, {*this, separator, rows, columns, widths, form});
    return text;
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
    QString text;
    const ValueForm form{pad, !pad, qvx_qt_decimalPoint(), quotes_cells(separator, pad), d_->titles_copied};
    append_row_lines(text, false, {*this, separator, rows, columns, widths, form});
    return text;
}

QString QVX_QT_TableWidget::createHeaderText(const QString& separator, const QList<int>& widths,
                                             const std::set<int>& columns, bool pad) const {
    return has_title(*this, columns) ? titles_line(*this, separator, widths, columns, pad) : QString();
}
