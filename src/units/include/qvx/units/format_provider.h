#pragma once

// The display format of units and unit kinds.

#include <qvx/units/unit_id.h>

#include <cstdint>
#include <optional>
#include <string>

namespace qvx::units::v1 {

/// Answers in which unit, with which precision and notation, and with which symbol text a unit or a unit
/// kind is shown, and lets a caller change that.
class IFormatProvider {
  public:
    virtual ~IFormatProvider() = default;

    /// Whether the getters below answer for the id. Never throws.
    virtual bool has_format(UnitId id) const = 0;
    /// The unit that values of the id are shown in.
    virtual UnitId proxy_unit(UnitId id) const = 0;
    virtual void set_proxy_unit(UnitId id, UnitId display_unit) = 0;
    /// Decimals of a decimal or scientific number, the denominator of a fractional one.
    virtual std::int32_t precision(UnitId id) const = 0;
    virtual void set_precision(UnitId id, std::int32_t precision) = 0;
    virtual Notation notation(UnitId id) const = 0;
    virtual void set_notation(UnitId id, Notation notation) = 0;
    /// The UTF-8 text to show in place of the display unit's symbol, if one is given; an empty text shows
    /// no unit.
    virtual std::optional<std::string> symbol_hint(UnitId id) const = 0;
    virtual void set_symbol_hint(UnitId id, std::optional<std::string> hint) = 0;
};

}  // namespace qvx::units::v1
