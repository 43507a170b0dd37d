#include <qvx/qt/action.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/table_widget.h>

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QInputDialog>

#include "table_widget_data.h"

namespace {

constexpr int copy_picture = 1101;

// Only a column with a title of its own can be renamed: the numbered titles of the others are the header's.
bool has_current_title(const QTableWidget& table) {
    return table.horizontalHeaderItem(table.currentColumn()) != nullptr;
}

}  // namespace

QVX_QT_Menu* QVX_QT_TableWidget::getContextMenu() {
    if (d_->context_menu != nullptr && d_->reset_context_menu) {
        // The old menu, with its "Columns" sub-menu, may still be showing the entry whose handler asked for this one.
        delete d_->rename_action;
        d_->context_menu->deleteLater();
        d_->context_menu = nullptr;
        d_->columns_menu = nullptr;
    }
    if (d_->context_menu != nullptr)
        return d_->context_menu;

    auto* menu = new QVX_QT_Menu(this, nullptr);
    menu->addAction(qvx_qt_icon(copy_picture, 16), tr("Copy To Clipboard..."), this, SLOT(slotCopyToClipboard()));
    if (d_->configured_copy) {
        if (d_->configured_copy_action == nullptr) {
            d_->configured_copy_action =
                new QVX_QT_Action(tr("Configured Copy"),
                                  QKeySequence(QStringLiteral("Ctrl+K"), QKeySequence::PortableText), this, nullptr);
            connect(d_->configured_copy_action, SIGNAL(triggered()), this, SLOT(slotCopyConfiguratedToClipboard()));
            addAction(d_->configured_copy_action);
        }
        menu->addAction(d_->configured_copy_action);
    }
    if (d_->search_entry) {
        menu->addSeparator();
        menu->addAction(tr("Search"), this, SLOT(slotSearch()));
        menu->addSeparator();
    }
    if (d_->conditional_formatting_entry) {
        menu->addAction(d_->conditional_formatting ? tr("Deactivate Conditional Formatting")
                                                   : tr("Activate Conditional Formatting"),
                        this, SLOT(slotConditionalFormatting()));
    }
    if (d_->columns_visibility_entry || d_->columns_rename_entry)
        menu->addSeparator();
    if (d_->columns_visibility_entry) {
        // The sub-menu goes with the menu, not with the table: an entry's handler may delete the table's window,
        // and Qt still writes to the sub-menu once that handler returns.
        QVX_QT_Menu* columns = getHideColumnsMenu();
        columns->setParent(menu, columns->windowFlags());
        menu->addMenu(columns);
    }
    if (d_->columns_rename_entry) {
        QAction* rename = getRenameColumnAction();
        menu->addAction(rename);
        // A kept menu shows again after the current cell has moved.
        connect(menu, &QMenu::aboutToShow, rename, [this, rename] { rename->setEnabled(has_current_title(*this)); });
    }
    d_->context_menu = menu;
    return menu;
}

QVX_QT_Menu* QVX_QT_TableWidget::getHideColumnsMenu() {
    auto* menu = new QVX_QT_Menu(tr("Columns"), this, nullptr);
    const QHeaderView* titles = horizontalHeader();
    for (int position = 0; position < columnCount(); ++position) {
        const int column = titles != nullptr ? titles->logicalIndex(position) : position;
        const QTableWidgetItem* title = horizontalHeaderItem(column);
        // A "&" of a title is shown as it is; a single one would mark the entry's key.
        const QString text =
            title != nullptr ? QString(title->text()).replace('&', "&&") : tr("Column %1").arg(position + 1);
        auto* entry = new QVX_QT_Action(text, menu, nullptr);
        entry->setCheckable(true);
        entry->setChecked(!isColumnHidden(column));
        entry->setData(column);
        connect(entry, SIGNAL(toggled(bool)), this, SLOT(slotShowTableColumn(bool)));
        menu->addAction(entry);
    }
    d_->columns_menu = menu;
    return menu;
}

QAction* QVX_QT_TableWidget::getRenameColumnAction() {
    auto* action = new QVX_QT_Action(tr("Rename"), this, nullptr);
    connect(action, SIGNAL(triggered(bool)), this, SLOT(slotRenameCurrentColumn()));
    d_->rename_action = action;
    return action;
}

void QVX_QT_TableWidget::contextMenuEvent(QContextMenuEvent* event) {
    // An entry's dialog (the copy, the search) may show while another handler deletes the window under the table.
    qvx::qt::runKeptPopup(getContextMenu(), event->globalPos());
}

void QVX_QT_TableWidget::slotShowTableColumn(bool show) {
    const auto* entry = qobject_cast<const QAction*>(sender());
    if (entry == nullptr)
        return;
    bool is_number = false;
    const int column = entry->data().toInt(&is_number);
    if (!is_number)
        return;
    setColumnHidden(column, !show);
    emit signalColumnVisibilityChanged(column, show);
}

void QVX_QT_TableWidget::slotRenameCurrentColumn() {
    if (!has_current_title(*this))
        return;
    const int column = currentColumn();
    // Another handler may change the columns while the question shows: a title gone, made anew (perhaps where
    // the one gone was) or changed meanwhile is not renamed.
    bool changed = false;
    const QObject watching;
    const auto note_change = [&changed] { changed = true; };
    const QAbstractItemModel* columns = model();
    connect(columns, &QAbstractItemModel::headerDataChanged, &watching,
            [&changed, column](Qt::Orientation orientation, int first, int last) {
                changed = changed || (orientation == Qt::Horizontal && first <= column && column <= last);
            });
    connect(columns, &QAbstractItemModel::columnsAboutToBeRemoved, &watching, note_change);
    connect(columns, &QAbstractItemModel::columnsAboutToBeInserted, &watching, note_change);
    connect(columns, &QAbstractItemModel::columnsAboutToBeMoved, &watching, note_change);
    connect(columns, &QAbstractItemModel::modelAboutToBeReset, &watching, note_change);
    bool confirmed = false;
    const QString name = QInputDialog::getText(this, tr("Rename"), tr("Name"), QLineEdit::Normal,
                                               horizontalHeaderItem(column)->text(), &confirmed);
    QTableWidgetItem* title = confirmed && !changed ? horizontalHeaderItem(column) : nullptr;
    if (title == nullptr)
        return;
    title->setText(name);
    emit signalColumnRenamed(column, name);
}
