#pragma once
// The text of a property value as the validator named by its meta tree makes it; shared by the inspector
// and the table models.

#include <qvx/editors/validator_factory.h>
#include <qvx/property_tree/ptree.h>

#include <QString>
#include <bitset>
#include <memory>
#include <optional>

namespace qvx::properties::detail {

/// Where a view reports a validator that could not be made.
struct ReportPlace {
    const char* file;
    int line;
};

/// The validator that the meta tree's "validator" entry names, made anew. Null when the tree names none, and,
/// after a "v" assertion, when the factory does not know its kind or its creator made none.
std::unique_ptr<qt::IValidator> make_validator(const qt::DefaultValidatorFactory& factory,
                                               const property_tree::ptree& meta, ReportPlace place);

/// The validator's `reformat` of `value` with `flags` (0 for display, bit 0 for the edit text). Empty when
/// the meta tree names no validator, and, after a "v" assertion, when it names one the factory does not
/// know. Nothing, after a "v" assertion, when the validator's creator made none.
std::optional<QString> validator_text(const qt::DefaultValidatorFactory& factory, const property_tree::ptree& meta,
                                      const boost::any& value, std::bitset<32> flags, ReportPlace place);

}  // namespace qvx::properties::detail
