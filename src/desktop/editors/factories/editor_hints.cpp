/*
 * Creates an editor widget from a tree of hints and returns it in a record with functions that
 * set, read and blur its value. A maker registered under the requested name is tried first, so it
 * replaces a built-in editor of that name; otherwise "lineedit" and "enumbox" are built here. An
 * unknown editor name or validator type gives an empty record, so callers must check the widget.
 * The registry is one map shared by all callers without a lock, so its use must be serialised.
 */
#include "qvx/editors/editor_hints.h"

#include <QLayout>
#include <QObject>
#include <QToolButton>
#include <climits>
#include <map>
#include <optional>

#include "qvx/editors/integer_validator.h"
#include "qvx/editors/multi_edit_enum_box.h"
#include "qvx/editors/multi_edit_line_edit.h"
#include "qvx/editors/numeric_validators.h"
#include "qvx/editors/pictures.h"
#include "factories/editor_registry.h"
#include "support/description_keys.h"

namespace qvx::qt {
namespace {

using property_tree::ptree;
using detail::editorRegistry;
using detail::read_key;

constexpr int kDefaultTextLength = 256;
constexpr unsigned int kFramelessFlag = 1;

// The functions capture the bare control pointer and do not keep it alive, so they must not be
// called after the widget is destroyed.
template <class Control>
EditorMetaData record_of(Control* control) {
    EditorMetaData record;
    record.widget = control;
    record.setValueFn = [control](const boost::any& value) { control->setValue(value); };
    record.forceVariesFn = [control] { control->forceVaries(); };
    record.getValueFn = [control](boost::any& value) {
        // On false the caller's value is left untouched, so differing values or a refused text do
        // not overwrite what it holds.
        if (control->dataVaries() || control->inputRefused()) {
            return false;
        }
        value = control->getCurrentValue();
        return true;
    };
    return record;
}

MultiEditLineEdit* makeLineEditWithOptionalValue(QWidget* parent, IValidator* validator, bool optional) {
    MultiEditLineEdit* control = MultiEditLineEdit::create(parent, QString(), validator, kFramelessFlag, Horizontal);
    if (optional) {
        // The button empties the field; the optional validators read an empty text as no value.
        QToolButton* button = control->addButton([](const QString&) { return QString(); },
                                                 Pixmap::createOrDefault(L"control_repeat_blue.png"));
        if (button) {
            button->setToolTip(QObject::tr("Reset to default.", "makeLineEditWithOptionalValue"));
        }
    }
    return control;
}

// Returns the concrete type, so a validator can be created, configured and assigned in one
// expression.
template <class Validator>
Validator* optional_empty(Validator* validator, bool optional) {
    validator->setEmptyValueAllowed(optional);
    return validator;
}

// For the number types the optional flag reaches both the validator and the button; for the two
// text cases it only adds the button.
EditorMetaData line_edit_from_hints(QWidget* parent, const ptree& hints, bool optional) {
    const std::string type = read_key<std::string>(hints, "validator.type").value_or(std::string());
    if (type.empty()) {
        // Without a type the text is limited to 256 characters and the validator keeps its default
        // storage type, whereas "string" selects UTF-8 storage.
        return record_of(makeLineEditWithOptionalValue(parent, new StringEditValidator(kDefaultTextLength), optional));
    }
    if (type == "string") {
        // A negative length widens with its sign to a limit no text reaches.
        const int length = read_key<int>(hints, "validator.max_length").value_or(kDefaultTextLength);
        // With a 64-bit size type, -1 becomes 18446744073709551615.
        auto* validator = new StringEditValidator(static_cast<std::size_t>(static_cast<long long>(length)));
        MultiEditLineEdit* control = makeLineEditWithOptionalValue(parent, validator, optional);
        // The control has already been given the validator, so this relies on the control keeping
        // that same object alive.
        validator->setStorageType(StringEditValidator::Utf8String);
        return record_of(control);
    }
    IValidator* validator = nullptr;
    if (type == "double") {
        validator = optional_empty(new DoubleEditValidator(), optional);
    } else if (type == "int") {
        validator = optional_empty(new IntegerValidator<int>(INT_MIN, INT_MAX, true), optional);
    } else if (type == "distance") {
        validator = optional_empty(new DistanceEditValidator(), optional);
    } else {
        // Returns before any control is created, so an unknown type leaves no stray widget in the
        // parent.
        return {};
    }
    return record_of(makeLineEditWithOptionalValue(parent, validator, optional));
}

EditorMetaData enum_box_from_hints(QWidget* parent, const ptree& hints) {
    // Both keys are mandatory, and a missing one or a value of another type throws. They are read
    // before the box is created, so a throw adds nothing to the parent.
    const auto equal = boost::any_cast<AnyEqualFn>(hints.get_child("equal_value_fn").data());
    const auto values = boost::any_cast<NamedValueList>(hints.get_child("values").data());
    MultiEditEnumBox* control = MultiEditEnumBox::create(parent, QString(), equal);
    if (!control) {
        return {};
    }
    control->setValues(values);
    control->layout()->setContentsMargins(0, 0, 0, 0);
    return record_of(control);
}

}  // namespace

namespace detail {

// The map is constructed on the first call, so code that registers makers during static
// initialisation finds it ready.
std::map<std::string, EditorMaker>& editorRegistry() {
    static std::map<std::string, EditorMaker> registry;
    return registry;
}

}  // namespace detail

EditorMetaData createEditorFromHints(QWidget* parent, const ptree& hints) {
    const std::string name = read_key<std::string>(hints, "editor").value_or(std::string());
    if (name.empty()) {
        return {};
    }
    if (const auto found = editorRegistry().find(name); found != editorRegistry().end()) {
        // A copy: the maker may register another in its own place, or unregister itself, while it makes.
        const EditorMaker maker = found->second;
        // The maker gets the whole tree, the "optional" hint included, and must interpret it
        // itself; that hint is read below only for the built-in editors.
        return maker(parent, hints);
    }
    const bool optional = read_key<bool>(hints, "optional").value_or(false);
    if (name == "lineedit") {
        return line_edit_from_hints(parent, hints, optional);
    }
    if (name == "enumbox") {
        return enum_box_from_hints(parent, hints);
    }
    return {};
}

// A second registration under the same name replaces the first. Registering "lineedit" hides the
// built-in line edit until the name is unregistered.
void registerEditor(const std::string& name, EditorMaker maker) {
    editorRegistry()[name] = std::move(maker);
}

// Erasing a name that was never registered does nothing.
void unregisterEditor(const std::string& name) {
    editorRegistry().erase(name);
}

}  // namespace qvx::qt
