#pragma once
// The unit provider of the schedule tables: the built-in units, with unit kinds accepted wherever a unit is.

#include <qvx/units/unit_provider.h>

namespace quorvex::model::cad {

/// The built-in units as they are; a unit kind (an id above 999) answers as a unit of its own: the kind code
/// of its first member, factor 1.0, no symbol and no members. A value of a kind is thus shown unconverted
/// unless its format names a display unit, and a kind converts into no unit of another dimension.
class VTRUnitProvider : public qvx::units::v1::IUnitProvider {
  public:
    using UnitId = qvx::units::v1::UnitId;

    bool is_valid(UnitId id) const override;
    std::vector<UnitId> unit_ids() const override;
    /// Throws std::invalid_argument "unit_id" for an id that is neither a unit nor a unit kind, as do the
    /// other lookups; names() also for a unit kind.
    std::int32_t kind(UnitId id) const override;
    double factor(UnitId id) const override;
    const std::string& symbol(UnitId id) const override;
    const std::vector<std::string>& names(UnitId id) const override;
    /// Always empty.
    const std::vector<UnitId>& members(UnitId id) const override;

  private:
    bool is_unit(UnitId id) const;
    bool is_kind(UnitId id) const;

    qvx::units::v1::QuorvexUnitProvider m_builtin;
};

}  // namespace quorvex::model::cad
