/*
 * Reads and writes lengths as feet with inches ("5' 6''") and as inches alone ("66''"). Reading
 * matches the marks first and the numbers after, and gives nothing where either does not fit.
 * Writing converts to feet or inches, takes the denominator from the precision of the quantity's
 * own unit id, and rounds to that fraction. A quantity that cannot be converted is reported and
 * written as empty text.
 */
#include <qvx/units/format_provider.h>
#include <qvx/units/parser.h>

#include <cmath>
#include <sstream>

#include "formatting/number_writing.h"
#include "formatting/written_decimal.h"
#include "reading/number_reading.h"
#include "reading/patterns.h"
#include "support/assertion.h"

namespace qvx::units::v1 {
namespace {

constexpr double kFootInMetres = 0.3048;
constexpr double kInchInMetres = 0.0254;
constexpr std::int32_t kFallbackDenominator = 4;
constexpr std::int64_t kInchesPerFoot = 12;
// Two single quotes, not one double quote, just as the reading patterns expect.
const std::wstring kInchMark = L"''";

/// Where a parser's failed checks are reported, whichever folder the library was built in.
struct ReportedPlace {
    const char* source;
    int conversion_line;
    int precision_line;
};
constexpr ReportedPlace feet_place{"units/src/formatting/feet_and_fractional_inches_parser", 84, 90};
constexpr ReportedPlace inches_place{"units/src/formatting/fractional_inches_parser", 76, 82};

/// The precision of the id as a denominator; a negative one is reported at `place` and replaced.
std::int32_t denominator_of(const IFormatProvider& formats, UnitId id, const ReportedPlace& place) {
    // Zero is let through and means whole inches; -2, for example, is reported and becomes
    // quarters.
    const std::int32_t precision = formats.precision(id);
    if (precision >= 0)
        return precision;
    detail::report_failed_check("precision >= 0", place.source, place.precision_line);
    return kFallbackDenominator;
}

/// The first full match of the text among the expressions.
std::optional<boost::wsmatch> match_any(const std::wstring& text, std::initializer_list<const wchar_t*> sources) {
    // The order matters: the first expression that matches the whole text decides how it is split.
    for (const wchar_t* source : sources) {
        if (auto match = detail::full_match(text, detail::compiled(source)))
            return match;
    }
    return std::nullopt;
}

/// A length in feet as a sign and a count of 1/denominator inches (of whole inches for denominator 0).
struct RoundedInches {
    bool negative = false;
    std::int64_t count = 0;
};

std::int64_t steps_per_inch(std::int32_t denominator) {
    // A denominator of 0 gives one step per inch, which also keeps the divisor in the feet writer
    // from being zero.
    return std::max<std::int32_t>(denominator, 1);
}

std::optional<RoundedInches> round_inches(double feet, std::int32_t denominator) {
    const double inches = std::fabs(feet) * kInchesPerFoot;  // exact, where the metres were not
    const auto count = detail::rounded_steps(inches, static_cast<std::int32_t>(steps_per_inch(denominator)),
                                             detail::kLargestFractionCount);
    if (!count)
        return std::nullopt;
    // A length that rounds to nothing loses its sign: -0.001 ft in quarters is 0.048 steps, so the
    // count is 0 and no "-0' 0''" is written.
    return RoundedInches{feet < 0 && *count > 0, *count};
}

}  // namespace

std::optional<IParser::quantity> FeetAndFractionalInchesParser::parse(const std::wstring& text,
                                                                      const std::locale& locale) const {
    // Checked before the expressions run, so that the matching work stays bounded.
    if (text.size() > detail::kLongestQuantityText)
        return std::nullopt;
    // Both marks are required, either ' with '' or ft with in, so "6''" alone does not match here.
    const auto match = match_any(text, {LR"(\s*(.*)'(.*)''\s*)", LR"(\s*(.*)ft(.*)in\s*)"});
    if (!match)
        return std::nullopt;
    std::wstring feet_text = detail::trimmed((*match)[1]);
    const std::wstring inch_text = detail::trimmed((*match)[2]);
    // One leading minus covers feet and inches: "-5' 6''" is -5.5 ft.
    const bool negative = !feet_text.empty() && feet_text.front() == L'-';
    // The sign is kept apart from the number, so it survives zero feet: "-0' 6''" is -0.5 ft.
    if (negative)
        feet_text.erase(0, 1);
    const auto feet = detail::read_whole_number(feet_text, locale);
    const auto inches = detail::read_whole_number(inch_text, locale);
    // With the leading minus already removed, a sign left on either part is refused, as in "--5'
    // 6''" or "5' -6''".
    if (!feet || !inches || *feet < 0 || *inches < 0)
        return std::nullopt;
    // For "5' 6''" this is 6 * 0.0254 / 0.3048 + 5 = 5.5.
    const double magnitude = *inches * kInchInMetres / kFootInMetres + *feet;
    return quantity{UnitId::FOOT, negative ? -magnitude : magnitude};
}

std::wstring FeetAndFractionalInchesParser::format(const quantity& q, const std::locale& locale) const {
    if (!m_converter.can_convert(q.unit_id, UnitId::FOOT)) {
        detail::report_failed_check("m_converter->can_convert(q.unit_id, UnitId::FOOT)", feet_place.source,
                                    feet_place.conversion_line);
        return {};
    }
    const double feet = m_converter.convert(q, UnitId::FOOT).value;
    const std::int32_t denominator = denominator_of(m_formats, q.unit_id, feet_place);
    // Round the whole length first, so that rounded inches never reach a foot: 5.99 ft is "6' 0''".
    const auto rounded = round_inches(feet, denominator);
    // No count means the length is too large to split into steps, so it is written as feet alone,
    // without an inch part.
    if (!rounded)
        return detail::write_fractional(feet, 0, L"'", locale);
    // In quarters a foot has 48 steps. 5.99 ft is 71.88 inches or 287.52 steps, rounded to 288,
    // which gives 6 feet and no remainder. 5.5 ft is 264 steps: 5 feet and 24 steps, or 6 inches.
    const std::int64_t per_foot = kInchesPerFoot * steps_per_inch(denominator);
    // The remainder is passed as not negative because the sign is written once, in front of the
    // feet.
    const auto inches = detail::mixed_number(rounded->count % per_foot, denominator, false);
    std::wostringstream out;  // the feet as the program's own locale writes integers
    out << (rounded->negative ? L"-" : L"") << rounded->count / per_foot << L"' " << detail::write_mixed_number(inches)
        << kInchMark;
    return out.str();
}

std::optional<IParser::quantity> FractionalInchesParser::parse(const std::wstring& text,
                                                               const std::locale& locale) const {
    if (text.size() > detail::kLongestQuantityText)
        return std::nullopt;
    const auto match = match_any(text, {LR"(\s*(.*)''\s*)", LR"(\s*(.*)in\s*)"});
    if (!match)
        return std::nullopt;
    // A minus is left to the number reader here, since there is only one number for it to belong
    // to.
    const auto inches = detail::read_whole_number(detail::trimmed((*match)[1]), locale);
    if (!inches)
        return std::nullopt;
    return quantity{UnitId::INCH, *inches};
}

std::wstring FractionalInchesParser::format(const quantity& q, const std::locale& locale) const {
    if (!m_converter.can_convert(q.unit_id, UnitId::INCH)) {
        detail::report_failed_check("m_converter->can_convert(q.unit_id, UnitId::INCH)", inches_place.source,
                                    inches_place.conversion_line);
        return {};
    }
    const double inches = m_converter.convert(q, UnitId::INCH).value;
    // The rounding happens in write_fractional: 2.5 inches in quarters is 10 steps, written "2
    // 1/2''" once the fraction is reduced.
    return detail::write_fractional(inches, denominator_of(m_formats, q.unit_id, inches_place), kInchMark, locale);
}

}  // namespace qvx::units::v1
