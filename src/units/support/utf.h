#pragma once

#include <string>

namespace qvx::units::v1::detail {

/// UTF-8 text as UTF-16 (wide) text; byte sequences that are not UTF-8 are skipped.
std::wstring widen(const std::string& utf8);

}  // namespace qvx::units::v1::detail
