#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/held_keys.h>
#include <qvx/qt/item_delegate.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/search_dialog.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/table_widget.h>

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "table_widget_data.h"

namespace {

// The point size of the small font that the user chose for all tables, read once per process; 0 for none, and for
// a stored size no text can be drawn in.
int small_font_size() {
    static const int size = [] {
        int stored = 0;
        if (dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance()) != nullptr)
            QVX_QT_ApplicationInterface::getGeneralSettings("Konfiguration", "UseSmallFont", stored, 0);
        return stored > 0 && stored <= qvx_qt_largest_font_size ? stored : 0;
    }();
    return size;
}

bool apply_small_font(QWidget& widget) {
    const int size = small_font_size();
    if (size <= 0)
        return false;
    QFont font = widget.font();
    font.setPointSize(size);
    widget.setFont(font);
    return true;
}

// What sizes every row beside its cells, and changes without a signal: word wrap, the grid line, the delegates of the
// table and of its columns, the icon size, the font and the style sheets.
RowMeasure row_measure(const QTableWidget& table) {
    const auto* app = qobject_cast<const QApplication*>(QCoreApplication::instance());
    std::vector<RowMeasure::Delegate> column_delegates;
    for (int column = 0; column < table.columnCount(); ++column)
        column_delegates.push_back(table.itemDelegateForColumn(column));
    return {table.wordWrap(), table.showGrid(), table.itemDelegate(), std::move(column_delegates),
            table.iconSize(), table.font(),     table.style(),        table.styleSheet(),
            app != nullptr ? app->styleSheet() : QString()};
}

// A row is measured each time where it has a delegate of its own, which may be set or taken away without a signal, or
// holds a cell widget, whose height is its own and may change at any time. The heights kept are those of rows without
// either.
bool measured_each_time(const QTableWidget& table, int row) {
    if (table.itemDelegateForRow(row) != nullptr)
        return true;
    if (table.viewport()->children().isEmpty())
        return false;
    for (int column = 0; column < table.columnCount(); ++column) {
        if (table.indexWidget(table.model()->index(row, column)) != nullptr)
            return true;
    }
    return false;
}

}  // namespace

QVX_QT_TableWidget::QVX_QT_TableWidget(QWidget* parent, const char* name)
    : QTableWidget(parent), d_(std::make_unique<QVX_QT_TableWidgetData>()) {
    set_up(name);
}

QVX_QT_TableWidget::QVX_QT_TableWidget(int rows, int columns, QWidget* parent, const char* name)
    : QTableWidget(rows, columns, parent), d_(std::make_unique<QVX_QT_TableWidgetData>()) {
    set_up(name);
}

// The rows go with the table's model after this part of the table has gone: they no longer update the heights kept.
QVX_QT_TableWidget::~QVX_QT_TableWidget() {
    for (const QMetaObject::Connection& connection : d_->row_height_connections)
        disconnect(connection);
}

void QVX_QT_TableWidget::set_up(const char* name) {
    d_->owner = this;
    setObjectName(QString::fromUtf8(name));
    if (apply_small_font(*this)) {
        apply_small_font(*horizontalHeader());
        apply_small_font(*verticalHeader());
    }
    if (verticalHeader() != nullptr)
        verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    d_->copy_action =
        new QVX_QT_Action(QString(), QKeySequence(QStringLiteral("Ctrl+C"), QKeySequence::PortableText), this, nullptr);
    connect(d_->copy_action, SIGNAL(triggered()), this, SLOT(slotCopyExcelSelection()));
    addAction(d_->copy_action);
    d_->copy_action->setEnabled(false);
    setPasteEnabled(true);
    setItemDelegate(new QVX_QT_ItemDelegate(this));
    d_->conditional_formatting = false;
    getSearchDialog();
    keep_row_heights();
}

