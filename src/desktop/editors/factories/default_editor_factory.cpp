#include "qvx/editors/default_editor_factory.h"

#include <QTimer>
#include <QWidget>

#include "qvx/editors/multi_edit_enum_box.h"
#include "qvx/editors/multi_edit_line_edit.h"
#include "qvx/editors/unit_validator.h"
#include "support/assertion.h"

namespace qvx::qt {
namespace {

using property_tree::ptree;
using Callback = std::function<bool(QWidget*, boost::any&)>;
using ResetCallback = std::function<void(int, boost::any&, boost::any&)>;

/// The value of the description key, when present; boost::bad_any_cast when it holds anything but a T.
template <class T>
std::optional<T> read(const ptree& description, const std::string& path) {
    const auto node = description.get_child_optional(path);
    if (!node) {
        return std::nullopt;
    }
    return boost::any_cast<T>(node->data());
}

const DefaultValidatorFactory* validators_of(const EditorFactory& factory) {
    const auto* editors = dynamic_cast<const DefaultEditorFactory*>(&factory);
    return editors ? editors->validatorFactory().get() : nullptr;
}

/// The validator that the description's "validator" child names with its "kind", built from that child.
std::unique_ptr<IValidator> validator_of(const EditorFactory& factory, const ptree& description) {
    const DefaultValidatorFactory* validators = validators_of(factory);
    const auto child = description.get_child_optional("validator");
    if (!validators || !child) {
        return nullptr;
    }
    const auto kind = read<ValidatorKey>(*child, "kind");
    return kind ? validators->create(*kind, *child) : nullptr;
}

std::unique_ptr<Editor> editor_of(QWidget* widget, MultiEditControlBase* control) {
    return std::make_unique<Editor>(Editor{widget, control});
}

template <class Control>
std::unique_ptr<Editor> editor_of(Control* control) {
    return editor_of(control, control);
}

std::unique_ptr<Editor> line_edit(std::unique_ptr<IValidator> validator, const ptree& description) {
    if (read<bool>(description, "validator.optional").value_or(false)) {
        // The reset button clears both the shown and the reported value.
        return editor_of(new MultiEditLineEditWithResetButton(validator.release(), 0,
                                                              [](int, boost::any&, boost::any&) {}));
    }
    return editor_of(MultiEditLineEdit::create(nullptr, QString(), validator.release(), 0, Horizontal));
}

std::unique_ptr<Editor> line_edit_editor(const EditorFactory& factory, const ptree& description) {
    return line_edit(validator_of(factory, description), description);
}

std::unique_ptr<Editor> unit_editor(const EditorFactory& factory, const ptree& description) {
    std::unique_ptr<IValidator> validator = validator_of(factory, description);
    if (!dynamic_cast<UnitValidator*>(validator.get())) {
        validator.reset();
    }
    return line_edit(std::move(validator), description);
}

std::unique_ptr<Editor> named_list_editor(const EditorFactory& factory, const ptree& description) {
    const auto entries = read<NamedValueList>(description, "entries");
    const auto equal = read<AnyEqualFn>(description, "is_equal");
    if (!entries || !equal || !*equal) {
        QVX_EDITORS_ASSERT("nvl && equal_fn", detail::kEditorFactorySource, __LINE__);
        return nullptr;
    }
    std::unique_ptr<IValidator> validator = validator_of(factory, description);
    MultiEditEnumBox* box = MultiEditEnumBox::create(nullptr, QString(), *equal);
    // The box keeps its minimum contents length, its pictures included (the policy without them is
    // deprecated and otherwise the same).
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (read<bool>(description, "editable").value_or(false)) {
        box->setEditable(true, IValidator::pointer(validator.release()));
    }
    box->setValues(*entries, read<PixmapPtrList>(description, "pixmaps").value_or(PixmapPtrList()), {});
    return editor_of(box);
}

std::unique_ptr<Editor> yes_no_editor(const ptree&) {
    MultiEditEnumBox* box = MultiEditEnumBox::create(nullptr, QString(), &yesNoEqual);
    box->setValues(yesNoList());
    return editor_of(box);
}

std::unique_ptr<Editor> reset_button_editor(const EditorFactory& factory, const ptree& description) {
    std::unique_ptr<IValidator> validator = validator_of(factory, description);
    const auto callback = boost::any_cast<ResetCallback>(description.get_child("reset_callback").data());
    return editor_of(new MultiEditLineEditWithResetButton(validator.release(), 0, callback));
}

std::unique_ptr<Editor> callback_editor(const ptree& description) {
    const Callback callback = read<Callback>(description, "callback").value_or(Callback());
    const auto equal = read<AnyEqualFn>(description, "is_equal");
    if (!callback || !equal || !*equal) {
        QVX_EDITORS_ASSERT("callback && equal_fn", detail::kEditorFactorySource, __LINE__);
        return nullptr;
    }
    auto* widget = new QWidget;
    auto* control = new MultiEditValue(*equal);
    // The placeholder owns the value, and its end cancels the pending run.
    QObject::connect(widget, &QObject::destroyed, [control] { delete control; });
    QTimer::singleShot(0, widget, [widget, control, callback] {
        boost::any value = control->getCurrentValue();
        if (callback(widget, value)) {
            control->readValue(value);
        }
        widget->deleteLater();
    });
    return editor_of(widget, control);
}

}  // namespace

DefaultEditorFactory::DefaultEditorFactory(std::shared_ptr<DefaultValidatorFactory> validatorFactory)
    : m_validatorFactory(std::move(validatorFactory)) {
    addWithFactory("lineedit", &line_edit_editor);
    addWithFactory("unit", &unit_editor);
    addWithFactory("named_value_list", &named_list_editor);
    add("yes_no", &yes_no_editor);
    addWithFactory("multi_edit_line_edit_with_reset_button", &reset_button_editor);
    add("callback", &callback_editor);
}

}  // namespace qvx::qt
