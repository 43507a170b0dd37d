#pragma once
// The classic table view: a program's per-column property model shown through a sort proxy, edited with
// the property delegate, its selected cells kept in step with a selection manager both ways.

#include <qvx/editors/editor_factory.h>
#include <qvx/properties/per_column_property_model.h>
#include <qvx/properties/selection_manager.h>

#include <QSortFilterProxyModel>
#include <QTableView>
#include <memory>

namespace qvx::properties {

namespace detail {
class DeferredCall;
class SelectionSync;
}  // namespace detail

struct QtTableView : QTableView {
    QtTableView(std::shared_ptr<PerColumnPropertyModel> model,
                std::shared_ptr<SelectionManager<ObjectKey>> selection_manager,
                std::shared_ptr<qt::EditorFactory> editor_factory, QWidget* parent);
    ~QtTableView() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void bind(std::shared_ptr<SelectionManager<ObjectKey>> manager);

    std::shared_ptr<PerColumnPropertyModel> m_model;
    QSortFilterProxyModel* m_proxy;
    std::shared_ptr<SelectionManager<ObjectKey>> m_selection;
    std::shared_ptr<qt::EditorFactory> m_editor_factory;
    std::unique_ptr<detail::SelectionSync> m_selection_sync;
    std::unique_ptr<detail::DeferredCall> m_resort;
};

}  // namespace qvx::properties