// The header sizing rows to their contents measures every row whenever it sizes them, as after each edit; it is
// handed the heights kept, and only the rows that came or changed, or all after a change of them all, are measured.
void QVX_QT_TableWidget::keep_row_heights() {
    d_->row_heights.forget_all(rowCount());
    const auto forget_all = [this] { d_->row_heights.forget_all(rowCount()); };
    QAbstractItemModel* rows = model();
    QHeaderView* columns = horizontalHeader();
    d_->row_height_connections = {
        connect(rows, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { d_->row_heights.inserted(first, last, rowCount()); }),
        connect(rows, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { d_->row_heights.removed(first, last, rowCount()); }),
        connect(rows, &QAbstractItemModel::layoutChanged, this, forget_all),
        connect(rows, &QAbstractItemModel::modelReset, this, forget_all),
        connect(rows, &QAbstractItemModel::rowsMoved, this, forget_all),
        connect(rows, &QAbstractItemModel::columnsInserted, this, forget_all),
        connect(rows, &QAbstractItemModel::columnsRemoved, this, [this] { refit_rows_after_columns(); }),
        connect(rows, &QAbstractItemModel::columnsMoved, this, forget_all),
        // A column shown, hidden, moved or resized (its texts wrap anew) changes the height of every row.
        connect(columns, &QHeaderView::sectionResized, this,
                [this, forget_all](int, int before, int after) {
                    if (before == 0 || after == 0)
                        refit_rows_after_columns();
                    else
                        forget_all();
                }),
        connect(columns, &QHeaderView::sectionMoved, this, forget_all),
    };
}

// The header sizes its rows anew as a column becomes wider or narrower, but not as one is hidden, shown or removed:
// the rows are then fitted once, after the changes of this turn of the event loop.
void QVX_QT_TableWidget::refit_rows_after_columns() {
    d_->row_heights.forget_all(rowCount());
    if (d_->refit_pending)
        return;
    d_->refit_pending = true;
    QTimer::singleShot(0, this, [this] {
        d_->refit_pending = false;
        QHeaderView* rows = verticalHeader();
        if (rows != nullptr && rowCount() > 0 && rows->sectionResizeMode(0) == QHeaderView::ResizeToContents)
            resizeRowsToContents();
    });
}

int QVX_QT_TableWidget::sizeHintForRow(int row) const {
    const auto measure = [this](int measured) { return QTableWidget::sizeHintForRow(measured); };
    if (measured_each_time(*this, row))
        return measure(row);
    RowMeasure now = row_measure(*this);
    if (now != d_->measured_with) {
        d_->row_heights.forget_all(rowCount());
        d_->measured_with = std::move(now);
    }
    return d_->row_heights.height(row, rowCount(), measure);
}

// The row of a cell widget that goes or asks for another size has another height: rows sized to their contents are
// sized again once the widget has gone or taken its size.
bool QVX_QT_TableWidget::viewportEvent(QEvent* event) {
    const bool widget_gone =
        event->type() == QEvent::ChildRemoved && static_cast<QChildEvent*>(event)->child()->isWidgetType();
    if (widget_gone || event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(verticalHeader(), "resizeSections", Qt::QueuedConnection);
    return QTableWidget::viewportEvent(event);
}

void QVX_QT_TableWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        d_->row_heights.forget_all(rowCount());
    QTableWidget::changeEvent(event);
}

QVX_QT_StatefulControl::StateKind QVX_QT_TableWidget::stateKind() const {
    return StateKind::table;
}

void QVX_QT_TableWidget::activateMenuColumnsVisibility(bool on) {
    d_->columns_visibility_entry = on;
}

void QVX_QT_TableWidget::activateMenuColumnsRename(bool on) {
    d_->columns_rename_entry = on;
}

void QVX_QT_TableWidget::activateConditionalFormattingEnabled(bool on) {
    d_->conditional_formatting_entry = on;
}

void QVX_QT_TableWidget::activateConfiguredCopyAction(bool on) {
    d_->configured_copy = on;
}

void QVX_QT_TableWidget::activateSearchEnabled(bool on) {
    d_->search_entry = on;
}

void QVX_QT_TableWidget::setResetContextMenuOnCreation(bool on) {
    d_->reset_context_menu = on;
}

bool QVX_QT_TableWidget::isResetContextMenuOnCreation() const {
    return d_->reset_context_menu;
}

void QVX_QT_TableWidget::setConditionalFormatting(bool on) {
    d_->conditional_formatting = on;
}

