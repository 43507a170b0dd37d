#pragma once

// The validator of physical quantities, read and written by the units library.

#include <qvx/editors/validator.h>
#include <qvx/units/context.h>

#include <limits>

namespace qvx::qt {

/// Texts as quantities of the units library: a number with any unit that converts into `unitId` (feet and
/// inches included), delivered in `unitId`; a number alone is in the unit's display unit. The bounds apply
/// to the quantity's number as it stands, when editing ends and in `reformat`. Non-finite numbers are
/// rejected. A rejected text gives false and (unitId, 0).
class UnitValidator : public IValidator {
  public:
    using quantity = units::v1::IConverter::quantity;

    /// Leaves the unit unset: call `set_unit_id` before use.
    explicit UnitValidator(units::v1::Context context);
    UnitValidator(units::v1::Context context, units::v1::UnitId unitId);

    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    bool validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    /// The clamped quantity as the units library writes it; an empty text for no value when empty values are
    /// allowed, and after an assertion for a value that is no quantity.
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    bool writes(const boost::any& value) const override;

    void set_unit_id(units::v1::UnitId unitId) { m_unitId = unitId; }
    units::v1::UnitId get_unit_id() const { return m_unitId; }
    void set_minimum(const double& minimum) { m_min = minimum; }
    void set_maximum(const double& maximum) { m_max = maximum; }
    /// Allowed: an empty text is no value instead of (unitId, 0).
    void setEmptyValueAllowed(bool allowed);

    const units::v1::Context& context() const { return m_context; }

  private:
    quantity clamped(quantity q) const;

    units::v1::Context m_context;
    units::v1::UnitId m_unitId{};
    bool m_emptyIsZero = true;
    bool m_emptyValueAllowed = false;
    double m_min = std::numeric_limits<double>::lowest();
    double m_max = std::numeric_limits<double>::max();
};

}  // namespace qvx::qt
