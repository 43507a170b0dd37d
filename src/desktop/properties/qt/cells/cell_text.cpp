#include "cells/cell_text.h"

#include <qvx/assert/smart_assert.h>
#include <qvx/properties/property.h>

namespace qvx::properties::detail {

namespace {

void report_missing_validator(ReportPlace place, const char* message) {
    smartassert::makeSmartAssert("v").setFileContext(place.file, place.line).debug(message);
}

}  // namespace

std::unique_ptr<qt::IValidator> make_validator(const qt::DefaultValidatorFactory& factory,
                                               const property_tree::ptree& meta, ReportPlace place) {
    const auto key = meta_value<qt::ValidatorKey>(meta, meta_key::validator_kind);
    if (!key) {
        return nullptr;
    }
    if (!factory.exists(*key)) {
        // A kind the factory does not know: the cell shows nothing, and the views go on.
        report_missing_validator(place, "unknown validator kind");
        return nullptr;
    }
    auto validator = factory.create(*key, meta.get_child(meta_key::validator));
    if (!validator) {
        report_missing_validator(place, "");
    }
    return validator;
}

std::optional<QString> validator_text(const qt::DefaultValidatorFactory& factory, const property_tree::ptree& meta,
                                      const boost::any& value, std::bitset<32> flags, ReportPlace place) {
    if (!meta.get_child_optional(meta_key::validator_kind)) {
        return QString();
    }
    const auto validator = make_validator(factory, meta, place);
    if (!validator) {
        // An unknown kind shows an empty cell; a creator that made nothing shows none.
        const auto key = meta_value<qt::ValidatorKey>(meta, meta_key::validator_kind);
        return factory.exists(*key) ? std::nullopt : std::optional<QString>(QString());
    }
    return validator->reformat(value, flags);
}

}  // namespace qvx::properties::detail
