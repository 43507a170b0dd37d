#pragma once
// The nextGen table editor: a framed panel with tool bars above a table whose rows are the objects of a
// container model and whose columns are the properties of an inspector context. Cells are edited in
// place, the selection is shared with the context's selection manager, and the owner can switch on
// built-in buttons, add context-menu entries and filter rows and columns.

#include <qvx/container/model.h>
#include <qvx/properties/context.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTableView>
#include <QWidget>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace qvx::qt {
class Toolbar;
}

namespace qvx::properties::nextGen {

namespace detail {
class QTableViewImpl;
}

class QtTableView : public QWidget {
  public:
    enum BuiltInAction : std::int32_t { New = 0, Edit = 1, InsertAbove = 2, InsertBelow = 3, Delete = 4 };
    /// Where the creator should put a new object relative to the object of a selected row.
    enum CreateHint : std::int32_t { CreateNew = 0, CreateAbove = 1, CreateBelow = 2 };

    using Transaction = container::model::Model::Transaction;
    using ObjectCreator = std::function<ObjectKey(Transaction&, const ObjectKey&, CreateHint)>;
    using ObjectDeleter = std::function<ObjectKey(Transaction&, const ObjectKey&)>;
    using Predicate = std::function<bool()>;
    using RowFilter = std::function<bool(const ObjectKey&)>;

    /// The widget over the context's properties and objects, owned by `parent` under Qt's rules.
    static QtTableView* create(const std::shared_ptr<Context>& context, QWidget* parent);
    ~QtTableView() override;

    /// Adds the buttons, in the order of the enumeration, each once per call.
    void enableActions(const std::vector<BuiltInAction>& actions);
    void setDefaultObjectCreator(ObjectCreator creator);
    void setDefaultObjectDeleter(ObjectDeleter deleter);
    /// Without an edit predicate, Edit... is enabled exactly when one cell is selected.
    void setEditHandler(std::function<void()> handler);
    void setEditActionEnabledIf(Predicate predicate);
    void setNewActionEnabledIf(Predicate predicate);
    void setDeleteActionEnabledIf(Predicate predicate);

    /// Shows only the rows whose object the predicate accepts.
    template <typename KeyPredicate>
    void setRowFilterFunction(KeyPredicate predicate) {
        set_row_filter(RowFilter(std::move(predicate)));
    }
    /// Shows every row again.
    void setRowFilterFunction();
    /// Shows only the columns whose property name the predicate accepts; an empty function shows all.
    void setColumnFilterFunction(std::function<bool(const std::string&)> filter);
    /// Applies filters and sorting again.
    void refresh();

    void setSelectionBehavior(QAbstractItemView::SelectionBehavior behavior);
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    void setSortingEnabled(bool enabled);
    void sortByColumn(int column, Qt::SortOrder order);

    /// Renames the property's column; nothing for a property without one.
    void set_header_text(const std::shared_ptr<Property>& property, const std::string& text);
    void set_read_only(bool read_only);

    /// The object shown in the view row below (above) the key's, or an empty key.
    ObjectKey get_next_key(const ObjectKey& key) const;
    ObjectKey get_previous_key(const ObjectKey& key) const;

    qt::Toolbar& toolbar();
    /// The table inside the panel.
    QTableView& table() const;

    /// Raised with the context menu just before it shows, so that the owner can add entries.
    boost::signals2::signal<void(QMenu&)> context_menu_signal;

  private:
    QtTableView(detail::QTableViewImpl* impl, const std::shared_ptr<Context>& context, QWidget* parent);

    /// The family "FontAwesome" at the default size and weight.
    static QFont icon_font();
    // Its texts are translated under the context "QtTableView", which the catalogue's tools read here.
    Q_DECLARE_TR_FUNCTIONS(QtTableView)

    void set_row_filter(RowFilter filter);
    std::set<int> selected_model_rows() const;
    ObjectKey neighbour_key(const ObjectKey& key, int step) const;
    void show_context_menu(const QPoint& position);
    void show_column_menu();
    ObjectKey create_pasted_row();

    void add_action_button(BuiltInAction action);
    void create_objects(CreateHint hint);
    void delete_selected_objects();
    void on_data_signal(const std::function<void()>& slot);
    void on_selection_changed(const std::function<void()>& slot);

    std::shared_ptr<Context> table_context;
    detail::QTableViewImpl* impl;
    ObjectCreator object_creator;
    ObjectDeleter object_deleter;
    std::function<void()> edit_handler;
    Predicate edit_enabled_if;
    Predicate new_enabled_if;
    Predicate delete_enabled_if;
    std::vector<boost::signals2::scoped_connection> action_connections;
    qt::Toolbar* action_bar;
    qt::Toolbar* settings_bar;
};

}  // namespace qvx::properties::nextGen
