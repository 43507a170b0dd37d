#include <qvx/qt/action.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/search_dialog.h>
#include <qvx/qt/table_widget.h>

#include <QPointer>
#include <QSet>

#include "table_widget_data.h"

namespace {

// Tables of this many rows or more offer no completion of the search text.
constexpr int completed_rows_limit = 2000;

// Whether the user sees the cell: neither its row nor its column is hidden.
bool is_shown(const QTableWidget& table, int row, int column) {
    return !table.isRowHidden(row) && !table.isColumnHidden(column);
}

// The different non-empty texts of the shown cells, row by row, in the order first met.
QStringList distinct_texts(const QTableWidget& table) {
    QStringList texts;
    QSet<QString> seen;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (!is_shown(table, row, column))
                continue;
            const QTableWidgetItem* cell = table.item(row, column);
            if (cell != nullptr && !cell->text().isEmpty() && !seen.contains(cell->text())) {
                seen.insert(cell->text());
                texts.append(cell->text());
            }
        }
    }
    return texts;
}

// Whether the cell's text holds `text` under the dialog's options; "Match whole text" compares letter case.
bool matches(const QTableWidgetItem* cell, const QString& text, const QVX_QT_SearchOptions& options) {
    if (cell == nullptr)
        return false;
    const Qt::CaseSensitivity letter_case =
        options.value[QVX_QT_SearchOptions::matchCase] != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!cell->text().contains(text, letter_case))
        return false;
    return options.value[QVX_QT_SearchOptions::matchWholeText] == 0 || cell->text() == text;
}

}  // namespace

QVX_QT_SearchDialog* QVX_QT_TableWidget::getSearchDialog() {
    if (d_->search_dialog != nullptr)
        return d_->search_dialog;
    auto* dialog = new QVX_QT_SearchDialog(QString(), this, "TableSearchDialog");
    QVX_QT_SearchOptions options;
    options.offered[QVX_QT_SearchOptions::matchCase] = 1;
    options.offered[QVX_QT_SearchOptions::matchWholeText] = 1;
    dialog->showOptions(&options);
    const std::pair<QVX_QT_SearchDialog::enumSearchActions, const char*> action_slots[] = {
        {QVX_QT_SearchDialog::actionSearch, SLOT(slotSearch())},
        {QVX_QT_SearchDialog::actionNext, SLOT(slotSearchNext())},
        {QVX_QT_SearchDialog::actionPrevious, SLOT(slotSearchPrev())},
    };
    for (const auto& [kind, slot] : action_slots) {
        QVX_QT_Action* action = dialog->getAction(kind);
        connect(action, SIGNAL(triggered()), this, slot);
        addAction(action);
    }
    d_->search_dialog = dialog;
    return dialog;
}

void QVX_QT_TableWidget::slotSearch() {
    if (!d_->search_entry)
        return;
    QVX_QT_SearchDialog* dialog = getSearchDialog();
    const QTableWidgetItem* current = currentItem();
    dialog->setSearchText(current != nullptr ? current->text() : QString());
    if (rowCount() < completed_rows_limit)
        dialog->setCompleterText(distinct_texts(*this));
    const QPalette before = palette();
    QPalette searching = before;
    searching.setColor(QPalette::Highlight, Qt::yellow);
    setPalette(searching);
    // Another handler may delete the table, and its search dialog with it, while the dialog shows.
    const QPointer<QVX_QT_TableWidget> table(this);
    dialog->exec();
    if (!table.isNull())
        setPalette(before);
}

void QVX_QT_TableWidget::find_cell(int step) {
    const QString text = getSearchDialog()->getSearchText();
    const int columns = columnCount();
    const qint64 cells = static_cast<qint64>(rowCount()) * columns;
    if (text.isEmpty() || cells == 0)
        return;
    const QVX_QT_SearchOptions options = d_->search_dialog->getSearchOptions();
    // Cells are counted row by row; without a current cell the walk begins at the first cell onward and at
    // the last one backward. The current cell itself comes last. Cells in hidden rows and columns are passed over.
    const bool has_current = currentRow() >= 0 && currentColumn() >= 0;
    qint64 at = has_current ? static_cast<qint64>(currentRow()) * columns + currentColumn() : (step > 0 ? -1 : cells);
    for (qint64 visited = 0; visited < cells; ++visited) {
        at = (at + step + cells) % cells;
        const int row = static_cast<int>(at / columns);
        const int column = static_cast<int>(at % columns);
        if (is_shown(*this, row, column) && matches(item(row, column), text, options)) {
            const QVX_QT_SignalBlocker quiet(this);
            setCurrentItem(item(row, column), QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void QVX_QT_TableWidget::slotSearchNext() {
    find_cell(1);
}

void QVX_QT_TableWidget::slotSearchPrev() {
    find_cell(-1);
}
