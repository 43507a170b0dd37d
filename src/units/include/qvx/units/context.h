#pragma once

// The units context: the built-in units, the formats of one unit set and a converter, as one value.

#include <qvx/units/converter.h>
#include <qvx/units/parser.h>
#include <qvx/units/unit_provider.h>
#include <qvx/units/unitset_format_provider.h>

#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace qvx::units::v1 {

/// What a program holds to read and show values with units. A copy is self-contained: its converter asks
/// the copy's own unit provider. One context may serve several threads while nobody changes its formats.
class Context {
  public:
    using quantity = IConverter::quantity;

    /// Throws std::out_of_range "Illegal Unitset" unless 0 <= unitset <= 9.
    explicit Context(int unitset);
    Context(const Context& other);
    Context(Context&& other) noexcept;
    Context& operator=(const Context& other);
    Context& operator=(Context&& other) noexcept;

    /// The text as a quantity in `unit_id`, or nothing where no parser reads it, its unit does not convert or
    /// its value is not finite (a fraction over zero, or a value beyond the range of a double once converted).
    /// Lengths try feet and inches, then inches, then the general parser. A number without a unit is taken
    /// in the display unit of `unit_id`. Of units that share the parsed symbol, the requested unit or its
    /// display unit is taken first, then the first that converts. Throws std::invalid_argument
    /// "Invalid unit id." for an id without format.
    std::optional<quantity> parse(const std::wstring& text, UnitId unit_id, const std::locale& locale) const;

    /// The quantity as display text, by the parser that its display unit calls for: feet and fractional
    /// inches (215), fractional inches (216) or the general one.
    std::wstring format(const quantity& q, const std::locale& locale) const;

    /// The unit that the id is shown in; std::invalid_argument "Invalid unit id." without format.
    UnitId display_unit(UnitId id) const;
    /// The kind code of the display unit; std::invalid_argument "Invalid unit id." where it is unknown.
    std::int32_t display_kind(UnitId id) const;
    std::int32_t precision(UnitId id) const;
    Notation notation(UnitId id) const;
    /// The UTF-8 symbol of the display unit, or the id's symbol hint where that is one of the unit's names.
    std::string unit_symbol(UnitId id) const;
    int unitset() const { return m_formats.unitset(); }

    void set_precision(UnitId id, std::int32_t precision) { m_formats.set_precision(id, precision); }
    void set_proxy_unit(UnitId id, UnitId display_unit) { m_formats.set_proxy_unit(id, display_unit); }

    const std::vector<UnitId>& members(UnitId id) const { return m_units.members(id); }

    /// The value, in the id's display unit if `in_display_unit` is set, else in the id itself, expressed in
    /// the unit of factor 1.0 of its dimension.
    double to_base(UnitId id, double value, bool in_display_unit) const;
    /// The inverse of `to_base`.
    double from_base(UnitId id, double base_value, bool in_display_unit) const;

  private:
    void require_format(UnitId id) const;
    UnitId known_display_unit(UnitId id) const;
    std::optional<quantity> parse_text(const std::wstring& text, UnitId unit_id, const std::locale& locale) const;
    std::optional<quantity> convert_parsed(quantity parsed, UnitId unit_id) const;

    QuorvexUnitProvider m_units;
    UnitsetFormatProvider m_formats;
    Converter m_converter;
};

}  // namespace qvx::units::v1
