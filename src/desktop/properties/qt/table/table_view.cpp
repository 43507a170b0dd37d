#include <qvx/assert/smart_assert.h>
#include <qvx/editors/pictures.h>
#include <qvx/editors/toolbar.h>
#include <qvx/environment/environment.h>
#include <qvx/properties/property_delegate.h>
#include <qvx/properties/table_view.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <exception>

#include "selection/selection_sync.h"
#include "table/deferred_call.h"

namespace qvx::properties {

namespace {

constexpr const char* kSource = "properties/qt/src/table_view";

// Sorts by the cells' texts; a cell whose property throws on reading, which its painting warns of, comes first.
class ReadableFirstProxy : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const bool left_read = readable(left);
        const bool right_read = readable(right);
        if (!left_read || !right_read) {
            return !left_read && right_read;
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }

  private:
    bool readable(const QModelIndex& index) const {
        try {
            index.data(sortRole());
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

}  // namespace

QtTableView::QtTableView(std::shared_ptr<PerColumnPropertyModel> model,
                         std::shared_ptr<SelectionManager<ObjectKey>> selection_manager,
                         std::shared_ptr<qt::EditorFactory> editor_factory, QWidget* parent)
    : QTableView(parent),
      m_model(std::move(model)),
      m_proxy(nullptr),
      m_editor_factory(std::move(editor_factory)),
      m_resort(std::make_unique<detail::DeferredCall>(this, [this] {
          resizeRowsToContents();
          m_proxy->sort(m_proxy->sortColumn(), m_proxy->sortOrder());
      })) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    setItemDelegate(new detail::PropertyDelegate(m_editor_factory, this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSortingEnabled(true);
    m_proxy = new ReadableFirstProxy(this);
    m_proxy->setSourceModel(m_model.get());
    m_proxy->setSortRole(Qt::DisplayRole);
    setModel(m_proxy);
    sortByColumn(-1, Qt::AscendingOrder);
    // Rows inserted one by one in a single turn of the event loop are resized and sorted once, after it.
    connect(
        m_model.get(), &QAbstractItemModel::rowsInserted, this, [this] { m_resort->request(); }, Qt::DirectConnection);
    bind(std::move(selection_manager));
    qt::assign_style(this, app::Environment::instance().getPaths("").find("table_view.style").string());
}

QtTableView::~QtTableView() = default;

// Letters search the rows by their shown texts, which a cell whose property throws, or whose meta values are of
// another type than their keys name, cannot give: the key ends with the tool bar's warning.
void QtTableView::keyPressEvent(QKeyEvent* event) {
    try {
        QTableView::keyPressEvent(event);
    } catch (const std::exception& error) {
        qt::Toolbar::showException(this, error);
    }
}

void QtTableView::bind(std::shared_ptr<SelectionManager<ObjectKey>> manager) {
    if (m_selection) {
        smartassert::makeSmartAssert("!m_selection").setFileContext(kSource, 62).debug("already bound");
    }
    m_selection = std::move(manager);
    detail::SelectionSync::Mapping mapping{
        m_proxy, [this](const QModelIndex& source) { return m_model->index_to_key(source); },
        [this](const ObjectKey& key) -> std::optional<int> {
            QModelIndex source;
            if (!m_model->index_for_key(key, source)) {
                return std::nullopt;
            }
            const QModelIndex shown = m_proxy->mapFromSource(m_model->index(source.row(), 0));
            return shown.isValid() ? std::optional<int>(shown.row()) : std::nullopt;
        }};
    m_selection_sync = std::make_unique<detail::SelectionSync>(
        *this, m_selection, std::move(mapping), detail::SelectionSync::Places{{kSource, 161}, {kSource, 77}});
}

}  // namespace qvx::properties