bool QVX_QT_TableWidget::getConditionalFormatting() const {
    return d_->conditional_formatting;
}

void QVX_QT_TableWidget::slotConditionalFormatting() {
    d_->conditional_formatting = !d_->conditional_formatting;
}

void QVX_QT_TableWidget::setPasteEnabled(bool enabled) {
    if (enabled) {
        // One action serves every call: a second Ctrl+V action on the table would make the shortcut ambiguous,
        // and neither would paste.
        if (d_->paste_action == nullptr) {
            d_->paste_action = new QVX_QT_Action(
                QString(), QKeySequence(QStringLiteral("Ctrl+V"), QKeySequence::PortableText), this, nullptr);
        }
        connect(d_->paste_action, SIGNAL(triggered()), this, SLOT(slotPasteClipboard()), Qt::UniqueConnection);
        addAction(d_->paste_action);
        d_->paste_action->setEnabled(hasFocus());
    } else if (d_->paste_action != nullptr) {
        disconnect(d_->paste_action, SIGNAL(triggered()), this, SLOT(slotPasteClipboard()));
        removeAction(d_->paste_action);
    }
}

void QVX_QT_TableWidget::setUpdatesEnabled(bool enabled) {
    QHeaderView* rows = verticalHeader();
    if (rows == nullptr) {
        QWidget::setUpdatesEnabled(enabled);
        return;
    }
    if (!enabled) {
        if (ownUpdatesEnabled()) {
            const bool empty = rowCount() == 0;
            if (empty)
                setRowCount(1);
            d_->saved_row_mode = rows->sectionResizeMode(0);
            if (empty)
                setRowCount(0);
        }
        QWidget::setUpdatesEnabled(false);
        rows->setSectionResizeMode(QHeaderView::Interactive);
    } else {
        rows->setSectionResizeMode(d_->saved_row_mode);
        QWidget::setUpdatesEnabled(true);
    }
}

bool QVX_QT_TableWidget::ownUpdatesEnabled() const {
    return !testAttribute(Qt::WA_ForceUpdatesDisabled);
}

void QVX_QT_TableWidget::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QVector<int>& roles) {
    if (topLeft.isValid() && bottomRight.isValid())
        d_->row_heights.forget(topLeft.row(), bottomRight.row());
    scheduleDelayedItemsLayout();
    QTableWidget::dataChanged(topLeft, bottomRight, roles);
}

std::set<int> QVX_QT_TableWidget::getSelectetRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : selectedIndexes())
        rows.insert(index.row());
    return rows;
}

bool QVX_QT_TableWidget::isRowSelected(int row) const {
    const QModelIndexList selected = selectedIndexes();
    return std::any_of(selected.begin(), selected.end(),
                       [row](const QModelIndex& index) { return index.row() == row; });
}

void QVX_QT_TableWidget::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    if (event->gotFocus()) {
        emit signalGotFocus();
        d_->copy_action->setEnabled(true);
        if (d_->paste_action != nullptr)
            d_->paste_action->setEnabled(true);
    }
}

void QVX_QT_TableWidget::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    if (!event->lostFocus())
        return;
    d_->copy_action->setEnabled(false);
    if (d_->paste_action != nullptr)
        d_->paste_action->setEnabled(false);
}

bool QVX_QT_TableWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTableWidget::event(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    const int header_height = horizontalHeader() != nullptr ? horizontalHeader()->height() : 0;
    const int header_width = verticalHeader() != nullptr ? verticalHeader()->width() : 0;
    const int row = rowAt(at.y() - header_height);
    const int column = columnAt(at.x() - header_width);
    QString tip;
    if (const QTableWidgetItem* cell = item(row, column))
        tip = cell->toolTip();
    if (tip.isEmpty() && horizontalHeader() != nullptr && row >= 0) {
        if (const QTableWidgetItem* title = horizontalHeaderItem(column))
            tip = title->toolTip();
    }
    if (tip.isEmpty())
        return QTableWidget::event(event);
    QToolTip::showText(mapToGlobal(at), tip, parentWidget());
    return true;
}

bool QVX_QT_TableWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return qvx_qt_isRepeatedToggleKey(event) || QTableWidget::edit(index, trigger, event);
}
