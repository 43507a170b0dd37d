#pragma once

// The display formats of the ten built-in unit sets, with a caller's overrides.

#include <qvx/units/format_provider.h>

#include <map>

namespace qvx::units::v1 {

/// The formats of one unit set: an override set through this object, else the unit set's format of a unit
/// kind. A concrete unit (id 0 to 999) without an override is shown in itself with the table's default
/// precision and notation and no hint. Getters throw std::invalid_argument "Invalid unit id." for an id above
/// 999 (or negative) that has no format; `precision` also for a concrete id that no table holds.
class UnitsetFormatProvider : public IFormatProvider {
  public:
    /// Throws std::out_of_range "Illegal Unitset", after an assertion report, unless 0 <= unitset_id <= 9.
    explicit UnitsetFormatProvider(int unitset_id);

    UnitsetFormatProvider(const UnitsetFormatProvider&) = default;
    UnitsetFormatProvider& operator=(const UnitsetFormatProvider&) = default;
    /// Takes the overrides over; the source keeps its unit set and no overrides.
    UnitsetFormatProvider(UnitsetFormatProvider&& other) noexcept;
    UnitsetFormatProvider& operator=(UnitsetFormatProvider&& other) noexcept;

    int unitset() const { return m_unitset; }

    bool has_format(UnitId id) const override;
    UnitId proxy_unit(UnitId id) const override;
    std::int32_t precision(UnitId id) const override;
    Notation notation(UnitId id) const override;
    std::optional<std::string> symbol_hint(UnitId id) const override;

    /// Each setter changes one field of the id's format in force (for a concrete unit without one, its own
    /// default; for an unknown kind, a blank format) and keeps the result as the id's override.
    void set_proxy_unit(UnitId id, UnitId display_unit) override;
    void set_precision(UnitId id, std::int32_t precision) override;
    void set_notation(UnitId id, Notation notation) override;
    void set_symbol_hint(UnitId id, std::optional<std::string> hint) override;

  private:
    std::optional<FormatOptions> entry(UnitId id) const;
    FormatOptions entry_to_change(UnitId id) const;

    int m_unitset;
    std::map<UnitId, FormatOptions> m_overrides;
};

}  // namespace qvx::units::v1
