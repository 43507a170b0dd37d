#pragma once

// The editors of this library by name, built from description trees with validators of a shared factory.

#include <qvx/editors/editor_factory.h>
#include <qvx/editors/validator_factory.h>

#include <memory>

namespace qvx::qt {

/// The editor factory filled with this library's editors:
///
/// | kind | control | description keys |
/// |---|---|---|
/// | "lineedit" | a multi-edit line edit; with "validator.optional" true one whose reset button clears the value | "validator" (the validator's own description, with "kind" a ValidatorKey) |
/// | "unit" | as "lineedit", but only a UnitValidator is taken; any other is dropped | "validator" |
/// | "named_value_list" | a multi-edit enum box, editable with the validator when "editable" | "entries" NamedValueList, "is_equal" AnyEqualFn (both required), "editable" bool, "pixmaps" PixmapPtrList, "validator" |
/// | "yes_no" | an enum box of the translated "Yes" and "No" | |
/// | "multi_edit_line_edit_with_reset_button" | a line edit whose reset button asks the callback for the shown and the reset value | "validator", "reset_callback" std::function<void(int, boost::any&, boost::any&)> (required: boost::property_tree::ptree_bad_path without it) |
/// | "callback" | no field: a placeholder widget that owns a MultiEditValue; at the next turn of the event loop it runs the callback with the value, takes what the callback changed when it answers true, and deletes itself with the value | "callback" std::function<bool(QWidget*, boost::any&)>, "is_equal" (both required) |
///
/// Editors are made without a parent. A missing required key gives no editor after an assertion; errors of
/// the validator factory (an unknown kind, a key of the wrong type) pass through. Without a validator
/// factory no editor gets a validator, and a line edit edits plain text.
class DefaultEditorFactory : public EditorFactory {
  public:
    explicit DefaultEditorFactory(std::shared_ptr<DefaultValidatorFactory> validatorFactory);

    const std::shared_ptr<DefaultValidatorFactory>& validatorFactory() const { return m_validatorFactory; }

  private:
    std::shared_ptr<DefaultValidatorFactory> m_validatorFactory;
};

}  // namespace qvx::qt
