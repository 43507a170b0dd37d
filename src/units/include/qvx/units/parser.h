#pragma once

// Reading and writing quantities as text.

#include <qvx/units/converter.h>

#include <locale>
#include <optional>
#include <string>

namespace qvx::units::v1 {

class IUnitProvider;
class IFormatProvider;

/// Reads a quantity from text and writes one as text. Text is UTF-16; numbers follow the given locale.
class IParser {
  public:
    using quantity = IConverter::quantity;

    virtual ~IParser() = default;

    /// The quantity that the text names, or nothing if this parser cannot read it. Never throws for bad text.
    virtual std::optional<quantity> parse(const std::wstring& text, const std::locale& locale) const = 0;
    /// The text that shows the quantity.
    virtual std::wstring format(const quantity& q, const std::locale& locale) const = 0;
};

/// The general parser: numbers (decimal, with an exponent, simple and mixed fractions) with an optional unit
/// name ("m", "kN/m2", "1/m", the lone "-"). It holds the three parts it asks, without owning them, and is
/// cheap enough to build for every call.
class Parser : public IParser {
  public:
    Parser(const IUnitProvider& units, const IFormatProvider& formats, const IConverter& converter)
        : m_units(units), m_formats(formats), m_converter(converter) {}

    /// A number with a unit name gives that unit; a number alone gives unit 1, the dimensionless "-". The
    /// number must be read whole in the locale: "1,5 m" is nothing where the decimal point is ".". A unit
    /// name must end the text, so "5 m " (trailing blank) is nothing.
    std::optional<quantity> parse(const std::wstring& text, const std::locale& locale) const override;

    /// The value converted into its display unit, written with the precision and notation of its own id and
    /// followed by the unit text: "1.235 m" (decimal, a blank before the unit, kept where the unit text is
    /// empty), "1.23e4 kN" (scientific), "2 1/2in" (fractional, the precision as the denominator, the unit
    /// right behind). A negative precision counts as 3. The unit text is the display unit's symbol, or the
    /// symbol hint where it is empty or one of the display unit's names. An unknown notation gives an empty
    /// text. The providers' and converter's exceptions pass through.
    std::wstring format(const quantity& q, const std::locale& locale) const override;

  private:
    const IUnitProvider& m_units;
    const IFormatProvider& m_formats;
    const IConverter& m_converter;
};

/// Reads feet and inches ("5' 6''", "5ft 6 1/2in", "-5' 6''") and writes feet and fractional inches.
class FeetAndFractionalInchesParser : public IParser {
  public:
    /// Built from the same three parts as `Parser`; it needs no unit provider of its own.
    FeetAndFractionalInchesParser(const IUnitProvider&, const IFormatProvider& formats, const IConverter& converter)
        : m_formats(formats), m_converter(converter) {}

    /// A quantity in feet (unit 213). One leading minus covers feet and inches; both parts must be numbers
    /// and the inches not negative.
    std::optional<quantity> parse(const std::wstring& text, const std::locale& locale) const override;

    /// Whole feet and the inches rounded to 1/precision ("5' 6''", "6' 0''", "-0' 3 1/2''"); whole inches
    /// for precision 0. An empty text, after an assertion report, for a unit that cannot become feet.
    std::wstring format(const quantity& q, const std::locale& locale) const override;

  private:
    const IFormatProvider& m_formats;
    const IConverter& m_converter;
};

/// Reads inches ("6 1/2''", "6 1/2in", "-2''") and writes fractional inches.
class FractionalInchesParser : public IParser {
  public:
    /// Built from the same three parts as `Parser`; it needs no unit provider of its own.
    FractionalInchesParser(const IUnitProvider&, const IFormatProvider& formats, const IConverter& converter)
        : m_formats(formats), m_converter(converter) {}

    /// A quantity in inches (unit 214); the number must be read whole.
    std::optional<quantity> parse(const std::wstring& text, const std::locale& locale) const override;

    /// The inches as a mixed fraction of denominator precision ("6 1/2''"); the whole inches for precision 0.
    /// An empty text, after an assertion report, for a unit that cannot become inches.
    std::wstring format(const quantity& q, const std::locale& locale) const override;

  private:
    const IFormatProvider& m_formats;
    const IConverter& m_converter;
};

}  // namespace qvx::units::v1
