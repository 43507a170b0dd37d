#pragma once

// Reading numbers in a user's locale, and numbers with unit names matched by pairs of patterns.

#include <qvx/units/converter.h>

#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace qvx::units::v1 {
class UnitNameTable;
}

namespace qvx::units::v1::detail {

/// The first number in the text, as a stream in the locale reads it: leading blanks skipped, the rest of
/// the text ignored, 0 where there is no number. Nothing only where the stream machinery fails.
std::optional<double> read_number(const std::wstring& text, const std::locale& locale);

/// The text as a mixed fraction ("1 3/4", "-1 3/4" and "1 -3/4" are ±1.75, "3/4") when it is one as a whole,
/// else `read_number` of the text.
std::optional<double> read_mixed_number(const std::wstring& text, const std::locale& locale);

/// As `read_mixed_number`, but nothing unless the text is wholly a number: the stream reads it without
/// failing and consumes all of it ("1,5" is nothing where the decimal point is ".", and so is "1.5" where "."
/// groups thousands).
std::optional<double> read_whole_number(const std::wstring& text, const std::locale& locale);

/// The number text, read whole, with the unit that the unit text names exactly.
std::optional<IConverter::quantity> read_quantity(const std::wstring& number_text, const std::wstring& unit_text,
                                                  const UnitNameTable& names, const std::locale& locale);

/// The text matched as a whole by the number pattern followed by the unit pattern (ECMAScript grammar, one
/// group each), the groups trimmed and read by `read_quantity`. Nothing where the patterns do not match or
/// matching is too complex.
std::optional<IConverter::quantity> match_pattern_pair(const std::wstring& text, const std::wstring& number_pattern,
                                                       const std::wstring& unit_pattern, const UnitNameTable& names,
                                                       const std::locale& locale);

/// The first result of `match_pattern_pair` over every unit pattern (outer) and number pattern (inner).
std::optional<IConverter::quantity> match_pattern_lists(const std::wstring& text,
                                                        const std::vector<std::wstring>& unit_patterns,
                                                        const std::vector<std::wstring>& number_patterns,
                                                        const UnitNameTable& names, const std::locale& locale);

}  // namespace qvx::units::v1::detail
