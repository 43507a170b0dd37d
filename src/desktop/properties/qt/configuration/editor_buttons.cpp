#include <qvx/assert/smart_assert.h>
#include <qvx/editors/editor_focus.h>
#include <qvx/editors/multi_edit.h>
#include <qvx/properties/configuration.h>

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>
#include <typeinfo>

namespace qvx::properties {
namespace {

constexpr const char* kSource = "properties/qt/src/configuration";

// The type name of a handler function starts every button kind, so that none is the kind of an ordinary editor.
std::string button_kind(const std::string& property_name) {
    return typeid(std::function<bool(boost::any&)>).name() + property_name;
}

void on_click(QWidget* inner, qt::MultiEditControlBase* control, const qt::ButtonConfiguration::Handler& handler) {
    if (!handler) {
        return;  // a button without a handler changes nothing
    }
    try {
        boost::any value;
        bool taken = false;
        // A handler's dialog, or the warning of its failure, may be open while the view lets go of the editor.
        if (qt::runEditorCommand(*inner, [&] { taken = handler(inner, value); }) && taken) {
            control->setValue(value);
        }
    } catch (...) {  // not a std::exception, which the warning box has shown
        smartassert::makeSmartAssert("false").setFileContext(kSource, __LINE__).debug("");
    }
}

// The editor of `inner_kind` with the buttons to its right.
std::unique_ptr<qt::Editor> make_button_editor(const Configuration& configuration, const std::string& inner_kind,
                                               const std::vector<qt::ButtonConfiguration>& buttons,
                                               const property_tree::ptree& description) {
    std::unique_ptr<qt::Editor> editor = configuration.editor_factory->create(inner_kind, description);
    if (!editor) {
        smartassert::makeSmartAssert("editor").setFileContext(kSource, __LINE__).debug("");
        return nullptr;
    }
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor->widget);
    // The view gives the focus and the first typed key to the editor it gets: they belong to the inner one.
    container->setFocusProxy(editor->widget);
    // An inner editor that deletes itself once its value is settled takes the buttons, which act on its value, along.
    qt::endWithEditorPart(*container, *editor->widget);
    for (const auto& button : buttons) {
        auto* tool = new QToolButton(container);
        tool->setIcon(button.getIcon());
        QObject::connect(tool, &QToolButton::clicked, container,
                         [inner = editor->widget, control = editor->control, handler = button.getBtnHandler()] {
                             on_click(inner, control, handler);
                         });
        layout->addWidget(tool);
    }
    editor->widget = container;
    return editor;
}

}  // namespace

void add_buttons_to_editor(Property& property, Configuration& configuration,
                           std::vector<qt::ButtonConfiguration> buttons) {
    const std::string kind = button_kind(property.name);
    if (configuration.editor_factory->exists(kind)) {
        smartassert::makeSmartAssert("0").setFileContext(kSource, __LINE__).debug("");
        return;
    }
    const std::string editor_kind = meta_value<std::string>(property.meta, meta_key::editor_kind).value_or("");
    if (editor_kind.empty()) {
        smartassert::makeSmartAssert("!editor_kind.empty()").setFileContext(kSource, __LINE__).debug("");
    }
    property.meta.put(meta_key::editor_kind, boost::any(kind));
    configuration.editor_factory->add(
        kind, [&configuration, editor_kind, buttons = std::move(buttons)](const property_tree::ptree& description) {
            return make_button_editor(configuration, editor_kind, buttons, description);
        });
}

}  // namespace qvx::properties
