#include "cells/cell_text.h"

#include <qvx/assert/smart_assert.h>
#include <qvx/properties/property.h>

namespace qvx::properties::detail {

std::optional<QString> validator_text(const qt::DefaultValidatorFactory& factory, const property_tree::ptree& meta,
                                      const boost::any& value, std::bitset<32> flags, ReportPlace place) {
    const auto key = meta_value<qt::ValidatorKey>(meta, meta_key::validator_kind);
    if (!key) {
        return QString();
    }
    std::unique_ptr<qt::IValidator> validator;
    try {
        validator = factory.create(*key, meta.get_child(meta_key::validator));
    } catch (const std::out_of_range&) {
        // A kind the factory does not know: the cell shows nothing, and the views go on.
        smartassert::makeSmartAssert("v").setFileContext(place.file, place.line).debug("unknown validator kind");
        return QString();
    }
    if (!validator) {
        smartassert::makeSmartAssert("v").setFileContext(place.file, place.line).debug("");
        return std::nullopt;
    }
    return validator->reformat(value, flags);
}

}  // namespace qvx::properties::detail
