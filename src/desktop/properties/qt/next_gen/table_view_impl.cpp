#include "next_gen/table_view_impl.h"

#include <qvx/editors/default_editor_factory.h>
#include <qvx/editors/pictures.h>
#include <qvx/editors/toolbar.h>
#include <qvx/environment/environment.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/property_delegate.h>
#include <qvx/qt/blockers.h>

#include <QHeaderView>
#include <algorithm>
#include <QKeyEvent>

#include "next_gen/table_commands.h"
#include "selection/selection_sync.h"

namespace qvx::properties::nextGen::detail {

namespace {
constexpr const char* kSource = "properties\\qt\\src\\nextgen\\table_view_impl";
}  // namespace

QTableViewImpl::QTableViewImpl(std::unique_ptr<QtTableModelBase> table_model, Context& context, QWidget* parent)
    : QTableView(parent),
      source_model(std::move(table_model)),
      sort_filter_model(nullptr),
      resort(this,
             [this] { sort_filter_model->sort(sort_filter_model->sortColumn(), sort_filter_model->sortOrder()); }),
      refit_all(this, [this] { resizeRowsToContents(); }) {
    InspectorContext& shared = *context.inspector_context;
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new properties::detail::PropertyDelegate(shared.editor_factory, this));
    setSortingEnabled(true);
    sort_filter_model = new SortFilterModel(this);
    sort_filter_model->setSourceModel(source_model.get());
    sort_filter_model->setSortRole(ValueRole);
    setModel(sort_filter_model);
    sortByColumn(-1, Qt::AscendingOrder);
    verticalHeader()->hide();
    // Rows are as tall as their contents. The header's own mode for that measures every row at each change, so that
    // one edit of a table of 50,000 rows took more than a second; the view measures the rows that come or change.
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A sort moves the rows with their heights; any other new layout (a filter, a refresh) may bring rows back at the
    // header's default height. A column shown, hidden or resized (texts wrap) changes the height of every row.
    connect(sort_filter_model, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                if (hint != QAbstractItemModel::VerticalSortHint) {
                    resizeRowsToContents();
                }
            });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { refit_all.request(); });
    // Rows inserted one by one in one turn of the event loop are sorted in once, after it.
    connect(
        source_model.get(), &QAbstractItemModel::rowsInserted, source_model.get(), [this] { resort.request(); },
        Qt::DirectConnection);
    removal_guard = shared.data_signals->object_about_to_be_removed.connect(
        [this](const ObjectKey& key) { clear_current_if_on(key); });
    qt::assign_style(this, app::Environment::instance().getPaths("").find("table_view.style").string());
    properties::detail::SelectionSync::Mapping mapping{
        sort_filter_model, [this](const QModelIndex& source) { return source_model->index_to_key(source); },
        [this](const ObjectKey& key) -> std::optional<int> {
            const QModelIndex shown = view_index_of(key);
            return shown.isValid() ? std::optional<int>(shown.row()) : std::nullopt;
        }};
    selection_sync = std::make_unique<properties::detail::SelectionSync>(
        *this, shared.selection, std::move(mapping),
        properties::detail::SelectionSync::Places{{kSource, 366}, {kSource, 276}},
        properties::detail::SelectionSync::ViewChanges::Update);
}

QTableViewImpl::~QTableViewImpl() {
    selection_sync.reset();
    paste_row_creator = nullptr;
    setModel(nullptr);
    delete sort_filter_model;
    source_model.reset();
}

QList<QPersistentModelIndex> QTableViewImpl::selected_source_indexes() const {
    QList<QPersistentModelIndex> sources;
    for (const QModelIndex& selected : selectionModel()->selectedIndexes()) {
        sources << (isIndexHidden(selected) ? QModelIndex() : sort_filter_model->mapToSource(selected));
    }
    return sources;
}

// Through the first column the proxy shows, so that a filtered-out first column hides no row.
QModelIndex QTableViewImpl::view_index_of(const ObjectKey& key) const {
    const auto source = source_model->key_to_index(key);
    if (!source) {
        return {};
    }
    for (int column = 0; column < source_model->columnCount(); ++column) {
        const QModelIndex shown = sort_filter_model->mapFromSource(source_model->index(source->row(), column));
        if (shown.isValid()) {
            return shown;
        }
    }
    return {};
}

void QTableViewImpl::clear_current_if_on(const ObjectKey& key) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        return;
    }
    const QModelIndex shown = view_index_of(key);
    if (shown.isValid() && shown.row() == current.row()) {
        selectionModel()->clearCurrentIndex();
    }
}

void QTableViewImpl::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
        write_cells(clear_selected_cells);
    } else if (event->matches(QKeySequence::Copy)) {
        warning_of_failure([this] { copy_to_clipboard(*this); });
    } else if (event->matches(QKeySequence::Cut)) {
        write_cells(cut_to_clipboard);
    } else if (event->matches(QKeySequence::Paste)) {
        write_cells(paste_from_clipboard);
    } else {
        // Letters search the rows by their shown texts, which a cell of another type than its meta values name
        // cannot give: the key ends with the warning, as painting that cell does.
        warning_of_failure([this, event] { QAbstractItemView::keyPressEvent(event); });
    }
}

// A command that writes many cells would otherwise take time in proportion to their number times the rows. While a
// layout is pending, a changed cell is not repainted on its own; the one layout after the writes repaints them all.
// And the proxy, which sorts as its rows change, would move its rows after each write; it sorts and filters
// once at the end. The commands find their rows before they write, so the rows held meanwhile change nothing.
// An object that cannot be made or written (another transaction open, a property that throws) ends the command
// with the warning the tool bar shows for its buttons; what was written before stays.
void QTableViewImpl::write_cells(const std::function<void(QTableViewImpl&)>& command) {
    scheduleDelayedItemsLayout();
    const QVX_QT_DynamicSortBlocker held(sort_filter_model);
    warning_of_failure([this, &command] { command(*this); });
}

// A cell that cannot be read, as one whose property throws, ends a copy the same way, the clipboard as it was.
void QTableViewImpl::warning_of_failure(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        qt::Toolbar::showException(this, error);
    }
}

void QTableViewImpl::fit_rows(int first, int last) {
    for (int row = std::max(first, 0); row <= last && row < model()->rowCount(); ++row) {
        resizeRowToContents(row);
    }
}

void QTableViewImpl::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTableView::rowsInserted(parent, start, end);
    fit_rows(start, end);
}

void QTableViewImpl::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                 const QVector<int>& roles) {
    QTableView::dataChanged(top_left, bottom_right, roles);
    if (top_left.isValid() && bottom_right.isValid()) {
        fit_rows(top_left.row(), bottom_right.row());
    }
}

void QTableViewImpl::reset() {
    QTableView::reset();
    if (model() != nullptr) {
        resizeRowsToContents();
    }
}

// Another font or style gives every row another height.
void QTableViewImpl::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && model() != nullptr) {
        resizeRowsToContents();
    }
}

void QTableViewImpl::showEvent(QShowEvent* event) {
    if (first_show) {
        resizeRowsToContents();
        resizeColumnsToContents();
        first_show = false;
    }
    QTableView::showEvent(event);
}

}  // namespace qvx::properties::nextGen::detail
