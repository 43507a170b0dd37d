#pragma once
// The shared objects that the table views of one set of objects are built from.

#include <qvx/properties/data_model_signals.h>
#include <qvx/properties/property.h>
#include <qvx/properties/selection_manager.h>

#include <memory>

namespace qvx::qt {
class DefaultEditorFactory;
class DefaultValidatorFactory;
}  // namespace qvx::qt

namespace qvx::container::model {
class Model;
}

namespace qvx::properties {

struct InspectorContext {
    std::shared_ptr<SelectionManager<ObjectKey>> selection;
    std::shared_ptr<Properties> properties;
    std::shared_ptr<qt::DefaultEditorFactory> editor_factory;
    std::shared_ptr<qt::DefaultValidatorFactory> validator_factory;
    std::shared_ptr<DataModelSignals> data_signals;
};

/// What a nextGen table view is made from: the shared objects and the container of the table's objects.
struct Context {
    std::shared_ptr<InspectorContext> inspector_context;
    std::shared_ptr<container::model::Model> model;
};

}  // namespace qvx::properties
