#pragma once
// The property inspector: one row per property that the selected objects share, grouped under category
// headers, with the merged value beside it; an edited value is written to every selected object.

#include <qvx/properties/data_model_signals.h>
#include <qvx/properties/inspector.h>
#include <qvx/properties/selection_manager.h>

#include <QCoreApplication>
#include <QWidget>
#include <boost/signals2/connection.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QModelIndex;
class QTreeWidgetItem;

namespace qvx::qt {
class DefaultEditorFactory;
class DefaultValidatorFactory;
}  // namespace qvx::qt

namespace qvx::properties {

namespace detail {
class PITreeWidget;
}

class QtInspectorWidget : public QWidget {
  public:
    /// `properties`, `selection` and `data_signals` are required; null factories are replaced by default ones,
    /// the editor factory then sharing the validator factory. Shows the current selection.
    QtInspectorWidget(QWidget* parent, std::shared_ptr<Properties> properties,
                      std::shared_ptr<SelectionManager<ObjectKey>> selection,
                      std::shared_ptr<qt::DefaultEditorFactory> editor_factory,
                      std::shared_ptr<qt::DefaultValidatorFactory> validator_factory,
                      std::shared_ptr<DataModelSignals> data_signals);
    ~QtInspectorWidget() override;

    /// Rebuilds the rows from the property collection; call update_from_selection afterwards.
    void create_property_items();
    /// Shows the rows of the current selection with their merged values. Runs by itself on selection
    /// changes, changes of selected objects and after edits. A property that throws on reading passes its
    /// exception on and leaves no row shown; where it runs by itself, the tool bar's warning shows the exception
    /// once the event that changed the selection or the object is done.
    void update_from_selection();
    /// Decides from a property's name whether it may be shown; empty shows all. Takes effect at the next
    /// refresh.
    void setPropertyFilterFunction(std::function<bool(const std::string&)> filter);

    // Its texts are translated under the context "QtInspectorWidget", which the catalogue's tools read here.
    Q_DECLARE_TR_FUNCTIONS(QtInspectorWidget)

  private:
    void update_column_widths();
    void hide_rows();
    void update_or_warn();
    QTreeWidgetItem* find_nesting_parent(QTreeWidgetItem* category, int level) const;
    void show_record(const InspectedProperty& record, const std::vector<ObjectKey>& keys);
    void write_to_selection(const QModelIndex& index, const boost::any& value, const std::vector<ObjectKey>& keys);
    void toggle_current_boolean();
    bool is_selected(const ObjectKey& key) const;
    /// Whether the rows show the objects selected now.
    bool shows_selected_keys() const;

    std::shared_ptr<Inspector> m_inspector;
    std::shared_ptr<Properties> m_properties;
    std::shared_ptr<SelectionManager<ObjectKey>> m_selection;
    std::shared_ptr<qt::DefaultValidatorFactory> m_validator_factory;
    std::shared_ptr<qt::DefaultEditorFactory> m_editor_factory;
    std::shared_ptr<DataModelSignals> m_signals;
    std::map<const Property*, QTreeWidgetItem*> m_property_items;
    std::map<std::string, QTreeWidgetItem*> m_category_items;
    std::function<bool(const std::string&)> m_property_filter;
    detail::PITreeWidget* m_tree = nullptr;
    boost::signals2::scoped_connection m_selection_connection;
    boost::signals2::scoped_connection m_signals_connection;
    std::function<QTreeWidgetItem*(const QModelIndex&)> m_item_from_index;
    std::vector<ObjectKey> m_shown_keys;
    bool m_writing = false;  // refreshes are held off while an edit is written to the selection
};

}  // namespace qvx::properties
