#pragma once
// The application's configuration of its property views, and editor buttons added from it.

#include <qvx/editors/button_configuration.h>
#include <qvx/editors/editor_factory.h>
#include <qvx/properties/property.h>

#include <memory>
#include <vector>

namespace qvx::properties {

/// What the views share of the application's set-up; it must outlive every editor kind registered from it.
struct Configuration {
    std::shared_ptr<qt::EditorFactory> editor_factory;
};

/// Registers an editor kind for `property` that shows the property's current editor followed by `buttons`
/// (left to right, no gaps) and points the property's "editor.kind" at it. A button whose handler returns
/// true writes the value it set into the editor. A second call for the same property name changes nothing
/// (reported as a "0" assertion).
void add_buttons_to_editor(Property& property, Configuration& configuration,
                           std::vector<qt::ButtonConfiguration> buttons);

}  // namespace qvx::properties
