/*
 * Shows a database result in a table widget and fetches each cell's text only when that cell is
 * painted. reinitTable passes the result to the view data, sizes the grid and builds the titles.
 * Each title carries the index of its result column, and painting, sorting and lookups go through
 * it to get from a table column to a result column. Sorting leaves the grid alone: it changes the
 * line order in the view data and empties the cells, so the next paint brings the new texts.
 */
#include "qvx/h/dbo_table_view.h"

#include "dbo_table_data.h"
#include "qvx/h/unit_label.h"

#include <qvx/qt/blockers.h>

#include <QHeaderView>
#include <QScrollBar>

namespace {

constexpr int header_height_extra = 2;

}  // namespace

DboTableData::DboTableData(std::unique_ptr<DboViewData> viewData) : viewData(std::move(viewData)) {}

DboTableData::~DboTableData() = default;

void DboTableData::slot_sortIndicatorChanged(int col, Qt::SortOrder order) { view->applySort(col, order); }

DboTableDelegate::DboTableDelegate(QVX_H_DboTableView* view) : QVX_QT_ItemDelegate(view), view(view) {}

// Creates the cell's item at its first paint and asks for the text again at each paint, so rows
// never scrolled into view cost no lookup. When the view data has no result any more, cellText
// answers false and the cell keeps the text it had.
void DboTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row(), column = index.column();
    QTableWidgetItem* cell = view->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem();
        view->setItem(row, column, cell);
    }
    const DboTableHeaderItem* title = view->titleItem(column);
    QString text;
    if (view->d_->viewData->cellText(row, title ? title->dboIndex : no_dbo_column, text)) {
        cell->setText(text);
        // Alignment code 0 (also that of a column without a property) right-aligns the cell.
        if (!title || title->alignment == 0) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    QVX_QT_ItemDelegate::paint(painter, option, index);
}

// Without an editor widget Qt opens no editing, so the cells stay read-only whatever edit triggers
// are set.
QWidget* DboTableDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const {
    return nullptr;
}

QVX_H_DboTableView::QVX_H_DboTableView(QWidget* parent, const char* name)
    : QVX_H_DboTableView(new DboTableData(), parent, name) {}

QVX_H_DboTableView::QVX_H_DboTableView(DboTableData* data, QWidget* parent, const char* name)
    : QVX_QT_TableWidget(parent, name), d_(data) {
    // Must precede init, which may connect the header to a slot that dereferences this pointer.
    d_->view = this;
    init(name);
}

QVX_H_DboTableView::~QVX_H_DboTableView() = default;

void QVX_H_DboTableView::init(const char* name) {
    setObjectName(QString::fromUtf8(name));
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(getVerticalDefaultSectionSize());
    QHeaderView* titles = horizontalHeader();
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setFixedHeight(getVerticalDefaultSectionSize() + header_height_extra);
    titles->setSectionsMovable(true);
    // The widget's own sorting would move items between rows, but a row number must stay the line
    // number handed to cellText. Order is changed through applySort instead.
    setSortingEnabled(false);
    d_->delegate = new DboTableDelegate(this);
    setItemDelegate(d_->delegate);
    if (d_->viewData->useSortIndicator)
        connect(titles, &QHeaderView::sortIndicatorChanged, d_.get(), &DboTableData::slot_sortIndicatorChanged);
}

// Derives the row height from the font of a throwaway header, rounded to the nearest pixel: a font
// height of 15 gives (15 + 4) * 1.1 + 0.5 = 21.4, so 21, and the title row then gets 23.
int QVX_H_DboTableView::getVerticalDefaultSectionSize() {
    const QHeaderView probe(Qt::Vertical);
    const float height = static_cast<float>(probe.fontMetrics().height());
    return static_cast<int>((height + 4.0f) * 1.1f + 0.5f);
}

void QVX_H_DboTableView::reinitTable(QVX_DBO_Result* result, int qdbIndex, int* columns, int count, int language) {
    d_->qdbIndex = qdbIndex;
    d_->viewData->setResult(result, columns, count, language);
    reinitTable();
}

void QVX_H_DboTableView::reinitTable() {
    DboViewData& data = *d_->viewData;
    // Scroll position and selection are read first, because setting the counts to 0 below discards
    // both.
    const int scrolled = verticalScrollBar()->value();
    const QList<QTableWidgetSelectionRange> selected = selectedRanges();
    setRowCount(0);
    setColumnCount(0);
    if (!data.source) return;
    {
        const QVX_QT_UpdateBlocker still(this);
        setColumnCount(data.columnCount());
        setRowCount(data.rowCount());
        makeHeaderItems();
        d_->sortColumn = -1;
        d_->sortOrder = Qt::AscendingOrder;
        horizontalHeader()->setSortIndicatorShown(data.useSortIndicator);
    }
    if (!data.keepSelection) return;
    verticalScrollBar()->setValue(scrolled);
    // The ranges are row and column numbers, so after a different result they mark the same
    // positions, not the same records.
    for (const QTableWidgetSelectionRange& range : selected) setRangeSelected(range, true);
}

