#pragma once

#include <string>
#include <vector>

#include "qvx/dbo/catalogue_table.h"

namespace qvx::dbo::catalogue {

/// One text for each item of the position table that the compiled catalogue lacks or places at another
/// word; none when every item lies where its record layout says.
std::vector<std::string> checkRecordPositions(const CompiledCatalogue& catalogue);

}  // namespace qvx::dbo::catalogue
