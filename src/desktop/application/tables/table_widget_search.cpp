#include <qvx/qt/action.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/search_dialog.h>
#include <qvx/qt/table_widget.h>

#include <QSet>
#include <algorithm>

#include "table_widget_data.h"

namespace {

// Tables of this many rows or more offer no completion of the search text.
constexpr int completed_rows_limit = 2000;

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
    if (rowCount() < completed_rows_limit) {
        QStringList texts;
        QSet<QString> seen;
        for (int row = 0; row < rowCount(); ++row) {
            for (int column = 0; column < columnCount(); ++column) {
                const QTableWidgetItem* cell = item(row, column);
                if (cell == nullptr || cell->text().isEmpty() || seen.contains(cell->text()))
                    continue;
                seen.insert(cell->text());
                texts.append(cell->text());
            }
        }
        dialog->setCompleterText(texts);
    }
    const QPalette before = palette();
    QPalette searching = before;
    searching.setColor(QPalette::Highlight, Qt::yellow);
    setPalette(searching);
    dialog->exec();
    setPalette(before);
}

bool QVX_QT_TableWidget::matches(int row, int column, const QString& text) const {
    const QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr)
        return false;
    const QVX_QT_SearchOptions options = d_->search_dialog->getSearchOptions();
    const Qt::CaseSensitivity letter_case =
        options.value[QVX_QT_SearchOptions::matchCase] != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!cell->text().contains(text, letter_case))
        return false;
    return options.value[QVX_QT_SearchOptions::matchWholeText] == 0 || cell->text() == text;
}

void QVX_QT_TableWidget::make_current(int row, int column) {
    const QVX_QT_SignalBlocker quiet(this);
    setCurrentItem(item(row, column), QItemSelectionModel::ClearAndSelect);
}

void QVX_QT_TableWidget::slotSearchNext() {
    const QString text = getSearchDialog()->getSearchText();
    if (text.isEmpty())
        return;
    const int rows = rowCount();
    const int columns = columnCount();
    int start_row = currentRow();
    int start_column = currentColumn() + 1;
    if (start_column == columns) {
        start_row = start_row + 1 < rows ? start_row + 1 : 0;
        start_column = 0;
    }
    start_row = std::max(start_row, 0);
    // From the start to the end of the table, then once more from its beginning.
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = pass == 0 ? start_row : 0; row < rows; ++row) {
            for (int column = pass == 0 && row == start_row ? start_column : 0; column < columns; ++column) {
                if (matches(row, column, text)) {
                    make_current(row, column);
                    return;
                }
            }
        }
    }
}

void QVX_QT_TableWidget::slotSearchPrev() {
    const QString text = getSearchDialog()->getSearchText();
    if (text.isEmpty())
        return;
    const int rows = rowCount();
    const int columns = columnCount();
    int start_row = currentRow();
    int start_column = currentColumn() - 1;
    if (currentColumn() == 0) {
        start_row -= 1;
        start_column = columns - 1;
    }
    if (start_row < 0)
        start_row = rows - 1;
    // From the start back to the beginning of the table, then once more from its end.
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = pass == 0 ? start_row : rows - 1; row >= 0; --row) {
            for (int column = pass == 0 && row == start_row ? start_column : columns - 1; column >= 0; --column) {
                if (matches(row, column, text)) {
                    make_current(row, column);
                    return;
                }
            }
        }
    }
}
