/*
 * Turns number text, alone or with a unit name, into values, giving nothing for text it cannot
 * read. The pattern functions split a text into number and unit; the number goes through the
 * mixed-fraction reader, which falls back to a plain stream read, and the unit through the name
 * table. One strictness value passes down this path and decides how much unread text is tolerated.
 */
#include "reading/number_reading.h"

#include <qvx/units/unit_name_table.h>

#include <sstream>

#include "reading/patterns.h"

namespace qvx::units::v1::detail {
namespace {

// How much of the text must be a number: none of it (0 where there is none), a leading number the stream reads
// without failing (so not one beyond the doubles), or all of it.
enum class Whole { kLenient, kReadable, kRequired };

std::optional<double> read_number(const std::wstring& text, const std::locale& locale, Whole whole) {
    try {
        std::wistringstream in(text);
        in.imbue(locale);
        double value = 0.0;
        in >> value;
        if (whole != Whole::kLenient && in.fail()) {
            return std::nullopt;
        }
        // At the end of the text peek gives end of file, even if the number itself ran up to it. A
        // trailing blank counts as unread, so "5 " is nothing here.
        if (whole == Whole::kRequired && in.peek() != std::wistringstream::traits_type::eof()) {
            return std::nullopt;
        }
        // A failed lenient read also arrives here, with what the stream stored: 0 where there was
        // no number, the largest double where it was too big.
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<double> read_mixed_number(const std::wstring& text, const std::locale& locale, Whole whole) {
    static const boost::wregex& mixed_fraction = compiled(LR"((-?)(\d+\s+)?(-?)(\d+)/(\d+))");
    const auto match = full_match(text, mixed_fraction);
    if (!match)
        return read_number(text, locale, whole);
    // A minus in either place negates the sum, not one part: "-1 3/4" gives (3/4 + 1) * -1 =
    // -1.75. The second group includes the blanks after the whole part, which kReadable leaves
    // unread and kRequired would reject.
    const bool negative = (*match)[1].length() > 0 || (*match)[3].length() > 0;
    // The parts are digits, so the stream fails on them only beyond the doubles, where it gives the largest.
    const auto whole_part = (*match)[2].length() > 0 ? read_number((*match)[2].str(), locale, Whole::kReadable) : 0.0;
    const auto numerator = read_number((*match)[4].str(), locale, Whole::kReadable);
    const auto denominator = read_number((*match)[5].str(), locale, Whole::kReadable);
    if (!whole_part || !numerator || !denominator)
        return std::nullopt;
    return (*numerator / *denominator + *whole_part) * (negative ? -1.0 : 1.0);
}

}  // namespace

std::optional<double> read_number(const std::wstring& text, const std::locale& locale) {
    return read_number(text, locale, Whole::kLenient);
}

std::optional<double> read_mixed_number(const std::wstring& text, const std::locale& locale) {
    return read_mixed_number(text, locale, Whole::kLenient);
}

std::optional<double> read_whole_number(const std::wstring& text, const std::locale& locale) {
    return read_mixed_number(text, locale, Whole::kRequired);
}

std::optional<IConverter::quantity> read_quantity(const std::wstring& number_text, const std::wstring& unit_text,
                                                  const UnitNameTable& names, const std::locale& locale) {
    const auto value = read_whole_number(number_text, locale);
    if (!value)
        return std::nullopt;
    const auto unit = names.find(unit_text);
    if (!unit)
        return std::nullopt;
    return IConverter::quantity{*unit, *value};
}

std::optional<IConverter::quantity> match_pattern_pair(const std::wstring& text, const std::wstring& number_pattern,
                                                       const std::wstring& unit_pattern, const UnitNameTable& names,
                                                       const std::locale& locale) {
    const boost::wregex& expression = compiled(number_pattern + unit_pattern);
    const auto match = full_match(text, expression);
    // The full match counts as one entry, so 3 means two groups in all, the number first and the
    // unit second. A pattern with a further capturing group would give nothing.
    if (!match || match->size() != 3)
        return std::nullopt;
    return read_quantity(trimmed((*match)[1]), trimmed((*match)[2]), names, locale);
}

std::optional<IConverter::quantity> match_pattern_lists(const std::wstring& text,
                                                        const std::vector<std::wstring>& unit_patterns,
                                                        const std::vector<std::wstring>& number_patterns,
                                                        const UnitNameTable& names, const std::locale& locale) {
    for (const auto& unit_pattern : unit_patterns) {
        for (const auto& number_pattern : number_patterns) {
            // A pair that matches but whose number or unit name cannot be read does not end the
            // search; the order of the lists decides only between readable results.
            if (auto q = match_pattern_pair(text, number_pattern, unit_pattern, names, locale))
                return q;
        }
    }
    return std::nullopt;
}

}  // namespace qvx::units::v1::detail
