#pragma once

// Regular expressions compiled once per process and matched without throwing.

#include <boost/regex.hpp>
#include <optional>
#include <string>

namespace qvx::units::v1::detail {

/// The longest text the parsers read. The longest quantity written is a double near its largest in decimals, some
/// 310 digits with its unit, and matching the patterns against texts of many thousand characters takes seconds.
inline constexpr std::size_t kLongestQuantityText = 512;

/// The expression of the source (ECMAScript grammar: "^" and "$" only at the ends, "." no line break),
/// compiled on first use and kept for the process. Safe from several threads.
const boost::wregex& compiled(const std::wstring& source);

/// The match of the expression against the whole text; nothing where it does not match, or where matching
/// proves too complex (extremely long input).
std::optional<boost::wsmatch> full_match(const std::wstring& text, const boost::wregex& expression);

/// The leftmost match of the expression anywhere in the text, with the same limits.
std::optional<boost::wsmatch> search(const std::wstring& text, const boost::wregex& expression);

/// A sub-match with the white space at both ends removed.
std::wstring trimmed(const boost::wssub_match& group);

}  // namespace qvx::units::v1::detail