// Also run by setLanguage on a filled table: setting a header item replaces and deletes the
// previous one, so repeated calls leak nothing.
void QVX_H_DboTableView::makeHeaderItems() {
    DboViewData& data = *d_->viewData;
    for (int column = 0; column < columnCount(); ++column) {
        const int dbo = data.dboIndex(column);
        const DboColumnFormat format = data.columnFormat(dbo);
        auto* title = new DboTableHeaderItem(format, dbo);
        const QString unitText = QVX_H_UnitLabel::dimString(format.unitCode, 1);
        title->setText(data.shortColumnName(dbo) + " " + unitText);
        title->setToolTip(data.longColumnName(dbo) + " " + unitText);
        setHorizontalHeaderItem(column, title);
    }
}

// Searches from the left, so a result column shown twice yields its first table column.
int QVX_H_DboTableView::getColumnIndex(int dboIndex) const {
    for (int column = 0; column < columnCount(); ++column)
        if (getDboIndex(column) == dboIndex) return column;
    return no_dbo_column;
}

// Null for a column without a header item as well as for a header item of another type; callers
// treat both as having no result column.
const DboTableHeaderItem* QVX_H_DboTableView::titleItem(int column) const {
    return dynamic_cast<const DboTableHeaderItem*>(horizontalHeaderItem(column));
}

int QVX_H_DboTableView::getDboIndex(int column) const {
    const DboTableHeaderItem* title = titleItem(column);
    return title ? title->dboIndex : no_dbo_column;
}

int QVX_H_DboTableView::getLanguage() const { return d_->viewData->language; }

void QVX_H_DboTableView::setLanguage(int language) {
    d_->viewData->language = language;
    makeHeaderItems();
}

void QVX_H_DboTableView::keepSelectionOnReinit(bool keep) { d_->viewData->keepSelection = keep; }

void QVX_H_DboTableView::useSortIndicator(bool use) { d_->viewData->useSortIndicator = use; }

// Here column is a table column, not a result index; applySort does the mapping.
void QVX_H_DboTableView::sortByDbo(int column, Qt::SortOrder order) {
    if (d_->viewData->useSortIndicator && horizontalHeader()) {
        // Unblocked, the header's signal could run applySort before the call below. With column 2
        // sorted descending, a request for 2 ascending would first reset the order and then sort
        // again.
        const QVX_QT_SignalBlocker quiet(horizontalHeader());
        horizontalHeader()->setSortIndicator(column, order);
    }
    applySort(column, order);
}

// Compares the request with the order stored last. Repeated clicks on column 2 store (2,
// ascending), (2, descending), then (-1, ascending), from where the cycle starts over; a request
// equal to the stored state does nothing.
void QVX_H_DboTableView::applySort(int column, Qt::SortOrder order) {
    if (column == d_->sortColumn && order == d_->sortOrder) return;
    if (!horizontalHeader()) return;
    int dbo = no_dbo_column;
    if (column != -1) {
        dbo = getDboIndex(column);
        // A third click on the same title returns to the result's own order.
        if (column == d_->sortColumn && d_->sortOrder == Qt::DescendingOrder) {
            if (d_->viewData->useSortIndicator) {
                // Blocked because the signal would re-enter applySort while the old column is
                // still stored, sorting and emitting twice.
                const QVX_QT_SignalBlocker quiet(horizontalHeader());
                horizontalHeader()->setSortIndicator(-1, order);
            }
            dbo = no_dbo_column;
            column = -1;
        }
    }
    d_->viewData->sortBy(dbo, order);
    d_->sortColumn = column;
    d_->sortOrder = order;
    // Row count and titles stay; emptied cells are filled again through the sorted view as they
    // are painted.
    clearContents();
    if (d_->viewData->useSortIndicator) emit sortIndicatorChanged(column, order);
}

void QVX_H_DboTableView::emitSortIndicatorChanged(int column, Qt::SortOrder order) {
    emit sortIndicatorChanged(column, order);
}

// One selected cell is enough for its row to count; the columns of a range are not looked at.
bool QVX_H_DboTableView::isRowSelected(int row) const {
    for (const QTableWidgetSelectionRange& range : selectedRanges())
        if (range.topRow() <= row && row <= range.bottomRow()) return true;
    return false;
}

QString QVX_H_DboTableView::getQdbClipboardText() const { return d_->pathText; }

void QVX_H_DboTableView::universal(strcUniversalDboView*) {}

// Reads the view data rather than the items, so it also answers for cells that were never painted.
bool QVX_H_DboTableView::cellText(int row, int column, QString& text) const {
    return d_->viewData->cellText(row, getDboIndex(column), text);
}
