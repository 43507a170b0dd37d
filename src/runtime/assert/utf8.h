#pragma once
// Wide text as UTF-8.

#include <string>
#include <string_view>

namespace qvx::smartassert::detail {

/// Characters that are no Unicode scalar value are dropped.
std::string to_utf8(std::wstring_view text);

}  // namespace qvx::smartassert::detail
