#include <qvx/units/factor_scaling.h>
#include <qvx/units/format_provider.h>
#include <qvx/units/parser.h>
#include <qvx/units/unit_name_table.h>
#include <qvx/units/unit_provider.h>

#include <algorithm>
#include <vector>

#include "formatting/number_writing.h"
#include "reading/number_reading.h"
#include "reading/patterns.h"
#include "support/utf.h"

namespace qvx::units::v1 {
namespace {

constexpr int kDefaultPrecision = 3;

/// The number and unit patterns of one attempt; group 1 of each is the part that is read.
struct PatternSet {
    std::vector<std::wstring> numbers;
    std::vector<std::wstring> units;
};

// A simple unit name: the first character no digit, blank, point, comma, slash or minus.
const std::wstring kSimpleUnit = LR"(\s*([^\d\s\.,/\-][^\s\.,/]*)\s*)";
// As above, and no "e", "E" or "+" first, so that an exponent ("2e+06 m", "5E3 mm") is never taken for a unit.
const std::wstring kSimpleUnitAfterExponent = LR"(\s*([^\d\s\.,/\-eE\+][^\s\.,/]*)\s*)";
// One or two "/" parts after a simple name ("kN/m2", "kg/m/s"); no blank may follow a slash.
const std::wstring kCompoundUnit = LR"(\s*([^\d\s\.,/\-][^\s\.,/]*\s*(?:/[^\d\s\.,/][^\s\.,/]*){1,2})\s*)";
// A reciprocal ("1/m", "1 /s").
const std::wstring kReciprocalUnit = LR"(\s*(1\s*(?:/[^\d\s\.,/-][^\s\.,/]*){1,2})\s*)";
// The lone "-" of the dimensionless unit.
const std::wstring kDashUnit = LR"(\s*(-)\s*$)";

// A number with an exponent: digits with an optional decimal part, which may be the separator alone ("5.e1", as
// "5." reads without an exponent), or the separator and digits (".5e3").
const std::wstring kExponentNumber = LR"(^\s*(-?(?:\d+(?:[\.,]\d*)?|[\.,]\d+)[eE][\+-]?\d+)\s*)";

const PatternSet& exponent_patterns() {
    static const PatternSet patterns{{kExponentNumber},
                                     {kSimpleUnitAfterExponent, kCompoundUnit, kReciprocalUnit, kDashUnit}};
    return patterns;
}

const PatternSet& plain_patterns() {
    static const PatternSet patterns{{LR"(\s*(-?[\.,\d]+)\s*)", LR"(\s*(-?\d*/\d+)\s*)", LR"(\s*(-?\d+\s*\d*/\d+)\s*)"},
                                     {kSimpleUnit, kCompoundUnit, kReciprocalUnit, kDashUnit}};
    return patterns;
}

bool unit_ends_text(const std::wstring& text, const std::wstring& unit_pattern) {
    const auto match = detail::search(text, detail::compiled(unit_pattern));
    return match && (*match)[1].second == text.end();
}

/// A number with a unit name that ends the text, else a number alone (in unit 1).
std::optional<IParser::quantity> attempt(const std::wstring& text, const PatternSet& patterns,
                                         const UnitNameTable& names, const std::locale& locale) {
    const bool unit_at_end = std::any_of(patterns.units.begin(), patterns.units.end(),
                                         [&](const std::wstring& unit) { return unit_ends_text(text, unit); });
    if (unit_at_end) {
        if (auto q = detail::match_pattern_lists(text, patterns.units, patterns.numbers, names, locale))
            return q;
    }
    for (const auto& number : patterns.numbers) {
        const auto match = detail::full_match(text, detail::compiled(number));
        if (!match)
            continue;
        if (const auto value = detail::read_whole_number((*match)[1].str(), locale)) {
            return IParser::quantity{UnitId::DIMENSIONLESS, *value};
        }
    }
    return std::nullopt;
}

/// The text behind a number: the display unit's symbol, unless the hint is empty or one of its names.
std::string unit_text(const IUnitProvider& units, const IFormatProvider& formats, UnitId id, UnitId display_unit) {
    const auto hint = formats.symbol_hint(id);
    if (!hint)
        return units.symbol(display_unit);
    if (hint->empty())
        return {};
    const auto& names = units.names(display_unit);
    if (std::find(names.begin(), names.end(), *hint) != names.end())
        return *hint;
    return units.symbol(display_unit);
}

}  // namespace

std::optional<IParser::quantity> Parser::parse(const std::wstring& text, const std::locale& locale) const {
    if (text.size() > detail::kLongestQuantityText)
        return std::nullopt;
    const UnitNameTable& names = m_units.unit_names();
    if (auto q = attempt(text, exponent_patterns(), names, locale))
        return q;
    return attempt(text, plain_patterns(), names, locale);
}

std::wstring Parser::format(const quantity& q, const std::locale& locale) const {
    const UnitId display_unit = m_formats.proxy_unit(q.unit_id);
    const double value = m_converter.convert(q, display_unit).value;
    const std::wstring unit = detail::widen(unit_text(m_units, m_formats, q.unit_id, display_unit));
    const int digits = digits_held_in_conversion(m_units.factor(q.unit_id), m_units.factor(display_unit));
    std::int32_t precision = m_formats.precision(q.unit_id);
    if (precision < 0)
        precision = kDefaultPrecision;
    switch (m_formats.notation(q.unit_id)) {
        case Notation::Decimal:
            return detail::write_decimal(value, precision, unit, locale, digits);
        case Notation::Scientific:
            return detail::write_scientific(value, precision, unit, locale, digits);
        case Notation::Fractional:
            return detail::write_fractional(value, precision, unit, locale, digits);
        default:
            return {};
    }
}

}  // namespace qvx::units::v1
