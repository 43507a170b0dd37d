/*
 * Builds property editors from a description tree: the constructor registers one builder per
 * editor kind, and a builder reads its keys, has the factory's validator factory make a validator,
 * and wraps the finished control in an Editor. A validator stays in an owning pointer until a
 * control takes it, so an exception while reading keys frees it. Widget and control are one
 * object, except in the callback editor, which shows a plain widget and keeps its value in a
 * separate control.
 */
#include "qvx/editors/default_editor_factory.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "qvx/editors/editor_focus.h"
#include "qvx/editors/multi_edit_enum_box.h"
#include "qvx/editors/multi_edit_line_edit.h"
#include "qvx/editors/unit_validator.h"
#include "support/assertion.h"
#include "support/description_keys.h"

namespace qvx::qt {
namespace {

using property_tree::ptree;
using detail::read_key;
using Callback = std::function<bool(QWidget*, boost::any&)>;
using ResetCallback = std::function<void(int, boost::any&, boost::any&)>;

// Borrowed from the factory, not owned. Null when the factory is of another class or holds no
// validator factory; editors are then built without a validator.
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
    // A child without a kind gives null, just as a missing child does, and no assertion is
    // reported.
    const auto kind = read_key<ValidatorKey>(*child, "kind");
    return kind ? validators->create(*kind, *child) : nullptr;
}

std::unique_ptr<Editor> editor_of(QWidget* widget, MultiEditControlBase* control) {
    return std::make_unique<Editor>(Editor{widget, control});
}

// Needs a control that is both a QWidget and a MultiEditControlBase; the one pointer converts to
// each base.
template <class Control>
std::unique_ptr<Editor> editor_of(Control* control) {
    return editor_of(control, control);
}

// The optional flag is read from the same child that describes the validator. The integer and
// double validators read it there too, so the reset button goes together with their accepting an
// empty text.
std::unique_ptr<Editor> line_edit(std::unique_ptr<IValidator> validator, const ptree& description) {
    if (read_key<bool>(description, "validator.optional").value_or(false)) {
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
    // The cast is null for a missing validator and for one of another kind, so a child that names,
    // say, an integer kind leaves the line edit without a validator.
    if (!dynamic_cast<UnitValidator*>(validator.get())) {
        validator.reset();
    }
    return line_edit(std::move(validator), description);
}

std::unique_ptr<Editor> named_list_editor(const EditorFactory& factory, const ptree& description) {
    const auto entries = read_key<NamedValueList>(description, "entries");
    const auto equal = read_key<AnyEqualFn>(description, "is_equal");
    // The last test catches a key that is present but holds an empty function, which could not be
    // called to compare values.
    if (!entries || !equal || !*equal) {
        QVX_EDITORS_ASSERT("nvl && equal_fn", detail::kEditorFactorySource, __LINE__);
        return nullptr;
    }
    // Every key is read, and the validator built, before the box exists, so that what they throw leaves nothing.
    const bool editable = read_key<bool>(description, "editable").value_or(false);
    const PixmapPtrList pixmaps = read_key<PixmapPtrList>(description, "pixmaps").value_or(PixmapPtrList());
    // A list that is not editable never has its validator child built, whatever the child says.
    IValidator::pointer validator(editable ? validator_of(factory, description).release() : nullptr);
    MultiEditEnumBox* box = MultiEditEnumBox::create(nullptr, QString(), *equal);
    // The box keeps its minimum contents length, room for a picture included: the policy that leaves that
    // room out when no entry has a picture is deprecated.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (editable) {
        box->setEditable(true, validator);
    }
    box->setValues(*entries, pixmaps, {});
    return editor_of(box);
}

// Reads nothing from the description. It shares its list and comparison with the validator for
// bool, so both agree on what equals Yes, No or an empty value.
std::unique_ptr<Editor> yes_no_editor(const ptree&) {
    MultiEditEnumBox* box = MultiEditEnumBox::create(nullptr, QString(), &yesNoEqual);
    box->setValues(yesNoList());
    return editor_of(box);
}

std::unique_ptr<Editor> reset_button_editor(const EditorFactory& factory, const ptree& description) {
    std::unique_ptr<IValidator> validator = validator_of(factory, description);
    // Unlike the keys read elsewhere here, this one is mandatory: a missing child or a value of
    // another type throws. The validator is still owned locally then and is freed.
    const auto callback = boost::any_cast<ResetCallback>(description.get_child("reset_callback").data());
    return editor_of(new MultiEditLineEditWithResetButton(validator.release(), 0, callback));
}

std::unique_ptr<Editor> callback_editor(const ptree& description) {
    const Callback callback = read_key<Callback>(description, "callback").value_or(Callback());
    const auto equal = read_key<AnyEqualFn>(description, "is_equal");
    if (!callback || !equal || !*equal) {
        QVX_EDITORS_ASSERT("callback && equal_fn", detail::kEditorFactorySource, __LINE__);
        return nullptr;
    }
    auto* widget = new QWidget;
    auto* control = new MultiEditValue(*equal);
    // The placeholder owns the value, and its end cancels the pending run.
    QObject::connect(widget, &QObject::destroyed, [control] { delete control; });
    // A zero timer fires only once control is back in the event loop, so the caller already has
    // the Editor and can set its value before the callback reads it. With the widget as context,
    // the run is dropped if the widget dies first.
    QTimer::singleShot(0, widget, [widget, control, callback] {
        boost::any value = control->getCurrentValue();
        bool accepted = false;
        // Taken before the callback runs, because the callback may end up destroying the widget.
        // That also deletes the control, so neither may be touched until this pointer has been
        // checked.
        const QPointer<QWidget> alive(widget);
        const bool ran = runEditorCommand(*widget, [&] { accepted = callback(widget, value); });
        if (alive.isNull()) {
            return;  // the view went, and the editor with it
        }
        // The callback worked on a copy, so a refused change leaves the control's value as it was.
        // The new value is stored before the editor is marked finished, and the editor is ended in
        // either case.
        if (ran && accepted) {
            control->readValue(value);
            markEditorFinished(*widget);
        }
        endEditorItself(*widget);
    });
    return editor_of(widget, control);
}

}  // namespace

// Builders that need a validator are added with the factory as an argument, the others take the
// description alone.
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
