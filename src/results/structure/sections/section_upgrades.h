#pragma once

// Bringing section records of older layouts to the current one, in the caller's record area.

#include <functional>
#include <optional>
#include <span>

#include "qvx/d/structure/section_reader.h"

namespace qvx::d::structure {

/// What the reader knows that the upgrades depend on.
struct UpgradeContext {
    int& layout_version;  ///< the greatest version met so far; a version record raises it
    int first_head_length;
    int capacity;  ///< the most words the caller takes
};

struct UpgradeResult {
    bool converted = false;  ///< an older layout was changed
    bool skip = false;       ///< the record is not delivered
    bool truncated = false;  ///< continuation data did not all fit
};

/// Upgrades the record in `area` of `data_words` data words (after W1 to W3) in place, appending the data of
/// the continuation records that `next` delivers; `step_back` returns the one record read too far.
UpgradeResult upgrade_section_record(std::span<q::Word, section_area_words> area, int& data_words,
                                     UpgradeContext context,
                                     const std::function<std::optional<std::span<const q::Word>>()>& next,
                                     const std::function<void()>& step_back);

}  // namespace qvx::d::structure
